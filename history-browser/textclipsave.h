#pragma once

#include "history-browser/storedclipheader.h"

#include "platform/folders/folders.h"
#include "richtext/document.h"

#include <QString>

#include <functional>
#include <optional>

// Rewrites of a stored text clip: saving the edited clip and giving it a new
// caption. Each replaces the file in one step; on a failure ClipFiles::ClipFileError
// or VostrelCommon::FileIoError is raised and the old clip stays as it was.
namespace TextClipSave {

// Where the editor's save put a clip, what its file holds now beside the text, and
// the version of the file written.
struct SavedClip {
    QString path;
    StoredClipHeader header;
    platform::FileVersion version;
};
// Saves an edited clip, by the file's extension: a plain clip as the header lines
// that the editor holds, then the editor's text (asked for only here); a rich-text
// clip as the document's RTF with its document information, so the caption, program
// and document tags stay in the first line, the caption the one the editor holds.
// What the user typed never takes the place of what the editor has not read: the
// clip's file is written over only while it is the version that the editor last read
// or wrote. A file that went, another program's rewrite and another file under the
// name stay as they are, and the edit is written as a clip of its own under the
// first free name beside it (its own name when that is free), its clip folder made
// again when it went with the history. Nothing is written for a file of any other
// kind.
std::optional<SavedClip> SaveEditedClip(const QString& path, const std::function<QString()>& editorText,
                                        const richtext::Document& document, const StoredClipHeader& header,
                                        const std::optional<platform::FileVersion>& lastVersion);

// What a new caption made of a clip's file: what it holds beside the text now, and
// the versions of the file before and after.
struct RewrittenCaption {
    StoredClipHeader header;
    platform::FileVersion before;
    platform::FileVersion after;
};
// A new caption, written into the clip file itself: the caption line of a ".txt",
// the title tag of an ".rtf"; a file of any other kind stays (and nothing is
// returned). Only those bytes change, except in an ".rtf" whose first line holds no
// title tag, which is written anew with the title among its document information.
// Only while the clip exists, and only over the file as it was read: a write of
// another program meanwhile stays (ClipFiles::ClipChangedError).
std::optional<RewrittenCaption> RewriteCaption(const QString& path, const QString& caption);

}  // namespace TextClipSave
