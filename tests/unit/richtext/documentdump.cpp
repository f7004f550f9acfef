/*
 * Helpers for the richtext tests. dumpItems turns an item list into the compact string that tests
 * compare, recursing into table cells. The other functions build documents, style sheets and PNG
 * bytes to use as input. everyKindOfContent is the broad document that the native-form tests save
 * and load.
 */
#include "documentdump.h"

#include <QBuffer>
#include <QImage>

using namespace richtext;

QString dumpItems(const ItemList& items)
{
    QString out;
    for (qsizetype index = 0; index < items.size(); ++index) {
        const Item& item = items[index];
        // The separator depends on the item's flags: " | " if it starts a paragraph, otherwise " /
        // " for a line break, otherwise a space. The first item gets none, so a dump never starts
        // with " | ". For example, "a" followed by "b" continuing after a break dumps as "a"#0 /
        // "b"#0.
        if (index > 0)
            out += item.startsParagraph() ? QStringLiteral(" | ") : item.lineBreakBefore ? QStringLiteral(" / ") : QStringLiteral(" ");
        if (const TextItem* text = item.text()) {
            out += u'"' + text->text + u'"' + u'#' + QString::number(text->style);
            if (!text->tag.isEmpty())
                out += QStringLiteral("->") + text->tag;
        } else if (const PictureItem* picture = item.picture()) {
            // Every format other than Png and Jpeg prints as [opaque].
            out += picture->format == PictureFormat::Png    ? QStringLiteral("[png]")
                   : picture->format == PictureFormat::Jpeg ? QStringLiteral("[jpeg]")
                                                            : QStringLiteral("[opaque]");
        } else if (const TableItem* table = item.table()) {
            QStringList rows;
            for (const TableRow& row : table->rows) {
                QStringList cells;
                // A missing cell, one covered by a merged cell, prints as "-". Cells recurse, so a
                // nested table appears in braces inside a cell. Rows {a, b} and {missing, d} give
                // {"a"#0,"b"#0;-,"d"#0}.
                for (const auto& cell : row)
                    cells.append(cell ? dumpItems(cell->items) : QStringLiteral("-"));
                rows.append(cells.join(u','));
            }
            out += u'{' + rows.join(u';') + u'}';
        }
    }
    return out;
}

// Each inner list is one paragraph: its first run starts the paragraph and each later run
// continues it. {{"a",0},{"b",1}},{{"c",0}} dumps as "a"#0 "b"#1 | "c"#0.
Document documentOf(const QList<QList<std::pair<QString, int>>>& paragraphs)
{
    Document document;
    for (const auto& paragraph : paragraphs) {
        bool first = true;
        for (const auto& [text, style] : paragraph) {
            Item item = textItem(text, style);
            item.continuesParagraph = !first;
            document.items.append(item);
            first = false;
        }
    }
    return document;
}

StyleSheet boldAndLinkStyles(const ParagraphStyle& paragraphStyle)
{
    StyleSheet styles;
    TextStyle bold;
    bold.bold = true;
    styles.appendTextStyle(bold);
    TextStyle link;
    link.jump = link.underline = true;
    link.color = QColor(Qt::blue);
    styles.appendTextStyle(link);
    styles.appendParagraphStyle(paragraphStyle);
    // The styles are appended in the order bold, link, then the given paragraph style.
    return styles;
}

// The image is filled with one colour and encoded as PNG into a byte array through a QBuffer, so
// no file is involved.
QByteArray pngBytes(int width, int height, Qt::GlobalColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

Document everyKindOfContent()
{
    Document document;
    TextStyle link;
    link.jump = true;
    link.underline = true;
    link.color = QColor(0, 0, 255);
    // appendTextStyle returns the number of the new style, which the items below refer to.
    const int linkStyle = document.styles.appendTextStyle(link);
    TextStyle marked;
    marked.fontName = QStringLiteral("Courier New");
    marked.pointSize = 11.5;
    marked.bold = marked.italic = marked.strikeOut = true;
    marked.backgroundColor = QColor(255, 255, 0);
    const int markedStyle = document.styles.appendTextStyle(marked);
    ParagraphStyle indented;
    indented.alignment = Alignment::Justify;
    indented.leftIndent = 720;
    indented.rightIndent = 100;
    // A negative first-line indent puts the first line to the left of the paragraph's other lines.
    indented.firstLineIndent = -360;
    indented.spaceBefore = 60;
    indented.spaceAfter = 120;
    const int indentedStyle = document.styles.appendParagraphStyle(indented);

    // add sets the three paragraph fields on its copy of the item before appending, so each call
    // reads as (item, continues, line break, paragraph style).
    auto add = [&](Item item, bool continues, bool lineBreak = false, int paragraph = 0) {
        item.continuesParagraph = continues;
        item.lineBreakBefore = lineBreak;
        item.paragraphStyle = paragraph;
        document.items.append(item);
    };
    add(textItem(QStringLiteral("See ")), false);
    // A tag with quotes and a backslash is here to exercise escaping. Below it come non-ASCII
    // text, an empty item after a break, and an empty item that starts a paragraph.
    add(textItem(QStringLiteral("the \"site\""), linkStyle, QStringLiteral("http://a.com/q?\"x\"\\y")), true);
    add(textItem(QStringLiteral("www.b.com"), linkStyle, QStringLiteral("www.b.com")), true, true);
    add(textItem(QStringLiteral("")), true, true);
    add(textItem(QString::fromUtf8("caf\xC3\xA9 \xF0\x9F\x98\x8A"), markedStyle), false, false, indentedStyle);
    add(textItem(QString(), markedStyle), false);
    Item png;
    png.content = PictureItem{PictureFormat::Png, pngBytes(3, 2, Qt::red), QSize(), {}, -1, {}};
    add(png, false);
    Item jpeg;
    // The 17 JPEG bytes are never decoded; the picture carries its own size of 300 by 200.
    jpeg.content = PictureItem{PictureFormat::Jpeg, QByteArray("\xFF\xD8\xFF\xE0 not decoded", 17), QSize(300, 200), {}, -1, {}};
    add(jpeg, true, true);
    Item metafile;
    // The opaque picture keeps its type word and its other fields exactly as given, so that a
    // round trip can be compared field by field.
    metafile.content = PictureItem{PictureFormat::Opaque, QByteArray("\x01\x00\x09", 3), QSize(600, 300), "wmetafile", 8, QSize(1000, 500)};
    add(metafile, true);

    TableCell wide;
    wide.columnSpan = 2;
    wide.rowSpan = 2;
    wide.width = 4000;
    wide.items = {textItem(QStringLiteral("wide"), markedStyle)};
    TableCell cell;
    cell.width = 2000;
    cell.items = {textItem(QStringLiteral("c"))};
    TableCell twoParagraphs = cell;
    twoParagraphs.items.append(textItem(QStringLiteral("second")));
    TableCell nested = cell;
    Item inner;
    inner.content = TableItem{{{cell, cell}}};
    nested.items = {textItem(QStringLiteral("outer")), inner};
    Item table;
    // wide spans two columns and two rows, so the cells it covers are nullopt: row 0 column 1, and
    // row 1 columns 0 and 1. Every row holds three entries, and nested holds a one-row table of
    // two cells after its text.
    table.content = TableItem{{{wide, std::nullopt, twoParagraphs}, {std::nullopt, std::nullopt, cell}, {cell, nested, cell}}};
    add(table, false);
    add(textItem(QStringLiteral("after")), false);
    return document;
}
