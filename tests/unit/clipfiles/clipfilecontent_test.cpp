/*
 * Checks the clip file formats of the history as the common library writes and reads them: plain
 * text clips with marker header lines, rich text clips whose first line carries Base64 tags, and
 * file clips that list one path a line. Writers and readers are run against each other, against
 * fixture files and against hand-built bytes, so each case pins what a reader gives for damaged,
 * oddly encoded or huge input. Parameterised suites hold the cases as tables. A seeded random test
 * feeds every reader mixed marker pieces and junk, checking that each returns and keeps its
 * limits.
 */
#include "common/clipfiles.h"
#include "common/vostrelcommon.h"

#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace ClipFiles;

namespace {

// Fixtures are looked up under the folder that the VOSTREL_FIXTURES environment variable names;
// when the variable is unset, the path starts at /clips/.
QString Fixture(const QString& name)
{
    return qEnvironmentVariable("VOSTREL_FIXTURES") + QStringLiteral("/clips/") + name;
}

// A write that fails or falls short marks the test failed but still returns the path, so the
// reader under test then runs on whatever is on disk.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

// Each of the four fields is compared on its own, so a failure names the field that differs.
void ExpectSource(const ClipSource& source, const QString& caption, const QString& document, const QString& program,
                  const QString& address)
{
    EXPECT_EQ(source.caption, caption);
    EXPECT_EQ(source.document, document);
    EXPECT_EQ(source.program, program);
    EXPECT_EQ(source.address, address);
}

// ---- ".txt" ----

TEST(TextClipContent, IsFourHeaderLinesAndTheTextInUtf8WithoutBomOrFinalLineEnd)
{
    // The expected bytes show the order the writer keeps: caption, document, program and address,
    // each after its marker and ended by CR LF. The text follows as given, with no byte-order mark
    // and nothing added at its end.
    const ClipSource source{"Grüße", "[Unknown]", "XCLIP", "UnknownURL"};
    const QByteArray expected = "{04F5CF95-A80A-438E-BC15-72B6513180D5}Gr\xC3\xBC\xC3\x9F" "e\r\n"
                                "{CE57F8C0-A247-4DA7-9A59-43D76FF2D904}[Unknown]\r\n"
                                "{250D56A2-FBA3-4584-AF1B-58098A5F9C91}XCLIP\r\n"
                                "{DD767098-C05D-4726-A981-0818E39634CD}UnknownURL\r\n"
                                "Gr\xC3\xBC\xC3\x9F" "e\r\nline two";
    EXPECT_EQ(TextClipContent(source, "Grüße\r\nline two"), expected);
    // A temporary clip is the text alone, with no header lines.
    EXPECT_EQ(TemporaryTextClipContent("Grüße\r\nline two"), QByteArray("Gr\xC3\xBC\xC3\x9F" "e\r\nline two"));
}

TEST(TextClipContent, KeepsLineBreaksInSourceValuesOutOfTheHeader)
{
    QTemporaryDir dir;
    // Each CR, LF and vertical tab in a value becomes one blank, so CR LF gives two. The forged
    // address marker stays inside the document value, and the address read back is the real one.
    const ClipSource source{"Title", "Evil\r\n{DD767098-C05D-4726-A981-0818E39634CD}http://forged\n",
                            "PROG\rRAM", "http://real/\x0Bpage"};
    const QString path = WriteFile(dir, "clip.txt", TextClipContent(source, "text"));
    ExpectSource(ReadPlainTextClipSource(path), "Title",
                 "Evil  {DD767098-C05D-4726-A981-0818E39634CD}http://forged ", "PROG RAM", "http://real/ page");
}

TEST(TextClipContent, IsReadBackAsWritten)
{
    QTemporaryDir dir;
    // The caption is made by TitleFromText as a writer would make it, and every field, the
    // non-ASCII document included, must come back exactly.
    const ClipSource source{TitleFromText("  a title\r\nwith two lines", 80), "Document – ä", "GEDIT",
                            "https://example.com/?q=1"};
    const QString path = WriteFile(dir, "clip.txt", TextClipContent(source, "a title\r\nwith two lines"));
    ExpectSource(ReadPlainTextClipSource(path), source.caption, source.document, source.program, source.address);
}

TEST(HeaderLines, AreTheMarkerLinesAmongTheFirstFour)
{
    // The first, second and fourth lines carry a marker within the first four lines and are
    // dropped. "plain" is kept though it stands between them. The fifth line keeps its marker
    // because only the first four are looked at. A marker counts anywhere in a line, but a marker
    // cut short does not.
    const QStringList lines{CaptionMarker + "c", "text " + ProgramMarker, "plain", AddressMarker + "a",
                            DocumentMarker + "fifth", "last"};
    EXPECT_TRUE(IsHeaderLine(lines[1]));
    EXPECT_FALSE(IsHeaderLine("plain {04F5CF95-A80A-438E-BC15-72B6513180D}"));
    EXPECT_EQ(WithoutHeaderLines(lines), (QStringList{"plain", DocumentMarker + "fifth", "last"}));
    // A lone marker line leaves nothing, and an empty list stays empty.
    EXPECT_EQ(WithoutHeaderLines({CaptionMarker}), QStringList());
    EXPECT_EQ(WithoutHeaderLines({}), QStringList());
}

struct PlainFixture {
    const char* file;
    const char* caption;
    const char* document;
    const char* program;
    const char* address;
};

// Parameter printers give gtest the case's name for its output instead of the struct's raw bytes.
void PrintTo(const PlainFixture& c, std::ostream* out)
{
    *out << c.file;
}

class PlainTextClipFixtures : public ::testing::TestWithParam<PlainFixture> {};

TEST_P(PlainTextClipFixtures, GiveTheirSource)
{
    const PlainFixture& c = GetParam();
    ExpectSource(ReadPlainTextClipSource(Fixture(c.file)), QString::fromUtf8(c.caption),
                 QString::fromUtf8(c.document), QString::fromUtf8(c.program), QString::fromUtf8(c.address));
}

// The last fixture has no header at all, so its caption is its start shortened to 77 characters
// and "...", and the other fields take their defaults.
INSTANTIATE_TEST_SUITE_P(
    Files, PlainTextClipFixtures,
    ::testing::Values(
        PlainFixture{"Hello World second line.txt", "Hello World second line", "Untitled 1 - Mousepad", "MOUSEPAD",
                     "UnknownURL"},
        PlainFixture{"Edited caption.txt", "My own caption", "Café – Notes", "FIREFOX", "http://example.com/ä?x=1"},
        PlainFixture{"reordered header.txt", "Reordered", "notes.md - Kate", "KATE", "https://example.org/page"},
        PlainFixture{"no header.txt",
                     "The quick brown fox jumps over the lazy dog. The quick brown fox jumps over t...", "Unknown",
                     "Unknown", "UnknownURL"}));

struct HeaderCase {
    const char* name;
    QByteArray content;
    ClipSource expected;
};

void PrintTo(const HeaderCase& c, std::ostream* out)
{
    *out << c.name;
}

class PlainTextClipHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(PlainTextClipHeader, IsReadAsTheListReadsIt)
{
    QTemporaryDir dir;
    const HeaderCase& c = GetParam();
    const ClipSource& e = c.expected;
    ExpectSource(ReadPlainTextClipSource(WriteFile(dir, "clip.txt", c.content)), e.caption, e.document, e.program,
                 e.address);
}

// The markers as bytes, joined below into raw file contents.
const QByteArray C = CaptionMarker.toLatin1();
const QByteArray D = DocumentMarker.toLatin1();
const QByteArray P = ProgramMarker.toLatin1();
const QByteArray A = AddressMarker.toLatin1();

// When the caption marker comes first in its line, the whole rest of the line, the document marker
// included, is the caption. An empty caption value falls back to the file start, where CR LF
// becomes a blank: C, a blank, P, "p" and a blank. Bytes that are not UTF-8 are read as the
// single-byte code page, one line at a time. An empty address is kept empty rather than given its
// default.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainTextClipHeader,
    ::testing::Values(
        HeaderCase{"the first marker in line order decides", C + "cap" + D + "doc\r\n", {"cap" + D + "doc", "Unknown", "Unknown", "UnknownURL"}},
        HeaderCase{"the caption marker decides wherever it stands", "x" + D + "doc" + C + "cap",
                   {"cap", "Unknown", "Unknown", "UnknownURL"}},
        HeaderCase{"a later line with the same marker wins", P + "one\r\n" + P + "two\r\n" + C + "c",
                   {"c", "Unknown", "two", "UnknownURL"}},
        HeaderCase{"reading stops at the first line without a marker",
                   C + "c\r\nbody\r\n" + P + "late\r\n", {"c", "Unknown", "Unknown", "UnknownURL"}},
        HeaderCase{"a first line without marker hides the header lines after it", "body\r\n" + P + "p",
                   {"body " + P + "p", "Unknown", "Unknown", "UnknownURL"}},
        HeaderCase{"lone CR and LF end lines too", C + "c\r" + D + "d\n" + P + "p\r\n" + A + "a",
                   {"c", "d", "p", "a"}},
        HeaderCase{"an empty caption value takes the file start", C + "\r\n" + P + "p\r\n",
                   {C + " " + P + "p ", "Unknown", "p", "UnknownURL"}},
        HeaderCase{"an empty address value stays empty", C + "c\r\n" + A + "\r\n", {"c", "Unknown", "Unknown", ""}},
        HeaderCase{"empty file", "", {"", "Unknown", "Unknown", "UnknownURL"}},
        HeaderCase{"marker cut short", "{04F5CF95-A80A-438E-BC15", {"{04F5CF95-A80A-438E-BC15", "Unknown", "Unknown", "UnknownURL"}},
        HeaderCase{"not UTF-8: the single-byte code page", C + "Caf\xE9 cr\xE8me\r\n" + D + "\xFF\xFE\x80\r\n",
                   {QString::fromUtf8("Café crème"), QString::fromUtf8("ÿþ€"), "Unknown", "UnknownURL"}},
        HeaderCase{"each line in its own encoding", C + "Cr\xC3\xA8me\r\n" + D + "caf\xE9\r\n" + P + "\xC3\xA9",
                   {QString::fromUtf8("Crème"), QString::fromUtf8("café"), QString::fromUtf8("é"), "UnknownURL"}},
        HeaderCase{"a byte-order mark before a code-page line", "\xEF\xBB\xBF" + C + "caf\xE9",
                   {QString::fromUtf8("café"), "Unknown", "Unknown", "UnknownURL"}},
        HeaderCase{"a zero byte in a value", C + QByteArray("a\0b", 3), {QString("a") + QChar(0) + "b", "Unknown", "Unknown", "UnknownURL"}}));

// A header line is read only up to HeaderLineLimit bytes, marker included, so the document value
// keeps HeaderLineLimit minus the marker's length. The caption line after it is never reached, and
// the caption falls back to the file start, cut to 77 characters plus "...".
TEST(PlainTextClipHeader, ReadsAHugeLineOnlyUpToTheLimit)
{
    QTemporaryDir dir;
    const QByteArray huge(8 * 1024 * 1024, 'h');
    const ClipSource cut = ReadPlainTextClipSource(WriteFile(dir, "clip.txt", D + huge + "\r\n" + C + "c"));
    EXPECT_EQ(cut.document.size(), HeaderLineLimit - D.size());
    // The caption line lies beyond the unread rest of the long line.
    EXPECT_EQ(cut.caption, (QString(D) + QString(77, u'h')).left(77) + "...");
    // A line of exactly the limit is read whole, and the caption marker on the next line is then
    // found.
    const QByteArray limit(HeaderLineLimit - D.size(), 'l');
    const ClipSource whole = ReadPlainTextClipSource(WriteFile(dir, "limit.txt", D + limit + "\r\n" + C + "c"));
    EXPECT_EQ(whole.document.size(), limit.size());
    EXPECT_EQ(whole.caption, "c");
    // A file with no line end and no marker gives the same 80-character caption.
    EXPECT_EQ(ReadPlainTextClipSource(WriteFile(dir, "body.txt", huge)).caption, QString(77, u'h') + "...");
}

TEST(RichTextClipHeader, ReadsOnlyTheStartOfAHugeFirstLine)
{
    QTemporaryDir dir;
    const QByteArray tags = (RtfTitleTag("Big") + RtfProgramTag("WRITER")).toLatin1();
    const QByteArray huge(8 * 1024 * 1024, 'x');
    // Tags near the start of an 8 MiB first line are found.
    const ClipSource source = ReadRichTextClipSource(WriteFile(dir, "big.rtf", "{\\rtf1" + tags + huge + "}"));
    EXPECT_EQ(source.caption, "Big");
    EXPECT_EQ(source.program, "WRITER");
    // Tags lying after that much of the line are not read, so the caption falls back to the file
    // name without its extension.
    const QByteArray lateTags = "{\\rtf1" + huge + tags + "}";
    EXPECT_EQ(ReadRichTextClipSource(WriteFile(dir, "late.rtf", lateTags)).caption, "late");
}

TEST(PlainTextClipHeader, AMissingFileIsAnInputError)
{
    // The plain text reader throws on a missing file, unlike the rich text reader, which falls
    // back to the file name.
    EXPECT_THROW(ReadPlainTextClipSource("/nonexistent/clip.txt"), VostrelCommon::FileIoError);
}

struct CaptionCase {
    const char* name;
    QByteArray start;
    QString caption;
};

void PrintTo(const CaptionCase& c, std::ostream* out)
{
    *out << c.name;
}

class CaptionFromFileStartTest : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionFromFileStartTest, IsOneLineOfTheFirst256Bytes)
{
    // CaptionFromFileStart reads at most 256 bytes after a byte-order mark and turns CR LF, and
    // any run of blanks around it, into one blank. It gives at most 80 characters: 77 and "..."
    // when the text is longer.
    EXPECT_EQ(CaptionFromFileStart(GetParam().start), GetParam().caption);
}

// 254 blanks, "a" and the two bytes of ä make 257 bytes, and the cut at 256 splits ä, so it is
// left out; the blanks collapse to one, giving " a". "\xE9\xE8" is not valid UTF-8, so both bytes
// stay as code-page characters. 76 p's, an emoji of two UTF-16 units and 10 q's make 88
// characters; cutting at 77 would split the pair, so the pair goes and only 76 p's precede "...".
INSTANTIATE_TEST_SUITE_P(
    Cases, CaptionFromFileStartTest,
    ::testing::Values(
        CaptionCase{"short text whole", QByteArray(60, 's'), QString(60, u's')},
        CaptionCase{"longer than 80", QByteArray(300, 'l'), QString(77, u'l') + "..."},
        CaptionCase{"CR LF pairs become blanks, lone breaks stay", "a\r\nb\nc\rd  \r\n  e", "a b\nc\rd e"},
        CaptionCase{"not trimmed", "  x  ", " x "},
        CaptionCase{"byte-order mark skipped", "\xEF\xBB\xBFhello", "hello"},
        CaptionCase{"a character cut at byte 256 is left out", QByteArray(254, ' ') + "a\xC3\xA4", " a"},
        CaptionCase{"256 bytes after the mark", "\xEF\xBB\xBF" + QByteArray(254, ' ') + "xyz", " xy"},
        CaptionCase{"the single-byte code page", "Caf\xE9 cr\xE8me", QString::fromUtf8("Café crème")},
        CaptionCase{"each line in its own encoding", "Cr\xC3\xA8me\r\ncaf\xE9", QString::fromUtf8("Crème café")},
        CaptionCase{"a code-page line cut at byte 256 stays whole", QByteArray(254, ' ') + "\xE9\xE8",
                    QString::fromUtf8(" éè")},
        CaptionCase{"a pair at the cut stays whole", QByteArray(76, 'p') + "\xF0\x9F\x98\x80" + QByteArray(10, 'q'),
                    QString(76, u'p') + "..."}));

struct DecodeCase {
    const char* name;
    QByteArray bytes;
    QString text;
};

void PrintTo(const DecodeCase& c, std::ostream* out)
{
    *out << c.name;
}

class DecodeTextClipLinesTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTextClipLinesTest, TakesEachLineAsTheCodePageReadsIt)
{
    // Each line is decoded on its own: as UTF-8 when it is valid, otherwise as the single-byte
    // code page. Every line end and a byte-order mark are kept as they were.
    EXPECT_EQ(DecodeTextClipLines(GetParam().bytes), GetParam().text);
}

// The final byte 0xC3 begins a UTF-8 character that never ends, so that line is read as the code
// page and gives "Ã".
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeTextClipLinesTest,
    ::testing::Values(
        DecodeCase{"UTF-8", "Cr\xC3\xA8me\r\nbr\xC3\xBBl\xC3\xA9" "e", QString::fromUtf8("Crème\r\nbrûlée")},
        DecodeCase{"the single-byte code page", "Cr\xE8me\r\n\x80 5", QString::fromUtf8("Crème\r\n€ 5")},
        DecodeCase{"each line by itself, its line end kept", "\xC3\xA9\r\xE9\n\xC3\xA9\r\n\xE9",
                   QString::fromUtf8("é\ré\né\r\né")},
        DecodeCase{"a byte-order mark stays", "\xEF\xBB\xBF\xE9\r\n\xC3\xA9", QChar::ByteOrderMark + QString::fromUtf8("é\r\né")},
        DecodeCase{"an unfinished character is the code page", "ok\r\nend\xC3", QString::fromUtf8("ok\r\nendÃ")},
        DecodeCase{"nothing", "", ""}));

// ---- ".rtf" ----

TEST(RtfTags, AreBase64OfUtf16LittleEndian)
{
    // "Hi" in UTF-16 little-endian is the bytes 48 00 69 00, whose Base64 is "SABpAA==". An empty
    // value gives empty tags, and a document with an empty address carries the document alone.
    EXPECT_EQ(RtfTitleTag("Hi"), "<title>SABpAA==</title>");
    EXPECT_EQ(RtfProgramTag(""), "<progr></progr>");
    EXPECT_EQ(RtfDocumentTag("D", ""), "<docum>RAA=</docum>");
}

// Builds a first line shaped like a written rich text clip, each tag inside its own info group.
QByteArray FirstLine(const QString& caption, const QString& program, const QString& document, const QString& address)
{
    return ("{\\rtf1\\ansi{\\info{\\author " + RtfProgramTag(program) + "}{\\title " + RtfTitleTag(caption)
            + "}{\\doccomm " + RtfDocumentTag(document, address) + "}}")
        .toLatin1();
}

TEST(RichTextClipSource, ReadsWhatTheTagsCarry)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    ExpectSource(RichTextClipSourceFromFirstLine(FirstLine("Grüße " + emoji, "LIBREOFFICE", "Brief.odt", "https://x.org/"),
                                                 "name.rtf"),
                 "Grüße " + emoji, "Brief.odt", "LIBREOFFICE", "https://x.org/");
    // An empty address comes back as UnknownURL here, while the plain text reader keeps it empty.
    ExpectSource(RichTextClipSourceFromFirstLine(FirstLine("c", "p", "doc only", ""), "name.rtf"), "c", "doc only", "p",
                 "UnknownURL");
}

TEST(RichTextClipSource, ReadsTheFixtures)
{
    ExpectSource(ReadRichTextClipSource(Fixture("Gruesse.rtf")), "Grüße aus Köln", "Brief.odt - LibreOffice Writer",
                 "LIBREOFFICE", "UnknownURL");
    ExpectSource(ReadRichTextClipSource(Fixture("no info group.rtf")), "no info group", "Unknown", "Unknown",
                 "UnknownURL");
    ExpectSource(ReadRichTextClipSource(Fixture("tags on second line.rtf")), "tags on second line", "Unknown",
                 "Unknown", "UnknownURL");
    // A missing rich text file does not throw. The caption is the file name without ".rtf", and
    // the rest take their defaults.
    ExpectSource(ReadRichTextClipSource("/nonexistent/gone.rtf"), "gone", "Unknown", "Unknown", "UnknownURL");
}

struct TagCase {
    const char* name;
    QByteArray line;
    const char* caption;
    const char* document;
    const char* address;
};

void PrintTo(const TagCase& c, std::ostream* out)
{
    *out << c.name;
}

class RichTextClipTags : public ::testing::TestWithParam<TagCase> {};

TEST_P(RichTextClipTags, AnswerDamageWithDefaults)
{
    // Every damaged tag falls back: the caption to the file name without its extension, the other
    // fields to Unknown and UnknownURL. The program is Unknown in every case because no line has a
    // program tag.
    const TagCase& c = GetParam();
    const ClipSource source = RichTextClipSourceFromFirstLine(c.line, "file.rtf");
    EXPECT_EQ(source.caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(source.document, QString::fromUtf8(c.document));
    EXPECT_EQ(source.program, "Unknown");
    EXPECT_EQ(source.address, QString::fromUtf8(c.address));
}

// Base64 is read four characters at a time. "SAB" is too short, and "xy" after the last full group
// is dropped. "SABpAAA=" decodes to five bytes; the odd last byte is dropped, leaving "Hi". A
// padded group in the middle spoils the whole value, and only the first opening tag is read.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextClipTags,
    ::testing::Values(
        TagCase{"fewer than four characters", "<title>SAB</title>", "file", "Unknown", "UnknownURL"},
        TagCase{"characters after the last group are ignored", "<title>SABpAA==xy</title>", "Hi", "Unknown", "UnknownURL"},
        TagCase{"an odd last byte is dropped", "<title>SABpAAA=</title>", "Hi", "Unknown", "UnknownURL"},
        TagCase{"no closing tag", "<title>SABpAA==", "file", "Unknown", "UnknownURL"},
        TagCase{"closing tag before the opening tag", "</title><title>SABpAA==", "file", "Unknown", "UnknownURL"},
        TagCase{"not Base64", "<title>S!B*AA==</title>", "file", "Unknown", "UnknownURL"},
        TagCase{"padding in the middle", "<title>SA==SABpAA==</title>", "file", "Unknown", "UnknownURL"},
        TagCase{"the first opening tag counts", "<title>SABpAA==</title><title>SABpAA==</title>", "Hi", "Unknown", "UnknownURL"},
        TagCase{"blank line", " \t\x01 ", "file", "Unknown", "UnknownURL"},
        TagCase{"address only", "<docum>ewBBAEMANAAwADAAMQBCADUALQA5ADEARgAzAC0ANABCAEYANgAtADkAQwBBAEYALQA2AEUAMQBFADYARAA3ADAAMAA0ADkANQB9AHUA</docum>",
                "file", "Unknown", "u"},
        TagCase{"binary junk", QByteArray("\0\xFF", 2) + "<title>\x80\x81</title>" + QByteArray(1, '\0'), "file", "Unknown", "UnknownURL"}));

TEST(RichTextClipSource, FindsTagsInAHugeFirstLine)
{
    const QByteArray huge(8 * 1024 * 1024, 'r');
    // The first-line reader searches the whole line it is given, so tags after 8 MiB are found. A
    // title tag with no end gives the file name instead.
    EXPECT_EQ(RichTextClipSourceFromFirstLine(huge + FirstLine("c", "p", "d", "a"), "x.rtf").caption, "c");
    EXPECT_EQ(RichTextClipSourceFromFirstLine("<title>" + huge, "x.rtf").caption, "x");
}

TEST(TextClipSource, IsReadByExtension)
{
    // The extension decides, whatever the case of its letters, and only the last part of the path
    // counts.
    EXPECT_TRUE(IsRichTextClip("/a/b/C.RTF"));
    EXPECT_FALSE(IsRichTextClip("/a/b.rtf/c.txt"));
    EXPECT_EQ(ReadTextClipSource(Fixture("Gruesse.rtf")).program, "LIBREOFFICE");
    EXPECT_EQ(ReadTextClipSource(Fixture("Edited caption.txt")).program, "FIREFOX");
}

// ---- ".fcl" ----

class FileClipTest : public ::testing::Test {
protected:
    // Each test sets the default locale to US English and puts the system's back afterwards, so
    // the expected orders hold whatever locale the machine has.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(FileClipTest, PathsAreSortedWithoutRegardToCase)
{
    // The order ignores case: "/b" comes before "/B2", and "/A" before "/a/c".
    EXPECT_EQ(SortedFileClipPaths({"/b", "/A", "/a/c", "/B2", "/ä"}), (QStringList{"/A", "/ä", "/a/c", "/b", "/B2"}));
}

TEST_F(FileClipTest, ContentIsSortedLinesEachEndedByCrLf)
{
    // The sorted lines are written as UTF-8, each ended by CR LF; no paths give no bytes.
    EXPECT_EQ(FileClipContent({"/home/Zeta", "/home/alpha dir", "/home/Über.txt"}),
              QByteArray("/home/alpha dir\r\n/home/\xC3\x9C" "ber.txt\r\n/home/Zeta\r\n"));
    EXPECT_EQ(FileClipContent({}), QByteArray());
}

TEST_F(FileClipTest, APathWithALineBreakCannotBeForged)
{
    // A path holding CR or LF is left out whole, so it can never be read back as two paths.
    EXPECT_EQ(FileClipContent({"/tmp/x\n/etc/passwd", "/tmp/y\r", "/tmp/z"}), QByteArray("/tmp/z\r\n"));
}

TEST_F(FileClipTest, ContentIsReadBackAsWritten)
{
    const QStringList paths{"/a b/c", "/d/Ärger", "/e"};
    EXPECT_EQ(FileClipPaths(FileClipContent(paths)), paths);
}

struct FileClipFixture {
    const char* file;
    QStringList paths;
};

void PrintTo(const FileClipFixture& c, std::ostream* out)
{
    *out << c.file;
}

class FileClipFixtures : public ::testing::TestWithParam<FileClipFixture> {};

TEST_P(FileClipFixtures, GiveTheirPaths)
{
    EXPECT_EQ(ReadFileClipPaths(Fixture(GetParam().file)), GetParam().paths);
}

// The last fixture's Windows-1252 bytes come back as the same characters, since a line that is not
// valid UTF-8 is read as that code page.
INSTANTIATE_TEST_SUITE_P(
    Files, FileClipFixtures,
    ::testing::Values(
        FileClipFixture{"3 Items (1 Folders, 2 Files)-7-12345-Ab3dE9xZ.fcl",
                        {"/home/ana/Bilder", "/home/ana/notes.txt", "/home/ana/Überblick.pdf"}},
        FileClipFixture{"2 Items (0 Folders, 2 Files)-2-300-Zz9Yy8Xx.fcl", {"/tmp/b.txt", "/tmp/ä.txt"}},
        FileClipFixture{"1 Items (0 Folders, 1 Files)-1-42-Win1252a.fcl", {"C:\\Dokumente\\Grüße €.txt"}}));

struct PathsCase {
    const char* name;
    QByteArray content;
    QStringList paths;
};

void PrintTo(const PathsCase& c, std::ostream* out)
{
    *out << c.name;
}

class FileClipPathsTest : public ::testing::TestWithParam<PathsCase> {};

TEST_P(FileClipPathsTest, AreOneALine)
{
    EXPECT_EQ(FileClipPaths(GetParam().content), GetParam().paths);
}

// A leading byte-order mark makes the whole file UTF-8, so a bad byte there becomes U+FFFD.
// Without the mark, each line is UTF-8 when valid and Windows-1252 otherwise. CR, LF and CR LF
// each end a line. A final line end adds no empty path, but empty lines inside are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileClipPathsTest,
    ::testing::Values(PathsCase{"empty", "", {}}, PathsCase{"mark only", "\xEF\xBB\xBF", {}},
                      PathsCase{"no final line end", "/a\r\n/b", {"/a", "/b"}},
                      PathsCase{"any line end", "/a\n/b\r/c\r\n", {"/a", "/b", "/c"}},
                      PathsCase{"empty lines inside stay", "/a\r\n\r\n/b\r\n\r\n", {"/a", "", "/b", ""}},
                      PathsCase{"bad UTF-8 after the mark", "\xEF\xBB\xBF/\xE9", {QString("/") + QChar(0xFFFD)}},
                      PathsCase{"UTF-8 without the mark", "/\xC3\xA9", {"/é"}},
                      PathsCase{"Windows-1252 without the mark", "/\xE9\x80", {"/é€"}},
                      PathsCase{"one single-byte line among UTF-8 lines",
                                "/\xC3\xA4\r\n/Gr\xFC\xDF\x65\r\n/\xE2\x82\xAC\n",
                                {"/ä", "/Grüße", "/€"}}));

TEST(FileClipPathsOfHugeInput, HoldAHugeLineWhole)
{
    const QByteArray huge(8 * 1024 * 1024, 'f');
    // Paths have no length limit, unlike header lines.
    EXPECT_EQ(FileClipPaths("/a\r\n/" + huge + "\r\n"), (QStringList{"/a", "/" + QString::fromLatin1(huge)}));
}

TEST(FileClipPathsFile, AMissingFileIsAnInputError)
{
    EXPECT_THROW(ReadFileClipPaths("/nonexistent/x.fcl"), VostrelCommon::FileIoError);
}

// ---- Odd files among the clips ----

TEST(OddClipFiles, AreNeitherWaitedForNorReadWithoutEnd)
{
    QTemporaryDir dir;
    // The readers' message below calls both entries no regular file; the count checks that both
    // were made.
    const QStringList odd = makeOddTestFiles(dir.path(), "waiting.txt", "endless.fcl");
    ASSERT_EQ(odd.size(), 2);
    for (const QString& path : odd) {
        const QString name = QFileInfo(path).fileName();
        // The list shows them by their names, as an ".rtf" clip that cannot be read.
        ExpectSource(ReadTextClipSource(path), name.chopped(4), "Unknown", "Unknown", "UnknownURL");
        // chopped(4) removes the four-character extension, which both readers drop when falling
        // back to the name.
        ExpectSource(ReadRichTextClipSource(path), name.chopped(4), "Unknown", "Unknown", "UnknownURL");
        // A reader that needs their content says why there is none.
        const QString message = "Cannot open file \"" + path + "\". Not a regular file.";
        // Each reader is wrapped so the same check runs on both. Returning counts as a failure,
        // and the exception text must match exactly.
        const std::function<void()> readers[] = {[&] { ReadPlainTextClipSource(path); },
                                                 [&] { ReadFileClipPaths(path); }};
        for (const auto& read : readers) {
            try {
                read();
                ADD_FAILURE() << "read " << name.toStdString();
            } catch (const VostrelCommon::FileIoError& error) {
                EXPECT_EQ(QString::fromUtf8(error.what()), message);
            }
        }
    }
}

// ---- Damaged input of every kind, for every reader ----

QByteArray RandomClipBytes(QRandomGenerator& random)
{
    // Pieces of every format are mixed with random junk so the bytes often look almost valid. The
    // pieces include markers, tags, line ends, a byte-order mark, cut UTF-8 sequences and a zero
    // byte.
    static const QList<QByteArray> pieces{C, D, P, A, AddressSeparator.toLatin1(), "<title>", "</title>", "<progr>",
                                          "</progr>", "<docum>", "</docum>", "\r\n", "\r", "\n", "\xEF\xBB\xBF",
                                          "SABpAA==", "QQ", "=", "-", " ", ".png", ".fcl", "\xF0\x9F\x98", "\xC3",
                                          QByteArray("\0", 1), "\xFF\xFE"};
    QByteArray bytes;
    // Up to 39 parts, about one in three of them 1 to 11 random bytes.
    const int count = random.bounded(40);
    for (int i = 0; i < count; ++i) {
        if (random.bounded(3) == 0) {
            QByteArray junk(random.bounded(1, 12), Qt::Uninitialized);
            for (char& byte : junk)
                byte = char(random.bounded(256));
            bytes += junk;
        } else {
            bytes += pieces.at(random.bounded(int(pieces.size())));
        }
    }
    return bytes;
}

TEST(DamagedClipFiles, NeverBreakTheReaders)
{
    QTemporaryDir dir;
    // A fixed seed gives every run the same 3000 inputs, so a failure can be repeated.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 3000; ++round) {
        const QByteArray bytes = RandomClipBytes(random);
        const QString text = QString::fromUtf8(bytes);

        const ClipSource rich = RichTextClipSourceFromFirstLine(bytes, text + ".rtf");
        // The rich reader must always fill these fields, with a read value or a default.
        EXPECT_FALSE(rich.document.isEmpty());
        EXPECT_FALSE(rich.program.isEmpty());
        EXPECT_FALSE(rich.address.isEmpty());

        // Only seven file names are used, each overwritten in later rounds.
        const QString path = WriteFile(dir, QString::number(round % 7) + ".txt", bytes);
        const ClipSource plain = ReadPlainTextClipSource(path);
        // A plain caption stays within 80 characters or the file's byte count, whichever is
        // larger.
        EXPECT_LE(plain.caption.size(), qMax<qsizetype>(80, bytes.size()));
        EXPECT_LE(CaptionFromFileStart(bytes).size(), 80);

        const QStringList paths = FileClipPaths(bytes);
        // Each further path needs a line-end byte before it, so there cannot be more paths than
        // line-end bytes plus one.
        EXPECT_LE(paths.size(), bytes.count('\n') + bytes.count('\r') + 1);
        // These results are not checked: the calls only have to return for any text.
        SplitFileClipName(text);
        ImageClipProgram(text);
        EXPECT_LE(FileNameFromText(text, 60).size(), 60);
        EXPECT_LE(TitleFromText(text, 80).size(), 80);
    }
}

}  // namespace
