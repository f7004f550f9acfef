#pragma once

#include "history-browser/storedclipheader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// What the text editor, the search and the caption dialog make of a stored text
// clip's bytes. Plain clips keep their header lines (Part of the clip file format)
// among their first four lines; everything here leaves those lines as they stand.
namespace TextClipContent {

// The lines of a text at CR LF, CR or LF.
QStringList SplitLines(const QString& text);

// The lines a plain clip shows in the editor: the file's text (a byte-order mark
// dropped; see ClipFiles::DecodeTextClipLines) without the header lines among its
// first four lines.
QStringList PlainClipBodyLines(const QByteArray& fileBytes);

// What a plain clip shows of its file when the editor shows at most so many lines:
// the bytes are all of the file, or only its start. Lines beyond those shown are
// never decoded. Of a start, only its whole lines are shown, or of a first line
// longer than the start, as much as its whole characters make.
struct ShownLines {
    QStringList lines;
    bool moreLines = false;  // the clip has more lines than are shown
    bool moreBytes = false;  // the file goes on beyond the bytes shown
};
ShownLines PlainClipShownLines(QByteArray bytes, bool wholeFile, qsizetype maxLines);

// The header lines to keep when an edited plain clip is saved: those of its first
// four lines that hold a marker, byte for byte as they stand (in whatever encoding),
// a byte-order mark in front of the first one removed. Throws
// VostrelCommon::FileIoError when the file cannot be read.
QList<QByteArray> PlainClipHeaderLines(const QString& path);

// What a clip file holds beside its text, of its bytes: all of them, or a start that
// holds its first four lines. The header lines are those PlainClipHeaderLines gives.
StoredClipHeader StoredHeaderOf(const QString& path, const QByteArray& fileStart);

// The bytes of a saved plain clip: a byte-order mark, the header lines unchanged,
// then the editor's text trimmed in UTF-8, every line ended by CR LF.
QByteArray PlainClipSaveContent(const QList<QByteArray>& headerLines, const QString& editorText);

// The text of a rich clip's file with blanks and control characters trimmed at both
// ends; empty for a file that is no RTF.
QString RichClipText(const QByteArray& fileBytes);

// The clip text a search looks in: the file decoded line by line (a byte-order mark
// stays as U+FEFF) without the header lines among its first four lines, each line followed by
// CR LF; a blank text as it is.
QString PlainClipSearchText(const QByteArray& fileBytes);

// A caption as one line: line breaks and other control characters become blanks,
// and the ends are trimmed.
QString OneLineCaption(const QString& caption);

// The bytes of a plain clip with a new caption. The first of its first four lines
// that holds the caption marker becomes the marker and the caption, its line end
// kept; without one, the four default header lines go on top (behind a byte-order
// mark). Every other byte stays as it was.
QByteArray WithPlainClipCaption(const QByteArray& fileBytes, const QString& caption);

// The bytes of a rich-text clip with a new caption: only the value between the title
// tags in the first line changes. Nothing when the first line holds no title tags.
std::optional<QByteArray> WithRichClipTitle(const QByteArray& fileBytes, const QString& caption);
// The title tags of a rich-text clip's first line as they stand, and the bytes of a
// clip with other title tags in their place; nothing without title tags.
std::optional<QByteArray> RichClipTitleTag(const QByteArray& fileBytes);
std::optional<QByteArray> WithRichClipTitleTag(const QByteArray& fileBytes, const QByteArray& titleTag);

}  // namespace TextClipContent
