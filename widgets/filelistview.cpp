#include "widgets/filelistview.h"

#include <QDateTime>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QImageReader>
#include <QListView>
#include <QLocale>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QStandardItemModel>
#include <QThreadPool>
#include <QTreeView>

#include "common/vostrelcommon.h"

namespace {

enum Column { NameColumn, SizeColumn, TypeColumn, ModifiedColumn, ColumnCount };
constexpr int PathRole = Qt::UserRole + 1;

constexpr int smallIcon = 16;
constexpr int largeIcon = 32;
constexpr int extraLargeIcon = 96;

QList<QStandardItem*> rowFor(const QString& path, const QFileIconProvider& icons)
{
    const QFileInfo file(path);
    auto* name = new QStandardItem(icons.icon(file), file.fileName().isEmpty() ? path : file.fileName());
    name->setData(path, PathRole);
    name->setToolTip(path);
    auto* size = new QStandardItem(file.isDir() ? QString() : VostrelCommon::FormatSize(file.size()));
    size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* type = new QStandardItem(file.isDir() ? QStringLiteral("Folder")
                                                : QMimeDatabase().mimeTypeForFile(file).comment());
    auto* modified = new QStandardItem(QLocale().toString(file.lastModified(), QLocale::ShortFormat));
    QList<QStandardItem*> row{name, size, type, modified};
    for (QStandardItem* item : row)
        item->setEditable(false);
    return row;
}

}  // namespace

FileListView::FileListView(QWidget* parent)
    : QWidget(parent),
      model_(new QStandardItemModel(0, ColumnCount, this)),
      listView_(new QListView(this)),
      reportView_(new QTreeView(this)),
      margins_(new QVBoxLayout(this)),
      stack_(new QStackedWidget(this))
{
    margins_->addWidget(stack_);
    model_->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type"),
                                       QStringLiteral("Date modified")});
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(listView_), static_cast<QAbstractItemView*>(reportView_)}) {
        view->setModel(model_);
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setDragEnabled(false);
        view->setContextMenuPolicy(Qt::NoContextMenu);
        view->viewport()->installEventFilter(this);
        QPalette colours = view->palette();
        colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
        view->setPalette(colours);
        stack_->addWidget(view);
    }
    listView_->setMovement(QListView::Static);
    listView_->setResizeMode(QListView::Adjust);
    listView_->setUniformItemSizes(true);
    reportView_->setRootIsDecorated(false);
    reportView_->setItemsExpandable(false);
    reportView_->header()->setStretchLastSection(false);
    setViewStyle(Style::Icon);
}

FileListView::~FileListView()
{
    ++thumbnailGeneration_;
}

void FileListView::addFiles(const QStringList& paths)
{
    const QFileIconProvider icons;
    for (const QString& path : paths)
        model_->appendRow(rowFor(path, icons));
    if (thumbnails_)
        loadThumbnails();
}

QStringList FileListView::paths() const
{
    QStringList result;
    for (int row = 0; row < model_->rowCount(); ++row)
        result.append(model_->item(row, NameColumn)->data(PathRole).toString());
    return result;
}

int FileListView::count() const
{
    return model_->rowCount();
}

QWidget* FileListView::currentView() const
{
    return stack_->currentWidget();
}

void FileListView::setViewStyle(Style style)
{
    style_ = style;
    if (style == Style::Report) {
        stack_->setCurrentWidget(reportView_);
    } else {
        listView_->setViewMode(style == Style::List ? QListView::ListMode : QListView::IconMode);
        listView_->setFlow(style == Style::List ? QListView::TopToBottom : QListView::LeftToRight);
        listView_->setWrapping(true);
        listView_->setWordWrap(style == Style::Icon);
        stack_->setCurrentWidget(listView_);
    }
    applyIconSize();
}

void FileListView::setExtraLargeIcons(bool on)
{
    extraLarge_ = on;
    applyIconSize();
}

void FileListView::setThumbnails(bool on)
{
    if (on == thumbnails_)
        return;
    thumbnails_ = on;
    if (on) {
        loadThumbnails();
    } else {
        ++thumbnailGeneration_;
        const QFileIconProvider icons;
        for (int row = 0; row < model_->rowCount(); ++row) {
            QStandardItem* item = model_->item(row, NameColumn);
            item->setIcon(icons.icon(QFileInfo(item->data(PathRole).toString())));
        }
    }
}

void FileListView::applyIconSize()
{
    const int icon = style_ == Style::Icon ? (extraLarge_ ? extraLargeIcon : largeIcon) : smallIcon;
    listView_->setIconSize(QSize(icon, icon));
    reportView_->setIconSize(QSize(smallIcon, smallIcon));
    if (style_ == Style::List)
        listView_->setGridSize(QSize(columnWidth_, fontMetrics().height() + 4));
    else if (style_ == Style::Icon)
        listView_->setGridSize(QSize(icon + 48, icon + 2 * fontMetrics().height() + 12));
}

void FileListView::setFirstColumnWidth(int width)
{
    columnWidth_ = width;
    applyIconSize();
}

void FileListView::fitColumnsToContents()
{
    for (int column = 0; column < ColumnCount; ++column)
        reportView_->resizeColumnToContents(column);
}

void FileListView::setContentMargin(int margin)
{
    margins_->setContentsMargins(margin, margin, margin, margin);
}

int FileListView::textWidth(const QString& text) const
{
    return listView_->fontMetrics().horizontalAdvance(text);
}

int FileListView::labelLeft(int row) const
{
    const QRect item = itemBounds(row);
    const int icon = style_ == Style::Report ? reportView_->iconSize().width() : listView_->iconSize().width();
    return item.left() + icon + 4;
}

QRect FileListView::itemBounds(int row) const
{
    if (style_ == Style::Report) {
        // A report row reaches over every column, not only over its name.
        QRect bounds;
        for (int column = 0; column < ColumnCount; ++column)
            bounds |= reportView_->visualRect(model_->index(row, column));
        return bounds.translated(reportView_->viewport()->pos());
    }
    return listView_->visualRect(model_->index(row, NameColumn)).translated(listView_->viewport()->pos());
}

QString FileListView::caption(int row) const
{
    return model_->item(row, NameColumn)->text();
}

QSize FileListView::itemArea() const
{
    return currentView()->size();
}

bool FileListView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        emit pressed(static_cast<QMouseEvent*>(event)->button());
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

// Reads one picture as a thumbnail away from the main thread; the result is handed
// back to the list on the main thread, if the list still wants it.
class ThumbnailTask : public QRunnable {
public:
    ThumbnailTask(QString path, int edge, std::function<void(QImage)> done)
        : path_(std::move(path)), edge_(edge), done_(std::move(done))
    {
    }
    void run() override
    {
        QImageReader reader(path_);
        QSize size = reader.size();
        if (size.isValid() && (size.width() > edge_ || size.height() > edge_)) {
            size.scale(edge_, edge_, Qt::KeepAspectRatio);
            reader.setScaledSize(size);
        }
        done_(reader.read());
    }

private:
    QString path_;
    int edge_;
    std::function<void(QImage)> done_;
};

}  // namespace

void FileListView::loadThumbnails()
{
    const int generation = ++thumbnailGeneration_;
    QPointer<FileListView> self(this);
    for (int row = 0; row < model_->rowCount(); ++row) {
        const QString path = model_->item(row, NameColumn)->data(PathRole).toString();
        if (QImageReader::imageFormat(path).isEmpty())
            continue;
        QThreadPool::globalInstance()->start(new ThumbnailTask(path, extraLargeIcon, [self, generation, row](QImage picture) {
            QMetaObject::invokeMethod(qApp, [self, generation, row, picture] {
                if (!self || self->thumbnailGeneration_ != generation || picture.isNull() || row >= self->model_->rowCount())
                    return;
                self->model_->item(row, NameColumn)->setIcon(QIcon(QPixmap::fromImage(picture)));
            }, Qt::QueuedConnection);
        }));
    }
}
