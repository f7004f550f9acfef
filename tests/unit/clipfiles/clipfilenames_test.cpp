/*
 * Checks the functions that turn clip text, creator names and random hex into file names, and the
 * readers that take caption, program and parts back out of such names. Most suites are
 * table-driven: a small case struct carries input and expected output, and a PrintTo overload
 * makes GoogleTest label each case by its name. The FirstFreeTextClipName tests create every name
 * they get in a temporary folder, so the next call must find another. The last suite makes files
 * whose names are not valid UTF-8 with a raw open, since such names cannot be passed in as QString
 * paths, and checks the message that counts them.
 */
#include "common/clipfiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace ClipFiles;

namespace {

// Because it takes two UTF-16 units, cases near the length limits show whether a cut would split
// it.
const QString Emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two code units

struct TextCase {
    const char* name;
    QString text;
    QString expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so failure output shows the case's
// name instead of the struct's bytes.
void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.name;
}

class FileNameFromTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(FileNameFromTextTest, KeepsWhatAFileNameMayHold)
{
    // The limit of 60 is what the "cut" cases below are built around.
    EXPECT_EQ(FileNameFromText(GetParam().text, 60), GetParam().expected);
}

// Worked cases: "*  a" loses the star and its two blanks collapse to one, giving " a". 59 x plus "
// yz" drops the blank and keeps y, ending at 60. 58 x plus the pair fills exactly 60, but 59 x
// plus the pair would need 61, so the whole pair is left out.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileNameFromTextTest,
    ::testing::Values(
        TextCase{"plain", "readme.txt", "readme.txt"},
        TextCase{"line breaks become single blanks", "  one\r\ntwo\rthree\nfour  ", "one two three four"},
        TextCase{"blank runs collapse", "a     b", "a b"},
        TextCase{"excluded characters vanish", "a\"*/:<>?\\|b\tc", "abc"},
        TextCase{"the caller trims", "*  a", " a"},
        TextCase{"only excluded characters", "*** ???", " "},
        TextCase{"non-ASCII stays", QString::fromUtf8("Grüße 東京 ÿ"), QString::fromUtf8("Grüße 東京 ÿ")},
        TextCase{"cut at 60", QString(70, u'x'), QString(60, u'x')},
        TextCase{"a blank at the cut is trimmed and the next character taken", QString(59, u'x') + " yz",
                 QString(59, u'x') + "y"},
        TextCase{"a pair that fits", QString(58, u'x') + Emoji + "z", QString(58, u'x') + Emoji},
        TextCase{"a pair is never cut in two", QString(59, u'x') + Emoji + "z", QString(59, u'x')},
        TextCase{"a lone half of a pair is left out", QString("a") + QChar(0xD800) + "b" + QChar(0xDC00), "ab"},
        TextCase{"long texts are read from their start", QString(2000, u'y'), QString(60, u'y')},
        TextCase{"empty", "", ""}));

class TitleFromTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TitleFromTextTest, GivesOneLineOfAtMost80)
{
    // The limit of 80 is what the "cut" cases below are built around.
    EXPECT_EQ(TitleFromText(GetParam().text, 80), GetParam().expected);
}

// In the "huge" case, 50000 leading blanks do not use up the limit, and 80 w remain. The no-break
// blank 0xA0 is stripped while 0xA1 stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, TitleFromTextTest,
    ::testing::Values(
        TextCase{"line breaks", "  Hello\r\n\r\nWorld\nagain  ", "Hello World again"},
        TextCase{"tabs and controls vanish", "a\tb\x01" "c\x7F" "d", "abcd"},
        TextCase{"no-break blank is stripped", QString("a") + QChar(0xA0) + "b" + QChar(0xA1), QString("ab") + QChar(0xA1)},
        TextCase{"81 characters are cut to 80", QString(81, u't'), QString(80, u't')},
        TextCase{"a pair is never cut in two", QString(79, u't') + Emoji, QString(79, u't')},
        TextCase{"blank", " \r\n\t ", "[No Title]"},
        TextCase{"controls only", "\x01\x02\x7F", "[No Title]"},
        TextCase{"huge", QString(50000, u' ') + QString(20000, u'w'), QString(80, u'w')}));

TEST(StripControlChars, RemovesUpTo31AndFrom127To160)
{
    // The input sits on both sides of each boundary: 0 and 31 go, 32 (blank) stays, 127, 0x85 and
    // 160 go, and 161 and 126 ('~') stay.
    const QString text = QString("a") + QChar(0) + "b" + QChar(31) + " " + QChar(127) + QChar(0x85) + QChar(160)
                         + QChar(161) + "~";
    EXPECT_EQ(StripControlChars(text), QString("ab ") + QChar(161) + "~");
}

TEST(TextClipBaseName, IsNoFilenameWhenNothingUsableRemains)
{
    // Once the excluded characters go and the blanks are trimmed, nothing is left, so the fallback
    // name is used.
    EXPECT_EQ(TextClipBaseName("?? ** ||"), "[No Filename]");
    EXPECT_EQ(TextClipBaseName("  notes: today  "), "notes today");
    // Leading dots would hide the clip's file.
    EXPECT_EQ(TextClipBaseName(".bashrc"), "bashrc");
    EXPECT_EQ(TextClipBaseName("... and so on"), "and so on");
    // A lone dot loses its leading dot and is then empty, so it also gets the fallback name.
    EXPECT_EQ(TextClipBaseName("."), "[No Filename]");
}

// Gives each test a fresh temporary folder, where names it takes stay taken for the rest of that
// test.
class FirstFreeTextClipNameTest : public ::testing::Test {
protected:
    // An empty file is enough to make the name taken.
    void Touch(const QString& name)
    {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Asks for the first free name, then takes it, so repeated calls with one base climb through
    // the copy numbers.
    QString Next(const QString& base, const QString& extension = PlainTextExtension)
    {
        const QString name = FirstFreeTextClipName(dir_.path(), base, extension);
        Touch(name);
        return name;
    }

    QTemporaryDir dir_;
};

TEST_F(FirstFreeTextClipNameTest, CountsCopiesUpward)
{
    // The first free name has no copy number; later ones count from 1.
    EXPECT_EQ(Next("[No Filename]"), "[No Filename].txt");
    EXPECT_EQ(Next("[No Filename]"), "[No Filename], Copy 1.txt");
    EXPECT_EQ(Next("[No Filename]"), "[No Filename], Copy 2.txt");
}

TEST_F(FirstFreeTextClipNameTest, ABaseEndingInTheExtensionLosesItBeforeTheCopyNumber)
{
    // The extension is matched without regard to case, as NOTES.TXT shows, and the numbered copy
    // gets the lower-case extension.
    EXPECT_EQ(Next("readme.txt"), "readme.txt");
    EXPECT_EQ(Next("readme.txt"), "readme, Copy 1.txt");
    EXPECT_EQ(Next("NOTES.TXT"), "NOTES.TXT");
    EXPECT_EQ(Next("NOTES.TXT"), "NOTES, Copy 1.txt");
}

TEST_F(FirstFreeTextClipNameTest, ATrailingDotIsDroppedOnce)
{
    EXPECT_EQ(Next("end."), "end.txt");
    EXPECT_EQ(Next("end."), "end, Copy 1.txt");
    // Only one trailing dot goes: "wait.." keeps one dot and then gets "txt" appended.
    EXPECT_EQ(Next("wait.."), "wait..txt");
}

TEST_F(FirstFreeTextClipNameTest, PlainAndRichClipsOfOneBaseDoNotCollide)
{
    EXPECT_EQ(Next("same"), "same.txt");
    // Taken names are checked per extension, so a .txt clip does not push a .rtf clip of the same
    // base to a copy number.
    EXPECT_EQ(Next("same", RichTextExtension), "same.rtf");
}

TEST_F(FirstFreeTextClipNameTest, ADanglingLinkHoldsItsName)
{
    // The link points at a file that never exists, yet its name still counts as taken.
    ASSERT_TRUE(QFile::link(dir_.filePath("nowhere"), dir_.filePath("gone.txt")));
    EXPECT_EQ(Next("gone"), "gone, Copy 1.txt");
}

struct CreatorCase {
    const char* creator;
    const char* program;
};

void PrintTo(const CreatorCase& c, std::ostream* out)
{
    *out << c.creator;
}

class CreatorProgramNameTest : public ::testing::TestWithParam<CreatorCase> {};

TEST_P(CreatorProgramNameTest, IsTheUpperCaseNameWithoutExe)
{
    EXPECT_EQ(CreatorProgramName(QString::fromUtf8(GetParam().creator)), QString::fromUtf8(GetParam().program));
}

// Only a final ".exe" goes, in any case, so "archive.tar.exe" keeps ".TAR". A folder path is
// dropped, a blank becomes an underscore, and an empty creator becomes "UNKNOWN".
INSTANTIATE_TEST_SUITE_P(Cases, CreatorProgramNameTest,
                         ::testing::Values(CreatorCase{"notepad.exe", "NOTEPAD"}, CreatorCase{"SETUP.EXE", "SETUP"},
                                           CreatorCase{"xclip", "XCLIP"}, CreatorCase{"python3.11", "PYTHON3.11"},
                                           CreatorCase{"archive.tar.exe", "ARCHIVE.TAR"},
                                           CreatorCase{"/usr/bin/gedit", "GEDIT"},
                                           CreatorCase{"My Editor", "MY_EDITOR"},
                                           CreatorCase{"straße", "STRASSE"}, CreatorCase{"UNKNOWN", "UNKNOWN"},
                                           CreatorCase{"", "UNKNOWN"}));

TEST(SingleLineValue, TurnsEveryControlCharacterIntoABlank)
{
    // Traced: \r and \n give two blanks, the tab gives one, 0x7F and 0x85 each give one, and 0xA0
    // is kept, unlike with StripControlChars.
    const QString value = QString("a\r\nb\tc") + QChar(0x7F) + QChar(0x85) + "d" + QChar(0xA0);
    EXPECT_EQ(SingleLineValue(value), QString("a  b c  d") + QChar(0xA0));
}

TEST(GuidHexName, Is32UpperCaseHexDigitsAndNew)
{
    const QString name = GuidHexName();
    // The name is streamed with the failure so a wrong one can be seen.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(name).hasMatch()) << name.toStdString();
    // A second call must give a different name.
    EXPECT_NE(name, GuidHexName());
}

TEST(ImageClipName, CarriesProgramAndSizeThatTheReadersFindAgain)
{
    const QString hex = GuidHexName();
    const QString name = ImageClipName(CreatorProgramName("My Paint.exe"), 800, 600, hex);
    // The name has the form "PROGRAM WxH HEX.png", and the readers below take it apart again.
    EXPECT_EQ(name, "MY_PAINT 800x600 " + hex + ".png");
    EXPECT_EQ(ImageClipCaption(name), "MY_PAINT 800x600");
    EXPECT_EQ(ImageClipProgram(name), "MY_PAINT");
    // A folder before the name does not change the program that is read.
    EXPECT_EQ(ImageClipProgram("/history/imageclips/" + ImageClipName("UNKNOWN", 1, 2, hex)), "UNKNOWN");
}

struct ImageNameCase {
    const char* name;
    const char* caption;
    const char* program;
};

void PrintTo(const ImageNameCase& c, std::ostream* out)
{
    *out << c.name;
}

class ImageClipNameReaders : public ::testing::TestWithParam<ImageNameCase> {};

TEST_P(ImageClipNameReaders, NeverFail)
{
    EXPECT_EQ(ImageClipCaption(GetParam().name), QString::fromUtf8(GetParam().caption));
    EXPECT_EQ(ImageClipProgram(GetParam().name), QString::fromUtf8(GetParam().program));
}

// The caption is the name minus ".png" and minus 33 characters (a blank and 32 hex). "PAINT" plus
// 33 characters thus gives "PAINT". A name that is too short gives empty strings. With a leading
// blank, the program, which is read up to the first blank, is empty.
INSTANTIATE_TEST_SUITE_P(
    Names, ImageClipNameReaders,
    ::testing::Values(ImageNameCase{"PAINT 800x600 0123456789ABCDEF0123456789ABCDEF.png", "PAINT 800x600", "PAINT"},
                      ImageNameCase{"PAINT0123456789ABCDEF0123456789ABCDEF0.png", "PAINT", "PAINT"},
                      ImageNameCase{"short.png", "", ""}, ImageNameCase{"", "", ""},
                      ImageNameCase{" 1x1 0123456789ABCDEF0123456789ABCDEF.png", " 1x1", ""}));

TEST(ImageClipName, OfAStoredClipGivesCaptionAndProgram)
{
    // The stored clips are read from a fixture folder named by an environment variable, and
    // exactly one .png must be there.
    const QStringList stored = QDir(qEnvironmentVariable("VOSTREL_FIXTURES") + "/clips").entryList({"*.png"});
    ASSERT_EQ(stored, QStringList{"PAINT 2x1 0123456789ABCDEF0123456789ABCDEF.png"});
    EXPECT_EQ(ImageClipCaption(stored.first()), "PAINT 2x1");
    EXPECT_EQ(ImageClipProgram(stored.first()), "PAINT");
}

struct FileClipNameCase {
    const char* name;
    bool listed;
    const char* summary;
    const char* fileCount;
    // Empty when the size part is not a number that fits a qint64.
    std::optional<qint64> totalSize;
    const char* randomPart;
};

void PrintTo(const FileClipNameCase& c, std::ostream* out)
{
    *out << c.name;
}

class SplitFileClipNameTest : public ::testing::TestWithParam<FileClipNameCase> {};

TEST_P(SplitFileClipNameTest, SplitsAtEveryDash)
{
    const FileClipNameCase& c = GetParam();
    const auto parts = SplitFileClipName(QString::fromUtf8(c.name));
    // listed tells whether the name splits at all; when it does not, no part is compared.
    ASSERT_EQ(parts.has_value(), c.listed);
    if (!parts)
        return;
    EXPECT_EQ(parts->summary, QString::fromUtf8(c.summary));
    EXPECT_EQ(parts->fileCount, QString::fromUtf8(c.fileCount));
    EXPECT_EQ(parts->totalSize, c.totalSize);
    EXPECT_EQ(parts->randomPart, QString::fromUtf8(c.randomPart));
}

// Two or three dashes split, one or four do not. The extension is dropped in any case, as is a
// folder path. A size one above the qint64 maximum gives no size, yet the name is still listed.
INSTANTIATE_TEST_SUITE_P(
    Names, SplitFileClipNameTest,
    ::testing::Values(
        FileClipNameCase{"3 Items (1 Folders, 2 Files)-7-12345-Ab3dE9xZ.fcl", true, "3 Items (1 Folders, 2 Files)", "7",
                         12345, "Ab3dE9xZ"},
        FileClipNameCase{"/data/history/fileclips/1 Items (0 Folders, 1 Files)-1-9223372036854775807-zzzzzzzz.FCL",
                         true, "1 Items (0 Folders, 1 Files)", "1", std::numeric_limits<qint64>::max(), "zzzzzzzz"},
        FileClipNameCase{"a-1-2.fcl", true, "a", "1", 2, ""},
        FileClipNameCase{"a-1-lots-xyz.fcl", true, "a", "1", std::nullopt, "xyz"},
        FileClipNameCase{"a-1-9223372036854775808-xyz.fcl", true, "a", "1", std::nullopt, "xyz"},
        FileClipNameCase{"a--5-", true, "a", "", 5, ""},
        FileClipNameCase{"only-two.fcl", false, "", "", std::nullopt, ""},
        FileClipNameCase{"a-b-1-c-d.fcl", false, "", "", std::nullopt, ""},
        FileClipNameCase{"", false, "", "", std::nullopt, ""}));

}  // namespace

namespace {

// Names that are not valid UTF-8 cannot be reached through the toolkit: a message
// counts them, in the grammar of their number, and names their folder.
struct UnlistedCase {
    // How many of the three odd names below are created.
    int names;
    const char* message;  // %1 stands for the folder
};

class UnlistedClipsMessageTest : public ::testing::TestWithParam<UnlistedCase> {};

TEST_P(UnlistedClipsMessageTest, CountsTheNamesThatAreNotUtf8)
{
    // Each case gets its own folder, so counts do not add up across cases.
    QTemporaryDir folder;
    // The 0xFF and 0xFE bytes make these names invalid UTF-8.
    const QByteArray names[] = {"bad\xff.txt", "worse\xfe\xff.rtf", "picture\xff.png"};
    for (int name = 0; name < GetParam().names; ++name) {
        // The folder path is encoded to bytes and the raw name appended, so the name reaches the
        // system unchanged.
        const int made = ::open((QFile::encodeName(folder.path()) + '/' + names[name]).constData(),
                                O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(made, 0);
        ::close(made);
    }
    // Only the .txt and .rtf names are counted.
    const QString message = ClipFiles::UnlistedClipsMessage(folder.path(), {".txt", ".rtf"});
    // With no such names, no message is given.
    if (GetParam().names == 0) {
        EXPECT_TRUE(message.isEmpty());
        return;
    }
    EXPECT_EQ(message, QString::fromUtf8(GetParam().message).arg(folder.path()));
}

// The message uses \r\n line breaks, and its grammar follows the count.
const char oneName[] =
    "1 clip file in \"%1\" cannot be listed: its name is not valid UTF-8.\r\n\r\nRename it to see it here.";
const char twoNames[] = "2 clip files in \"%1\" cannot be listed: their names are not valid UTF-8.\r\n\r\n"
                        "Rename them to see them here.";

// Three names still give the two-name message, because the .png is not among the listed
// extensions.
INSTANTIATE_TEST_SUITE_P(Counts, UnlistedClipsMessageTest,
                         ::testing::Values(UnlistedCase{0, nullptr}, UnlistedCase{1, oneName},
                                           UnlistedCase{2, twoNames},
                                           // A picture among them is no text clip.
                                           UnlistedCase{3, twoNames}));

}  // namespace
