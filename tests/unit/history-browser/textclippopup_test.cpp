// The global pop-up menu's logic: the items it offers, which clips count as
// several lines, and the keystrokes a chosen clip becomes.
#include "common/clipfiles.h"
#include "common/sihworker.h"
#include "common/vostrelcommon.h"
#include "history-browser/textclippopup.h"
#include "platform/keyboard/fakekeyboardsink.h"
#include "tests/support/testfiles.h"
#include "tests/unit/keyboard/inputrecords.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace TextClipPopup;
using Kind = MenuItem::Kind;

// Builds count clips captioned "clip 0", "clip 1" and so on, with paths "/h/c0", "/h/c1" and so on
// plus the extension; for example, Clips(2, ".rtf") gives "/h/c0.rtf" and "/h/c1.rtf".
QList<Clip> Clips(int count, const QString& extension = ".txt")
{
    QList<Clip> clips;
    for (int i = 0; i < count; ++i)
        clips.append({QString("clip %1").arg(i), QString("/h/c%1").arg(i) + extension});
    return clips;
}

// Reduces items to their captions so that a whole menu can be compared in one check, with the
// separator showing as "-".
QStringList Captions(const QList<MenuItem>& items)
{
    QStringList captions;
    for (const MenuItem& item : items)
        captions.append(item.caption);
    return captions;
}

// ---- The menu ----

TEST(TextClipPopupMenu, TwelveClipsGiveTenItemsNumberedOneToNineAndZero)
{
    // Twelve clips in clipboard mode give only ten clip items. The accelerators run 1 to 9 and
    // then 0, so the tenth caption is "&0 clip 9" while its tag stays 9.
    const QList<MenuItem> items = MenuItems(Clips(12), false, {});
    EXPECT_EQ(Captions(items), (QStringList{"&1 clip 0", "&2 clip 1", "&3 clip 2", "&4 clip 3", "&5 clip 4",
                                            "&6 clip 5", "&7 clip 6", "&8 clip 7", "&9 clip 8", "&0 clip 9", "-",
                                            "Cancel"}));
    // A clip item's name and tag come from its position, and it carries the clip's own path, so a
    // chosen item leads back to its file.
    for (int position = 0; position < 10; ++position) {
        const MenuItem& item = items.at(position);
        EXPECT_EQ(item.kind, Kind::Clip);
        EXPECT_EQ(item.name, QString("SendKeyMenuItem%1").arg(position));
        EXPECT_EQ(item.tag, position);
        EXPECT_EQ(item.path, QString("/h/c%1.txt").arg(position));
        EXPECT_TRUE(item.enabled);
    }
    // Cancel carries CancelTag and CancelImage, so its tag alone tells it from a clip.
    EXPECT_EQ(items.at(10), (MenuItem{Kind::Separator, {}, "-", 0, -1, true, {}}));
    EXPECT_EQ(items.at(11), (MenuItem{Kind::Cancel, {}, "Cancel", CancelTag, CancelImage, true, {}}));
}

TEST(TextClipPopupMenu, ThreeClipsGiveThree)
{
    // Fewer than ten clips give one item each, and nothing is padded before the separator.
    EXPECT_EQ(Captions(MenuItems(Clips(3), false, {})), (QStringList{"&1 clip 0", "&2 clip 1", "&3 clip 2", "-", "Cancel"}));
}

TEST(TextClipPopupMenu, KeystrokeModeLeadsWithTheDisabledHintAndShowsTheLineCount)
{
    // In keystroke mode the disabled hint takes index 0, so the clips sit at indices 1 to 3 while
    // their tags stay 0 to 2. Each flag picks SeveralLinesImage or PlainClipImage for its clip.
    const QList<MenuItem> items = MenuItems(Clips(3), true, {true, false, true});
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items.first(), (MenuItem{Kind::Hint, "HintItem", "Right-Click to insert the clip as one single line",
                                       HintTag, HintImage, false, {}}));
    EXPECT_EQ(items.at(1).image, SeveralLinesImage);
    EXPECT_EQ(items.at(2).image, PlainClipImage);
    EXPECT_EQ(items.at(3).image, SeveralLinesImage);
    EXPECT_EQ(items.at(1).tag, 0);
}

TEST(TextClipPopupMenu, ClipboardModeShowsRichTextClipsByTheirExtensionInAnyCase)
{
    // In clipboard mode the extension picks the image, compared in any case, and the flags do not
    // count: c.txt is flagged true yet gets PlainClipImage.
    const QList<Clip> clips{{"a", "/h/a.rtf"}, {"b", "/h/b.RTF"}, {"c", "/h/c.txt"}, {"d", "/h/d.Rtf"}};
    const QList<MenuItem> items = MenuItems(clips, false, {false, false, true, false});
    EXPECT_EQ(items.at(0).image, RichClipImage);
    EXPECT_EQ(items.at(1).image, RichClipImage);
    EXPECT_EQ(items.at(2).image, PlainClipImage);
    EXPECT_EQ(items.at(3).image, RichClipImage);
}

// ---- Several lines ----

struct LinesCase {
    // Shown by PrintTo as the case's label.
    const char* name;
    // Only its extension matters: ".rtf" in any case makes the file read as rich text.
    const char* fileName;
    QByteArray content;
    bool severalLines;
    QStringList typed;
};

// Gives each parameter a readable label in test output instead of a dump of its bytes.
void PrintTo(const LinesCase& c, std::ostream* out)
{
    *out << c.name;
}

// The UTF-8 byte-order mark, put before one content to show that it is skipped.
const QByteArray Bom = "\xEF\xBB\xBF";

// The header lines as the clipboard manager writes them (spelled out: the cases are
// built before any other file's constants are).
#define CAPTION_MARKER "{04F5CF95-A80A-438E-BC15-72B6513180D5}"
// Four header lines, each ending in CR LF. Only these first four lines are skipped: the "a marker
// beyond the fourth line is text" case keeps a fifth marker line as text.
const QByteArray Header = CAPTION_MARKER "Cap\r\n{CE57F8C0-A247-4DA7-9A59-43D76FF2D904}Doc\r\n"
                          "{250D56A2-FBA3-4584-AF1B-58098A5F9C91}PROG\r\n"
                          "{DD767098-C05D-4726-A981-0818E39634CD}http://a.example/\r\n";

// In the blanks case, "  indented  " loses only its trailing blanks, the empty and blank-only
// lines are dropped, and "last\t" becomes "last"; two lines remain, so severalLines is true. Byte
// E9 is no valid UTF-8, so the whole file reads as Windows-1252 and gives "café". An .rtf file
// without RTF gives no lines.
const LinesCase linesCases[] = {
    {"four header lines and one line", "a.txt", Header + "one line", false, {"one line"}},
    {"four header lines and two lines", "a.txt", Header + "one\r\ntwo", true, {"one", "two"}},
    {"no header", "a.txt", "first\nsecond\n", true, {"first", "second"}},
    {"a line break at the end starts no line", "a.txt", Header + "one\r\n", false, {"one"}},
    {"blank lines are not typed, trailing blanks dropped, leading kept", "a.txt",
     Header + "  indented  \r\n\r\n \t \r\nlast\t\r\n", true, {"  indented", "last"}},
    {"a byte-order mark and non-ASCII", "a.txt", Bom + Header + "Grüße, žluťoučký kůň €", false,
     {"Grüße, žluťoučký kůň €"}},
    {"without the mark the same characters", "a.txt", Header + "Grüße, žluťoučký kůň €", false,
     {"Grüße, žluťoučký kůň €"}},
    {"bytes that are no UTF-8 read as Windows-1252", "a.txt", "caf\xE9\r\nna\xEFve", true, {"café", "naïve"}},
    {"an empty clip", "a.txt", "", false, {}},
    {"header lines alone", "a.txt", Header, false, {}},
    {"a marker beyond the fourth line is text", "a.txt",
     Header + CAPTION_MARKER "x", false, {CAPTION_MARKER "x"}},
    {"CR alone ends lines too", "a.txt", "a\rb\rc", true, {"a", "b", "c"}},
    {"a rich-text clip of one paragraph", "r.rtf", "{\\rtf1 {\\b one} line}", false, {"one line"}},
    {"a rich-text clip of two paragraphs", "r.RTF", "{\\rtf1 one\\par   two  \\par\\par }", true, {"one", "  two"}},
    {"a rich-text clip ending in empty paragraphs", "r.rtf", "{\\rtf1 one\\par\\par\\par }", false, {"one"}},
    {"damaged RTF gives what it holds", "r.rtf", "{\\rtf1 one\\par two", true, {"one", "two"}},
    {"no RTF at all", "r.rtf", "plain words", false, {}},
};

// Writes the current case's bytes under its own file name into a fresh temporary folder, so that
// the extension reaches the code under test.
class ClipLines : public testing::TestWithParam<LinesCase> {
protected:
    QString write()
    {
        const QString path = folder.filePath(GetParam().fileName);
        // EXPECT is used rather than ASSERT because gtest's ASSERT macros only work in functions
        // that return void.
        EXPECT_TRUE(writeTestFile(path, GetParam().content));
        return path;
    }
    // QTemporaryDir deletes the folder and its file when the fixture goes away after each case.
    QTemporaryDir folder;
};

TEST_P(ClipLines, CountAndTypedLines)
{
    const QString path = write();
    // Both functions read the same file, so every case checks the line count and the typed lines
    // together.
    EXPECT_EQ(HasSeveralLines(path), GetParam().severalLines);
    EXPECT_EQ(TypedLines(path), GetParam().typed);
}

INSTANTIATE_TEST_SUITE_P(Clips, ClipLines, testing::ValuesIn(linesCases));

TEST(ClipLinesOfFiles, AMissingFileCountsAsOneLineAndCannotBeTyped)
{
    // A missing file counts as one line for both kinds, while TypedLines throws
    // VostrelCommon::FileIoError instead of returning an empty list.
    EXPECT_FALSE(HasSeveralLines("/nonexistent/a.txt"));
    EXPECT_FALSE(HasSeveralLines("/nonexistent/a.rtf"));
    EXPECT_THROW(TypedLines("/nonexistent/a.txt"), VostrelCommon::FileIoError);
}

TEST(ClipLinesOfFiles, ABigClipIsDecidedFromItsFirstLines)
{
    QTemporaryDir folder;
    const QString several = folder.filePath("several.txt");
    const QString one = folder.filePath("one.txt");
    // The first file breaks its lines before 8 MiB of 'x'. The second is 3 MiB with no break at
    // all, yet it must still count as one line.
    ASSERT_TRUE(writeTestFile(several, Header + "a\r\nb\r\n" + QByteArray(8 * 1024 * 1024, 'x')));
    ASSERT_TRUE(writeTestFile(one, Header + QByteArray(3 * 1024 * 1024, 'x')));
    EXPECT_TRUE(HasSeveralLines(several));
    EXPECT_FALSE(HasSeveralLines(one));
}

TEST(ClipLinesOfFiles, SeveralLinesAnswersForEachClipInOrder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(writeTestFile(folder.filePath("1.txt"), "a\nb"));
    ASSERT_TRUE(writeTestFile(folder.filePath("2.txt"), "a"));
    // The answers come one per clip, in the clips' order, so they line up with the clips for
    // MenuItems. The missing third file gives false instead of dropping out of the list.
    EXPECT_EQ(SeveralLines({{"1", folder.filePath("1.txt")}, {"2", folder.filePath("2.txt")}, {"3", "/none.txt"}}),
              (QList<bool>{true, false, false}));
}

// ---- Keystrokes ----

TEST(TypedClip, OneLineJoinsWithBlanks)
{
    // Lines are joined with single blanks and the first line keeps its leading blanks; no lines
    // give an empty list, not one empty string.
    EXPECT_EQ(AsOneLine({"  one", "two", "three"}), QStringList{"  one two three"});
    EXPECT_EQ(AsOneLine({"one"}), QStringList{"one"});
    EXPECT_EQ(AsOneLine({}), QStringList{});
}

TEST(TypedClip, LinesBecomeTextEnterAndHome)
{
    using namespace records;
    platform::FakeKeyboardSink sink;
    TSendInputHelper helper;
    // A lowercase letter is its key alone, and an uppercase one is wrapped in Shift. Return then
    // Home follows every line except the last.
    QueueLines(helper, {"a", "B", "c"});
    const TInputArray expected{down('A'), up('A'), down(platform::VK_RETURN), up(platform::VK_RETURN),
                               down(platform::VK_HOME), up(platform::VK_HOME),
                               down(platform::VK_SHIFT), down('B'), up('B'), up(platform::VK_SHIFT),
                               down(platform::VK_RETURN), up(platform::VK_RETURN),
                               down(platform::VK_HOME), up(platform::VK_HOME), down('C'), up('C')};
    EXPECT_EQ(helper.GetInputArray(), expected);
}

TEST(TypedClip, StepsAreCutWhereNoKeyIsHeld)
{
    using namespace records;
    platform::FakeKeyboardSink sink;
    TSendInputHelper whole;
    const QStringList lines{"Ab", "cD"};
    QueueLines(whole, lines);

    // Steps hold at least the given number of records and are cut only where no key is down. With
    // size 1 the first step is all four Shift-A records, because Shift stays down until A is
    // released.
    const QList<TInputArray> single = KeystrokeSteps(lines, 1);
    EXPECT_EQ(single.value(0), (TInputArray{down(platform::VK_SHIFT), down('A'), up('A'), up(platform::VK_SHIFT)}));
    EXPECT_EQ(single.value(1), (TInputArray{down('B'), up('B')}));
    // For each size, every step but the last reaches the size, every step's downs and ups cancel
    // out, and the steps joined give exactly what QueueLines produces in one go.
    for (const qsizetype size : {1, 3, 5, 1000}) {
        TInputArray joined;
        const QList<TInputArray> steps = KeystrokeSteps(lines, size);
        for (qsizetype index = 0; index < steps.size(); ++index) {
            joined += steps.at(index);
            if (index + 1 < steps.size()) {
                EXPECT_GE(steps.at(index).size(), size);
            }
            int held = 0;
            for (const platform::InputRecord& record : steps.at(index))
                held += record.flags & platform::InputRecord::KeyUp ? -1 : 1;
            EXPECT_EQ(held, 0) << "step " << index << " of " << size;
        }
        EXPECT_EQ(joined, whole.GetInputArray()) << size;
    }
    // A size beyond the whole sequence gives one step; no lines give no steps.
    EXPECT_EQ(KeystrokeSteps(lines, 1000).size(), 1);
    EXPECT_TRUE(KeystrokeSteps({}, 10).isEmpty());
}

TEST(TypedClip, NonAsciiGoesAsUnicodeRecords)
{
    using namespace records;
    platform::FakeKeyboardSink sink;
    TSendInputHelper helper;
    // A character without a plain key, such as é, goes as one Unicode down and up pair carrying
    // the character itself.
    QueueLines(helper, {"é"});
    EXPECT_EQ(helper.GetInputArray(), (TInputArray{unicodeDown(u'é'), unicodeUp(u'é')}));
}

}  // namespace
