// The list of file clips: listing the folder, the selection that loads the pane,
// the search inside the clips, the copy of a whole clip back to the clipboard and
// the file manager on a clip's files.
#include "history-browser/fileclipspage.h"

#include "common/clipfiletext.h"
#include "common/clipfiles.h"
#include "common/vostrelcommon.h"
#include "history-browser/boldtabbar.h"
#include "history-browser/fileclipmodel.h"
#include "history-browser/filepanetexts.h"
#include "history-browser/orbekmain.h"
#include "platform/clipboard/clipboard.h"
#include "platform/dialogs/dialogs.h"
#include "platform/filemanager/filemanager.h"
#include "platform/keyboard/keyboardinput.h"
#include "widgets/filelistview.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QToolButton>
#include <QTreeView>

namespace {

const QString ListingFailed = QStringLiteral("Failed Reading FileClips List");
const QString DifferentDirectories = QStringLiteral(
    "The files in this File Clip are from different directories.\r\n\r\nIf you want to explore some of these files "
    "in your File Manager, then select some files from the same directory on the right side. Then right-click on "
    "white-space and select the Explore menu item from the popup menu.");

// The list's rows arrive in portions, so that the window stays responsive while a
// big folder is being shown.
constexpr int rowsPerPortion = 2000;
// The pause between the files and the marker of a copied clip.
constexpr int markerDelayMs = 100;

}  // namespace

// Until Bind runs, form_ and clipboard_ are null, and the methods that need them return early or
// give empty paths.
void FileClipsPage::Bind(TformOrbek* form, platform::Clipboard* clipboard)
{
    form_ = form;
    clipboard_ = clipboard;
}

// Gives no path for a row without a file name, which FileClipRowOf leaves empty when the name has
// no total size. The folder is joined as it stands, with no separator added.
QString FileClipsPage::ClipFilePath(const FileClipRow& row) const
{
    if (row.fileName.isEmpty() || !form_)
        return {};
    return form_->state().FileClipFolder + row.fileName;
}

// Counts nothing while the view shows another model, so every action guarded by it stays off then.
int FileClipsPage::SelectedRowCount() const
{
    return lvFileClipsList->model() == model_ ? int(lvFileClipsList->selectionModel()->selectedRows().size()) : 0;
}

// Gives a row only when exactly one is selected; none, several or another model give -1.
int FileClipsPage::SelectedRow() const
{
    if (lvFileClipsList->model() != model_)
        return -1;
    const QModelIndexList selected = lvFileClipsList->selectionModel()->selectedRows();
    return selected.size() == 1 ? selected.first().row() : -1;
}

QString FileClipsPage::SelectedFileClipFile() const
{
    const int row = SelectedRow();
    return row < 0 ? QString() : ClipFilePath(model_->row(row));
}

bool FileClipsPage::ListUsable() const
{
    return lvFileClipsList->isVisible() && lvFileClipsList->isEnabled();
}

bool FileClipsPage::IsActivePage() const
{
    return form_ && form_->pagerHistory->currentWidget() == this;
}

void FileClipsPage::MinimizeApplication()
{
    if (form_)
        form_->HideMainWindowIntoTray();
}

// ---- Listing ----

void FileClipsPage::StartFileClipListing()
{
    // Raising the generation makes any listing still running drop its result. The search is
    // cancelled because its row numbers belong to the old list.
    const int generation = ++listingGeneration_;
    if (searchCancel_)
        *searchCancel_ = true;
    model_->clear();
    // The clip shown before is gone from the list; a temporary list stays.
    if (!PaneHoldsTemporaryList())
        lvFileClipsListChange();
    if (!form_)
        return;
    const QString folder = form_->state().FileClipFolder;
    FileClipWork::RunInBackground<std::optional<QList<FileClipRow>>>(
        this, [folder] { return ListFileClipRows(folder); },
        [this, generation](const std::optional<QList<FileClipRow>>& rows) {
            if (generation == listingGeneration_)
                ShowFileClipRows(rows);
        });
}

// Example of the portions: 4500 rows go in as rows 0 to 1999, 2000 to 3999 and 4000 to 4499, and
// the bar reads 2000, 4000 and 4500.
void FileClipsPage::ShowFileClipRows(const std::optional<QList<FileClipRow>>& rows)
{
    QProgressBar* const progress = form_->JvSpecialProgressFileClips;
    if (!rows) {
        platform::showError(ListingFailed);
    } else if (!rows->isEmpty()) {
        progress->setRange(0, int(rows->size()));
        for (qsizetype first = 0; first < rows->size(); first += rowsPerPortion) {
            model_->appendRows(rows->mid(first, rowsPerPortion));
            const int shown = int(qMin(first + rowsPerPortion, rows->size()));
            progress->setValue(shown);
            progress->setFormat(QString::number(shown) + QStringLiteral(" File-Clips"));
        }
        // Sorting by time, newest first, puts the newest clip at row 0, which the selection below
        // relies on.
        lvFileClipsList->sortByColumn(FileClipListModel::ModifiedColumn, Qt::DescendingOrder);
        FitModifiedColumn();
        // The newest clip is shown, unless a temporary list came first.
        if (!PaneHoldsTemporaryList())
            lvFileClipsList->setCurrentIndex(model_->index(0, 0));
    }
    // These steps also run after a failure and for an empty folder, so the caption and the
    // listeners hear of every finished listing.
    form_->SetFileListComplete();
    form_->UpdateFileClipsPageCaption();
    form_->TellUnlistedClips(form_->state().FileClipFolder, {ClipFiles::FileListExtension});
    emit FileClipListLoaded();
}

// ---- Selection ----

bool FileClipsPage::PaneHoldsTemporaryList() const
{
    // True while a list load runs and while its list is shown; lvFileClipsListChange ends both.
    return temporaryListInPane_ || listLoading_;
}

void FileClipsPage::lvFileClipsListChange()
{
    const int row = SelectedRow();
    const int selected = SelectedRowCount();
    // A persistent index follows its row through sorts, so the comparison below still finds the
    // same clip after the list is reordered.
    const QPersistentModelIndex current = row >= 0 ? QPersistentModelIndex(model_->index(row, 0)) : QPersistentModelIndex();
    // A selection event that leaves the same clip selected keeps the pane; an empty selection
    // always resets it.
    if (selected > 0 && current == LastFileClipItem)
        return;
    LastFileClipItem = current;
    temporaryListInPane_ = false;
    paneError_.clear();
    MissingFileCount = 0;
    lblNotExistingFiles->hide();
    // A load still running is of a clip or list no longer wanted.
    ++paneGeneration_;
    listLoading_ = false;
    ShowBusyState();
    // The list allows a single selection only, so this is the case of one chosen clip.
    if (selected == 1) {
        btnCopyFilesClip->setEnabled(true);
        btnEditFileClip->setEnabled(true);
        FileClipFiles->clear();
        lblFilesInfo->clear();
        const QString clipFile = ClipFilePath(model_->row(row));
        // A link that leads nowhere is read too, and says so.
        if (!clipFile.isEmpty() && ClipFiles::NameTaken(clipFile)) {
            StartFilePaneLoad(clipFile);
            return;
        }
        // A pane that kept the paths of the clip shown before would copy and edit
        // the wrong clip.
    }
    // Reached with no clip selected, a clip without a path, or one whose name is not taken; the
    // pane then shows why it is empty.
    ClearFilePane();
    ShowWhyPaneHoldsNoFiles();
    ShowMissingFilesCount();
    emit FilePaneLoaded();
}

void FileClipsPage::ShowWhyPaneHoldsNoFiles()
{
    if (const std::optional<QString> why = WhyPaneHoldsNoFiles())
        lblFilesInfo->setText(u' ' + *why);
}

namespace {

// The facts of a clip's or a list's files, for the pane; why, when it cannot be read.
struct PaneFacts {
    // Null when the read failed; error then holds the exception's text.
    std::optional<QList<FileListView::FileFacts>> files;
    QString error;
};

// Runs as the background work of the loads below: the paths are read, sorted and turned into file
// facts. Only FileIoError becomes an error text; any other exception leaves this function.
PaneFacts ReadPaneFacts(const QString& file)
{
    try {
        return {FileListView::ReadFileFacts(ClipFiles::SortedFileClipPaths(ClipFiles::ReadFileClipPaths(file))), {}};
    } catch (const VostrelCommon::FileIoError& error) {
        return {std::nullopt, QString::fromUtf8(error.what())};
    }
}

}  // namespace

void FileClipsPage::StartFilePaneLoad(const QString& clipFile)
{
    // The generation is read, not raised: lvFileClipsListChange raised it before calling here, so
    // choosing another clip later makes this result stale.
    const int generation = paneGeneration_;
    FileClipWork::RunInBackground<PaneFacts>(
        this,
        [clipFile] { return ReadPaneFacts(clipFile); },
        [this, generation](const PaneFacts& facts) {
            if (generation != paneGeneration_)
                return;
            // A failed read empties the pane, keeps the error for the copy and for the reason
            // label, and shows it once as a message.
            if (!facts.files) {
                ClearFilePane();
                paneError_ = facts.error;
                ShowWhyPaneHoldsNoFiles();
                platform::showError(facts.error);
            } else {
                LoadFilePane(*facts.files);
                ShowFilePaneSummary();
                if (IsActivePage() && FileClipFiles->viewStyle() == FileListView::Style::Report)
                    AutoSizeFileColumns();
                // The search's term is taken and cleared, so a clip chosen later by hand does not
                // select items by an old term.
                SelectFirstPaneItemWith(std::exchange(pendingPaneTerm_, QString()));
            }
            ShowMissingFilesCount();
            emit FilePaneLoaded();
        });
}

void FileClipsPage::StartFileListLoad(const QString& listFile, const std::function<void()>& shown)
{
    // Raises the generation itself, since no selection change does it for a list. listLoading_
    // keeps a listing that finishes meanwhile from selecting a clip over it.
    const int generation = ++paneGeneration_;
    listLoading_ = true;
    ShowBusyState();
    FileClipWork::RunInBackground<PaneFacts>(
        this,
        [listFile] { return ReadPaneFacts(listFile); },
        [this, generation, shown](const PaneFacts& facts) {
            if (generation != paneGeneration_)
                return;
            listLoading_ = false;
            ShowBusyState();
            // A list that cannot be read leaves the pane as it was, with no message.
            if (!facts.files)
                return;
            lblFilesInfo->clear();
            lblNotExistingFiles->hide();
            // Clearing a selected row runs lvFileClipsListChange at once through the
            // selectionChanged connection; the resets below then stand whatever it did.
            if (lvFileClipsList->selectionModel())
                lvFileClipsList->selectionModel()->clear();
            btnSearchFileClips->setEnabled(false);
            btnSearchNextFileClip->setEnabled(false);
            MissingFileCount = 0;
            // Forgotten, so choosing the clip shown before the list loads it afresh instead of
            // being taken as unchanged.
            LastFileClipItem = QPersistentModelIndex();
            ClearFilePane();
            // The list's selection, cleared above, took the pane for a clip's.
            temporaryListInPane_ = true;
            LoadFilePane(*facts.files);
            ShowMissingFilesCount();
            // shown runs once the list is in the pane, before FilePaneLoaded.
            if (shown)
                shown();
            emit FilePaneLoaded();
        });
}

// Acts on key releases passed on by KeyUpFilter. F5 copies only while the list itself has focus,
// and minimizes after the copy.
void FileClipsPage::lvFileClipsListKeyUp(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Delete:
        if (DeleteSelectedFileClip)
            DeleteSelectedFileClip();
        break;
    case Qt::Key_F5:
        if (SelectedRowCount() == 1 && ListUsable() && lvFileClipsList->hasFocus())
            DoCopyFileClipToClipboard([this] { MinimizeApplication(); });
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (SelectedRowCount() == 1)
            ExploreFileClip();
        break;
    default:
        break;
    }
}

// ---- Copy ----

void FileClipsPage::btnCopyFilesClipClick()
{
    // Holding Ctrl while clicking minimizes the window once the files are on the clipboard.
    if (!ListUsable() || SelectedRowCount() != 1)
        return;
    DoCopyFileClipToClipboard(TformOrbek::IsKeyDown(platform::VK_CONTROL) ? std::function<void()>([this] { MinimizeApplication(); })
                                                                           : nullptr);
}

void FileClipsPage::mCopyFileClipClick(QAction* sender)
{
    // The list keeps the window's focus while its menu is open.
    if (!ListUsable() || window()->focusWidget() != lvFileClipsList || SelectedRowCount() != 1)
        return;
    // The item's object name decides whether the window is minimized after the copy.
    DoCopyFileClipToClipboard(sender->objectName() == QLatin1String("mCopyFileClipMinimize")
                                  ? std::function<void()>([this] { MinimizeApplication(); })
                                  : nullptr);
}

void FileClipsPage::WithExistingPaths(const QStringList& paths, const std::function<void(const QStringList&)>& then)
{
    // A newer check makes older ones drop their result. then runs only for the newest check and
    // only when some path exists, but ExistingPathsChecked is emitted after every check.
    const int generation = ++existenceGeneration_;
    FileClipWork::RunInBackground<QStringList>(
        this, [paths] { return FilePaneTexts::ExistingPaths(paths); },
        [this, generation, then](const QStringList& existing) {
            if (generation == existenceGeneration_ && !existing.isEmpty())
                then(existing);
            emit ExistingPathsChecked();
        });
}

void FileClipsPage::DoCopyFileClipToClipboard(std::function<void()> copied)
{
    if (!form_ || !clipboard_)
        return;
    // A clip that could not be read has nothing to copy: the user learns why.
    if (!paneError_.isEmpty() && !PaneHoldsTemporaryList()) {
        platform::showError(paneError_);
        return;
    }
    // The list of paths goes as it is: a Linux name may end in blanks.
    WithExistingPaths(PanePaths(), [this, copied](const QStringList& existing) {
        if (PutFileClipOnClipboard(existing) && copied)
            copied();
    });
}

// Opens the clipboard, waits markerDelayMs, puts the existing paths and the marker in it, and
// closes it on both the normal and the failing path. The exception is thrown on so that
// reportErrors sees it, and copied runs only when this returns true.
bool FileClipsPage::PutFileClipOnClipboard(const QStringList& existing)
{
    return platform::reportErrors([&] {
        form_->OpenClipboardWithRetry();
        try {
            platform::ClipboardContent content;
            content.files = existing;
            VostrelCommon::Delay(markerDelayMs);
            TformOrbek::PutOwnClipboardMarker(content);
            clipboard_->setContent(content);
        } catch (...) {
            clipboard_->close();
            throw;
        }
        clipboard_->close();
    });
}

void FileClipsPage::pmFileClipsPopup()
{
    // Refreshed each time the menu opens. Exploring is offered for one path or for paths in one
    // folder, and clearing only while the list has rows.
    const bool oneRow = SelectedRowCount() == 1;
    const QStringList paths = PanePaths();
    mCopyFileClip->setEnabled(oneRow);
    mCopyFileClipMinimize->setEnabled(oneRow);
    mOpenInFileManager->setEnabled(paths.size() == 1 || FilePaneTexts::InOneFolder(paths));
    mDelSelFileClip->setEnabled(oneRow);
    mClearFileClips->setEnabled(model_->rowCount() > 0);
}

// ---- Search ----

void FileClipsPage::edtSearchFileClipsChange(const QString& text)
{
    btnSearchFileClips->setEnabled(!text.isEmpty());
    btnSearchNextFileClip->setEnabled(false);
}

void FileClipsPage::edtSearchFileClipsKeyUp(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && btnSearchFileClips->isEnabled()
        && !edtSearchFileClips->text().isEmpty())
        SearchFileClips(0);
}

// Searches from the selected row on. Example: with row 4 selected, Search starts at 4, so the
// shown clip can match again, and Find next starts at 5. With nothing selected the start is 0 plus
// the offset.
void FileClipsPage::SearchFileClips(int offset)
{
    const QString term = ClipFileText::TrimBlanksAndControls(edtSearchFileClips->text());
    if (term.isEmpty() || lvFileClipsList->model() != model_)
        return;
    const int selected = SelectedRow();
    const int start = qMax(0, selected) + offset;
    QStringList clipFiles;
    clipFiles.reserve(model_->rowCount());
    // Rows without a path stay in as empty entries, so a found index is also a model row.
    for (int row = 0; row < model_->rowCount(); ++row)
        clipFiles.append(ClipFilePath(model_->row(row)));
    // A running search is told to stop before the new one starts with its own flag.
    if (searchCancel_)
        *searchCancel_ = true;
    searchCancel_ = FileClipWork::NewCancelFlag();
    const FileClipWork::CancelFlag cancelled = searchCancel_;
    const int generation = ++searchGeneration_;
    const int listing = listingGeneration_;
    FileClipWork::RunInBackground<int>(
        this, [clipFiles, start, term, cancelled] { return FileClipWork::FirstClipContaining(clipFiles, start, term, *cancelled); },
        [this, generation, listing, term](int row) {
            // A newer search or a new listing since the start makes this result stale, since its
            // row could name another clip.
            if (generation != searchGeneration_ || listing != listingGeneration_)
                return;
            SearchFound(row, term);
            emit SearchFinished();
        });
}

void FileClipsPage::SearchFound(int row, const QString& term)
{
    // A negative row means no clip holds the term.
    if (row < 0) {
        platform::beep();
        return;
    }
    const QModelIndex index = model_->index(row, 0);
    // Read before the current index moves: a clip already shown gets no new pane load, so its term
    // is applied here.
    const bool shownAlready = row == SelectedRow();
    // The pane selects the first item with the term once it shows the clip.
    pendingPaneTerm_ = term;
    lvFileClipsList->setCurrentIndex(index);
    lvFileClipsList->scrollTo(index);
    btnSearchFileClips->setEnabled(false);
    // Find next is offered unless the found clip is the last row.
    btnSearchNextFileClip->setEnabled(row < model_->rowCount() - 1);
    if (shownAlready)
        SelectFirstPaneItemWith(std::exchange(pendingPaneTerm_, QString()));
}

// Selects only the first pane item whose path holds the term, ignoring case, and scrolls to it; an
// empty term does nothing.
void FileClipsPage::SelectFirstPaneItemWith(const QString& term)
{
    if (term.isEmpty())
        return;
    for (int item = 0; item < FileClipFiles->count(); ++item) {
        if (FileClipFiles->path(item).contains(term, Qt::CaseInsensitive)) {
            FileClipFiles->selectRow(item, false);
            FileClipFiles->scrollToRow(item);
            break;
        }
    }
}

void FileClipsPage::DoSearchNextFileClip()
{
    const int row = SelectedRow();
    // Find next needs a selected clip that is not the last row, and starts one row below it.
    if (row >= 0 && row < model_->rowCount() - 1 && btnSearchNextFileClip->isEnabled())
        SearchFileClips(1);
}

// ---- Explore ----

void FileClipsPage::ExploreFileClip()
{
    // The checks come in this order. An empty pane tells why; paths from several folders tell how
    // to explore them instead; and the file manager opens only with one clip selected. A pane
    // holding a temporary list has no selected clip, so it stops before opening.
    const QStringList paths = PanePaths();
    if (paths.isEmpty()) {
        if (const std::optional<QString> why = WhyPaneHoldsNoFiles())
            platform::showError(*why);
        return;
    }
    if (paths.size() > 1 && !FilePaneTexts::InOneFolder(paths)) {
        platform::showInformation(DifferentDirectories);
        return;
    }
    if (SelectedRowCount() != 1)
        return;
    ExploreFilesOfOneFolder(paths);
}

std::optional<QString> FileClipsPage::WhyPaneHoldsNoFiles() const
{
    // No reason is given unless exactly one clip is selected, nor while the pane holds a list.
    if (SelectedRowCount() != 1 || PaneHoldsTemporaryList())
        return std::nullopt;
    // Gone comes first: a clip that went while it was read failed for that.
    const QString clipFile = SelectedFileClipFile();
    // ClipGone is given when NameTaken is false for the clip's path, before any read error kept
    // for it.
    if (!clipFile.isEmpty() && !ClipFiles::NameTaken(clipFile))
        return ClipGone;
    if (!paneError_.isEmpty())
        return paneError_;
    return std::nullopt;
}

void FileClipsPage::ExploreFilesOfOneFolder(const QStringList& paths)
{
    // The folder part loses its last character unless it has only one, and the result must name a
    // directory.
    QString folder = FilePaneTexts::FolderPart(paths.first());
    if (folder.size() > 1)
        folder.chop(1);
    if (!QFileInfo(folder).isDir()) {
        platform::showError(FilePaneTexts::MissingFolderText(folder));
        return;
    }
    // Which of them exist is looked up beside the window.
    FileClipWork::RunInBackground<QStringList>(
        this, [paths] { return FilePaneTexts::ExistingPaths(paths); },
        [this, folder, count = paths.size()](const QStringList& existing) {
            if (existing.isEmpty())
                platform::showError(FilePaneTexts::NoneExistsText(count));
            else
                OpenFolderAndSelect(folder, existing);
            emit ExistingPathsChecked();
        });
}

void FileClipsPage::OpenFolderAndSelect(const QString& folder, const QStringList& paths)
{
    platform::showItemsInFileManager(folder, paths);
}
