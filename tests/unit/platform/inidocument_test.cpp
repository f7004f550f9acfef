/*
 * Tests an in-memory INI document that is parsed from bytes, read with defaults, edited and
 * written back to bytes. The parametrised read cases pin down case-insensitive sections and keys,
 * trimming, quote removal, both line-end styles, first occurrence winning over duplicates, and how
 * bytes are decoded. The writing tests check that untouched lines, their order and the file's
 * line-end style are kept. New keys are placed after the last key of their section, and new
 * sections at the end.
 */
#include "platform/ini/inidocument.h"

#include <gtest/gtest.h>

using platform::IniDocument;

namespace {

IniDocument parsed(const char* text)
{
    return IniDocument::parse(QByteArray(text));
}

struct ReadCase {
    const char* name;
    const char* file;
    const char* section;
    const char* key;
    QString expected;
};

void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.name;
}

class IniReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReadTest, ReadsAsTheProfileFunctionsDo)
{
    const ReadCase& c = GetParam();
    // The default <default> marks a value that was not found.
    EXPECT_EQ(parsed(c.file).readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("<default>")),
              c.expected);
}

// A byte sequence that is valid UTF-8 reads as UTF-8. A lone byte that is not reads as
// Windows-1252, as the case names say. A leading byte-order mark is skipped.
INSTANTIATE_TEST_SUITE_P(
    Semantics, IniReadTest,
    ::testing::Values(
        ReadCase{"plain", "[Options]\nAlwaysOnTop=1\n", "Options", "AlwaysOnTop", "1"},
        ReadCase{"section_case", "[options]\nA=x\n", "OPTIONS", "A", "x"},
        ReadCase{"key_case", "[Options]\nalwaysontop=0\n", "Options", "AlwaysOnTop", "0"},
        ReadCase{"blanks_trimmed", "  [ Options ]  \n  Key  =  some value  \n", "Options", "Key", "some value"},
        ReadCase{"quotes_removed", "[S]\nK=\" padded \"\n", "S", "K", " padded "},
        ReadCase{"empty_value", "[S]\nK=\n", "S", "K", ""},
        ReadCase{"missing_key", "[S]\nK=1\n", "S", "Other", "<default>"},
        ReadCase{"missing_section", "[S]\nK=1\n", "T", "K", "<default>"},
        ReadCase{"key_in_other_section", "[S]\n[T]\nK=1\n", "S", "K", "<default>"},
        ReadCase{"crlf", "[S]\r\nK=v\r\n", "S", "K", "v"},
        ReadCase{"no_final_line_end", "[S]\nK=last", "S", "K", "last"},
        ReadCase{"duplicate_section_first_wins", "[S]\nK=first\n[S]\nK=second\n", "S", "K", "first"},
        ReadCase{"duplicate_key_first_wins", "[S]\nK=first\nK=second\n", "S", "K", "first"},
        ReadCase{"equals_in_value", "[S]\nK=a=b\n", "S", "K", "a=b"},
        ReadCase{"byte_order_mark", "\xEF\xBB\xBF[S]\nK=v\n", "S", "K", "v"},
        ReadCase{"windows_1252", "[S]\nK=caf\xE9\n", "S", "K", QString::fromUtf8("caf\xC3\xA9")},
        ReadCase{"utf8", "[S]\nK=\xC3\xA4\n", "S", "K", QString::fromUtf8("\xC3\xA4")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniDocument, IntegersAndBooleans)
{
    // Shows the integer rules: decimal with a sign, and hexadecimal after $, so $1F reads as 31.
    // Trailing junk, an empty value, a number as long as Big or a missing key each give the
    // default.
    const IniDocument document = parsed("[S]\nNumber=42\nNegative=-7\nHex=$1F\nJunk=12abc\nEmpty=\nTwo=2\nZero=0\nBig=99999999999\n");
    EXPECT_EQ(document.readInteger("S", "Number", 5), 42);
    EXPECT_EQ(document.readInteger("S", "Negative", 5), -7);
    EXPECT_EQ(document.readInteger("S", "Hex", 5), 31);
    EXPECT_EQ(document.readInteger("S", "Junk", 5), 5);
    EXPECT_EQ(document.readInteger("S", "Empty", 5), 5);
    EXPECT_EQ(document.readInteger("S", "Big", 5), 5);
    EXPECT_EQ(document.readInteger("S", "Missing", 5), 5);
    EXPECT_TRUE(document.readBool("S", "Two", false));
    EXPECT_FALSE(document.readBool("S", "Zero", true));
    // A value that is no number gives back whatever default is passed, for booleans too.
    EXPECT_TRUE(document.readBool("S", "Junk", true));
    EXPECT_FALSE(document.readBool("S", "Junk", false));
}

TEST(IniDocument, WritesKeepOrderAndAppend)
{
    IniDocument document = parsed("; comment\n[First]\nA=1\n\n[Second]\nB=2\n");
    // The key matches A regardless of case, and the file keeps its own spelling A.
    document.setValue("first", "a", "changed");
    document.setValue("First", "New", "x");
    document.setValue("Third", "C", "3");
    document.setBool("Second", "Flag", true);
    // New goes after First's last key, before the blank line. Flag goes at the end of Second,
    // written as 1. Third is added at the end of the file.
    EXPECT_EQ(document.serialize(),
              QByteArray("; comment\n[First]\nA=changed\nNew=x\n\n[Second]\nB=2\nFlag=1\n[Third]\nC=3\n"));
}

TEST(IniDocument, KeepsTheFilesLineEnds)
{
    IniDocument document = parsed("[S]\r\nA=1\r\n");
    document.setInteger("S", "B", -3);
    // The new line takes the CRLF line end the file already uses.
    EXPECT_EQ(document.serialize(), QByteArray("[S]\r\nA=1\r\nB=-3\r\n"));
}

TEST(IniDocument, LineBreakInAValueCannotSplitTheLine)
{
    IniDocument document;
    document.setValue("S", "K", "one\r\ntwo");
    // Re-parsing finds only K, so a line break inside a value cannot make a line of its own.
    EXPECT_EQ(IniDocument::parse(document.serialize()).keys("S"), QStringList{"K"});
}

TEST(IniDocument, EraseAndListInFileOrder)
{
    IniDocument document = parsed("[B]\nz=1\ny=2\n[A]\nx=1\n[b]\nw=1\n[C]\n");
    // The later [b] is the same section as B, regardless of case, so it is neither listed again
    // nor read: keys gives only z and y.
    EXPECT_EQ(document.sections(), (QStringList{"B", "A", "C"}));
    EXPECT_EQ(document.keys("b"), (QStringList{"z", "y"}));
    document.eraseSection("B");
    // Erasing B leaves no trace of the later [b] either.
    EXPECT_EQ(document.sections(), (QStringList{"A", "C"}));
    // Removing a key that does not exist changes nothing.
    document.removeKey("A", "X");
    EXPECT_TRUE(document.keys("A").isEmpty());
    // [C] has no keys but still counts as a section, and is found regardless of case.
    EXPECT_TRUE(document.hasSection("c"));
}

TEST(IniDocument, BadInputReadsWithoutHarm)
{
    QByteArray junk;
    for (int i = 0; i < 4096; ++i)
        junk.append(char((i * 7919) % 256));
    // Whatever junk comes first, the section after it still reads normally.
    const IniDocument document = IniDocument::parse(junk + "\n[S]\nK=v");
    EXPECT_EQ(document.readString("S", "K", "d"), "v");
    // A header with no closing bracket still opens the section named by the rest of the line.
    EXPECT_EQ(parsed("[unclosed\nK=v\n").readString("unclosed", "K", "d"), "v");
    // Lines with an empty key are dropped.
    EXPECT_EQ(parsed("=no key\n[S]\n=v\n").keys("S"), QStringList());
}

}  // namespace
