#include "history-browser/textclipcontent.h"

#include "common/clipfiletext.h"
#include "common/clipfiles.h"
#include "common/vostrelcommon.h"
#include "richtext/documenttext.h"
#include "richtext/rtfreader.h"


#include <algorithm>
#include <limits>

namespace TextClipContent {

namespace {

const QByteArray Utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");
const QByteArray CrLf = QByteArrayLiteral("\r\n");
constexpr int HeaderLineCount = 4;

// Where a line starts and ends in the bytes, its line end not included.
struct LineSpan {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype next = 0;  // the start of the following line
};

// The first lines of the bytes, at most count of them.
QList<LineSpan> FirstLines(const QByteArray& bytes, qsizetype from, int count)
{
    QList<LineSpan> lines;
    qsizetype position = from;
    while (position < bytes.size() && lines.size() < count) {
        LineSpan line{position, position, position};
        while (line.end < bytes.size() && bytes[line.end] != '\r' && bytes[line.end] != '\n')
            ++line.end;
        line.next = line.end;
        if (line.next < bytes.size() && bytes[line.next] == '\r')
            ++line.next;
        if (line.next < bytes.size() && bytes[line.next] == '\n')
            ++line.next;
        lines.append(line);
        position = line.next;
    }
    return lines;
}

// Where the bytes go on after their first count lines: their size when they hold no more.
qsizetype EndOfLines(const QByteArray& bytes, qsizetype count)
{
    const char* const data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype position = 0;
    for (qsizetype line = 0; line < count && position < size; ++line) {
        while (position < size && data[position] != '\r' && data[position] != '\n')
            ++position;
        if (position < size && data[position] == '\r')
            ++position;
        if (position < size && data[position] == '\n')
            ++position;
    }
    return position;
}

// The lines a plain clip shows of its decoded text.
QStringList BodyLines(QString text)
{
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    return ClipFiles::WithoutHeaderLines(SplitLines(text));
}

}  // namespace

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    const QChar* const characters = text.constData();
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype at = 0; at < size; ++at) {
        if (characters[at] != u'\r' && characters[at] != u'\n')
            continue;
        lines.append(text.mid(start, at - start));
        if (characters[at] == u'\r' && at + 1 < size && characters[at + 1] == u'\n')
            ++at;
        start = at + 1;
    }
    // A text that ends with a line break has no empty line after it.
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

namespace {

// The lines of bytes at CR LF, CR or LF, as SplitLines.
QList<QByteArray> SplitLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    for (const LineSpan& line : FirstLines(bytes, 0, std::numeric_limits<int>::max()))
        lines.append(bytes.mid(line.start, line.end - line.start));
    return lines;
}

}  // namespace

QStringList PlainClipBodyLines(const QByteArray& fileBytes)
{
    return BodyLines(ClipFiles::DecodeTextClipLines(fileBytes));
}

ShownLines PlainClipShownLines(QByteArray bytes, bool wholeFile, qsizetype maxLines)
{
    ShownLines shown;
    // The header lines are among the first four lines.
    const qsizetype end = EndOfLines(bytes, maxLines + HeaderLineCount);
    if (end < bytes.size()) {
        bytes.truncate(end);
        shown.moreLines = true;
    } else {
        shown.moreBytes = !wholeFile;
    }
    shown.lines = BodyLines(shown.moreBytes ? ClipFiles::DecodeTextClipStart(bytes) : ClipFiles::DecodeTextClipLines(bytes));
    if (shown.lines.size() > maxLines) {
        shown.lines.resize(maxLines);
        shown.moreLines = true;
    } else if (shown.moreBytes && shown.lines.size() > 1) {
        // The last line goes on beyond the start.
        shown.lines.removeLast();
    }
    return shown;
}

QList<QByteArray> PlainClipHeaderLines(const QString& path)
{
    QList<QByteArray> lines;
    VostrelCommon::ReadMatchingLines(path, lines, HeaderLineCount, ClipFiles::HeaderMarkers);
    if (!lines.isEmpty() && lines.first().startsWith(Utf8Bom))
        lines.first().remove(0, Utf8Bom.size());
    return lines;
}

StoredClipHeader StoredHeaderOf(const QString& path, const QByteArray& fileStart)
{
    StoredClipHeader header;
    if (ClipFiles::IsRichTextClip(path)) {
        header.titleTag = RichClipTitleTag(fileStart);
        return header;
    }
    // As PlainClipHeaderLines reads them from the file: each marker as its bytes.
    for (const LineSpan& span : FirstLines(fileStart, 0, HeaderLineCount)) {
        const QByteArray line = fileStart.mid(span.start, span.end - span.start);
        const bool marked = std::any_of(ClipFiles::HeaderMarkers.cbegin(), ClipFiles::HeaderMarkers.cend(),
                                        [&line](const QString& marker) { return line.contains(marker.toLatin1()); });
        if (marked)
            header.lines.append(line);
    }
    if (!header.lines.isEmpty() && header.lines.first().startsWith(Utf8Bom))
        header.lines.first().remove(0, Utf8Bom.size());
    return header;
}

QByteArray PlainClipSaveContent(const QList<QByteArray>& headerLines, const QString& editorText)
{
    // Line ends and the trimmed blanks and control characters are ASCII, alike in
    // UTF-8 and in the single-byte code page of older header lines.
    QByteArray text;
    for (const QByteArray& line : headerLines)
        text += line + CrLf;
    text = ClipFileText::TrimBlanksAndControls(text + ClipFileText::TrimBlanksAndControls(editorText).toUtf8());
    QByteArray content = Utf8Bom;
    for (const QByteArray& line : SplitLines(text))
        content += line + CrLf;
    return content;
}

QString RichClipText(const QByteArray& fileBytes)
{
    const std::optional<richtext::Document> document = richtext::readRtf(fileBytes);
    return document ? ClipFileText::TrimBlanksAndControls(richtext::documentText(document->items)) : QString();
}

QString PlainClipSearchText(const QByteArray& fileBytes)
{
    // A byte-order mark stays in the text as U+FEFF.
    const QString decoded = ClipFiles::DecodeTextClipLines(fileBytes);
    if (ClipFileText::TrimBlanksAndControls(decoded).isEmpty())
        return decoded;
    QString text;
    for (const QString& line : ClipFiles::WithoutHeaderLines(SplitLines(decoded)))
        text += line + QStringLiteral("\r\n");
    return text;
}

QString OneLineCaption(const QString& caption)
{
    return ClipFileText::TrimBlanksAndControls(ClipFiles::SingleLineValue(caption));
}

QByteArray WithPlainClipCaption(const QByteArray& fileBytes, const QString& caption)
{
    const QByteArray captionLine = (ClipFiles::CaptionMarker + OneLineCaption(caption)).toUtf8();
    const qsizetype textStart = fileBytes.startsWith(Utf8Bom) ? Utf8Bom.size() : 0;
    const QByteArray marker = ClipFiles::CaptionMarker.toLatin1();
    for (const LineSpan& line : FirstLines(fileBytes, textStart, HeaderLineCount)) {
        if (fileBytes.mid(line.start, line.end - line.start).contains(marker)) {
            QByteArray result = fileBytes;
            return result.replace(line.start, line.end - line.start, captionLine);
        }
    }
    QByteArray header = captionLine + CrLf;
    header += (ClipFiles::DocumentMarker + ClipFiles::UnknownValue).toUtf8() + CrLf;
    header += (ClipFiles::ProgramMarker + ClipFiles::UnknownValue).toUtf8() + CrLf;
    header += (ClipFiles::AddressMarker + ClipFiles::UnknownAddress).toUtf8() + CrLf;
    QByteArray result = fileBytes;
    return result.insert(textStart, header);
}

namespace {

// Where the title tags stand in the first line, closing tag included.
std::optional<std::pair<qsizetype, qsizetype>> TitleTagSpan(const QByteArray& fileBytes)
{
    const LineSpan first = FirstLines(fileBytes, 0, 1).value(0);
    const QByteArray openTag = QByteArrayLiteral("<title>");
    const QByteArray closeTag = QByteArrayLiteral("</title>");
    const qsizetype open = fileBytes.indexOf(openTag, first.start);
    if (open < 0 || open >= first.end)
        return std::nullopt;
    const qsizetype close = fileBytes.indexOf(closeTag, open + openTag.size());
    if (close < 0 || close + closeTag.size() > first.end)
        return std::nullopt;
    return std::pair{open, close + closeTag.size()};
}

}  // namespace

std::optional<QByteArray> RichClipTitleTag(const QByteArray& fileBytes)
{
    const auto span = TitleTagSpan(fileBytes);
    if (!span)
        return std::nullopt;
    return fileBytes.mid(span->first, span->second - span->first);
}

std::optional<QByteArray> WithRichClipTitleTag(const QByteArray& fileBytes, const QByteArray& titleTag)
{
    const auto span = TitleTagSpan(fileBytes);
    if (!span)
        return std::nullopt;
    QByteArray result = fileBytes;
    return result.replace(span->first, span->second - span->first, titleTag);
}

std::optional<QByteArray> WithRichClipTitle(const QByteArray& fileBytes, const QString& caption)
{
    // The tag's characters (Base64 and the angle brackets) need no escaping in RTF.
    return WithRichClipTitleTag(fileBytes, ClipFiles::RtfTitleTag(OneLineCaption(caption)).toLatin1());
}

}  // namespace TextClipContent
