#pragma once

// A picture as the bytes of a PNG file, as the clipboard and the clip files hold it.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QtEndian>

inline QByteArray pngOf(const QImage& picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// A whole PNG file (every chunk and checksum in order) whose header claims a picture
// of that size, with the pixels of a small one of that form (which sets the depth and
// channels of the file): decoding it fails, so a picture that was shown or taken from
// it was never decoded.
inline QByteArray pngClaimingSize(QSize claimed, QImage::Format format = QImage::Format_RGB32)
{
    QImage small(4, 4, format);
    small.fill(qRgb(10, 20, 30));
    QByteArray png = pngOf(small);
    // The header chunk follows the 8-byte signature: length, "IHDR", width, height, ...
    qToBigEndian<quint32>(quint32(claimed.width()), png.data() + 16);
    qToBigEndian<quint32>(quint32(claimed.height()), png.data() + 20);
    // Its checksum covers the type and the 13 bytes of data.
    quint32 crc = 0xFFFFFFFFu;
    for (int i = 12; i < 12 + 4 + 13; ++i) {
        crc ^= quint8(png[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    qToBigEndian<quint32>(crc ^ 0xFFFFFFFFu, png.data() + 29);
    return png;
}
