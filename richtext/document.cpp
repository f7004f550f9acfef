/*
 * Keeps item lists in the shape the rest of the component relies on, and moves, trims and
 * renumbers them. normalizeList and normalizeTable call each other down through nested tables.
 * normalizeList settles style numbers, paragraph continuation and line breaks for each item, and
 * normalizeTable squares the rows and works out which positions merged cells cover before it
 * normalizes each cell's items. deleteUnusedStyles and importItems both walk every list, cells
 * included, through forEachItemList to renumber styles. leadingItems and leadingLines cut a
 * leading part of a list, by a character budget or by a count of lines.
 */
#include "richtext/document.h"

#include <QHash>

#include <algorithm>

namespace richtext {

namespace {

// The four characters that can break a line; normalizeList turns each of them into a blank,
// because the text of a TextItem must hold no breaks.
bool isLineBreakCharacter(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Declared ahead because normalizeList and normalizeTable recurse into each other through the
// items of table cells.
void normalizeTable(TableItem& table, const StyleSheet& styles);

void normalizeList(ItemList& items, const StyleSheet& styles)
{
    // Built anew rather than cut in place, so that dropping many items stays linear.
    ItemList normalized;
    normalized.reserve(items.size());
    // Carries the style of a paragraph's first item to every item that continues it: items with
    // paragraph styles 2 (starting) and 5 (continuing) both end up with 2.
    int paragraphStyle = 0;
    bool nothingToContinue = true;  // before the first item, and after a table
    for (Item& item : items) {
        // A paragraph style number outside the sheet falls back to 0, and so does a text style
        // number below.
        if (item.paragraphStyle < 0 || item.paragraphStyle >= styles.paragraphStyleCount())
            item.paragraphStyle = 0;
        // No item may continue a paragraph when there is no item before it, when the item before
        // is a table, or when the item is itself a table, so every table stands as a paragraph of
        // its own.
        if (nothingToContinue || item.table())
            item.continuesParagraph = false;
        // A line break has meaning only inside a paragraph, so an item that starts one drops it.
        if (!item.continuesParagraph) {
            item.lineBreakBefore = false;
            paragraphStyle = item.paragraphStyle;
        }
        item.paragraphStyle = paragraphStyle;
        if (TextItem* text = item.text()) {
            if (text->style < 0 || text->style >= styles.textStyleCount())
                text->style = 0;
            for (QChar& c : text->text) {
                if (isLineBreakCharacter(c))
                    c = u' ';
            }
            // An empty text that starts neither a paragraph nor a line adds nothing and is
            // dropped. An empty text that does start one stays, because it keeps an empty
            // paragraph or line.
            if (text->text.isEmpty() && item.continuesParagraph && !item.lineBreakBefore)
                continue;
        }
        if (TableItem* table = item.table()) {
            normalizeTable(*table, styles);
            // A table left without rows is dropped. The flag then keeps its earlier value, so the
            // next item is judged against the item before the table.
            if (table->rows.isEmpty())
                continue;
        }
        // After a kept table, the next item has to start a paragraph.
        nothingToContinue = item.table() != nullptr;
        normalized.append(std::move(item));
    }
    items = std::move(normalized);
}

void normalizeTable(TableItem& table, const StyleSheet& styles)
{
    int columns = 0;
    // Rows longer than maximumTableColumns are cut down, and the table's width becomes the longest
    // remaining row.
    for (TableRow& row : table.rows) {
        if (row.size() > maximumTableColumns)
            row.resize(maximumTableColumns);
        columns = std::max(columns, int(row.size()));
    }
    // When no row has a cell, the table is emptied, and normalizeList then drops it.
    if (columns == 0) {
        table.rows.clear();
        return;
    }
    const int rows = int(table.rows.size());
    // Which positions the spans of merged cells cover; a covered cell is absent and an
    // uncovered one present, so the table can be laid out as it is described.
    QList<bool> covered(qsizetype(rows) * columns, false);
    for (int r = 0; r < rows; ++r) {
        TableRow& row = table.rows[r];
        // Short rows are padded with absent cells, and each of these becomes an empty cell unless
        // a span covers it.
        row.resize(columns);
        for (int c = 0; c < columns; ++c) {
            std::optional<TableCell>& cell = row[c];
            // A covered position loses any cell that was given there.
            if (covered[qsizetype(r) * columns + c]) {
                cell.reset();
                continue;
            }
            if (!cell)
                cell = TableCell();
            // Spans are clamped so that they fit inside the table. In 4 columns, a cell at column
            // 3 with columnSpan 5 gets 4 - 3 = 1, and a span of 0 or less becomes 1.
            cell->columnSpan = qBound(1, cell->columnSpan, columns - c);
            cell->rowSpan = qBound(1, cell->rowSpan, rows - r);
            cell->width = std::max(0, cell->width);
            for (int dr = 0; dr < cell->rowSpan; ++dr) {
                for (int dc = 0; dc < cell->columnSpan; ++dc) {
                    // The cell's own position stays uncovered, and every other position in its
                    // span rectangle is marked. Cells that come later in a marked position are
                    // then removed.
                    if (dr || dc)
                        covered[qsizetype(r + dr) * columns + c + dc] = true;
                }
            }
            normalizeList(cell->items, styles);
        }
    }
}

// Marks every style number in range that any item uses, table cells included; numbers outside the
// lists are ignored.
void markUsedStyles(const ItemList& items, QList<bool>& textUsed, QList<bool>& paragraphUsed)
{
    forEachItemList(items, [&](const ItemList& list) {
        for (const Item& item : list) {
            if (item.paragraphStyle >= 0 && item.paragraphStyle < paragraphUsed.size())
                paragraphUsed[item.paragraphStyle] = true;
            if (const TextItem* text = item.text(); text && text->style >= 0 && text->style < textUsed.size())
                textUsed[text->style] = true;
        }
    });
}

}  // namespace

const QList<QByteArray>& opaquePictureTypes()
{
    static const QList<QByteArray> types = {"emfblip", "wmetafile", "dibitmap", "wbitmap", "macpict", "pmmetafile"};
    return types;
}

bool isOpaquePictureType(QByteArrayView type)
{
    return opaquePictureTypes().contains(type);
}

// The length of the longest row; after normalizeTable every row has this length.
int TableItem::columnCount() const
{
    int columns = 0;
    for (const TableRow& row : rows)
        columns = std::max(columns, int(row.size()));
    return columns;
}

Item textItem(const QString& text, int style, const QString& tag)
{
    Item item;
    item.content = TextItem{text, style, tag};
    return item;
}

void Document::clear()
{
    items.clear();
    // The style sheet is left as it is.
    info = DocumentInfo();
}

bool isHyperlink(const StyleSheet& styles, const Item& item)
{
    const TextItem* text = item.text();
    return text && styles.textStyle(text->style).jump;
}

void deleteUnusedStyles(Document& document)
{
    StyleSheet& styles = document.styles;
    // The kept flags start as true for standard styles and then gain every style that the items
    // use.
    QList<bool> textKept(styles.textStyleCount());
    QList<bool> paragraphKept(styles.paragraphStyleCount());
    for (int number = 0; number < textKept.size(); ++number)
        textKept[number] = styles.textStyle(number).standard;
    for (int number = 0; number < paragraphKept.size(); ++number)
        paragraphKept[number] = styles.paragraphStyle(number).standard;
    markUsedStyles(document.items, textKept, paragraphKept);

    // Each returned list is read as a table from the old number to the new one, and a number
    // outside it maps to 0 through value().
    const QList<int> textNumbers = styles.compactTextStyles(textKept);
    const QList<int> paragraphNumbers = styles.compactParagraphStyles(paragraphKept);
    forEachItemList(document.items, [&](ItemList& list) {
        for (Item& item : list) {
            item.paragraphStyle = paragraphNumbers.value(item.paragraphStyle, 0);
            if (TextItem* text = item.text())
                text->style = textNumbers.value(text->style, 0);
        }
    });
}

void normalizeItems(ItemList& items, const StyleSheet& styles)
{
    normalizeList(items, styles);
}

// Works on a copy of the source items, so the source document is not changed.
ItemList importItems(StyleSheet& target, const Document& source)
{
    QHash<int, int> textNumbers;
    QHash<int, int> paragraphNumbers;
    // Caches each source number, so every source style is looked up, and added if needed, at most
    // once per import.
    auto textNumber = [&](int number) {
        if (auto found = textNumbers.constFind(number); found != textNumbers.cend())
            return *found;
        const TextStyle& style = source.styles.textStyle(number);
        int mapped = -1;
        // The first target style with the same font and the same name is taken. The search also
        // sees styles appended earlier in this same import, so two equal source styles end up on
        // one added style.
        for (int candidate = 0; candidate < target.textStyleCount() && mapped < 0; ++candidate) {
            const TextStyle& existing = target.textStyle(candidate);
            if (existing.sameFontAs(style) && existing.styleName == style.styleName)
                mapped = candidate;
        }
        if (mapped < 0) {
            // An added copy is never standard, so deleteUnusedStyles may remove it later.
            TextStyle added = style;
            added.standard = false;
            mapped = target.appendTextStyle(added);
        }
        textNumbers.insert(number, mapped);
        return mapped;
    };
    auto paragraphNumber = [&](int number) {
        if (auto found = paragraphNumbers.constFind(number); found != paragraphNumbers.cend())
            return *found;
        const ParagraphStyle& style = source.styles.paragraphStyle(number);
        int mapped = -1;
        for (int candidate = 0; candidate < target.paragraphStyleCount() && mapped < 0; ++candidate) {
            const ParagraphStyle& existing = target.paragraphStyle(candidate);
            if (existing.sameLayoutAs(style) && existing.styleName == style.styleName)
                mapped = candidate;
        }
        if (mapped < 0) {
            ParagraphStyle added = style;
            added.standard = false;
            mapped = target.appendParagraphStyle(added);
        }
        paragraphNumbers.insert(number, mapped);
        return mapped;
    };

    ItemList items = source.items;
    forEachItemList(items, [&](ItemList& list) {
        for (Item& item : list) {
            item.paragraphStyle = paragraphNumber(item.paragraphStyle);
            if (TextItem* text = item.text())
                text->style = textNumber(text->style);
        }
    });
    return items;
}

// The whole list is normalized after appending. An imported first item that continues a paragraph
// therefore joins the target's last paragraph and takes its style, unless the target is empty or
// ends with a table.
void appendDocument(Document& target, const Document& source)
{
    target.items.append(importItems(target.styles, source));
    normalizeItems(target.items, target.styles);
}

namespace {

// The leading items within the budget, which they use up.
ItemList leadingWithin(const ItemList& items, qsizetype& budget, bool& cut)
{
    // The budget is shared by reference with the calls for cells, so the cells use it up in row
    // order. Budget 5 over "abc", a picture and "defg" keeps "abc" (2 left), the picture (1 left)
    // and "d", and sets cut.
    ItemList result;
    for (const Item& item : items) {
        if (budget <= 0) {
            cut = true;
            break;
        }
        if (const TextItem* text = item.text()) {
            Item kept = item;
            if (text->text.size() > budget) {
                kept.text()->text = text->text.left(budget);
                cut = true;
            }
            budget -= kept.text()->text.size();
            result.append(std::move(kept));
        } else if (const TableItem* table = item.table()) {
            Item kept = item;
            TableItem& rows = *kept.table();
            rows.rows.clear();
            for (const TableRow& row : table->rows) {
                // Every cell of a row that has been started is kept. Once the budget runs out, the
                // cells that follow get no items, so rows stay of equal length.
                if (budget <= 0) {
                    cut = true;
                    break;
                }
                TableRow keptRow;
                for (const auto& cell : row) {
                    if (!cell) {
                        keptRow.append(std::nullopt);
                        continue;
                    }
                    TableCell keptCell = *cell;
                    keptCell.items = leadingWithin(cell->items, budget, cut);
                    keptRow.append(std::move(keptCell));
                }
                rows.rows.append(std::move(keptRow));
            }
            // A row cut short leaves cells that span into rows no longer there.
            for (qsizetype row = 0; row < rows.rows.size(); ++row) {
                for (auto& cell : rows.rows[row]) {
                    if (cell)
                        cell->rowSpan = int(qMin<qsizetype>(cell->rowSpan, rows.rows.size() - row));
                }
            }
            result.append(std::move(kept));
        } else {
            --budget;
            result.append(item);
        }
    }
    return result;
}

}  // namespace

ItemList leadingItems(const ItemList& items, int characters, bool* cut)
{
    // cut may be null; the flag is then only computed.
    qsizetype budget = characters;
    bool leftOut = false;
    ItemList result = leadingWithin(items, budget, leftOut);
    if (cut)
        *cut = leftOut;
    return result;
}

ItemList leadingLines(const ItemList& items, qsizetype lines, bool* cut)
{
    qsizetype started = 0;
    // The counter rises only for items that start a line and for tables, and the search stops at
    // the item that would begin line lines + 1. With lines = 2, the items P1, a continuing item,
    // P2 and a line break stop at the line break, which gives P1, the continuing item and P2. A
    // table counts as a single line, whatever its cells hold.
    const auto end = std::find_if(items.cbegin(), items.cend(), [&](const Item& item) {
        return (item.startsLine() || item.table()) && ++started > lines;
    });
    if (cut)
        *cut = end != items.cend();
    return ItemList(items.cbegin(), end);
}

}  // namespace richtext
