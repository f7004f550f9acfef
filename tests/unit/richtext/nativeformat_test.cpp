/*
 * Tests saveNative and loadNative. A save of everyKindOfContent must load back with equal items
 * and matching styles. The bytes depend only on content, not on style numbers, unused styles or
 * the document info. Truncated, padded or damaged input is refused or loads into a document whose
 * text styles are all in range. Picture types are limited to those the RTF reader knows, and
 * ragged tables are refused.
 */
#include "documentdump.h"

#include "richtext/nativeformat.h"

#include <gtest/gtest.h>

using namespace richtext;

namespace {

TEST(NativeForm, ReadsBackWhatItWrote)
{
    const Document document = everyKindOfContent();
    const std::optional<Document> read = loadNative(saveNative(document));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->items, document.items);
    for (int number = 0; number < document.styles.textStyleCount(); ++number) {
        // Text styles are compared by font and style name rather than as whole values.
        EXPECT_TRUE(read->styles.textStyle(number).sameFontAs(document.styles.textStyle(number))) << number;
        EXPECT_EQ(read->styles.textStyle(number).styleName, document.styles.textStyle(number).styleName);
    }
    EXPECT_TRUE(read->styles.paragraphStyle(1).sameLayoutAs(document.styles.paragraphStyle(1)));
}

TEST(NativeForm, SameContentGivesTheSameBytesWhateverTheStyleNumbers)
{
    Document first = documentOf({{{"plain ", 0}, {"bold", 1}}});
    TextStyle bold;
    bold.bold = true;
    first.styles.appendTextStyle(bold);

    // second differs only in numbering and info: style 1 becomes an unused italic, bold moves to 2
    // and the bold item points there, and a title is added. Equal bytes mean none of this reaches
    // the saved form.
    Document second = first;
    TextStyle unused;
    unused.italic = true;
    second.styles.setTextStyle(1, unused);
    second.styles.appendTextStyle(bold);
    second.items[1].text()->style = 2;
    second.info.title = QStringLiteral("a title is no content");

    EXPECT_EQ(saveNative(first), saveNative(second));
}

TEST(NativeForm, OneMoreBoldWordGivesOtherBytes)
{
    Document plain = documentOf({{{"one two", 0}}});
    Document bolder = documentOf({{{"one ", 0}, {"two", 1}}});
    TextStyle bold;
    bold.bold = true;
    bolder.styles.appendTextStyle(bold);
    // Different formatting of the same text must give different bytes.
    EXPECT_NE(saveNative(plain), saveNative(bolder));
}

TEST(NativeForm, DamagedBytesAreRefused)
{
    const QByteArray whole = saveNative(everyKindOfContent());
    // Every truncation, and every single flipped byte, gives nothing or a sound document.
    for (qsizetype size = 0; size < whole.size(); ++size)
        EXPECT_FALSE(loadNative(whole.left(size))) << size;
    // XOR with 0x5A changes each byte in turn. A load that still succeeds must not leave any text
    // item's style beyond the loaded sheet.
    for (qsizetype index = 0; index < whole.size(); ++index) {
        QByteArray damaged = whole;
        damaged[index] = char(damaged[index] ^ 0x5A);
        if (const std::optional<Document> read = loadNative(damaged)) {
            for (const Item& item : read->items) {
                if (const TextItem* text = item.text()) {
                    EXPECT_LT(text->style, read->styles.textStyleCount());
                }
            }
        }
    }
    // One extra byte after a whole save is refused, so the whole input must be used up.
    EXPECT_FALSE(loadNative(whole + "x"));
    EXPECT_FALSE(loadNative(QByteArray("not native")));
    // A count far beyond the input asks for no memory.
    EXPECT_FALSE(loadNative(QByteArrayLiteral("VostrelRichText\x01\xFF\xFF\xFF\xFF\x0F")));
}

struct PictureTypeCase {
    const char* name;
    PictureFormat format;
    QByteArray type;
    bool accepted;
};

void PrintTo(const PictureTypeCase& c, std::ostream* out)
{
    *out << c.name;
}

class NativePictureTypeTest : public ::testing::TestWithParam<PictureTypeCase> {};

// A picture's type is written into RTF as a control word: only the types the RTF
// reader knows may come in, or the owner of the clipboard could put any RTF in a clip.
TEST_P(NativePictureTypeTest, OnlyTypesTheRtfReaderKnows)
{
    Item picture;
    // A two-byte picture with a size of 10 by 10; only its format and type word vary between
    // cases.
    picture.content = PictureItem{GetParam().format, QByteArray("\x01\x02", 2), QSize(), GetParam().type, -1, QSize(10, 10)};
    Document document;
    document.items = {picture};
    const std::optional<Document> read = loadNative(saveNative(document));
    EXPECT_EQ(read.has_value(), GetParam().accepted);
    if (read) {
        EXPECT_EQ(read->items, document.items);
    }
}

// A PNG needs no type word and must have none, while an opaque picture needs one of the known
// words. Near misses, and words carrying braces and control words, are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, NativePictureTypeTest,
    ::testing::Values(PictureTypeCase{"metafile", PictureFormat::Opaque, "wmetafile", true},
                      PictureTypeCase{"enhanced_metafile", PictureFormat::Opaque, "emfblip", true},
                      PictureTypeCase{"png_without_type", PictureFormat::Png, {}, true},
                      PictureTypeCase{"opaque_without_type", PictureFormat::Opaque, {}, false},
                      PictureTypeCase{"unknown_type", PictureFormat::Opaque, "wmetafilex", false},
                      PictureTypeCase{"rtf_in_the_type", PictureFormat::Opaque, "wmetafile}{\\b injected}{\\pict", false},
                      PictureTypeCase{"png_with_a_type", PictureFormat::Png, "wmetafile", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NativeForm, TablesWithRowsOfDifferentLengthsAreRefused)
{
    // The writer only writes tables with rows of equal length; padding the short rows
    // of a ragged one could multiply a small input many times over.
    TableCell cell;
    cell.items = {textItem(QStringLiteral("a"))};
    Item table;
    table.content = TableItem{{{cell, cell}, {cell}}};
    Document ragged;
    ragged.items = {table};
    EXPECT_FALSE(loadNative(saveNative(ragged)));

    // Giving the short row a second cell makes both rows length 2, and the same save now loads.
    table.table()->rows[1].append(cell);
    Document even;
    even.items = {table};
    EXPECT_TRUE(loadNative(saveNative(even)));
}

}  // namespace
