#pragma once

#include "richtext/document.h"

#include <QString>

namespace richtext {

// The whole text of the items: CR LF before every item that starts a new paragraph or
// a new line (the first one excepted), tabs as they stand, pictures as nothing. A
// table stands as the text of its cells, row by row, each cell starting a new line.
QString documentText(const ItemList& items);

// Counts over a document, table cells included as if they were part of it.
struct TextStatistics {
    int words = 0;       // maximal runs of characters that are no word delimiters
    int characters = 0;  // the lengths of all texts; line and paragraph ends do not count
    int textParagraphs = 0;  // paragraphs holding text that is not blank
};

TextStatistics textStatistics(const ItemList& items);

// The delimiters between words: control characters, the blank, ( ) , . / : ; ? and
// the backslash.
bool isWordDelimiter(QChar c);

}  // namespace richtext
