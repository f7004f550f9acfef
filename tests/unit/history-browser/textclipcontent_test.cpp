/*
 * Tests the reading and writing of text clip files at the byte level. In a plain clip, some of the
 * first lines may be header lines that start with the ClipFiles markers. PlainClipBodyLines,
 * PlainClipShownLines and PlainClipSearchText read such files, while PlainClipSaveContent and
 * TextClipSave write them; rich clips keep the same details in RTF info tags. The fixture saves
 * through SaveEditedClip, using the header and file version it reads just before, and each test
 * reads the bytes back to compare.
 */
#include "history-browser/textclipcontent.h"
#include "history-browser/textclipsave.h"

#include "common/clipfiles.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include "tests/support/testfiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TextClipContent;

namespace {

// The UTF-8 byte order mark, which a save of a plain clip puts at the start of the file once.
const QByteArray Bom = "\xEF\xBB\xBF";
// Each header line here is a marker followed by a value, turned to bytes with toLatin1 so it can
// be joined with raw file bytes.
const QByteArray Caption = ClipFiles::CaptionMarker.toLatin1() + "Old caption";
const QByteArray Document = ClipFiles::DocumentMarker.toLatin1() + "doc";
const QByteArray Program = ClipFiles::ProgramMarker.toLatin1() + "PROG";
const QByteArray Address = ClipFiles::AddressMarker.toLatin1() + "UnknownURL";

// A file's bytes and the lines PlainClipBodyLines must give for them.
struct LoadCase {
    const char* name;
    QByteArray file;
    QStringList shown;
};

class PlainClipLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(PlainClipLoadTest, ShowsTheTextWithoutTheHeaderLinesAmongTheFirstFour)
{
    EXPECT_EQ(PlainClipBodyLines(GetParam().file), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PlainClipLoadTest,
    ::testing::Values(
        LoadCase{"HeaderInLines1To4", Caption + "\r\n" + Document + "\r\n" + Program + "\r\n" + Address + "\r\ntext",
                 {"text"}},
        LoadCase{"MarkerInLine5Stays",
                 Caption + "\r\n" + Document + "\r\n" + Program + "\r\n" + Address + "\r\n" + Caption + "\r\nx",
                 {QString::fromUtf8(Caption), "x"}},
        LoadCase{"PlainLineAmongHeadersStays", Caption + "\r\nplain\r\n" + Program + "\r\nrest", {"plain", "rest"}},
        LoadCase{"ByteOrderMarkGoes", Bom + "no header\nsecond", {"no header", "second"}},
        LoadCase{"LoneCrAndLfSplitLines", "a\rb\nc\r\n", {"a", "b", "c"}},
        LoadCase{"EmptyFile", "", {}},
        LoadCase{"NotUtf8IsWindows1252", "caf\xE9", {QString::fromUtf8("café")}},
        LoadCase{"EachLineInItsOwnEncoding", "\xEF\xBB\xBF" + ClipFiles::CaptionMarker.toLatin1() + "Cr\xC3\xA8me\r\ncaf\xE9\r\nna\xC3\xAFve",
                 {QString::fromUtf8("café"), QString::fromUtf8("naïve")}}),
    [](const auto& info) { return std::string(info.param.name); });

// What the editor shows of a clip, at most two lines here.
TEST(PlainClipShownLines, WholeLinesWithinTheLinesAndBytesRead)
{
    // The four header lines, dropped before counting, so the counts below are of body lines only.
    const QByteArray header = Caption + "\r\n" + Document + "\r\n" + Program + "\r\n" + Address + "\r\n";
    // wholeFile tells whether the bytes are the whole file or only its start; moreLines tells that
    // lines beyond the two asked for were seen, and moreBytes that the start may go on past its
    // last shown line.
    struct Case {
        const char* name;
        QByteArray bytes;
        bool wholeFile;
        QStringList lines;
        bool moreLines;
        bool moreBytes;
    };
    // In a start the last line may be cut, so it is dropped: one\r\ntw shows only one, and even
    // one\r\n sets moreBytes since what follows is unknown. A start with no line end at all keeps
    // its one cut line. A UTF-8 character cut at the end is dropped, so caf\xC3 shows caf. The
    // byte \xE9 followed by ! is no UTF-8, so that line is read as Windows-1252.
    const Case cases[] = {
        {"all of a short clip", header + "one\r\ntwo", true, {"one", "two"}, false, false},
        {"all of a short clip ended by a line end", header + "one\r\ntwo\r\n", true, {"one", "two"}, false, false},
        {"more lines", header + "one\r\ntwo\r\nthree\r\nfour", true, {"one", "two"}, true, false},
        {"more lines without a header", "one\ntwo\rthree", true, {"one", "two"}, true, false},
        {"more lines in a start", header + "one\r\ntwo\r\nthree\r\nfo", false, {"one", "two"}, true, false},
        {"a start: its last line goes on", header + "one\r\ntw", false, {"one"}, false, true},
        {"a start ending with a line", header + "one\r\n", false, {"one"}, false, true},
        {"a start of one long line", header + "a long lin", false, {"a long lin"}, false, true},
        {"a start cut inside a character", header + "caf\xC3", false, {"caf"}, false, true},
        {"a start cut after a character", header + "caf\xC3\xA9", false, {QString::fromUtf8("café")}, false, true},
        {"a start cut inside a character of four bytes", header + "x\xF0\x9F\x98", false, {"x"}, false, true},
        {"a start in the code page", header + "caf\xE9!", false, {QString::fromUtf8("café!")}, false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Asks for at most two lines.
        const ShownLines shown = PlainClipShownLines(test.bytes, test.wholeFile, 2);
        EXPECT_EQ(shown.lines, test.lines);
        EXPECT_EQ(shown.moreLines, test.moreLines);
        EXPECT_EQ(shown.moreBytes, test.moreBytes);
    }
}

// Header lines are copied as given, each ended by CRLF. The text is trimmed of blanks and line
// ends at both ends but not inside, so the tab before second stays, and each text line, the last
// one too, is ended by CRLF.
TEST(PlainClipSaveContent, OneByteOrderMarkHeaderLinesAsTheyStandTextTrimmedEveryLineEndedByCrLf)
{
    const QList<QByteArray> header{Caption, Program};
    const QByteArray saved = PlainClipSaveContent(header, "\r\n  first\r\n\tsecond  \r\n\r\n");
    EXPECT_EQ(saved, Bom + Caption + "\r\n" + Program + "\r\n" + "first\r\n\tsecond\r\n");
}

TEST(PlainClipSaveContent, WithoutHeaderOrTextOnlyTheByteOrderMarkRemains)
{
    // Text of blanks and line ends trims to nothing, and with no header only the BOM is written,
    // not an empty line.
    EXPECT_EQ(PlainClipSaveContent({}, " \r\n "), Bom);
}

class TextClipFileTest : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir_.filePath(name); }

    // Saved as the editor saves a clip it read from that file: with what the file held
    // beside the text, over the version read.
    static void SavePlain(const QString& path, const QString& text) { SaveAsRead(path, [text] { return text; }, {}); }
    static void SaveRich(const QString& path, const richtext::Document& document) { SaveAsRead(path, {}, document); }
    // Reads the header with StoredHeaderOf and the version with platform::fileVersion from the
    // file as it is at this call, then saves over that version. A caption rewritten on disk before
    // the call is therefore part of the header saved. SavePlain passes a text function and an
    // empty document, SaveRich an empty function and the document.
    static void SaveAsRead(const QString& path, const std::function<QString()>& text, const richtext::Document& document)
    {
        TextClipSave::SaveEditedClip(path, text, document, StoredHeaderOf(path, readTestFile(path)),
                                     platform::fileVersion(path));
    }

    // A fresh temporary folder for each test, removed with the fixture.
    QTemporaryDir dir_;
};

TEST_F(TextClipFileTest, SavingAPlainClipTwiceKeepsItsHeaderByteForByteAndOneByteOrderMark)
{
    const QString path = Path("clip.txt");
    const QByteArray header = Caption + "\r\n" + Document + "\r\n" + Program + "\r\n" + Address + "\r\n";
    ASSERT_TRUE(writeTestFile(path, header + "old text"));
    // The second save finds a BOM already there and adds no other; the \n in the text comes out as
    // CRLF, and the text gets a final CRLF.
    SavePlain(path, "new text\nline two");
    SavePlain(path, "new text\nline two");
    EXPECT_EQ(readTestFile(path), Bom + header + "new text\r\nline two\r\n");
}

TEST_F(TextClipFileTest, SavingAnOldCodePageClipKeepsItsHeaderBytesAndItsCaptionReadable)
{
    const QString path = Path("clip.txt");
    // The header bytes here are Windows-1252, not UTF-8: saving keeps them as they are and writes
    // the new text after them in UTF-8.
    const QByteArray header = ClipFiles::CaptionMarker.toLatin1() + "Caf\xE9 cr\xE8me\r\n"
                              + ClipFiles::DocumentMarker.toLatin1() + "Men\xFC.doc\r\n" + Program + "\r\n" + Address
                              + "\r\n";
    ASSERT_TRUE(writeTestFile(path, header + "caf\xE9 au lait"));
    ASSERT_EQ(PlainClipBodyLines(readTestFile(path)), QStringList{QString::fromUtf8("café au lait")});
    SavePlain(path, QString::fromUtf8("café au lait, très chaud"));
    EXPECT_EQ(readTestFile(path), Bom + header + "caf\xC3\xA9 au lait, tr\xC3\xA8s chaud\r\n");
    // The caption and document name are still decoded readably from those old bytes.
    const ClipFiles::ClipSource source = ClipFiles::ReadPlainTextClipSource(path);
    EXPECT_EQ(source.caption, QString::fromUtf8("Café crème"));
    EXPECT_EQ(source.document, QString::fromUtf8("Menü.doc"));
    EXPECT_EQ(PlainClipBodyLines(readTestFile(path)), QStringList{QString::fromUtf8("café au lait, très chaud")});
    // The search text holds the body alone, its line ends as CRLF.
    EXPECT_EQ(PlainClipSearchText(readTestFile(path)), QString::fromUtf8("café au lait, très chaud\r\n"));
}

TEST_F(TextClipFileTest, ACaptionChangeAltersOnlyTheCaptionBytes)
{
    const QString path = Path("clip.txt");
    // A lone LF and a lone CR among the header line ends, and a UTF-8 body: all of it must come
    // back unchanged.
    const QByteArray rest = "\n" + Document + "\r" + Program + "\r\n" + Address + "\r\ntext \xC3\xA9 end";
    ASSERT_TRUE(writeTestFile(path, Bom + Caption + rest));
    // The CR and the LF in the new caption each become one blank, so the caption stays on one
    // line: New\r\ncaption is written as New  caption, with two blanks.
    TextClipSave::RewriteCaption(path, "New\r\ncaption");
    EXPECT_EQ(readTestFile(path), Bom + ClipFiles::CaptionMarker.toLatin1() + "New  caption" + rest);
}

TEST_F(TextClipFileTest, AClipWithoutCaptionLineGetsTheFourDefaultHeaderLinesOnTop)
{
    const QString path = Path("clip.txt");
    // The first line is a Program line, not a caption, so there is no caption to replace.
    ASSERT_TRUE(writeTestFile(path, Program + "\nbody"));
    TextClipSave::RewriteCaption(path, "Cap");
    // The four default lines go before everything, no BOM is added, and the old Program line stays
    // below them as part of the body.
    EXPECT_EQ(readTestFile(path), ClipFiles::CaptionMarker.toLatin1() + "Cap\r\n" + ClipFiles::DocumentMarker.toLatin1()
                                      + "Unknown\r\n" + ClipFiles::ProgramMarker.toLatin1() + "Unknown\r\n"
                                      + ClipFiles::AddressMarker.toLatin1() + "UnknownURL\r\n" + Program + "\nbody");
}

TEST_F(TextClipFileTest, ARichClipCaptionChangesOnlyTheTitleTagAndKeepsTheOtherTags)
{
    const QString path = Path("clip.rtf");
    richtext::Document document;
    document.items.append(richtext::textItem("body"));
    document.info.title = ClipFiles::RtfTitleTag("Old");
    document.info.author = ClipFiles::RtfProgramTag("PROG");
    document.info.comments = ClipFiles::RtfDocumentTag("Doc", "http://example.com/");
    // The expected bytes are the file as first written with only the title tag's bytes swapped, so
    // any other change in the file fails the comparison.
    const QByteArray before = richtext::writeRtf(document);
    ASSERT_TRUE(writeTestFile(path, before));
    TextClipSave::RewriteCaption(path, QString::fromUtf8("Néw"));
    QByteArray expected = before;
    expected.replace(ClipFiles::RtfTitleTag("Old").toLatin1(), ClipFiles::RtfTitleTag(QString::fromUtf8("Néw")).toLatin1());
    EXPECT_EQ(readTestFile(path), expected);
    const ClipFiles::ClipSource source = ClipFiles::ReadRichTextClipSource(path);
    EXPECT_EQ(source.caption, QString::fromUtf8("Néw"));
    EXPECT_EQ(source.program, "PROG");
    EXPECT_EQ(source.address, "http://example.com/");
}

TEST_F(TextClipFileTest, SavingARichClipKeepsTheCaptionWrittenSinceItWasRead)
{
    const QString path = Path("clip.rtf");
    richtext::Document read;
    read.items.append(richtext::textItem("body"));
    read.info.title = ClipFiles::RtfTitleTag("Old");
    read.info.author = ClipFiles::RtfProgramTag("PROG");
    ASSERT_TRUE(writeTestFile(path, richtext::writeRtf(read)));
    // The caption on disk changes after the document was read; the edited document still carries
    // the old title.
    TextClipSave::RewriteCaption(path, "New");

    richtext::Document edited = read;
    edited.items.append(richtext::textItem(" edited"));
    // SaveAsRead reads the header from the file at save time, so the caption New wins over the
    // document's title Old.
    SaveRich(path, edited);
    const ClipFiles::ClipSource source = ClipFiles::ReadRichTextClipSource(path);
    EXPECT_EQ(source.caption, "New");
    EXPECT_EQ(source.program, "PROG");
    // Parsed only to show the saved file is still readable RTF.
    const auto saved = richtext::readRtf(readTestFile(path));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(TextClipContent::RichClipText(readTestFile(path)).contains("edited"));
}

TEST_F(TextClipFileTest, ARichClipWithoutTitleTagGetsOneInItsFirstLine)
{
    const QString path = Path("clip.rtf");
    // Rich text with no info group at all.
    ASSERT_TRUE(writeTestFile(path, "{\\rtf1\\ansi {\\b bold} text}"));
    TextClipSave::RewriteCaption(path, "Cap");
    EXPECT_EQ(ClipFiles::ReadRichTextClipSource(path).caption, "Cap");
    const auto document = richtext::readRtf(readTestFile(path));
    ASSERT_TRUE(document);
    // The caption added no item to the text: the two are the bold run and the plain one.
    EXPECT_EQ(document->items.size(), 2);
}

TEST_F(TextClipFileTest, DamagedOrMissingClipsRaiseAndStayAsTheyWere)
{
    // Neither failure writes anything: the missing file is not created and the damaged one keeps
    // its bytes.
    EXPECT_ANY_THROW(TextClipSave::RewriteCaption(Path("missing.txt"), "Cap"));
    const QString path = Path("damaged.rtf");
    ASSERT_TRUE(writeTestFile(path, "no rtf at all"));
    EXPECT_ANY_THROW(TextClipSave::RewriteCaption(path, "Cap"));
    EXPECT_EQ(readTestFile(path), "no rtf at all");
    EXPECT_FALSE(QFileInfo::exists(Path("missing.txt")));
}

TEST(PlainClipSearchText, DropsHeaderLinesKeepsTheByteOrderMarkAndEndsEveryLine)
{
    // The Program line is dropped though it is the second line here, after a text line; the BOM is
    // kept as U+FEFF, and each line, the last one too, ends with CRLF.
    EXPECT_EQ(PlainClipSearchText(Bom + "text\n" + Program + "\nmore"), QString(QChar::ByteOrderMark) + "text\r\nmore\r\n");
    // A file of header lines only gives an empty text.
    EXPECT_EQ(PlainClipSearchText(Caption + "\r\n" + Program), "");
    // A line of blanks is kept as it is, untrimmed.
    EXPECT_EQ(PlainClipSearchText(" \r\n"), " \r\n");
}

}  // namespace
