// The page the browser starts on, the bold tab of the page of the newest clip and
// the clip pages' captions.
#include "history-browser/orbekmain.h"

#include "history-browser/boldtabbar.h"
#include "history-browser/fileclipspage.h"
#include "history-browser/jamfilelist.h"
#include "history-browser/pictureclipspage.h"
#include "history-browser/startpagechoice.h"
#include "history-browser/textclipspage.h"

#include <QTimer>
#include <QTreeView>

namespace {

// A view without a model counts as empty, giving 0.
int rowCount(const QAbstractItemView* list)
{
    return list->model() ? list->model()->rowCount() : 0;
}

}  // namespace

// Stops first, so the timer chooses only once per start; StartClipListings starts it after the
// lists are loading.
void TformOrbek::TabTimerTimer()
{
    TabTimer->stop();
    ChooseStartPage();
}

void TformOrbek::ChooseStartPage()
{
    // Once any tab is bold, whether from ActivateClipPage or an earlier choice, the start page is
    // no longer chosen.
    if (pagerHistory->BoldTabBar()->BoldTab() >= 0)
        return;
    const auto choice = ChooseStartPageOf(
        ClipCount(pageTextClips), ClipCount(pagePicClips), ClipCount(pageFileClips),
        DatedEntries::ListDatedEntries(S.HistoryFolder, DatedEntries::EntryKind::Folders));
    if (!choice)
        return;
    // Indexed by ClipPage, so this order must stay Text, Image, Files.
    QWidget* const pages[] = {pageTextClips, pagePicClips, pageFileClips};
    QWidget* const page = pages[int(choice->page)];
    if (choice->bold)
        pagerHistory->BoldTabBar()->SetBoldTab(pagerHistory->indexOf(page));
    // When a command has already shown a page, the view stays on it; only the bold mark is set.
    if (!S.PageShownByCommand)
        pagerHistory->setCurrentWidget(page);
}

// Counts the rows in the list of the given page; any other widget gives 0.
int TformOrbek::ClipCount(const QWidget* page) const
{
    if (page == pageTextClips)
        return rowCount(pageTextClips->JamFileListTextClips);
    if (page == pagePicClips)
        return rowCount(pagePicClips->JamFileListImageClips);
    if (page == pageFileClips)
        return rowCount(pageFileClips->lvFileClipsList);
    return 0;
}

void TformOrbek::ActivateClipPage(QWidget* page)
{
    if (page != pageTextClips && page != pagePicClips && page != pageFileClips)
        return;
    pagerHistory->BoldTabBar()->SetBoldTab(pagerHistory->indexOf(page));
    pagerHistory->setCurrentWidget(page);
}

// Tells the lists apart by object name. A sender with any other name changes no caption.
void TformOrbek::UpdateClipPageCaption(QAbstractItemView* sender)
{
    if (sender->objectName() == QLatin1String("JamFileListTextClips"))
        UpdateTextClipsPageCaption();
    else if (sender->objectName() == QLatin1String("JamFileListImageClips"))
        UpdateImageClipsCaption();
}

void TformOrbek::UpdateTextClipsPageCaption()
{
    // The caption leads with the live row count, e.g. 12 rows gives "12 Text Clips".
    pagerHistory->setTabText(pagerHistory->indexOf(pageTextClips),
                             QString::number(ClipCount(pageTextClips)) + QStringLiteral(" Text Clips"));
}

void TformOrbek::UpdateImageClipsCaption()
{
    pagerHistory->setTabText(pagerHistory->indexOf(pagePicClips),
                             QString::number(ClipCount(pagePicClips)) + QStringLiteral(" Image Clips"));
}

void TformOrbek::UpdateFileClipsPageCaption()
{
    pagerHistory->setTabText(pagerHistory->indexOf(pageFileClips),
                             QString::number(ClipCount(pageFileClips)) + QStringLiteral(" File Clips"));
}
