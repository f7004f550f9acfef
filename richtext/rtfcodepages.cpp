/*
 * Maps the code pages and font charsets that RTF names to text decoders, and turns a Unicode
 * character back into a fallback byte for the writer. decodeCodePage handles UTF-8 and the symbol
 * page itself and hands the pages listed in decoderName to QStringDecoder. Everything else, 1252
 * included, is decoded as Windows-1252. encodeFallback inverts that same Windows-1252 decoding.
 */
#include "richtext/rtfcodepages.h"

#include "platform/codepage/codepage.h"

#include <QHash>
#include <QStringDecoder>

namespace richtext {

namespace {

// The value codePageOfCharset gives for charset 2. No decoder name carries it, so isKnownCodePage
// and decodeCodePage test for it themselves.
constexpr int symbolCodePage = 42;

// Qt codec names for the pages QStringDecoder decodes. Returns nullptr both for unknown pages and
// for 1252, 65001 and the symbol page, which decodeCodePage handles without a name.
const char* decoderName(int codePage)
{
    switch (codePage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 852: return "IBM852";
    case 866: return "IBM866";
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 1250: return "windows-1250";
    case 1251: return "windows-1251";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 1258: return "windows-1258";
    case 10000: return "macintosh";
    default: return nullptr;
    }
}

}  // namespace

bool isKnownCodePage(int codePage)
{
    // The reader ignores \ansicpg and \cpg for a page outside this set, so the page in force
    // before stays.
    return codePage == 1252 || codePage == 65001 || codePage == symbolCodePage || decoderName(codePage) != nullptr;
}

int codePageOfCharset(int charset)
{
    // A charset without an entry gives 0, which the reader treats like a font without \fcharset:
    // the document's \ansicpg page applies.
    switch (charset) {
    case 0: return 1252;
    case 2: return symbolCodePage;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;  // the document's code page
    }
}

QString decodeCodePage(const QByteArray& bytes, int codePage)
{
    if (codePage == 65001)
        return QString::fromUtf8(bytes);
    if (codePage == symbolCodePage) {
        // Symbol fonts draw their own glyphs; the one that matters in running text is
        // the bullet that lists are made of.
        QString text = QString::fromLatin1(bytes);
        text.replace(QChar(0xB7), QChar(0x2022));
        return text;
    }
    // When Qt has no codec for the name (isValid is false), the bytes fall through to Windows-1252
    // instead of failing.
    if (const char* name = decoderName(codePage)) {
        QStringDecoder decoder(name);
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return platform::decodeWindows1252(bytes);
}

char encodeFallback(QChar c)
{
    // Built once. Each byte from 0x80 to 0xFF is decoded as Windows-1252 and the resulting
    // character is mapped back to that byte, so encoding exactly inverts the decoder for those
    // characters.
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> map;
        for (int value = 0x80; value <= 0xFF; ++value) {
            const QString decoded = platform::decodeWindows1252(QByteArray(1, char(value)));
            map.insert(decoded[0].unicode(), char(value));
        }
        return map;
    }();
    // ASCII needs no table. Any other character missing from the table, such as one only UTF-8
    // could carry, becomes '?'.
    if (c.unicode() < 0x80)
        return char(c.unicode());
    return table.value(c.unicode(), '?');
}

}  // namespace richtext
