/*
 * Makes the temporary copies through which clips are handed to other programs, and reads back
 * changed ones. WriteClipCopy streams a clip into a new owner-only file in pieces. It turns a
 * plain clip into lines without its header behind the UTF-8 mark and copies other kinds byte for
 * byte. On the way back, the mark decides how a changed copy is decoded, and CopyPictureBack
 * checks a picture before it replaces the clip. StartsOf and NotRunReason decide how a program or
 * desktop entry is started on a copy and explain its exit code.
 */
#include "history-browser/externalcopies.h"

#include "history-browser/picturefile.h"
#include "history-browser/textclipcontent.h"

#include "common/clipfiles.h"
#include "platform/app/terminating.h"
#include "platform/codepage/codepage.h"
#include "platform/folders/folders.h"
#include "platform/pictures/picturedecoding.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringDecoder>
#include <QUuid>

namespace ExternalCopies {

namespace {

const QByteArray Utf8Mark = "\xEF\xBB\xBF";
const QByteArray Utf16LeMark = "\xFF\xFE";
const QByteArray Utf16BeMark = "\xFE\xFF";

// The suffix with its dot, in lower case: "Note.TXT" gives ".txt", and a name without a suffix
// gives an empty string.
QString LowerSuffix(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix.isEmpty() ? QString() : u'.' + suffix;
}

QString DecodeUtf16(const QByteArray& bytes, QStringDecoder::Encoding encoding)
{
    // Stateless, so each call decodes its bytes alone, with nothing carried over.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

// Whether the bytes are a picture that can be stored as a clip. One too big to
// decode is judged by its PNG file's chunks and checksums, never decoded whole.
bool IsWholePicture(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // size() reads only the header, so a huge picture is turned away from full decoding before any
    // pixels load; a header without a valid size goes on to the bounded read.
    const QSize size = reader.size();
    if (size.isValid() && !platform::pictureDecodable(size, reader.imageFormat()))
        return PngFileProblem(bytes).isEmpty();
    return !platform::readBoundedPicture(reader).isNull();
}

}  // namespace

QString NewGuidText()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

// The clip's lower-cased extension goes behind a fresh GUID each time.
QString CopyName(const QString& clipPath)
{
    return NewGuidText() + LowerSuffix(clipPath);
}

QString ScriptInputName()
{
    return QStringLiteral("VostrelSelTextTemp") + ClipFiles::GuidHexName() + QStringLiteral(".txt");
}

QString ReadBackPath(const QString& changedPath)
{
    // Any suffix other than the rich-text one reads back as plain text: "a.rtf" gets a GUID and
    // ".rtf", while "a.doc" gets a GUID and the plain extension.
    const QString extension = LowerSuffix(changedPath) == ClipFiles::RichTextExtension ? ClipFiles::RichTextExtension
                                                                                      : ClipFiles::PlainTextExtension;
    return changedPath + ClipFiles::GuidHexName() + extension;
}

QByteArray PlainCopyContent(const QString& text)
{
    return Utf8Mark + text.toUtf8();
}

namespace {

constexpr qint64 PieceBytes = 16 * 1024 * 1024;
const QString ProgramEnding = QStringLiteral("The program is ending.");

// Where the bytes hold their last whole line: after the last LF, or after a lone CR
// (a CR at their very end may be the first half of a CR LF). 0 when they hold none.
qsizetype EndOfWholeLines(const QByteArray& bytes)
{
    // For "ab\ncd\re" the last LF gives 3 and the CR at 5 is not the last byte, so 6 is returned;
    // for "ab\ncd\r" the CR is last, so 3 is returned.
    const qsizetype afterLineFeed = bytes.lastIndexOf('\n') + 1;
    const qsizetype carriageReturn = bytes.lastIndexOf('\r');
    return carriageReturn >= afterLineFeed && carriageReturn + 1 < bytes.size() ? carriageReturn + 1 : afterLineFeed;
}

// Writes the lines of a plain clip's file to the copy, piece by piece.
std::optional<QString> WritePlainLines(QFile& clip, QFile& copy)
{
    const qint64 size = clip.size();
    QByteArray pending;
    bool first = true;
    bool anyLine = false;
    // Runs while bytes remain to be read or lines remain pending; once the file is used up, the
    // whole remainder is taken as the last lines.
    for (qint64 read = 0; read < size || !pending.isEmpty();) {
        const QByteArray piece = read < size ? clip.read(std::min(PieceBytes, size - read)) : QByteArray();
        if (clip.error() != QFileDevice::NoError)
            return clip.errorString();
        // An empty piece before the expected size means the file shrank. read jumps to size, so
        // the loop ends after the pending lines are written.
        read = piece.isEmpty() ? size : read + piece.size();
        pending += piece;
        // The first piece holds the header lines; a line longer than a piece is taken whole.
        const qsizetype end = read < size ? EndOfWholeLines(pending) : pending.size();
        // The first piece is held back until it has four LFs or reaches a piece's size, so
        // PlainClipBodyLines sees all the header lines together.
        if (end == 0 || (first && read < size && pending.count('\n') < 4 && pending.size() < PieceBytes))
            continue;
        const QByteArray lines = pending.left(end);
        pending.remove(0, end);
        // Only the first chunk goes through PlainClipBodyLines, which drops the header; later
        // chunks are decoded and split as they come.
        const QStringList text = first ? TextClipContent::PlainClipBodyLines(lines)
                                       : TextClipContent::SplitLines(ClipFiles::DecodeTextClipLines(lines));
        first = false;
        QByteArray out;
        for (const QString& line : text) {
            // CR LF goes between lines but not after the last one, and also across chunk
            // boundaries, because anyLine outlives each chunk.
            if (std::exchange(anyLine, true))
                out += "\r\n";
            out += line.toUtf8();
        }
        if (copy.write(out) != out.size())
            return copy.errorString();
        // Checked after each piece, so a large copy stops during shutdown; Finished then removes
        // the partial file.
        if (platform::isTerminating())
            return ProgramEnding;
    }
    return std::nullopt;
}

// A new file readable and writable by its owner alone, whatever the umask.
bool CreateCopy(QFile& copy)
{
    // NewOnly fails when the file already exists, so an existing file is never overwritten.
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// Flushes only when nothing has failed yet. On any failure the partial copy is deleted, so a
// caller gets either a complete file or none.
std::optional<QString> Finished(QFile& copy, std::optional<QString> failure)
{
    if (!failure && !copy.flush())
        failure = copy.errorString();
    if (failure)
        copy.remove();
    return failure;
}

}  // namespace

std::optional<QString> WriteClipCopy(const QString& clipPath, const QString& copyPath)
{
    QFile clip;
    QString reason;
    if (!platform::openRegularFile(clip, clipPath, &reason))
        return reason;
    const bool plain = LowerSuffix(clipPath) == ClipFiles::PlainTextExtension;
    // Only peeks at the signature, so the read position stays at the start for the copy loop.
    if (LowerSuffix(clipPath) == ClipFiles::ImageExtension && !IsPngFileStart(clip.peek(PngSignatureSize)))
        return NotAPngFile;
    QFile copy(copyPath);
    if (!CreateCopy(copy))
        return copy.errorString();
    if (plain) {
        // The mark comes first, and WritePlainLines writes UTF-8 lines after it.
        if (copy.write(Utf8Mark) != Utf8Mark.size())
            return Finished(copy, copy.errorString());
        return Finished(copy, WritePlainLines(clip, copy));
    }
    // Other clips are copied unchanged up to their size at opening, so a file that grows meanwhile
    // is cut at that size.
    for (qint64 left = clip.size(); left > 0;) {
        const QByteArray piece = clip.read(std::min(PieceBytes, left));
        if (clip.error() != QFileDevice::NoError)
            return Finished(copy, clip.errorString());
        if (piece.isEmpty())
            break;  // it shrank since it was opened
        if (copy.write(piece) != piece.size())
            return Finished(copy, copy.errorString());
        if (platform::isTerminating())
            return Finished(copy, ProgramEnding);
        left -= piece.size();
    }
    return Finished(copy, std::nullopt);
}

std::optional<QString> WriteTextCopy(const QString& text, const QString& copyPath)
{
    QFile copy(copyPath);
    if (!CreateCopy(copy))
        return copy.errorString();
    const QByteArray content = PlainCopyContent(text);
    // A short write counts as a failure, and Finished then deletes the copy.
    return Finished(copy, copy.write(content) == content.size() ? std::nullopt : std::optional(copy.errorString()));
}

QByteArray ScriptInputContent(const QString& text)
{
    // Unlike PlainCopyContent, this has no mark.
    return text.toUtf8();
}

QString DecodeReadBackText(const QByteArray& bytes)
{
    // A mark decides the decoding and is dropped; text without a mark goes to
    // platform::decodeAnsi.
    if (bytes.startsWith(Utf8Mark))
        return QString::fromUtf8(bytes.mid(Utf8Mark.size()));
    if (bytes.startsWith(Utf16LeMark))
        return DecodeUtf16(bytes.mid(Utf16LeMark.size()), QStringDecoder::Utf16LE);
    if (bytes.startsWith(Utf16BeMark))
        return DecodeUtf16(bytes.mid(Utf16BeMark.size()), QStringDecoder::Utf16BE);
    return platform::decodeAnsi(bytes);
}

CopyBackResult CopyPictureBack(const QString& copyPath, const QString& clipPath)
{
    QFile copy(copyPath);
    if (!copy.open(QIODevice::ReadOnly))
        return {CopyBackOutcome::Failed, copy.errorString()};
    // The whole copy is read into memory and closed before the check, so the clip is replaced from
    // these bytes even if the copy changes again.
    const QByteArray bytes = copy.readAll();
    copy.close();
    if (!IsWholePicture(bytes))
        return {CopyBackOutcome::NotAPicture, {}};
    if (!QFileInfo(clipPath).isFile())
        return {CopyBackOutcome::ClipGone, {}};
    try {
        ClipFiles::ReplaceClipFile(clipPath, bytes);
    } catch (const ClipFiles::ClipFileError& error) {
        // The clip is checked before the replacement and again after a failure, so a clip removed
        // meanwhile is reported as ClipGone, not as a write error.
        if (!QFileInfo(clipPath).isFile())
            return {CopyBackOutcome::ClipGone, {}};
        return {CopyBackOutcome::Failed, QString::fromStdString(error.what())};
    }
    return {CopyBackOutcome::Replaced, {}};
}

// Returns the start commands, a flag set only when the program file is missing, and a reason when
// the file exists but cannot be used. A plain file is run directly with the copy as its only
// argument. A desktop entry, known by its extension in any letter case, has its Exec line split,
// and the first word names the program in the message when no command can be made.
ProgramStarts StartsOf(const QString& program, const QString& file)
{
    const QFileInfo programFile(program);
    if (!programFile.isFile())
        return {{}, true, {}};
    if (!program.endsWith(DesktopEntries::FileExtension, Qt::CaseInsensitive))
        return {{{programFile.absoluteFilePath(), {file}}}, false, {}};
    const std::optional<DesktopEntry> entry = DesktopEntry::read(program);
    if (!entry)
        return {{}, false, QStringLiteral("It is no desktop entry that can be read.")};
    const std::optional<QStringList> words = DesktopEntries::SplitExec(entry->exec);
    if (!words || words->isEmpty())
        return {{}, false, QStringLiteral("Its Exec line names no program.")};
    QList<DesktopEntries::LaunchCommand> starts = DesktopEntries::LaunchCommands(*entry, program, {file});
    if (starts.isEmpty())
        return {{}, false, QStringLiteral("The program \"%1\" that it starts cannot be found.").arg(words->first())};
    return {starts, false, {}};
}

std::optional<QString> NotRunReason(int exitCode)
{
    // Only these two exit codes are explained; any other, 0 included, gives no reason.
    switch (exitCode) {
    case 126:
        return QStringLiteral("It ended with exit code 126: a program it runs cannot be executed.");
    case 127:
        return QStringLiteral("It ended with exit code 127: a program it runs was not found.");
    default:
        return std::nullopt;
    }
}

}  // namespace ExternalCopies
