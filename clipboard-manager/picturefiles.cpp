#include "clipboard-manager/picturefiles.h"

#include <QBuffer>

namespace {

// A middle compression level: about twice as fast as the encoder's default for a
// few percent more bytes, so large pictures reach the history quickly.
constexpr int pngQuality = 50;

QByteArray encoded(const QImage& picture, const char* format, int quality, const char* failure)
{
    QByteArray bytes;
    QBuffer stream(&bytes);
    stream.open(QIODevice::WriteOnly);
    if (!picture.save(&stream, format, quality) || bytes.isEmpty())
        throw PictureEncodingError(failure);
    return bytes;
}

}  // namespace

QByteArray bitmapFileImage(const QImage& picture)
{
    return encoded(picture, "BMP", -1, "The picture cannot be encoded as a bitmap.");
}

QByteArray pngFileImage(const QImage& picture)
{
    return encoded(picture, "PNG", pngQuality, "The picture cannot be encoded as PNG.");
}
