/*
 * Writes a two-item sample document through the export functions and checks what lands on disk. It
 * checks RTF that reads back with its bold style, plain text as UTF-8 bytes and as UTF-16 with a
 * byte-order mark, an HTML page with its title and a picture file beside it, and a PDF from
 * printing. Each test writes under the fixture's own temporary directory, so files never collide
 * between tests. A save into a folder that does not exist is expected to fail, and of the two
 * formats asked about, RTF is expected to keep formatting and HTML to lose it.
 */
#include "history-browser/textclipexport.h"

#include "richtext/rtfreader.h"

#include "tests/support/pngbytes.h"
#include "tests/support/testfiles.h"

#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TextClipExport;

namespace {

// Two text items: the first uses a bold style appended to the document's style table, the second
// the default style; the RTF check reads item 0's style back.
richtext::Document SampleDocument()
{
    richtext::Document document;
    richtext::TextStyle bold;
    bold.bold = true;
    const int boldStyle = document.styles.appendTextStyle(bold);
    document.items.append(richtext::textItem(QString::fromUtf8("Größe "), boldStyle));
    richtext::Item second = richtext::textItem("line two");
    document.items.append(second);
    return document;
}

class TextClipExportTest : public ::testing::Test {
protected:
    QTemporaryDir dir_;
};

TEST_F(TextClipExportTest, SavesInEveryListedFormat)
{
    const richtext::Document document = SampleDocument();
    // The first of the four filters must map to RTF, since its output is read back with the RTF
    // reader.
    ASSERT_EQ(SaveAsFilters().size(), 4);
    const QString rtf = dir_.filePath("a.rtf");
    ASSERT_TRUE(SaveDocument(document, rtf, FormatOfFilter(SaveAsFilters()[0])));
    const auto read = richtext::readRtf(readTestFile(rtf));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->styles.textStyle(read->items[0].text()->style).bold);

    const QString ansi = dir_.filePath("a.txt");
    ASSERT_TRUE(SaveDocument(document, ansi, SaveFormat::AnsiText));
    // The two items become two lines joined by CRLF.
    EXPECT_EQ(readTestFile(ansi), QString::fromUtf8("Größe \r\nline two").toUtf8());

    const QString unicode = dir_.filePath("u.txt");
    ASSERT_TRUE(SaveDocument(document, unicode, SaveFormat::UnicodeText));
    const QByteArray bytes = readTestFile(unicode);
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    // Skips the two BOM bytes and halves the rest: a file of 2 + 2n bytes holds n UTF-16 code
    // units.
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2),
              QString::fromUtf8("Größe \r\nline two"));

    EXPECT_FALSE(LosesFormatting(SaveFormat::Rtf));
    EXPECT_TRUE(LosesFormatting(SaveFormat::Html));
    EXPECT_FALSE(SaveDocument(document, dir_.filePath("no/such/folder/a.rtf"), SaveFormat::Rtf));
}

TEST_F(TextClipExportTest, HtmlCarriesTheTitleAndItsPicturesBesideIt)
{
    richtext::Document document = SampleDocument();
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QByteArray png = pngOf(image);
    richtext::Item picture;
    richtext::PictureItem pictureContent;
    pictureContent.data = png;
    picture.content = pictureContent;
    document.items.append(picture);
    const QString html = dir_.filePath("page.html");
    ASSERT_TRUE(SaveHtml(document, html, "Vostrel title"));
    const QString written = QString::fromUtf8(readTestFile(html));
    EXPECT_TRUE(written.contains("<title>Vostrel title</title>"));
    EXPECT_TRUE(written.contains(QString::fromUtf8("Größe")));
    // The picture is written beside the page under its own numbered name, and the page refers to
    // it by that name.
    EXPECT_TRUE(written.contains("vostrel_1.png"));
    EXPECT_EQ(readTestFile(dir_.filePath("vostrel_1.png")), png);
    EXPECT_TRUE(HtmlTitle(QDateTime::currentDateTime()).startsWith("Vostrel "));
}

TEST_F(TextClipExportTest, PrintsToAPdfFile)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir_.filePath("clip.pdf");
    printer.setOutputFileName(pdf);
    Print(SampleDocument(), printer);
    const QByteArray bytes = readTestFile(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.contains("/Type /Page"));
}

}  // namespace
