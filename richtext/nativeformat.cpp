/*
 * Saves and loads the native binary form of a document: a signature, the text styles in use, the
 * paragraph styles in use, then the items. NativeWriter writes the items into a separate buffer
 * first. Styles are numbered in the order items first use them, so only used styles are written
 * and the style tables can come before the body. Writer and Reader do the encoding:
 * variable-length unsigned numbers, zigzag signed numbers, length-prefixed bytes and UTF-8 text.
 * Reader records failure instead of stopping, so the code checks failed() after a run of reads;
 * loadNative rejects any failure, unknown value or trailing bytes, then normalizes the items.
 */
#include "richtext/nativeformat.h"

#include <QHash>

namespace richtext {

namespace {

// Written first; loadNative refuses any input that does not start with these bytes.
const QByteArray signature = QByteArrayLiteral("VostrelRichText\x01");

// Tables inside tables deeper than this are not read: no writer nests so deep, and a
// damaged input must not exhaust the stack.
constexpr int maximumNesting = 32;

// The byte in front of each item; readItems fails on any other value.
enum class ItemKind : quint8 { Text = 0, Picture = 1, Table = 2 };

// The text style flag byte; HasBackground also marks a background colour in a paragraph style's
// flag byte.
enum StyleFlag : quint8 {
    Bold = 1,
    Italic = 2,
    Underline = 4,
    StrikeOut = 8,
    Jump = 16,
    HasBackground = 32,
};

// In a paragraph style: its alignment byte carries ParagraphDecorated, and a byte of
// these flags (with HasBackground) follows the lengths.
enum ParagraphFlag : quint8 {
    BorderLeft = 1,
    BorderTop = 2,
    BorderRight = 4,
    BorderBottom = 8,
    BorderColoured = 16,
    ParagraphDecorated = 128,
};

// The flag byte of each item; the writer sets only these two bits.
enum ItemFlag : quint8 { ContinuesParagraph = 1, LineBreakBefore = 2 };

class Writer {
public:
    void byte(quint8 value) { bytes_.append(char(value)); }
    void unsignedNumber(quint64 value)
    {
        // Seven bits per byte, lowest first, with the high bit set on every byte but the last. 300
        // is written as 0xAC, 0x02, and 0 is a single byte 0.
        do {
            quint8 part = value & 0x7F;
            value >>= 7;
            byte(value ? part | 0x80 : part);
        } while (value);
    }
    // Zigzag mapping: 0, -1, 1, -2 become 0, 1, 2, 3, so small negative numbers stay short; -3
    // becomes 5.
    void number(qint64 value) { unsignedNumber((quint64(value) << 1) ^ quint64(value >> 63)); }
    void data(const QByteArray& value)
    {
        unsignedNumber(quint64(value.size()));
        bytes_.append(value);
    }
    void text(const QString& value) { data(value.toUtf8()); }
    // The 32-bit ARGB value, alpha included, written as an unsigned number.
    void colour(const QColor& value) { unsignedNumber(value.rgba()); }
    QByteArray& bytes() { return bytes_; }

private:
    QByteArray bytes_;
};

class Reader {
public:
    explicit Reader(const QByteArray& bytes, qsizetype start) : bytes_(bytes), position_(start) {}

    bool failed() const { return failed_; }
    bool atEnd() const { return position_ == bytes_.size(); }
    quint8 byte()
    {
        // Reading past the end sets the failure and yields 0. Every later read fails the same way,
        // so callers only need to check once.
        if (position_ >= bytes_.size()) {
            failed_ = true;
            return 0;
        }
        return quint8(bytes_[position_++]);
    }
    quint64 unsignedNumber()
    {
        quint64 value = 0;
        // At most ten bytes are read, at shifts 0 to 63. A tenth byte that still has its high bit
        // set makes the read fail.
        for (int shift = 0; shift < 64 && !failed_; shift += 7) {
            const quint8 part = byte();
            value |= quint64(part & 0x7F) << shift;
            if (!(part & 0x80))
                return value;
        }
        failed_ = true;
        return 0;
    }
    qint64 number()
    {
        const quint64 value = unsignedNumber();
        // Undoes the zigzag mapping of Writer::number.
        return qint64(value >> 1) ^ -qint64(value & 1);
    }
    int smallNumber()
    {
        const qint64 value = number();
        // Values outside int make the read fail, and after any failure the result is 0.
        if (value < INT_MIN || value > INT_MAX)
            failed_ = true;
        return failed_ ? 0 : int(value);
    }
    // A count of elements that each take at least one byte, so no count can ask for
    // more memory than the input could fill.
    qsizetype count()
    {
        const quint64 value = unsignedNumber();
        // With 10 bytes left, a count of 11 fails. This bounds loops and allocations by the
        // input's size.
        if (value > quint64(bytes_.size() - position_)) {
            failed_ = true;
            return 0;
        }
        return qsizetype(value);
    }
    QByteArray data()
    {
        const qsizetype size = count();
        if (failed_)
            return {};
        // The size has been checked against the bytes left, so mid never runs past the end.
        QByteArray value = bytes_.mid(position_, size);
        position_ += size;
        return value;
    }
    QString text() { return QString::fromUtf8(data()); }
    QColor colour() { return QColor::fromRgba(QRgb(unsignedNumber())); }

private:
    const QByteArray& bytes_;
    qsizetype position_;
    bool failed_ = false;
};

class NativeWriter {
public:
    explicit NativeWriter(const StyleSheet& styles) : styles_(styles) {}

    QByteArray save(const ItemList& items)
    {
        Writer body;
        writeItems(body, items);

        Writer out;
        out.bytes().append(signature);
        out.unsignedNumber(quint64(textOrder_.size()));
        for (int number : textOrder_)
            writeTextStyle(out, styles_.textStyle(number));
        out.unsignedNumber(quint64(paragraphOrder_.size()));
        for (int number : paragraphOrder_)
            writeParagraphStyle(out, styles_.paragraphStyle(number));
        out.bytes().append(body.bytes());
        return out.bytes();
    }

private:
    // A style's first use appends it to the order and gives it the next index, and later uses
    // reuse that index. Paragraph styles 4, 0, 4 are written as 0, 1, 0, and the style table as 4
    // then 0.
    static int numberInOrder(QHash<int, int>& numbers, QList<int>& order, int style)
    {
        auto found = numbers.constFind(style);
        if (found != numbers.cend())
            return *found;
        order.append(style);
        return numbers.insert(style, int(order.size()) - 1).value();
    }

    static void writeTextStyle(Writer& out, const TextStyle& style)
    {
        out.text(style.fontName);
        // Stored in hundredths, rounded: 10.5 points becomes 1050, and readTextStyle divides by
        // 100.
        out.number(qRound64(style.pointSize * 100));
        quint8 flags = 0;
        if (style.bold)
            flags |= Bold;
        if (style.italic)
            flags |= Italic;
        if (style.underline)
            flags |= Underline;
        if (style.strikeOut)
            flags |= StrikeOut;
        if (style.jump)
            flags |= Jump;
        // The background colour follows only when it is valid, which the flag announces; the
        // reader otherwise leaves an invalid QColor.
        if (style.backgroundColor.isValid())
            flags |= HasBackground;
        out.byte(flags);
        out.colour(style.color);
        if (style.backgroundColor.isValid())
            out.colour(style.backgroundColor);
        out.text(style.styleName);
    }

    static void writeParagraphStyle(Writer& out, const ParagraphStyle& style)
    {
        // Background and border follow only when the paragraph has one, so every
        // other paragraph keeps the form (and the digest) it always had.
        const bool decorated = style.backgroundColor.isValid() || style.border.any();
        // The alignment shares its byte with the ParagraphDecorated bit (128), so alignment values
        // must stay below 128. The reader masks the bit off and rejects anything above Justify.
        out.byte(quint8(style.alignment) | (decorated ? ParagraphDecorated : 0));
        out.number(style.leftIndent);
        out.number(style.rightIndent);
        out.number(style.firstLineIndent);
        out.number(style.spaceBefore);
        out.number(style.spaceAfter);
        if (decorated) {
            const ParagraphBorder& border = style.border;
            // The bits 1, 2, 4, 8, 16 and 32 share one byte without colliding; the colours follow
            // in the same order the reader takes them.
            out.byte((style.backgroundColor.isValid() ? HasBackground : 0) | (border.color.isValid() ? BorderColoured : 0)
                     | (border.left ? BorderLeft : 0) | (border.top ? BorderTop : 0) | (border.right ? BorderRight : 0)
                     | (border.bottom ? BorderBottom : 0));
            if (style.backgroundColor.isValid())
                out.colour(style.backgroundColor);
            if (border.color.isValid())
                out.colour(border.color);
            out.number(border.width);
            out.number(border.spacing);
        }
        out.text(style.styleName);
    }

    void writeItems(Writer& out, const ItemList& items)
    {
        // A count, then for each item its kind byte, its paragraph style number, its flag byte and
        // its content. Cells recurse into the same writer, so style numbering is shared across the
        // whole document.
        out.unsignedNumber(quint64(items.size()));
        for (const Item& item : items) {
            if (item.text())
                out.byte(quint8(ItemKind::Text));
            else if (item.picture())
                out.byte(quint8(ItemKind::Picture));
            else
                out.byte(quint8(ItemKind::Table));
            out.unsignedNumber(quint64(numberInOrder(paragraphNumbers_, paragraphOrder_, item.paragraphStyle)));
            out.byte((item.continuesParagraph ? ContinuesParagraph : 0) | (item.lineBreakBefore ? LineBreakBefore : 0));
            if (const TextItem* text = item.text()) {
                out.unsignedNumber(quint64(numberInOrder(textNumbers_, textOrder_, text->style)));
                out.text(text->text);
                out.text(text->tag);
            } else if (const PictureItem* picture = item.picture()) {
                out.byte(quint8(picture->format));
                out.data(picture->data);
                out.number(picture->size.width());
                out.number(picture->size.height());
                out.data(picture->opaqueType);
                out.number(picture->opaqueTypeParameter);
                out.number(picture->opaqueExtent.width());
                out.number(picture->opaqueExtent.height());
            } else if (const TableItem* table = item.table()) {
                out.unsignedNumber(quint64(table->rows.size()));
                for (const TableRow& row : table->rows) {
                    out.unsignedNumber(quint64(row.size()));
                    for (const auto& cell : row) {
                        // A presence byte for every cell; an absent cell writes nothing more.
                        out.byte(cell ? 1 : 0);
                        if (!cell)
                            continue;
                        out.number(cell->width);
                        out.number(cell->columnSpan);
                        out.number(cell->rowSpan);
                        writeItems(out, cell->items);
                    }
                }
            }
        }
    }

    const StyleSheet& styles_;
    QHash<int, int> textNumbers_;
    QHash<int, int> paragraphNumbers_;
    QList<int> textOrder_;
    QList<int> paragraphOrder_;
};

// Every field is read before failure is checked. Styles with a point size not above 0 or above
// 1638 are rejected, and no loaded style is standard.
std::optional<TextStyle> readTextStyle(Reader& in)
{
    TextStyle style;
    style.fontName = in.text();
    style.pointSize = qreal(in.number()) / 100;
    const quint8 flags = in.byte();
    style.bold = flags & Bold;
    style.italic = flags & Italic;
    style.underline = flags & Underline;
    style.strikeOut = flags & StrikeOut;
    style.jump = flags & Jump;
    style.color = in.colour();
    style.backgroundColor = flags & HasBackground ? in.colour() : QColor();
    style.styleName = in.text();
    style.standard = false;
    if (in.failed() || style.pointSize <= 0 || style.pointSize > 1638)
        return std::nullopt;
    return style;
}

std::optional<ParagraphStyle> readParagraphStyle(Reader& in)
{
    ParagraphStyle style;
    const quint8 first = in.byte();
    // Returning early here is enough, because the whole load then fails.
    const quint8 alignment = first & ~ParagraphDecorated;
    if (alignment > quint8(Alignment::Justify))
        return std::nullopt;
    style.alignment = Alignment(alignment);
    style.leftIndent = in.smallNumber();
    style.rightIndent = in.smallNumber();
    style.firstLineIndent = in.smallNumber();
    style.spaceBefore = in.smallNumber();
    style.spaceAfter = in.smallNumber();
    if (first & ParagraphDecorated) {
        const quint8 flags = in.byte();
        if (flags & HasBackground)
            style.backgroundColor = in.colour();
        ParagraphBorder& border = style.border;
        if (flags & BorderColoured)
            border.color = in.colour();
        border.left = flags & BorderLeft;
        border.top = flags & BorderTop;
        border.right = flags & BorderRight;
        border.bottom = flags & BorderBottom;
        // Border width and spacing out of range are clamped, to 0..255 and 0..100000, rather than
        // rejected.
        border.width = qBound(0, in.smallNumber(), 255);
        border.spacing = qBound(0, in.smallNumber(), 100000);
    }
    style.styleName = in.text();
    style.standard = false;
    if (in.failed())
        return std::nullopt;
    return style;
}

bool readItems(Reader& in, ItemList& items, int depth)
{
    // Past maximumNesting nested tables the read fails, which bounds the recursion.
    if (depth > maximumNesting)
        return false;
    const qsizetype count = in.count();
    for (qsizetype index = 0; index < count && !in.failed(); ++index) {
        Item item;
        const quint8 kind = in.byte();
        // Style numbers are capped at INT_MAX rather than rejected; numbers outside the sheet are
        // set to 0 later by normalizeItems in loadNative.
        item.paragraphStyle = int(std::min<quint64>(in.unsignedNumber(), INT_MAX));
        const quint8 flags = in.byte();
        item.continuesParagraph = flags & ContinuesParagraph;
        item.lineBreakBefore = flags & LineBreakBefore;
        if (kind == quint8(ItemKind::Text)) {
            TextItem text;
            text.style = int(std::min<quint64>(in.unsignedNumber(), INT_MAX));
            text.text = in.text();
            text.tag = in.text();
            item.content = text;
        } else if (kind == quint8(ItemKind::Picture)) {
            PictureItem picture;
            const quint8 format = in.byte();
            // A format byte above Opaque is rejected.
            if (format > quint8(PictureFormat::Opaque))
                return false;
            picture.format = PictureFormat(format);
            picture.data = in.data();
            const int width = in.smallNumber();
            picture.size = QSize(width, in.smallNumber());
            picture.opaqueType = in.data();
            picture.opaqueTypeParameter = in.smallNumber();
            const int extentWidth = in.smallNumber();
            picture.opaqueExtent = QSize(extentWidth, in.smallNumber());
            // The type is written into RTF as a control word: only the types the RTF
            // reader knows, and none for PNG and JPEG.
            if (picture.format == PictureFormat::Opaque ? !isOpaquePictureType(picture.opaqueType)
                                                        : !picture.opaqueType.isEmpty())
                return false;
            item.content = picture;
        } else if (kind == quint8(ItemKind::Table)) {
            TableItem table;
            const qsizetype rows = in.count();
            for (qsizetype r = 0; r < rows && !in.failed(); ++r) {
                TableRow row;
                const qsizetype cells = in.count();
                for (qsizetype c = 0; c < cells && !in.failed(); ++c) {
                    // Presence byte 0 means an absent cell; any other value means a cell follows.
                    if (!in.byte()) {
                        row.append(std::nullopt);
                        continue;
                    }
                    TableCell cell;
                    cell.width = in.smallNumber();
                    cell.columnSpan = in.smallNumber();
                    cell.rowSpan = in.smallNumber();
                    if (!readItems(in, cell.items, depth + 1))
                        return false;
                    row.append(std::move(cell));
                }
                // The writer writes rows of equal length only; padding the short rows
                // of a ragged table could cost many times what the input holds.
                if (!table.rows.isEmpty() && row.size() != table.rows.front().size())
                    return false;
                table.rows.append(std::move(row));
            }
            item.content = std::move(table);
        } else {
            return false;
        }
        items.append(std::move(item));
    }
    // Catches a failure in the final reads, which the loop condition alone would let through.
    return !in.failed();
}

}  // namespace

QByteArray saveNative(const Document& document)
{
    // Writes the items and the styles they use, and nothing else of the document.
    return NativeWriter(document.styles).save(document.items);
}

std::optional<Document> loadNative(const QByteArray& bytes)
{
    if (!bytes.startsWith(signature))
        return std::nullopt;
    // Reading starts right after the signature.
    Reader in(bytes, signature.size());
    Document document;
    const qsizetype textStyles = in.count();
    for (qsizetype number = 0; number < textStyles; ++number) {
        const std::optional<TextStyle> style = readTextStyle(in);
        if (!style)
            return std::nullopt;
        // The first style replaces the sheet's style 0, which the writer gives to the style used
        // first; the other styles are appended after it.
        if (number == 0)
            document.styles.setTextStyle(0, *style);
        else
            document.styles.appendTextStyle(*style);
    }
    const qsizetype paragraphStyles = in.count();
    for (qsizetype number = 0; number < paragraphStyles; ++number) {
        const std::optional<ParagraphStyle> style = readParagraphStyle(in);
        if (!style)
            return std::nullopt;
        if (number == 0)
            document.styles.setParagraphStyle(0, *style);
        else
            document.styles.appendParagraphStyle(*style);
    }
    // failed() here catches a failure in the style counts. atEnd() rejects bytes left after the
    // items.
    if (in.failed() || !readItems(in, document.items, 0) || !in.atEnd())
        return std::nullopt;
    // Normalization brings style numbers, spans and row lengths taken from the input back into the
    // shape the component expects.
    normalizeItems(document.items, document.styles);
    return document;
}

}  // namespace richtext
