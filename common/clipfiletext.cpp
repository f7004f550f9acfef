/*
 * Small shared steps for clip text: trimming, cutting without parting surrogate pairs, flattening
 * line breaks, and reading one line from a device. ReadLineBytes peeks ahead and skips only what
 * it takes, so after a call the device sits just past the line end, or inside the line when it was
 * cut.
 */
#include "common/clipfiletext.h"

#include <QIODevice>

#include <limits>

namespace ClipFileText {

QString TrimBlanksAndControls(const QString& text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    // Codes up to 32 cover the blank and every C0 control; a text of nothing else gives an empty
    // result, as first meets end.
    while (first < end && text.at(first).unicode() <= 32)
        ++first;
    while (end > first && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(first, end - first);
}

QByteArray TrimBlanksAndControls(const QByteArray& bytes)
{
    qsizetype first = 0;
    qsizetype end = bytes.size();
    while (first < end && static_cast<unsigned char>(bytes.at(first)) <= 32)
        ++first;
    while (end > first && static_cast<unsigned char>(bytes.at(end - 1)) <= 32)
        --end;
    return bytes.mid(first, end - first);
}

QString LeftWhole(const QString& text, qsizetype count)
{
    if (count >= text.size())
        return text;
    // For "ab" followed by one surrogate pair and count 3, the cut would keep a lone high
    // surrogate, so count drops to 2 and "ab" is returned.
    if (count > 0 && text.at(count - 1).isHighSurrogate() && text.at(count).isLowSurrogate())
        --count;
    return text.left(count);
}

QString LineBreaksAsBlanks(QString text)
{
    // CR LF goes first so that the pair becomes one blank, not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

QByteArray ReadLineBytes(QIODevice& device)
{
    // With the largest qsizetype as limit a line is never cut, so cut is not looked at.
    bool cut = false;
    return ReadLineBytes(device, std::numeric_limits<qsizetype>::max(), cut);
}

QByteArray ReadLineBytes(QIODevice& device, qsizetype maxBytes, bool& cut)
{
    constexpr qint64 chunkSize = 64 * 1024;
    QByteArray line;
    cut = false;
    for (;;) {
        // One byte beyond the limit shows whether the line ends right there.
        const qsizetype remaining = maxBytes - line.size();
        const qint64 wanted = remaining < chunkSize ? remaining + 1 : chunkSize;
        const QByteArray chunk = device.peek(wanted);
        // Nothing more to read: what was gathered so far is the line, possibly empty.
        if (chunk.isEmpty())
            return line;
        qsizetype end = 0;
        while (end < chunk.size() && chunk.at(end) != '\r' && chunk.at(end) != '\n')
            ++end;
        // With maxBytes 10 and eleven bytes without a break, end is 11, so 10 bytes are taken and
        // the device stays before the eleventh; a break at byte 10 gives end 10 and a whole line.
        if (line.size() + end > maxBytes) {
            const qsizetype taken = maxBytes - line.size();
            line.append(chunk.constData(), taken);
            device.skip(taken);
            cut = true;
            return line;
        }
        line.append(chunk.constData(), end);
        // No line end in this chunk: all of it belongs to the line, and the next chunk goes on
        // with it.
        if (end == chunk.size()) {
            device.skip(end);
            continue;
        }
        // The LF of a CR LF is checked by a peek of its own, as it may lie beyond this chunk.
        device.skip(end + 1);
        char next = 0;
        if (chunk.at(end) == '\r' && device.peek(&next, 1) == 1 && next == '\n')
            device.skip(1);
        return line;
    }
}

}  // namespace ClipFileText
