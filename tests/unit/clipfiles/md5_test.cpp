/*
 * Checks the incremental MD5 routines against the RFC 1321 suite and against Qt's
 * QCryptographicHash. Inputs are hashed whole, through a stream, and in pieces of changing size.
 * Each digest is built by Md5Init, then one or more Md5Update calls, then Md5Final, and is
 * compared as the upper-case hex text from Md5DigestToHex. Further tests check that Md5Final
 * zeroes the context. They also check that Md5DigestOfStream hashes from the start, puts the
 * stream position back even when a read fails, and throws Md5StreamError for a stream that is not
 * open.
 */
#include "clipboard-manager/md5.h"

#include <QBuffer>
#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

// Hashes the bytes in a single Md5Update call; an empty array goes through as a zero-length
// update.
QString HexOf(const QByteArray& bytes)
{
    Md5Context context;
    Md5Init(context);
    Md5Update(context, reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
    Md5Digest digest;
    Md5Final(digest, context);
    return Md5DigestToHex(digest);
}

// Reference digest from Qt, upper-cased so it can equal the upper-case digits Md5DigestToHex
// writes.
QString OracleHexOf(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

// Deterministic filler whose bytes vary with the index, so a dropped or misplaced block changes
// the digest; every byte is written, so starting uninitialised leaves nothing undefined.
QByteArray Pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + i / 251) & 0xFF);
    return bytes;
}

struct Vector {
    const char* message;
    const char* digest;
};

// Names each parameterised case by its message, so failure output shows the input instead of the
// struct's raw bytes.
void PrintTo(const Vector& vector, std::ostream* out)
{
    *out << '"' << vector.message << '"';
}

class Md5Rfc1321 : public ::testing::TestWithParam<Vector> {};

TEST_P(Md5Rfc1321, GivesTheDigestOfTheSuite)
{
    // The const char* turns into HexOf's QByteArray up to its terminating zero, so the empty
    // message hashes zero bytes.
    EXPECT_EQ(HexOf(GetParam().message), QString::fromLatin1(GetParam().digest));
}

INSTANTIATE_TEST_SUITE_P(
    TestSuite, Md5Rfc1321,
    ::testing::Values(
        Vector{"", "D41D8CD98F00B204E9800998ECF8427E"}, Vector{"a", "0CC175B9C0F1B6A831C399E269772661"},
        Vector{"abc", "900150983CD24FB0D6963F7D28E17F72"},
        Vector{"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        Vector{"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        Vector{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
               "D174AB98D277D9F5A5611C2C9F419D9F"},
        Vector{"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
               "57EDF4A22BE3C955AC49DA2E2107B67A"}));

// Sizes around the stream's 4096-byte blocks and the digest's 64-byte blocks.
class Md5Sizes : public ::testing::TestWithParam<int> {};

TEST_P(Md5Sizes, AgreesWithQtWholeAndStreamedAndInPieces)
{
    const QByteArray bytes = Pattern(GetParam());
    const QString expected = OracleHexOf(bytes);
    EXPECT_EQ(HexOf(bytes), expected);

    // QBuffer takes a non-const array, so it gets a copy and the original stays for the piecewise
    // pass.
    QByteArray copy = bytes;
    QBuffer stream(&copy);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    EXPECT_EQ(Md5DigestToHex(Md5DigestOfStream(stream)), expected);

    // Updates of odd sizes cross the block buffer at every offset.
    Md5Context context;
    Md5Init(context);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    // Piece sizes run 1, 2, …, 97 and then start again at 1, so the first updates cover bytes 0,
    // 1–2 and 3–5, and the buffered count keeps changing. std::min clips the last piece to what
    // remains.
    for (std::size_t at = 0, piece = 1; at < std::size_t(bytes.size()); at += piece, piece = piece % 97 + 1)
        Md5Update(context, data + at, std::min(piece, std::size_t(bytes.size()) - at));
    Md5Digest digest;
    Md5Final(digest, context);
    EXPECT_EQ(Md5DigestToHex(digest), expected);
}

// 55 and 56 lie on either side of the length where the padding still fits in the last 64-byte
// block. 63, 64 and 65 lie around one full block. The rest lie around the 4096-byte stream reads
// or span several of them with a partial tail.
INSTANTIATE_TEST_SUITE_P(Blocks, Md5Sizes, ::testing::Values(55, 56, 63, 64, 65, 4095, 4096, 4097, 3 * 4096 + 17));

TEST(Md5Final, WipesTheContext)
{
    Md5Context context;
    Md5Init(context);
    Md5Update(context, reinterpret_cast<const std::uint8_t*>("secret"), 6);
    Md5Digest digest;
    Md5Final(digest, context);
    // A value-initialised context has every field zero; each field is compared to it after
    // Md5Final.
    const Md5Context empty{};
    EXPECT_EQ(context.state, empty.state);
    EXPECT_EQ(context.count, empty.count);
    EXPECT_EQ(context.buffer, empty.buffer);
}

TEST(Md5DigestOfStream, DigestsFromTheStartAndRestoresThePosition)
{
    QByteArray bytes = Pattern(5000);
    QBuffer stream(&bytes);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    // Starting at 1234 shows that the digest covers the whole buffer, not just what follows the
    // position, and that the position is put back.
    ASSERT_TRUE(stream.seek(1234));
    EXPECT_EQ(Md5DigestToHex(Md5DigestOfStream(stream)), OracleHexOf(bytes));
    EXPECT_EQ(stream.pos(), 1234);
}

// Fails every read after the first block.
class FailingStream : public QBuffer {
public:
    using QBuffer::QBuffer;

protected:
    // Any read that starts at 4096 or later fails, so the first block reads and a later one does
    // not.
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (pos() >= 4096)
            return -1;
        return QBuffer::readData(data, maxSize);
    }
};

TEST(Md5DigestOfStream, RestoresThePositionWhenReadingFails)
{
    QByteArray bytes = Pattern(10000);
    FailingStream stream(&bytes);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    ASSERT_TRUE(stream.seek(777));
    // The failure has to surface as Md5StreamError, with the position back at 777 even so.
    EXPECT_THROW(Md5DigestOfStream(stream), Md5StreamError);
    EXPECT_EQ(stream.pos(), 777);
}

TEST(Md5DigestOfStream, RefusesAStreamThatIsNotOpen)
{
    // A default QBuffer is never opened, so there is nothing to read.
    QBuffer stream;
    EXPECT_THROW(Md5DigestOfStream(stream), Md5StreamError);
}

TEST(Md5DigestToHex, WritesUpperCaseDigitsFirstByteFirst)
{
    // Only the first and last bytes are set, and the first has a zero high nibble. The expected
    // text thus shows byte order, two digits per byte, zero padding and upper case.
    Md5Digest digest{};
    digest[0] = 0x0A;
    digest[15] = 0xF1;
    EXPECT_EQ(Md5DigestToHex(digest), "0A0000000000000000000000000000F1");
}

}  // namespace
