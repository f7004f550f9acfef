#pragma once

#include <QListWidget>

// The icon list of the graphics helper: one item per shortcut, refused when its file
// is listed already. Dragging items out hands their desktop entry files over as
// file addresses, offering only to copy or link them, so that no drop target ever
// moves or deletes an installed entry.
class ShortcutIconList : public QListWidget {
    Q_OBJECT
public:
    // The role under which an item keeps its desktop entry file.
    static constexpr int PathRole = Qt::UserRole + 1;

    explicit ShortcutIconList(QWidget* parent = nullptr);

    // The new item, or null when that file is listed already.
    QListWidgetItem* AddShortcut(const QString& path);

    static QList<QUrl> DraggedUrls(const QList<QListWidgetItem*>& items);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
};
