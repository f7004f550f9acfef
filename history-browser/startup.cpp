// Start-up of the history browser: the creation sequence, the command line, the
// first show and the progress display while the history folders are listed.
#include "history-browser/orbekmain.h"

#include "common/browsercommands.h"
#include "common/clipfiles.h"
#include "common/vostrelcommon.h"
#include "history-browser/aboutpage.h"
#include "history-browser/boldtabbar.h"
#include "history-browser/commandtext.h"
#include "history-browser/fileclipspage.h"
#include "history-browser/jamfilelist.h"
#include "history-browser/pictureclipspage.h"
#include "history-browser/textclipeditor.h"
#include "history-browser/textclipspage.h"
#include "platform/app/namedmutex.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ini/debouncedwriter.h"
#include "platform/messaging/messaging.h"
#include "platform/windowstate/windowstate.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>

namespace {

// Section of the settings file under which the window state is kept.
const QString WdwStateSection = QStringLiteral("HistoryBrowserWdwState");

const QString DataFoldersNotCreated = QStringLiteral(
    "Some Data directories could not be created.\r\n\r\nPlease do not install the Portable Version of Vostrel in a "
    "write-protected directory such as C:\\Program Files!\r\n\r\nMake sure you have full writing permission in the "
    "directory where you put the Portable Version of Vostrel!\r\n\r\nThe program will now close.");

// Fixed height of the HTML status bar once the startup progress is hidden.
constexpr int htmlStatusBarHeight = 20;
// How long a change of the settings or of the window may wait to be written.
constexpr std::chrono::milliseconds SettingsWriteDelay{1000};

}  // namespace

// Sets up the browser in order. The command line and list bindings come first, then the paths in
// S, the window-state keeper and the writer. The clip folders, settings, version, shortcuts and
// message endpoint follow, and the purge that starts the listings comes last. If a clip folder
// cannot be created, creationFailed_ is set and setup stops there.
void TformOrbek::FormCreate(const QString& programFolder, const QStringList& parameters)
{
    connect(this, &TMyForm::OnAfterShow, this, &TformOrbek::AfterFirstShow);
    // Tracks the focused widget of this window in wcActive and wcPrevious.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { ActiveControlChanged(now); });

    // The keys of a clip page (F5, Enter, Delete, the arrows) work without a click first.
    connect(pagerHistory, &QTabWidget::currentChanged, this, &TformOrbek::FocusActivePageList);
    // Parsed before the settings load; it may already switch to the file clips page.
    ParseCommandLine(parameters);
    BindListEvents();
    BindExternalEditors();
    // Keeps the image editors panel's current caption in S.
    S.ImageEditorsCaption = pagePicClips->pnlImageEditors->text();

    S.ProgramFolder = programFolder;
    S.DataFolder = VostrelCommon::DataDir(S.ProgramFolder);
    S.HistoryFolder = S.DataFolder + QStringLiteral("history/");
    S.SettingsFile = VostrelCommon::IniPath(S.DataFolder);
    WdwStateOrbek = std::make_unique<platform::WindowStateKeeper>(this, S.SettingsFile, WdwStateSection);
    // Each save the writer runs writes the settings first and then the window state.
    settingsWriter_ = new platform::DebouncedWriter(
        [this] {
            SaveSettings();
            WdwStateOrbek->save();
        },
        SettingsWriteDelay, this);

    // The paths in S must be set before this, since the clip folder paths are built from
    // S.DataFolder.
    if (!CreateClipFolders()) {
        platform::showError(DataFoldersNotCreated);
        creationFailed_ = true;
        return;
    }
    S.ScriptsFolder = S.DataFolder + QStringLiteral("scripts/");
    pageTextClips->textEditor->LoadTextScriptsMenu(S.ScriptsFolder);

    // Nobody tests it; it stays until the process ends.
    static const platform::NamedMutex mutex(QStringLiteral("OrbekOrbekOrbekMutex"));

    // Needs S.SettingsFile, which is set above.
    LoadSettings();

    S.ProgramVersion = VostrelCommon::FileVersionText(QString());
    pageAbout->SetProgramVersion(S.ProgramVersion);

    actTextResetSearchFilter->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home));
    actHideZoomedImage->setShortcut(QKeySequence(Qt::Key_Escape));

    // Commands from the clipboard manager reach the window from now on, also while
    // it is hidden in the tray.
    copyDataEndpoint_ = new platform::MessageEndpoint(
        BrowserCommands::WindowClass, BrowserCommands::WindowCaption,
        [this](const platform::WindowMessage& message) { return WMCopyData(message); }, this);

    // The maximums are those just read. A big history takes long to purge: the purge
    // runs beside the window, and the folders are watched and listed only after it,
    // so the lists start with no more clips and never show a purged one.
    PurgeClipFoldersBeside([this] { StartClipListings(); });
}

// Runs once the purge has finished. It sizes the progress bars to the folders' file counts, starts
// the watchers and lists all three kinds, then marks startup done and starts the timer that
// chooses the start page.
void TformOrbek::StartClipListings()
{
    ResetProgressBars();
    StartFolderWatchers();
    ReloadTextClipList();
    pagePicClips->ListImageClips();
    pageFileClips->LoadFileClipList();

    S.StartupDone = true;
    TabTimer->start();
}

// Sets all three clip folder paths in S and tries every folder even after one fails. Returns true
// only when MakeClipFolder succeeds for all three.
bool TformOrbek::CreateClipFolders()
{
    S.TextClipFolder = S.DataFolder + ClipFiles::TextClipsFolder;
    S.ImageClipFolder = S.DataFolder + ClipFiles::ImageClipsFolder;
    S.FileClipFolder = S.DataFolder + ClipFiles::FileClipsFolder;
    ClipFiles::RestrictHistoryToOwner(S.DataFolder);
    bool allThere = true;
    for (const QString& folder : {ClipFiles::TextClipsFolder, ClipFiles::ImageClipsFolder, ClipFiles::FileClipsFolder}) {
        if (!ClipFiles::MakeClipFolder(S.DataFolder, folder))
            allThere = false;
    }
    return allThere;
}

// A delete in the text or image list updates that page's caption. The file page gets callbacks for
// its delete and clear commands.
void TformOrbek::BindListEvents()
{
    TJamFileList* const textList = pageTextClips->JamFileListTextClips;
    connect(textList, &TJamFileList::OnItemDeleted, this, &TformOrbek::UpdateClipPageCaption);
    connect(pagePicClips->JamFileListImageClips, &TJamIconList::OnItemDeleted, this,
            &TformOrbek::UpdateClipPageCaption);
    pageFileClips->Bind(this, &clipboard_);
    pageFileClips->DeleteSelectedFileClip = [this] { DeleteSelectedFileClip(); };
    pageFileClips->ClearFileClips = [this] { mClearFileClipsClick(); };
}

void TformOrbek::ParseCommandLine(const QStringList& parameters)
{
    S.CommandLineText = CommandLineTextOf(parameters);
    if (StartsOnFileClips(S.CommandLineText))
        pagerHistory->setCurrentWidget(pageFileClips);
}

// Acts only on the first OnAfterShow; a start-hidden command line hides the window right after it
// first appears.
void TformOrbek::AfterFirstShow()
{
    if (S.FirstShowDone)
        return;
    S.FirstShowDone = true;
    if (StartsHidden(S.CommandLineText))
        hide();
}

void TformOrbek::showEvent(QShowEvent* event)
{
    TMyForm::showEvent(event);
    // A show that comes from the window system rather than from the program skips the rest.
    if (event->spontaneous())
        return;
    if (!shownOnce_) {
        shownOnce_ = true;
        // The first program show restores the stored window state, then the widths that depend on
        // the window's size.
        WdwStateOrbek->restore(true);
        WdwStateOrbekAfterWindowSized();
        // Only now do the panels and columns hold what is stored, or what the user
        // sees: written earlier, they would replace the stored widths.
        WatchSettingChanges();
    }
    // Every show by the program refreshes the taskbar button and the list focus.
    FormShow();
}

void TformOrbek::FormShow()
{
    ApplyTaskbarButton();
    FocusActivePageList();
}

void TformOrbek::FocusActivePageList()
{
    // The picture page focuses its last sort button itself.
    QWidget* const page = pagerHistory->currentWidget();
    QWidget* const list = page == pageTextClips   ? static_cast<QWidget*>(pageTextClips->JamFileListTextClips)
                          : page == pageFileClips ? static_cast<QWidget*>(pageFileClips->lvFileClipsList)
                                                  : nullptr;
    // A hidden or disabled list cannot take focus and is skipped.
    if (list && list->isVisible() && list->isEnabled())
        list->setFocus();
}

void TformOrbek::ActiveControlChanged(QWidget* now)
{
    // Focus moving into another window is ignored; a null target, meaning focus left the
    // application, is recorded.
    if (now && now->window() != this)
        return;
    wcPrevious = wcActive;
    wcActive = now;
}

int TformOrbek::CountFiles(const QString& folder, const QString& mask)
{
    // Counts hidden and system files too, unsorted, so every file the mask matches is counted.
    return int(QDir(folder, mask, QDir::Unsorted, QDir::Files | QDir::Hidden | QDir::System).count());
}

void TformOrbek::ResetProgressBars()
{
    ResetTextProgress();
    ResetImageProgress();
    ResetFileProgress();
}

void TformOrbek::ResetTextProgress()
{
    // The maximum is at least 1, so an empty folder still gives a valid range, e.g. 0 files gives
    // 0 to 1.
    JvSpecialProgressTextClips->setRange(0, qMax(1, CountFiles(S.TextClipFolder, QStringLiteral("*"))));
    JvSpecialProgressTextClips->setValue(0);
    JvSpecialProgressTextClips->setFormat(QString());
    JvSpecialProgressTextClips->show();
    S.TextListComplete = false;
}

void TformOrbek::ResetImageProgress()
{
    JvSpecialProgressImageClips->setRange(0, qMax(1, CountFiles(S.ImageClipFolder, QStringLiteral("*"))));
    JvSpecialProgressImageClips->setValue(0);
    JvSpecialProgressImageClips->setFormat(QString());
    JvSpecialProgressImageClips->show();
    S.ImageListComplete = false;
}

void TformOrbek::ResetFileProgress()
{
    JvSpecialProgressFileClips->setValue(0);
    JvSpecialProgressFileClips->setFormat(QString());
    JvSpecialProgressFileClips->show();
    // Lets the reset bars repaint before the listing begins.
    QCoreApplication::processEvents();
    S.FileListComplete = false;
}

// Each list marks itself complete; the display finishes only after all three have.
void TformOrbek::SetTextListComplete()
{
    S.TextListComplete = true;
    FinishStartupDisplay();
}

// Shows an error only when UnlistedClipsMessage returns text.
void TformOrbek::TellUnlistedClips(const QString& folder, const QStringList& extensions) const
{
    if (const QString message = ClipFiles::UnlistedClipsMessage(folder, extensions); !message.isEmpty())
        platform::showError(message);
}

void TformOrbek::SetImageListComplete()
{
    S.ImageListComplete = true;
    FinishStartupDisplay();
}

void TformOrbek::SetFileListComplete()
{
    S.FileListComplete = true;
    FinishStartupDisplay();
}

// Does nothing until all three lists are complete. Then the progress bars and the main status bar
// give way to the HTML status bar.
void TformOrbek::FinishStartupDisplay()
{
    if (!S.TextListComplete || !S.ImageListComplete || !S.FileListComplete)
        return;
    for (QProgressBar* bar : {JvSpecialProgressTextClips, JvSpecialProgressImageClips, JvSpecialProgressFileClips})
        bar->hide();
    JvStatusBarMain->hide();
    HTMLStatusBar->setFixedHeight(htmlStatusBarHeight);
    HTMLStatusBar->show();
}
