/*
 * Turns clipboard contents into a Document and a Document into clipboard content. Reading tries
 * the native format, then RTF, then plain text, and takes the first that yields a non-empty
 * document. documentFromClipboard passes three lambdas, each giving nothing when the clipboard
 * lacks its format. Writing always fills in plain text, and fills RTF and the native form only
 * when rich formats are asked for.
 */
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
    // \r\n comes before \r so that a CRLF is one break: "a\r\nb" gives two paragraphs, not three.
    // An empty string still gives one empty item.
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

std::optional<Document> documentFromForms(const PasteForms& forms)
{
    // A document that parses but holds no items counts as a failure, so the next form is tried.
    auto withContent = [](std::optional<Document> document) {
        return document && !document->items.isEmpty() ? document : std::nullopt;
    };
    if (const std::optional<QByteArray> native = forms.nativeRichText()) {
        if (std::optional<Document> document = withContent(loadNative(*native)))
            return document;
    }
    if (const std::optional<QByteArray> rtf = forms.richText()) {
        if (std::optional<Document> document = withContent(readRtf(*rtf)))
            return document;
    }
    // Empty text counts as no content, which makes insertFromClipboard return false and leave the
    // document unchanged.
    if (const std::optional<QString> text = forms.text(); text && !text->isEmpty())
        return documentFromPlainText(*text);
    return std::nullopt;
}

std::optional<Document> documentFromClipboard(const platform::Clipboard& clipboard)
{
    using platform::ClipboardFormat;
    return documentFromForms({
        [&] {
            return clipboard.hasFormat(ClipboardFormat::NativeRichText) ? std::optional(clipboard.nativeRichText())
                                                                         : std::nullopt;
        },
        [&] {
            return clipboard.hasFormat(ClipboardFormat::RichText) ? std::optional(clipboard.richText()) : std::nullopt;
        },
        [&] { return clipboard.hasFormat(ClipboardFormat::Text) ? std::optional(clipboard.text()) : std::nullopt; },
    });
}

bool insertFromClipboard(Document& document, const platform::Clipboard& clipboard)
{
    const std::optional<Document> content = documentFromClipboard(clipboard);
    if (!content)
        return false;
    // The clipboard content is added after whatever the document already holds.
    appendDocument(document, *content);
    return true;
}

platform::ClipboardContent clipboardContentOf(const Document& document, bool richFormats)
{
    platform::ClipboardContent content;
    // Plain text is always filled in, even when the rich formats are left out.
    content.text = documentText(document.items);
    if (richFormats) {
        content.richText = writeRtf(document, false);
        content.nativeRichText = saveNative(document);
    }
    return content;
}

}  // namespace richtext
