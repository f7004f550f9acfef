#pragma once

#include "richtext/document.h"

#include "platform/clipboard/clipboard.h"

#include <functional>
#include <optional>

namespace richtext {

// Plain text as a document: every line a paragraph in text style 0.
Document documentFromPlainText(const QString& text);

// The forms a paste can take its content from, each read only when asked; nothing
// when the source does not offer it.
struct PasteForms {
    std::function<std::optional<QByteArray>()> nativeRichText;
    std::function<std::optional<QByteArray>()> richText;
    std::function<std::optional<QString>()> text;
};

// The document of the first form with content, in the order every paste takes:
// our native form, then RTF, then plain text. A form that reads as an empty
// document does not hide the forms after it. Nothing when no form has content.
std::optional<Document> documentFromForms(const PasteForms& forms);

// What the clipboard holds as a document, as documentFromForms takes it. The caller
// opens and closes the clipboard around it.
std::optional<Document> documentFromClipboard(const platform::Clipboard& clipboard);

// Adds the clipboard's content at the end of the document, its styles as needed.
// Returns whether something was inserted.
bool insertFromClipboard(Document& document, const platform::Clipboard& clipboard);

// A document as clipboard content: RTF, the native form and its text, or its text only.
platform::ClipboardContent clipboardContentOf(const Document& document, bool richFormats);

}  // namespace richtext
