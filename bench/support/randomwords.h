#pragma once

#include <QByteArray>
#include <QRandomGenerator>

// Random short words, as a text of that many bytes: in lines of about the given length
// ending in CR LF, or in one line when the length is 0.
inline QByteArray randomWords(qsizetype size, qsizetype lineLength, quint32 seed = 7)
{
    QRandomGenerator random(seed);
    QByteArray text;
    text.reserve(size + 16);
    qsizetype lineStart = 0;
    while (text.size() < size) {
        const int length = 1 + int(random.bounded(8));
        for (int i = 0; i < length; ++i)
            text += char('a' + random.bounded(26));
        if (lineLength > 0 && text.size() - lineStart >= lineLength) {
            text += "\r\n";
            lineStart = text.size();
        } else {
            text += ' ';
        }
    }
    return text;
}
