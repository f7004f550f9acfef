/*
 * Shows a modal menu of the list's columns, named by the model's horizontal header text. Toggling
 * an item hides or shows its column at once. The menu and its actions live only until exec
 * returns.
 */
#include "widgets/columnchooser.h"

#include <QHeaderView>
#include <QMenu>
#include <QTreeView>

void ShowColumnChooser(QTreeView* list, const QPoint& position)
{
    if (!list->model())
        return;
    QMenu chooser(list);
    for (int column = 0; column < list->model()->columnCount(); ++column) {
        QAction* item = chooser.addAction(list->model()->headerData(column, Qt::Horizontal).toString());
        item->setCheckable(true);
        item->setChecked(!list->isColumnHidden(column));
        QObject::connect(item, &QAction::toggled, list, [list, column](bool shown) { list->setColumnHidden(column, !shown); });
    }
    chooser.exec(list->header()->viewport()->mapToGlobal(position));
}
