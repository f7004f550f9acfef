// The file pane of the File Clips page: the files of the shown clip with the missing
// ones marked, what a selection holds and weighs, its views, and new clips made from
// the shown one with files pasted, added or removed.
#include "history-browser/fileclipspage.h"

#include "common/clipfiles.h"
#include "common/vostrelcommon.h"
#include "history-browser/fileclipmodel.h"
#include "history-browser/filepanetexts.h"
#include "history-browser/orbekmain.h"
#include "platform/clipboard/clipboard.h"
#include "platform/dialogs/dialogs.h"
#include "widgets/filelistview.h"

#include <QAction>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QTreeView>

namespace {

// Asked before rows are removed; only Yes goes on, and Abort or closing the dialog changes
// nothing.
const QString RemoveQuestion = QStringLiteral(
    "Do you really want to remove the\r\nselected file items from this FileClip?\r\n\r\nNote that the selected "
    "original files will\r\nnot be deleted or affected in any way.");

}  // namespace

void TformOrbek::SetStatusText(const QString& text)
{
    HTMLStatusText->setText(text);
}

void FileClipsPage::SetStatusText(const QString& text)
{
    // Before Bind has given the page its form, the text goes nowhere.
    if (form_)
        form_->SetStatusText(text);
}

QStringList FileClipsPage::PanePaths() const
{
    return FileClipFiles->paths();
}

QStringList FileClipsPage::SelectedPanePaths() const
{
    QStringList paths;
    // The rows are mapped one for one, so the paths keep the order of selectedRows().
    for (const int row : FileClipFiles->selectedRows())
        paths.append(FileClipFiles->path(row));
    return paths;
}

// ---- Showing a clip's files ----

void FileClipsPage::LoadFilePane(const QList<FileListView::FileFacts>& files)
{
    // Only the rows this call appends are checked, so a later batch does not count earlier rows
    // again. MissingFileCount is only added to here.
    const int first = FileClipFiles->count();
    FileClipFiles->addFiles(files);
    for (int row = first; row < FileClipFiles->count(); ++row) {
        // An empty path counts as missing, as does one the view reports as not existing. Each such
        // row is drawn red and gets the missing-file tooltip.
        if (FileClipFiles->path(row).isEmpty() || !FileClipFiles->exists(row)) {
            FileClipFiles->setItemForeground(row, Qt::red);
            FileClipFiles->setItemToolTip(row, FilePaneTexts::MissingFileText);
            ++MissingFileCount;
        }
    }
}

void FileClipsPage::ShowBusyState()
{
    // The busy cursor stays while an edit of any clip is counting or writing, or while a temporary
    // list is read. Each of these calls this again when it ends.
    if (!pendingEdits_.isEmpty() || listLoading_)
        FileClipFiles->setCursor(Qt::BusyCursor);
    else
        FileClipFiles->unsetCursor();
}

void FileClipsPage::ClearFilePane()
{
    // Raising the pane generation makes a pane load still running stale, so its result is dropped.
    // The search term is cleared so that a later load does not select it.
    ++paneGeneration_;
    pendingPaneTerm_.clear();
    // sizeCancel_ stays null until the first sum of several rows, hence the check.
    if (sizeCancel_)
        *sizeCancel_ = true;
    FileClipFiles->clear();
    // The clip commands stay disabled until a clip's files are shown again.
    btnSearchNextFileClip->setEnabled(false);
    btnCopyFilesClip->setEnabled(false);
    btnEditFileClip->setEnabled(false);
    lblFilesInfo->clear();
}

void FileClipsPage::ShowFilePaneSummary()
{
    lblFilesInfo->setText(FilePaneTexts::Summary(PanePaths()));
}

void FileClipsPage::ShowMissingFilesCount()
{
    // With zero missing files the label is left as it is; it is only shown here, never hidden.
    if (MissingFileCount <= 0)
        return;
    lblNotExistingFiles->setText(FilePaneTexts::MissingFilesText(MissingFileCount));
    lblNotExistingFiles->show();
}

// ---- Selection ----

void FileClipsPage::FileClipFilesChange()
{
    // A sum still running is of a selection that has gone.
    if (sizeCancel_)
        *sizeCancel_ = true;
    // One row shows its path, or the missing text when the path is gone. Several rows clear the
    // line until a sum fills it. With no row selected, the line is cleared only while the pane has
    // the focus, so a summary written by a load stays.
    const QList<int> selected = FileClipFiles->selectedRows();
    if (selected.size() == 1) {
        const QString path = FileClipFiles->path(selected.first());
        lblFilesInfo->setText(FilePaneTexts::PathExists(path) ? u' ' + path : u' ' + FilePaneTexts::MissingFileText);
    } else if (selected.size() > 1 || FileClipFiles->hasFocus() || FileClipFiles->isAncestorOf(focusWidget())) {
        lblFilesInfo->clear();
    }
    // The status bar speaks of the page on view: a list refilled behind another
    // page leaves its text alone.
    if (IsActivePage())
        SetStatusText(selected.isEmpty() ? QString() : FilePaneTexts::OriginalFilesWarning);
}

void FileClipsPage::ShowFileSelectionInfo()
{
    // With no row selected the pane's summary is shown. With one row the path written on the
    // selection change stays. With two or more, a size sum starts on a worker.
    const QStringList selected = SelectedPanePaths();
    if (selected.isEmpty()) {
        ShowFilePaneSummary();
        return;
    }
    if (selected.size() == 1)
        return;
    // The previous sum is cancelled and a fresh flag is made. The worker holds its own copy, so
    // the next sum's flag cannot revive this one.
    if (sizeCancel_)
        *sizeCancel_ = true;
    sizeCancel_ = FileClipWork::NewCancelFlag();
    const FileClipWork::CancelFlag cancelled = sizeCancel_;
    lblFilesInfo->setText(FilePaneTexts::SelectionCountText(int(selected.size())));
    // Each path summed adds a dot, so that a long sum shows that it goes on.
    QPointer<FileClipsPage> self(this);
    // The QPointer makes each queued update do nothing once the page is destroyed.
    QThreadPool::globalInstance()->start([self, selected, cancelled] {
        qint64 total = 0;
        for (const QString& path : selected) {
            total += FileClipWork::PathSize(path, *cancelled);
            // A cancel between paths drops the whole result: no final text is posted.
            if (*cancelled)
                return;
            // For example, three paths post three " ." steps after the count text, and the final
            // text then replaces all of them.
            QMetaObject::invokeMethod(qApp, [self, cancelled] {
                if (self && !*cancelled)
                    self->lblFilesInfo->setText(self->lblFilesInfo->text() + QStringLiteral(" ."));
            }, Qt::QueuedConnection);
        }
        // The flag is checked again on arrival, since a newer selection may come between posting
        // and running.
        QMetaObject::invokeMethod(qApp, [self, cancelled, selected, total] {
            if (!self || *cancelled)
                return;
            self->lblFilesInfo->setText(FilePaneTexts::SelectionText(selected, total));
            emit self->SelectionSizeShown();
        }, Qt::QueuedConnection);
    });
}

void FileClipsPage::FileClipFilesKeyUp(QKeyEvent* event)
{
    const int key = event->key();
    const bool selectingKey = key == Qt::Key_End || key == Qt::Key_Home || key == Qt::Key_Left || key == Qt::Key_Up
                              || key == Qt::Key_Right || key == Qt::Key_Down;
    // Only Shift with a moving key widens a keyboard selection, and the sum starts on the key's
    // release and only when two or more rows are selected.
    if ((event->modifiers() & Qt::ShiftModifier) && selectingKey && FileClipFiles->selectedRows().size() > 1)
        ShowFileSelectionInfo();
}

void FileClipsPage::FileClipFilesKeyDown(QKeyEvent* event)
{
    // Ctrl+V pastes when it goes down: by its release Ctrl may be up already. The
    // menu item's shortcut only names the key, so one press pastes once.
    if (event->matches(QKeySequence::Paste) && !event->isAutoRepeat())
        mFileClipEditPasteClick();
}

void FileClipsPage::FileClipFilesRightPress(const QPoint& position)
{
    // Works only on the page on view and with exactly one clip selected. A press on a row selects
    // that row; a press on empty space opens the edit menu there.
    if (!IsActivePage() || SelectedRowCount() != 1)
        return;
    const int row = FileClipFiles->rowAt(position);
    if (row >= 0) {
        FileClipFiles->selectRow(row, true);
        return;
    }
    pmFileClipEdit->popup(FileClipFiles->mapToGlobal(position));
}

void FileClipsPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Leaving the page clears the status bar, so the warning about original files does not stay
    // over another page.
    SetStatusText(QString());
}

// ---- Views ----

void FileClipsPage::AutoSizeFileColumns()
{
    // Sized directly: the list's own key for it would go to whatever window has
    // the focus.
    if (FileClipFiles->isVisible() && FileClipFiles->isEnabled())
        FileClipFiles->fitColumnsToContents();
}

void FileClipsPage::MarkViewButton(QToolButton* chosen)
{
    // Only the chosen button is bold; the other two lose their bold.
    for (QToolButton* button : {btnReportView, btnIconView, btnThumbnails}) {
        QFont font = button->font();
        font.setBold(button == chosen);
        button->setFont(font);
    }
}

void FileClipsPage::btnReportViewClick()
{
    MarkViewButton(btnReportView);
    FileClipFiles->setViewStyle(FileListView::Style::Report);
    // Only the report view fits its columns afterwards.
    AutoSizeFileColumns();
}

void FileClipsPage::btnIconViewClick()
{
    MarkViewButton(btnIconView);
    FileClipFiles->setViewStyle(FileListView::Style::Icon);
    FileClipFiles->setExtraLargeIcons(true);
}

void FileClipsPage::btnThumbnailsClick()
{
    MarkViewButton(btnThumbnails);
    // Only thumbnails are turned on here; the view style is left as it is.
    FileClipFiles->setThumbnails(true);
}

// ---- Editing ----

void FileClipsPage::btnEditFileClipClick()
{
    // The menu opens one pixel below the button's lower edge.
    pmFileClipEdit->popup(btnEditFileClip->mapToGlobal(QPoint(0, btnEditFileClip->height() + 1)));
}

void FileClipsPage::pmFileClipEditPopup()
{
    // Remove needs at least one row selected and at least one left unselected. Explore needs every
    // selected path to lie in one folder.
    const qsizetype selected = FileClipFiles->selectedRows().size();
    mFileClipEditPaste->setEnabled(clipboard_ && clipboard_->hasFormat(platform::ClipboardFormat::FileDrop));
    mFileClipEditAdd->setEnabled(true);
    mFileClipEditRemove->setEnabled(selected > 0 && selected < FileClipFiles->count());
    mFileClipEditExploreSelectedFiles->setEnabled(selected > 0 && FilePaneTexts::InOneFolder(SelectedPanePaths()));
}

void FileClipsPage::mFileClipEditPasteClick()
{
    const int row = SelectedRow();
    // The key-down handler calls this without the menu's checks, so they are made again here.
    if (row < 0 || !form_ || !clipboard_ || !clipboard_->hasFormat(platform::ClipboardFormat::FileDrop))
        return;
    QStringList files;
    platform::reportErrors([&] {
        form_->OpenClipboardWithRetry();
        // If reading the files throws, the clipboard is still closed before the error goes on.
        // files then stays empty, and AddFilesToFileClip ignores an empty list.
        try {
            files = clipboard_->files();
        } catch (...) {
            clipboard_->close();
            throw;
        }
        clipboard_->close();
    });
    AddFilesToFileClip(files, row);
}

void FileClipsPage::mFileClipEditAddClick()
{
    const int row = SelectedRow();
    // With no dialog assigned, the command does nothing.
    if (row < 0 || !FileOpenDlg)
        return;
    const QStringList files = FileOpenDlg();
    if (!files.isEmpty())
        AddFilesToFileClip(files, row);
}

void FileClipsPage::mFileClipEditRemoveClick()
{
    const QList<int> selected = FileClipFiles->selectedRows();
    if (SelectedRow() < 0 || FileClipFiles->count() == 0 || selected.isEmpty())
        return;
    if (platform::showMessage(platform::DialogKind::Confirmation, RemoveQuestion,
                              {platform::DialogButton::Yes, platform::DialogButton::Abort})
        != platform::DialogButton::Yes)
        return;
    // The clip file and the removed paths are taken before removeRows, while the selection still
    // names them.
    const QString clipFile = SelectedFileClipFile();
    const QStringList removed = SelectedPanePaths();
    // The rows leave the view before the write. If no rows are left, the clip is not rewritten and
    // its file keeps every path.
    FileClipFiles->removeRows(selected);
    if (FileClipFiles->count() == 0)
        return;
    // The pane does not show an edit still counting its files; the rows removed
    // from it are taken out of that edit.
    if (const std::optional<QStringList> pending = PendingEditOf(clipFile))
        WriteFileClip(clipFile, FilePaneTexts::PathsLeftAfterRemoving(*pending, removed));
    else
        WriteFileClip(clipFile, PanePaths());
}

void FileClipsPage::ExploreSelectedFiles()
{
    const QStringList selected = SelectedPanePaths();
    if (SelectedRow() < 0 || selected.isEmpty())
        return;
    ExploreFilesOfOneFolder(selected);
}

void FileClipsPage::AddFilesToFileClip(const QStringList& paths, int row)
{
    const QString clipFile = ClipFilePath(model_->row(row));
    // A clip whose file is gone from disk gets no edit.
    if (paths.isEmpty() || clipFile.isEmpty() || !QFileInfo::exists(clipFile))
        return;
    // An edit of this clip that is not written yet is what this one adds to: the
    // clip on disk does not hold it, and this edit replaces it.
    std::optional<QStringList> existing = PendingEditOf(clipFile);
    // Without a pending edit, the clip's paths are read from disk. A failed read leaves existing
    // empty and ends the add.
    if (!existing) {
        platform::reportErrors([&] { existing = ClipFiles::ReadFileClipPaths(clipFile); });
        if (!existing)
            return;
    }
    // A clip holds one path a line: what a path with a line break would write
    // is not that path.
    QStringList storable;
    QStringList leftOut;
    // Each path goes into exactly one of the two lists. Paths left out are named in a warning, but
    // the storable rest is still added.
    for (const QString& path : paths)
        (ClipFiles::IsStorableFileClipPath(path) ? storable : leftOut).append(path);
    if (!leftOut.isEmpty())
        platform::showWarning(FilePaneTexts::LeftOutPathsText(leftOut));
    const QStringList added = FilePaneTexts::PathsToAdd(*existing, storable);
    // When no storable path is new to the clip, nothing is written.
    if (!added.isEmpty())
        WriteFileClip(clipFile, *existing + added);
}

std::optional<QStringList> FileClipsPage::PendingEditOf(const QString& clipFile) const
{
    // The pending paths of the clip's unwritten edit, or none when it has no such edit.
    if (const auto pending = pendingEdits_.constFind(clipFile); pending != pendingEdits_.cend())
        return pending->paths;
    return std::nullopt;
}

void FileClipsPage::WriteFileClip(const QString& clipFile, const QStringList& paths)
{
    if (!form_)
        return;
    // Counting the files of big folders takes long: the window goes on meanwhile.
    if (const auto replaced = pendingEdits_.constFind(clipFile); replaced != pendingEdits_.cend())
        *replaced->countCancel = true;
    const FileClipWork::CancelFlag cancelled = FileClipWork::NewCancelFlag();
    // The counter is shared by all clips, so each edit has its own number.
    const int generation = ++editGeneration_;
    // insert replaces the earlier entry for this clip.
    pendingEdits_.insert(clipFile, PendingEdit{paths, cancelled, generation});
    ShowBusyState();
    FileClipWork::RunInBackground<VostrelCommon::FileListCount>(
        this, [paths, cancelled] { return VostrelCommon::CountFileList(paths, *cancelled); },
        [this, clipFile, generation, paths, cancelled](const VostrelCommon::FileListCount& counted) {
            // A cancelled count writes nothing and leaves pendingEdits_ alone, because the newer
            // edit owns the entry.
            if (!*cancelled)
                StartFileClipWrite(clipFile, generation, paths, counted);
        });
}

void FileClipsPage::StartFileClipWrite(const QString& clipFile, int generation, const QStringList& paths,
                                       const VostrelCommon::FileListCount& counted)
{
    // The folder is read on the window's thread and copied into the worker.
    const QString folder = form_->state().FileClipFolder;
    FileClipWork::RunInBackground<QString>(
        this,
        [folder, paths, counted] {
            try {
                // The callback names the new clip from the counted files plus the file list
                // extension.
                ClipFiles::WriteClipFile(folder, ClipFiles::EditedFileClipContent(paths), [counted] {
                    return VostrelCommon::FilesClipName(counted) + ClipFiles::FileListExtension;
                });
                return QString();
            } catch (const ClipFiles::ClipFileError& error) {
                // A ClipFileError becomes its message; an empty string means the write succeeded.
                return QString::fromUtf8(error.what());
            }
        },
        [this, clipFile, generation](const QString& error) {
            // The entry is erased only while it is still this edit's. A newer edit of the same
            // clip keeps its pending paths and the busy cursor.
            if (const auto written = pendingEdits_.constFind(clipFile);
                written != pendingEdits_.cend() && written->generation == generation) {
                pendingEdits_.erase(written);
                ShowBusyState();
            }
            if (!error.isEmpty())
                platform::showError(error);
            // Emitted after success and failure alike, and also for an edit that a newer one has
            // replaced.
            emit FileClipWritten();
        });
}
