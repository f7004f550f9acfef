// Menu commands of the clipboard manager that are not about the window's looks, the
// feedback after a new clip, the history-browser link and the autostart entry.
#include "clipboard-manager/vostrelmain.h"

#include "clipboard-manager/aboutvostrel.h"
#include "clipboard-manager/autostart.h"
#include "clipboard-manager/clipinfoballoon.h"
#include "clipboard-manager/icons.h"
#include "clipboard-manager/options.h"
#include "clipboard-manager/soundmenu.h"
#include "common/browsercommands.h"
#include "common/helpfile.h"
#include "common/vostrelcommon.h"
#include "platform/clipboard/clipboard.h"
#include "platform/dialogs/dialogs.h"
#include "platform/keyboard/keyboardinput.h"
#include "platform/messaging/messaging.h"
#include "platform/processes/processes.h"
#include "platform/sound/soundoutput.h"
#include "richtext/documenttext.h"
#include "richtext/richviewedit.h"
#include "widgets/screencursor.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>

namespace {

// Time in milliseconds that the tray balloon stays up after a clip change.
constexpr int balloonTime = 3000;
// Pauses passed to VostrelCommon::Delay before the autostart link is checked again, after it is
// written or after it is removed.
constexpr int autostartCreateWait = 500;
constexpr int autostartRemoveWait = 1000;

}  // namespace

// Runs before the popup menu shows. Transforming to plain text is offered for a file list (type 1)
// or for a rich text clip with more than one text style. The sound menu is rebuilt on every popup
// so that it lists the devices present now.
void TformMain::MainFormPopupMenuPopup()
{
    const bool transformable =
        S.ClipType == 1 || (S.ClipType == 2 && RichViewEdit->richDocument().styles.textStyleCount() > 1);
    mTransformtoPlainText->setEnabled(transformable);
    mAutoRun->setIcon(Icons::autoRunIcon(QFileInfo::exists(S.AutostartLink)));
    BuildSoundDeviceMenu();
}

void TformMain::BuildSoundDeviceMenu()
{
    // Every item except the Off item leaves both the group and the menu; deleteLater defers the
    // deletion to the event loop.
    for (QAction* item : mSound->actions()) {
        if (item == mSoundOff)
            continue;
        SoundGroup->removeAction(item);
        mSound->removeAction(item);
        item->deleteLater();
    }
    const QStringList devices = platform::soundOutput().deviceNames();
    // With no output devices only Off remains, and it is checked.
    if (devices.isEmpty()) {
        mSoundOff->setChecked(true);
        return;
    }
    bool anyChecked = false;
    QAction* deviceZero = nullptr;
    for (const SoundDeviceItem& device : SoundDeviceItems(devices)) {
        QAction* item = mSound->addAction(device.name);
        item->setStatusTip(device.name);
        item->setData(device.tag);
        item->setCheckable(true);
        SoundGroup->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { SoundDeviceClick(item); });
        if (device.name == S.SoundDeviceName) {
            item->setChecked(true);
            anyChecked = true;
        }
        if (device.tag == 0)
            deviceZero = item;
    }
    // When the stored device name matches none of the present devices and Off is not checked, the
    // device tagged 0 is checked. For example, a stored name that was unplugged, with devices
    // tagged 0 and 1, checks the one tagged 0.
    if (!anyChecked && !mSoundOff->isChecked() && deviceZero)
        deviceZero->setChecked(true);
}

void TformMain::SoundDeviceClick(QAction* item)
{
    // The status tip holds the device name; for the Off item its own status tip is stored as the
    // name.
    S.SoundDeviceName = item->statusTip();
    item->setChecked(true);
    WriteOption(FeedBackSoundDeviceNameKey, S.SoundDeviceName);
}

void TformMain::mSoundOffClick()
{
    SoundDeviceClick(mSoundOff);
}

void TformMain::PlayFeedbackSound()
{
    // Nothing plays when Off is checked or when no device exists; the device number is looked up
    // from the stored name.
    if (mSoundOff->isChecked())
        return;
    platform::SoundOutput& output = platform::soundOutput();
    const QStringList devices = output.deviceNames();
    if (!devices.isEmpty())
        output.play(FeedbackSoundFile(), SoundDeviceNumber(devices, S.SoundDeviceName));
}

QString TformMain::FeedbackSoundFile() const
{
    // The user's wave file is used only if it exists; otherwise the sound file in the program
    // folder is used.
    if (QFileInfo::exists(S.WaveFile))
        return S.WaveFile;
    return S.ProgramFolder + FeedbackSoundFileName;
}

void TformMain::ClipChangedFeedback()
{
    PlayFeedbackSound();
    // The tray balloon also needs its option checked and a tray icon present.
    if (mBalloonHint->isChecked() && JvTrayIcon)
        JvTrayIcon->showMessage(QStringLiteral("Vostrel"), QStringLiteral("Clipboard content has changed!"),
                                QSystemTrayIcon::Information, balloonTime);
}

void TformMain::ToggleClipInfoBalloon()
{
    if (BalloonHintWindow->isVisible()) {
        BalloonHintWindow->hide();
        return;
    }
    // The anchor is the clip-type label's rectangle on the screen, with its left edge moved 23 px
    // right and the whole rectangle moved 1 px down. A label at (100, 50) sized 40 x 20 gives an
    // anchor from x 123 to 139 and from y 51 to 70.
    QRect anchor(lblClipboardViewType->mapToGlobal(QPoint(0, 0)), lblClipboardViewType->size());
    anchor.setLeft(anchor.left() + 23);
    anchor.translate(0, 1);
    BalloonHintWindow->showAt(anchor, BalloonHintInfo.imageIndex, BalloonHintInfo.description);
}

void TformMain::HideClipInfoBalloon()
{
    BalloonHintWindow->hide();
}

void TformMain::mClipInfoClick()
{
    ToggleClipInfoBalloon();
}

void TformMain::lblClipboardViewTypeClick()
{
    ToggleClipInfoBalloon();
}

void TformMain::mESCDummyClick()
{
    HideClipInfoBalloon();
}

void TformMain::mTransformtoPlainTextClick()
{
    QString text;
    // A rich text clip gives its document's text; a file list gives each path followed by CR LF; a
    // picture leaves the clipboard untouched.
    if (S.ClipType == 2) {
        text = richtext::documentText(RichViewEdit->richDocument().items);
    } else if (S.ClipType == 1) {
        for (const QString& path : ShownFilePaths())
            text += path + QStringLiteral("\r\n");
    } else {
        return;
    }
    // Only the text is set, so the clipboard gets a plain text form and no other.
    platform::ClipboardContent content;
    content.text = text;
    clipboard_.setContent(content);
}

void TformMain::mOpenInDefAppClick()
{
    // Only clip types 0 to 2 are opened.
    if (S.ClipType <= 2)
        OpenCurrentClip(S.ClipType);
}

void TformMain::mClearTheClipboardClick()
{
    clipboard_.clear();
    platform::showInformation(QStringLiteral("The whole content of the clipboard has been erased!"));
}

void TformMain::mOpenClipboardHistoryBrowserClick()
{
    // A running history browser whose window is found is told by copy data to show itself. When
    // the process is not running, or its window is not found, a new one is started.
    if (VostrelCommon::IsProcessRunning(QStringLiteral("Orbek.exe"))) {
        const platform::WindowEndpoint window = FindHistoryBrowserWindow();
        if (!window.isNull()) {
            SendCopyData(BrowserCommands::CommandText(BrowserCommands::ShowHistoryBrowser), window);
            return;
        }
    }
    StartHistoryBrowser({});
}

void TformMain::mStartHBWithVostrelClick()
{
    // These handlers store the item's current checked state under its option key.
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
    // The menu opens at the mouse cursor.
    MainFormPopupMenu->popup(QCursor::pos());
}

void TformMain::mAutoRunClick()
{
    // Yes creates the link, No removes it, and any other answer does nothing.
    switch (platform::askYesNoAbort(QStringLiteral("Automatically run Vostrel at Windows start? (Recommended!)"))) {
    case platform::DialogButton::Yes:
        CreateAutostartLink();
        break;
    case platform::DialogButton::No:
        RemoveAutostartLink();
        break;
    default:
        break;
    }
}

void TformMain::CreateAutostartLink()
{
    // An existing link is recreated only when the user answers Yes.
    if (QFileInfo::exists(S.AutostartLink)
        && platform::askYesNo(QStringLiteral("Vostrel Autostart is already switched ON.\r\n\r\n"
                                             "Do you want, nevertheless, to recreate the Vostrel Autostart link?"))
               != platform::DialogButton::Yes)
        return;
    WriteAutostartEntry(S.AutostartLink, S.ProgramFolder + platform::programFileName(QStringLiteral("Vostrel.exe")));
    VostrelCommon::Delay(autostartCreateWait);
    // Success is judged by whether the link exists after the wait, not by the write call.
    if (QFileInfo::exists(S.AutostartLink))
        platform::showInformation(QStringLiteral("The Auto-Run shortcut link has been successfully created!"));
    else
        platform::showError(QStringLiteral("The Auto-Run shortcut link could not be created!"));
}

void TformMain::RemoveAutostartLink()
{
    if (!QFileInfo::exists(S.AutostartLink)) {
        platform::showInformation(QStringLiteral("Currently Vostrel Autostart is not activated anyway."));
        return;
    }
    // The wait cursor covers the removal and the pause. The outcome is read from the file's
    // existence, not from what QFile::remove returns.
    ScreenCursor::Set(Qt::WaitCursor);
    QFile::remove(S.AutostartLink);
    VostrelCommon::Delay(autostartRemoveWait);
    ScreenCursor::Set(Qt::ArrowCursor);
    if (QFileInfo::exists(S.AutostartLink))
        platform::showError(QStringLiteral("Failed deleting the Vostrel Autostart link."));
    else
        platform::showInformation(QStringLiteral("The Vostrel Autostart link has been successfully removed."));
}

void TformMain::mHelpClick()
{
    OpenHelpFile(S.HelpFile);
}

void TformMain::ShowModalFromNormalWindow(QWidget* dialog)
{
    // The window's style comes back however the dialog ends.
    struct StayOnTopRestorer {
        TformMain* form;
        bool onTop;
        ~StayOnTopRestorer()
        {
            if (onTop != form->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
                const bool visible = form->isVisible();
                form->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
                if (visible)
                    form->show();
            }
        }
    } restorer{this, windowFlags().testFlag(Qt::WindowStaysOnTopHint)};
    if (restorer.onTop) {
        const bool visible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
        if (visible)
            show();
    }
    if (auto* modal = qobject_cast<QDialog*>(dialog))
        modal->exec();
}

void TformMain::mAboutClick()
{
    ShowModalFromNormalWindow(formAbout);
}

void TformMain::mExitClick()
{
    // With Ctrl held, the helper is started first; the window closes in either case.
    if (IsKeyDown(platform::VK_CONTROL))
        RestartViaHelper();
    close();
}

void TformMain::RestartViaHelper()
{
    // The helper must sit in the program folder; an error is shown when it is missing or fails to
    // start.
    const QString helper = S.ProgramFolder + platform::programFileName(QStringLiteral("zt.exe"));
    if (!QFileInfo::exists(helper))
        platform::showError(QStringLiteral("zt.exe is missing\r\n\r\nPlease reinstall Vostrel"));
    else if (!platform::startDetached(helper, {}))
        platform::showError(QStringLiteral("Could not restart Vostrel"));
}
