#pragma once

#include "richtext/document.h"

#include <QString>

#include <functional>

// Rewrites of a stored text clip: saving the edited clip and giving it a new
// caption. Each replaces the file in one step and only while the clip exists; on a
// failure ClipFiles::ClipFileError or VostrelCommon::FileIoError is raised and the
// old clip stays as it was.
namespace TextClipSave {

// A plain clip: its header lines as they stand, then the editor's text.
void SavePlainClip(const QString& path, const QString& editorText);
// A rich-text clip: the document as RTF with its document information, so the
// caption, program and document tags stay in the first line.
void SaveRichClip(const QString& path, const richtext::Document& document);
// SavePlainClip or SaveRichClip by the file's extension; a file of any other kind is
// not written. The editor's text is asked for only for a plain clip. Returns whether
// it was written.
bool SaveClip(const QString& path, const std::function<QString()>& editorText, const richtext::Document& document);

// A new caption, written into the clip file itself: the caption line of a ".txt",
// the title tag of an ".rtf"; a file of any other kind stays. Only those bytes
// change, except in an ".rtf" whose first line holds no title tag, which is written
// anew with the title among its document information.
void RewriteCaption(const QString& path, const QString& caption);

}  // namespace TextClipSave
