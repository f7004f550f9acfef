/*
 * Converts between text and bytes on a system whose ANSI code page is UTF-8, falling back to
 * Windows-1252 for bytes that fail strict UTF-8 decoding. One 32-entry table for 0x80..0x9F serves
 * decoding directly and encoding by reverse search. File names are resolved by testing a path's
 * UTF-8 bytes first, then its Windows-1252 bytes, each with lstat.
 */
#include "platform/codepage/codepage.h"

#include <QStringDecoder>

#include <sys/stat.h>

#include <algorithm>
#include <iterator>

#include <optional>

namespace platform {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five unassigned bytes
// there map to the C1 controls of the same value, as Windows itself does.
constexpr char16_t windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

namespace {

std::optional<QString> strictUtf8(const QByteArray& bytes)
{
    // Stateless, so each call decodes the bytes alone, and an invalid or truncated sequence sets
    // the error flag.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

}  // namespace

bool isValidUtf8(const QByteArray& bytes)
{
    return strictUtf8(bytes).has_value();
}

QString decodeWindows1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        // Other bytes equal their Latin-1 code point; byte 0x85, for example, looks up
        // windows1252High[5].
        text.append(value >= 0x80 && value <= 0x9F ? QChar(windows1252High[value - 0x80])
                                                   : QChar(value));
    }
    return text;
}

QString decodeAnsi(const QByteArray& bytes)
{
    if (auto text = strictUtf8(bytes))
        return *text;
    return decodeWindows1252(bytes);
}

QByteArray encodeAnsi(const QString& text)
{
    return text.toUtf8();
}

std::optional<QByteArray> encodeWindows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar character : text) {
        const char16_t unit = character.unicode();
        // ASCII and 0xA0..0xFF keep their value as the byte; only other characters are searched in
        // the table.
        if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
            bytes.append(char(unit));
            continue;
        }
        const auto* high = std::find(std::begin(windows1252High), std::end(windows1252High), unit);
        if (high == std::end(windows1252High))
            return std::nullopt;
        // The table index gives the byte back: index 5 becomes 0x85.
        bytes.append(char(0x80 + (high - std::begin(windows1252High))));
    }
    return bytes;
}

namespace {

bool entryExists(const QByteArray& name)
{
    struct stat facts {};
    // lstat, so a dangling link still counts as existing; an empty name never does.
    return !name.isEmpty() && ::lstat(name.constData(), &facts) == 0;
}

// The bytes under which the file system holds the path; none when it holds neither.
std::optional<QByteArray> existingNameBytes(const QString& path)
{
    QByteArray utf8 = path.toUtf8();
    if (entryExists(utf8))
        return utf8;
    const std::optional<QByteArray> singleByte = encodeWindows1252(path);
    // Skipped when both forms are the same bytes, as for pure ASCII, since those were already
    // tested.
    if (singleByte && *singleByte != utf8 && entryExists(*singleByte))
        return *singleByte;
    return std::nullopt;
}

}  // namespace

QByteArray fileNameBytes(const QString& path)
{
    // A path found in neither form falls back to its UTF-8 bytes.
    return existingNameBytes(path).value_or(path.toUtf8());
}

bool fileNameExists(const QString& path)
{
    return existingNameBytes(path).has_value();
}

}  // namespace platform
