/*
 * Builds an icon-mode list in which each item keeps a desktop entry path under PathRole and
 * captions sort without regard to case. AddShortcut is the only place here that creates items, and
 * it refuses a path that is listed already. startDrag turns the selected items into local file
 * URLs through DraggedUrls and offers them for copy or link only.
 */
#include "graphics-helper/shortcuticonlist.h"

#include <QDrag>
#include <QMimeData>
#include <QUrl>

namespace {

// Captions sort as the desktop's lists sort them, without regard to case.
class ShortcutItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& other) const override
    {
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};

}  // namespace

ShortcutIconList::ShortcutIconList(QWidget* parent) : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setWordWrap(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setContextMenuPolicy(Qt::NoContextMenu);
}

QListWidgetItem* ShortcutIconList::AddShortcut(const QString& path)
{
    // This is a linear scan with an exact string comparison, so two spellings of the same file
    // become two separate items.
    for (int row = 0; row < count(); ++row) {
        if (item(row)->data(PathRole).toString() == path)
            return nullptr;
    }
    auto* item = new ShortcutItem(this);
    item->setData(PathRole, path);
    // ItemIsEditable is left out, so a caption can never be renamed in place.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
    return item;
}

QList<QUrl> ShortcutIconList::DraggedUrls(const QList<QListWidgetItem*>& items)
{
    QList<QUrl> urls;
    for (const QListWidgetItem* item : items)
        urls.append(QUrl::fromLocalFile(item->data(PathRole).toString()));
    return urls;
}

void ShortcutIconList::startDrag(Qt::DropActions)
{
    const QList<QListWidgetItem*> items = selectedItems();
    if (items.isEmpty())
        return;
    auto* data = new QMimeData;
    data->setUrls(DraggedUrls(items));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // A drag image is set only when the current item belongs to the selection; otherwise Qt's
    // default image is used.
    if (const QListWidgetItem* current = currentItem(); current && current->isSelected())
        drag->setPixmap(current->icon().pixmap(iconSize()));
    // Copy is the default action when the drop target does not ask for another one.
    drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
}
