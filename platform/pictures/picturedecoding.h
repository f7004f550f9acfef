#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QImageReader;

namespace platform {

// How much of the memory a picture takes decoded both programs allow, in one place.
// A picture is counted at four bytes a pixel whatever the depth of its file: the
// bitmap and PNG encoders and the smooth scaling of the viewers work in 32 bits.
inline constexpr qint64 decodedPictureBytesPerPixel = 4;
// The most a picture may take decoded to be decoded at all. The clipboard manager
// makes a bitmap file and a PNG file of what it decodes and its viewer scales it, so
// a picture of this size takes about twice as much at its peak.
inline constexpr qint64 pictureDecodeLimitBytes = qint64(512) << 20;

// What a picture of that size takes decoded.
qint64 decodedPictureBytes(QSize size);
// Whether a picture of that size may be decoded.
bool pictureDecodable(QSize size);
// Why a picture of that size is not decoded, with its size and what it would take.
QString pictureTooBigText(QSize size);

// Sets Qt's own limit of what one picture may take decoded to the same bound: the
// check of pictures whose header tells no size. Call once at program start.
void limitPictureDecoding();

// The picture the reader holds, decoded as the reader is set up (a scaled size, a
// clip rectangle); a null picture and the reason when it is not. A picture whose
// header gives a size beyond the limit is not decoded. Decoding waits while the
// program's other threads decode as much as the limit allows, so a pool of threads
// never holds more than that decoded at once (a scaled read decodes the whole
// picture first).
QImage readBoundedPicture(QImageReader& reader, QString* problem = nullptr);

}  // namespace platform
