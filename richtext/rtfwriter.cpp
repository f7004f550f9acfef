/*
 * Converts a Document into RTF text split into a head (the font and colour tables) and a body.
 * RtfWriter first walks the items through collectStyles so that fonts and colours get numbers in
 * order of first use. It then writes the body, which may add more entries through fontNumber and
 * colourNumber, and builds the head only afterwards, so the tables hold every number the body
 * refers to. Tables are written recursively: writeItems and writeCellItems call writeTable one
 * level deeper, and writeTable calls writeCellItems for each cell. WrittenRtf keeps the head and
 * body apart so that with() can put the information group between them later.
 */
#include "richtext/rtfwriter.h"

#include <tuple>

#include "richtext/rtfcodepages.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>

namespace richtext {

namespace {

// Used for any column whose cells give no positive width of their own.
constexpr int defaultCellWidth = 2000;  // twips
// Each hex line holds 128 digits after its CR LF.
constexpr int hexBytesPerLine = 64;

// Text as RTF: the three special characters escaped, tabs as \tab, other control
// characters (line breaks among them) left out, everything beyond ASCII as \uN with
// its fallback byte.
void appendEscaped(QByteArray& out, QStringView text)
{
    for (const QChar c : text) {
        const char16_t value = c.unicode();
        if (value == u'\\' || value == u'{' || value == u'}') {
            out += '\\';
            out += char(value);
        } else if (value == u'\t') {
            out += "\\tab ";
        } else if (value < 0x20) {
            continue;
        } else if (value < 0x80) {
            out += char(value);
        } else {
            out += "\\u";
            out += QByteArray::number(value > 0x7FFF ? int(value) - 0x10000 : int(value));
            const char fallback = encodeFallback(c);
            if (quint8(fallback) < 0x80) {
                out += fallback;
            } else {
                out += "\\'";
                out += QByteArray::number(quint8(fallback), 16).rightJustified(2, '0');
            }
        }
    }
}

QByteArray escaped(QStringView text)
{
    QByteArray out;
    appendEscaped(out, text);
    return out;
}

// Every run of 64 bytes starts with CR LF, so non-empty output begins with a line break: 130 bytes
// give lines of 64, 64 and 2 bytes. Empty data gives empty output. The reserve allows two digits
// per byte plus two characters per line start.
QByteArray hexLines(const QByteArray& data)
{
    static const char digits[] = "0123456789abcdef";
    QByteArray out;
    out.reserve(data.size() * 2 + (data.size() / hexBytesPerLine + 1) * 2);
    for (qsizetype index = 0; index < data.size(); ++index) {
        if (index % hexBytesPerLine == 0)
            out += "\r\n";
        const auto value = quint8(data[index]);
        out += digits[value >> 4];
        out += digits[value & 15];
    }
    return out;
}

// Meant for one call of write(): fonts_, colours_ and colourNumbers_ only grow, and write()
// collects into them before numbering.
class RtfWriter {
public:
    explicit RtfWriter(const Document& document) : document_(document) {}

    // The header with the font and colour tables, and the content after the first line.
    std::pair<QByteArray, QByteArray> write()
    {
        // Collecting first puts style 0's font at number 0, which is the font \deff0 names as the
        // default.
        collectStyles(document_.items);
        QByteArray body;
        writeItems(body, document_.items, 0);

        QByteArray out = "{\\rtf1\\ansi\\ansicpg" + QByteArray::number(writerCodePage) + "\\deff0\\uc1";
        out += "{\\fonttbl";
        for (qsizetype index = 0; index < fonts_.size(); ++index) {
            QString name = fonts_[index];
            // Semicolons are removed because each font table entry ends with one.
            name.remove(u';');
            out += "{\\f" + QByteArray::number(index) + "\\fnil\\fcharset0 " + escaped(name) + ";}";
        }
        // The colour table starts with an empty entry, so colour numbers in use begin at 1.
        out += "}{\\colortbl;";
        for (const QColor& colour : colours_) {
            out += "\\red" + QByteArray::number(colour.red()) + "\\green" + QByteArray::number(colour.green())
                   + "\\blue" + QByteArray::number(colour.blue()) + ";";
        }
        out += "}";
        return {out, body};
    }

private:
    // The position in fonts_ is the \f number, found by a linear search.
    int fontNumber(const QString& name)
    {
        qsizetype index = fonts_.indexOf(name);
        if (index < 0) {
            fonts_.append(name);
            index = fonts_.size() - 1;
        }
        return int(index);
    }

    int colourNumber(const QColor& colour)
    {
        // Colours are keyed by RGB alone, so two colours that differ only in alpha share one
        // entry.
        const QRgb rgb = colour.rgb();
        auto found = colourNumbers_.constFind(rgb);
        if (found != colourNumbers_.cend())
            return *found;
        colours_.append(colour);
        // The number is the position in colours_ plus one, because entry 0 is the empty one: the
        // first colour added gets 1.
        return *colourNumbers_.insert(rgb, int(colours_.size()));
    }

    // Only registers the colours so that they are numbered early; nothing is written here.
    void paragraphColours(const ParagraphStyle& paragraph)
    {
        if (paragraph.backgroundColor.isValid())
            colourNumber(paragraph.backgroundColor);
        if (paragraph.border.any() && paragraph.border.color.isValid())
            colourNumber(paragraph.border.color);
    }

    // Numbers the fonts and colours in order of use, style 0's font first so that it
    // is the default font.
    void collectStyles(const ItemList& items)
    {
        fontNumber(document_.styles.textStyle(0).fontName);
        // Paragraph style 0 also stands where a table ends.
        paragraphColours(document_.styles.paragraphStyle(0));
        forEachItemList(items, [&](const ItemList& list) {
            for (const Item& item : list) {
                paragraphColours(document_.styles.paragraphStyle(item.paragraphStyle));
                if (const TextItem* text = item.text()) {
                    const TextStyle& style = document_.styles.textStyle(text->style);
                    fontNumber(style.fontName);
                    // Black gets no number because characterFormat writes no \cf for it.
                    if (style.color != QColor(Qt::black))
                        colourNumber(style.color);
                    if (style.backgroundColor.isValid())
                        colourNumber(style.backgroundColor);
                }
            }
        });
    }

    QByteArray characterFormat(int styleNumber)
    {
        const TextStyle& style = document_.styles.textStyle(styleNumber);
        // From \plain on, so that no format set before (an empty item's, which stands
        // outside a group) reaches this text.
        QByteArray out = "\\plain\\f" + QByteArray::number(fontNumber(style.fontName)) + "\\fs"
                         + QByteArray::number(qRound(style.pointSize * 2));
        if (style.bold)
            out += "\\b";
        if (style.italic)
            out += "\\i";
        if (style.underline)
            out += "\\ul";
        if (style.strikeOut)
            out += "\\strike";
        if (style.color != QColor(Qt::black))
            out += "\\cf" + QByteArray::number(colourNumber(style.color));
        if (style.backgroundColor.isValid())
            out += "\\chcbpat" + QByteArray::number(colourNumber(style.backgroundColor));
        return out;
    }

    QByteArray paragraphFormat(const ParagraphStyle& style, int level)
    {
        // \pard\plain clears the previous paragraph and character formatting. Level 0 is outside
        // any table, level 1 adds \intbl, and deeper levels also give their depth with \itap.
        QByteArray out = "\\pard\\plain";
        if (level > 0)
            out += "\\intbl";
        if (level > 1)
            out += "\\itap" + QByteArray::number(level);
        switch (style.alignment) {
        case Alignment::Left: break;
        case Alignment::Center: out += "\\qc"; break;
        case Alignment::Right: out += "\\qr"; break;
        case Alignment::Justify: out += "\\qj"; break;
        }
        const std::pair<const char*, int> lengths[] = {
            {"\\li", style.leftIndent},   {"\\ri", style.rightIndent}, {"\\fi", style.firstLineIndent},
            {"\\sb", style.spaceBefore}, {"\\sa", style.spaceAfter},
        };
        // Zero lengths are left out.
        for (const auto& [word, value] : lengths) {
            if (value)
                out += word + QByteArray::number(value);
        }
        if (style.backgroundColor.isValid())
            out += "\\cbpat" + QByteArray::number(colourNumber(style.backgroundColor));
        const ParagraphBorder& border = style.border;
        const std::pair<const char*, bool> sides[] = {
            {"\\brdrt", border.top}, {"\\brdrl", border.left}, {"\\brdrb", border.bottom}, {"\\brdrr", border.right}};
        // Each drawn side repeats the same width, colour and spacing, because the border has one
        // set of these for all sides.
        for (const auto& [word, drawn] : sides) {
            if (!drawn)
                continue;
            out += QByteArray(word) + "\\brdrs";
            if (border.width > 0)
                out += "\\brdrw" + QByteArray::number(border.width);
            if (border.color.isValid())
                out += "\\brdrcf" + QByteArray::number(colourNumber(border.color));
            if (border.spacing > 0)
                out += "\\brsp" + QByteArray::number(border.spacing);
        }
        return out;
    }

    void writeText(QByteArray& out, const TextItem& text)
    {
        if (text.text.isEmpty()) {
            // Set outside a group, so it is the format in force where the line or the
            // paragraph ends, and the reader gives the empty item this style again.
            out += characterFormat(text.style) + ' ';
            return;
        }
        // Non-empty text gets its own group, so its formatting ends with the group and does not
        // carry over to the next item.
        out += '{' + characterFormat(text.style) + ' ';
        appendEscaped(out, text.text);
        out += '}';
    }

    static void writePicture(QByteArray& out, const PictureItem& picture)
    {
        out += "{\\pict";
        QSize pixels;
        // An opaque picture keeps the extent recorded for it. PNG and JPEG take their pixel size
        // from the image data, read through a QBuffer over a copy of the bytes.
        if (picture.format == PictureFormat::Opaque) {
            // Only a type the reader knows becomes a control word here: a type from
            // anywhere else could carry RTF of its own.
            out += '\\';
            out += isOpaquePictureType(picture.opaqueType) ? QByteArrayView(picture.opaqueType)
                                                           : QByteArrayView(assumedOpaquePictureType);
            if (picture.opaqueTypeParameter >= 0)
                out += QByteArray::number(picture.opaqueTypeParameter);
            pixels = picture.opaqueExtent;
        } else {
            out += picture.format == PictureFormat::Png ? "\\pngblip" : "\\jpegblip";
            QByteArray data = picture.data;
            QBuffer buffer(&data);
            pixels = QImageReader(&buffer).size();
        }
        // When the data cannot be read, the size is invalid and \picw and \pich are left out.
        if (pixels.isValid())
            out += "\\picw" + QByteArray::number(pixels.width()) + "\\pich" + QByteArray::number(pixels.height());
        // Without a size of its own the picture is shown at its own extent.
        if (!picture.size.isEmpty()) {
            out += "\\picwgoal" + QByteArray::number(picture.size.width()) + "\\pichgoal"
                   + QByteArray::number(picture.size.height());
        }
        out += hexLines(picture.data);
        out += "}";
    }

    void writeLink(QByteArray& out, const QString& target, const ItemList& items, qsizetype first, qsizetype last)
    {
        QString instructionTarget = target;
        // Backslashes and quotes are escaped for the quoted field argument and then escaped again
        // as RTF text, so a\b becomes a\\b and then a\\\\b in the output.
        instructionTarget.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        // The instruction and the result's runs stand directly in their groups, as word
        // processors write them: some readers show the word "hyperlink" instead of
        // the link's text when either is wrapped in one more group.
        out += "{\\field{\\*\\fldinst HYPERLINK \"" + escaped(instructionTarget) + "\"}{\\fldrslt ";
        for (qsizetype index = first; index <= last; ++index) {
            // A line break before the first item has already been written by writeParagraph.
            if (items[index].lineBreakBefore && index > first)
                out += "\\line ";
            writeText(out, *items[index].text());
        }
        out += "}}";
    }

    // Writes the paragraph starting at first and returns the index after it.
    qsizetype writeParagraph(QByteArray& out, const ItemList& items, qsizetype first, int level)
    {
        // The paragraph format comes from the first item only; the paragraph styles of later items
        // in the paragraph are not written.
        out += paragraphFormat(document_.styles.paragraphStyle(items[first].paragraphStyle), level) + ' ';
        qsizetype index = first;
        // A do-while, so the first item is always written even if it is marked as continuing a
        // paragraph.
        do {
            const Item& item = items[index];
            if (item.lineBreakBefore)
                out += "\\line ";
            if (isHyperlink(document_.styles, item)) {
                const QString target = item.text()->tag;
                qsizetype last = index;
                // The link grows over following items in the same paragraph that link to the same
                // target. An empty item stops it so that writeText sets that item's format outside
                // the field group, where it stays in force at the paragraph end.
                while (last + 1 < items.size() && items[last + 1].continuesParagraph
                       && isHyperlink(document_.styles, items[last + 1]) && items[last + 1].text()->tag == target
                       && !items[last + 1].text()->text.isEmpty())
                    ++last;
                writeLink(out, target, items, index, last);
                index = last + 1;
                continue;
            }
            if (const TextItem* text = item.text())
                writeText(out, *text);
            else if (const PictureItem* picture = item.picture())
                writePicture(out, *picture);
            ++index;
        } while (index < items.size() && items[index].continuesParagraph);
        return index;
    }

    // coveredUntil: per column, the first row below the merged cells of the rows above.
    static void writeCellDefinitions(QByteArray& out, const TableRow& cells, int row, const QList<int>& widths,
                                     const QList<qsizetype>& coveredUntil)
    {
        // \cellx gives cumulative right edges: widths 1000 and 1500 give \cellx1000\cellx2500.
        out += "\\trowd\\trgaph108";
        int right = 0;
        for (int column = 0; column < cells.size(); ++column) {
            const std::optional<TableCell>& cell = cells[column];
            if (cell) {
                if (cell->rowSpan > 1)
                    out += "\\clvmgf";
                if (cell->columnSpan > 1)
                    out += "\\clmgf";
            } else {
                // An absent cell is covered from above or from the left.
                out += coveredUntil.value(column) > row ? "\\clvmrg" : "\\clmrg";
            }
            right += widths.value(column, defaultCellWidth);
            out += "\\cellx" + QByteArray::number(right);
        }
    }

    // Extends coveredUntil by the cells of a row merged down, so that whether a cell is
    // covered from above is known without looking back over the rows before it.
    static void extendCover(QList<qsizetype>& coveredUntil, const TableRow& cells, int row)
    {
        for (int column = 0; column < cells.size(); ++column) {
            const auto& cell = cells[column];
            if (!cell || cell->rowSpan < 2)
                continue;
            const qsizetype end = std::min(coveredUntil.size(), qsizetype(column) + cell->columnSpan);
            for (qsizetype covered = column; covered < end; ++covered)
                coveredUntil[covered] = std::max(coveredUntil[covered], qsizetype(row) + cell->rowSpan);
        }
    }

    // In the first pass a column takes the width of its first single-column cell with a positive
    // width. In the second pass the columns still at zero take an even share of a spanning cell's
    // width (3001 over 2 gives 1500 each). Any that remain at zero take the default.
    static QList<int> columnWidths(const TableItem& table)
    {
        const int columns = table.columnCount();
        QList<int> widths(columns, 0);
        for (const TableRow& row : table.rows) {
            for (int column = 0; column < row.size(); ++column) {
                const auto& cell = row[column];
                if (cell && cell->columnSpan == 1 && cell->width > 0 && widths[column] == 0)
                    widths[column] = cell->width;
            }
        }
        for (const TableRow& row : table.rows) {
            for (int column = 0; column < row.size(); ++column) {
                const auto& cell = row[column];
                if (!cell || cell->columnSpan < 2 || cell->width <= 0)
                    continue;
                for (int covered = column; covered < column + cell->columnSpan && covered < columns; ++covered) {
                    if (widths[covered] == 0)
                        widths[covered] = cell->width / cell->columnSpan;
                }
            }
        }
        for (int& width : widths) {
            if (width == 0)
                width = defaultCellWidth;
        }
        return widths;
    }

    void writeTable(QByteArray& out, const TableItem& table, int level)
    {
        const QList<int> widths = columnWidths(table);
        QList<qsizetype> coveredUntil(widths.size(), 0);
        const QByteArray cellEnd = level == 1 ? "\\cell " : "\\nestcell ";
        // At level 1 the cell definitions come before the cell contents and \row. In a nested
        // table they follow the contents in a \*\nesttableprops group, ending with \nestrow and a
        // {\nonesttables\par} group.
        for (int row = 0; row < table.rows.size(); ++row) {
            if (level == 1) {
                writeCellDefinitions(out, table.rows[row], row, widths, coveredUntil);
                out += "\r\n";
            }
            for (const auto& cell : table.rows[row]) {
                // Absent or empty cells still get a paragraph and a cell end, so each row has as
                // many cell ends as \cellx definitions.
                if (cell && !cell->items.isEmpty())
                    writeCellItems(out, cell->items, level);
                else
                    out += paragraphFormat(document_.styles.paragraphStyle(0), level) + ' ';
                out += cellEnd;
            }
            if (level == 1) {
                out += "\\row\r\n";
            } else {
                out += "{\\*\\nesttableprops";
                writeCellDefinitions(out, table.rows[row], row, widths, coveredUntil);
                out += "\\nestrow}{\\nonesttables\\par}\r\n";
            }
            // Updated after the row is written, so a row's own vertical merges affect only the
            // rows below it.
            extendCover(coveredUntil, table.rows[row], row);
        }
    }

    // A cell's paragraphs: each ends with \par but the last, which the cell end closes.
    void writeCellItems(QByteArray& out, const ItemList& items, int level)
    {
        qsizetype index = 0;
        bool endsWithTable = false;
        while (index < items.size()) {
            if (const TableItem* table = items[index].table()) {
                writeTable(out, *table, level + 1);
                ++index;
                endsWithTable = true;
                continue;
            }
            index = writeParagraph(out, items, index, level);
            endsWithTable = false;
            if (index < items.size())
                out += "\\par\r\n";
        }
        if (endsWithTable)
            out += paragraphFormat(document_.styles.paragraphStyle(0), level) + ' ';
    }

    // Top-level paragraphs each end with \par, and tables are written one level deeper. The final
    // \pard\plain resets the formatting after the last item.
    void writeItems(QByteArray& out, const ItemList& items, int level)
    {
        qsizetype index = 0;
        while (index < items.size()) {
            if (const TableItem* table = items[index].table()) {
                writeTable(out, *table, level + 1);
                ++index;
                continue;
            }
            index = writeParagraph(out, items, index, level);
            out += "\\par\r\n";
        }
        out += "\\pard\\plain ";
    }

    // Held by reference, so the writer must not outlive the document; WrittenRtf uses it only as a
    // temporary.
    const Document& document_;
    QStringList fonts_;
    QList<QColor> colours_;
    QHash<QRgb, int> colourNumbers_;
};

}  // namespace

// The head and body are computed once, and with() may then be called any number of times with
// different information.
WrittenRtf::WrittenRtf(const Document& document)
{
    std::tie(head_, body_) = RtfWriter(document).write();
}

QByteArray WrittenRtf::with(const DocumentInfo& info, bool withInformation) const
{
    QByteArray out;
    out.reserve(head_.size() + body_.size() + 1024);
    out += head_;
    // The information group is left out when it is not wanted or when the information is empty.
    if (withInformation && !info.isEmpty()) {
        out += "{\\info";
        if (!info.author.isEmpty())
            out += "{\\author " + escaped(info.author) + "}";
        if (!info.title.isEmpty())
            out += "{\\title " + escaped(info.title) + "}";
        if (!info.comments.isEmpty())
            out += "{\\doccomm " + escaped(info.comments) + "}";
        out += "}";
    }
    // This CR LF is the first line break: the head and the information group stay on line one, and
    // the body starts on line two.
    out += "\r\n";
    out += body_;
    out += "}";
    return out;
}

QByteArray writeRtf(const Document& document, bool withInformation)
{
    return WrittenRtf(document).with(document.info, withInformation);
}

}  // namespace richtext
