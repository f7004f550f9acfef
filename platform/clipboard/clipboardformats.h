#pragma once

#include "platform/clipboard/clipboard.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace platform {

// How clipboard kinds are carried by X11 targets (MIME names as Qt reports them).
// Targets are listed in the order they are read.
QStringList targetsOf(ClipboardFormat format);

// The MIME name of our rich-text component's own document form on the clipboard.
inline constexpr char nativeRichTextTarget[] = "application/x-vostrel-richtext";

// Plain text as X11 programs take it: every line ends with LF alone. Our stored
// clips and documents end lines with CR LF, which would paste as stray CRs.
QString x11PlainText(QString text);

// The raster picture targets among the offered ones, in reading order: PNG, BMP,
// JPEG first, then any other raster format Qt decodes (not GIF, TIFF or vector).
QStringList rasterTargets(const QStringList& offered);

// The local paths of a "text/uri-list": nothing unless every entry is a file URI.
std::optional<QStringList> filesFromUriList(const QByteArray& uriList);
// The local paths of "x-special/gnome-copied-files" ("copy" or "cut", then URIs).
std::optional<QStringList> filesFromGnomeCopiedFiles(const QByteArray& data);
QByteArray uriListOf(const QStringList& files);

// The bits per pixel in the header of a BMP file image, when it has one.
std::optional<int> bmpBitDepth(const QByteArray& bmp);

}  // namespace platform
