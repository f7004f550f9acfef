#pragma once

#include <QImage>
#include <QString>

namespace platform {

// Writes the picture as a GIF file of at most 256 colours (dithered when it holds
// more); false when the file could not be written.
bool writeGif(const QImage& picture, const QString& path);

}  // namespace platform
