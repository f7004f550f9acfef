#pragma once

#include "richtext/document.h"

#include <QByteArray>

#include <optional>

namespace richtext {

// Reads an RTF document. Its text and paragraph styles are added as needed to a copy
// of the given style sheet: the same formatting always maps to the same style number,
// and formatting equal to an existing style takes that style. The information group's
// title, author and comments become the document information.
//
// The reader is tolerant: unknown control words and destinations are skipped, and
// damaged input (unbalanced braces, a truncated file, bad hexadecimal digits, a \bin
// longer than the file, nesting deeper than any writer produces) still gives the
// document read so far. Memory and time grow with the size of the input only.
// Nothing is returned when the bytes are not RTF at all.
std::optional<Document> readRtf(const QByteArray& rtf, const StyleSheet& styles = StyleSheet());

}  // namespace richtext
