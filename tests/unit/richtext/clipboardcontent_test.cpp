/*
 * Tests how rich text comes from the clipboard and goes to it. insertFromClipboard reads a
 * FakeClipboard and tries the native form, then RTF, then plain text. It falls back whenever a
 * richer form is missing, unreadable or empty, and the tests check the result as a dumpItems
 * string. Other tests check that pasting the same RTF twice saves to identical native bytes, and
 * that clipboardContentOf fills all three forms or only the text.
 */
#include "documentdump.h"

#include "richtext/clipboardcontent.h"
#include "richtext/nativeformat.h"
#include "richtext/rtfwriter.h"

#include "platform/clipboard/fakeclipboard.h"

#include <gtest/gtest.h>

using namespace richtext;

namespace {

// Native bytes for a one-item document holding the given Latin-1 text in style 0; the text shows
// which source was taken.
QByteArray nativeOf(const char* text)
{
    return saveNative(documentOf({{{QString::fromLatin1(text), 0}}}));
}

QByteArray rtfOf(const char* text)
{
    return writeRtf(documentOf({{{QString::fromLatin1(text), 0}}}));
}

// The cases give the clipboard content as text, then RTF bytes, then native bytes, and leave the
// fields after them empty.
struct SourceCase {
    const char* name;
    platform::ClipboardContent content;
    QString expected;  // empty: nothing inserted
};

// Gives gtest the case name to print, rather than a dump of the whole struct.
void PrintTo(const SourceCase& c, std::ostream* out)
{
    *out << c.name;
}

class ClipboardSourceTest : public ::testing::TestWithParam<SourceCase> {};

TEST_P(ClipboardSourceTest, TakesNativeThenRtfThenText)
{
    platform::FakeClipboard clipboard;
    clipboard.setContent(GetParam().content);
    Document document;
    const bool inserted = insertFromClipboard(document, clipboard);
    // An empty expected string means insertFromClipboard must report false.
    EXPECT_EQ(inserted, !GetParam().expected.isEmpty());
    EXPECT_EQ(dumpItems(document.items), GetParam().expected);
}

// Examples: "\r\n", "\n" and "\r" each end a paragraph. U+2028 becomes a line break inside a
// paragraph, and the trailing "\n" leaves an empty last paragraph. A native form holding an empty
// document falls back to RTF, not to text. RTF that carries only an HTML tag group counts as
// empty.
INSTANTIATE_TEST_SUITE_P(
    Order, ClipboardSourceTest,
    ::testing::Values(
        SourceCase{"native_first", {QStringLiteral("text"), rtfOf("rtf"), nativeOf("native"), {}, {}, false, {}},
                   "\"native\"#0"},
        SourceCase{"rtf_second", {QStringLiteral("text"), rtfOf("rtf"), std::nullopt, {}, {}, false, {}}, "\"rtf\"#0"},
        SourceCase{"damaged_native_falls_back", {QStringLiteral("text"), std::nullopt, QByteArray("junk"), {}, {}, false, {}},
                   "\"text\"#0"},
        SourceCase{"not_rtf_falls_back", {QStringLiteral("text"), QByteArray("no rtf"), std::nullopt, {}, {}, false, {}},
                   "\"text\"#0"},
        SourceCase{"rtf_without_content_falls_back",
                   {QStringLiteral("hello"), QByteArray("{\\rtf1{\\*\\htmltag <p>hello</p>}}"), std::nullopt, {}, {}, false, {}},
                   "\"hello\"#0"},
        SourceCase{"native_without_content_falls_back",
                   {QStringLiteral("text"), rtfOf("rtf"), saveNative(Document()), {}, {}, false, {}}, "\"rtf\"#0"},
        SourceCase{"lines_become_paragraphs", {QStringLiteral("a\r\nb\nc\rd\u2028e\n"), {}, {}, {}, {}, false, {}},
                   "\"a\"#0 | \"b\"#0 | \"c\"#0 | \"d\"#0 / \"e\"#0 | \"\"#0"},
        SourceCase{"empty_text", {QString(), {}, {}, {}, {}, false, {}}, ""},
        SourceCase{"nothing", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipboardContent, TheSameContentPastedTwiceGivesTheSameBytes)
{
    platform::FakeClipboard clipboard;
    clipboard.setContent({std::nullopt,
                          QByteArray("{\\rtf1{\\fonttbl{\\f0 Times;}}\\f0 Hello {\\b bold} "
                                     "{\\field{\\*\\fldinst HYPERLINK \"http://a.b\"}{\\fldrslt link}}}"),
                          std::nullopt, {}, {}, false, {}});
    Document first;
    Document second;
    ASSERT_TRUE(insertFromClipboard(first, clipboard));
    ASSERT_TRUE(insertFromClipboard(second, clipboard));
    // Equal bytes show that reading the RTF gives the same document each time, with its font, bold
    // run and hyperlink field.
    EXPECT_EQ(saveNative(first), saveNative(second));
}

TEST(ClipboardContent, ContentForTheClipboard)
{
    Document document = documentOf({{{"one", 0}}, {{"two", 0}}});
    const platform::ClipboardContent rich = clipboardContentOf(document, true);
    // Paragraphs are joined by CRLF, with none after the last one.
    EXPECT_EQ(rich.text, QStringLiteral("one\r\ntwo"));
    ASSERT_TRUE(rich.richText && rich.nativeRichText);
    EXPECT_TRUE(rich.richText->startsWith("{\\rtf1"));
    EXPECT_EQ(dumpItems(loadNative(*rich.nativeRichText)->items), dumpItems(document.items));
    const platform::ClipboardContent plain = clipboardContentOf(document, false);
    // With false, only the plain text is offered.
    EXPECT_TRUE(plain.text && !plain.richText && !plain.nativeRichText);
}

}  // namespace
