/*
 * Computes MD5 digests of byte blocks, whole seekable streams and byte arrays, with hexadecimal
 * output. Md5Init, any number of Md5Update calls and then one Md5Final must run in that order on
 * one Md5Context. Md5Update gathers input into the context's 64-byte buffer and hands each full
 * block to Md5Transform. Md5Final pads the message, appends its length, writes the digest and
 * wipes the context, so the context needs Md5Init again before any reuse. Md5DigestOfStream drives
 * that sequence over a rewound stream, and Md5DigestToHex turns the 16 bytes into text.
 */
#include "clipboard-manager/md5.h"

#include <QBuffer>
#include <QIODevice>

#include <algorithm>

namespace {

// Shift amounts of the four rounds, four a round.
constexpr int S11 = 7, S12 = 12, S13 = 17, S14 = 22;
constexpr int S21 = 5, S22 = 9, S23 = 14, S24 = 20;
constexpr int S31 = 4, S32 = 11, S33 = 16, S34 = 23;
constexpr int S41 = 6, S42 = 10, S43 = 15, S44 = 21;

// One set bit followed by zeros; Md5Final uses up to 64 of these bytes to pad the message.
constexpr std::uint8_t Padding[64] = {0x80};

constexpr std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & y) | (~x & z); }
constexpr std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & z) | (y & ~z); }
constexpr std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
constexpr std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (x | ~z); }

// n must lie between 1 and 31, because a shift by 32 would be undefined. The shift constants above
// keep it between 4 and 23.
constexpr std::uint32_t RotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// One step of a round: a := b + ((a + f(b, c, d) + x + t) <<< s).
template <std::uint32_t (*Function)(std::uint32_t, std::uint32_t, std::uint32_t)>
void Step(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
          std::uint32_t t)
{
    // Each call site rotates the order of a, b, c and d, so successive steps update a different
    // chaining word in turn.
    a = RotateLeft(a + Function(b, c, d) + x + t, s) + b;
}

// Words are stored least significant byte first.
void Encode(std::uint8_t* output, const std::uint32_t* input, std::size_t length)
{
    // length counts bytes and must be a multiple of 4. For example, the word 0x12345678 becomes
    // the bytes 78 56 34 12.
    for (std::size_t i = 0, j = 0; j < length; ++i, j += 4) {
        output[j] = std::uint8_t(input[i]);
        output[j + 1] = std::uint8_t(input[i] >> 8);
        output[j + 2] = std::uint8_t(input[i] >> 16);
        output[j + 3] = std::uint8_t(input[i] >> 24);
    }
}

// This is the inverse of Encode. It reads each 4 bytes as one word, least significant byte first.
void Decode(std::uint32_t* output, const std::uint8_t* input, std::size_t length)
{
    for (std::size_t i = 0, j = 0; j < length; ++i, j += 4)
        output[i] = std::uint32_t(input[j]) | (std::uint32_t(input[j + 1]) << 8)
                    | (std::uint32_t(input[j + 2]) << 16) | (std::uint32_t(input[j + 3]) << 24);
}

// Message material must not linger in memory once a digest is done. Writes through
// a volatile pointer are never left out by the optimiser, unlike a plain memset on
// memory that is about to go out of scope.
void Wipe(void* memory, std::size_t length)
{
    volatile auto* bytes = static_cast<volatile std::uint8_t*>(memory);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = 0;
}

}  // namespace

void Md5Init(Md5Context& context)
{
    context.count = {0, 0};
    // These are the four starting chaining words that the MD5 standard fixes.
    context.state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
}

void Md5Update(Md5Context& context, const std::uint8_t* input, std::size_t length)
{
    // The bytes already waiting in the buffer: the bit count divided by 8, modulo 64.
    std::size_t index = (context.count[0] >> 3) & 0x3F;

    // The bit count is 64 bits wide, split across two words. The low word takes length times 8,
    // truncated to 32 bits. If it wraps past the old value, a carry goes into the high word, and
    // the high word also gets the bits shifted out, which is length >> 29.
    const auto bitsLow = std::uint32_t(length << 3);
    context.count[0] += bitsLow;
    if (context.count[0] < bitsLow)
        ++context.count[1];
    context.count[1] += std::uint32_t(std::uint64_t(length) >> 29);

    // Example: 100 bytes into an empty context. index is 0 and partLength is 64, so the first 64
    // bytes fill the buffer and are transformed. The loop skips, because 64 + 63 is not below 100,
    // and the last 36 bytes wait at buffer[0].
    const std::size_t partLength = 64 - index;
    std::size_t i = 0;
    if (length >= partLength) {
        std::copy_n(input, partLength, context.buffer.begin() + index);
        Md5Transform(context.state, context.buffer.data());
        for (i = partLength; i + 63 < length; i += 64)
            Md5Transform(context.state, input + i);
        index = 0;
    }
    // Whatever is left is fewer than 64 bytes, and it waits for the next call or for Md5Final. A
    // length of 0 copies nothing.
    std::copy_n(input + i, length - i, context.buffer.begin() + index);
}

void Md5Final(Md5Digest& digest, Md5Context& context)
{
    std::uint8_t bits[8];
    // The length is captured before padding, because the padding's own Md5Update calls raise the
    // count.
    Encode(bits, context.count.data(), 8);

    // Pad to 56 bytes modulo 64, then append the length from before the padding.
    const std::size_t index = (context.count[0] >> 3) & 0x3F;
    // Example: with 36 bytes waiting, 20 padding bytes bring the block to 56. With 60 waiting, 60
    // padding bytes reach 56 in the following block. The 8 length bytes then complete the final
    // block.
    const std::size_t padLength = index < 56 ? 56 - index : 120 - index;
    Md5Update(context, Padding, padLength);
    Md5Update(context, bits, 8);

    Encode(digest.data(), context.state.data(), 16);
    // The wipe covers the chaining words, the count and the buffer.
    Wipe(&context, sizeof context);
}

void Md5Transform(std::array<std::uint32_t, 4>& state, const std::uint8_t* block)
{
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint32_t x[16];
    Decode(x, block, 64);

    // Round 1
    Step<F>(a, b, c, d, x[0], S11, 0xd76aa478);
    Step<F>(d, a, b, c, x[1], S12, 0xe8c7b756);
    Step<F>(c, d, a, b, x[2], S13, 0x242070db);
    Step<F>(b, c, d, a, x[3], S14, 0xc1bdceee);
    Step<F>(a, b, c, d, x[4], S11, 0xf57c0faf);
    Step<F>(d, a, b, c, x[5], S12, 0x4787c62a);
    Step<F>(c, d, a, b, x[6], S13, 0xa8304613);
    Step<F>(b, c, d, a, x[7], S14, 0xfd469501);
    Step<F>(a, b, c, d, x[8], S11, 0x698098d8);
    Step<F>(d, a, b, c, x[9], S12, 0x8b44f7af);
    Step<F>(c, d, a, b, x[10], S13, 0xffff5bb1);
    Step<F>(b, c, d, a, x[11], S14, 0x895cd7be);
    Step<F>(a, b, c, d, x[12], S11, 0x6b901122);
    Step<F>(d, a, b, c, x[13], S12, 0xfd987193);
    Step<F>(c, d, a, b, x[14], S13, 0xa679438e);
    Step<F>(b, c, d, a, x[15], S14, 0x49b40821);

    // Round 2
    Step<G>(a, b, c, d, x[1], S21, 0xf61e2562);
    Step<G>(d, a, b, c, x[6], S22, 0xc040b340);
    Step<G>(c, d, a, b, x[11], S23, 0x265e5a51);
    Step<G>(b, c, d, a, x[0], S24, 0xe9b6c7aa);
    Step<G>(a, b, c, d, x[5], S21, 0xd62f105d);
    Step<G>(d, a, b, c, x[10], S22, 0x02441453);
    Step<G>(c, d, a, b, x[15], S23, 0xd8a1e681);
    Step<G>(b, c, d, a, x[4], S24, 0xe7d3fbc8);
    Step<G>(a, b, c, d, x[9], S21, 0x21e1cde6);
    Step<G>(d, a, b, c, x[14], S22, 0xc33707d6);
    Step<G>(c, d, a, b, x[3], S23, 0xf4d50d87);
    Step<G>(b, c, d, a, x[8], S24, 0x455a14ed);
    Step<G>(a, b, c, d, x[13], S21, 0xa9e3e905);
    Step<G>(d, a, b, c, x[2], S22, 0xfcefa3f8);
    Step<G>(c, d, a, b, x[7], S23, 0x676f02d9);
    Step<G>(b, c, d, a, x[12], S24, 0x8d2a4c8a);

    // Round 3
    Step<H>(a, b, c, d, x[5], S31, 0xfffa3942);
    Step<H>(d, a, b, c, x[8], S32, 0x8771f681);
    Step<H>(c, d, a, b, x[11], S33, 0x6d9d6122);
    Step<H>(b, c, d, a, x[14], S34, 0xfde5380c);
    Step<H>(a, b, c, d, x[1], S31, 0xa4beea44);
    Step<H>(d, a, b, c, x[4], S32, 0x4bdecfa9);
    Step<H>(c, d, a, b, x[7], S33, 0xf6bb4b60);
    Step<H>(b, c, d, a, x[10], S34, 0xbebfbc70);
    Step<H>(a, b, c, d, x[13], S31, 0x289b7ec6);
    Step<H>(d, a, b, c, x[0], S32, 0xeaa127fa);
    Step<H>(c, d, a, b, x[3], S33, 0xd4ef3085);
    Step<H>(b, c, d, a, x[6], S34, 0x04881d05);
    Step<H>(a, b, c, d, x[9], S31, 0xd9d4d039);
    Step<H>(d, a, b, c, x[12], S32, 0xe6db99e5);
    Step<H>(c, d, a, b, x[15], S33, 0x1fa27cf8);
    Step<H>(b, c, d, a, x[2], S34, 0xc4ac5665);

    // Round 4
    Step<I>(a, b, c, d, x[0], S41, 0xf4292244);
    Step<I>(d, a, b, c, x[7], S42, 0x432aff97);
    Step<I>(c, d, a, b, x[14], S43, 0xab9423a7);
    Step<I>(b, c, d, a, x[5], S44, 0xfc93a039);
    Step<I>(a, b, c, d, x[12], S41, 0x655b59c3);
    Step<I>(d, a, b, c, x[3], S42, 0x8f0ccc92);
    Step<I>(c, d, a, b, x[10], S43, 0xffeff47d);
    Step<I>(b, c, d, a, x[1], S44, 0x85845dd1);
    Step<I>(a, b, c, d, x[8], S41, 0x6fa87e4f);
    Step<I>(d, a, b, c, x[15], S42, 0xfe2ce6e0);
    Step<I>(c, d, a, b, x[6], S43, 0xa3014314);
    Step<I>(b, c, d, a, x[13], S44, 0x4e0811a1);
    Step<I>(a, b, c, d, x[4], S41, 0xf7537e82);
    Step<I>(d, a, b, c, x[11], S42, 0xbd3af235);
    Step<I>(c, d, a, b, x[2], S43, 0x2ad7d2bb);
    Step<I>(b, c, d, a, x[9], S44, 0xeb86d391);

    // Adding the block's result onto the incoming state carries it into the next block.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;

    Wipe(x, sizeof x);
}

namespace {

// Puts the stream back where the caller had it, however the digest ends.
class PositionKeeper {
public:
    // The position is captured at construction and restored on destruction, including when a later
    // step throws.
    explicit PositionKeeper(QIODevice& stream) : stream_(stream), position_(stream.pos()) {}
    ~PositionKeeper() { stream_.seek(position_); }
    PositionKeeper(const PositionKeeper&) = delete;
    PositionKeeper& operator=(const PositionKeeper&) = delete;

private:
    QIODevice& stream_;
    qint64 position_;
};

}  // namespace

Md5Digest Md5DigestOfStream(QIODevice& stream)
{
    // Sequential streams cannot seek back to byte 0 or back to the caller's position, so they are
    // refused before anything is read.
    if (!stream.isReadable() || stream.isSequential())
        throw Md5StreamError("The stream cannot be read from its start");

    Md5Context context;
    Md5Init(context);
    // The keeper is created before seek(0), so a failing rewind still restores the caller's
    // position.
    const PositionKeeper keeper(stream);
    const qint64 size = stream.size();
    if (!stream.seek(0))
        throw Md5StreamError("The stream cannot be rewound");

    std::uint8_t block[4096];
    qint64 total = 0;
    qint64 read = 0;
    // The loop ends once the byte count matches the size taken before the rewind, or when read
    // returns 0 at the end or -1 on error.
    while (total != size && (read = stream.read(reinterpret_cast<char*>(block), sizeof block)) > 0) {
        Md5Update(context, block, std::size_t(read));
        total += read;
    }
    Wipe(block, sizeof block);

    Md5Digest digest;
    // This runs before the error check, so the context is wiped even when the read failed.
    Md5Final(digest, context);
    if (read < 0)
        throw Md5StreamError("The stream cannot be read");
    return digest;
}

QString Md5DigestToHex(const Md5Digest& digest)
{
    // Example: the byte 0x3A gives "3A", high nibble first.
    static constexpr char Digits[] = "0123456789ABCDEF";
    QString hex;
    hex.reserve(32);
    for (const std::uint8_t byte : digest) {
        hex.append(QLatin1Char(Digits[byte >> 4]));
        hex.append(QLatin1Char(Digits[byte & 0x0F]));
    }
    return hex;
}

QString Md5HexOf(const QByteArray& bytes)
{
    // A QBuffer over the bytes is readable and random access once opened, so it passes the checks
    // in Md5DigestOfStream.
    QBuffer stream;
    stream.setData(bytes);
    stream.open(QIODevice::ReadOnly);
    return Md5DigestToHex(Md5DigestOfStream(stream));
}
