/*
 * Tests TJsTextSearch, which looks for a text in a stream of little-endian UTF-16 read in blocks
 * of TJsTextSearch::BlockSize bytes. It reports each occurrence's character offset through
 * OnFound. A search is set up with SetText and SetStream and run by Execute, whose result is true
 * when the stream was read to its end or to a cancel. The callback may set cancel to stop early.
 * Test devices deliver content in small chunks, fail after a given point, or make up a stream of
 * over 2^31 characters. Results are checked against table cases and a plain scan.
 */
#include "common/jstextsearch.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Characters per block, at two bytes each; many cases place the text just before or across this
// boundary.
constexpr qsizetype BlockCharacters = TJsTextSearch::BlockSize / 2;

QByteArray Utf16(const QString& text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    // Writes each UTF-16 unit little-endian, so the bytes do not depend on the host's byte order.
    qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data());
    return bytes;
}

// Hands out its content in reads of at most `chunk` bytes, and fails every read once
// `failAt` bytes have been delivered.
class ChunkedDevice : public QIODevice {
public:
    // Opened unbuffered, so that each read reaches readData and the chunk limit holds.
    ChunkedDevice(QByteArray content, qint64 chunk, qint64 failAt = -1)
        : content_(std::move(content)), chunk_(chunk), failAt_(failAt)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // Reports the content's length, so that pos() can be checked against it.
    qint64 size() const override { return content_.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (failAt_ >= 0 && pos() >= failAt_)
            return -1;
        // Limited by the request, the chunk and what is left. At the end, count is 0, which
        // QIODevice takes as no more data.
        const qint64 count = qMin(qMin(maxSize, chunk_), content_.size() - pos());
        std::memcpy(data, content_.constData() + pos(), std::size_t(count));
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray content_;
    qint64 chunk_;
    qint64 failAt_;
};

struct Search {
    std::vector<qint64> found;
    bool result = false;
};

Search Find(const QString& text, QIODevice& stream, int cancelAfter = 0)
{
    Search search;
    TJsTextSearch searcher;
    searcher.SetText(text);
    searcher.SetStream(&stream);
    // Each call must come from this searcher with cancel cleared. The offset is recorded, and the
    // callback asks to stop once cancelAfter occurrences are in. With the default 0, the size
    // after a push never equals it, so the search runs to the end.
    searcher.OnFound = [&](TJsTextSearch* sender, qint64 position, bool& cancel) {
        EXPECT_EQ(sender, &searcher);
        EXPECT_FALSE(cancel);
        search.found.push_back(position);
        cancel = int(search.found.size()) == cancelAfter;
    };
    search.result = searcher.Execute();
    return search;
}

std::vector<qint64> Occurrences(const QString& text, const QString& content)
{
    QByteArray bytes = Utf16(content);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Starting mid-stream shows that Execute reads from the beginning whatever the position.
    buffer.seek(bytes.size() / 2);  // the search starts at the beginning all the same
    const Search search = Find(text, buffer);
    EXPECT_TRUE(search.result);
    return search.found;
}

// Left to right, each occurrence starting behind the one before.
std::vector<qint64> NaiveOccurrences(const QString& text, const QString& content)
{
    std::vector<qint64> found;
    // After a match the scan skips the whole text, so occurrences never overlap: aa in aaaa gives
    // 0 and 2.
    for (qsizetype i = 0; i + text.size() <= content.size();) {
        if (QStringView(content).mid(i, text.size()) == text) {
            found.push_back(i);
            i += text.size();
        } else {
            ++i;
        }
    }
    return found;
}

QString Filler(qsizetype length)
{
    // Runs of 'x', which no text searched over filler contains, so filler alone never matches.
    return QString(length, QLatin1Char('x'));
}

struct OccurrenceCase {
    const char* name;
    QString text;
    QString content;
    std::vector<qint64> expected;
};

// Names each case by its label in test output.
void PrintTo(const OccurrenceCase& c, std::ostream* out)
{
    *out << c.name;
}

class StreamTextSearchOccurrences : public ::testing::TestWithParam<OccurrenceCase> {};

TEST_P(StreamTextSearchOccurrences, ReportsEachOccurrenceOnceAtItsStreamOffset)
{
    EXPECT_EQ(Occurrences(GetParam().text, GetParam().content), GetParam().expected);
}

// Offsets count UTF-16 units. In the surrogate case, ж ё л € and a space take 0–4, so the first
// full match is at 5. Its emoji then takes two units, which puts the next match at 14. In "ending
// at a block's end", the first abc ends exactly at BlockCharacters, where the second begins.
INSTANTIATE_TEST_SUITE_P(
    Table, StreamTextSearchOccurrences,
    ::testing::Values(
        OccurrenceCase{"two", u"abc"_qs, u"abcabc"_qs, {0, 3}},
        OccurrenceCase{"not overlapping", u"aa"_qs, u"aaaa"_qs, {0, 2}},
        OccurrenceCase{"odd run", u"aa"_qs, u"aaa"_qs, {0}},
        OccurrenceCase{"absent", u"abd"_qs, u"abcabc"_qs, {}},
        OccurrenceCase{"exact case", u"ABC"_qs, u"abcAbcABCabc"_qs, {6}},
        OccurrenceCase{"one character", u"b"_qs, u"abcb"_qs, {1, 3}},
        OccurrenceCase{"whole stream", u"abc"_qs, u"abc"_qs, {0}},
        OccurrenceCase{"text longer than the stream", u"abcdef"_qs, u"abc"_qs, {}},
        OccurrenceCase{"empty stream", u"abc"_qs, QString(), {}},
        OccurrenceCase{"empty text", QString(), u"abc"_qs, {}},
        OccurrenceCase{"repeating text", u"abab"_qs, u"abaabababab"_qs, {3, 7}},
        OccurrenceCase{"non-ASCII and a surrogate pair", u"жёл\U0001F600€"_qs,
                       u"жёл€ жёл\U0001F600€ x жёл\U0001F600€"_qs, {5, 14}},
        OccurrenceCase{"same low byte, other character", u"\u0161"_qs, u"a\u0061\u0161\u0261"_qs, {2}},
        OccurrenceCase{"across a block boundary", u"abc"_qs, Filler(BlockCharacters - 1) + u"abc"_qs,
                       {BlockCharacters - 1}},
        OccurrenceCase{"ending at a block's end", u"abc"_qs,
                       Filler(BlockCharacters - 3) + u"abcabc"_qs + Filler(9), {BlockCharacters - 3, BlockCharacters}},
        OccurrenceCase{"not overlapping across a boundary", u"aa"_qs, Filler(BlockCharacters - 3) + u"aaaa"_qs,
                       {BlockCharacters - 3, BlockCharacters - 1}},
        OccurrenceCase{"after a long near miss across a boundary", u"aaab"_qs,
                       QString(BlockCharacters + 5, QLatin1Char('a')) + u"aaab"_qs + QString(40, QLatin1Char('a')),
                       {BlockCharacters + 5}},
        OccurrenceCase{"last character only in the next block", u"xyz"_qs,
                       QString(BlockCharacters - 1, QLatin1Char('y')) + u"xyzxyz"_qs, {BlockCharacters - 1, BlockCharacters + 2}},
        OccurrenceCase{"text longer than a block", u"ab"_qs.repeated(BlockCharacters) + u"c"_qs,
                       Filler(100) + u"ab"_qs.repeated(BlockCharacters + 1) + u"c"_qs + Filler(BlockCharacters),
                       {102}}));

// Texts whose characters repeat, over a stream of few distinct characters that spans
// several blocks: every occurrence a plain left-to-right scan finds, and no other.
TEST(StreamTextSearch, FindsWhatAPlainScanFindsForRepeatingTexts)
{
    // A fixed seed, so the content and any failure repeat from run to run.
    QRandomGenerator random(7);
    const QString alphabet = u"ab\u0416"_qs;
    QString content;
    for (int i = 0; i < 3 * BlockCharacters + 17; ++i)
        content += alphabet.at(random.bounded(int(alphabet.size())));
    for (const QString& text : {u"a"_qs, u"aab"_qs, u"abab"_qs, u"baa"_qs, u"\u0416a\u0416"_qs, u"aaaaaa"_qs,
                                content.mid(BlockCharacters - 40, 90)}) {
        SCOPED_TRACE(text.toStdString());
        const std::vector<qint64> expected = NaiveOccurrences(text, content);
        // A text that never occurred would make the comparison pass with nothing checked.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(Occurrences(text, content), expected);
    }
}

// Long runs of one character, where the search leaps to the text's last character
// instead of shifting through the run, with runs and occurrences across blocks.
TEST(StreamTextSearch, FindsWhatAPlainScanFindsInLongRuns)
{
    QRandomGenerator random(11);
    const QString alphabet = u"ab\u0416"_qs;
    QString content;
    while (content.size() < 3 * BlockCharacters + 17)
        content += QString(random.bounded(1, 60), alphabet.at(random.bounded(int(alphabet.size()))));
    for (const QString& text : {u"aaab"_qs, u"bbbbbbbbbbbbbbbbbbbbba"_qs, u"\u0416b"_qs, content.mid(BlockCharacters - 50, 70),
                                content.mid(2 * BlockCharacters - 3, 5)}) {
        SCOPED_TRACE(text.toStdString());
        const std::vector<qint64> expected = NaiveOccurrences(text, content);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(Occurrences(text, content), expected);
    }
}

// Short reads, reads that end inside a character, and a trailing odd byte.
TEST(StreamTextSearch, FindsTheSameWhateverTheReadsDeliver)
{
    const QString content = Filler(BlockCharacters - 2) + u"needle"_qs + Filler(30) + u"needle"_qs;
    // The first needle starts two characters before the boundary and crosses it. The second
    // follows its 6 characters and 30 of filler, at BlockCharacters + 34.
    const std::vector<qint64> expected{BlockCharacters - 2, BlockCharacters + 34};
    for (const qint64 chunk : {1, 3, 8191}) {
        SCOPED_TRACE(chunk);
        // The trailing 'n' is one odd byte, half a character, which must neither match nor fail
        // the search. Chunks of 1, 3 and 8191 bytes all end reads inside characters.
        ChunkedDevice device(Utf16(content) + 'n', chunk);
        const Search search = Find(u"needle"_qs, device);
        EXPECT_TRUE(search.result);
        EXPECT_EQ(search.found, expected);
    }
}

TEST(StreamTextSearch, CancelEndsTheSearchAtOnce)
{
    // Each ab is followed by a block of filler, so matches fall at 0, BlockCharacters + 2 and
    // onward. With cancelAfter 2 the search stops after the second, before the device is
    // exhausted.
    ChunkedDevice device(Utf16((u"ab"_qs + Filler(BlockCharacters)).repeated(4)), 8192);
    const Search search = Find(u"ab"_qs, device, 2);
    EXPECT_TRUE(search.result);
    EXPECT_EQ(search.found, (std::vector<qint64>{0, BlockCharacters + 2}));
    EXPECT_LT(device.pos(), device.size());
}

TEST(StreamTextSearch, AFailingReadIsReportedAfterTheOccurrencesBeforeIt)
{
    ChunkedDevice device(Utf16((u"ab"_qs + Filler(BlockCharacters)).repeated(4)), 8192,
                         TJsTextSearch::BlockSize * 2);
    const Search search = Find(u"ab"_qs, device);
    EXPECT_FALSE(search.result);
    EXPECT_EQ(search.found, (std::vector<qint64>{0, BlockCharacters + 2}));
}

TEST(StreamTextSearch, AMissingOrUnreadableStreamIsAFailure)
{
    TJsTextSearch searcher;
    searcher.SetText(u"a"_qs);
    // No stream, a closed buffer and a write-only buffer each make Execute return false.
    EXPECT_FALSE(searcher.Execute());
    QByteArray bytes = Utf16(u"a"_qs);
    QBuffer closed(&bytes);
    searcher.SetStream(&closed);
    EXPECT_FALSE(searcher.Execute());
    QBuffer writeOnly(&bytes);
    writeOnly.open(QIODevice::WriteOnly);
    searcher.SetStream(&writeOnly);
    EXPECT_FALSE(searcher.Execute());
}

// A stream of more characters than a signed 32-bit position counts, made up as it
// is read: filler with one planted occurrence.
class HugeDevice : public QIODevice {
public:
    // 2^31 characters plus three blocks. The needle is planted at 2^31 + BlockCharacters − 2, an
    // offset a signed 32-bit count cannot hold.
    static constexpr qint64 Characters = (qint64(1) << 31) + 3 * BlockCharacters;
    static constexpr qint64 Planted = (qint64(1) << 31) + BlockCharacters - 2;

    // Long, so that the search strides through the filler quickly.
    static QString Needle() { return u"needle"_qs.repeated(40); }

    HugeDevice() : filler_(Utf16(Filler(BlockCharacters))), needle_(Utf16(Needle()))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return Characters * 2; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 count = qMin(maxSize, size() - pos());
        // The whole read is filled with copies of the filler block first.
        for (qint64 done = 0; done < count;) {
            const qint64 piece = qMin<qint64>(count - done, filler_.size());
            std::memcpy(data + done, filler_.constData(), std::size_t(piece));
            done += piece;
        }
        const qint64 plantedByte = Planted * 2;
        // Overwrites only the overlap of this read's bytes with the needle's byte range. For most
        // reads the overlap is empty and only filler is delivered.
        for (qint64 i = qMax(pos(), plantedByte); i < qMin(pos() + count, plantedByte + needle_.size()); ++i)
            data[i - pos()] = needle_.at(i - plantedByte);
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray filler_;
    QByteArray needle_;
};

TEST(StreamTextSearch, PositionsBeyondFourGibibytes)
{
    HugeDevice device;
    const Search search = Find(HugeDevice::Needle(), device);
    EXPECT_TRUE(search.result);
    // The one planted occurrence must come back at its full 64-bit character offset.
    EXPECT_EQ(search.found, std::vector<qint64>{HugeDevice::Planted});
}

}  // namespace
