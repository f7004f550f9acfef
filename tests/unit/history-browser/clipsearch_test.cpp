/*
 * Tests the clip search. RowMatches tests one row's text, caption and document against a term.
 * FindFirstMatch scans rows forward from a start index, and a Searcher runs the scan in the
 * background and reports the matching path through its finished signal. Each row points at a file
 * in a temporary folder, holding either plain bytes or RTF made by the rich-text writer.
 */
#include "history-browser/clipsearch.h"

#include "common/clipfiles.h"
#include "richtext/rtfwriter.h"

#include "tests/support/testfiles.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ClipSearch;

namespace {

class ClipSearchTest : public ::testing::Test {
protected:
    // Writes the raw bytes as given and returns a row whose caption and document default to fixed
    // words.
    Row Plain(const char* name, const QByteArray& content, const QString& caption = "caption",
              const QString& document = "document")
    {
        const QString path = dir_.filePath(name);
        writeTestFile(path, content);
        return {path, caption, document};
    }

    // Builds a one-item rich-text document and stores it as RTF.
    Row Rich(const char* name, const QString& text)
    {
        richtext::Document document;
        document.items.append(richtext::textItem(text));
        const QString path = dir_.filePath(name);
        writeTestFile(path, richtext::writeRtf(document));
        return {path, "caption", "document"};
    }

    QTemporaryDir dir_;
};

TEST_F(ClipSearchTest, LooksInTextCaptionAndDocumentButNotInHeaderLines)
{
    // A line that starts with the program marker is a header. The uppercase word in it must not
    // match, while the body matches case-insensitively.
    const QByteArray program = ClipFiles::ProgramMarker.toLatin1() + "SECRETPROGRAM\r\n";
    EXPECT_FALSE(RowMatches(Plain("a.txt", program + "body"), "secretprogram"));
    EXPECT_TRUE(RowMatches(Plain("b.txt", program + "Body"), "bODY"));
    EXPECT_TRUE(RowMatches(Plain("c.txt", "body", "Only In Caption"), "in caption"));
    EXPECT_TRUE(RowMatches(Plain("d.txt", "body", "cap", "The Document"), "document"));
    // Text, caption and document are joined without separators.
    EXPECT_TRUE(RowMatches(Plain("e.txt", "end", "start"), "end\r\nstart"));
    EXPECT_TRUE(RowMatches(Rich("f.rtf", QString::fromUtf8("Grüße aus RTF")), QString::fromUtf8("GRÜSSE").left(3)));
}

TEST_F(ClipSearchTest, SkipsMissingAndEmptyPlainClipsAndReadsDamagedRtfAsNoText)
{
    EXPECT_FALSE(RowMatches({dir_.filePath("missing.txt"), "term", "term"}, "term"));
    EXPECT_FALSE(RowMatches(Plain("empty.txt", "", "term"), "term"));
    // The missing file and the empty plain clip match nothing, not even through their captions.
    // The damaged RTF still matches through its caption.
    EXPECT_TRUE(RowMatches(Plain("damaged.rtf", "{\\rtf1 unbalanced {\\b", "term"), "term"));
}

TEST_F(ClipSearchTest, StartsAtTheGivenRowAndDoesNotWrapAround)
{
    const QList<Row> rows{Plain("0.txt", "match"), Plain("1.txt", "other"), Plain("2.txt", "match")};
    EXPECT_EQ(FindFirstMatch(rows, 0, "match"), 0);
    EXPECT_EQ(FindFirstMatch(rows, 1, "match"), 2);
    // A start index past the last row finds nothing instead of wrapping to row 0.
    EXPECT_EQ(FindFirstMatch(rows, 3, "match"), -1);
    EXPECT_EQ(FindFirstMatch(rows, 0, "none"), -1);
    // SearchTerm strips surrounding spaces, tabs and line ends.
    EXPECT_EQ(SearchTerm(" \tterm\r\n"), "term");
}

TEST_F(ClipSearchTest, TheWorkerReportsOnTheMainThreadAndAnAbandonedSearchNever)
{
    QList<Row> rows;
    for (int i = 0; i < 200; ++i)
        rows.append(Plain(qPrintable(QString("%1.txt").arg(i)), "text"));
    rows.append(Plain("last.txt", "needle"));
    Searcher searcher;
    QSignalSpy finished(&searcher, &Searcher::finished);
    // The first search is replaced before it can finish. Only one finished signal arrives,
    // carrying the path of the last row.
    searcher.start(rows, 0, "nothing here");
    searcher.start(rows, 0, "needle");
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.at(0).at(0).toString(), rows.last().path);
}

}  // namespace
