#pragma once

#include "platform/clipboard/clipboard.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

class QObject;

// What the copy of a stored text clip puts on the clipboard: the clip without its
// header lines, a plain-text clip as text, an ".rtf" clip as RTF, in our native
// form and as text. Nothing when the clip holds nothing to copy.
std::optional<platform::ClipboardContent> TextClipClipboardContent(const QString& fileName, const QByteArray& content);

// The same read from the clip file and handed to done, with the error met when it
// cannot be read (a VostrelCommon::FileIoError): a clip file above
// TextClipLoad::InlineBytes is read on a worker (a rich clip of megabytes takes
// seconds), with the busy cursor meanwhile, and done runs on the receiver's thread
// later, unless the receiver is gone; a smaller one is read at once.
struct TextClipContentRead {
    std::optional<platform::ClipboardContent> content;
    std::exception_ptr failure;
};
void ReadTextClipClipboardContentBeside(QObject* receiver, const QString& path,
                                        const std::function<void(const TextClipContentRead&)>& done);
// The same for content that make makes: at once when it is quick, else on a worker.
using TextClipContentMaker = std::function<std::optional<platform::ClipboardContent>()>;
void MakeTextClipClipboardContentBeside(QObject* receiver, bool quick, const TextClipContentMaker& make,
                                        const std::function<void(const TextClipContentRead&)>& done);
