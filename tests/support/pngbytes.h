#pragma once

// A picture as the bytes of a PNG file, as the clipboard and the clip files hold it.

#include <QBuffer>
#include <QByteArray>
#include <QImage>

inline QByteArray pngOf(const QImage& picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}
