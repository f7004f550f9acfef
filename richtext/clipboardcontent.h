#pragma once

#include "richtext/document.h"

#include "platform/clipboard/clipboard.h"

#include <optional>

namespace richtext {

// Plain text as a document: every line a paragraph in text style 0.
Document documentFromPlainText(const QString& text);

// What the clipboard holds as a document: our native form first, then RTF, then plain
// text; nothing when it holds none of them (or only an empty text). The caller opens
// and closes the clipboard around it.
std::optional<Document> documentFromClipboard(const platform::Clipboard& clipboard);

// Adds the clipboard's content at the end of the document, its styles as needed.
// Returns whether something was inserted.
bool insertFromClipboard(Document& document, const platform::Clipboard& clipboard);

// A document as clipboard content: RTF, the native form and its text, or its text only.
platform::ClipboardContent clipboardContentOf(const Document& document, bool richFormats);

}  // namespace richtext
