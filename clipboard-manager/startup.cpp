// Start-up, settings and shut-down of the clipboard manager.
#include "clipboard-manager/vostrelmain.h"

#include "clipboard-manager/aboutvostrel.h"
#include "clipboard-manager/jvclipboardmonitor.h"
#include "clipboard-manager/options.h"
#include "clipboard-manager/queryclipfilename.h"
#include "clipboard-manager/sendtoform.h"
#include "clipboard-manager/soundmenu.h"
#include "common/clipfiles.h"
#include "common/helpfile.h"
#include "common/vostrelcommon.h"
#include "platform/app/namedmutex.h"
#include "platform/app/terminating.h"
#include "platform/clipboard/clipboard.h"
#include "platform/dialogs/dialogs.h"
#include "platform/folders/folders.h"
#include "platform/ini/debouncedwriter.h"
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
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QStandardPaths>

namespace {

const QString WdwStateSection = QStringLiteral("WdwState");
constexpr int firstStartHeight = 300;
// How long a change of the window's rectangle may wait to be written.
constexpr std::chrono::milliseconds WdwStateWriteDelay{1000};

}  // namespace

void TformMain::FormCreate(const QString& programFolder)
{
    S.ProgramFolder = programFolder;
    S.DataFolder = VostrelCommon::DataDir(S.ProgramFolder);
    S.SettingsFile = VostrelCommon::IniPath(S.DataFolder);
    S.SendToFile = S.DataFolder + QStringLiteral("SendTo.ini");
    // The settings are written there from the start: an installed copy's folder in the
    // documents folder may not be there yet.
    QDir().mkpath(S.DataFolder);
    WdwState = std::make_unique<platform::WindowStateKeeper>(this, S.SettingsFile, WdwStateSection);
    WdwStateWriter = new platform::DebouncedWriter([this] { WdwState->save(); }, WdwStateWriteDelay, this);
    S.HelpFile = HelpFile::PathIn(S.ProgramFolder);
    mSoundOff->setStatusTip(SoundOffName);

    LoadSettings();

    S.TextClipsFolder = S.DataFolder + ClipFiles::TextClipsFolder;
    S.ImageClipsFolder = S.DataFolder + ClipFiles::ImageClipsFolder;
    S.FileClipsFolder = S.DataFolder + ClipFiles::FileClipsFolder;
    ClipFiles::RestrictHistoryToOwner(S.DataFolder);
    // Also the private temporary folder, where the temporary clips were written
    // before each run had a folder of its own for them.
    for (const QString& folder :
         {S.TextClipsFolder, S.ImageClipsFolder, S.FileClipsFolder, platform::privateTempFolder()})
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
    mESCDummy->setShortcut(QKeySequence(Qt::Key_Escape));
    mClipInfo->setShortcut(QKeySequence(Qt::Key_I));
    mOpenClipboardHistoryBrowser->setShortcut(QKeySequence(Qt::Key_H));
    S.WaveFile = S.DataFolder + FeedbackSoundFileName;

    LayoutContent();
    // The first start shows the window centred at once; the welcome text itself waits
    // until the clipboard's content at start has been taken in.
    WelcomePending = S.FirstStart && QFileInfo::exists(WelcomeFile());
    CentreOnFirstShow = WelcomePending;
    platform::reportErrors([this] { LookAtClipboard(); });
    BuildSendToMenu();
}

void TformMain::CreateForms()
{
    formSendTo = new TformSendTo(S.SendToFile, S.HelpFile, this);
    formAbout = new TformAbout(S.VersionCheckDue, this);
    formClipFileName = new TformClipFileName(this);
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
    if (S.SoundDeviceName == SoundOffName)
        mSoundOff->setChecked(true);
    mFrame->setChecked(options.ShowVostrelFrame);
    ApplyFrame(options.ShowVostrelFrame);
    S.FirstStart = options.FirstTimeStart;
    S.VersionCheckDue = ScheduleVersionCheck(options.AutoCheckVersion, options.AutoCheckVDays,
                                             options.AutoCheckLastDate, S.VersionCheckDue,
                                             QDateTime::currentDateTime());
}

QString TformMain::WelcomeFile() const
{
    return S.ProgramFolder + QStringLiteral("Welcome.rtf");
}

void TformMain::WelcomeIfDue()
{
    // Only once the content the clipboard held at start has been taken in does the
    // welcome text replace it.
    if (!WelcomePending || S.HandlingChange || !clipboard_.contentKnown())
        return;
    WelcomePending = false;
    CopyWelcomeText();
}

void TformMain::CopyWelcomeText()
{
    QFile file(WelcomeFile());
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
    // The clips on their way reach the disk before the program ends, and a failure
    // is still shown; no look goes on and nothing is opened any more.
    Destroying = true;
    ClipWriter.waitUntilDone();
    QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall);
    StoreFirstStartDone();
    WdwStateWriter->writeNow();
    JvClipboardMonitor->setEnabled(false);
}

void TformMain::StoreFirstStartDone()
{
    if (S.FirstStart)
        WriteOption(FirstTimeStartKey, false);
}

void TformMain::WriteOption(const QString& key, const QString& value)
{
    platform::IniFile(S.SettingsFile, platform::WriteFailures::Told).writeString(OptionsSection, key, value);
}

void TformMain::WriteOption(const QString& key, bool value)
{
    platform::IniFile(S.SettingsFile, platform::WriteFailures::Told).writeBool(OptionsSection, key, value);
}

void TformMain::WriteOption(const QString& key, int value)
{
    platform::IniFile(S.SettingsFile, platform::WriteFailures::Told).writeInteger(OptionsSection, key, value);
}
