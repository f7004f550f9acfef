#pragma once

#include <QByteArray>
#include <QImage>

#include <stdexcept>

// A picture clip in the two file forms the clipboard manager makes of it.

// Raised when a picture cannot be encoded; an empty result would look like a
// valid, and always the same, picture to every digest.
class PictureEncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The picture in the bitmap file format: what the repeat tests digest and what the
// clip information gives as its memory size.
QByteArray bitmapFileImage(const QImage& picture);

// The picture as the PNG file of an image clip.
QByteArray pngFileImage(const QImage& picture);
