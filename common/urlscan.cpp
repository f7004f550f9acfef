#include "common/urlscan.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace URLScan {

namespace {

struct Piece {
    QString text;
    bool address = false;
};

bool isBlank(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// The rich-text component's test for a web address.
bool isUrl(const QString& word)
{
    static const QStringList prefixes = {
        QStringLiteral("http://"), QStringLiteral("ftp://"),   QStringLiteral("file://"), QStringLiteral("gopher://"),
        QStringLiteral("mailto:"), QStringLiteral("https://"), QStringLiteral("news:"),   QStringLiteral("telnet:"),
        QStringLiteral("wais:"),   QStringLiteral("www."),     QStringLiteral("ftp."),
    };
    const QString lower = word.toLower();
    for (const QString& prefix : prefixes) {
        if (lower.size() > prefix.size() && lower.startsWith(prefix))
            return true;
    }
    return false;
}

// The rich-text component's test for an e-mail address.
bool isEmail(const QString& word)
{
    const qsizetype at = word.indexOf(u'@');
    return at >= 0 && word.lastIndexOf(u'.') > at;
}

bool hasCharacter(const QString& word, QChar c)
{
    return CharPosIn(word, c, int(word.size())) > 0;
}

bool isAddress(const QString& word)
{
    return hasCharacter(word, u'.') && (isUrl(word) || isEmail(word));
}

QString tagOf(const QString& address)
{
    if (isEmail(address) && !isUrl(address))
        return QStringLiteral("mailto:") + address;
    return address;
}

// The text cut into plain and address pieces; empty when it holds no address.
QList<Piece> addressPieces(const QString& text)
{
    QList<Piece> pieces;
    int position = 0;
    int segmentStart = 0;
    const int length = int(text.size());
    while (position < length) {
        const int remaining = length - position;
        if (IsUrlDelimiter(text[position], true, true, false)) {
            ++position;
            continue;
        }
        int end = WordEnd(QStringView(text).sliced(position), remaining);
        if (end == 1) {
            ++position;
            continue;
        }
        if (end == 0)
            end = remaining + 1;
        QString word = text.mid(position, end - 1);
        const QChar last = word.back();
        // One closing character that cannot belong to the address is left out of it;
        // the next pass looks at it again.
        const bool dropLast = IsUrlDelimiter(last, true, false, true)
                              || (last == u')' && !hasCharacter(word, u'('))
                              || (last == u'}' && !hasCharacter(word, u'{'))
                              || (last == u']' && !hasCharacter(word, u'['));
        if (dropLast) {
            word.chop(1);
            if (word.isEmpty()) {
                ++position;
                continue;
            }
        }
        if (isAddress(word)) {
            if (position > segmentStart)
                pieces.append({text.mid(segmentStart, position - segmentStart), false});
            pieces.append({word, true});
            position += int(word.size());
            segmentStart = position;
        } else {
            position += int(word.size());
        }
    }
    if (!pieces.isEmpty() && segmentStart < length)
        pieces.append({text.mid(segmentStart), false});
    return pieces;
}

}  // namespace

bool IsUrlDelimiter(QChar c, bool openDelim, bool closeDelim, bool ownDelim)
{
    switch (c.unicode()) {
    case u'"':
    case u'\'':
    case u',':
    case u';':
    case u'<':
    case u'>':
    case u'[':
    case 0x2018:
    case 0x2019:
    case 0x201C:
    case 0x201D:
        return true;
    case u'(':
    case u'{':
        return openDelim;
    case u')':
    case u']':
        return closeDelim;
    case u'.':
    case u':':
        return ownDelim;
    default:
        return false;
    }
}

int WordEnd(QStringView text, int count)
{
    const int limit = std::min(count, int(text.size()));
    for (int i = 1; i <= limit; ++i) {
        const QChar c = text[i - 1];
        if (isBlank(c) || IsUrlDelimiter(c, false, false, false))
            return i;
    }
    return 0;
}

int CharPosIn(QStringView text, QChar c, int count)
{
    const int limit = std::min(count, int(text.size()));
    for (int i = 1; i <= limit; ++i) {
        if (text[i - 1] == c)
            return i;
    }
    return 0;
}

namespace {

// The items a text item is cut into (the item itself first), or nothing when it
// stays whole.
std::optional<richtext::ItemList> scannedPieces(const richtext::Item& original, bool makeTags, const StyleCallback& callback)
{
    const richtext::TextItem* scanned = original.text();
    if (!scanned)
        return std::nullopt;
    const QList<Piece> pieces = addressPieces(scanned->text);
    if (pieces.isEmpty())
        return std::nullopt;
    const int style = scanned->style;
    int linkStyle = style;
    callback(style, linkStyle, true);
    if (linkStyle == style)
        return std::nullopt;

    richtext::ItemList items;
    items.reserve(pieces.size());
    for (const Piece& piece : pieces) {
        richtext::Item item = original;
        if (!items.isEmpty()) {
            item.continuesParagraph = true;
            item.lineBreakBefore = false;
        }
        richtext::TextItem& text = *item.text();
        text.text = piece.text;
        if (piece.address) {
            text.style = linkStyle;
            if (makeTags)
                text.tag = tagOf(piece.text);
        }
        items.append(std::move(item));
    }
    return items;
}

}  // namespace

bool ScanTextItem(richtext::ItemList& items, qsizetype itemNo, bool makeTags, const StyleCallback& callback)
{
    std::optional<richtext::ItemList> pieces = scannedPieces(items[itemNo], makeTags, callback);
    if (!pieces)
        return false;
    items[itemNo] = pieces->takeFirst();
    items.insert(itemNo + 1, pieces->size(), richtext::Item());
    std::move(pieces->begin(), pieces->end(), items.begin() + itemNo + 1);
    return true;
}

bool DetectHyperlinks(richtext::ItemList& items, bool makeTags, const StyleCallback& callback,
                      const std::function<bool()>& cancelled)
{
    constexpr qsizetype itemsBetweenChecks = 4096;
    // Items are scanned from the last to the first; the result is gathered backwards
    // and turned round at the end, so a long document with many addresses costs no
    // more than one pass.
    bool changed = false;
    richtext::ItemList reversed;
    reversed.reserve(items.size());
    for (qsizetype index = items.size() - 1; index >= 0; --index) {
        if (cancelled && index % itemsBetweenChecks == 0 && cancelled()) {
            items.clear();
            return changed;
        }
        richtext::Item& item = items[index];
        if (richtext::TableItem* table = item.table()) {
            for (richtext::TableRow& row : table->rows) {
                for (std::optional<richtext::TableCell>& cell : row) {
                    // A table of this component keeps no layout of its own that would
                    // need telling of a changed cell.
                    if (cell && DetectHyperlinks(cell->items, makeTags, callback, cancelled))
                        changed = true;
                }
            }
        } else if (std::optional<richtext::ItemList> pieces = scannedPieces(item, makeTags, callback)) {
            changed = true;
            for (qsizetype piece = pieces->size() - 1; piece >= 0; --piece)
                reversed.append(std::move((*pieces)[piece]));
            continue;
        }
        reversed.append(std::move(item));
    }
    std::reverse(reversed.begin(), reversed.end());
    items = std::move(reversed);
    return changed;
}

}  // namespace URLScan
