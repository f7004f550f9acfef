#pragma once

#include "richtext/document.h"

#include <QByteArray>

namespace richtext {

// Writes a document as RTF. The header, the font and colour tables and the
// information group (\author, \title and \doccomm, each only when not empty) stand
// on the first line: nothing before the first CR LF contains a line break, so readers
// of the first line find the document information there. Characters beyond ASCII
// are written as \uN with a Windows-1252 fallback, pictures as PNG or JPEG blips (an
// opaque picture as it was read), hyperlinks as HYPERLINK fields.
QByteArray writeRtf(const Document& document, bool withInformation = true);

}  // namespace richtext
