#pragma once

#include "platform/clipboard/clipboard.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What the copy of a stored text clip puts on the clipboard: the clip without its
// header lines, a plain-text clip as text, an ".rtf" clip as RTF, in our native
// form and as text. Nothing when the clip holds nothing to copy.
std::optional<platform::ClipboardContent> TextClipClipboardContent(const QString& fileName, const QByteArray& content);

// The same from the clip file. Throws VostrelCommon::FileIoError when it cannot be
// read.
std::optional<platform::ClipboardContent> ReadTextClipClipboardContent(const QString& path);
