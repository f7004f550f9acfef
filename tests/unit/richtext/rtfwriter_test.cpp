/*
 * Checks the RTF writer by building documents in memory, calling writeRtf, and inspecting the
 * output in one of three ways: as bytes, read back through readRtf, or shown by the external unrtf
 * program. Most tests start from the documentOf helper, change styles, info, tables or pictures,
 * and compare the dumpItems text of what is read back. Two helpers cut the output into lines.
 * firstLine takes the header up to the first CR LF, and mergeWords collects the merge words from
 * each table row definition. The link test needs unrtf on the search path.
 */
#include "documentdump.h"

#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include "tests/support/testfiles.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace richtext;

namespace {

QByteArray firstLine(const QByteArray& rtf)
{
    // With no CR LF in the output, the whole output counts as the first line.
    const qsizetype end = rtf.indexOf("\r\n");
    return end < 0 ? rtf : rtf.left(end);
}

TEST(RtfWriter, DocumentInformationStandsOnTheFirstLine)
{
    Document document = documentOf({{{"body", 0}}});
    // The title holds a CR LF, braces and a backslash, the second field holds non-ASCII characters
    // given as UTF-8 bytes, and the comments hold a lone LF and a lone CR. Together they exercise
    // both escaping and the dropping of line breaks.
    document.info = DocumentInfo{QStringLiteral("<title>line\r\nbreak {braces} \\ </title>"),
                                 QString::fromUtf8("<progr>caf\xC3\xA9</progr>"),
                                 QStringLiteral("<docum>\ncomment\r</docum>")};
    const QByteArray rtf = writeRtf(document);
    const QByteArray line = firstLine(rtf);
    // The whole header, info group included, must stay on one line. Line breaks inside the info
    // text therefore cannot reach the output as raw characters.
    EXPECT_FALSE(line.contains('\r') || line.contains('\n'));
    EXPECT_TRUE(line.startsWith("{\\rtf1"));
    EXPECT_TRUE(line.contains("{\\fonttbl"));
    EXPECT_TRUE(line.contains("{\\colortbl"));
    // The second DocumentInfo field is written as the author. The order inside the info group must
    // be author, then title, then document comment.
    const qsizetype info = line.indexOf("{\\info{\\author <progr>");
    ASSERT_GE(info, 0);
    EXPECT_LT(info, line.indexOf("{\\title <title>"));
    EXPECT_LT(line.indexOf("{\\title"), line.indexOf("{\\doccomm <docum>"));
    // The + 2 skips the CR LF that ends the first line. The title must not appear a second time in
    // the body.
    EXPECT_FALSE(rtf.mid(line.size() + 2).contains("<title>"));

    const Document read = readRtf(rtf).value();
    // When read back, the line break characters are gone while the braces and backslash survive,
    // which shows the writer escaped them rather than dropped them.
    EXPECT_EQ(read.info.title, QStringLiteral("<title>linebreak {braces} \\ </title>"));
    EXPECT_EQ(read.info.author, document.info.author);
    EXPECT_EQ(read.info.comments, QStringLiteral("<docum>comment</docum>"));
}

// Another program's RTF reader (unrtf) shows a link as its text.
TEST(RtfWriter, LinksReadAsTheirTextElsewhere)
{
    Document document = documentOf({{{"see ", 0}, {"the site", 0}, {" end.", 0}}});
    TextStyle link;
    link.jump = true;
    link.underline = true;
    // appendTextStyle returns the new style number, so only the middle run carries the jump style.
    // Its tag holds the link target.
    document.items[1].text()->style = document.styles.appendTextStyle(link);
    document.items[1].text()->tag = QStringLiteral("http://a.com/page");
    QTemporaryDir folder;
    const QString file = folder.filePath("link.rtf");
    ASSERT_TRUE(writeTestFile(file, writeRtf(document)));
    // Both unrtf output modes are checked. Tags are stripped from the HTML output by the regular
    // expression before the text is matched.
    for (const char* format : {"--text", "--html"}) {
        QProcess unrtf;
        unrtf.start("unrtf", {format, file});
        // The wait is limited to 10000 ms. If unrtf cannot be started, waitForFinished returns
        // false and the test fails here instead of hanging.
        ASSERT_TRUE(unrtf.waitForFinished(10000)) << format;
        QString shown = QString::fromUtf8(unrtf.readAllStandardOutput());
        shown.remove(QRegularExpression("<[^>]*>"));
        EXPECT_TRUE(shown.contains("see the site end.")) << format << shown.toStdString();
        // The other reader must show no trace of the link markup, only the run's text.
        EXPECT_FALSE(shown.contains("hyperlink")) << format << shown.toStdString();
    }
}

TEST(RtfWriter, OnlyGivenParametersAndNoGroupWithoutThem)
{
    Document document = documentOf({{{"body", 0}}});
    document.info.title = QStringLiteral("only the title");
    const QByteArray line = firstLine(writeRtf(document));
    // With only a title set, the info group holds that single subgroup.
    EXPECT_TRUE(line.contains("{\\info{\\title only the title}}"));
    EXPECT_FALSE(line.contains("\\author") || line.contains("\\doccomm"));
    // When the second argument is false, the info group is left out even though a title is set.
    EXPECT_FALSE(writeRtf(document, false).contains("\\info"));
    document.info = DocumentInfo();
    // An all-default DocumentInfo produces no info group at all.
    EXPECT_FALSE(writeRtf(document).contains("\\info"));
}

TEST(RtfWriter, NonAsciiAsUnicodeWithAFallback)
{
    const QByteArray rtf = writeRtf(documentOf({{{QString::fromUtf8("\xC3\xA9\xE2\x82\xAC\xD0\x96\tx{}"), 0}}}));
    EXPECT_TRUE(rtf.contains("\\u233\\'e9\\u8364\\'80\\u1046?\\tab x\\{\\}")) << rtf.toStdString();
    // Every byte of the output must be 7-bit ASCII.
    for (const char c : rtf)
        EXPECT_LT(quint8(c), 0x80);
}

TEST(RtfWriter, AnEmptyLineKeepsItsFormatToItself)
{
    // A paragraph that begins with a line break, a bold empty line inside it, and
    // plain text after each.
    Document document = documentOf({{{"", 1}, {"y", 0}, {"", 1}, {"z", 0}}});
    // The bold style is appended as number 1, the number the empty items in documentOf's list
    // refer to.
    TextStyle bold;
    bold.bold = true;
    document.styles.appendTextStyle(bold);
    // Item 0 keeps the paragraph start, and items 1 to 3 each follow a line break.
    for (qsizetype index = 1; index < document.items.size(); ++index)
        document.items[index].lineBreakBefore = true;
    const Document read = readRtf(writeRtf(document)).value();
    // Each empty line reads back with style 1, and the text after it returns to style 0. The bold
    // of an empty line must not carry over into the next run.
    EXPECT_EQ(dumpItems(read.items), QStringLiteral("\"\"#1 / \"y\"#0 / \"\"#1 / \"z\"#0"));
}

// The merge words of each cell definition, row by row: "clvmgf clmgf", "clmrg", ...
QList<QStringList> mergeWords(const QByteArray& rtf)
{
    // Captures the run of \cl control words just before each \cellx. The capture is split on
    // backslashes and joined with spaces, so \clvmgf\clmgf gives "clvmgf clmgf", and a cell with
    // no \cl words gives "".
    static const QRegularExpression cellDefinition(QStringLiteral(R"(((?:\\cl\w+)*)\\cellx\d+)"));
    QList<QStringList> rows;
    for (const QByteArray& line : rtf.split('\n')) {
        // Row definitions are recognized only as lines that begin with \trowd.
        if (!line.startsWith("\\trowd"))
            continue;
        QStringList cells;
        // Latin-1 conversion suffices here because the writer's output is ASCII only.
        for (const QRegularExpressionMatch& match : cellDefinition.globalMatch(QString::fromLatin1(line)))
            cells.append(match.captured(1).split(u'\\', Qt::SkipEmptyParts).join(u' '));
        rows.append(cells);
    }
    return rows;
}

TEST(RtfWriter, AbsentCellsAreCoveredFromAboveOrFromTheLeft)
{
    TableCell cell;
    cell.items = {textItem(QStringLiteral("c"))};
    TableCell square = cell;
    square.rowSpan = 2;
    square.columnSpan = 2;
    TableCell wide = cell;
    wide.columnSpan = 2;
    Item table;
    // The grid is 3 x 3. The 2 x 2 cell at row 0, column 1 covers (0,2), (1,1) and (1,2), and the
    // two-wide cell at row 2, column 0 covers (2,1). std::nullopt marks each covered place.
    table.content = TableItem{{{cell, square, std::nullopt},
                               {cell, std::nullopt, std::nullopt},
                               {wide, std::nullopt, cell}}};
    Document document;
    document.items = {table};
    // Row 0 gives "", then "clvmgf clmgf" for the square's top-left, then "clmrg" for the place to
    // its right. Both places below the square get "clvmrg", including (1,2), which is covered from
    // above and from the left. Row 2 gives "clmgf" for the wide cell, then "clmrg", then "".
    const QList<QStringList> expected = {{"", "clvmgf clmgf", "clmrg"}, {"", "clvmrg", "clvmrg"}, {"clmgf", "clmrg", ""}};
    EXPECT_EQ(mergeWords(writeRtf(document)), expected);
}

TEST(RtfWriter, PictureTypesCarryNoControlWordsOfTheirOwn)
{
    Document document;
    // Three opaque type strings are tried: an empty one, one holding braces and a control word,
    // and a plain word.
    for (const QByteArray& type : {QByteArray(), QByteArray("x}{\\b injected}{\\pict"), QByteArray("emfblip")}) {
        Item picture;
        picture.content = PictureItem{PictureFormat::Opaque, QByteArray("\x01\x02", 2), QSize(), type, -1, QSize()};
        document.items.append(picture);
    }
    const QByteArray rtf = writeRtf(document);
    // The markup inside the type string must not reach the output as RTF.
    EXPECT_FALSE(rtf.contains("injected"));
    // No line may end in a backslash, because a backslash before CR LF would be read as a control
    // symbol.
    EXPECT_FALSE(rtf.contains("\\\r\n"));
    const Document read = readRtf(rtf).value();
    // All three pictures read back as opaque, and the plain type word survives the round trip.
    EXPECT_EQ(dumpItems(read.items), QStringLiteral("[opaque] | [opaque] | [opaque]"));
    EXPECT_EQ(read.items[2].picture()->opaqueType, QByteArray("emfblip"));
}

TEST(RtfWriter, WhatIsWrittenIsReadBack)
{
    const Document document = everyKindOfContent();
    const Document read = readRtf(writeRtf(document)).value();
    EXPECT_EQ(dumpItems(read.items), dumpItems(document.items));
    ASSERT_EQ(read.items.size(), document.items.size());
    for (qsizetype index = 0; index < document.items.size(); ++index) {
        const Item& before = document.items[index];
        const Item& after = read.items[index];
        // Layout and font are compared through sameLayoutAs and sameFontAs rather than by
        // equality, so fields those helpers ignore may differ after reading.
        EXPECT_TRUE(document.styles.paragraphStyle(before.paragraphStyle).sameLayoutAs(read.styles.paragraphStyle(after.paragraphStyle)));
        if (before.text()) {
            EXPECT_TRUE(document.styles.textStyle(before.text()->style).sameFontAs(read.styles.textStyle(after.text()->style)))
                << index;
            EXPECT_EQ(before.text()->tag, after.text()->tag);
        }
        if (before.picture()) {
            EXPECT_EQ(*before.picture(), *after.picture()) << index;
        }
        if (before.table()) {
            // The fixed 3 x 3 loop assumes every table in everyKindOfContent has three rows of
            // three places.
            for (int row = 0; row < 3; ++row) {
                for (int column = 0; column < 3; ++column) {
                    const auto& cellBefore = before.table()->rows[row][column];
                    const auto& cellAfter = after.table()->rows[row][column];
                    // A covered place must stay covered and a present cell must stay present
                    // before its spans and width are compared.
                    ASSERT_EQ(cellBefore.has_value(), cellAfter.has_value());
                    if (cellBefore) {
                        EXPECT_EQ(cellBefore->columnSpan, cellAfter->columnSpan);
                        EXPECT_EQ(cellBefore->rowSpan, cellAfter->rowSpan);
                        EXPECT_EQ(cellBefore->width, cellAfter->width);
                    }
                }
            }
        }
    }
}

}  // namespace
