#include "history-browser/dummy.h"

#include "history-browser/optionspage.h"
#include "history-browser/orbekmain.h"
#include "history-browser/rcpopupmenu.h"
#include "history-browser/textclippopup.h"

#include <QPointer>
#include <QRadioButton>

TformDummy::TformDummy(TformOrbek& formOrbek) : formOrbek_(formOrbek)
{
    setObjectName(QStringLiteral("formDummy"));
    pmSendKeys = new TRCPopupMenu(this);
    pmSendKeys->setObjectName(QStringLiteral("pmSendKeys"));
    connect(pmSendKeys, &TRCPopupMenu::OnPopup, this, &TformDummy::pmSendKeysPopup);
    connect(pmSendKeys, &TRCPopupMenu::OnMenuRightClick, this, &TformDummy::pmSendKeysMenuRightClick);
    connect(pmSendKeys, &QMenu::triggered, this, &TformDummy::RunItemOnceClosed);
}

void TformDummy::RunItemOnceClosed(QAction* item)
{
    // An item runs once the menu has closed and let go of the keyboard, so that the
    // keystrokes reach the window in front and not the menu.
    QMetaObject::invokeMethod(
        this,
        [this, item = QPointer<QAction>(item)] {
            if (item)
                formOrbek_.PMSendKeysItemClick(item);
        },
        Qt::QueuedConnection);
}

void TformDummy::pmSendKeysPopup()
{
    // The menu grabs the keyboard and the mouse while it is open, so no window of
    // ours needs to come forward for it, and the window in front keeps the focus.
    formOrbek_.hide();
}

void TformDummy::pmSendKeysMenuRightClick(TRCPopupMenu* sender, QAction* item)
{
    if (item->data().toInt() == TextClipPopup::HintTag || formOrbek_.pageOptions->rbGlobPupupClipboard->isChecked())
        return;
    formOrbek_.S.PopupSingleLine = true;
    sender->close();
    RunItemOnceClosed(item);
}
