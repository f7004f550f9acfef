// What clip files hold: the text clips' header lines and tags, the file lists.
#include "common/clipfiles.h"

#include "common/clipfiletext.h"
#include "common/vostrelcommon.h"
#include "platform/codepage/codepage.h"
#include "platform/folders/folders.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <optional>

namespace ClipFiles {

using ClipFileText::LeftWhole;
using ClipFileText::ReadLineBytes;
using ClipFileText::TrimBlanksAndControls;

namespace {

const QByteArray Utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");
const QString LineEnd = QStringLiteral("\r\n");

// The bytes as UTF-8, nothing when they are not. Bytes cut off at their end may
// end inside a character, which is then left out rather than shown broken.
std::optional<QString> Utf8Of(QByteArrayView bytes, bool cutOff)
{
    const QStringDecoder::Flags flags = QStringDecoder::Flag::ConvertInitialBom
                                        | (cutOff ? QStringDecoder::Flag::Default : QStringDecoder::Flag::Stateless);
    QStringDecoder utf8(QStringDecoder::Utf8, flags);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

// DecodeTextClipLines of bytes whose end may have been cut off.
QString DecodeLines(QByteArrayView bytes, bool cutOff)
{
    QString text;
    if (bytes.startsWith(Utf8Bom)) {
        text += QChar::ByteOrderMark;
        bytes = bytes.sliced(Utf8Bom.size());
    }
    // Most clips are UTF-8 throughout.
    if (const std::optional<QString> whole = Utf8Of(bytes, cutOff))
        return text + *whole;
    qsizetype start = 0;
    while (start < bytes.size()) {
        // A line with its line end (CR LF, CR or LF), which both encodings write alike.
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        if (end < bytes.size())
            end += bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1;
        const QByteArrayView line = bytes.sliced(start, end - start);
        if (const std::optional<QString> utf8 = Utf8Of(line, cutOff && end == bytes.size()))
            text += *utf8;
        else
            text += platform::decodeWindows1252(line.toByteArray());
        start = end;
    }
    return text;
}

ClipSource UnknownSource()
{
    return {QString(), UnknownValue, UnknownValue, UnknownAddress};
}

// The caption of a text clip whose file names none: the file name without ".txt"
// or ".rtf".
QString CaptionFromFileName(const QString& fileName)
{
    return fileName.left(qMax<qsizetype>(0, fileName.size() - RichTextExtension.size()));
}

QString Base64OfUtf16(const QString& value)
{
    QByteArray bytes(value.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < value.size(); ++i)
        qToLittleEndian<quint16>(value.at(i).unicode(), bytes.data() + 2 * i);
    return QString::fromLatin1(bytes.toBase64());
}

// Whole groups of four Base64 characters, taken as UTF-16LE; anything else is
// no value.
QString Utf16OfBase64(QByteArrayView text)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.first(text.size() - text.size() % 4).toByteArray(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    const QByteArray& bytes = *decoded;
    QString value(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < value.size(); ++i)
        value[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + 2 * i));
    return value;
}

QString TagValue(const QByteArray& line, QByteArrayView openTag, QByteArrayView closeTag)
{
    const qsizetype open = line.indexOf(openTag);
    if (open < 0)
        return {};
    const qsizetype close = line.indexOf(closeTag, open);
    if (close < 0)
        return {};
    const qsizetype start = open + openTag.size();
    return Utf16OfBase64(QByteArrayView(line).sliced(start, close - start));
}

}  // namespace

QByteArray TextClipContent(const ClipSource& source, const QString& text)
{
    QString content;
    content += CaptionMarker + SingleLineValue(source.caption) + LineEnd;
    content += DocumentMarker + SingleLineValue(source.document) + LineEnd;
    content += ProgramMarker + SingleLineValue(source.program) + LineEnd;
    content += AddressMarker + SingleLineValue(source.address) + LineEnd;
    content += text;
    return content.toUtf8();
}

QByteArray TemporaryTextClipContent(const QString& text)
{
    return text.toUtf8();
}

QString DecodeTextClipLines(const QByteArray& bytes)
{
    return DecodeLines(bytes, false);
}

QString DecodeTextClipStart(const QByteArray& bytes)
{
    return DecodeLines(bytes, true);
}

bool IsHeaderLine(const QString& line)
{
    return std::any_of(HeaderMarkers.cbegin(), HeaderMarkers.cend(),
                       [&](const QString& marker) { return line.contains(marker); });
}

QStringList WithoutHeaderLines(QStringList lines)
{
    for (qsizetype i = qMin<qsizetype>(lines.size(), 4) - 1; i >= 0; --i) {
        if (IsHeaderLine(lines.at(i)))
            lines.removeAt(i);
    }
    return lines;
}

ClipSource ReadPlainTextClipSource(const QString& path)
{
    QFile file;
    QString reason;
    if (!platform::openRegularFile(file, path, &reason))
        throw VostrelCommon::FileIoError::CannotOpen(path, reason);
    ClipSource source = UnknownSource();
    QString* const fields[] = {&source.caption, &source.document, &source.program, &source.address};
    bool cut = false;
    for (int lineNumber = 0; lineNumber < 4 && !cut && !file.atEnd(); ++lineNumber) {
        // Each line as the code page reads it. A byte-order mark stays in front of
        // the first line; values are taken after their marker, so it does no harm.
        // The next line would lie beyond the rest of a cut one, which is not read.
        const QByteArray bytes = ReadLineBytes(file, HeaderLineLimit, cut);
        const QString line = DecodeLines(bytes, cut);
        qsizetype field = 0;
        while (field < HeaderMarkers.size() && !line.contains(HeaderMarkers.at(field)))
            ++field;
        if (field == HeaderMarkers.size())
            break;
        const QString& marker = HeaderMarkers.at(field);
        *fields[field] = line.mid(line.indexOf(marker) + marker.size());
    }
    if (source.caption.isEmpty() && file.seek(0))
        source.caption = CaptionFromFileStart(file.read(Utf8Bom.size() + 256));
    return source;
}

QString CaptionFromFileStart(const QByteArray& start)
{
    QByteArrayView bytes(start);
    if (bytes.startsWith(Utf8Bom))
        bytes = bytes.sliced(Utf8Bom.size());
    // A character that the 256 bytes cut in two is left out rather than shown broken.
    QString caption = DecodeLines(bytes.first(qMin<qsizetype>(bytes.size(), 256)), bytes.size() > 256);
    caption.replace(LineEnd, QStringLiteral(" "));
    while (caption.contains(QLatin1String("  ")))
        caption.replace(QLatin1String("  "), QLatin1String(" "));
    if (caption.size() > 80)
        caption = LeftWhole(caption, 77) + QStringLiteral("...");
    return caption;
}

QString RtfTitleTag(const QString& caption)
{
    return QStringLiteral("<title>") + Base64OfUtf16(SingleLineValue(caption)) + QStringLiteral("</title>");
}

QString RtfProgramTag(const QString& program)
{
    return QStringLiteral("<progr>") + Base64OfUtf16(SingleLineValue(program)) + QStringLiteral("</progr>");
}

QString RtfDocumentTag(const QString& document, const QString& address)
{
    QString value = SingleLineValue(document);
    if (!address.isEmpty())
        value += AddressSeparator + SingleLineValue(address);
    return QStringLiteral("<docum>") + Base64OfUtf16(value) + QStringLiteral("</docum>");
}

ClipSource ReadRichTextClipSource(const QString& path)
{
    QFile file;
    QByteArray firstLine;
    bool cut = false;
    if (platform::openRegularFile(file, path))
        firstLine = ReadLineBytes(file, HeaderLineLimit, cut);
    return RichTextClipSourceFromFirstLine(firstLine, QFileInfo(path).fileName());
}

ClipSource RichTextClipSourceFromFirstLine(const QByteArray& firstLine, const QString& fileName)
{
    ClipSource source;
    const QByteArray line = TrimBlanksAndControls(firstLine);
    if (!line.isEmpty()) {
        source.program = TagValue(line, "<progr>", "</progr>");
        source.caption = TagValue(line, "<title>", "</title>");
        source.document = TagValue(line, "<docum>", "</docum>");
        const qsizetype separator = source.document.indexOf(AddressSeparator);
        if (separator >= 0) {
            source.address = source.document.mid(separator + AddressSeparator.size());
            source.document.truncate(separator);
        }
    }
    if (source.caption.isEmpty())
        source.caption = CaptionFromFileName(fileName);
    if (source.program.isEmpty())
        source.program = UnknownValue;
    if (source.document.isEmpty())
        source.document = UnknownValue;
    if (source.address.isEmpty())
        source.address = UnknownAddress;
    return source;
}

bool IsRichTextClip(const QString& path)
{
    return path.endsWith(RichTextExtension, Qt::CaseInsensitive);
}

bool IsPlainTextClip(const QString& path)
{
    return path.endsWith(PlainTextExtension, Qt::CaseInsensitive);
}

ClipSource ReadTextClipSource(const QString& path)
{
    const QFileInfo file(path);
    if (file.exists() && !file.isFile()) {
        ClipSource source = UnknownSource();
        source.caption = CaptionFromFileName(file.fileName());
        return source;
    }
    return IsRichTextClip(path) ? ReadRichTextClipSource(path) : ReadPlainTextClipSource(path);
}

QStringList SortedFileClipPaths(QStringList paths)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(paths.begin(), paths.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return paths;
}

bool IsStorableFileClipPath(const QString& path)
{
    return !path.contains(u'\r') && !path.contains(u'\n');
}

QStringList StorableFileClipPaths(const QStringList& paths)
{
    QStringList storable = SortedFileClipPaths(paths);
    storable.removeIf([](const QString& path) { return !IsStorableFileClipPath(path); });
    return storable;
}

namespace {

QString FileClipLines(const QStringList& paths)
{
    QString content;
    for (const QString& path : paths) {
        if (!IsStorableFileClipPath(path))
            continue;
        content += path + LineEnd;
    }
    return content;
}

}  // namespace

QByteArray FileClipContent(const QStringList& paths)
{
    // Each name as the file system has it: a name that is not UTF-8 keeps its own
    // bytes, which every reader of the list takes back as the same path.
    QByteArray content;
    for (const QString& path : StorableFileClipPaths(paths))
        content += platform::fileNameBytes(path) + "\r\n";
    return content;
}

QByteArray EditedFileClipContent(const QStringList& paths)
{
    return Utf8Bom + FileClipLines(paths).toUtf8();
}

QString FileClipText(const QByteArray& content)
{
    if (content.startsWith(Utf8Bom))
        return QString::fromUtf8(QByteArrayView(content).sliced(Utf8Bom.size()));
    // A list may mix lines of a single-byte history with UTF-8 ones: one line of
    // the old kind must not garble the others.
    return DecodeLines(content, false);
}

QStringList FileClipPaths(const QByteArray& content)
{
    QString text = FileClipText(content);
    text.replace(LineEnd, QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList paths = text.split(u'\n');
    // The line end after the last path ends a line; it starts none.
    if (paths.last().isEmpty())
        paths.removeLast();
    return paths;
}

QStringList ReadFileClipPaths(const QString& path)
{
    QString reason;
    const std::optional<QByteArray> content = platform::readRegularFile(path, &reason);
    if (!content)
        throw VostrelCommon::FileIoError::CannotOpen(path, reason);
    return FileClipPaths(*content);
}

}  // namespace ClipFiles
