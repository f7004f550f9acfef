// Start-up, settings and shut-down of the clipboard manager.
#include "clipboard-manager/vostrelmain.h"

#include "clipboard-manager/jvclipboardmonitor.h"
#include "clipboard-manager/options.h"
#include "common/clipfiles.h"
#include "common/vostrelcommon.h"
#include "platform/app/namedmutex.h"
#include "platform/app/terminating.h"
#include "platform/clipboard/clipboard.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ini/inifile.h"
#include "platform/processes/processes.h"
#include "platform/windowstate/windowstate.h"
#include "richtext/clipboardcontent.h"
#include "richtext/richviewedit.h"
#include "richtext/rtfreader.h"
#include "widgets/picturecontrol.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QStandardPaths>

namespace {

const QString WdwStateSection = QStringLiteral("WdwState");
constexpr int firstStartHeight = 300;

}  // namespace

void TformMain::FormCreate(const QString& programFolder)
{
    S.ProgramFolder = programFolder;
    S.DataFolder = VostrelCommon::DataDir(S.ProgramFolder);
    S.SettingsFile = VostrelCommon::IniPath(S.DataFolder);
    S.SendToFile = S.DataFolder + QStringLiteral("SendTo.ini");
    WdwState = std::make_unique<platform::WindowStateKeeper>(this, S.SettingsFile, WdwStateSection);

    LoadSettings();

    S.TextClipsFolder = S.DataFolder + ClipFiles::TextClipsFolder;
    S.ImageClipsFolder = S.DataFolder + ClipFiles::ImageClipsFolder;
    S.FileClipsFolder = S.DataFolder + ClipFiles::FileClipsFolder;
    for (const QString& folder : {S.TextClipsFolder, S.ImageClipsFolder, S.FileClipsFolder})
        ClipFiles::RemoveStalePartFiles(folder);

    S.BrowserExe = S.ProgramFolder + platform::programFileName(QStringLiteral("Orbek.exe"));
    if (mStartHBWithVostrel->isChecked() && !VostrelCommon::IsProcessRunning(QStringLiteral("Orbek.exe")))
        platform::startDetached(S.BrowserExe, {QStringLiteral("-hide")});

    S.AutostartLink = QStandardPaths::writableLocation(QStandardPaths::ConfigLocation)
                      + QStringLiteral("/autostart/Vostrel.desktop");

    static platform::NamedMutex mutex(QStringLiteral("VostrelVostrelMutex"));

    mIncTransparency->setShortcut(QKeySequence(Qt::KeypadModifier | Qt::Key_Plus));
    mDecTransparency->setShortcut(QKeySequence(Qt::KeypadModifier | Qt::Key_Minus));
    mTransparentWindow->setShortcut(QKeySequence(Qt::Key_T));
    mPOPUPDummy->setShortcut(QKeySequence(Qt::Key_Y));

    LayoutContent();
    platform::reportErrors([this] { ShowClipboardContent(); });
    // Only now: the welcome text replaces what the clipboard held at start, which
    // has just been taken in.
    CopyWelcomeText();
}

void TformMain::LoadSettings()
{
    const VostrelOptions options = VostrelOptions::read(platform::IniFile(S.SettingsFile).read());

    mAlwasyontop->setChecked(options.AlwaysOnTop);
    ApplyAlwaysOnTop();
    mScaledownpicture->setChecked(options.ScaleDownPicture);
    imgImage->setScaleDown(options.ScaleDownPicture);
    mBalloonHint->setChecked(options.FeedbackBalloonHint);
    MarkFilesViewStyle(options.FilesViewStyle);
    mStartHBWithVostrel->setChecked(options.StartHBAutomWithVostrel);
    mSaveClipboardHistoryForText->setChecked(options.SaveClipboardHistoryForText);
    mSaveClipboardHistoryForImages->setChecked(options.SaveClipboardHistoryForImages);
    mSaveClipboardHistoryForFiles->setChecked(options.SaveClipboardHistoryForFiles);
    mTransparentWindow->setChecked(options.TransparentWindow);
    AlphaValue = options.alpha();
    mUseAlphaBlend->setChecked(options.UseAlphaBlendTransparency);
    UpdateTransparencyItems();
    S.SoundDeviceName = options.FeedBackSoundDeviceName;
    mFrame->setChecked(options.ShowVostrelFrame);
    ApplyFrame(options.ShowVostrelFrame);
    S.FirstStart = options.FirstTimeStart;
    S.VersionCheckDue = ScheduleVersionCheck(options.AutoCheckVersion, options.AutoCheckVDays,
                                             options.AutoCheckLastDate, S.VersionCheckDue,
                                             QDateTime::currentDateTime());
}

void TformMain::CopyWelcomeText()
{
    const QString welcome = S.ProgramFolder + QStringLiteral("Welcome.rtf");
    if (!S.FirstStart || !QFileInfo::exists(welcome))
        return;
    CentreOnFirstShow = true;
    QFile file(welcome);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const auto document = richtext::readRtf(file.readAll());
    if (!document)
        return;
    // The change reaches the clip intake like any other, so the welcome text becomes
    // the first text clip of the history.
    clipboard_.setContent(richtext::clipboardContentOf(*document, true));
    // A run that ends without closing its window must not welcome again.
    StoreFirstStartDone();
}

void TformMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!Shown) {
        Shown = true;
        FormShow();
    }
}

void TformMain::FormShow()
{
    WdwState->restore();
    if (S.FirstStart)
        resize(width(), firstStartHeight);
    if (CentreOnFirstShow) {
        if (const QScreen* screen = this->screen()) {
            QRect frame = geometry();
            frame.moveCenter(screen->geometry().center());
            move(frame.topLeft());
        }
    }
}

void TformMain::FormActivate()
{
    UpdateNotFitIndicator();
}

void TformMain::closeEvent(QCloseEvent* event)
{
    platform::setTerminating(true);
    event->accept();
    qApp->quit();
}

void TformMain::FormDestroy()
{
    StoreFirstStartDone();
    WdwState->save();
    JvClipboardMonitor->setEnabled(false);
}

void TformMain::StoreFirstStartDone()
{
    if (S.FirstStart)
        WriteOption(FirstTimeStartKey, false);
}

void TformMain::WriteOption(const QString& key, const QString& value)
{
    platform::IniFile(S.SettingsFile).writeString(OptionsSection, key, value);
}

void TformMain::WriteOption(const QString& key, bool value)
{
    platform::IniFile(S.SettingsFile).writeBool(OptionsSection, key, value);
}

void TformMain::WriteOption(const QString& key, int value)
{
    platform::IniFile(S.SettingsFile).writeInteger(OptionsSection, key, value);
}
