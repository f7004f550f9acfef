#pragma once

#include "richtext/textstyles.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>
#include <variant>

namespace richtext {

struct Item;
// The content of a document or of a table cell: items in paragraphs.
using ItemList = QList<Item>;

// A run of text in one text style. Its text holds no line or paragraph breaks; those
// are the flags of the items.
struct TextItem {
    QString text;
    int style = 0;
    QString tag;  // the target when the style is a hyperlink style

    bool operator==(const TextItem& other) const = default;
};

enum class PictureFormat { Png, Jpeg, Opaque };

// A picture with the bytes it came with: PNG and JPEG stay what they are. Any other
// kind (a metafile, a device-dependent bitmap) is opaque: kept as the RTF picture
// type that named it, with its parameter and its own extent, and written back as it
// was read.
// The RTF picture types read as opaque pictures. The type goes back into RTF as a
// control word, so no other is ever kept.
const QList<QByteArray>& opaquePictureTypes();
bool isOpaquePictureType(QByteArrayView type);
// The type RTF assumes for a picture that names none.
inline constexpr char assumedOpaquePictureType[] = "wmetafile";

struct PictureItem {
    PictureFormat format = PictureFormat::Png;
    QByteArray data;
    QSize size;  // as shown, in twips; empty: the picture's own size
    QByteArray opaqueType;  // one of opaquePictureTypes(); empty for PNG and JPEG
    int opaqueTypeParameter = -1;  // -1: the type word has none
    QSize opaqueExtent;  // the picture's own extent as RTF gives it (\picw, \pich)

    bool operator==(const PictureItem& other) const = default;
};

// Wider tables than any word processor makes are not kept as such: the cells beyond
// this count would only cost memory (a damaged file could ask for millions).
inline constexpr int maximumTableColumns = 64;

struct TableCell {
    ItemList items;  // a document of its own, sharing the style sheet of the table's document
    int width = 0;   // twips; 0: no width of its own
    int columnSpan = 1;
    int rowSpan = 1;

    // Compared where Item is complete (below).
    bool operator==(const TableCell& other) const;
};

// A cell that is absent is covered by a merged cell to its left or above.
using TableRow = QList<std::optional<TableCell>>;

struct TableItem {
    QList<TableRow> rows;

    int columnCount() const;
    bool operator==(const TableItem& other) const;
};

// One item of a document. An item that does not continue the paragraph of the item
// before it starts a new paragraph; an item that continues it may start a new line
// inside it. A table is always a paragraph of its own.
struct Item {
    std::variant<TextItem, PictureItem, TableItem> content;
    int paragraphStyle = 0;
    bool continuesParagraph = false;
    bool lineBreakBefore = false;

    TextItem* text() { return std::get_if<TextItem>(&content); }
    const TextItem* text() const { return std::get_if<TextItem>(&content); }
    PictureItem* picture() { return std::get_if<PictureItem>(&content); }
    const PictureItem* picture() const { return std::get_if<PictureItem>(&content); }
    TableItem* table() { return std::get_if<TableItem>(&content); }
    const TableItem* table() const { return std::get_if<TableItem>(&content); }
    bool startsParagraph() const { return !continuesParagraph; }
    bool startsLine() const { return !continuesParagraph || lineBreakBefore; }

    bool operator==(const Item& other) const = default;
};

inline bool TableCell::operator==(const TableCell& other) const
{
    return items == other.items && width == other.width && columnSpan == other.columnSpan && rowSpan == other.rowSpan;
}

inline bool TableItem::operator==(const TableItem& other) const
{
    return rows == other.rows;
}

Item textItem(const QString& text, int style = 0, const QString& tag = QString());

// The document parameters an RTF file carries in its information group.
struct DocumentInfo {
    QString title;
    QString author;
    QString comments;

    bool isEmpty() const { return title.isEmpty() && author.isEmpty() && comments.isEmpty(); }
    bool operator==(const DocumentInfo& other) const = default;
};

// A whole document. It is a value: copies are deep and independent.
struct Document {
    StyleSheet styles;
    ItemList items;
    DocumentInfo info;

    // Empties the document and its information; the styles stay.
    void clear();
    bool operator==(const Document& other) const = default;
};

// Whether an item is a hyperlink: a text item whose text style is a jump style.
bool isHyperlink(const StyleSheet& styles, const Item& item);

// Calls visit(items) for the list and for the items of every table cell inside it.
template<typename List, typename Visit>
void forEachItemList(List& items, Visit visit)
{
    visit(items);
    for (auto& item : items) {
        if (auto* table = item.table()) {
            for (auto& row : table->rows) {
                for (auto& cell : row) {
                    if (cell)
                        forEachItemList(cell->items, visit);
                }
            }
        }
    }
}

// Deletes the text and paragraph styles that no item uses (standard styles and
// style 0 stay) and renumbers the items, table cells included.
void deleteUnusedStyles(Document& document);

// Puts a list of items from anywhere into the shape every part of the component
// relies on: style numbers inside the sheet, no paragraph continued across a table
// or from nothing, one paragraph style for each paragraph, no line breaks inside
// text, tables with rows of equal length and spans that fit.
void normalizeItems(ItemList& items, const StyleSheet& styles);

// The items of another document with their styles added to the target sheet as
// needed: a style equal to an existing one (its name included) takes that number.
ItemList importItems(StyleSheet& target, const Document& source);

// Adds the content of another document at the end of this one.
void appendDocument(Document& target, const Document& source);

// The items from the start of a list up to about this many characters of text (a
// picture counts as one, the text of a table's cells as theirs): a long text is cut,
// a table keeps its first rows. *cut tells whether anything was left out.
ItemList leadingItems(const ItemList& items, int characters, bool* cut);

// The items of the first lines of a list: every paragraph, every line break inside one
// and every table starts a line. *cut tells whether anything was left out.
ItemList leadingLines(const ItemList& items, qsizetype lines, bool* cut);

}  // namespace richtext
