/*
 * Writes a rich-text document out as RTF, ANSI text, UTF-16 text or HTML, and lays it out for
 * printing. The Save As filter list decides the format through its index. HTML and printing both
 * go through LaidOut, which renders the document into a QTextDocument. SaveHtml then writes each
 * known picture beside the page and points the page at that file.
 */
#include "history-browser/textclipexport.h"

#include "richtext/documenttext.h"
#include "richtext/rtfwriter.h"
#include "richtext/textdocumentbridge.h"

#include "platform/codepage/codepage.h"
#include "platform/folders/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>

namespace TextClipExport {

namespace {

const QString PictureFilePrefix = QStringLiteral("vostrel_");

// The document as a QTextDocument, with the pictures the store holds for it.
std::unique_ptr<QTextDocument> LaidOut(const richtext::Document& document, richtext::PictureStore& pictures)
{
    // The default font comes from the document's style 0, so text without a style of its own looks
    // as it does in the editor.
    auto laidOut = std::make_unique<QTextDocument>();
    laidOut->setDefaultFont(richtext::charFormatOf(document.styles.textStyle(0)).font());
    QTextCursor cursor(laidOut.get());
    richtext::DocumentRenderer(document.styles, pictures, richtext::DocumentRenderer::LongParagraphs::Whole)
        .insert(cursor, document.items);
    return laidOut;
}

}  // namespace

QStringList SaveAsFilters()
{
    // The order here must follow SaveFormat's order, because FormatOfFilter turns the index
    // straight into the enum.
    return {QStringLiteral("RTF Files (*.rtf)"), QStringLiteral("ANSI Text Files (*.txt)"),
            QStringLiteral("Unicode Text Files (*.txt)"), QStringLiteral("HTML Files (*.html)")};
}

SaveFormat FormatOfFilter(const QString& filter)
{
    // For example, "Unicode Text Files (*.txt)" is index 2 and gives SaveFormat(2). A filter that
    // is not in the list gives -1 and falls back to RTF.
    const int index = int(SaveAsFilters().indexOf(filter));
    return index < 0 ? SaveFormat::Rtf : SaveFormat(index);
}

bool LosesFormatting(SaveFormat format)
{
    return format != SaveFormat::Rtf;
}

QByteArray TextFileContent(const richtext::Document& document, SaveFormat format)
{
    const QString text = richtext::documentText(document.items);
    if (format == SaveFormat::UnicodeText) {
        // The bytes FF FE mark little-endian UTF-16, so each UTF-16 unit is written low byte
        // first. A surrogate pair passes through as its two units.
        QByteArray bytes = QByteArrayLiteral("\xFF\xFE");
        for (const QChar c : text) {
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
        return bytes;
    }
    return platform::encodeAnsi(text);
}

QString HtmlTitle(const QDateTime& moment)
{
    const QLocale locale;
    return QStringLiteral("Vostrel ") + locale.toString(moment.date(), QLocale::ShortFormat) + u' '
           + locale.toString(moment.time(), QLocale::LongFormat);
}

bool SaveHtml(const richtext::Document& document, const QString& path, const QString& title)
{
    richtext::PictureStore pictures;
    // The store passed to LaidOut is the one searched below, so each image fragment can be matched
    // to its picture's bytes.
    std::unique_ptr<QTextDocument> laidOut = LaidOut(document, pictures);
    laidOut->setMetaInformation(QTextDocument::DocumentTitle, title);
    const QDir folder = QFileInfo(path).absoluteDir();
    // Only pictures that are actually written are numbered, so file names count 1, 2, … with no
    // gaps.
    int pictureNumber = 0;
    for (QTextBlock block = laidOut->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            const richtext::PictureItem* picture =
                pictures.find(fragment.charFormat().intProperty(richtext::PictureProperty));
            // An opaque picture, or one the store does not know, keeps its format and gets no
            // file.
            if (!picture || picture->format == richtext::PictureFormat::Opaque)
                continue;
            const QString name = PictureFilePrefix + QString::number(++pictureNumber)
                                 + (picture->format == richtext::PictureFormat::Jpeg ? QStringLiteral(".jpg")
                                                                                      : QStringLiteral(".png"));
            // If a picture cannot be written, the page is not written either; picture files
            // written before it stay in the folder.
            if (!platform::writeWholeFile(folder.filePath(name), picture->data))
                return false;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            // The image's name is the bare file name, so the HTML finds the picture in its own
            // folder.
            format.setName(name);
            QTextCursor cursor(laidOut.get());
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
    return platform::writeWholeFile(path, laidOut->toHtml().toUtf8());
}

bool SaveDocument(const richtext::Document& document, const QString& path, SaveFormat format)
{
    switch (format) {
    case SaveFormat::Rtf:
        return platform::writeWholeFile(path, richtext::writeRtf(document));
    case SaveFormat::AnsiText:
    case SaveFormat::UnicodeText:
        return platform::writeWholeFile(path, TextFileContent(document, format));
    case SaveFormat::Html:
        return SaveHtml(document, path, HtmlTitle(QDateTime::currentDateTime()));
    }
    // This is reached only for a value outside the enum's cases.
    return false;
}

std::unique_ptr<QTextDocument> PrintableDocument(const richtext::Document& document)
{
    richtext::PictureStore pictures;
    return LaidOut(document, pictures);
}

void Print(const richtext::Document& document, QPrinter& printer)
{
    PrintableDocument(document)->print(&printer);
}

}  // namespace TextClipExport
