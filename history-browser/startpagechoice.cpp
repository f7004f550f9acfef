/*
 * Picks the start page from the clip counts and the history folders' dates, without touching any
 * widget. With every list empty, the text page is chosen without bold. Otherwise only exactly
 * three folders are judged: the newest folder's kind wins when its list holds clips, and failing
 * that, a single lone clip decides.
 */
#include "history-browser/startpagechoice.h"

std::optional<StartPageChoice> ChooseStartPageOf(int textClips, int imageClips, int fileClips,
                                                 QList<DatedEntries::DatedEntry> historyFolders)
{
    if (textClips == 0 && imageClips == 0 && fileClips == 0)
        return StartPageChoice{ClipPage::Text, false};
    // A fourth folder, or a missing one, says the history is not what the browser
    // knows: the page stays as it is.
    if (historyFolders.size() != 3)
        return std::nullopt;
    DatedEntries::SortOldestFirst(historyFolders);
    const QString& newest = historyFolders.last().name;
    if (newest == QLatin1String("textclips") && textClips > 0)
        return StartPageChoice{ClipPage::Text, true};
    if (newest == QLatin1String("imageclips") && imageClips > 0)
        return StartPageChoice{ClipPage::Image, true};
    if (newest == QLatin1String("fileclips") && fileClips > 0)
        return StartPageChoice{ClipPage::Files, true};
    // E.g. newest folder "imageclips" with 0 image clips, 1 text clip and 0 file clips gives the
    // bold text page.
    if (textClips == 1 && imageClips == 0 && fileClips == 0)
        return StartPageChoice{ClipPage::Text, true};
    if (imageClips == 1 && textClips == 0 && fileClips == 0)
        return StartPageChoice{ClipPage::Image, true};
    if (fileClips == 1 && textClips == 0 && imageClips == 0)
        return StartPageChoice{ClipPage::Files, true};
    return std::nullopt;
}
