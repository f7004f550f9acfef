// The window-wide keyboard commands, the copy of the selected clip or files, and the
// clipboard helpers of every copy of a stored clip.
#include "history-browser/orbekmain.h"

#include "common/helpfile.h"
#include "common/sendinputhelper.h"
#include "history-browser/boldtabbar.h"
#include "history-browser/fileclipspage.h"
#include "history-browser/jamfilelist.h"
#include "history-browser/optionspage.h"
#include "history-browser/pictureclipspage.h"
#include "history-browser/textclipsearch.h"
#include "history-browser/textclipspage.h"
#include "platform/clipboard/clipboard.h"
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QToolButton>
#include <QTreeView>

namespace {

// The clipboard is written without waiting for another program, so a failed try is
// tried again at once: a pause could change nothing.
constexpr int openTries = 5;

bool usable(const QWidget* control)
{
    return control->isVisible() && control->isEnabled();
}

int selectedCount(const QAbstractItemView* list)
{
    return list->selectionModel() ? int(list->selectionModel()->selectedRows().size()) : 0;
}

void run(const std::function<void()>& command)
{
    if (command)
        command();
}

}  // namespace

bool TformOrbek::HasFocus(const QWidget* control) const
{
    const QWidget* focused = QApplication::focusWidget();
    return focused && (focused == control || control->isAncestorOf(focused));
}

bool TformOrbek::IsKeyDown(int virtualKey)
{
    return TSendInputHelper::IsVirtualKeyPressed(quint16(virtualKey));
}

void TformOrbek::actCopyZoomedImageClipBitmapExecute()
{
    QWidget* const page = pagerHistory->currentWidget();
    if (page == pagePicClips) {
        if (pagePicClips->ZoomPreviewShown && pagePicClips->ZoomPreviewShown())
            run(pagePicClips->CopyZoomedPicture);
        else
            run(pagePicClips->CopyImageClipToClipboard);
    } else if (page == pageTextClips) {
        // The editor copies its selection itself.
        if (HasFocus(pageTextClips->pnlRVE))
            return;
        if (HasFocus(pageTextClips->JamFileListTextClips) && selectedCount(pageTextClips->JamFileListTextClips) == 1
            && S.TextListingDone)
            CopyTextClipToClipboard();
    } else if (page == pageFileClips) {
        if (HasFocus(pageFileClips->FileClipFiles))
            CopyFilePaneSelection();
        else if (HasFocus(pageFileClips->lvFileClipsList) && selectedCount(pageFileClips->lvFileClipsList) == 1)
            run(pageFileClips->CopyFileClipToClipboard);
    }
}

void TformOrbek::CopyFilePaneSelection()
{
    // Each path stays as it is: a Linux name may end in blanks.
    pageFileClips->WithExistingPaths(pageFileClips->SelectedPanePaths(), [this](const QStringList& existing) {
        platform::reportErrors([&] { SetFilesToClipboard(existing); });
    });
}

void TformOrbek::SetFilesToClipboard(const QStringList& paths)
{
    platform::ClipboardContent content;
    content.files = paths;
    PutOnClipboard(content);
}

void TformOrbek::PutOnClipboard(const platform::ClipboardContent& content)
{
    OpenClipboardWithRetry();
    const auto closed = qScopeGuard([this] { clipboard_.close(); });
    clipboard_.setContent(content);
}

void TformOrbek::OpenClipboardWithRetry()
{
    for (int attempt = 1;; ++attempt) {
        if (clipboard_.open())
            return;
        if (attempt == openTries)
            throw platform::ClipboardAccessError("Clipboard Access Error 3");
    }
}

void TformOrbek::PutOwnClipboardMarker(platform::ClipboardContent& content)
{
    content.marker = true;
}

void TformOrbek::actHideZoomedImageExecute()
{
    if (pagerHistory->currentWidget() == pagePicClips && pagePicClips->ZoomPreviewShown
        && pagePicClips->ZoomPreviewShown()) {
        run(pagePicClips->HideZoomPreview);
        return;
    }
    if (pageOptions->chkMinimizeWithEsc->isChecked())
        HideMainWindowIntoTray();
}

void TformOrbek::actShowHelpExecute()
{
    OpenHelpFile(HelpFile::PathIn(S.ProgramFolder));
}

void TformOrbek::actTextFindExecute()
{
    QWidget* const page = pagerHistory->currentWidget();
    QLineEdit* const search = page == pageTextClips   ? pageTextClips->edtSearchInClips
                              : page == pageFileClips ? pageFileClips->edtSearchFileClips
                                                      : nullptr;
    if (search && usable(search))
        search->setFocus();
}

void TformOrbek::actTextFindNextExecute()
{
    QWidget* const page = pagerHistory->currentWidget();
    if (page == pageTextClips)
        pageTextClips->textClipSearch->FindNextInsideTextClips();
    else if (page == pageFileClips && pageFileClips->btnSearchNextFileClip->isEnabled())
        run(pageFileClips->SearchNextFileClip);
}

void TformOrbek::actTextSearchFilterExecute()
{
    // The name filter of the text list stays hidden: its key does nothing.
}

void TformOrbek::actTextResetSearchFilterExecute()
{
    // The name filter of the text list never leaves the text clip masks: there is
    // nothing to reset.
}
