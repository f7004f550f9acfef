/*
 * Checks URLScan, which finds web and mail addresses in text items and cuts each item into plain
 * pieces and link pieces. The StyleCallback built by linkStyleIn maps an item's style to a link
 * style. DetectHyperlinks walks every item, including those inside table cells, while ScanTextItem
 * cuts one item only. Both return whether anything changed. In the expected dumps, #1 is the link
 * style and -> shows the tag that was set. The last test calls the character helpers directly.
 */
#include "documentdump.h"

#include "common/urlscan.h"

#include <gtest/gtest.h>

using namespace richtext;
using namespace Qt::StringLiterals;

namespace {

// A style callback as the programs give one: a copy of the item's style with the jump
// flag, underlined and blue, found in the sheet or appended.
URLScan::StyleCallback linkStyleIn(StyleSheet& styles)
{
    // The sheet is captured by reference, so it must outlive the callback. A reused callback finds
    // the style it appended earlier instead of adding another.
    return [&styles](int style, int& linkStyle, bool toHypertext) {
        TextStyle link = styles.textStyle(style);
        link.jump = toHypertext;
        link.underline = toHypertext;
        link.color = toHypertext ? QColor(Qt::blue) : QColor(Qt::black);
        // The item's own style is the candidate, so a look that does not change gives back the
        // same number.
        linkStyle = styles.findTextStyle(link, style);
        if (linkStyle < 0) {
            // A link style added here is marked non-standard, like other styles added on demand.
            link.standard = false;
            linkStyle = styles.appendTextStyle(link);
        }
    };
}

struct ScanCase {
    const char* name;
    QString text;
    QString expected;  // style 1 is the link style
};

void PrintTo(const ScanCase& c, std::ostream* out)
{
    *out << c.name;
}

class UrlScanTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(UrlScanTest, CutsAddressesIntoLinks)
{
    Document document;
    document.items = {textItem(GetParam().text)};
    // Tags are asked for. The result must be true exactly when a link style appears in the
    // expected dump.
    const bool changed = URLScan::DetectHyperlinks(document.items, true, linkStyleIn(document.styles));
    EXPECT_EQ(dumpItems(document.items), GetParam().expected);
    EXPECT_EQ(changed, GetParam().expected.contains(QStringLiteral("#1")));
}

// A trailing full stop or a single closing parenthesis stays outside the link, while balanced
// parentheses and the "))" before a full stop stay inside. A bare mail address gets a mailto: tag.
// A prefix alone, a name with no dot, an @ with no dot after it, or a name like a.com without a
// known prefix makes no link.
INSTANTIATE_TEST_SUITE_P(
    Cases, UrlScanTest,
    ::testing::Values(
        ScanCase{"no_address", "plain words only.", "\"plain words only.\"#0"},
        ScanCase{"trailing_full_stop", "Visit www.example.com.", "\"Visit \"#0 \"www.example.com\"#1->www.example.com \".\"#0"},
        ScanCase{"in_parentheses", "(see http://a.b/c)", "\"(see \"#0 \"http://a.b/c\"#1->http://a.b/c \")\"#0"},
        ScanCase{"both_parentheses_kept", "(http://a.b/c)).", "\"(\"#0 \"http://a.b/c))\"#1->http://a.b/c)) \".\"#0"},
        ScanCase{"balanced_parentheses", "http://en.x.org/wiki/A_(b)", "\"http://en.x.org/wiki/A_(b)\"#1->http://en.x.org/wiki/A_(b)"},
        ScanCase{"bare_email", "mail me@host.org now", "\"mail \"#0 \"me@host.org\"#1->mailto:me@host.org \" now\"#0"},
        ScanCase{"mailto_kept", "mailto:me@host.org", "\"mailto:me@host.org\"#1->mailto:me@host.org"},
        ScanCase{"prefix_alone", "www. and http:// and ftp.", "\"www. and http:// and ftp.\"#0"},
        ScanCase{"no_full_stop", "http://localhost", "\"http://localhost\"#0"},
        ScanCase{"at_without_later_dot", "a.b@host", "\"a.b@host\"#0"},
        ScanCase{"typographic_quotes", u"\u201Cwww.a.com\u201D and \u2018b@c.de\u2019"_s,
                 u"\"\u201C\"#0 \"www.a.com\"#1->www.a.com \"\u201D and \u2018\"#0 \"b@c.de\"#1->mailto:b@c.de \"\u2019\"#0"_s},
        ScanCase{"upper_case_scheme", "HTTPS://A.COM/X", "\"HTTPS://A.COM/X\"#1->HTTPS://A.COM/X"},
        ScanCase{"other_schemes", "ftp.x.org news:a.b", "\"ftp.x.org\"#1->ftp.x.org \" \"#0 \"news:a.b\"#1->news:a.b"},
        ScanCase{"tab_and_line_breaks_are_blanks", "a.com www.a.com\twww.b.com\nwww.c.com",
                 "\"a.com \"#0 \"www.a.com\"#1->www.a.com \"\t\"#0 \"www.b.com\"#1->www.b.com \"\n\"#0 \"www.c.com\"#1->www.c.com"},
        ScanCase{"delimiters_around", "<www.a.com>,[www.b.com];\"www.c.com\"",
                 "\"<\"#0 \"www.a.com\"#1->www.a.com \">,[\"#0 \"www.b.com\"#1->www.b.com \"];\"\"#0 "
                 "\"www.c.com\"#1->www.c.com \"\"\"#0"},
        ScanCase{"closing_brace", "{www.a.com}", "\"{\"#0 \"www.a.com\"#1->www.a.com \"}\"#0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UrlScan, PiecesCopyTheItemAndContinueItsParagraph)
{
    Document document;
    Item item = textItem(QStringLiteral("x www.a.com y"), 0, QStringLiteral("old tag"));
    item.paragraphStyle = 0;
    document.items = {textItem(QStringLiteral("before")), item};
    document.items[1].continuesParagraph = true;
    document.items[1].lineBreakBefore = true;
    // Tags are not asked for here, so the link piece keeps the item's old tag instead of taking
    // its address.
    ASSERT_TRUE(URLScan::DetectHyperlinks(document.items, false, linkStyleIn(document.styles)));
    // The item "before", then the text before the address, the address, and the text after it.
    ASSERT_EQ(document.items.size(), 4);
    // The first piece keeps the item's own paragraph flags. Later pieces continue the paragraph
    // without a line break, so the cut adds no visible break.
    EXPECT_TRUE(document.items[1].lineBreakBefore);
    EXPECT_EQ(document.items[2].text()->tag, QStringLiteral("old tag"));  // without tags asked for
    EXPECT_TRUE(document.items[2].continuesParagraph && !document.items[2].lineBreakBefore);
    EXPECT_TRUE(document.items[3].continuesParagraph && !document.items[3].lineBreakBefore);
    EXPECT_TRUE(isHyperlink(document.styles, document.items[2]));
}

TEST(UrlScan, ScanTextItemCutsOnlyThatItem)
{
    Document document;
    document.items = {textItem(QStringLiteral("www.first.com")), textItem(QStringLiteral("a www.b.com c")),
                      textItem(QStringLiteral("www.last.com"))};
    // Only item 1 is cut, growing into three items. Items 0 and 2 keep their addresses as plain
    // text.
    ASSERT_TRUE(URLScan::ScanTextItem(document.items, 1, true, linkStyleIn(document.styles)));
    EXPECT_EQ(dumpItems(document.items), QStringLiteral("\"www.first.com\"#0 | \"a \"#0 \"www.b.com\"#1->www.b.com "
                                                        "\" c\"#0 | \"www.last.com\"#0"));
    // Index 2 is now the link piece itself. Its style already maps to itself, so scanning it again
    // changes nothing.
    EXPECT_FALSE(URLScan::ScanTextItem(document.items, 2, true, linkStyleIn(document.styles)));
}

TEST(UrlScan, TableCellsAndASecondRunThatChangesNothing)
{
    Document document;
    TableCell cell;
    cell.items = {textItem(QStringLiteral("in cell www.cell.org."))};
    Item table;
    table.content = TableItem{{{cell, std::nullopt}}};
    document.items = {textItem(QStringLiteral("Go to https://x.y/z, now")), table};
    const auto callback = linkStyleIn(document.styles);
    ASSERT_TRUE(URLScan::DetectHyperlinks(document.items, true, callback));
    const QString once = dumpItems(document.items);
    EXPECT_EQ(once, QStringLiteral("\"Go to \"#0 \"https://x.y/z\"#1->https://x.y/z \", now\"#0 | "
                                   "{\"in cell \"#0 \"www.cell.org\"#1->www.cell.org \".\"#0,-}"));
    // The second run finds the link pieces already in the link style. It changes nothing and adds
    // no style.
    EXPECT_FALSE(URLScan::DetectHyperlinks(document.items, true, callback));
    EXPECT_EQ(dumpItems(document.items), once);
    EXPECT_EQ(document.styles.textStyleCount(), 2);
}

TEST(UrlScan, AStyleMappedToItselfLeavesTheItemWhole)
{
    ItemList items = {textItem(QStringLiteral("www.a.com and www.b.com"))};
    int calls = 0;
    // This callback never writes linkStyle, which the test name treats as the style mapping to
    // itself; the item is then left whole.
    EXPECT_FALSE(URLScan::DetectHyperlinks(items, true, [&](int, int&, bool toHypertext) {
        EXPECT_TRUE(toHypertext);
        ++calls;
    }));
    // Two addresses in the one item still lead to a single call.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(items.size(), 1);
}

TEST(UrlScan, DelimitersWordEndsAndPositions)
{
    // The three flags change the answer for brackets and the colon. ( is a delimiter with the
    // first flag set, but not with only the other two. ] is one with the second flag, and : with
    // the third. } is not one even with all three set. Plain and typographic quotes are delimiters
    // with no flag set.
    EXPECT_TRUE(URLScan::IsUrlDelimiter(u'"', false, false, false));
    EXPECT_TRUE(URLScan::IsUrlDelimiter(QChar(0x201D), false, false, false));
    EXPECT_FALSE(URLScan::IsUrlDelimiter(u'(', false, true, true));
    EXPECT_TRUE(URLScan::IsUrlDelimiter(u'(', true, false, false));
    EXPECT_TRUE(URLScan::IsUrlDelimiter(u']', false, true, false));
    EXPECT_TRUE(URLScan::IsUrlDelimiter(u':', false, false, true));
    EXPECT_FALSE(URLScan::IsUrlDelimiter(u'}', true, true, true));
    // WordEnd(text, n) gives the index just after the last blank, comma or tab before n, and 0 if
    // there is none. For example, "abc def" with n 7 gives 4, and a full stop does not count.
    EXPECT_EQ(URLScan::WordEnd(u"abc def"_s, 7), 4);
    EXPECT_EQ(URLScan::WordEnd(u"abc,def"_s, 7), 4);
    EXPECT_EQ(URLScan::WordEnd(u"abc\tdef"_s, 7), 4);
    EXPECT_EQ(URLScan::WordEnd(u"abc def"_s, 3), 0);
    EXPECT_EQ(URLScan::WordEnd(u"abc.def"_s, 7), 0);
    // CharPosIn gives the 1-based position of the first match among the first n characters, and 0
    // if there is none. In "abcabc", c is found at 3 with n 6, and not at all with n 2.
    EXPECT_EQ(URLScan::CharPosIn(u"abcabc"_s, u'c', 6), 3);
    EXPECT_EQ(URLScan::CharPosIn(u"abcabc"_s, u'c', 2), 0);
}

}  // namespace
