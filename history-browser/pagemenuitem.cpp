/*
 * Adds a named pop-up menu item whose hint serves as both status tip and tool tip.
 */
#include "history-browser/pagemenuitem.h"

#include <QAction>
#include <QMenu>

QAction* AddPageMenuItem(QMenu* menu, const char* name, const QString& caption, const QString& hint)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    item->setStatusTip(hint);
    item->setToolTip(hint);
    return item;
}
