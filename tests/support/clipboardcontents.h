#pragma once

// What a test puts on a fake clipboard: one kind of content at a time.

#include "platform/clipboard/clipboard.h"

#include <QImage>
#include <QString>
#include <QStringList>

inline QImage picture(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

inline platform::ClipboardContent text(const QString& value)
{
    platform::ClipboardContent content;
    content.text = value;
    return content;
}

inline platform::ClipboardContent image(const QImage& value)
{
    platform::ClipboardContent content;
    content.image = value;
    return content;
}

inline platform::ClipboardContent files(const QStringList& paths)
{
    platform::ClipboardContent content;
    content.files = paths;
    return content;
}
