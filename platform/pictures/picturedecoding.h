#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QImageReader;

namespace platform {

// How much of the memory a picture takes decoded both programs allow, in one place.
// A picture is counted at the bytes a pixel of the form it is decoded to, and at
// least at those of the form it is worked in: the bitmap and PNG encoders and the
// smooth scaling of the viewers work in 32 bits a pixel, and in 64 for more than 8
// bits a channel (16-bit grey included). The most a picture may take decoded to be
// decoded at all: the clipboard manager makes a bitmap file and a PNG file of what
// it decodes and its viewer scales it, so a picture of this size takes about twice
// as much at its peak.
inline constexpr qint64 pictureDecodeLimitBytes = qint64(512) << 20;

// The bytes a pixel of a picture decoded to that form is counted at. A form that is
// not known (the header does not tell it) counts as the least, four.
qint64 decodedBytesPerPixel(QImage::Format format);
// What a picture of that size, decoded to that form, takes.
qint64 decodedPictureBytes(QSize size, QImage::Format format);
// Whether a picture of that size and form may be decoded.
bool pictureDecodable(QSize size, QImage::Format format);
// Why a picture of that size and form is not decoded, with its size and what it
// would take.
QString pictureTooBigText(QSize size, QImage::Format format);

// Sets Qt's own limit of what one picture may take decoded to the same bound: the
// check of pictures whose header tells no size. Call once at program start.
void limitPictureDecoding();

// The picture the reader holds, decoded as the reader is set up (a scaled size, a
// clip rectangle); a null picture and the reason when it is not. A picture whose
// header gives a size beyond the limit is not decoded, and one that does not decode
// is named with the size its header gives. Decoding waits while the program's other
// threads decode as much as the limit allows, so a pool of threads never holds more
// than that decoded at once (a scaled read decodes the whole picture first).
QImage readBoundedPicture(QImageReader& reader, QString* problem = nullptr);
// The same for the file image of a picture (a clipboard's, a document's). A bitmap
// whose header Qt's reader refuses (it takes none beyond 16384 x 16384 pixels) is
// judged by the size its header gives all the same.
QImage readBoundedPicture(const QByteArray& file, QString* problem = nullptr);

// The pictures shown together (those of one document) share the bound of one
// picture: each is decoded only while those decoded before it leave room for it.
class SharedPictureBound {
public:
    // The picture as readBoundedPicture decodes it, or a null picture when it does
    // not decode or the room left is too small for it.
    QImage read(const QByteArray& file);
    // What the pictures decoded so far take.
    qint64 taken() const { return taken_; }

private:
    qint64 taken_ = 0;
};

}  // namespace platform
