#pragma once

#include "platform/folders/folders.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

// The clip history on disk: the folders, the names and the four file formats that
// the clipboard manager writes and the history browser reads. Both programs use
// these routines, so a format has exactly one description.
namespace ClipFiles {

// Folders below the data folder: the history, and in it one a kind of clip.
inline const QString HistoryFolder = QStringLiteral("history/");
inline const QString TextClipsFolder = HistoryFolder + QStringLiteral("textclips/");
inline const QString ImageClipsFolder = HistoryFolder + QStringLiteral("imageclips/");
inline const QString FileClipsFolder = HistoryFolder + QStringLiteral("fileclips/");

// The subfolder of the user's private temporary folder that holds, in a folder for
// each run, the clips our programs hand to other programs (see CopiesFolder).
inline const QString CopiesSubfolder = QStringLiteral("Vostrel/");

inline const QString PlainTextExtension = QStringLiteral(".txt");
inline const QString RichTextExtension = QStringLiteral(".rtf");
inline const QString ImageExtension = QStringLiteral(".png");
inline const QString FileListExtension = QStringLiteral(".fcl");

// The clip files of each kind in its folder, as wildcard masks.
inline const QStringList TextClipMasks{u'*' + PlainTextExtension, u'*' + RichTextExtension};
inline const QStringList ImageClipMasks{u'*' + ImageExtension};
inline const QStringList FileClipMasks{u'*' + FileListExtension};

// Whether an entry holds the name: a link that leads nowhere does too, and is a clip
// all the same (one that cannot be read).
bool NameTaken(const QString& path);

// The message for the clips of a folder that cannot be listed because their file
// names are not valid UTF-8; empty when there are none. The extensions are those of
// the folder's clips.
QString UnlistedClipsMessage(const QString& folder, const QStringList& extensions);

// The header lines of a ".txt" clip each start with one of these 38-character
// markers; the value is the rest of the line.
inline const QString CaptionMarker = QStringLiteral("{04F5CF95-A80A-438E-BC15-72B6513180D5}");
inline const QString DocumentMarker = QStringLiteral("{CE57F8C0-A247-4DA7-9A59-43D76FF2D904}");
inline const QString ProgramMarker = QStringLiteral("{250D56A2-FBA3-4584-AF1B-58098A5F9C91}");
inline const QString AddressMarker = QStringLiteral("{DD767098-C05D-4726-A981-0818E39634CD}");
// In the order a reader tries them on a line.
inline const QStringList HeaderMarkers{CaptionMarker, DocumentMarker, ProgramMarker, AddressMarker};

// Separates the source document from the page address in the document tag of an
// ".rtf" clip.
inline const QString AddressSeparator = QStringLiteral("{AC4001B5-91F3-4BF6-9CAF-6E1E6D700495}");

// What stands where a value is not known.
inline const QString UnknownValue = QStringLiteral("Unknown");          // document, program (readers)
inline const QString UnknownAddress = QStringLiteral("UnknownURL");     // page address
inline const QString UnknownWindowCaption = QStringLiteral("[Unknown]");
inline const QString UnknownCreator = QStringLiteral("UNKNOWN");
inline const QString NoFileName = QStringLiteral("[No Filename]");
inline const QString NoTitle = QStringLiteral("[No Title]");

// What a reader of header lines takes of one line at most: a clip whose text has no
// line break for megabytes costs no more than this to list.
inline constexpr qsizetype HeaderLineLimit = 64 * 1024;

inline constexpr int FileNameLength = 60;  // of a text clip's name
inline constexpr int TitleLength = 80;     // of a text clip's caption

// Where a clip came from, as its file records it.
struct ClipSource {
    QString caption;   // the clip's title
    QString document;  // caption of the window it was copied in
    QString program;   // the creator's program name
    QString address;   // address of the web page it was copied from
};

// ---- Names and titles of text clips ----

// The first characters of the text that may stand in a file name: no control
// characters, none of  " * / : < > ? \ |  and no runs of blanks; at most `max`
// characters. The caller trims the result.
QString FileNameFromText(const QString& text, int max);
// The first characters of the text as one line without control characters, trimmed,
// at most `max` characters; NoTitle when nothing is left.
QString TitleFromText(const QString& text, int max);
// The text without the characters up to 31 and from 127 to 160.
QString StripControlChars(const QString& text);
// The base of a text clip's file name: FileNameFromText trimmed and without leading
// dots (which would hide the file), or NoFileName.
QString TextClipBaseName(const QString& text);
// The first name of base and extension that no file in the folder holds: base +
// extension, then base + ", Copy 1" + extension and so on. A base that already ends
// with the extension loses it first; else a dot at its end is dropped.
QString FirstFreeTextClipName(const QString& folder, const QString& base, const QString& extension);

// ---- Source values ----

// The program name that file names and headers carry, from the creator's file name:
// upper case, without a ".exe" ending, blanks as "_" (readers split image clip
// names at their first blank). UnknownCreator for an unknown creator.
QString CreatorProgramName(const QString& creator);
// A value fit for a one-line header: every control character becomes a blank.
QString SingleLineValue(const QString& value);

// ---- ".txt" ----

// The four header lines, each ended by CR LF, then the text; UTF-8 without a
// byte-order mark and without a line end after the text.
QByteArray TextClipContent(const ClipSource& source, const QString& text);
// A temporary text clip holds the text alone.
QByteArray TemporaryTextClipContent(const QString& text);

// The text of a ".txt" clip's bytes, each line decoded by itself as the ANSI code
// page reads files: valid UTF-8 as UTF-8, anything else as the single-byte code
// page. Older clips hold their text in the code page, below header lines that may
// have been rewritten in UTF-8 since. Line ends stay as they are; a byte-order mark
// at the start stays as U+FEFF.
QString DecodeTextClipLines(const QByteArray& bytes);
// The same of a clip's start, cut off anywhere: a UTF-8 character cut short at its
// end is left out.
QString DecodeTextClipStart(const QByteArray& bytes);

// Whether a line is a header line: it holds one of the markers.
bool IsHeaderLine(const QString& line);
// The lines without the header lines among the first four.
QStringList WithoutHeaderLines(QStringList lines);

// What the text clip list shows of a ".txt" clip: its header lines among the first
// four, read up to the first line without a marker, each line up to
// HeaderLineLimit bytes (a cut line is the last one read). A clip without a caption
// line gets one from the beginning of the file; missing values are UnknownValue and
// UnknownAddress. Throws VostrelCommon::FileIoError when the file cannot be read or
// is no regular file.
ClipSource ReadPlainTextClipSource(const QString& path);
// The caption of a ".txt" clip without a caption line, from the file's first 256
// bytes after a byte-order mark: CR LF pairs and runs of blanks become one blank,
// and a caption longer than 80 characters is cut to 77 and "...".
QString CaptionFromFileStart(const QByteArray& start);

// ---- ".rtf" ----

// The document parameters that carry the source of an ".rtf" clip, each value as
// Base64 of its UTF-16LE bytes between tags. The document value is followed by
// AddressSeparator and the address when the address is not empty.
QString RtfTitleTag(const QString& caption);
QString RtfProgramTag(const QString& program);
QString RtfDocumentTag(const QString& document, const QString& address);

// The tags in the first line of an ".rtf" clip, of which HeaderLineLimit bytes are
// read. Missing values: the file name
// without ".rtf" as caption, UnknownValue and UnknownAddress. A file that cannot be
// read gives these defaults.
ClipSource ReadRichTextClipSource(const QString& path);
ClipSource RichTextClipSourceFromFirstLine(const QByteArray& firstLine, const QString& fileName);

// ".rtf" (in any letter case) or not.
bool IsRichTextClip(const QString& path);
bool IsPlainTextClip(const QString& path);
// ReadRichTextClipSource or ReadPlainTextClipSource, by the file's extension. What is
// no file (a FIFO, a device) is not read: it gives the defaults of an ".rtf" that
// cannot be read, the caption from its name.
ClipSource ReadTextClipSource(const QString& path);

// ---- ".png" ----

// 32 upper-case hexadecimal digits of a new GUID.
QString GuidHexName();
// program, a blank, width "x" height, a blank, 32 hexadecimal digits, ".png".
QString ImageClipName(const QString& program, int width, int height, const QString& guidHex);
// The name without its last 37 characters (the blank, the digits and ".png").
QString ImageClipCaption(const QString& fileName);
// The caption's text before its first blank, the whole caption without one.
QString ImageClipProgram(const QString& fileName);

// ---- ".fcl" ----

// The paths in the order of the file list: without regard to case, by the locale.
QStringList SortedFileClipPaths(QStringList paths);
// Whether a file clip can hold the path: one holding a line break cannot be told
// apart from two paths in the format.
bool IsStorableFileClipPath(const QString& path);
// The paths that a file clip can hold, in the order of the file list.
QStringList StorableFileClipPaths(const QStringList& paths);
// The storable paths, each followed by CR LF, in the ANSI code page without
// byte-order mark; a name that is not UTF-8 on the disk is written as its bytes
// there (see platform::fileNameBytes).
QByteArray FileClipContent(const QStringList& paths);

struct FileClipNameParts {
    QString summary;                  // such as 3 Items (1 Folders, 2 Files)
    QString fileCount;                // as the name writes it
    std::optional<qint64> totalSize;  // missing when that part is no whole number
    QString randomPart;               // empty in a name of three parts
};
// The parts of a file clip's name (with or without ".fcl"); nothing when the name
// does not split into three or four parts at "-".
std::optional<FileClipNameParts> SplitFileClipName(const QString& fileName);

// The text of a file clip: UTF-8 after a UTF-8 byte-order mark, else each line by
// itself, UTF-8 when valid, else the ANSI code page.
QString FileClipText(const QByteArray& content);
// The paths of a file clip, one path a line of its text.
QStringList FileClipPaths(const QByteArray& content);
// Throws VostrelCommon::FileIoError when the file cannot be read or is no regular
// file.
QStringList ReadFileClipPaths(const QString& path);
// An edited file list as the history browser writes it: the paths in the given
// order, each followed by CR LF, in UTF-8 after a byte-order mark. Paths holding a
// line break are left out, as in FileClipContent.
QByteArray EditedFileClipContent(const QStringList& paths);

// ---- Writing ----

// Raised when a clip file cannot be written; its text is the system's message for a
// file that cannot be created: Cannot create file "<path>". <reason>
class ClipFileError : public std::runtime_error {
public:
    ClipFileError(const QString& path, const QString& reason);
    // Why, in the system's words: the failures of one cause (a full disk) share it.
    const QString& reason() const { return reason_; }

private:
    QString reason_;
};

// Raised when a stored clip is to be rewritten and its file is gone.
class ClipGoneError : public ClipFileError {
public:
    explicit ClipGoneError(const QString& path);
};

// Raised when a stored clip is to be rewritten and its file is not the version that
// the rewrite expects: another program wrote it, or another file took its name.
class ClipChangedError : public ClipFileError {
public:
    explicit ClipChangedError(const QString& path);
};

// Writes a clip file so that no reader ever sees half of it, no other clip's file
// is replaced and a clip once there survives a crash of the system: the content
// goes into a hidden file in the folder first and onto the disk, then that file
// takes the name that freeName gives, and the folder goes onto the disk. When
// another file took that name in the meantime, freeName is asked again. Returns
// the path written, which then holds the whole content, and its version in
// written when that is given; throws ClipFileError when the file cannot be written,
// leaving nothing behind.
QString WriteClipFile(const QString& folder, const QByteArray& content, const std::function<QString()>& freeName,
                      platform::FileVersion* written = nullptr);

// The history is the user's alone: its folders are readable by their owner only.

// Creates the clip folder of a kind (one of the three above, below the data folder)
// with the history folder and the data folder when they are missing. False when it
// is not there afterwards.
bool MakeClipFolder(const QString& dataFolder, const QString& clipsFolder);
// The same for a clip folder given whole: a data folder followed by the folder of a
// kind. False, with errno telling why, when it is not there afterwards; a missing
// folder that is no kind's folder is not made.
bool MakeClipFolder(const QString& clipFolder);

// Takes from others every right to the history folders that an older version made
// to follow the umask, where this user owns them; the others stay as they are.
void RestrictHistoryToOwner(const QString& dataFolder);

// Removes the hidden files that a writer left in the folder when its process died
// during a write; files that a live writer holds, and every other file, stay.
void RemoveStalePartFiles(const QString& folder);

// Rewrites a stored clip in one step, through a hidden file in its folder, and only
// while the clip still exists: a clip deleted meanwhile is not brought back. When a
// version is expected, only while the clip's file is that version: another
// program's text is never written over. Returns the version written. Throws
// ClipGoneError when the clip is gone, ClipChangedError when its file is another
// version, ClipFileError when the content cannot be written; the old clip then stays
// as it was.
platform::FileVersion ReplaceClipFile(const QString& path, const QByteArray& content,
                                      const std::optional<platform::FileVersion>& expected = std::nullopt);

}  // namespace ClipFiles
