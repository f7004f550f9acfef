/*
 * Builds the bytes of a PNG file without holding the whole picture: signature, an IHDR chunk, a
 * single IDAT chunk with every row deflated as it is produced, and IEND. The caller's callback
 * fills one reused row buffer at a time, so besides the compressed output only that row and the
 * one above it are kept.
 */
#include "tests/x11/support/bigpng.h"

#include <QtEndian>

#include <zlib.h>

#include <vector>

namespace x11test {

namespace {

// A chunk is its data length (four bytes, big-endian, counting the data only), its type, the data,
// then a CRC-32 over type and data; start marks where that CRC begins.
void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    char number[4];
    qToBigEndian<quint32>(quint32(data.size()), number);
    png.append(number, 4);
    const qsizetype start = png.size();
    png.append(type, 4);
    png.append(data);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.constData() + start), uInt(png.size() - start));
    qToBigEndian<quint32>(quint32(crc), number);
    png.append(number, 4);
}

}  // namespace

QByteArray bigPng(QSize size, PngColours colours, const PngRow& row)
{
    // Grey is 1 channel, Colour 3, and anything else 4.
    const int channels = colours == PngColours::Grey ? 1 : colours == PngColours::Colour ? 3 : 4;
    const qsizetype rowBytes = qsizetype(size.width()) * channels;
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(size.width()), header.data());
    qToBigEndian<quint32>(quint32(size.height()), header.data() + 4);
    header[8] = 8;  // bits a channel
    // PNG colour types: 0 grey, 2 red-green-blue, 6 red-green-blue with alpha.
    header[9] = char(channels == 1 ? 0 : channels == 3 ? 2 : 6);  // grey, red-green-blue, with alpha
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);

    // Each row is stored as its difference to the row above (the "up" filter): rows
    // that change little make long runs, which compress fast.
    z_stream stream{};
    // Window bits 15 give the zlib wrapper that IDAT data needs; Z_RLE looks only for runs of one
    // repeated byte, the quickest kind of match.
    deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15, 9, Z_RLE);
    // above starts as zeros, as PNG treats the row above the first, so the first row is stored as
    // its own bytes.
    std::vector<uchar> above(rowBytes, 0), pixels(rowBytes), filtered(rowBytes + 1);
    QByteArray compressed;
    std::vector<uchar> out(1 << 20);
    // Deflate is called again while it filled the whole 1 MiB buffer, since more output may be
    // waiting; a call that leaves room has given all it had.
    const auto drain = [&](int flush) {
        do {
            stream.next_out = out.data();
            stream.avail_out = uInt(out.size());
            deflate(&stream, flush);
            compressed.append(reinterpret_cast<const char*>(out.data()), qsizetype(out.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    };
    for (int y = 0; y < size.height(); ++y) {
        row(y, pixels.data());
        // Filter type 2 is "up", stated in the first byte of every stored row.
        filtered[0] = 2;
        for (qsizetype i = 0; i < rowBytes; ++i)
            filtered[i + 1] = uchar(pixels[i] - above[i]);
        // After the swap pixels holds the older row, which the callback must overwrite in full on
        // the next call.
        above.swap(pixels);
        stream.next_in = filtered.data();
        stream.avail_in = uInt(filtered.size());
        drain(Z_NO_FLUSH);
    }
    // Z_FINISH flushes what is left together with the zlib trailer.
    drain(Z_FINISH);
    deflateEnd(&stream);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", {});
    return png;
}

}  // namespace x11test
