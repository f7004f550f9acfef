#include "richtext/clipboardcontent.h"

#include "richtext/documenttext.h"
#include "richtext/nativeformat.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include <QRegularExpression>

namespace richtext {

Document documentFromPlainText(const QString& text)
{
    Document document;
    static const QRegularExpression paragraphBreak(QStringLiteral("\r\n|\r|\n|\u2029"));
    for (const QString& paragraph : text.split(paragraphBreak)) {
        bool firstLine = true;
        for (const QString& line : paragraph.split(QChar::LineSeparator)) {
            Item item = textItem(line);
            item.continuesParagraph = !firstLine;
            item.lineBreakBefore = !firstLine;
            document.items.append(std::move(item));
            firstLine = false;
        }
    }
    return document;
}

std::optional<Document> documentFromClipboard(const platform::Clipboard& clipboard)
{
    using platform::ClipboardFormat;
    if (clipboard.hasFormat(ClipboardFormat::NativeRichText)) {
        if (std::optional<Document> document = loadNative(clipboard.nativeRichText()))
            return document;
    }
    if (clipboard.hasFormat(ClipboardFormat::RichText)) {
        if (std::optional<Document> document = readRtf(clipboard.richText()))
            return document;
    }
    if (clipboard.hasFormat(ClipboardFormat::Text)) {
        const QString text = clipboard.text();
        if (!text.isEmpty())
            return documentFromPlainText(text);
    }
    return std::nullopt;
}

bool insertFromClipboard(Document& document, const platform::Clipboard& clipboard)
{
    const std::optional<Document> content = documentFromClipboard(clipboard);
    if (!content || content->items.isEmpty())
        return false;
    appendDocument(document, *content);
    return true;
}

platform::ClipboardContent clipboardContentOf(const Document& document, bool richFormats)
{
    platform::ClipboardContent content;
    content.text = documentText(document.items);
    if (richFormats) {
        content.richText = writeRtf(document, false);
        content.nativeRichText = saveNative(document);
    }
    return content;
}

}  // namespace richtext
