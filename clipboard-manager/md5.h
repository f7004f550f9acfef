#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

class QIODevice;

// The MD5 message digest (RFC 1321). The repeat tests of the clipboard intake
// compare the digests of pictures and texts as 32 upper-case hexadecimal digits.

using Md5Digest = std::array<std::uint8_t, 16>;

// The running state of one digest: the four chaining words A, B, C, D, the message
// length in bits (low word first) and the block that is still being filled.
struct Md5Context {
    std::array<std::uint32_t, 4> state{};
    std::array<std::uint32_t, 2> count{};
    std::array<std::uint8_t, 64> buffer{};
};

// Raised when a stream cannot be read from its start to its end.
class Md5StreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void Md5Init(Md5Context& context);
void Md5Update(Md5Context& context, const std::uint8_t* input, std::size_t length);
// Pads the message, appends its length and gives the digest; the context is wiped.
void Md5Final(Md5Digest& digest, Md5Context& context);
// Runs one 64-byte block through the four rounds.
void Md5Transform(std::array<std::uint32_t, 4>& state, const std::uint8_t* block);

// The digest of the whole stream from its first byte, read in blocks of 4096 bytes.
// The stream's position is the same afterwards, also when reading fails.
// Throws Md5StreamError when the stream cannot be rewound or read.
Md5Digest Md5DigestOfStream(QIODevice& stream);

// 32 upper-case hexadecimal digits, two a byte, first byte first.
QString Md5DigestToHex(const Md5Digest& digest);

// The digest of the bytes as those digits.
QString Md5HexOf(const QByteArray& bytes);
