#include "common/clipfiletext.h"

#include <QIODevice>

namespace ClipFileText {

QString TrimBlanksAndControls(const QString& text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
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
    if (count > 0 && text.at(count - 1).isHighSurrogate() && text.at(count).isLowSurrogate())
        --count;
    return text.left(count);
}

QString LineBreaksAsBlanks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

QByteArray ReadLineBytes(QIODevice& device)
{
    constexpr qint64 chunkSize = 64 * 1024;
    QByteArray line;
    for (;;) {
        const QByteArray chunk = device.peek(chunkSize);
        if (chunk.isEmpty())
            return line;
        qsizetype end = 0;
        while (end < chunk.size() && chunk.at(end) != '\r' && chunk.at(end) != '\n')
            ++end;
        line.append(chunk.constData(), end);
        if (end == chunk.size()) {
            device.skip(end);
            continue;
        }
        device.skip(end + 1);
        char next = 0;
        if (chunk.at(end) == '\r' && device.peek(&next, 1) == 1 && next == '\n')
            device.skip(1);
        return line;
    }
}

}  // namespace ClipFileText
