#include "common/jstextsearch.h"

#include <QIODevice>
#include <QStringView>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr qsizetype LongestShift = std::numeric_limits<quint16>::max();

quint16 ShiftEntry(qsizetype distance)
{
    return quint16(std::min(distance, LongestShift));
}

// Shifts that keep landing on windows without the text's last character at their end
// step through runs such as "aaaa" one character at a time; after this many in a row,
// the search leaps to the next place that character stands instead.
constexpr int MissesBeforeALeap = 16;

// The start of the first window from start on whose last character is last; when no
// window in the buffer ends in it, the start of the first window that needs the next
// block, so the characters it needs stay. Only such windows can match, and the
// vectorised character search finds them far faster than shifting by one does.
qsizetype NextWindowEndingIn(char16_t last, const char16_t* characters, qsizetype start, qsizetype length,
                             qsizetype filled)
{
    const qsizetype end = QStringView(characters, filled).indexOf(QChar(last), start + length - 1);
    return end < 0 ? std::max(start, filled - length + 1) : end - (length - 1);
}

}  // namespace

void TJsTextSearchSkipTable::Build(const QString& text)
{
    const qsizetype length = text.size();
    FShifts.assign(std::size_t(std::numeric_limits<char16_t>::max()) + 1, ShiftEntry(length));
    for (qsizetype i = 0; i + 1 < length; ++i)
        FShifts[text.at(i).unicode()] = ShiftEntry(length - 1 - i);
}

TJsTextSearch::TJsTextSearch(QObject* owner) : QObject(owner) {}

bool TJsTextSearch::Execute()
{
    if (!FStream || !FStream->isReadable())
        return false;
    if (FText.isEmpty())
        return true;
    FSkipTable.Build(FText);
    return SearchStream();
}

void TJsTextSearch::NotifyFound(qint64 position, bool& cancel)
{
    if (OnFound)
        OnFound(this, position, cancel);
}

// The characters read so far that a later window may still need stay at the front of
// the buffer and the next block is appended behind them, so an occurrence that crosses
// a block boundary is found without reading any part of the stream twice.
bool TJsTextSearch::SearchStream()
{
    if (!FStream->isSequential() && !FStream->seek(0))
        return false;

    const qsizetype length = FText.size();
    const char16_t* text = reinterpret_cast<const char16_t*>(FText.utf16());
    const char16_t last = text[length - 1];

    // One byte more than a block: a read may end in the middle of a character.
    std::vector<char> bytes(std::size_t(BlockSize) + 1);
    qint64 pendingBytes = 0;
    std::vector<char16_t> characters(std::size_t(length + BlockSize / 2 + 1));
    qint64 bufferStart = 0;  // stream offset of characters[0], in characters
    qsizetype filled = 0;

    for (;;) {
        const qint64 got = FStream->read(bytes.data() + pendingBytes, BlockSize);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        const qint64 available = pendingBytes + got;
        const qsizetype count = qsizetype(available / 2);
        qFromLittleEndian<char16_t>(bytes.data(), count, characters.data() + filled);
        pendingBytes = available % 2;
        if (pendingBytes)
            bytes[0] = bytes[std::size_t(available - 1)];
        filled += count;

        qsizetype start = 0;  // of the next window to test
        int missesInARow = 0;
        while (start + length <= filled) {
            const char16_t* window = characters.data() + start;
            const char16_t windowLast = window[length - 1];
            if (windowLast != last) {
                start += FSkipTable.Shift(windowLast);
                if (++missesInARow == MissesBeforeALeap) {
                    start = NextWindowEndingIn(last, characters.data(), start, length, filled);
                    missesInARow = 0;
                }
                continue;
            }
            missesInARow = 0;
            if (std::equal(text, text + length - 1, window)) {
                bool cancel = false;
                NotifyFound(bufferStart + start, cancel);
                if (cancel)
                    return true;
                start += length;
            } else {
                start += FSkipTable.Shift(windowLast);
            }
        }
        // Fewer characters than the text has are left from the next window on.
        std::memmove(characters.data(), characters.data() + start, std::size_t(filled - start) * sizeof(char16_t));
        bufferStart += start;
        filled -= start;
    }
}
