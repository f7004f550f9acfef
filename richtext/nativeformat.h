#pragma once

#include "richtext/document.h"

#include <QByteArray>

#include <optional>

namespace richtext {

// The component's own form of a document, for the clipboard and for digests: the
// styles in use (numbered in the order of their first use) and every item, tables and
// picture bytes included. The same content always gives the same bytes, whatever
// numbers its styles had; the document information is not part of it.
QByteArray saveNative(const Document& document);

// Reads the native form; nothing when the bytes are not a whole, sound document.
std::optional<Document> loadNative(const QByteArray& bytes);

}  // namespace richtext
