/*
 * Checks the StyleSheet and the functions around it. The areas covered are the default style 0,
 * finding an equal style, adding a style only when needed, deleting unused styles with
 * renumbering, and normalizeItems. The normalize cases run as a value-parameterized suite named
 * after each case's name field. Each case compares the dumpItems text of the items after
 * normalizing.
 */
#include "documentdump.h"

#include "richtext/document.h"

#include <gtest/gtest.h>

using namespace richtext;

namespace {

TextStyle boldStyle()
{
    TextStyle style;
    style.bold = true;
    return style;
}

TEST(StyleSheet, StartsWithNormalText)
{
    const StyleSheet styles;
    ASSERT_EQ(styles.textStyleCount(), 1);
    EXPECT_EQ(styles.textStyle(0).styleName, QStringLiteral("Normal text"));
    EXPECT_EQ(styles.textStyle(0).fontName, QStringLiteral("Arial"));
    EXPECT_EQ(styles.textStyle(0).pointSize, 10);
    EXPECT_EQ(styles.textStyle(0).color, QColor(Qt::black));
    // A style number beyond the sheet returns a reference to style 0 itself, not to a copy.
    EXPECT_EQ(&styles.textStyle(7), &styles.textStyle(0));  // a number outside the sheet
}

TEST(StyleSheet, FindLooksAtTheCandidateFirstAndIgnoresNameAndStandard)
{
    StyleSheet styles;
    const int first = styles.appendTextStyle(boldStyle());
    TextStyle renamed = boldStyle();
    renamed.styleName = QStringLiteral("Other");
    renamed.standard = false;
    const int second = styles.appendTextStyle(renamed);

    // The style name and the standard flag play no part in the match, so both appended styles
    // match a plain bold style. Without a candidate, the first match is returned. With a matching
    // candidate, the candidate is returned.
    EXPECT_EQ(styles.findTextStyle(boldStyle()), first);
    EXPECT_EQ(styles.findTextStyle(boldStyle(), second), second);
    TextStyle italic;
    italic.italic = true;
    EXPECT_EQ(styles.findTextStyle(italic), -1);
}

TEST(StyleSheet, StylesAsNeededGiveTheSameNumberForTheSameLook)
{
    StyleSheet styles;
    // A default TextStyle matches style 0, so nothing is appended.
    EXPECT_EQ(textStyleAsNeeded(styles, TextStyle()), 0);
    const int bold = textStyleAsNeeded(styles, boldStyle());
    EXPECT_EQ(bold, 1);
    // A style added on demand is marked non-standard, and asking again for the same look returns
    // the same number.
    EXPECT_FALSE(styles.textStyle(bold).standard);
    EXPECT_EQ(textStyleAsNeeded(styles, boldStyle()), bold);
    EXPECT_EQ(styles.textStyleCount(), 2);

    // deleteTextStylesFrom(0) leaves style 0 in place.
    styles.deleteTextStylesFrom(0);
    EXPECT_EQ(styles.textStyleCount(), 1);  // style 0 stays
}

TEST(StyleSheet, DeletingUnusedStylesRenumbersItemsInsideTables)
{
    Document document;
    StyleSheet& styles = document.styles;
    TextStyle style;
    style.standard = false;
    for (int size = 11; size <= 14; ++size) {
        style.pointSize = size;
        styles.appendTextStyle(style);  // 1..4
    }
    TextStyle kept = styles.textStyle(3);
    kept.standard = true;
    // Making style 3 standard keeps it even though no item uses it.
    styles.setTextStyle(3, kept);
    ParagraphStyle centred;
    centred.alignment = Alignment::Center;
    centred.standard = false;
    styles.appendParagraphStyle(centred);                          // 1, unused
    const int usedParagraph = styles.appendParagraphStyle(centred);  // 2

    TableItem table;
    TableCell cell;
    cell.items.append(textItem(QStringLiteral("in cell"), 4));
    table.rows.append({cell});
    Item tableItem;
    tableItem.content = table;
    // Style 1 is used at the top level, and style 4 only by the item inside the table cell, so the
    // deletion must look into tables too.
    document.items = {textItem(QStringLiteral("a"), 1), tableItem};
    document.items[0].paragraphStyle = usedParagraph;

    deleteUnusedStyles(document);

    EXPECT_EQ(styles.textStyleCount(), 4);  // 0, the used 1, the standard 3, the used 4
    // Removing style 2 moves old style 3 to number 2 and old style 4 to number 3.
    EXPECT_EQ(styles.textStyle(3).pointSize, 14);
    EXPECT_EQ(dumpItems(document.items), QStringLiteral("\"a\"#1 | {\"in cell\"#3}"));
    EXPECT_EQ(styles.paragraphStyleCount(), 2);
    // Paragraph style 1 was unused and is removed, so the item's paragraph style 2 becomes 1.
    EXPECT_EQ(document.items[0].paragraphStyle, 1);
}

// The items member is a factory, so each run builds fresh items. The expected member is the
// dumpItems text after normalizing.
struct NormalizeCase {
    const char* name;
    std::function<ItemList()> items;
    QString expected;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const NormalizeCase& c, std::ostream* out)
{
    *out << c.name;
}

Item continuing(Item item, bool lineBreak = false)
{
    item.continuesParagraph = true;
    item.lineBreakBefore = lineBreak;
    return item;
}

Item tableOf(QList<TableRow> rows)
{
    Item item;
    item.content = TableItem{rows};
    return item;
}

class NormalizeTest : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeTest, GivesTheShapeEveryPartReliesOn)
{
    ItemList items = GetParam().items();
    // The fresh sheet holds only style 0, so style 9 counts as outside the sheet.
    normalizeItems(items, StyleSheet());
    EXPECT_EQ(dumpItems(items), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizeTest,
    ::testing::Values(
        NormalizeCase{"first_item_starts_a_paragraph", [] { return ItemList{continuing(textItem("a"), true)}; },
                      "\"a\"#0"},
        NormalizeCase{"style_outside_the_sheet", [] { return ItemList{textItem("a", 9)}; }, "\"a\"#0"},
        NormalizeCase{"line_breaks_in_text", [] { return ItemList{textItem("a\r\nb\u2028c")}; },
                      "\"a  b c\"#0"},
        NormalizeCase{"empty_continuation_dropped",
                      [] { return ItemList{textItem("a"), continuing(textItem("")), continuing(textItem(""), true)}; },
                      "\"a\"#0 / \"\"#0"},
        NormalizeCase{"nothing_continues_a_table",
                      [] {
                          TableCell cell;
                          // The continuation after a table is made to start its own paragraph.
                          return ItemList{tableOf({{cell}}), continuing(textItem("b"))};
                      },
                      "{} | \"b\"#0"},
        NormalizeCase{"covered_and_uncovered_cells",
                      [] {
                          TableCell wide;
                          wide.columnSpan = 2;
                          wide.items = {textItem("w")};
                          TableCell covered;
                          covered.items = {textItem("hidden")};
                          // In the expected dump, the place covered by the wide cell shows as -
                          // and its hidden text is gone. The second row comes out as two empty
                          // cells.
                          return ItemList{tableOf({{wide, covered}, {std::nullopt}})};
                      },
                      "{\"w\"#0,-;,}"},
        NormalizeCase{"empty_table_removed", [] { return ItemList{tableOf({}), textItem("a")}; }, "\"a\"#0"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
