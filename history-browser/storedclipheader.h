#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// What a text clip's file holds beside the text the editor shows, as it stands: the
// header lines of a plain clip, the title tags of a rich one. The editor keeps it for
// the clip on show, so that an edited clip whose file went can be written again as
// it was.
struct StoredClipHeader {
    QList<QByteArray> lines;
    std::optional<QByteArray> titleTag;

    friend bool operator==(const StoredClipHeader&, const StoredClipHeader&) = default;
};
