#pragma once

#include <QWidget>

class QAction;
class TformOrbek;
class TRCPopupMenu;

// A window that is never shown: the owner of the global pop-up menu of text clips.
class TformDummy : public QWidget {
    Q_OBJECT
public:
    explicit TformDummy(TformOrbek& formOrbek);

    TRCPopupMenu* pmSendKeys = nullptr;

    void pmSendKeysPopup();
    void pmSendKeysMenuRightClick(TRCPopupMenu* sender, QAction* item);

private:
    void RunItemOnceClosed(QAction* item);

    TformOrbek& formOrbek_;
};
