/*
 * Tests readRtf on small RTF bodies wrapped in a fixed header, and compares the items against the
 * compact string from dumpItems. Separate tests check the text and paragraph styles the reader
 * adds, document information, picture bytes and sizes, cell widths, refusal of non-RTF input, and
 * what comes of damaged or hostile input. For damaged input, the rules are that a document still
 * comes back, that every style number is in range and that table size stays bounded by the input
 * length.
 */
#include "documentdump.h"

#include "richtext/rtfreader.h"

#include <gtest/gtest.h>

using namespace richtext;
using namespace Qt::StringLiterals;

namespace {

// Text in Arial at 10 points is style 0; every other look gets the next number.
QByteArray rtf(const char* body)
{
    // Font 0 is Arial; font 1 is Arial with charset 204, which font_charset reads as Cyrillic.
    // Colour 0 is the empty default and colour 1 is blue. fs counts half-points, so fs20 is 10
    // points, the look of style 0.
    return QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fcharset204 Arial;}}"
                      "{\\colortbl;\\red0\\green0\\blue255;}\\f0\\fs20 ")
           + body + "}";
}

// A failed read is recorded as a failure and gives an empty document, so the comparison then fails
// instead of crashing.
Document read(const QByteArray& bytes)
{
    std::optional<Document> document = readRtf(bytes);
    EXPECT_TRUE(document);
    return document.value_or(Document());
}

struct ReadCase {
    const char* name;
    const char* body;
    QString expected;
};

void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.name;
}

class RtfReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RtfReadTest, ReadsTheItems)
{
    EXPECT_EQ(dumpItems(read(rtf(GetParam().body)).items), GetParam().expected);
}

// As the cases read: "x"#n is a text run in style n, " | " separates paragraphs, " / " is a line
// break, {…} is a table with "," between cells and ";" between rows, "-" is a merged cell, [png]
// is a picture and -> gives a link target. For example, "a {\b b} c" gives "a " in style 0, "b" in
// style 1 and " c" in style 0 again.
INSTANTIATE_TEST_SUITE_P(
    Text, RtfReadTest,
    ::testing::Values(
        ReadCase{"paragraphs", "Hello\\par World", "\"Hello\"#0 | \"World\"#0"},
        ReadCase{"empty_paragraph_kept", "a\\par\\par b\\par", "\"a\"#0 | \"\"#0 | \"b\"#0"},
        ReadCase{"formatting_runs", "a {\\b b} c", "\"a \"#0 \"b\"#1 \" c\"#0"},
        ReadCase{"same_look_same_style", "{\\b x} y {\\b z}{\\i i}", "\"x\"#1 \" y \"#0 \"z\"#1 \"i\"#2"},
        ReadCase{"plain_resets", "{\\b\\i x\\plain\\f0\\fs20 y}", "\"x\"#1 \"y\"#0"},
        ReadCase{"line_break", "a\\line b", "\"a\"#0 / \"b\"#0"},
        ReadCase{"line_break_at_paragraph_end", "a\\line\\par", "\"a\"#0 / \"\"#0"},
        ReadCase{"line_break_first_in_its_own_format", "\\line y\\b z\\par", "\"\"#0 / \"y\"#0 \"z\"#1"},
        ReadCase{"empty_line_between_breaks", "a\\line\\line b", "\"a\"#0 / \"\"#0 / \"b\"#0"},
        ReadCase{"unicode_with_fallback", "caf\\u233? \\uc2\\u8364xx!", u"\"caf\u00e9 \u20ac!\"#0"_s},
        ReadCase{"ansi_bytes", "\\'e9\\'80", u"\"\u00e9\u20ac\"#0"_s},
        ReadCase{"font_charset", "{\\f1 \\'c0\\'e1}", u"\"\u0410\u0431\"#0"_s},
        ReadCase{"surrogate_pair", "\\u-10179?\\u-8694?", u"\"\U0001F60A\"#0"_s},
        ReadCase{"special_characters", "\\tab\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\~\\{\\}\\\\",
                 u"\"\t\u2014\u2013\u2022\u2018\u2019\u201C\u201D\u00A0{}\\\"#0"_s},
        ReadCase{"hidden_text_dropped", "a{\\v hidden}b", "\"ab\"#0"},
        ReadCase{"skipped_destinations",
                 "{\\*\\unknown zzz}{\\stylesheet{\\s1 Heading;}}{\\header h}a{\\footnote f}{\\*\\bkmkstart x}",
                 "\"a\"#0"},
        ReadCase{"unicode_pair_group", "{\\upr{ansi}{\\*\\ud{uni}}}", "\"uni\"#0"},
        ReadCase{"object_result", "{\\object{\\*\\objdata 0102}{\\result shown}}", "\"shown\"#0"},
        ReadCase{"hyperlink", "see {\\field{\\*\\fldinst{HYPERLINK \"http://a.com/x\"}}{\\fldrslt{\\ul\\cf1 site}}}.",
                 "\"see \"#0 \"site\"#1->http://a.com/x \".\"#0"},
        ReadCase{"hyperlink_with_anchor", "{\\field{\\*\\fldinst HYPERLINK \"http://a.com\" \\\\l \"part\"}{\\fldrslt x}}",
                 "\"x\"#1->http://a.com#part"},
        ReadCase{"starred_field_result", "{\\field{\\*\\fldinst HYPERLINK \"h://x.y\"}{\\*\\fldrslt link}}",
                 "\"link\"#1->h://x.y"},
        ReadCase{"other_field", "{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}", "\"3\"#0"},
        ReadCase{"png_picture", "a{\\pict\\pngblip 89504e47}b", "\"a\"#0 [png] \"b\"#0"},
        ReadCase{"shape_picture_preferred",
                 "{\\*\\shppict{\\pict\\jpegblip ffd8}}{\\nonshppict{\\pict\\wmetafile8 0100}}", "[jpeg]"},
        ReadCase{"metafile_kept_opaque", "{\\pict\\wmetafile8\\picw100\\pich50 0100}", "[opaque]"},
        ReadCase{"table", "\\trowd\\cellx1000\\cellx3000\\pard\\intbl a\\cell b\\cell\\row\\pard c\\par",
                 "{\"a\"#0,\"b\"#0} | \"c\"#0"},
        ReadCase{"table_cell_paragraphs", "\\trowd\\cellx1000\\pard\\intbl a\\par b\\cell\\row",
                 "{\"a\"#0 | \"b\"#0}"},
        ReadCase{"empty_cell", "\\trowd\\cellx1000\\cellx2000\\pard\\intbl\\cell x\\cell\\row", "{\"\"#0,\"x\"#0}"},
        ReadCase{"row_definition_after_cells",
                 "\\pard\\intbl a\\cell b\\cell{\\trowd\\cellx1000\\cellx2000\\row}\\pard\\intbl c\\cell d\\cell"
                 "{\\trowd\\cellx1000\\cellx2000\\row}",
                 "{\"a\"#0,\"b\"#0;\"c\"#0,\"d\"#0}"},
        ReadCase{"merged_cells",
                 "\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\pard\\intbl a\\cell\\cell\\row"
                 "\\trowd\\clvmgf\\cellx1000\\cellx2000\\pard\\intbl b\\cell c\\cell\\row"
                 "\\trowd\\clvmrg\\cellx1000\\cellx2000\\pard\\intbl\\cell d\\cell\\row",
                 "{\"a\"#0,-;\"b\"#0,\"c\"#0;-,\"d\"#0}"},
        ReadCase{"merged_both_ways",
                 "\\trowd\\clvmgf\\clmgf\\cellx1000\\clvmgf\\clmrg\\cellx2000\\cellx3000\\pard\\intbl a\\cell\\cell b\\cell\\row"
                 "\\trowd\\clvmrg\\clmgf\\cellx1000\\clvmrg\\clmrg\\cellx2000\\cellx3000\\pard\\intbl\\cell\\cell c\\cell\\row",
                 "{\"a\"#0,-,\"b\"#0;-,-,\"c\"#0}"},
        ReadCase{"text_after_an_unended_row", "\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell\\pard b\\par",
                 "{\"a\"#0} | \"b\"#0"},
        ReadCase{"text_after_an_unended_cell", "\\intbl a\\par\\pard b\\par", "{\"a\"#0} | \"b\"#0"},
        ReadCase{"ragged_table_padded",
                 "\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row"
                 "\\trowd\\cellx2000\\pard\\intbl c\\cell\\row",
                 "{\"a\"#0,\"b\"#0;\"c\"#0,}"},
        ReadCase{"nested_table",
                 "\\trowd\\cellx4000\\cellx8000\\pard\\intbl out\\par"
                 "\\pard\\intbl\\itap2 in1\\nestcell in2\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}"
                 "{\\nonesttables\\par}\\pard\\intbl\\itap1\\cell x\\cell\\row",
                 "{\"out\"#0 | {\"in1\"#0,\"in2\"#0},\"x\"#0}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RtfReader, StylesCarryTheFormatting)
{
    // fs31 is 31 half-points, so 15.5 points; cf1 and cb1 both name colour-table entry 1, which is
    // blue. The count of two is style 0 plus this one.
    const Document document = read(rtf("{\\b\\i\\ul\\strike\\cf1\\cb1\\fs31\\f1 x}"));
    ASSERT_EQ(document.styles.textStyleCount(), 2);
    const TextStyle& style = document.styles.textStyle(1);
    EXPECT_TRUE(style.bold && style.italic && style.underline && style.strikeOut);
    EXPECT_EQ(style.pointSize, 15.5);
    EXPECT_EQ(style.color, QColor(0, 0, 255));
    EXPECT_EQ(style.backgroundColor, QColor(0, 0, 255));
    EXPECT_FALSE(style.standard);
}

TEST(RtfReader, StylesAreAddedToTheGivenSheetAsNeeded)
{
    // The given sheet already holds bold at entry 1. Reading into it reuses that entry for x and
    // appends only italic as 2, so both reads end with three styles.
    StyleSheet styles;
    TextStyle bold;
    bold.bold = true;
    styles.appendTextStyle(bold);
    const Document document = read(rtf("{\\b x}{\\i y}"));
    EXPECT_EQ(document.styles.textStyleCount(), 3);
    const Document again = readRtf(rtf("{\\b x}{\\i y}"), styles).value();
    EXPECT_EQ(dumpItems(again.items), QStringLiteral("\"x\"#1 \"y\"#2"));
    EXPECT_EQ(again.styles.textStyleCount(), 3);
}

TEST(RtfReader, ParagraphStylesAsNeeded)
{
    // Paragraphs with the same look share a style number (a and c both get 1); \pard resets to the
    // default look, so d gets 0. Indents and spacing keep their written numbers.
    const Document document = read(rtf("\\qc a\\par\\pard\\li720\\fi-360\\sb120 b\\par\\pard\\qc c\\par\\pard d\\par"));
    ASSERT_EQ(document.items.size(), 4);
    EXPECT_EQ(document.items[0].paragraphStyle, 1);
    EXPECT_EQ(document.items[1].paragraphStyle, 2);
    EXPECT_EQ(document.items[2].paragraphStyle, 1);
    EXPECT_EQ(document.items[3].paragraphStyle, 0);
    EXPECT_EQ(document.styles.paragraphStyle(1).alignment, Alignment::Center);
    EXPECT_EQ(document.styles.paragraphStyle(2).leftIndent, 720);
    EXPECT_EQ(document.styles.paragraphStyle(2).firstLineIndent, -360);
    EXPECT_EQ(document.styles.paragraphStyle(2).spaceBefore, 120);
}

TEST(RtfReader, DocumentInformation)
{
    // The operator and creation time are read past without showing up in the result; with no
    // \f0\fs20, the body text lacks the look of style 0 and gets style 1.
    const Document document = read(
        "{\\rtf1\\ansi{\\info{\\title The \\u8364? title}{\\author me}{\\doccomm notes}{\\operator op}{\\creatim\\yr2020}}"
        "body}");
    EXPECT_EQ(document.info.title, u"The \u20ac title"_s);
    EXPECT_EQ(document.info.author, QStringLiteral("me"));
    EXPECT_EQ(document.info.comments, QStringLiteral("notes"));
    EXPECT_EQ(dumpItems(document.items), QStringLiteral("\"body\"#1"));
}

TEST(RtfReader, PicturesKeepTheirBytesAndSize)
{
    // Hex digits may be split by spaces and CRLF. The goal of 300 wide scaled to 50 % and 150 high
    // at the default 100 % gives 150 by 150. \bin4 takes the next four raw bytes as they are.
    const Document document = read(rtf("{\\pict\\jpegblip\\picwgoal300\\pichgoal150\\picscalex50 ff d8 ff\r\ne0}"
                                       "{\\pict\\pngblip\\bin4 \x89PNG}{\\pict\\emfblip\\picw10\\pich20 0102}"));
    ASSERT_EQ(document.items.size(), 3);
    EXPECT_EQ(document.items[0].picture()->data, QByteArray("\xFF\xD8\xFF\xE0"));
    EXPECT_EQ(document.items[0].picture()->size, QSize(150, 150));
    EXPECT_EQ(document.items[1].picture()->data, QByteArray("\x89PNG"));
    const PictureItem& opaque = *document.items[2].picture();
    // A format the reader does not decode is kept opaque, with its keyword, its picw/pich extent
    // and its bytes.
    EXPECT_EQ(opaque.opaqueType, QByteArray("emfblip"));
    EXPECT_EQ(opaque.opaqueExtent, QSize(10, 20));
    EXPECT_EQ(opaque.data, QByteArray("\x01\x02"));
}

TEST(RtfReader, CellWidthsFromTheRowDefinition)
{
    // The first cell is measured from the row's left edge: 1000 - (-108) = 1108; the second spans
    // 3000 - 1000 = 2000.
    const Document document = read(rtf("\\trowd\\trleft-108\\cellx1000\\cellx3000\\pard\\intbl a\\cell b\\cell\\row"));
    const TableItem& table = *document.items[0].table();
    EXPECT_EQ(table.rows[0][0]->width, 1108);
    EXPECT_EQ(table.rows[0][1]->width, 2000);
}

TEST(RtfReader, NotRtfIsRefused)
{
    // Empty input, plain text and a cut-off header are refused; a UTF-8 byte order mark and blanks
    // before the opening brace are allowed.
    EXPECT_FALSE(readRtf(QByteArray()));
    EXPECT_FALSE(readRtf("plain text"));
    EXPECT_FALSE(readRtf("{\\rt"));
    EXPECT_TRUE(readRtf("\xEF\xBB\xBF \r\n{\\rtf1 leading blanks}"));
}

struct DamagedCase {
    const char* name;
    QByteArray bytes;
};

void PrintTo(const DamagedCase& c, std::ostream* out)
{
    *out << c.name;
}

class DamagedRtfTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedRtfTest, GivesAReadableDocument)
{
    // Whatever the damage, a document must come back, every text style number must exist in the
    // sheet and no table may exceed maximumTableColumns.
    const std::optional<Document> document = readRtf(GetParam().bytes);
    ASSERT_TRUE(document);
    qsizetype tablePositions = 0;
    forEachItemList(document->items, [&](const ItemList& items) {
        for (const Item& item : items) {
            if (const TextItem* text = item.text()) {
                EXPECT_LT(text->style, document->styles.textStyleCount());
            }
            if (const TableItem* table = item.table()) {
                EXPECT_LE(table->columnCount(), maximumTableColumns);
                tablePositions += table->rows.size() * table->columnCount();
            }
        }
    });
    // Tables grow with the input only: every cell costs at least a \cell.
    EXPECT_LE(tablePositions, GetParam().bytes.size());
}

QByteArray repeated(const char* part, int count)
{
    return QByteArray(part).repeated(count);
}

// Cases include a \bin claiming far more bytes than follow, 200000 nested groups, more cells than
// a row may hold and a long tail of one-cell rows after a 64-cell row.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRtfTest,
    ::testing::Values(
        DamagedCase{"only_the_start", "{\\rtf"},
        DamagedCase{"unbalanced_closing", "{\\rtf1 a}}}}b{"},
        DamagedCase{"unclosed_groups", "{\\rtf1 {\\b a {\\i b"},
        DamagedCase{"truncated_hex", "{\\rtf1 a\\'4"},
        DamagedCase{"bad_hex", "{\\rtf1 \\'zz\\'g1 a}"},
        DamagedCase{"truncated_control_word", "{\\rtf1 a\\"},
        DamagedCase{"huge_bin", "{\\rtf1 {\\pict\\pngblip\\bin999999999 abc}} more"},
        DamagedCase{"negative_bin", "{\\rtf1 \\bin-5 a}"},
        DamagedCase{"odd_picture_digits", "{\\rtf1 {\\pict\\pngblip 123}}"},
        DamagedCase{"huge_numbers", "{\\rtf1 \\fs99999999999999 a\\u99999999 b\\cellx-99999999999 \\li-2147483648 c}"},
        DamagedCase{"huge_unicode_skip", "{\\rtf1 \\uc99999 \\u100 abc\\par}"},
        DamagedCase{"endless_control_word", "{\\rtf1 \\" + repeated("a", 100000) + " x}"},
        DamagedCase{"deep_nesting", "{\\rtf1 " + repeated("{", 200000) + "a" + repeated("}", 200000) + "}"},
        DamagedCase{"deep_nesting_unclosed", "{\\rtf1 " + repeated("{\\b", 200000)},
        DamagedCase{"deep_table_levels", "{\\rtf1 \\pard\\intbl\\itap1000000 a\\nestcell\\nestrow\\cell\\row}"},
        DamagedCase{"many_cells", "{\\rtf1 \\trowd" + repeated("\\cellx1", 1000) + "\\pard\\intbl" + repeated("x\\cell ", 1000) + "\\row}"},
        DamagedCase{"ragged_table", "{\\rtf1 \\trowd" + repeated("\\cellx1", 64) + "\\pard\\intbl" + repeated("x\\cell ", 64)
                                        + "\\row" + repeated("\\cell\\row", 10000) + "}"},
        DamagedCase{"rows_without_cells", "{\\rtf1 " + repeated("\\row\\nestrow\\trowd", 1000) + "}"},
        DamagedCase{"cells_without_rows", "{\\rtf1 " + repeated("\\cell\\nestcell", 1000) + "}"},
        DamagedCase{"merges_without_origin", "{\\rtf1 \\trowd\\clvmrg\\cellx1\\clmrg\\cellx2\\pard\\intbl a\\cell b\\cell\\row}"},
        DamagedCase{"field_without_parts", "{\\rtf1 {\\field}{\\fldrslt x}{\\*\\fldinst HYPERLINK}}"},
        DamagedCase{"nested_pictures", "{\\rtf1 {\\pict\\pngblip {\\pict 00} 89}}"},
        DamagedCase{"nul_bytes", QByteArray("{\\rtf1 a\0b\0\\par}", 16)},
        DamagedCase{"text_after_the_end", "{\\rtf1 a}garbage{\\b more}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RtfReader, ABadlyRaggedTableIsSplitRatherThanPadded)
{
    // One row of eight cells, then many rows of one: padding them all to eight cells
    // would cost many times what the input holds.
    QByteArray body = "\\trowd" + repeated("\\cellx1", 8) + "\\pard\\intbl " + repeated("w\\cell ", 8) + "\\row\\trowd\\cellx1 ";
    // The eight cells of the first row come first, then r0 to r19, one per row.
    QStringList expected(8, QStringLiteral("w"));
    for (int row = 0; row < 20; ++row) {
        body += "r" + QByteArray::number(row) + "\\cell\\row ";
        expected.append(u'r' + QString::number(row));
    }
    const Document document = read(rtf(body.constData()));
    EXPECT_GT(document.items.size(), 1);
    QStringList texts;
    for (const Item& item : document.items) {
        const TableItem* table = item.table();
        ASSERT_TRUE(table);
        qsizetype cellsRead = 0;
        for (const TableRow& row : table->rows) {
            for (const auto& cell : row) {
                if (cell && !cell->items.isEmpty()) {
                    ++cellsRead;
                    texts.append(cell->items.first().text()->text);
                }
            }
        }
        // Padding everything into one table would give 21 rows × 8 = 168 positions for 28 filled
        // cells, six times as many, so the limit of four times forces a split.
        EXPECT_LE(table->rows.size() * table->columnCount(), 4 * cellsRead);
    }
    EXPECT_EQ(texts, expected);
}

TEST(RtfReader, TextAfterTheDocumentIsNoPartOfIt)
{
    // Bytes after the brace that closes the document are ignored.
    EXPECT_EQ(dumpItems(read("{\\rtf1\\f0\\fs20 a}garbage").items), QStringLiteral("\"a\"#0"));
}

}  // namespace
