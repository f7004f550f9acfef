/*
 * Carries the item model into a QTextDocument and back again. DocumentRenderer walks an ItemList
 * and inserts blocks, text fragments, images and tables at a cursor, and stamps each format with
 * custom properties: style numbers, tags, item serials, picture numbers and cell widths. Recovery
 * walks the document's frames and blocks and rebuilds items from those properties, so the items
 * survive editing in the document. On the way back it joins the pieces of long paragraphs and maps
 * edited formats to style numbers, adding new looks to the StyleSheet. The renderer adds pictures
 * to a PictureStore and registers each shown image as a document resource, and recovery looks
 * pictures up there by number; lengths move between twips and pixels.
 */
#include "richtext/textdocumentbridge.h"

#include "richtext/paragraphpieces.h"

#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

namespace richtext {

namespace {

constexpr int placeholderSide = 32;  // pixels of a picture that cannot be shown

// Twips to document pixels, for example 1440 twips / 15 = 96 pixels.
qreal pixels(int twips)
{
    return qreal(twips) / twipsPerPixel;
}

// Rounds to whole twips, so 10.4 pixels gives 156; pixels(300) is 20 and comes back as exactly
// 300.
int twips(qreal pixels)
{
    return qRound(pixels * twipsPerPixel);
}

// Left, and any value the switch does not list, gives AlignLeft.
Qt::Alignment qtAlignment(Alignment alignment)
{
    switch (alignment) {
    case Alignment::Center: return Qt::AlignHCenter;
    case Alignment::Right: return Qt::AlignRight;
    case Alignment::Justify: return Qt::AlignJustify;
    case Alignment::Left: break;
    }
    return Qt::AlignLeft;
}

// The bits are tested in this order, so a value that holds several horizontal flags becomes the
// first one found; a value with none becomes Left.
Alignment alignmentOf(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return Alignment::Center;
    if (alignment & Qt::AlignRight)
        return Alignment::Right;
    if (alignment & Qt::AlignJustify)
        return Alignment::Justify;
    return Alignment::Left;
}

// Records the style number as ParagraphStyleProperty so that paragraphStyleOf can start from that
// style. An invalid background sets no brush, and paragraphStyleOf reads that back as an invalid
// colour.
QTextBlockFormat blockFormatOf(const ParagraphStyle& style, int number)
{
    QTextBlockFormat format;
    format.setAlignment(qtAlignment(style.alignment));
    format.setLeftMargin(pixels(style.leftIndent));
    format.setRightMargin(pixels(style.rightIndent));
    format.setTextIndent(pixels(style.firstLineIndent));
    format.setTopMargin(pixels(style.spaceBefore));
    format.setBottomMargin(pixels(style.spaceAfter));
    if (style.backgroundColor.isValid())
        format.setBackground(style.backgroundColor);
    setBorder(format, style.border);
    format.setProperty(ParagraphStyleProperty, number);
    return format;
}

// The stored number, which is 0 when the property is absent, is clamped into the sheet. Every
// layout field is then overwritten from the format, so only the name and the standard flag come
// from the base style. An unchanged look keeps its number; a changed one is found or appended,
// with base tried first.
int paragraphStyleOf(const QTextBlockFormat& format, StyleSheet& styles)
{
    const int base = qBound(0, format.intProperty(ParagraphStyleProperty), styles.paragraphStyleCount() - 1);
    ParagraphStyle look = styles.paragraphStyle(base);
    look.alignment = alignmentOf(format.alignment());
    look.leftIndent = twips(format.leftMargin());
    look.rightIndent = twips(format.rightMargin());
    look.firstLineIndent = twips(format.textIndent());
    look.spaceBefore = twips(format.topMargin());
    look.spaceAfter = twips(format.bottomMargin());
    // No brush, or a brush of style NoBrush, both mean no background of its own. This mirrors
    // blockFormatOf, which sets no brush for an invalid colour.
    look.backgroundColor = format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush
                               ? format.background().color()
                               : QColor();
    look.border = borderOf(format);
    if (look.sameLayoutAs(styles.paragraphStyle(base)))
        return base;
    return paragraphStyleAsNeeded(styles, look, base);
}

}  // namespace

// A format without BorderSidesProperty, or with 0 sides, gives the default border, and any width
// or spacing it holds is ignored. For example, sides 5 give left and right.
ParagraphBorder borderOf(const QTextBlockFormat& format)
{
    ParagraphBorder border;
    const int sides = format.intProperty(BorderSidesProperty);
    if (sides == 0)
        return border;
    border.left = sides & borderSideLeft;
    border.top = sides & borderSideTop;
    border.right = sides & borderSideRight;
    border.bottom = sides & borderSideBottom;
    border.width = format.intProperty(BorderWidthProperty);
    border.spacing = format.intProperty(BorderSpacingProperty);
    // Without the property the colour stays invalid, which means automatic.
    if (format.hasProperty(BorderColorProperty))
        border.color = format.colorProperty(BorderColorProperty);
    return border;
}

// For example, left and bottom give 1 | 8 = 9.
void setBorder(QTextBlockFormat& format, const ParagraphBorder& border)
{
    const int sides = (border.left ? borderSideLeft : 0) | (border.top ? borderSideTop : 0)
                      | (border.right ? borderSideRight : 0) | (border.bottom ? borderSideBottom : 0);
    // With no side, all four properties are removed, so that borderOf reads the default border
    // back.
    if (sides == 0) {
        for (int property : {BorderSidesProperty, BorderWidthProperty, BorderColorProperty, BorderSpacingProperty})
            format.clearProperty(property);
        return;
    }
    format.setProperty(BorderSidesProperty, sides);
    format.setProperty(BorderWidthProperty, border.width);
    format.setProperty(BorderSpacingProperty, border.spacing);
    // Clearing an invalid colour keeps a colour left from an earlier border on the same format
    // from surviving.
    if (border.color.isValid())
        format.setProperty(BorderColorProperty, border.color);
    else
        format.clearProperty(BorderColorProperty);
}

// Numbers start at 1 and only grow, and clear does not reset next_. A number is therefore never
// handed out twice, and 0, which intProperty gives for a format without PictureProperty, never
// names a picture.
int PictureStore::add(const PictureItem& picture)
{
    pictures_.insert(next_, picture);
    return next_++;
}

// Null for a number the store does not hold.
const PictureItem* PictureStore::find(int number) const
{
    const auto found = pictures_.constFind(number);
    return found == pictures_.cend() ? nullptr : &*found;
}

// Opaque pictures are never decoded; every other picture goes through the shared bound.
QImage PictureStore::shownImage(const PictureItem& picture)
{
    QImage image;
    if (picture.format != PictureFormat::Opaque)
        image = bound_.read(picture.data);
    if (image.isNull()) {
        // A metafile, bytes that do not decode or a picture too big to decode, alone
        // or beside the others: a framed box stands in for it.
        image = QImage(placeholderSide, placeholderSide, QImage::Format_ARGB32);
        // The frame is drawn one pixel in from the right and bottom, so that the lines fall inside
        // the 32 by 32 image.
        image.fill(QColor(240, 240, 240));
        QPainter painter(&image);
        painter.setPen(QColor(128, 128, 128));
        painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    }
    return image;
}

// The shared bound starts again from its default state for the next document's pictures.
void PictureStore::clear()
{
    pictures_.clear();
    bound_ = {};
}

// Sets every font property, with weight only Bold or Normal. It does not set the style number;
// textFormat adds it.
QTextCharFormat charFormatOf(const TextStyle& style)
{
    QTextCharFormat format;
    format.setFontFamilies({style.fontName});
    format.setFontPointSize(style.pointSize);
    format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.italic);
    format.setFontUnderline(style.underline);
    format.setFontStrikeOut(style.strikeOut);
    format.setForeground(style.color);
    if (style.backgroundColor.isValid())
        format.setBackground(style.backgroundColor);
    return format;
}

// Starts from the clamped base style and overrides only the properties the format holds, so a
// property the format lacks keeps the base value. The font name, hyperlink flag and name always
// come from the base. A weight of DemiBold or more counts as bold, so weight 600 comes back as
// bold and is rendered as Bold.
int textStyleOf(const QTextCharFormat& format, StyleSheet& styles)
{
    const int base = qBound(0, format.intProperty(TextStyleProperty), styles.textStyleCount() - 1);
    TextStyle look = styles.textStyle(base);
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty())
        look.fontName = families.front();
    if (format.hasProperty(QTextFormat::FontPointSize))
        look.pointSize = format.fontPointSize();
    if (format.hasProperty(QTextFormat::FontWeight))
        look.bold = format.fontWeight() >= QFont::DemiBold;
    if (format.hasProperty(QTextFormat::FontItalic))
        look.italic = format.fontItalic();
    // Either underline property counts, so an underline set through the underline style is read
    // back as well.
    if (format.hasProperty(QTextFormat::TextUnderlineStyle) || format.hasProperty(QTextFormat::FontUnderline))
        look.underline = format.fontUnderline();
    if (format.hasProperty(QTextFormat::FontStrikeOut))
        look.strikeOut = format.fontStrikeOut();
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        look.color = format.foreground().color();
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        look.backgroundColor = format.background().style() == Qt::NoBrush ? QColor() : format.background().color();
    if (look.sameFontAs(styles.textStyle(base)))
        return base;
    return textStyleAsNeeded(styles, look, base);
}

// The tag property is only set when the tag is non-empty; an absent tag reads back as an empty
// string.
QTextCharFormat DocumentRenderer::textFormat(const TextItem& text, int serial) const
{
    QTextCharFormat format = charFormatOf(styles_.textStyle(text.style));
    format.setProperty(TextStyleProperty, text.style);
    format.setProperty(ItemSerialProperty, serial);
    if (!text.tag.isEmpty())
        format.setProperty(TagProperty, text.tag);
    return format;
}

// When cancelled is asked and returns true, insertion stops at once, and the items inserted so far
// stay in the document. Table cells are filled by calling this method again for each cell.
void DocumentRenderer::insert(QTextCursor& cursor, const ItemList& items, const std::function<bool()>& cancelled)
{
    constexpr int itemsBetweenChecks = 512;
    // A block of length 1 holds only its block separator, so it is empty.
    freshBlock_ = cursor.block().length() == 1;
    bool first = true;
    int sinceCheck = 0;
    for (const Item& item : items) {
        // The counter only advances when there is a callback, so the check runs on the 512th item,
        // the 1024th and so on.
        if (cancelled && ++sinceCheck == itemsBetweenChecks) {
            sinceCheck = 0;
            if (cancelled())
                return;
        }
        // Two values keep neighbours apart; one per item would make each item's
        // format a format of its own, which Qt keeps once for every item: hundreds of
        // bytes a line in a clip of many lines.
        serial_ = serial_ % 2 + 1;
        if (const TableItem* table = item.table()) {
            insertTable(cursor, item, *table);
        } else {
            const TextItem* text = item.text();
            // An item that is neither text nor picture still gets a default text format, for the
            // paragraph it may start.
            const QTextCharFormat format = text ? textFormat(*text, serial_) : textFormat(TextItem(), serial_);
            // The first paragraph of pasted content joins the text at the cursor.
            const bool joinsText = first && cursor.block().length() > 1;
            // In an empty block, startParagraph formats that block instead of inserting a new one.
            if (item.startsParagraph() && !joinsText)
                startParagraph(cursor, item, format);
            if (text)
                insertText(cursor, item, *text);
            else if (const PictureItem* picture = item.picture())
                insertPicture(cursor, item, *picture);
        }
        first = false;
    }
}

// Handles three cases: an empty block that is still fresh, the start of a non-empty block, and any
// other position.
void DocumentRenderer::startParagraph(QTextCursor& cursor, const Item& item, const QTextCharFormat& format)
{
    const QTextBlockFormat blockFormat = blockFormatOf(styles_.paragraphStyle(item.paragraphStyle), item.paragraphStyle);
    if (freshBlock_) {
        // The first block of a table cell carries the cell's own format (its spans
        // among it) as its character format: the paragraph's format joins it.
        cursor.setBlockFormat(blockFormat);
        cursor.mergeBlockCharFormat(format);
        freshBlock_ = false;
        return;
    }
    if (cursor.atBlockStart() && cursor.block().length() > 1) {
        // The text after the cursor stays behind the new paragraph.
        cursor.insertBlock();
        // Goes back to the empty block that was just inserted in front of the existing text, so
        // the new paragraph's text lands there.
        cursor.movePosition(QTextCursor::PreviousBlock);
    } else {
        cursor.insertBlock();
    }
    cursor.setBlockFormat(blockFormat);
    // An empty paragraph keeps its style this way, and appendBlock uses TextStyleProperty to tell
    // it from an empty block that is only layout.
    cursor.setBlockCharFormat(format);
}

// A line break is stored as a line separator in front of the text, and recovery splits on it.
// Whole mode inserts the text in one call, and empty content inserts nothing.
void DocumentRenderer::insertText(QTextCursor& cursor, const Item& item, const TextItem& text)
{
    const QTextCharFormat format = textFormat(text, serial_);
    QString content = text.text;
    if (item.lineBreakBefore)
        content.prepend(QChar::LineSeparator);
    if (longParagraphs_ == LongParagraphs::Whole) {
        if (!content.isEmpty())
            cursor.insertText(content, format);
        return;
    }
    // Each insert fills the current block only up to paragraphPieceCharacters, counted from the
    // cursor's position in the block. A full block makes startPiece open the next piece, and the
    // loop tries again. Empty content never enters the loop.
    for (QStringView rest(content); !rest.isEmpty();) {
        const qsizetype room = paragraphPieceCharacters - cursor.positionInBlock();
        if (room <= 0) {
            startPiece(cursor);
            continue;
        }
        const qsizetype length = pieceLength(rest, room);
        cursor.insertText(rest.first(length).toString(), format);
        rest = rest.sliced(length);
    }
}

// The lengths come from the paragraph's own format, not the ending piece's.
void DocumentRenderer::startPiece(QTextCursor& cursor)
{
    const QTextBlock ending = cursor.block();
    const QTextBlockFormat paragraph = paragraphFormat(ending.blockFormat());
    // This is read before insertBlock places a new block between the ending block and its old
    // successor, so the new piece takes over whether the old successor continued the paragraph.
    const bool nextContinues = continuesParagraph(ending.next());
    cursor.setBlockFormat(pieceFormat(paragraph, continuesParagraph(ending), true));
    cursor.insertBlock(pieceFormat(paragraph, true, nextContinues));
}

// The picture is stored, its shown image is registered as a document resource under a name built
// from its number, and an image format pointing to that resource is inserted. Recovery finds the
// picture again through PictureProperty.
void DocumentRenderer::insertPicture(QTextCursor& cursor, const Item& item, const PictureItem& picture)
{
    if (item.lineBreakBefore) {
        // The break belongs to the picture: same identity, no style of its own.
        QTextCharFormat breakFormat;
        breakFormat.setProperty(ItemSerialProperty, serial_);
        cursor.insertText(QString(QChar::LineSeparator), breakFormat);
    }
    // Each insertion adds a new store entry, so the same picture inserted twice gets two numbers.
    const int number = pictures_.add(picture);
    const QImage image = pictures_.shownImage(picture);
    const QString name = QStringLiteral("vostrel-picture:%1").arg(number);
    cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    // A size in twips is converted, so 1440 by 720 twips gives 96 by 48 pixels. An empty size uses
    // the shown image, for example the 32 by 32 placeholder.
    const QSize size = picture.size.isEmpty() ? image.size() : QSize(qRound(pixels(picture.size.width())),
                                                                      qRound(pixels(picture.size.height())));
    format.setWidth(size.width());
    format.setHeight(size.height());
    format.setProperty(PictureProperty, number);
    format.setProperty(ItemSerialProperty, serial_);
    cursor.insertImage(format);
}

// A table with no rows or no columns inserts nothing. Column widths, spans and each cell's items
// are applied in that order.
void DocumentRenderer::insertTable(QTextCursor& cursor, const Item& item, const TableItem& table)
{
    const int rows = int(table.rows.size());
    const int columns = table.columnCount();
    if (rows == 0 || columns == 0)
        return;
    QTextTableFormat format;
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setAlignment(qtAlignment(styles_.paragraphStyle(item.paragraphStyle).alignment));
    format.setProperty(ParagraphStyleProperty, item.paragraphStyle);
    QList<QTextLength> widths(columns, QTextLength(QTextLength::VariableLength, 0));
    // A column gets a fixed width from the first single-span cell with a positive width. Other
    // columns stay variable. Cells that span columns never fix a width.
    for (const TableRow& row : table.rows) {
        for (int column = 0; column < row.size(); ++column) {
            const auto& cell = row[column];
            if (cell && cell->columnSpan == 1 && cell->width > 0
                && widths[column].type() == QTextLength::VariableLength)
                widths[column] = QTextLength(QTextLength::FixedLength, pixels(cell->width));
        }
    }
    format.setColumnWidthConstraints(widths);

    QTextTable* textTable = cursor.insertTable(rows, columns, format);
    // Cells are merged before any is filled, so each origin cell's items go into the merged cell,
    // and covered positions, which are null in the model, get nothing.
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < table.rows[row].size(); ++column) {
            if (const auto& cell = table.rows[row][column]; cell && (cell->rowSpan > 1 || cell->columnSpan > 1))
                textTable->mergeCells(row, column, cell->rowSpan, cell->columnSpan);
        }
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < table.rows[row].size(); ++column) {
            const auto& cell = table.rows[row][column];
            if (!cell)
                continue;
            QTextTableCell textCell = textTable->cellAt(row, column);
            QTextCharFormat cellFormat = textCell.format();
            // The width is kept in twips on the cell itself, because column constraints lose
            // per-cell widths; tableItem reads it back.
            cellFormat.setProperty(CellWidthProperty, cell->width);
            textCell.setFormat(cellFormat);
            QTextCursor cellCursor = textCell.firstCursorPosition();
            // The cell's first block is empty, so the recursive insert sees it as fresh and
            // formats it instead of adding a block.
            insert(cellCursor, cell->items);
        }
    }
    // The recursive inserts changed freshBlock_, so it is set again here. The cursor moves from
    // the end of the last cell to the block after the table.
    cursor = textTable->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
    freshBlock_ = cursor.block().length() == 1;
}

namespace {

// Rebuilds items from the properties the renderer set. It looks pictures up in the store and may
// add styles to the sheet.
class Recovery {
public:
    Recovery(StyleSheet& styles, const PictureStore& pictures) : styles_(styles), pictures_(pictures) {}

    // A table frame becomes one table item, and any other frame is flattened into this list. Each
    // block either continues the current paragraph or starts a new one at the present end of the
    // list.
    ItemList items(QTextFrame::iterator it)
    {
        ItemList items;
        std::optional<Paragraph> paragraph;  // the one a piece that follows continues
        for (; !it.atEnd(); ++it) {
            if (QTextFrame* frame = it.currentFrame()) {
                if (auto* table = qobject_cast<QTextTable*>(frame))
                    items.append(tableItem(*table));
                else
                    items.append(this->items(frame->begin()));
                // After any frame, the next block always starts a new paragraph.
                paragraph.reset();
            } else {
                const QTextBlock block = it.currentBlock();
                const bool continues = paragraph && continuesParagraph(block);
                if (!continues)
                    paragraph.emplace().start = items.size();
                appendBlock(block, continues, *paragraph, items);
            }
        }
        normalizeItems(items, styles_);
        return items;
    }

private:
    // A paragraph whose pieces are being recovered.
    struct Paragraph {
        qsizetype start = 0;  // the index of its first item
        // Parallel to the paragraph's items; -1 marks an empty first item and matches no rendered
        // serial.
        QList<int> serials;   // of its items
        // Asking lazily means that a block without items adds no style to the sheet.
        std::optional<int> style;  // asked for only when it holds items
    };

    // A position covered by a span reports its origin cell's row or column, and becomes nullopt,
    // as insertTable expects. A missing width reads as 0.
    Item tableItem(const QTextTable& table)
    {
        TableItem content;
        for (int row = 0; row < table.rows(); ++row) {
            TableRow cells;
            for (int column = 0; column < table.columns(); ++column) {
                const QTextTableCell cell = table.cellAt(row, column);
                if (cell.row() != row || cell.column() != column) {
                    cells.append(std::nullopt);
                    continue;
                }
                TableCell model;
                model.items = items(cell.begin());
                model.width = cell.format().intProperty(CellWidthProperty);
                model.columnSpan = cell.columnSpan();
                model.rowSpan = cell.rowSpan();
                cells.append(std::move(model));
            }
            content.rows.append(std::move(cells));
        }
        Item item;
        item.content = std::move(content);
        item.paragraphStyle = qBound(0, table.format().intProperty(ParagraphStyleProperty), styles_.paragraphStyleCount() - 1);
        return item;
    }

    // continues: the block is a piece of the paragraph recovered so far, whose last item
    // its first text goes on when it is of the same item.
    void appendBlock(const QTextBlock& block, bool continues, Paragraph& paragraph, ItemList& items)
    {
        const QTextCharFormat blockCharFormat = block.charFormat();
        // The paragraph style is taken once, from the first block that yields an item, and uses
        // the paragraph's own lengths. Every item after the first is marked as continuing the
        // paragraph.
        auto add = [&](Item item, int serial) {
            if (!paragraph.style)
                paragraph.style = paragraphStyleOf(paragraphFormat(block.blockFormat()), styles_);
            item.paragraphStyle = *paragraph.style;
            item.continuesParagraph = items.size() > paragraph.start;
            items.append(std::move(item));
            paragraph.serials.append(serial);
        };
        // Uses the block's character format, which startParagraph set.
        auto addEmptyFirst = [&] {
            add(textItem(QString(), textStyleOf(blockCharFormat, styles_), blockCharFormat.stringProperty(TagProperty)), -1);
        };
        // The text of one item split at a seam goes on in the item.
        auto goesOnAtSeam = [&](int serial, int style, const QString& tag) {
            // Joining happens only across a piece seam, when the paragraph already has items, and
            // when the last item has the same serial, style and tag. For example, text split by
            // insertText into two pieces, both with serial 1, becomes one item again. Neighbouring
            // items always differ in serial, so they stay apart even when they look the same.
            if (!continues || items.size() == paragraph.start || paragraph.serials.last() != serial)
                return false;
            const TextItem* last = items.last().text();
            return last && last->style == style && last->tag == tag;
        };

        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const int serial = format.intProperty(ItemSerialProperty);
            if (format.isImageFormat()) {
                // An image ends any seam, so the text after it in the block starts its own items.
                continues = false;
                const PictureItem* picture = pictures_.find(format.intProperty(PictureProperty));
                // Each character of the fragment stands for one image and gives one picture item.
                // A number the store does not know gives none.
                for (qsizetype count = fragment.text().size(); count > 0 && picture; --count) {
                    Item item;
                    item.content = *picture;
                    // A line break of the picture's own stands just before it.
                    const bool ownBreak = !paragraph.serials.isEmpty() && paragraph.serials.last() == serial
                                          && items.last().text() && items.last().text()->text.isEmpty()
                                          && items.last().lineBreakBefore;
                    if (ownBreak) {
                        items.removeLast();
                        paragraph.serials.removeLast();
                    }
                    add(std::move(item), serial);
                    // Set after add, which does not touch it, so the break folded into the picture
                    // reappears here.
                    items.last().lineBreakBefore = ownBreak;
                }
                continue;
            }
            const int style = textStyleOf(format, styles_);
            const QString tag = format.stringProperty(TagProperty);
            // For example, "a", separator, "b" gives "a" and "b", and "b" is marked with a line
            // break before it.
            const QStringList lines = fragment.text().split(QChar::LineSeparator);
            for (qsizetype line = 0; line < lines.size(); ++line) {
                // A fragment that starts with a separator has no text before its first break.
                if (line == 0 && lines[0].isEmpty())
                    continue;
                if (line == 0 && goesOnAtSeam(serial, style, tag)) {
                    items.last().text()->text += lines[0];
                    continue;
                }
                if (line > 0 && items.size() == paragraph.start)
                    addEmptyFirst();  // the paragraph begins with a line break
                add(textItem(lines[line], style, tag), serial);
                items.last().lineBreakBefore = line > 0;
            }
            // Only the first text of a block can go on at the seam.
            continues = false;
        }
        if (items.size() == paragraph.start && blockCharFormat.hasProperty(TextStyleProperty))
            addEmptyFirst();  // an empty paragraph; an empty block without a style is only layout
    }

    // Not const, because recovery appends looks the sheet lacks.
    StyleSheet& styles_;
    const PictureStore& pictures_;
};

}  // namespace

ItemList recoverItems(const QTextDocument& document, StyleSheet& styles, const PictureStore& pictures)
{
    // Starts at the root frame, so text, tables and nested frames of the whole document are
    // recovered.
    return Recovery(styles, pictures).items(document.rootFrame()->begin());
}

}  // namespace richtext
