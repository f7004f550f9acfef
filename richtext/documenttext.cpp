/*
 * Flattens item lists to plain text with CR LF line ends, and counts words, characters and
 * paragraphs over them. appendText recurses into table cells and carries an at-start flag along
 * each list, so no line end comes before a list's first item. textStatistics counts words over
 * that flattened text, and then walks the items again for characters and non-blank paragraphs.
 */
#include "richtext/documenttext.h"

namespace richtext {

namespace {

const QString lineEnd = QStringLiteral("\r\n");

// Each cell starts with a flag of its own, so its first item adds no line end; the break between
// cells comes from firstCell instead. "a" followed by a one-row table of "b" and "c" gives "a", CR
// LF, "b", CR LF, "c".
void appendText(const ItemList& items, QString& text, bool& atStart)
{
    for (const Item& item : items) {
        if (item.startsLine() && !atStart)
            text += lineEnd;
        atStart = false;
        if (const TextItem* textItem = item.text()) {
            text += textItem->text;
        } else if (const TableItem* table = item.table()) {
            bool firstCell = true;
            for (const TableRow& row : table->rows) {
                for (const auto& cell : row) {
                    if (!cell)
                        continue;
                    if (!firstCell)
                        text += lineEnd;
                    firstCell = false;
                    bool cellAtStart = true;
                    appendText(cell->items, text, cellAtStart);
                }
            }
        }
    }
}

void countParagraphsAndCharacters(const ItemList& items, TextStatistics& statistics)
{
    // Reset at each paragraph start, so a paragraph is counted once, at its first text that is not
    // blank. Texts of blanks only add characters but no paragraph.
    bool paragraphCounted = false;
    for (const Item& item : items) {
        if (item.startsParagraph())
            paragraphCounted = false;
        if (const TextItem* text = item.text()) {
            statistics.characters += int(text->text.size());
            if (!paragraphCounted && !text->text.trimmed().isEmpty()) {
                ++statistics.textParagraphs;
                paragraphCounted = true;
            }
        } else if (const TableItem* table = item.table()) {
            for (const TableRow& row : table->rows) {
                for (const auto& cell : row) {
                    if (cell)
                        countParagraphsAndCharacters(cell->items, statistics);
                }
            }
        }
    }
}

}  // namespace

QString documentText(const ItemList& items)
{
    QString text;
    bool atStart = true;
    appendText(items, text, atStart);
    return text;
}

bool isWordDelimiter(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'(':
    case u')':
    case u',':
    case u'.':
    case u'/':
    case u':':
    case u';':
    case u'?':
    case u'\\':
        return true;
    default:
        return c.unicode() < 32;
    }
}

TextStatistics textStatistics(const ItemList& items)
{
    TextStatistics statistics;
    bool inWord = false;
    // A word starts at every non-delimiter that follows a delimiter or the start of the text. CR
    // and LF are below 32, so line ends also separate words.
    for (const QChar c : documentText(items)) {
        const bool delimiter = isWordDelimiter(c);
        if (!delimiter && !inWord)
            ++statistics.words;
        inWord = !delimiter;
    }
    countParagraphsAndCharacters(items, statistics);
    return statistics;
}

}  // namespace richtext
