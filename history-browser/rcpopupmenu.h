#pragma once

#include <QMenu>

class QAction;

// A pop-up menu that also reports a right-button release on one of its items,
// instead of running the item as a plain menu does.
class TRCPopupMenu : public QMenu {
    Q_OBJECT
public:
    using QMenu::QMenu;

    // Fires OnPopup, then opens the menu at the screen point.
    void Popup(const QPoint& at);

signals:
    void OnPopup();
    void OnMenuRightClick(TRCPopupMenu* sender, QAction* item);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
