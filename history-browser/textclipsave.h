#pragma once

#include "history-browser/storedclipheader.h"

#include "richtext/document.h"

#include <QString>

#include <functional>
#include <optional>

// Rewrites of a stored text clip: saving the edited clip and giving it a new
// caption. Each replaces the file in one step; on a failure ClipFiles::ClipFileError
// or VostrelCommon::FileIoError is raised and the old clip stays as it was.
namespace TextClipSave {

// Where the editor's save put a clip, and what its file holds now beside the text.
struct SavedClip {
    QString path;
    StoredClipHeader header;
};
// Saves an edited clip, by the file's extension: a plain clip as its header lines as
// they stand, then the editor's text (asked for only here); a rich-text clip as the
// document's RTF with its document information, so the caption, program and document
// tags stay in the first line, the caption the one the file holds now. What the user
// typed outlives the file: a clip whose file went is written anew with the header its
// file held when the editor last read or wrote it, under its own name, or the first
// free one after it when another file took that. Nothing is written for a file of any
// other kind.
std::optional<SavedClip> SaveEditedClip(const QString& path, const std::function<QString()>& editorText,
                                        const richtext::Document& document,
                                        const StoredClipHeader& lastHeader);

// A new caption, written into the clip file itself: the caption line of a ".txt",
// the title tag of an ".rtf"; a file of any other kind stays. Only those bytes
// change, except in an ".rtf" whose first line holds no title tag, which is written
// anew with the title among its document information. Returns what the file holds
// beside the text now. Only while the clip exists.
StoredClipHeader RewriteCaption(const QString& path, const QString& caption);

}  // namespace TextClipSave
