#pragma once

#include "common/datedentries.h"

#include <optional>

// The clip pages, by the kind of clip each lists.
enum class ClipPage { Text, Image, Files };

struct StartPageChoice {
    ClipPage page;
    bool bold;  // the page shows the newest clip

    friend bool operator==(const StartPageChoice&, const StartPageChoice&) = default;
};

// The page the browser starts on, from the number of clips each list holds now and
// the folders of the history folder: with every list empty, the text clips; with
// exactly the three clip folders, the kind of the newest folder when its list holds
// clips, else the one list that alone holds exactly one clip. Nothing when no page
// is chosen.
std::optional<StartPageChoice> ChooseStartPageOf(int textClips, int imageClips, int fileClips,
                                                 QList<DatedEntries::DatedEntry> historyFolders);
