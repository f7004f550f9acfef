#pragma once

#include <QString>

// The status line of the selected text clip: where it came from, as HTML. Every
// value is escaped; a page address becomes a link around the document (its target
// quoted) only when it is known, with the picture of a link in front of it.
struct TextClipSourceLine {
    QString html;
    QString address;  // the link's address, empty when the document is not linked
};

TextClipSourceLine TextClipSourceLineOf(const QString& program, const QString& document, const QString& address,
                                        const QString& linkPicture);
