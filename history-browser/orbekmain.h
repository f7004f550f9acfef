#pragma once

#include "history-browser/myform.h"
#include "history-browser/ownkeys.h"
#include "history-browser/orbekstate.h"
#include "history-browser/textclipmodel.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class AboutPage;
class ClipInsertion;
class ClipFolderWatchers;
class ExternalEditors;
class QAbstractItemView;
class FileClipsPage;
class OptionsPage;
class PictureClipsPage;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QStatusBar;
class QSystemTrayIcon;
class QTimer;
class QuickHelpPage;
class SerialWorker;
class QKeyEvent;
class TJamFileList;
class SplitterPanelWidth;
class TPageControl;
class TextClipReader;
class TextClipsPage;
class TformDummy;

namespace TextClipPopup {
struct Clip;
}

namespace platform {
class Clipboard;
class DebouncedWriter;
class GlobalHotkeys;
class MessageEndpoint;
class WindowStateKeeper;
struct ClipboardContent;
struct FolderChange;
struct WindowMessage;
}  // namespace platform

// The history browser's main window: the pages of text, image and file clips, the
// options, the quick help and the About page, with a tray icon, and the program's
// start, its commands from outside and its end.
class TformOrbek : public TMyForm {
    Q_OBJECT
    // The pop-up menu's host sets the single-line flag of the menu's state.
    friend class TformDummy;

public:
    // The program folder is the running program's unless a test names another.
    TformOrbek(platform::Clipboard& clipboard, const QString& programFolder, const QStringList& parameters,
               QWidget* parent = nullptr);
    ~TformOrbek() override;

    const OrbekState& state() const { return S; }
    // The creation stopped because the history folders could not be had: the
    // program ends without doing anything else.
    bool CreationFailed() const { return creationFailed_; }

    // Start page and page captions.
    void ActivateClipPage(QWidget* page);
    void UpdateClipPageCaption(QAbstractItemView* sender);
    void UpdateTextClipsPageCaption();
    void UpdateImageClipsCaption();
    void UpdateFileClipsPageCaption();

    // Progress while the history folders are listed.
    void ResetProgressBars();
    void ResetTextProgress();
    void ResetImageProgress();
    void ResetFileProgress();
    void FinishStartupDisplay();
    // Called by each listing when it has ended.
    // Tells, after a listing, of the clips of its folder whose names Qt cannot reach.
    void TellUnlistedClips(const QString& folder, const QStringList& extensions) const;
    void SetTextListComplete();
    void SetImageListComplete();
    void SetFileListComplete();

    // The rows of the text clip list, in the list's order.
    const TextClipModel& TextClips() const { return *textClips_; }
    // Puts the selected text clip back on the clipboard, with the marker; copied runs
    // once it is there (a big clip is read beside the window), never after a failure.
    void CopyTextClipToClipboard(std::function<void()> copied = {});
    // Lists the text clip folder anew.
    void ReloadTextClipList();

    // Upkeep of the history folders, for the clip lists' keys and menus
    // (historymaintenance.cpp). An image purge that deleted clips returns true; the
    // image list then starts PurgeTimer, which rebuilds the image creators.
    bool PurgeImageClips();
    void RebuildImageCreators();
    void DeleteSelectedTextClip();
    void DeleteSelectedImageClips();
    void DeleteSelectedFileClip();
    void mClearTextClipsClick();
    void mClearImageClipsClick();
    void mClearFileClipsClick();
    QTimer* PurgeTimer = nullptr;

    // Clipboard helpers of every copy of a stored clip.
    void OpenClipboardWithRetry();
    // Opens the clipboard, puts the content on it and closes it again, also on failure.
    void PutOnClipboard(const platform::ClipboardContent& content);
    // Puts a text clip's content with the marker on the clipboard; nothing without content.
    void PutTextClipOnClipboard(std::optional<platform::ClipboardContent> content);
    static void PutOwnClipboardMarker(platform::ClipboardContent& content);
    void SetFilesToClipboard(const QStringList& paths);

    // The first panel of the status bar that replaces the progress display; the
    // text may carry HTML.
    void SetStatusText(const QString& text);

    // Showing and hiding.
    void ShowMainWindowFromTray();
    void HideMainWindowIntoTray();
    bool ForceForegroundWindow(QWidget* window);
    static bool IsKeyDown(int virtualKey);
    // Another start of the program file handed over and ends.
    void JvAppInstancesInstanceCreated();

    // Components the pages' own code uses.
    TPageControl* pagerHistory = nullptr;
    TextClipsPage* pageTextClips = nullptr;
    PictureClipsPage* pagePicClips = nullptr;
    FileClipsPage* pageFileClips = nullptr;
    OptionsPage* pageOptions = nullptr;
    QuickHelpPage* pageHelp = nullptr;
    AboutPage* pageAbout = nullptr;
    QStatusBar* JvStatusBarMain = nullptr;
    QProgressBar* JvSpecialProgressTextClips = nullptr;
    QProgressBar* JvSpecialProgressImageClips = nullptr;
    QProgressBar* JvSpecialProgressFileClips = nullptr;
    QStatusBar* HTMLStatusBar = nullptr;
    QLabel* HTMLStatusText = nullptr;
    QSystemTrayIcon* CoolTrayIcon = nullptr;
    QMenu* pmnTray = nullptr;
    QAction* mShowHB = nullptr;
    QAction* mTerminateHistoryBrowser = nullptr;
    QTimer* TabTimer = nullptr;

    // The window-wide keyboard commands.
    QAction* actCopyZoomedImageClipBitmap = nullptr;
    QAction* actHideZoomedImage = nullptr;
    QAction* actShowHelp = nullptr;
    QAction* actTextFind = nullptr;
    QAction* actTextFindNext = nullptr;
    QAction* actTextSearchFilter = nullptr;
    QAction* actTextResetSearchFilter = nullptr;

    // The global pop-up menu of the newest text clips (textclippopupmenu.cpp): built
    // at the mouse for the window in front, and the insertion of the chosen clip
    // into that window.
    void ShowTextClipPopup();
    void PMSendKeysItemClick(QAction* item);
    void rbGlobPupupKeyboardClick();
    void rbGlobPupupClipboardClick();
    TformDummy* formDummy = nullptr;
    ClipInsertion* SendKeysInsertion = nullptr;

    // The control that has the focus now, and the one that had it before.
    QPointer<QWidget> wcActive;
    QPointer<QWidget> wcPrevious;

signals:
    // The window has closed for good: the program ends.
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The form as designed (orbekmain.cpp).
    void CreateComponents();
    void CreateStatusBars();
    void CreateTray();
    void CreateActions();
    QAction* AddAction(const char* name, const QString& caption, void (TformOrbek::*handler)());

    // Start-up (startup.cpp).
    void FormCreate(const QString& programFolder, const QStringList& parameters);
    bool CreateClipFolders();
    void StartClipListings();
    void BindListEvents();
    void ParseCommandLine(const QStringList& parameters);
    void AfterFirstShow();
    void FormShow();
    // The list of the clip page in front takes the keyboard.
    void FocusActivePageList();
    void ActiveControlChanged(QWidget* now);
    static int CountFiles(const QString& folder, const QString& mask);

    // Start page (startpage.cpp).
    void TabTimerTimer();
    void ChooseStartPage();
    int ClipCount(const QWidget* page) const;

    // Settings (settings.cpp).
    void BindOptionsPage();
    void LoadSettings();
    void SaveSettings();
    // Writes what SaveSettings and the window state keep soon after the user changes
    // it, from the window's first showing on.
    void WatchSettingChanges();
    void SettingChanged();
    void ApplyListFont();
    void SetLastCheckedHint(const QString& text);
    int GetUpdateCheckMode() const;
    void SetUpdateCheckMode(int mode);
    void btnEditTextClipFontClick();
    void lblCheckNowClick();
    void rbCheckProgramStartClick();
    void rbCheckEveryXDaysClick();
    void rbCheckNeverClick();
    void chkHideTaskbarIconClick();
    void WdwStateOrbekAfterWindowSized();

    // Keyboard commands (actions.cpp).
    void actCopyZoomedImageClipBitmapExecute();
    void actHideZoomedImageExecute();
    void actShowHelpExecute();
    void actTextFindExecute();
    void actTextFindNextExecute();
    void actTextSearchFilterExecute();
    void actTextResetSearchFilterExecute();
    void CopyFilePaneSelection();
    bool HasFocus(const QWidget* control) const;

    // Tray, taskbar and closing (tray.cpp).
    void CoolTrayIconClick();
    void mShowHBClick();
    void mTerminateHistoryBrowserClick();
    void ApplyTaskbarButton();
    bool FormCloseQuery();
    void FormDestroy();

    // The text clip list (textcliplist.cpp).
    void CreateTextClipList();
    void JamFileListTextClipsAddItem(const QList<TextClipRow>& rows);
    void JamFileListTextClipsSearchProgress(int filesRead);
    void JamFileListTextClipsEndSearch();
    void FollowTextClipFolder(const QList<platform::FolderChange>& changes);
    void SortTextClipsNewestFirst();
    void JamFileListTextClipsChange();
    void ShowTextClipSource();
    void CopyTextClipCommand(const QObject* sender);
    void pmTextClipsPopup(const QPoint& position);
    bool JamFileListTextClipsKey(QKeyEvent* event);
    void HTMLStatusBarAnchorClick(const QString& link);
    void HTMLStatusBarAnchorHover(const QString& link);
    int SelectedTextClipCount() const;
    QString SelectedTextClipPath() const;
    // Deselects the clip on show and empties the editor: the user dropped it.
    void DropShownTextClip();

    // The clip with unsaved edits (editedtextclip.cpp).
    void KeepEditedTextClip();
    // The clip on show while the editor holds unsaved edits of it; empty otherwise.
    QString EditedTextClip() const;
    // A clip's file went: its row goes, unless the editor holds unsaved edits of it.
    void TextClipFileGone(const QString& path);
    // A clip's file took another name in the folder: its row and the editor follow.
    // False when the clip is not listed, or the name is listed already.
    bool FollowTextClipRename(const QString& from, const QString& to);
    // Clip files were written: the clip on show may be another program's now, and the
    // name of a clip whose file went may hold another file, whose row it is then.
    void TextClipFilesWritten(const QStringList& paths);
    // The row of a clip whose file went goes once its edits are saved or left.
    void ForgetGoneTextClip();
    void ShowSavedTextClip(const QString& path);
    // A new listing of the folder lists the edited clip again, also when its file
    // went meanwhile.
    void RememberEditedTextClipRow();
    void ListEditedTextClipAgain();

    // Upkeep of the history folders (historymaintenance.cpp).
    // Purges each kind to its maximum on the upkeep thread, then calls done on the
    // window's thread (not when the window has gone by then).
    void PurgeClipFoldersBeside(std::function<void()> done);
    void PurgeTextClips();
    void PurgeFileClips();
    void StartFolderWatchers();
    void TextClipsFSWatcherChange(const QList<platform::FolderChange>& changes);
    void ImageClipsFSWatcherChange(const QList<platform::FolderChange>& changes);
    void FileClipsFSWatcherChange();
    void PurgeTimerTimer();

    // Clips opened in other programs and the text scripts (externaleditorlink.cpp).
    void BindExternalEditors();
    void mOpenInDefEditorClick();

    // The global pop-up menu (textclippopupmenu.cpp).
    void CreateTextClipPopup();
    void PopupTextClipMenu(const QList<TextClipPopup::Clip>& clips, bool keystrokes, const QList<bool>& severalLines);
    bool KeystrokeInsertion() const;

    // Commands from outside (commands.cpp).
    qint64 WMCopyData(const platform::WindowMessage& message);
    void ShowTempFilesClip(const QString& path);
    void ShowFilesTab();
    void RegisterGlobalHotkeys();
    void btnActivateHotkeysClick();
    void HotKeyManagerHotKeyPressed(quint16 hotkey);

    platform::Clipboard& clipboard_;
    OrbekState S;
    bool creationFailed_ = false;
    bool shownOnce_ = false;
    std::unique_ptr<platform::WindowStateKeeper> WdwStateOrbek;
    // The widths of the text editor's panel and of the file clip list, kept by their panels.
    SplitterPanelWidth* textClipsWidth_ = nullptr;
    SplitterPanelWidth* fileClipsWidth_ = nullptr;
    platform::DebouncedWriter* settingsWriter_ = nullptr;
    bool watchingSettings_ = false;
    platform::GlobalHotkeys* HotKeyManager = nullptr;
    platform::MessageEndpoint* copyDataEndpoint_ = nullptr;
    TextClipModel* textClips_ = nullptr;
    TextClipReader* textClipReader_ = nullptr;
    // The clip whose file went while the editor holds unsaved edits of it: its row
    // stays until they are saved or left.
    QString goneTextClip_;
    // The edited clip's row while the folder is listed anew.
    std::optional<TextClipRow> editedTextClipRow_;
    // Counts the pop-up menus asked for: a menu whose clips were looked at after a
    // newer one was asked for is not shown.
    int textClipPopupRequests_ = 0;
    // Counts the copies of text clips, so that a big clip's copy made after a newer
    // copy was asked for is dropped.
    int textClipCopies_ = 0;
    OwnKeys textListKeys_;
    ClipFolderWatchers* folderWatchers_ = nullptr;
    // Purges the history folders beside the window.
    const std::unique_ptr<SerialWorker> historyUpkeep_;
    ExternalEditors* externalEditors_ = nullptr;
};
