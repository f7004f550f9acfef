// Paragraph borders and backgrounds through RTF, the native form and the editor.
#include "richtext/nativeformat.h"
#include "richtext/richviewedit.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace richtext;

namespace {

// All four sides, a width, a colour, a spacing and a background; every round trip is compared
// against this with sameLayoutAs.
ParagraphStyle Decorated()
{
    ParagraphStyle style;
    style.backgroundColor = QColor(255, 255, 200);
    style.border.top = style.border.bottom = true;
    style.border.left = style.border.right = true;
    style.border.width = 30;
    style.border.color = QColor(200, 0, 0);
    style.border.spacing = 60;
    return style;
}

// The decorated paragraph is followed by a plain one, so the tests can check that the decoration
// does not carry over.
Document DecoratedDocument()
{
    Document document;
    const int decorated = document.styles.appendParagraphStyle(Decorated());
    Item framed = textItem("framed");
    framed.paragraphStyle = decorated;
    document.items.append(framed);
    document.items.append(textItem("plain"));
    return document;
}

const ParagraphStyle& StyleOfItem(const Document& document, int index)
{
    return document.styles.paragraphStyle(document.items[index].paragraphStyle);
}

TEST(ParagraphDecoration, SurvivesRtfAndTheNativeForm)
{
    const Document document = DecoratedDocument();
    const std::optional<Document> rtf = readRtf(writeRtf(document));
    ASSERT_TRUE(rtf);
    EXPECT_TRUE(StyleOfItem(*rtf, 0).sameLayoutAs(Decorated()));
    // The plain paragraph after it comes back from RTF with no border and no background.
    EXPECT_FALSE(StyleOfItem(*rtf, 1).border.any());
    EXPECT_FALSE(StyleOfItem(*rtf, 1).backgroundColor.isValid());
    const std::optional<Document> native = loadNative(saveNative(document));
    ASSERT_TRUE(native);
    EXPECT_TRUE(StyleOfItem(*native, 0).sameLayoutAs(Decorated()));
}

TEST(ParagraphDecoration, ReadsWhatWordProcessorsWrite)
{
    struct Case {
        const char* rtf;
        ParagraphBorder border;
        bool background;
    };
    ParagraphBorder box{true, true, true, true, 15, QColor(255, 0, 0), 40};
    ParagraphBorder topOnly;
    topOnly.top = true;
    topOnly.width = 10;
    // The first case uses \box for all four sides, border colour entry 1 and background entry 2 of
    // the colour table. The second sets only the top side.
    const Case cases[] = {
        {R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue255;}\pard\box\brdrs\brdrw15\brdrcf1\brsp40\cbpat2 text\par})", box, true},
        {R"({\rtf1\pard\brdrt\brdrs\brdrw10 text\par})", topOnly, false},
        // A side turned off again, and the cell borders of a table row, are no paragraph border.
        {R"({\rtf1\pard\brdrt\brdrnone text\par})", ParagraphBorder(), false},
        {R"({\rtf1\trowd\clbrdrt\brdrs\brdrw20\cellx1000\pard\intbl cell\cell\row\pard after\par})", ParagraphBorder(), false},
    };
    for (const Case& test : cases) {
        const std::optional<Document> document = readRtf(test.rtf);
        ASSERT_TRUE(document) << test.rtf;
        // The last item is checked; in the table case that is the paragraph after the row.
        const ParagraphStyle& style = StyleOfItem(*document, int(document->items.size()) - 1);
        EXPECT_EQ(style.border, test.border) << test.rtf;
        EXPECT_EQ(style.backgroundColor.isValid(), test.background) << test.rtf;
    }
}

TEST(ParagraphDecoration, StaysThroughAnEditAndIsPainted)
{
    RichViewEdit editor;
    editor.resize(300, 200);
    editor.setRichDocument(DecoratedDocument());
    QTextCursor cursor(editor.document());
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(" more");  // an edit by hand: the model is recovered from the view
    // After the model is recovered from the edited view, the first paragraph still has the same
    // decoration.
    EXPECT_TRUE(StyleOfItem(editor.richDocument(), 0).sameLayoutAs(Decorated()));
    QImage image(editor.viewport()->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // The viewport is drawn onto a white image. Any pixel exactly in the border colour 200, 0, 0
    // shows that the border was painted, because the background colour 255, 255, 200 differs from
    // it.
    editor.viewport()->render(&image);
    bool borderPainted = false;
    for (int y = 0; y < image.height() && !borderPainted; ++y) {
        for (int x = 0; x < image.width() && !borderPainted; ++x)
            borderPainted = image.pixelColor(x, y) == QColor(200, 0, 0);
    }
    EXPECT_TRUE(borderPainted);
}

}  // namespace
