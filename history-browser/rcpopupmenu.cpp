/*
 * Tells listeners the menu is about to appear, then opens it. A right-button release over a real
 * item (not a separator) is consumed and reported as OnMenuRightClick instead of running the item;
 * every other release goes to QMenu as usual.
 */
#include "history-browser/rcpopupmenu.h"

#include <QMouseEvent>

void TRCPopupMenu::Popup(const QPoint& at)
{
    emit OnPopup();
    popup(at);
}

void TRCPopupMenu::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        QAction* const item = actionAt(event->position().toPoint());
        if (item && !item->isSeparator()) {
            event->accept();
            emit OnMenuRightClick(this, item);
            return;
        }
    }
    QMenu::mouseReleaseEvent(event);
}
