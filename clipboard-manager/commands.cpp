// Menu commands of the clipboard manager that are not about the window's looks, and
// the feedback after a new clip.
#include "clipboard-manager/vostrelmain.h"

#include "clipboard-manager/options.h"
#include "platform/dialogs/dialogs.h"
#include "platform/keyboard/keyboardinput.h"
#include "platform/processes/processes.h"

#include <QAction>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>
#include <QSystemTrayIcon>

namespace {

constexpr int balloonTime = 3000;

}  // namespace

void TformMain::ClipChangedFeedback()
{
    if (mBalloonHint->isChecked() && JvTrayIcon)
        JvTrayIcon->showMessage(QStringLiteral("Vostrel"), QStringLiteral("Clipboard content has changed!"),
                                QSystemTrayIcon::Information, balloonTime);
}

void TformMain::mStartHBWithVostrelClick()
{
    WriteOption(StartHBAutomWithVostrelKey, mStartHBWithVostrel->isChecked());
}

void TformMain::mSaveClipboardHistoryForTextClick()
{
    WriteOption(SaveClipboardHistoryForTextKey, mSaveClipboardHistoryForText->isChecked());
}

void TformMain::mSaveClipboardHistoryForImagesClick()
{
    WriteOption(SaveClipboardHistoryForImagesKey, mSaveClipboardHistoryForImages->isChecked());
}

void TformMain::mSaveClipboardHistoryForFilesClick()
{
    WriteOption(SaveClipboardHistoryForFilesKey, mSaveClipboardHistoryForFiles->isChecked());
}

void TformMain::mBalloonHintClick()
{
    WriteOption(FeedbackBalloonHintKey, mBalloonHint->isChecked());
}

void TformMain::mPOPUPDummyClick()
{
    MainFormPopupMenu->popup(QCursor::pos());
}

void TformMain::mExitClick()
{
    if (IsKeyDown(platform::VK_CONTROL))
        RestartViaHelper();
    close();
}

void TformMain::RestartViaHelper()
{
    const QString helper = S.ProgramFolder + platform::programFileName(QStringLiteral("zt.exe"));
    if (!QFileInfo::exists(helper))
        platform::showError(QStringLiteral("zt.exe is missing\r\n\r\nPlease reinstall Vostrel"));
    else if (!platform::startDetached(helper, {}))
        platform::showError(QStringLiteral("Could not restart Vostrel"));
}
