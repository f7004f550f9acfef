/*
 * Checks the widget-free helpers of TextEditorLogic: zoom steps, zoom percent from a resolution,
 * the statistics texts, whether a font counts as installed, and the missing-font message.
 */
#include "history-browser/texteditorlogic.h"

#include <gtest/gtest.h>

using namespace TextEditorLogic;

namespace {

TEST(ZoomStep, FollowsTheTableOfSteps)
{
    struct Step {
        int from;
        bool in;
        int to;
    };
    // Zero steps as if it were DefaultZoom: 0 in gives 105 and 0 out gives 95. Going 5 out from 5
    // returns to 0. There is no cap at 500, which goes on to 505.
    const Step steps[] = {{0, true, 105}, {105, true, 110}, {0, false, 95}, {95, false, 90},
                          {5, false, 0},  {0, false, 95},   {500, true, 505}};
    for (const Step& step : steps)
        EXPECT_EQ(ZoomStep(step.from, step.in), step.to) << step.from << (step.in ? " in" : " out");
    EXPECT_EQ(DefaultZoom, 100);
}

TEST(ZoomPercent, IsTheResolutionAgainstTheScreensAndTheScreensOwnForZero)
{
    // A zero resolution gives 100. Otherwise the result is resolution × 100 / screen resolution,
    // so 192 against 96 gives 200 and 48 gives 50.
    EXPECT_EQ(ZoomPercent(0, 96), 100);
    EXPECT_EQ(ZoomPercent(192, 96), 200);
    EXPECT_EQ(ZoomPercent(48, 96), 50);
}

TEST(CaptionStatistics, CountsWordsCharactersAndTextParagraphsTablesIncluded)
{
    richtext::ItemList items;
    items.append(richtext::textItem("a.b,c it's - x"));  // a b c it's - x: six words
    richtext::Item blank = richtext::textItem("   ");
    items.append(blank);
    richtext::TableItem table;
    richtext::TableCell cell;
    cell.items.append(richtext::textItem("cell"));
    table.rows.append({cell});
    richtext::Item tableItem;
    tableItem.content = table;
    items.append(tableItem);
    // Characters include blanks: 14 + 3 + 4 = 21. The blank item is not a text paragraph, so the
    // first item and the table cell make 2. The line count is the 7 passed in, not counted from
    // the items.
    const StatisticsTexts texts = CaptionStatistics(items, 7);
    EXPECT_EQ(texts.lines, "7 lines");
    EXPECT_EQ(texts.words, "7 words");
    EXPECT_EQ(texts.characters, "21 characters");
    EXPECT_EQ(texts.paragraphs, "2 text-paragraphs");
}

TEST(FontInstalled, TakesMetricCompatibleStandInsAsInstalled)
{
    // fonts-liberation2 stands in for the fonts the system names.
    EXPECT_TRUE(FontInstalled(DefaultProportionalFont));
    EXPECT_TRUE(FontInstalled(DefaultMonospacedFont));
    // The family name is matched without regard to case, and an empty name is never installed.
    EXPECT_TRUE(FontInstalled("liberation sans"));
    EXPECT_FALSE(FontInstalled("No Such Font Family 1234"));
    EXPECT_FALSE(FontInstalled(""));
}

TEST(MissingFontMessage, NamesTheFontAndWhereToChooseAnother)
{
    // Both flags true give the configured Monospaced wording, and both false give the default
    // Proportional wording. The two lines are joined with CRLF.
    EXPECT_EQ(MissingFontMessage("X", true, true),
              "The configured Monospaced Font \"X\" is not installed.\r\nPlease select a Monospaced Font on the Options page.");
    EXPECT_EQ(MissingFontMessage("Arial", false, false),
              "The default Proportional Font \"Arial\" is not installed.\r\nPlease select a Proportional Font on the "
              "Options page.");
}

}  // namespace
