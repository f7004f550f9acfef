/*
 * Tests the byte framing of window messages without any socket. Encode and decode must round-trip
 * every field and refuse frames over maximumMessageSize. Received bytes must be classed as
 * Incomplete (wait for more), Complete, or Malformed (drop). The copy-data text form is checked as
 * UTF-16 little-endian units ending at a zero unit.
 */
#include "platform/messaging/messageframe.h"
#include "platform/messaging/messaging.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using platform::WindowMessage;
namespace frame = platform::messageframe;

TEST(MessageFrame, CarriesEveryFieldAndTheAnswer)
{
    // A negative wParam, an lParam beyond 32 bits and data with an embedded zero byte all have to
    // survive the frame, as must a negative answer.
    const WindowMessage sent{platform::copyDataMessage, -7, qint64(1) << 40, QByteArray("a\0b", 3)};
    WindowMessage received;
    ASSERT_EQ(frame::decode(frame::encode(sent), received), frame::Decoded::Complete);
    EXPECT_EQ(received.message, sent.message);
    EXPECT_EQ(received.wParam, sent.wParam);
    EXPECT_EQ(received.lParam, sent.lParam);
    EXPECT_EQ(received.data, sent.data);
    EXPECT_EQ(frame::decodeAnswer(frame::encodeAnswer(-2006)), -2006);
}

TEST(MessageFrame, TheLargestMessageFitsAndOneByteMoreIsRefused)
{
    WindowMessage message;
    // A frame is the header plus the data, so data of maximumMessageSize minus headerSize fills
    // the limit exactly; one byte more makes encode return an empty array.
    message.data = QByteArray(platform::maximumMessageSize - frame::headerSize, 'x');
    EXPECT_EQ(frame::encode(message).size(), platform::maximumMessageSize);
    message.data.append('x');
    EXPECT_TRUE(frame::encode(message).isEmpty());
}

// What arrives at an endpoint may be cut short, padded or come from a stranger.
struct ReceivedBytes {
    const char* name;
    // Derives the bytes from a valid encoded frame, or ignores it for foreign input.
    QByteArray (*make)(const QByteArray& validFrame);
    frame::Decoded expected;
};

void PrintTo(const ReceivedBytes& bytes, std::ostream* out)
{
    *out << bytes.name;
}

QByteArray withDeclaredDataSize(QByteArray bytes, quint32 size)
{
    // Overwrites the four bytes at offset 24 with a little-endian size, the field the cases below
    // use as the declared data length. The bytes are taken by value, so the caller's frame stays
    // unchanged.
    qToLittleEndian(size, bytes.data() + 24);
    return bytes;
}

class DecodingReceivedBytes : public ::testing::TestWithParam<ReceivedBytes> {};

TEST_P(DecodingReceivedBytes, TellsWhetherToWaitOrToDrop)
{
    const QByteArray valid = frame::encode({platform::userMessage, 1, 2, "data"});
    WindowMessage message;
    EXPECT_EQ(frame::decode(GetParam().make(valid), message), GetParam().expected);
}

// A prefix of a frame means wait, while bytes that cannot start a frame, or that go past its end,
// mean drop. A declared size over the limit is refused from the header alone, before any data
// arrives, even at the largest 32-bit value.
INSTANTIATE_TEST_SUITE_P(
    MessageFrame, DecodingReceivedBytes,
    ::testing::Values(
        ReceivedBytes{"Nothing", [](const QByteArray&) { return QByteArray(); }, frame::Decoded::Incomplete},
        ReceivedBytes{"PartOfTheMarker", [](const QByteArray& f) { return f.left(2); }, frame::Decoded::Incomplete},
        ReceivedBytes{"HeaderOnly", [](const QByteArray& f) { return f.left(frame::headerSize); },
                      frame::Decoded::Incomplete},
        ReceivedBytes{"AllButTheLastByte", [](const QByteArray& f) { return f.chopped(1); },
                      frame::Decoded::Incomplete},
        ReceivedBytes{"Whole", [](const QByteArray& f) { return f; }, frame::Decoded::Complete},
        ReceivedBytes{"StrangersFirstByte", [](const QByteArray&) { return QByteArray("G"); },
                      frame::Decoded::Malformed},
        ReceivedBytes{"HttpRequest", [](const QByteArray&) { return QByteArray("GET / HTTP/1.0\r\n\r\n"); },
                      frame::Decoded::Malformed},
        ReceivedBytes{"StrayBytesAfterTheFrame", [](const QByteArray& f) { return f + "!"; },
                      frame::Decoded::Malformed},
        ReceivedBytes{"OversizedDeclaredData",
                      [](const QByteArray& f) {
                          return withDeclaredDataSize(f.left(frame::headerSize),
                                                      quint32(platform::maximumMessageSize));
                      },
                      frame::Decoded::Malformed},
        ReceivedBytes{"LargestDeclaredSize",
                      [](const QByteArray& f) { return withDeclaredDataSize(f.left(frame::headerSize), 0xFFFFFFFFu); },
                      frame::Decoded::Malformed}),
    [](const auto& info) { return std::string(info.param.name); });

// Copy data with a text: what the receiver reads of the bytes it was given.
struct CopyData {
    const char* name;
    QByteArray bytes;
    QString text;
};

void PrintTo(const CopyData& data, std::ostream* out)
{
    *out << data.name;
}

class ReadingCopyData : public ::testing::TestWithParam<CopyData> {};

TEST_P(ReadingCopyData, StopsAtTheTerminatorAndNeverReadsBeyondTheBytes)
{
    // Going by the cases, two bytes make one character, reading stops at the first zero character
    // or at the end, and an odd last byte is ignored.
    EXPECT_EQ(platform::textFromCopyData(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    CopyDataText, ReadingCopyData,
    ::testing::Values(CopyData{"Terminated", QByteArray("A\0b\0\0\0", 6), QStringLiteral("Ab")},
                      CopyData{"TextAfterTheTerminatorIsIgnored", QByteArray("A\0\0\0Z\0", 6), QStringLiteral("A")},
                      CopyData{"NoTerminatorReadsUpToTheByteCount", QByteArray("A\0b\0", 4), QStringLiteral("Ab")},
                      CopyData{"OddLastByteIsNoCharacter", QByteArray("A\0b", 3), QStringLiteral("A")},
                      CopyData{"Empty", QByteArray(), QString()},
                      CopyData{"OneByte", QByteArray("A", 1), QString()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CopyDataText, ATextComesBackWithItsTerminatorCounted)
{
    // The emoji counts as two UTF-16 units in QString::size, so the expected byte count is two per
    // unit plus two for the terminator.
    const QString text = QStringLiteral("ShowTempFilesClip\"/tmp/\u00e4\U0001F600.fcl\"");
    const QByteArray data = platform::copyDataFromText(text);
    EXPECT_EQ(data.size(), (text.size() + 1) * 2);
    EXPECT_TRUE(data.endsWith(QByteArray(2, '\0')));
    EXPECT_EQ(platform::textFromCopyData(data), text);
}

}  // namespace
