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

// A document written as RTF but for its information group, which is added when the
// whole is asked for: the long part of writing a big document can be done before
// its information is known (writeRtf is WrittenRtf(document).with(document.info)).
class WrittenRtf {
public:
    explicit WrittenRtf(const Document& document);
    QByteArray with(const DocumentInfo& info, bool withInformation = true) const;

private:
    QByteArray head_;  // the header with the font and colour tables
    QByteArray body_;  // the content after the first line
};

}  // namespace richtext
