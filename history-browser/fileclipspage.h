#pragma once

#include "common/vostrelcommon.h"
#include "history-browser/fileclipwork.h"
#include "widgets/filelistview.h"

#include <QHash>
#include <QList>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QWidget>

#include <optional>

#include <functional>

class FileClipListModel;
class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;
class QTreeView;
class TformOrbek;
struct FileClipRow;

namespace platform {
class Clipboard;
}

// The page "File Clips": at the left the list of file clips, at the right the file
// pane with the files of the selected clip, which makes new clips from it with
// files added, pasted or removed. The main window's keyboard commands and its
// commands from outside call the page's commands below.
class FileClipsPage : public QWidget {
    Q_OBJECT
public:
    explicit FileClipsPage(QWidget* parent = nullptr);
    ~FileClipsPage() override;

    // The window whose folders, progress bar, status bar and clipboard the page uses.
    void Bind(TformOrbek* form, platform::Clipboard* clipboard);

    // The left half.
    QWidget* pnlFileClipsLeft = nullptr;
    QToolBar* W7ToolBarFileClipsList = nullptr;
    QTreeView* lvFileClipsList = nullptr;
    QLineEdit* edtSearchFileClips = nullptr;
    QToolButton* btnSearchFileClips = nullptr;
    QToolButton* btnSearchNextFileClip = nullptr;
    QToolButton* btnCopyFilesClip = nullptr;
    QMenu* pmFileClips = nullptr;
    QAction* mCopyFileClip = nullptr;
    QAction* mCopyFileClipMinimize = nullptr;
    QAction* mOpenInFileManager = nullptr;
    QAction* mDelSelFileClip = nullptr;
    QAction* mClearFileClips = nullptr;

    // The file pane.
    QToolBar* W7ToolBarFilesClipFiles = nullptr;
    QToolButton* btnReportView = nullptr;
    QToolButton* btnIconView = nullptr;
    QToolButton* btnThumbnails = nullptr;
    QToolButton* btnEditFileClip = nullptr;
    QLabel* lblFilesInfo = nullptr;
    QLabel* lblNotExistingFiles = nullptr;
    FileListView* FileClipFiles = nullptr;
    QMenu* pmFileClipEdit = nullptr;
    QAction* mFileClipEditPaste = nullptr;
    QAction* mFileClipEditAdd = nullptr;
    QAction* mFileClipEditRemove = nullptr;
    QAction* mFileClipEditExploreSelectedFiles = nullptr;

    // Commands of the main window's keys and of the messages from outside.
    std::function<void()> CopyFileClipToClipboard;
    std::function<void()> SearchNextFileClip;
    // Lists the file clip folder anew.
    std::function<void()> LoadFileClipList;
    // Shows the paths of a file list in the file pane, none of the clips being
    // selected, with the notice of missing files brought up to date. The list and
    // its files are read away from the window's thread; shown runs once the pane
    // shows them. A list that cannot be read shows nothing, and a newer list or
    // clip shown meanwhile replaces it.
    std::function<void(const QString& listFile, const std::function<void()>& shown)> ShowFileListInPane;

    // The history's upkeep deletes the selected clip and clears all clips; until
    // it assigns them, their menu items and the Delete key do nothing.
    std::function<void()> DeleteSelectedFileClip;
    std::function<void()> ClearFileClips;

    // The file dialog of "Add file(s)...": the chosen files, none when cancelled.
    std::function<QStringList()> FileOpenDlg;

    // The file clips' message for a clip whose file is gone.
    static inline const QString ClipGone = QStringLiteral("This Clip does not exist anymore!");

    // The clip file of the one selected row; empty when no or several rows are
    // selected, or when the row names no clip file.
    QString SelectedFileClipFile() const;
    // The selected paths of the pane, in the order they were selected.
    QStringList SelectedPanePaths() const;
    // The pane's paths, ascending without regard to case.
    QStringList PanePaths() const;
    // Looks on a worker which of the paths exist as a file or folder, then hands
    // those to then on the window's thread; nothing when none does or a newer look
    // has begun meanwhile.
    void WithExistingPaths(const QStringList& paths, const std::function<void(const QStringList&)>& then);
    void ClearFilePane();

protected:
    void hideEvent(QHideEvent* event) override;

signals:
    // A listing of the folder has ended and its rows are shown.
    void FileClipListLoaded();
    // A search has ended, found or not.
    void SearchFinished();
    // The pane shows the selected clip's files, or nothing when no clip is selected.
    void FilePaneLoaded();
    // The sizes of a selection have been summed and shown.
    void SelectionSizeShown();
    // A look at which paths exist has ended (and what it led to has been done).
    void ExistingPathsChecked();
    // A new clip made by an edit in the pane has been written, or its writing failed.
    void FileClipWritten();

private:
    // The form as designed (fileclipspage.cpp).
    void CreateFileClipsList();
    void CreateFilePane();
    void CreateFileClipsMenu();
    void CreateFileClipEditMenu();
    void FitModifiedColumn();

    // The list (fileclipslist.cpp).
    void StartFileClipListing();
    // Opens the file manager on the folder of the paths (all in one), with those of
    // them that exist selected.
    void ExploreFilesOfOneFolder(const QStringList& paths);
    // The pane shows, or reads, a temporary file list.
    bool PaneHoldsTemporaryList() const;
    void ShowFileClipRows(const std::optional<QList<FileClipRow>>& rows);
    void lvFileClipsListChange();
    void lvFileClipsListKeyUp(QKeyEvent* event);
    void edtSearchFileClipsChange(const QString& text);
    void edtSearchFileClipsKeyUp(QKeyEvent* event);
    void btnCopyFilesClipClick();
    void mCopyFileClipClick(QAction* sender);
    void pmFileClipsPopup();
    void SearchFileClips(int offset);
    void SearchFound(int row, const QString& term);
    void DoSearchNextFileClip();
    // copied runs once the clip's files are on the clipboard, never after a failure.
    void DoCopyFileClipToClipboard(std::function<void()> copied = {});
    bool PutFileClipOnClipboard(const QStringList& existing);
    void ExploreFileClip();
    // Why the pane holds none of the selected clip's files: the clip is gone, or
    // could not be read. Nothing while the pane holds a temporary list or no clip is
    // selected, or when the clip has no files.
    std::optional<QString> WhyPaneHoldsNoFiles() const;
    // The same in the pane's information line, when there is a why.
    void ShowWhyPaneHoldsNoFiles();
    void OpenFolderAndSelect(const QString& folder, const QStringList& paths);
    int SelectedRow() const;
    int SelectedRowCount() const;
    bool ListUsable() const;
    bool IsActivePage() const;
    void MinimizeApplication();
    QString ClipFilePath(const FileClipRow& row) const;

    // The pane (filepane.cpp).
    void LoadFilePane(const QList<FileListView::FileFacts>& files);
    void StartFilePaneLoad(const QString& clipFile);
    void StartFileListLoad(const QString& listFile, const std::function<void()>& shown);
    void SelectFirstPaneItemWith(const QString& term);
    void ShowFilePaneSummary();
    // The pane's cursor tells while a list is read or an edit's files are counted.
    void ShowBusyState();
    void ShowMissingFilesCount();
    void ShowFileSelectionInfo();
    void FileClipFilesChange();
    void FileClipFilesKeyUp(QKeyEvent* event);
    void FileClipFilesKeyDown(QKeyEvent* event);
    void FileClipFilesRightPress(const QPoint& position);
    void AutoSizeFileColumns();
    void btnReportViewClick();
    void btnIconViewClick();
    void btnThumbnailsClick();
    void btnEditFileClipClick();
    void MarkViewButton(QToolButton* chosen);
    void pmFileClipEditPopup();
    void mFileClipEditPasteClick();
    void mFileClipEditAddClick();
    void mFileClipEditRemoveClick();
    void ExploreSelectedFiles();
    void AddFilesToFileClip(const QStringList& paths, int row);
    void WriteFileClip(const QString& clipFile, const QStringList& paths);
    std::optional<QStringList> PendingEditOf(const QString& clipFile) const;
    void StartFileClipWrite(const QString& clipFile, int generation, const QStringList& paths,
                            const VostrelCommon::FileListCount& counted);
    void SetStatusText(const QString& text);

    TformOrbek* form_ = nullptr;
    platform::Clipboard* clipboard_ = nullptr;
    FileClipListModel* model_ = nullptr;

    // The row whose clip the pane shows; none when it shows no clip's files.
    QPersistentModelIndex LastFileClipItem;
    // Why the selected clip's files could not be read into the pane; empty when they were.
    QString paneError_;
    int MissingFileCount = 0;
    // Each listing, search and sum of sizes has its number: a result that arrives
    // after a newer one has started is dropped.
    int listingGeneration_ = 0;
    int searchGeneration_ = 0;
    int paneGeneration_ = 0;
    int editGeneration_ = 0;
    int existenceGeneration_ = 0;
    bool listLoading_ = false;  // a temporary file list is read for the pane
    // The pane shows a temporary file list rather than a clip of the list.
    bool temporaryListInPane_ = false;
    // What the search found, to be selected in the pane once it shows the clip.
    QString pendingPaneTerm_;
    FileClipWork::CancelFlag searchCancel_;
    FileClipWork::CancelFlag sizeCancel_;
    // The edits not yet written, by the clip they edit. A newer edit of the same clip
    // builds on its pending one, for the clip file on disk does not hold it yet, and
    // replaces it; edits of other clips go their own way.
    struct PendingEdit {
        QStringList paths;
        FileClipWork::CancelFlag countCancel;
        int generation = 0;
    };
    QHash<QString, PendingEdit> pendingEdits_;
};
