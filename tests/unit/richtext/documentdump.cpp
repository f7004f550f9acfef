#include "documentdump.h"

using namespace richtext;

QString dumpItems(const ItemList& items)
{
    QString out;
    for (qsizetype index = 0; index < items.size(); ++index) {
        const Item& item = items[index];
        if (index > 0)
            out += item.startsParagraph() ? QStringLiteral(" | ") : item.lineBreakBefore ? QStringLiteral(" / ") : QStringLiteral(" ");
        if (const TextItem* text = item.text()) {
            out += u'"' + text->text + u'"' + u'#' + QString::number(text->style);
            if (!text->tag.isEmpty())
                out += QStringLiteral("->") + text->tag;
        } else if (const PictureItem* picture = item.picture()) {
            out += picture->format == PictureFormat::Png    ? QStringLiteral("[png]")
                   : picture->format == PictureFormat::Jpeg ? QStringLiteral("[jpeg]")
                                                            : QStringLiteral("[opaque]");
        } else if (const TableItem* table = item.table()) {
            QStringList rows;
            for (const TableRow& row : table->rows) {
                QStringList cells;
                for (const auto& cell : row)
                    cells.append(cell ? dumpItems(cell->items) : QStringLiteral("-"));
                rows.append(cells.join(u','));
            }
            out += u'{' + rows.join(u';') + u'}';
        }
    }
    return out;
}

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
