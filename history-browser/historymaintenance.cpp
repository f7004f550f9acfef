// Upkeep of the history folders: the purge to each kind's maximum, the folder
// watchers, deleting the selected clips and clearing a whole kind.
#include "history-browser/orbekmain.h"

#include "common/clipfiles.h"
#include "common/serialworker.h"
#include "history-browser/clipfolderwatchers.h"
#include "history-browser/fileclipspage.h"
#include "history-browser/historypurge.h"
#include "history-browser/jamfilelist.h"
#include "history-browser/optionspage.h"
#include "history-browser/pictureclipspage.h"
#include "history-browser/textclipeditor.h"
#include "history-browser/textclipmodel.h"
#include "history-browser/textclipspage.h"
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QSpinBox>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace {

using ClipFiles::FileClipMasks;
using ClipFiles::ImageClipMasks;
using ClipFiles::TextClipMasks;

using platform::DialogButton;
using platform::DialogKind;

// Only Yes counts as consent; the second button or any other result means no.
bool Confirmed(const QString& question, DialogButton second)
{
    return platform::showMessage(DialogKind::Confirmation, question, {DialogButton::Yes, second}) == DialogButton::Yes;
}

// The hourglass while files are deleted; the normal cursor also after an error.
class BusyCursor {
public:
    // The constructor pushes the wait cursor and the destructor pops it, so every way out of the
    // scope, exceptions included, restores the cursor.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    // Copying is deleted, so each push gets exactly one pop.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// A message shown during a busy spell gets the normal cursor.
void ShowWhileBusy(const std::function<void()>& message)
{
    // Pushes the arrow on top of the override-cursor stack and pops it once the message returns,
    // which brings the busy cursor back.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    message();
    QApplication::restoreOverrideCursor();
}

// Clears a whole kind behind two questions, the second one showing what the folder
// holds. True when the files were deleted.
bool ClearFolder(const QString& kind, const QString& folder, const QString& lastWords, const QStringList& masks)
{
    if (!Confirmed(QStringLiteral("Do you REALLY want to delete ALL %1?").arg(kind), DialogButton::Abort))
        return false;
    // The summary is read only after the first yes, so it shows the folder as it is just before
    // the final question.
    const QString summary = HistoryPurge::FolderSummary(folder);
    if (!Confirmed(QStringLiteral("The %1 directory contains:\r\n\r\n").arg(kind) + summary + QStringLiteral("\r\n\r\n")
                       + lastWords,
                   DialogButton::Abort))
        return false;
    const BusyCursor busy;
    // Failures to delete are not reported; the function returns true whenever both questions were
    // answered yes.
    HistoryPurge::DeleteFilesByMask(folder, masks);
    return true;
}

}  // namespace

void TformOrbek::PurgeClipFoldersBeside(std::function<void()> done)
{
    // The maximums are read from the option spin boxes here, before the work is handed off. The
    // work lambda then only needs its copy of this list.
    const QList<HistoryPurge::FolderPurge> purges{
        {S.TextClipFolder, TextClipMasks, pageOptions->spedtMaxTextClips->value()},
        {S.ImageClipFolder, ImageClipMasks, pageOptions->spedtMaxImageClips->value()},
        {S.FileClipFolder, FileClipMasks, pageOptions->spedtMaxFileClips->value()},
    };
    // The hidden-file cleanup and the purge run through historyUpkeep_. The purge count is
    // dropped, and done is called with no arguments.
    historyUpkeep_->run<int>(
        this,
        [purges] {
            // A save of this program or a write of the clipboard manager that died on
            // the way left its hidden file behind.
            for (const HistoryPurge::FolderPurge& purge : purges)
                ClipFiles::RemoveStalePartFiles(purge.folder);
            return HistoryPurge::PurgeFolders(purges);
        },
        [done = std::move(done)](int) { done(); });
}

void TformOrbek::PurgeTextClips()
{
    // The clip being edited goes only once its edits are saved or left.
    HistoryPurge::PurgeFolder(S.TextClipFolder, TextClipMasks, pageOptions->spedtMaxTextClips->value(),
                              QFileInfo(EditedTextClip()).fileName());
}

bool TformOrbek::PurgeImageClips()
{
    // True when at least one image clip was deleted.
    return HistoryPurge::PurgeFolder(S.ImageClipFolder, ImageClipMasks, pageOptions->spedtMaxImageClips->value()) > 0;
}

void TformOrbek::PurgeFileClips()
{
    HistoryPurge::PurgeFolder(S.FileClipFolder, FileClipMasks, pageOptions->spedtMaxFileClips->value());
}

void TformOrbek::StartFolderWatchers()
{
    // The watchers are owned by this window. They are connected before Start, so the first
    // reported change already reaches the handlers.
    folderWatchers_ = new ClipFolderWatchers(this);
    connect(folderWatchers_, &ClipFolderWatchers::TextClipsChanged, this, &TformOrbek::TextClipsFSWatcherChange);
    connect(folderWatchers_, &ClipFolderWatchers::ImageClipsChanged, this, &TformOrbek::ImageClipsFSWatcherChange);
    connect(folderWatchers_, &ClipFolderWatchers::FileClipsChanged, this, &TformOrbek::FileClipsFSWatcherChange);
    folderWatchers_->Start(S.TextClipFolder, S.ImageClipFolder, S.FileClipFolder);
}

void TformOrbek::TextClipsFSWatcherChange(const QList<platform::FolderChange>& changes)
{
    // If the list is empty once the first listing has finished, a full reload replaces applying
    // the changes one by one, and the page is brought forward.
    if (textClips_->rowCount() == 0 && S.TextListingDone) {
        ReloadTextClipList();
        ActivateClipPage(pageTextClips);
        return;
    }
    FollowTextClipFolder(changes);
}

void TformOrbek::ImageClipsFSWatcherChange(const QList<platform::FolderChange>& changes)
{
    // Same rule for image clips: an empty list after listing reloads everything and shows the
    // page.
    if (ClipCount(pagePicClips) == 0 && S.ImageClipsListed) {
        pagePicClips->ListImageClips();
        ActivateClipPage(pagePicClips);
        return;
    }
    pagePicClips->FollowImageClipFolder(changes);
}

void TformOrbek::FileClipsFSWatcherChange()
{
    // File clips have no incremental path; each change purges the folder first and then reloads
    // the whole list.
    PurgeFileClips();
    // LoadFileClipList is a callable member and may be unset, so it is checked before each call.
    if (pageFileClips->LoadFileClipList)
        pageFileClips->LoadFileClipList();
    // The page is brought forward only once startup is done.
    if (S.StartupDone)
        ActivateClipPage(pageFileClips);
}

void TformOrbek::PurgeTimerTimer()
{
    // Stopping first makes the timer fire once for each start.
    PurgeTimer->stop();
    RebuildImageCreators();
}

void TformOrbek::RebuildImageCreators()
{
    QStringList creators;
    if (const QAbstractItemModel* images = pagePicClips->JamFileListImageClips->model()) {
        for (int row = 0; row < images->rowCount(); ++row) {
            // The creator is the first space-separated word of the column 0 caption; a caption
            // with no space gives its whole text.
            const QString caption = images->index(row, 0).data().toString();
            creators.append(caption.section(u' ', 0, 0));
        }
    }
    // Of names that differ only in case, the first listed stays.
    std::stable_sort(creators.begin(), creators.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // After the stable case-insensitive sort, equal names sit side by side and unique keeps the
    // first. Example: "Foo", "bar", "foo" sorts to "bar", "Foo", "foo" and ends as "bar", "Foo".
    creators.erase(std::unique(creators.begin(), creators.end(),
                               [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }),
                   creators.end());
    S.ImageCreators = creators;
    if (pagePicClips->BuildCreatorMenu)
        pagePicClips->BuildCreatorMenu();
}

void TformOrbek::DeleteSelectedTextClip()
{
    // Works only with exactly one clip selected and the text listing finished.
    if (SelectedTextClipCount() != 1 || !S.TextListingDone)
        return;
    // The path is taken before the question, so the clip that was asked about is the one deleted.
    const QString path = SelectedTextClipPath();
    if (!Confirmed(QStringLiteral("Delete the selected Text Clip?"), DialogButton::Cancel))
        return;
    // A save of the clip running now would bring the file back once it ends.
    pageTextClips->textEditor->AfterSaveOf(path, [this, path] {
        if (!QFileInfo::exists(path)) {
            platform::showInformation(QStringLiteral("The Text Clip file does not exist."));
            return;
        }
        if (!QFile::remove(path)) {
            platform::showError(QStringLiteral("The Text Clip file could not be deleted."));
            return;
        }
        // The shown clip is dropped only if the selection still points at the deleted file.
        if (SelectedTextClipPath() == path)
            DropShownTextClip();
    });
}

void TformOrbek::DeleteSelectedImageClips()
{
    auto* const list = pagePicClips->JamFileListImageClips;
    // The paths are read once, before the question; a change of selection during the dialog does
    // not alter them.
    const QStringList paths = list->selectedPaths();
    if (paths.isEmpty() || !S.ImageClipsListed)
        return;
    if (!Confirmed(QStringLiteral("Delete the selected Image Clip(s)?"), DialogButton::Cancel))
        return;
    {
        const BusyCursor busy;
        // The last selected first.
        for (auto path = paths.crbegin(); path != paths.crend(); ++path) {
            // Each failure shows its own message and the loop goes on with the next path.
            if (!QFileInfo::exists(*path))
                ShowWhileBusy([] { platform::showInformation(QStringLiteral("The Image Clip file does not exist.")); });
            else if (!QFile::remove(*path))
                ShowWhileBusy([] { platform::showError(QStringLiteral("The Image Clip file could not be deleted.")); });
        }
        // The creator list is rebuilt while the wait cursor is still up, because it rereads every
        // row of the image list.
        RebuildImageCreators();
    }
    if (list->selectionModel())
        list->selectionModel()->clearSelection();
}

void TformOrbek::DeleteSelectedFileClip()
{
    const QString path = pageFileClips->SelectedFileClipFile();
    if (path.isEmpty())
        return;
    // A clip file already gone is reported with the page's own text, before any question.
    if (!QFileInfo::exists(path)) {
        platform::showError(FileClipsPage::ClipGone);
        return;
    }
    if (!Confirmed(QStringLiteral("Do you really want to delete this File-Clip?\r\n\r\n(The files related to this Clip "
                                  "will not be deleted)"),
                   DialogButton::Cancel))
        return;
    if (!QFile::remove(path)) {
        platform::showError(QStringLiteral("The File-Clip could not be deleted."));
        return;
    }
    if (pageFileClips->LoadFileClipList)
        pageFileClips->LoadFileClipList();
}

void TformOrbek::mClearTextClipsClick()
{
    // The shown clip is dropped only when both questions were answered yes.
    if (ClearFolder(QStringLiteral("Text Clips"), S.TextClipFolder,
                    QStringLiteral("REALLY delete ALL these Text Clips (and NO subdirectories)??"), TextClipMasks)) {
        // Edits not saved go with all the clips, as with the clip deleted on its own.
        DropShownTextClip();
    }
}

void TformOrbek::mClearImageClipsClick()
{
    ClearFolder(QStringLiteral("Image Clips"), S.ImageClipFolder,
                QStringLiteral("REALLY delete ALL these Image Clips (and NO subdirectories)??"), ImageClipMasks);
}

void TformOrbek::mClearFileClipsClick()
{
    // After a clear, the list is reloaded and the file pane is emptied of the paths it showed.
    if (!ClearFolder(QStringLiteral("File Clips"), S.FileClipFolder,
                     QStringLiteral("REALLY delete ALL these File Clips (and NO subdirectories)??\r\n(The original "
                                    "files associated with these File Clips will NOT be deleted!)"),
                     FileClipMasks))
        return;
    if (pageFileClips->LoadFileClipList)
        pageFileClips->LoadFileClipList();
    pageFileClips->ClearFilePane();
}
