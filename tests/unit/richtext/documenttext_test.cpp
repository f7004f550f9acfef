/*
 * Tests documentText, which flattens an item list to plain text, and textStatistics, which counts
 * words, characters and paragraphs that hold text. tableItem builds table items from strings. A
 * parameter table of cases pins down which characters split words and what the counts include.
 */
#include "documentdump.h"

#include "richtext/documenttext.h"

#include <gtest/gtest.h>

using namespace richtext;

namespace {

// Each string is one cell: "-" gives a missing cell, and "|" splits the text into one paragraph
// per piece, so "b|c" becomes two items.
Item tableItem(const QList<QList<QString>>& rows)
{
    TableItem table;
    for (const auto& row : rows) {
        TableRow cells;
        for (const QString& text : row) {
            if (text == QLatin1String("-")) {
                cells.append(std::nullopt);
                continue;
            }
            TableCell cell;
            for (const QString& paragraph : text.split(u'|'))
                cell.items.append(textItem(paragraph));
            cells.append(cell);
        }
        table.rows.append(cells);
    }
    Item item;
    item.content = table;
    return item;
}

TEST(DocumentText, ParagraphsLineBreaksAndTables)
{
    Document document = documentOf({{{"Hello ", 0}, {"bold", 1}}, {{"", 0}}, {{"x\ty", 0}}});
    Item broken = textItem(QStringLiteral("second line"));
    broken.continuesParagraph = true;
    broken.lineBreakBefore = true;
    document.items.append(broken);
    document.items.append(tableItem({{"a", "b|c"}, {"-", "d"}}));
    document.items.append(textItem(QStringLiteral("end")));

    // Paragraph ends, line breaks and each paragraph of a table cell all become CRLF, with none
    // after the last item. The empty paragraph gives an empty line, the missing cell adds nothing,
    // and the tab is kept.
    EXPECT_EQ(documentText(document.items),
              QStringLiteral("Hello bold\r\n\r\nx\ty\r\nsecond line\r\na\r\nb\r\nc\r\nd\r\nend"));
    EXPECT_EQ(documentText({}), QString());
}

struct StatisticsCase {
    const char* name;
    ItemList items;
    int words;
    int characters;
    int textParagraphs;
};

void PrintTo(const StatisticsCase& c, std::ostream* out)
{
    *out << c.name;
}

class StatisticsTest : public ::testing::TestWithParam<StatisticsCase> {};

TEST_P(StatisticsTest, CountsOverTheModel)
{
    const TextStatistics statistics = textStatistics(GetParam().items);
    EXPECT_EQ(statistics.words, GetParam().words);
    EXPECT_EQ(statistics.characters, GetParam().characters);
    EXPECT_EQ(statistics.textParagraphs, GetParam().textParagraphs);
}

// Worked cases: in "a.b,c" the full stop and comma split it into 3 words of 5 characters. A lone
// hyphen counts as a word, and non-ASCII characters join their neighbours into one word.
// Paragraphs of only spaces, or empty ones, add characters but not paragraphs. In the table, "a
// b", "c", "d" and " " give 3 + 1 + 1 + 1 = 6 characters and 4 words; " " is blank, so 3
// paragraphs.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatisticsTest,
    ::testing::Values(
        StatisticsCase{"letters_split_by_full_stop_and_comma", {textItem("a.b,c")}, 3, 5, 1},
        StatisticsCase{"apostrophe_joins", {textItem("don't stop")}, 2, 10, 1},
        StatisticsCase{"lone_hyphen_is_a_word", {textItem("a - b")}, 3, 5, 1},
        StatisticsCase{"all_delimiters", {textItem("a(b)c/d:e;f?g\\h")}, 8, 15, 1},
        StatisticsCase{"tab_counts_one_and_delimits", {textItem("a\tb")}, 2, 3, 1},
        StatisticsCase{"non_ascii_belongs_to_words", {textItem(QString::fromUtf8("caf\xC3\xA9\xE2\x80\x94ok"))}, 1, 7, 1},
        StatisticsCase{"blank_paragraphs_do_not_count",
                       documentOf({{{"one", 0}}, {{"  ", 0}}, {{"", 0}}, {{"two", 0}}}).items, 2, 8, 2},
        StatisticsCase{"paragraph_ends_separate_words", documentOf({{{"one", 0}}, {{"two", 0}}}).items, 2, 6, 2},
        StatisticsCase{"table_cells_count", {tableItem({{"a b", "c|d"}, {"-", " "}})}, 4, 6, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
