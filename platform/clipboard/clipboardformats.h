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

// Password managers offer this target beside a password they put on the clipboard,
// with this data, so that no clipboard history keeps it.
inline constexpr char secretHintTarget[] = "x-kde-passwordManagerHint";
inline constexpr char secretHintData[] = "secret";

// Plain text as X11 programs take it: every line ends with LF alone. Our stored
// clips and documents end lines with CR LF, which would paste as stray CRs.
QString x11PlainText(QString text);

// The raster picture targets among the offered ones, in reading order: PNG, BMP,
// JPEG first, then any other raster format Qt decodes (not GIF, TIFF or vector).
QStringList rasterTargets(const QStringList& offered);

// What a list of URIs holds: the local paths in its order, each with the bytes of
// its name as the URI gives them (a name that is not UTF-8 as its Windows-1252
// reading, see fileNameBytes), and how many entries name no local file.
struct FileListEntries {
    QStringList files;
    int notLocal = 0;
};
// The entries of a "text/uri-list": nothing unless at least one entry is a file
// URI. A list of web addresses alone is no file list.
std::optional<FileListEntries> filesFromUriList(const QByteArray& uriList);
// The entries of "x-special/gnome-copied-files" ("copy" or "cut", then URIs).
std::optional<FileListEntries> filesFromGnomeCopiedFiles(const QByteArray& data);
// A "text/uri-list" naming each file by the bytes of its name.
QByteArray uriListOf(const QStringList& files);

// The bits per pixel in the header of a BMP file image, when it has one.
std::optional<int> bmpBitDepth(const QByteArray& bmp);

}  // namespace platform
