// The text clip list: its rows, order, status line and keys, and the list in the
// window over a real folder.
#include "tests/unit/history-browser/browserfixture.h"
#include "tests/support/filemodes.h"
#include "tests/support/heldworker.h"

#include "common/clipfiles.h"
#include "common/vostrelcommon.h"
#include "history-browser/boldtabbar.h"
#include "history-browser/jamfilelist.h"
#include "history-browser/optionspage.h"
#include "history-browser/textclipcaptioninputdialog.h"
#include "history-browser/textclipcopy.h"
#include "history-browser/textclipeditor.h"
#include "history-browser/textclipmodel.h"
#include "history-browser/textclipsearch.h"
#include "history-browser/textclipsourceline.h"
#include "history-browser/textclipspage.h"
#include "history-browser/textlistkeys.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/un.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utime.h>

namespace {

using namespace ClipFiles;

// ---- Rows ----

struct RowCase {
    // Case label, printed by PrintTo.
    const char* name;
    const char* fileName;
    // Bytes written to the file as they stand; the row's size must equal their count.
    QByteArray content;
    // Only its caption, document, program and address are compared with the row.
    ClipSource expected;
};

// GoogleTest finds this overload for printing a parameter, so a failure names the case instead of
// dumping its bytes, 50 MB for one of them.
void PrintTo(const RowCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextClipRowOfFile : public ::testing::TestWithParam<RowCase> {};

TEST_P(TextClipRowOfFile, SaysWhatTheFileSays)
{
    QTemporaryDir dir;
    const RowCase& c = GetParam();
    const QString path = dir.filePath(c.fileName);
    ASSERT_TRUE(writeTestFile(path, c.content));
    // Besides the header values, the row carries the path, the byte size and the modification time
    // in milliseconds since the epoch, each checked against the file itself.
    const TextClipRow row = ReadTextClipRow(path);
    EXPECT_EQ(row.caption, c.expected.caption);
    EXPECT_EQ(row.document, c.expected.document);
    EXPECT_EQ(row.program, c.expected.program);
    EXPECT_EQ(row.address, c.expected.address);
    EXPECT_EQ(row.path, path);
    EXPECT_EQ(row.size, c.content.size());
    EXPECT_EQ(row.modified, QFileInfo(path).lastModified().toMSecsSinceEpoch());
}

// Byte forms of the four header markers, used to build headers by hand in an order or shape
// TextClipContent would not write.
const QByteArray C = CaptionMarker.toLatin1();
const QByteArray D = DocumentMarker.toLatin1();
const QByteArray P = ProgramMarker.toLatin1();
const QByteArray A = AddressMarker.toLatin1();
// 50 * 1024 * 1024 = 52,428,800 bytes. In the last case below the first line is cut at
// HeaderLineLimit bytes: the caption marker takes C.size() of them and big takes 3, leaving
// HeaderLineLimit - C.size() - 3 for the w run; the program line after it gives no value, so the
// program stays Unknown.
const QByteArray HugeLine(50 * 1024 * 1024, 'w');

// Header markers count in any order. A file without a complete marker takes its text as caption,
// its line break read as a space, and gets Unknown, Unknown and UnknownURL; a rich text file whose
// tags do not parse takes its base name as caption, f for f.rtf.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextClipRowOfFile,
    ::testing::Values(
        RowCase{"header as written", "a.txt", TextClipContent({"Cap", "Doc", "PROG", "http://a.example/"}, "text"),
                {"Cap", "Doc", "PROG", "http://a.example/"}},
        RowCase{"header in another order", "b.txt", A + "addr\r\n" + P + "prog\r\n" + C + "cap\r\n" + D + "doc\r\nx",
                {"cap", "doc", "prog", "addr"}},
        RowCase{"no header", "c.txt", "just text", {"just text", "Unknown", "Unknown", "UnknownURL"}},
        RowCase{"damaged marker", "d.txt", "{04F5CF95-A80A-438E\r\n" + P + "p",
                {"{04F5CF95-A80A-438E " + P + "p", "Unknown", "Unknown", "UnknownURL"}},
        RowCase{"rich text with tags", "e.RTF",
                "{\\rtf1" + (RtfTitleTag("T") + RtfProgramTag("P") + RtfDocumentTag("D", "https://e.example/")).toLatin1()
                    + "\r\n}",
                {"T", "D", "P", "https://e.example/"}},
        RowCase{"rich text with damaged tags", "f.rtf", "{\\rtf1<title>%%%%</title><progr>QQ</progr>}",
                {"f", "Unknown", "Unknown", "UnknownURL"}},
        RowCase{"a first line of 50 MB", "g.txt", C + "big" + HugeLine + "\r\n" + P + "p",
                {"big" + QString(HeaderLineLimit - C.size() - 3, u'w'), "Unknown", "Unknown", "UnknownURL"}}));

// What cannot be read is listed by its name all the same; selecting it says why.
TEST(TextClipRowOfFile, AClipThatCannotBeReadIsListedByItsName)
{
    // makeOddTestFiles must make both names; the two links below add a link to a missing target
    // and a link to itself, four paths in all.
    QTemporaryDir folder;
    QStringList odd = makeOddTestFiles(folder.path(), "waiting.txt", "endless.rtf");
    ASSERT_EQ(odd.size(), 2);
    // QFile::link(target, link): nowhere.txt points at gone, which is never made.
    ASSERT_TRUE(QFile::link(folder.filePath("gone"), folder.filePath("nowhere.txt")));
    ASSERT_TRUE(QFile::link(folder.filePath("loop.txt"), folder.filePath("loop.txt")));
    odd << folder.filePath("nowhere.txt") << folder.filePath("loop.txt");
    // Each path must still give a row: the caption is the name without its last suffix, loop for
    // loop.txt, and the other fields take the defaults of a headerless file.
    for (const QString& path : odd) {
        const TextClipRow row = ReadTextClipRow(path);
        EXPECT_EQ(row.caption, QFileInfo(path).completeBaseName()) << path.toStdString();
        EXPECT_EQ(row.document, "Unknown");
        EXPECT_EQ(row.program, "Unknown");
        EXPECT_EQ(row.address, "UnknownURL");
        EXPECT_EQ(row.path, path);
    }
}

// ---- Order ----

TextClipRow Row(const char* caption, qint64 size, qint64 modified, const char* program = "P")
{
    // Document D and address UnknownURL for every row; the path is /clips/ plus the caption, so
    // distinct captions give distinct paths, and the model treats a repeated path as the same row.
    return {caption, "D", program, "UnknownURL", QString("/clips/") + caption, size, modified};
}

QStringList Captions(const TextClipModel& model)
{
    // Captions in the model's current row order, the form every order check compares.
    QStringList captions;
    for (int row = 0; row < model.rowCount(); ++row)
        captions.append(model.Row(row).caption);
    return captions;
}

struct SortCase {
    const char* name;
    // Column to sort by; -1 names no column and must leave the rows as added.
    int column;
    Qt::SortOrder order;
    QStringList expected;
};

void PrintTo(const SortCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextClipOrder : public ::testing::TestWithParam<SortCase> {};

TEST_P(TextClipOrder, ComparesValuesAndKeepsTiesInPlace)
{
    TextClipModel model;
    // Rows as added: b (size 10, modified 300, x), A (9, 100, Y), c (100, 300, x), a (9, 200, y).
    // Newest first gives b, c, a, A: b and c tie at 300 and keep their added order. By size c,
    // with 100, comes last, as a number; compared as text, 100 would sort before 9 and 10.
    model.AddRows({Row("b", 10, 300, "x"), Row("A", 9, 100, "Y"), Row("c", 100, 300, "x"), Row("a", 9, 200, "y")});
    model.sort(GetParam().column, GetParam().order);
    EXPECT_EQ(Captions(model), GetParam().expected);
}

// Ties keep their added order in both directions: caption descending gives c, b, then A before a,
// since A and a compare equal without case and A was added first; by program, b and c tie on x,
// and A and a tie on Y and y.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextClipOrder,
    ::testing::Values(SortCase{"newest first", ModifiedColumn, Qt::DescendingOrder, {"b", "c", "a", "A"}},
                      SortCase{"oldest first", ModifiedColumn, Qt::AscendingOrder, {"A", "a", "b", "c"}},
                      SortCase{"size as a number", SizeColumn, Qt::AscendingOrder, {"A", "a", "b", "c"}},
                      SortCase{"caption without regard to case", CaptionColumn, Qt::AscendingOrder, {"A", "a", "b", "c"}},
                      SortCase{"caption reversed, ties kept", CaptionColumn, Qt::DescendingOrder, {"c", "b", "A", "a"}},
                      SortCase{"program", ProgramColumn, Qt::AscendingOrder, {"b", "c", "A", "a"}},
                      SortCase{"none", -1, Qt::AscendingOrder, {"b", "A", "c", "a"}}));

TEST(TextClipOrder, KeepsTheSelectionOnItsRowAndTakesNoFileAgain)
{
    TextClipModel model;
    model.AddRows({Row("old", 1, 100), Row("new", 1, 200)});
    // A persistent index must move with its row when sort reorders the model.
    const QPersistentModelIndex selected = model.index(0, 0);
    model.sort(ModifiedColumn, Qt::DescendingOrder);
    // Newest first puts new (200) at row 0, so old moves from row 0 to row 1.
    EXPECT_EQ(selected.row(), 1);
    // PathRole still gives the path of old after the move.
    EXPECT_EQ(selected.data(TJamFileList::PathRole).toString(), "/clips/old");
}

TEST(TextClipModelRows, AFileListedTwiceIsOneRowWithTheLatestValues)
{
    TextClipModel model;
    // Counts insert notifications, to show that a repeated path updates in place instead of
    // inserting.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // AddRows returns how many rows it added.
    EXPECT_EQ(model.AddRows({Row("one", 1, 100), Row("two", 1, 100)}), 2);
    TextClipRow again = Row("one", 5, 100);
    again.caption = "renamed";
    // Same path as the first row, so this row replaces its values: no new row, a return of 0, and
    // the caption becomes renamed.
    again.path = "/clips/one";
    EXPECT_EQ(model.AddRows({again}), 0);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.Row(0).caption, "renamed");
    model.RemovePath("/clips/two");
    // Removing a path that is not listed changes nothing.
    model.RemovePath("/clips/missing");
    EXPECT_EQ(Captions(model), QStringList{"renamed"});
    // One notification for the whole first batch of two rows, none for the update.
    EXPECT_EQ(inserted.size(), 1);
}

TEST(TextClipModelRows, ShowTheirDocumentInBlueOnlyWithAnAddress)
{
    TextClipModel model;
    TextClipRow linked = Row("linked", 1, 1);
    // An empty address, unlike UnknownURL, counts as an address.
    linked.address = "";
    model.AddRows({Row("plain", 1, 1), linked});
    // plain keeps UnknownURL from Row and so has black document text.
    EXPECT_EQ(model.index(0, DocumentColumn).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    // An empty address read from a header line counts as one here.
    EXPECT_EQ(model.index(1, DocumentColumn).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
    // Other columns stay black even on a row with an address.
    EXPECT_EQ(model.index(1, CaptionColumn).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(model.headerData(ModifiedColumn, Qt::Horizontal).toString(), "Modified");
}

// ---- Status line ----

struct SourceLineCase {
    const char* name;
    QString program;
    QString document;
    QString address;
    // Expected rich text for the status label.
    QString html;
    // Expected link target: empty when there is no usable address, otherwise the address
    // unescaped.
    QString link;
};

void PrintTo(const SourceLineCase& c, std::ostream* out)
{
    *out << c.name;
}

class SourceLine : public ::testing::TestWithParam<SourceLineCase> {};

TEST_P(SourceLine, EscapesEveryValueAndQuotesTheTarget)
{
    const SourceLineCase& c = GetParam();
    // idx:0 is passed through as the picture's source; it appears in an IMG tag only when the
    // document becomes a link.
    const TextClipSourceLine line = TextClipSourceLineOf(c.program, c.document, c.address, "idx:0");
    EXPECT_EQ(line.html, c.html);
    EXPECT_EQ(line.address, c.link);
}

// Fixed markup before the program name and between program and document, shared by every expected
// line below.
const QString ProgramPart = " Source Program: <FONT color=\"#400040\"><B>";
const QString PlainDocument = "</B></FONT>  |  Source Document: <FONT color=\"#000080\"><B>";

// UnknownURL and an address of blanks both give no link and an empty target. Values are escaped as
// HTML, & to &amp;, quotes to &quot;, angle brackets to &lt; and &gt;, inside the href too, so the
// quote in the last address cannot end the attribute; the returned link keeps the raw address.
INSTANTIATE_TEST_SUITE_P(
    Cases, SourceLine,
    ::testing::Values(
        SourceLineCase{"unknown address", "FIREFOX", "Page", "UnknownURL",
                       ProgramPart + "FIREFOX" + PlainDocument + "Page</B></FONT>", ""},
        SourceLineCase{"blank address", "P", "D", "  ", ProgramPart + "P" + PlainDocument + "D</B></FONT>", ""},
        SourceLineCase{"markup in the values", "<script>", "a & \"b\" <i>", "UnknownURL",
                       ProgramPart + "&lt;script&gt;" + PlainDocument + "a &amp; &quot;b&quot; &lt;i&gt;</B></FONT>", ""},
        SourceLineCase{"an address that tries to leave its quotes", "P", "<D>", "http://x/?a=1&b=\" onclick=\"x",
                       ProgramPart + "P</B></FONT>  |  Source Document: <IMG src=\"idx:0\" align=\"top\"> "
                                     "<A href=\"http://x/?a=1&amp;b=&quot; "
                                     "onclick=&quot;x\"><B>&lt;D&gt;</B></A>",
                       "http://x/?a=1&b=\" onclick=\"x"}));

TEST(SourceLine, ShowsTheTextsTheValuesHadInTheLabel)
{
    QLabel label;
    label.setTextFormat(Qt::RichText);
    // A real address makes the line hold a picture and a link, and the values would be markup if
    // they were not escaped.
    label.setText(TextClipSourceLineOf("<P&>", "\"D\"", "https://e.example/", "").html);
    QTextDocument document;
    // Parsing the label's text as HTML gives the plain text a reader sees: runs of spaces
    // collapse, so the two spaces on each side of the bar show as one and the leading space goes.
    document.setHtml(label.text());
    // The picture stands as the object replacement character.
    EXPECT_EQ(document.toPlainText(), QString("Source Program: <P&> | Source Document: ") + QChar::ObjectReplacementCharacter
                                          + " \"D\"");
}

// ---- Keys ----

struct KeyCase {
    const char* name;
    // True to ask TextListKeyUp for the release, false to ask TextListKeyDown for the press.
    bool up;
    int key;
    Qt::KeyboardModifiers modifiers;
    // What the list should do with the key.
    TextListKey expected;
};

void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextListKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TextListKeys, DoWhatTheListPromises)
{
    const KeyCase& c = GetParam();
    EXPECT_EQ(c.up ? TextListKeyUp(c.key, c.modifiers) : TextListKeyDown(c.key, c.modifiers), c.expected);
}

// Ctrl+A is swallowed with or without Shift. F5 down is swallowed and its action comes on release;
// Delete down passes. On release, Delete deletes with no modifier, Shift or Ctrl+Alt, but not Ctrl
// alone; F5 copies and minimizes alone or with Alt, not with Ctrl; Ctrl+S saves only without
// Shift. Return and keypad Enter open on press.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextListKeys,
    ::testing::Values(
        KeyCase{"Ctrl+A is swallowed", false, Qt::Key_A, Qt::ControlModifier, TextListKey::Swallow},
        KeyCase{"Ctrl+Shift+A too", false, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, TextListKey::Swallow},
        KeyCase{"A alone types", false, Qt::Key_A, Qt::NoModifier, TextListKey::None},
        KeyCase{"F5 down waits for its release", false, Qt::Key_F5, Qt::NoModifier, TextListKey::Swallow},
        KeyCase{"Return opens", false, Qt::Key_Return, Qt::NoModifier, TextListKey::OpenInDefaultEditor},
        KeyCase{"keypad Enter opens", false, Qt::Key_Enter, Qt::KeypadModifier, TextListKey::OpenInDefaultEditor},
        KeyCase{"Delete acts on release", false, Qt::Key_Delete, Qt::NoModifier, TextListKey::None},
        KeyCase{"Ctrl+S saves", true, Qt::Key_S, Qt::ControlModifier, TextListKey::SaveClip},
        KeyCase{"Ctrl+Shift+S does not", true, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, TextListKey::None},
        KeyCase{"Delete deletes", true, Qt::Key_Delete, Qt::NoModifier, TextListKey::DeleteClip},
        KeyCase{"Shift+Delete deletes", true, Qt::Key_Delete, Qt::ShiftModifier, TextListKey::DeleteClip},
        KeyCase{"Ctrl+Delete does not", true, Qt::Key_Delete, Qt::ControlModifier, TextListKey::None},
        KeyCase{"Ctrl+Alt+Delete deletes", true, Qt::Key_Delete, Qt::ControlModifier | Qt::AltModifier,
                TextListKey::DeleteClip},
        KeyCase{"F5 copies and minimizes", true, Qt::Key_F5, Qt::NoModifier, TextListKey::CopyAndMinimize},
        KeyCase{"Alt+F5 too", true, Qt::Key_F5, Qt::AltModifier, TextListKey::CopyAndMinimize},
        KeyCase{"Ctrl+F5 does nothing", true, Qt::Key_F5, Qt::ControlModifier, TextListKey::None}));

// ---- Copy content ----

TEST(TextClipCopy, IsTheClipWithoutItsHeader)
{
    // The UTF-8 byte-order mark and the header are dropped and CRLF becomes LF; a plain clip gives
    // no rich text.
    const auto plain = TextClipClipboardContent("a.txt", "\xEF\xBB\xBF" + TextClipContent({"c", "d", "p", "a"}, "one\r\ntwo"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->text, "one\ntwo");
    EXPECT_FALSE(plain->richText);
    // The .Rtf extension counts whatever its case; the title sits in the info group, the plain
    // text is the body's visible text, and the rich text is RTF.
    const auto rich = TextClipClipboardContent("b.Rtf", "{\\rtf1{\\info{\\title " + RtfTitleTag("t").toLatin1() + "}}\r\nBold}");
    ASSERT_TRUE(rich);
    EXPECT_EQ(rich->text, "Bold");
    EXPECT_TRUE(rich->richText && rich->richText->startsWith("{\\rtf1"));
    // A clip whose body is empty, or a .rtf file that is not RTF, gives no content at all.
    EXPECT_FALSE(TextClipClipboardContent("c.txt", TextClipContent({"c", "d", "p", "a"}, "")));
    EXPECT_FALSE(TextClipClipboardContent("d.rtf", "not rtf at all"));
}

// ---- The list in the window ----

const QDateTime Day(QDate(2026, 3, 1), QTime(12, 0));

class TextClipListInTheWindow : public BrowserTest {
protected:
    // Where the window looks for text clips, under the fixture's program folder.
    QString clipFolder() const { return programFolder() + "history/textclips/"; }

    void writeClip(const QString& name, const QByteArray& content, const QDateTime& written)
    {
        const QString path = clipFolder() + name;
        ASSERT_TRUE(writeTestFile(path, content));
        // utime takes whole seconds; both the access and modification times are set, and the list
        // puts the latest modification first.
        const qint64 seconds = written.toSecsSinceEpoch();
        const struct utimbuf times{seconds, seconds};
        ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
    }

    std::unique_ptr<TformOrbek> startListed(const QStringList& parameters = {})
    {
        // Rows are only complete once TextListingDone is set, so this waits up to 5 s for it.
        auto form = start(parameters);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->state().TextListingDone; }, 5000));
        return form;
    }

    // The window on the Text Clips page with an older and a newer plain clip listed.
    std::unique_ptr<TformOrbek> startWithTwoClips()
    {
        // newer is written 60 s after older, so it lists first and is the clip shown at start.
        EXPECT_TRUE(QDir().mkpath(clipFolder()));
        writeClip("older.txt", TextClipContent({"Older", "D", "P", ""}, "older text"), Day);
        writeClip("newer.txt", TextClipContent({"Newer", "D", "P", ""}, "newer text"), Day.addSecs(60));
        auto form = startListed();
        form->show();
        form->pagerHistory->setCurrentWidget(form->pageTextClips);
        return form;
    }

    static QString tabText(const TformOrbek& form)
    {
        // Label of the Text Clips tab, which carries the clip count, as in 3 Text Clips.
        return form.pagerHistory->tabText(form.pagerHistory->indexOf(form.pageTextClips));
    }

    static TJamFileList* list(const TformOrbek& form) { return form.pageTextClips->JamFileListTextClips; }

    // Types " fixed" at the end of the clip on show, an edit not yet saved.
    static void TypeFixedAtTheEnd(TextClipEditor* editor)
    {
        // Ctrl+End puts the caret at the end before typing, so the text ends with fixed wherever
        // the caret was.
        editor->RVE->setFocus();
        QTest::keyClick(editor->RVE, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor->RVE, " fixed");
        ASSERT_TRUE(editor->IsModified());
    }

    // Gives the selected clip a new caption through the caption dialog.
    static void ChangeCaptionTo(TformOrbek& form, const QString& caption)
    {
        // Queued first: with a zero delay it runs at the next event processing, which the call
        // below must reach while its dialog is up; it fills in the caption and confirms.
        QTimer::singleShot(0, &form, [&form, caption] {
            TformTextClipCaptionInputDialog* const dialog = form.pageTextClips->formTextClipCaptionInputDialog;
            dialog->edtCaption->setText(caption);
            dialog->btnOK->click();
        });
        form.pageTextClips->EditTextClipCaption();
    }
};

// A text clip bigger than the editor reads, lays out and saves on the window's thread.
QByteArray BigPlainClipBody()
{
    QByteArray body;
    // The loop stops at the first size above 2 * InlineBytes, so the body is over twice that limit
    // before the header and the closing line are added.
    while (body.size() <= 2 * TextClipLoad::InlineBytes)
        body += "a line of a big clip\r\n";
    return body + "the end";
}

TEST_F(TextClipListInTheWindow, ListsTheFolderNewestFirstWithTheFirstRowSelected)
{
    ASSERT_TRUE(QDir().mkpath(clipFolder()));
    writeClip("old.txt", TextClipContent({"Old", "Doc", "KATE", ""}, "old"), Day);
    writeClip("new.rtf", "{\\rtf1" + RtfTitleTag("New").toLatin1() + "\r\n x}", Day.addSecs(60));
    writeClip("mid.txt", "no header", Day.addSecs(30));
    // An empty .png, the newest file, must not be listed: only the three text and rich text files
    // count.
    writeClip("other.png", "", Day.addSecs(90));
    auto form = startListed();
    const TextClipModel& rows = form->TextClips();
    // New (+60 s), then no header (+30 s), then Old; the file without a header shows its text as
    // caption.
    EXPECT_EQ(Captions(rows), (QStringList{"New", "no header", "Old"}));
    EXPECT_EQ(list(*form)->selectedPaths(), QStringList{clipFolder() + "new.rtf"});
    EXPECT_EQ(tabText(*form), "3 Text Clips");
    EXPECT_TRUE(form->state().TextListComplete);
    // The progress bar counts the listed clips too, with a label of its own.
    EXPECT_EQ(form->JvSpecialProgressTextClips->value(), 3);
    EXPECT_EQ(form->JvSpecialProgressTextClips->format(), "3 Text-Clips");
}

TEST_F(TextClipListInTheWindow, TheNewestClipIsShownWhenTheListingEndsAndCopyIsReady)
{
    ASSERT_TRUE(QDir().mkpath(clipFolder()));
    writeClip("old.txt", TextClipContent({"Old", "D", "P", ""}, "old text"), Day);
    writeClip("new.txt", TextClipContent({"New", "D", "P", ""}, "new text"), Day.addSecs(60));
    auto form = startListed();
    TextClipEditor* const editor = form->pageTextClips->textEditor;
    // The newest clip is the one on show once the listing ends.
    EXPECT_EQ(editor->ShownTextClip(), clipFolder() + "new.txt");
    EXPECT_TRUE(form->pageTextClips->btnCopy->isEnabled());
    // Nobody sees the window: the clip is not read until it is shown.
    EXPECT_TRUE(editor->RVE->toPlainText().isEmpty());
    // No load was started while the window was hidden.
    EXPECT_FALSE(editor->IsLoading());
    form->pagerHistory->setCurrentWidget(form->pageTextClips);
    form->show();
    // Showing the page reads the clip.
    EXPECT_EQ(editor->RVE->toPlainText(), "new text");
    EXPECT_TRUE(editor->RVE->isEnabled());
}

TEST_F(TextClipListInTheWindow, AnEmptyFolderListsNothing)
{
    auto form = startListed();
    EXPECT_EQ(form->TextClips().rowCount(), 0);
    EXPECT_EQ(tabText(*form), "0 Text Clips");
}

TEST_F(TextClipListInTheWindow, OddFilesAreListedAndSayWhyTheyCannotBeShownCopiedOrRetitled)
{
    // An hour ahead of now, so it is newer than the odd files and lists first.
    writeClip("clip.txt", TextClipContent({"A clip", "D", "P", ""}, "text"), QDateTime::currentDateTime().addSecs(3600));
    ASSERT_EQ(makeOddTestFiles(clipFolder(), "waiting.txt", "endless.rtf").size(), 2);
    auto form = startListed();
    form->show();
    form->pagerHistory->setCurrentWidget(form->pageTextClips);
    QStringList captions = Captions(form->TextClips());
    EXPECT_EQ(captions.first(), "A clip");
    captions.sort();
    EXPECT_EQ(captions, (QStringList{"A clip", "endless", "waiting"}));
    // Listing them shows no message; only acting on them does.
    EXPECT_TRUE(dialogs.shown.isEmpty());

    for (const char* name : {"waiting.txt", "endless.rtf"}) {
        const QString path = clipFolder() + name;
        // The same message is expected for each of the three actions below.
        const QString message = "Cannot open file \"" + path + "\". Not a regular file.";
        dialogs.shown.clear();
        // Selecting the odd row, copying it and retitling it each show one message, three per
        // file.
        list(*form)->selectionModel()->setCurrentIndex(form->TextClips().index(list(*form)->rowOfPath(path), 0),
                                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        form->CopyTextClipToClipboard();
        ChangeCaptionTo(*form, "new caption");
        ASSERT_EQ(dialogs.shown.size(), 3) << name;
        for (const auto& shown : dialogs.shown)
            EXPECT_EQ(shown.text, message);
    }
}

TEST_F(TextClipListInTheWindow, AClipThatArrivesComesFirstSelectedAndMarksItsPage)
{
    ASSERT_TRUE(QDir().mkpath(clipFolder()));
    writeClip("old.txt", "old", Day);
    auto form = startListed();
    QSignalSpy shown(form->pageTextClips, &TextClipsPage::CurrentTextClipChanged);
    form->pagerHistory->setCurrentWidget(form->pageOptions);
    // Written while the Options page is in front, so the checks below can see the arrival bring
    // back the Text Clips page and mark its tab bold.
    ASSERT_TRUE(writeTestFile(clipFolder() + "fresh.txt", TextClipContent({"Fresh", "D", "P", "https://f.example/"}, "x")));
    // No reload is asked for: the folder's change alone must bring the new row within 3 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->TextClips().rowCount() == 2; }, 3000));
    EXPECT_EQ(form->TextClips().Row(0).caption, "Fresh");
    EXPECT_EQ(list(*form)->selectedPaths(), QStringList{clipFolder() + "fresh.txt"});
    EXPECT_EQ(tabText(*form), "2 Text Clips");
    EXPECT_EQ(form->pagerHistory->currentWidget(), form->pageTextClips);
    EXPECT_EQ(form->pagerHistory->BoldTabBar()->BoldTab(), form->pagerHistory->indexOf(form->pageTextClips));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last().first().toString(), clipFolder() + "fresh.txt");
    const QLabel* status = form->HTMLStatusText;
    // The status line links the document to the clip's address and shows a PNG picture inline as a
    // data URL.
    EXPECT_TRUE(status->text().contains("<A href=\"https://f.example/\"><B>D</B></A>"));
    EXPECT_TRUE(status->text().contains("<IMG src=\"data:image/png;base64,"));

    // A deleted clip leaves the list.
    ASSERT_TRUE(QFile::remove(clipFolder() + "old.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->TextClips().rowCount() == 1; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tabText(*form) == "1 Text Clips"; }, 1000));
}

TEST_F(TextClipListInTheWindow, F5CopiesTheClipWithTheMarkerAndMinimizes)
{
    ASSERT_TRUE(QDir().mkpath(clipFolder()));
    writeClip("a.txt", TextClipContent({"A", "D", "P", ""}, "copied text"), Day);
    auto form = startListed();
    form->show();
    form->pagerHistory->setCurrentWidget(form->pageTextClips);
    // A press of F5 alone must not copy; the copy comes with the release.
    QTest::keyPress(list(*form), Qt::Key_F5);
    EXPECT_FALSE(clipboard.hasFormat(platform::ClipboardFormat::Text));
    QTest::keyRelease(list(*form), Qt::Key_F5);
    EXPECT_EQ(clipboard.text(), "copied text");
    EXPECT_TRUE(clipboard.hasFormat(platform::ClipboardFormat::Marker));
    // Minimizing may also leave the window hidden, so either counts.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isVisible() || form->isMinimized(); }, 2000));
}

// A key acts where it went down, once: the release of a key that closed a message in
// front starts nothing behind it, and a key held down does not start its action again
// and again.
TEST_F(TextClipListInTheWindow, AKeyActsOnlyWhereItWentDownAndOnlyOnce)
{
    ASSERT_TRUE(QDir().mkpath(clipFolder()));
    writeClip("a.txt", TextClipContent({"A", "D", "P", ""}, "kept"), Day);
    auto form = startListed();
    form->show();
    form->pagerHistory->setCurrentWidget(form->pageTextClips);
    int opened = 0;
    // Counts opens in place of starting the outside editor.
    form->pageTextClips->OpenInDefaultTextEditor = [&opened] { ++opened; };
    const auto send = [&](QEvent::Type type, Qt::Key key, bool repeated) {
        // The last argument marks the event as an automatic repeat.
        QKeyEvent event(type, key, Qt::NoModifier, QString(), repeated);
        QCoreApplication::sendEvent(list(*form), &event);
    };
    // Released here after going down in a message that has gone.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Delete, Qt::Key_F5})
        send(QEvent::KeyRelease, key, false);
    // Releases without a press on the list start nothing: no open, no delete question, no copy, no
    // minimize.
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_FALSE(clipboard.hasFormat(platform::ClipboardFormat::Text));
    EXPECT_TRUE(QFile::exists(clipFolder() + "a.txt"));
    EXPECT_TRUE(form->isVisible() && !form->isMinimized());

    // Held down: the first press opens, its repeats do not.
    send(QEvent::KeyPress, Qt::Key_Return, false);
    // Presses marked as automatic repeats start nothing more.
    for (int repeat = 0; repeat < 5; ++repeat)
        send(QEvent::KeyPress, Qt::Key_Return, true);
    send(QEvent::KeyRelease, Qt::Key_Return, false);
    EXPECT_EQ(opened, 1);
}

// A key held down on a busy machine: its repeats come as releases and presses that
// the toolkit does not tell from new ones, each release with its press's time. Each
// key acts once.
TEST_F(TextClipListInTheWindow, AHeldKeyActsOnceWhateverTheLoad)
{
    ASSERT_TRUE(QDir().mkpath(clipFolder()));
    writeClip("a.txt", TextClipContent({"A", "D", "P", ""}, "kept"), Day);
    auto form = startListed();
    form->show();
    form->pagerHistory->setCurrentWidget(form->pageTextClips);
    list(*form)->setFocus();
    int opened = 0;
    form->pageTextClips->OpenInDefaultTextEditor = [&opened] { ++opened; };
    // Cancel answers the delete question, so the file stays for the later keys.
    dialogs.answers = {platform::DialogButton::Cancel};
    quint64 time = 0;
    const auto send = [&](QEvent::Type type, Qt::Key key, quint32 keycode) {
        // The keycode goes in as the native scan code, with the native virtual key and modifiers
        // zero; timestamps are set by hand.
        QKeyEvent event(type, key, Qt::NoModifier, keycode, 0, 0);
        event.setTimestamp(time);
        QCoreApplication::sendEvent(list(*form), &event);
    };
    const auto hold = [&](Qt::Key key, quint32 keycode) {
        // In each repeat pair the release and the press after it carry the same timestamp; only
        // the final release gets a later one.
        ++time;
        send(QEvent::KeyPress, key, keycode);
        for (int repeat = 0; repeat < 5; ++repeat) {
            ++time;
            send(QEvent::KeyRelease, key, keycode);
            send(QEvent::KeyPress, key, keycode);
        }
        ++time;
        send(QEvent::KeyRelease, key, keycode);
    };

    // One open for the whole hold.
    hold(Qt::Key_Return, 36);
    EXPECT_EQ(opened, 1);
    hold(Qt::Key_Delete, 119);
    // One delete question, answered Cancel.
    EXPECT_EQ(dialogs.shown.size(), 1);
    const int opens = clipboard.openCount();
    hold(Qt::Key_F5, 71);
    // One clipboard opening for the whole F5 hold.
    EXPECT_EQ(clipboard.openCount(), opens + 1);
    EXPECT_TRUE(QFile::exists(clipFolder() + "a.txt"));

    // The window's Ctrl+C: a press that comes again before its release copies nothing.
    form->showNormal();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    list(*form)->setFocus();
    // Sends only a shortcut-override event for Ctrl+C to the list, each call with a new timestamp
    // and no release between calls.
    const auto pressCtrlC = [&] { qt_sendShortcutOverrideEvent(list(*form), ulong(++time), Qt::Key_C, Qt::ControlModifier); };
    pressCtrlC();
    pressCtrlC();
    pressCtrlC();
    // Three presses without a release copy once: one opening past the F5 one.
    EXPECT_EQ(clipboard.openCount(), opens + 2);
    QTest::keyRelease(list(*form), Qt::Key_C, Qt::ControlModifier);
    pressCtrlC();
    // After the release a new press copies again.
    EXPECT_EQ(clipboard.openCount(), opens + 3);
}

TEST_F(TextClipListInTheWindow, TheMenuCopiesAndCopyWaitsForOneRow)
{
    ASSERT_TRUE(QDir().mkpath(clipFolder()));
    writeClip("r.rtf", "{\\rtf1 {\\b rich}}", Day);
    auto form = startListed();
    form->show();
    form->pagerHistory->setCurrentWidget(form->pageTextClips);
    // With no row selected the copy command must do nothing.
    list(*form)->selectionModel()->clear();
    form->pageTextClips->mTextClipCopy->trigger();
    EXPECT_FALSE(clipboard.hasFormat(platform::ClipboardFormat::Marker));
    list(*form)->setCurrentIndex(form->TextClips().index(0, 0));
    form->pageTextClips->mTextClipCopy->trigger();
    EXPECT_TRUE(clipboard.hasFormat(platform::ClipboardFormat::RichText));
    EXPECT_TRUE(clipboard.hasFormat(platform::ClipboardFormat::Marker));
    EXPECT_EQ(clipboard.text(), "rich");
    // Unlike F5, the menu copy leaves the window shown.
    EXPECT_TRUE(form->isVisible());
}

TEST_F(TextClipListInTheWindow, ALockedClipboardIsReportedAndCopiesNothing)
{
    ASSERT_TRUE(QDir().mkpath(clipFolder()));
    writeClip("a.txt", "text", Day);
    auto form = startListed();
    // The next five clipboard openings fail; the copy gives up with one message and puts nothing
    // on the clipboard.
    clipboard.failNextOpens(5);
    form->CopyTextClipToClipboard();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown.first().text, "Clipboard Access Error 3");
    EXPECT_FALSE(clipboard.hasFormat(platform::ClipboardFormat::Text));
}

TEST_F(TextClipListInTheWindow, ThePopupMenuFollowsTheSelection)
{
    ASSERT_TRUE(QDir().mkpath(clipFolder()));
    writeClip("a.txt", "text", Day);
    auto form = startListed();
    list(*form)->selectionModel()->clear();
    // Emitted directly, so the page readies and pops up its menu as for a right click.
    emit list(*form)->customContextMenuRequested({1, 1});
    EXPECT_FALSE(form->pageTextClips->mTextClipCopy->isEnabled());
    EXPECT_FALSE(form->pageTextClips->mDeleteSelTextClip->isEnabled());
    EXPECT_TRUE(form->pageTextClips->mClearTextClips->isEnabled());
    // Closes the menu the request opened.
    form->pageTextClips->pmTextClips->hide();
}

// A clip whose name is not valid UTF-8 cannot be reached through the toolkit: the
// listing says how many there are and why, once.
TEST_F(TextClipListInTheWindow, ClipsWhoseNamesAreNotUtf8AreToldOf)
{
    ASSERT_TRUE(QDir().mkpath(clipFolder()));
    writeClip("good.txt", TextClipContent({"Good", "D", "P", ""}, "good"), Day);
    // Created with open on raw bytes; two names have clip extensions, .txt and .RTF, and one does
    // not.
    for (const QByteArray& name : {QByteArray("bad\xff.txt"), QByteArray("worse\xfe\xff.RTF"), QByteArray("other\xff.png")}) {
        const int made = ::open((QFile::encodeName(clipFolder()) + name).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(made, 0);
        ::close(made);
    }
    auto form = startListed();
    EXPECT_EQ(form->TextClips().rowCount(), 1);
    ASSERT_EQ(dialogs.shown.size(), 1);
    // Two, not three: the .png is no clip file, bad name or not.
    EXPECT_TRUE(dialogs.shown[0].text.startsWith("2 clip files in")) << dialogs.shown[0].text.toStdString();
    EXPECT_TRUE(dialogs.shown[0].text.contains("not valid UTF-8"));
}

// Odd files among the clips, each alone in the list: selecting it, copying it and F5
// say why it cannot be read, and the window stays where it was.
TEST_F(TextClipListInTheWindow, EachActionOnAClipThatCannotBeReadSaysWhyAndTheWindowStays)
{
    // When passesFileModes() holds, the test returns runBoundByFileModes() and skips the cases
    // below.
    if (passesFileModes())
        return runBoundByFileModes();
    const auto socketAt = [](const QString& path) {
        const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // The address is zeroed and the copy leaves at least the last byte of sun_path, so the
        // path stays zero-terminated.
        std::memcpy(address.sun_path, name.constData(), std::min<size_t>(name.size(), sizeof address.sun_path - 1));
        // Binding makes a socket file at the path, which stays after the socket is closed.
        const bool bound = ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(socket);
        return bound;
    };
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        const char* reason;
    } cases[] = {
        {"fifo.txt", makeTestFifo, "Not a regular file."},
        {"socket.txt", socketAt, "Not a regular file."},
        {"device.txt", [](const QString& path) { return QFile::link("/dev/zero", path); }, "Not a regular file."},
        {"nowhere.txt", [](const QString& path) { return QFile::link(path + ".gone", path); }, "No such file or directory"},
        {"loop.txt", [](const QString& path) { return QFile::link(path, path); }, "Too many levels of symbolic links"},
        {"unreadable.txt",
         [](const QString& path) { return writeTestFile(path, "secret") && QFile::setPermissions(path, {}); },
         "Permission denied"},
    };
    // Each case gets a fresh folder holding only its file, and a fresh window.
    for (const auto& odd : cases) {
        SCOPED_TRACE(odd.name);
        QDir(clipFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(clipFolder()));
        ASSERT_TRUE(odd.make(clipFolder() + odd.name));
        dialogs.shown.clear();
        auto form = startListed();
        form->show();
        form->pagerHistory->setCurrentWidget(form->pageTextClips);
        ASSERT_EQ(form->TextClips().rowCount(), 1);
        // Waits up to 5 s for the count, then needs exactly that many messages, the last ending
        // with this case's reason.
        const auto saysWhy = [&](int messages) {
            return QTest::qWaitFor([&] { return dialogs.shown.size() >= messages; }, 5000)
                   && dialogs.shown.size() == messages && dialogs.shown.last().text.endsWith(odd.reason);
        };
        // Selected: the editor tells why it shows nothing.
        list(*form)->setCurrentIndex(form->TextClips().index(0, 0));
        EXPECT_TRUE(saysWhy(1)) << (dialogs.shown.isEmpty() ? "" : dialogs.shown.last().text.toStdString());
        // Copied, and copied with F5.
        form->pageTextClips->mTextClipCopy->trigger();
        EXPECT_TRUE(saysWhy(2));
        list(*form)->setFocus();
        // keyClick sends both press and release, so F5 acts once.
        QTest::keyClick(list(*form), Qt::Key_F5);
        EXPECT_TRUE(saysWhy(3));
        QTest::qWait(50);
        // An F5 that failed must not minimize the window.
        EXPECT_TRUE(form->isVisible() && !form->isMinimized());
        EXPECT_FALSE(clipboard.hasFormat(platform::ClipboardFormat::Text));
        // Closes this window before the next case clears the folder.
        terminate(*form);
    }
}

TEST_F(TextClipListInTheWindow, DeleteAsksAndDeletesTheFile)
{
    ASSERT_TRUE(QDir().mkpath(clipFolder()));
    writeClip("a.txt", "text", Day);
    auto form = startListed();
    // The first Delete is answered Cancel, so the file must stay.
    dialogs.answers = {platform::DialogButton::Cancel};
    QTest::keyClick(list(*form), Qt::Key_Delete);
    EXPECT_TRUE(QFile::exists(clipFolder() + "a.txt"));
    dialogs.answers = {platform::DialogButton::Yes};
    QTest::keyClick(list(*form), Qt::Key_Delete);
    EXPECT_FALSE(QFile::exists(clipFolder() + "a.txt"));
    // Both questions are counted; the second has the expected text and the Yes and Cancel buttons.
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown.at(1).text, "Delete the selected Text Clip?");
    EXPECT_EQ(dialogs.shown.at(1).buttons, (platform::DialogButtons{platform::DialogButton::Yes, platform::DialogButton::Cancel}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->TextClips().rowCount() == 0; }, 3000));
}

TEST_F(TextClipListInTheWindow, DeletingAClipThatWentMeanwhileSaysSo)
{
    ASSERT_TRUE(QDir().mkpath(clipFolder()));
    writeClip("a.txt", "text", Day);
    auto form = startListed();
    // Removed with no event processing before the delete, so the row is still there and selected
    // when the delete runs.
    ASSERT_TRUE(QFile::remove(clipFolder() + "a.txt"));
    dialogs.answers = {platform::DialogButton::Yes};
    form->pageTextClips->mDeleteSelTextClip->trigger();
    // The question, then the message that the file is missing.
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown.at(1).text, "The Text Clip file does not exist.");
}

TEST_F(TextClipListInTheWindow, TheSelectedClipIsShownAndUnsavedEditsKeepItSelected)
{
    auto form = startWithTwoClips();
    TextClipEditor* const editor = form->pageTextClips->textEditor;

    TJamFileList* const rows = list(*form);
    // Row 1 is older.txt, newer being first.
    rows->selectionModel()->setCurrentIndex(form->TextClips().index(1, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(editor->ShownTextClip(), clipFolder() + "older.txt");
    EXPECT_EQ(editor->RVE->toPlainText(), "older text");

    editor->RVE->setFocus();
    QTest::keyClicks(editor->RVE, " edited");
    ASSERT_TRUE(editor->IsModified());
    // A new clip arrives while the edit is unsaved: it lists first, but the selection and the
    // editor stay on older.
    ASSERT_TRUE(writeTestFile(clipFolder() + "fresh.txt", TextClipContent({"Fresh", "D", "P", ""}, "fresh")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->TextClips().rowCount() == 3; }, 3000));
    EXPECT_EQ(form->TextClips().Row(0).caption, "Fresh");
    EXPECT_EQ(rows->selectedPaths(), QStringList{clipFolder() + "older.txt"});
    EXPECT_EQ(editor->ShownTextClip(), clipFolder() + "older.txt");
    EXPECT_TRUE(editor->IsModified());
    EXPECT_TRUE(editor->RVE->toPlainText().contains("older text edited"));
}

TEST_F(TextClipListInTheWindow, CopyF5AndCtrlCTakeTheUnsavedEditsOfTheClipOnShow)
{
    ASSERT_TRUE(QDir().mkpath(clipFolder()));
    writeClip("plain.txt", TextClipContent({"P", "D", "P", ""}, "typo tekst"), Day);
    // The rich clip is newer, so it is the one shown first.
    writeClip("rich.rtf", "{\\rtf1 {\\b rich} tekst}", Day.addSecs(60));
    auto form = startListed();
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->pagerHistory->setCurrentWidget(form->pageTextClips);
    TextClipEditor* const editor = form->pageTextClips->textEditor;
    const auto edit = [&] {
        TypeFixedAtTheEnd(editor);
        list(*form)->setFocus();
    };

    ASSERT_EQ(editor->ShownTextClip(), clipFolder() + "rich.rtf");
    edit();
    // The copy takes the editor's text, typed but not saved, in both plain and rich formats, and
    // leaves the edit unsaved.
    form->pageTextClips->btnCopy->click();
    EXPECT_EQ(clipboard.text(), "rich tekst fixed");
    EXPECT_TRUE(clipboard.richText().contains("fixed"));
    EXPECT_TRUE(clipboard.hasFormat(platform::ClipboardFormat::Marker));
    EXPECT_TRUE(editor->IsModified());

    clipboard.clear();
    list(*form)->selectionModel()->setCurrentIndex(form->TextClips().index(1, 0),
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_EQ(editor->ShownTextClip(), clipFolder() + "plain.txt");
    edit();
    // Ctrl+C on the list and F5 below copy the same unsaved text.
    QTest::keyClick(list(*form), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard.text(), "typo tekst fixed");
    EXPECT_TRUE(clipboard.hasFormat(platform::ClipboardFormat::Marker));
    clipboard.clear();
    QTest::keyClick(list(*form), Qt::Key_F5);
    EXPECT_EQ(clipboard.text(), "typo tekst fixed");
    EXPECT_TRUE(clipboard.hasFormat(platform::ClipboardFormat::Marker));
    // Nothing was saved.
    EXPECT_TRUE(readTestFile(clipFolder() + "plain.txt").endsWith("typo tekst"));
}

TEST_F(TextClipListInTheWindow, ANewCaptionKeepsTheUnsavedEditsOnShowAndTheCopyTakesThem)
{
    ASSERT_TRUE(QDir().mkpath(clipFolder()));
    const QString path = clipFolder() + "clip.txt";
    writeClip("clip.txt", TextClipContent({"Old caption", "D", "P", ""}, "typo tekst"), Day);
    auto form = startListed();
    form->show();
    form->pagerHistory->setCurrentWidget(form->pageTextClips);
    TextClipEditor* const editor = form->pageTextClips->textEditor;
    ASSERT_EQ(editor->ShownTextClip(), path);
    ASSERT_NO_FATAL_FAILURE(TypeFixedAtTheEnd(editor));

    ChangeCaptionTo(*form, "A new caption");
    // The caption change rewrites the file at once.
    ASSERT_TRUE(readTestFile(path).contains("A new caption"));
    EXPECT_EQ(form->TextClips().Row(0).caption, "A new caption");
    // The folder watcher has seen the rewrite once the row holds the new file's size.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return form->TextClips().rowCount() == 1 && form->TextClips().Row(0).size == QFileInfo(path).size(); },
        3000));
    EXPECT_EQ(form->TextClips().Row(0).caption, "A new caption");
    EXPECT_EQ(list(*form)->selectedPaths(), QStringList{path});
    EXPECT_EQ(editor->ShownTextClip(), path);
    // The edit outlives both the rewrite and the folder's report of it.
    EXPECT_TRUE(editor->IsModified());
    EXPECT_EQ(editor->RVE->toPlainText(), "typo tekst fixed");

    form->CopyTextClipToClipboard();
    EXPECT_EQ(clipboard.text(), "typo tekst fixed");
    EXPECT_TRUE(clipboard.hasFormat(platform::ClipboardFormat::Marker));
}

TEST_F(TextClipListInTheWindow, ACopyOfABigClipThatStillLoadsTakesItsWholeText)
{
    ASSERT_TRUE(QDir().mkpath(clipFolder()));
    const QByteArray body = BigPlainClipBody();
    writeClip("big.txt", TextClipContent({"Big", "D", "P", ""}, body), Day);
    auto form = startListed();
    form->pagerHistory->setCurrentWidget(form->pageTextClips);
    form->show();
    TextClipEditor* const editor = form->pageTextClips->textEditor;
    ASSERT_EQ(editor->ShownTextClip(), clipFolder() + "big.txt");
    // The copy is asked for while the editor is still loading the clip.
    ASSERT_TRUE(editor->IsLoading());
    form->CopyTextClipToClipboard();
    // Read beside the window, as any big clip's copy.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !clipboard.text().isEmpty(); }, 10000));
    // The whole body, CRLF turned into LF, and not only what the editor had loaded so far.
    EXPECT_EQ(clipboard.text(), QString::fromLatin1(body).replace("\r\n", "\n"));
    EXPECT_TRUE(clipboard.hasFormat(platform::ClipboardFormat::Marker));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// The window on the Text Clips page showing a big rich clip, read whole.
class BigRichClipInTheWindow : public TextClipListInTheWindow {
protected:
    void SetUp() override
    {
        TextClipListInTheWindow::SetUp();
        ASSERT_TRUE(QDir().mkpath(clipFolder()));
        // A title in the info group, then paragraphs until the text is over twice InlineBytes,
        // then the end.
        QByteArray rich = "{\\rtf1{\\info{\\title " + RtfTitleTag("Old caption").toLatin1() + "}}\r\n";
        while (rich.size() <= 2 * TextClipLoad::InlineBytes)
            rich += "a paragraph of a big rich clip\\par\r\n";
        rich += "the end}";
        writeClip("big.rtf", rich, Day);
        form = startListed();
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->pagerHistory->setCurrentWidget(form->pageTextClips);
        editor = form->pageTextClips->textEditor;
        ASSERT_EQ(editor->ShownTextClip(), path);
        // Loading goes on after the clip is first shown; every test here starts from a fully
        // loaded editor.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->IsLoading(); }, 30000));
    }

    // Types at the end of the clip and starts its save (which a held worker keeps
    // from being written).
    void EditAndStartSaving()
    {
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_NO_FATAL_FAILURE(TypeFixedAtTheEnd(editor));
        // Painting a big window would wait for the held worker.
        form->hide();
        editor->mSaveTextClipClick();
        ASSERT_TRUE(editor->IsSaving());
    }

    // Path of the clip every test here works on.
    const QString path = clipFolder() + "big.rtf";
    std::unique_ptr<TformOrbek> form;
    TextClipEditor* editor = nullptr;
};

// A save of a big clip runs on a worker: a new caption given meanwhile is written
// after it, into what it wrote, and a delete waits for it too.
TEST_F(BigRichClipInTheWindow, ACaptionChangeOrDeleteDuringItsSaveKeepsTheSavedEdit)
{
    {
        // Workers are held until Release is called below.
        HeldWorker workers;
        EditAndStartSaving();
        ChangeCaptionTo(*form, "A new caption");
        workers.Release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->IsSaving(); }, 30000));
    }
    const QByteArray written = readTestFile(path);
    // The file holds both the new title and the edit.
    EXPECT_TRUE(written.contains(RtfTitleTag("A new caption").toLatin1()));
    EXPECT_TRUE(written.contains("the end fixed"));
    EXPECT_FALSE(editor->IsModified());
    // No message: neither the save nor the caption change failed.
    EXPECT_TRUE(dialogs.shown.isEmpty());

    {
        HeldWorker workers;
        EditAndStartSaving();
        dialogs.answers = {platform::DialogButton::Yes};
        // The delete is confirmed while the save is still held.
        QTest::keyClick(list(*form), Qt::Key_Delete);
        workers.Release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->IsSaving(); }, 30000));
    }
    EXPECT_FALSE(QFile::exists(path));
    // The question alone: no save failed on a clip that went.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown.first().text, "Delete the selected Text Clip?");
}

TEST_F(BigRichClipInTheWindow, ItsCopyFromTheListIsMadeBesideTheWindowAndANewerCopyWins)
{
    // Painting a big window would wait for the held worker.
    form->hide();
    {
        HeldWorker workers;
        form->CopyTextClipToClipboard();
        QTest::qWait(50);
        // Still held, so the clipboard cannot yet have the end of the clip.
        EXPECT_FALSE(clipboard.text().contains("the end")) << "read on a worker";
        workers.Release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return clipboard.text().endsWith("the end"); }, 10000))
            << clipboard.text().right(100).toStdString();
    }
    {
        HeldWorker workers;
        form->CopyTextClipToClipboard();
        // Edits the document directly, so the second copy has an edited text to take.
        QTextCursor end(editor->RVE->document());
        end.movePosition(QTextCursor::End);
        end.insertText(" fixed");
        ASSERT_TRUE(editor->IsModified());
        // The edited document is turned into the clipboard's formats on a worker too.
        form->CopyTextClipToClipboard();
        QTest::qWait(50);
        EXPECT_FALSE(clipboard.text().endsWith("the end fixed")) << "made on a worker";
        workers.Release();
    }
    // Waits for both held copies and gives their results time to come back to the window's thread;
    // whichever finishes last, the text of the later request must be on the clipboard.
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(100);
    EXPECT_TRUE(clipboard.text().endsWith("the end fixed")) << "the older copy came too late";
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(BigRichClipInTheWindow, ACaptionChangedDuringItsSaveIsWrittenWhenTheWindowGoesFirst)
{
    {
        HeldWorker workers;
        EditAndStartSaving();
        ChangeCaptionTo(*form, "A new caption");
        workers.Release();
        // The window is destroyed right after the release, while the save may still run; the
        // caption change must still reach the file.
        form.reset();
    }
    // Waits for the pool so the file is complete before it is read.
    QThreadPool::globalInstance()->waitForDone();
    const QByteArray written = readTestFile(path);
    EXPECT_TRUE(written.contains(RtfTitleTag("A new caption").toLatin1()));
    EXPECT_TRUE(written.contains("the end fixed"));
}

TEST_F(TextClipListInTheWindow, SavingTheShownClipRefreshesItsRowWithoutReadingItAgain)
{
    auto form = startWithTwoClips();
    TextClipEditor* const editor = form->pageTextClips->textEditor;
    TJamFileList* const rows = list(*form);
    rows->selectionModel()->setCurrentIndex(form->TextClips().index(1, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_EQ(editor->ShownTextClip(), clipFolder() + "older.txt");

    editor->RVE->setFocus();
    QTest::keyClicks(editor->RVE, " edited");
    // Caret position after typing, which the save must not move.
    const int caret = editor->RVE->textCursor().position();
    // A re-show of the clip would emit this; the save must not cause one.
    QSignalSpy shownAgain(editor, &TextClipEditor::shownClipChanged);
    const qint64 sizeBefore = form->TextClips().Row(1).size;
    editor->mSaveTextClipClick();
    // The folder's change comes back to the list: the row now tells the new size.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Waits for the folder's report: the row's size changes once the saved file is seen.
            const int row = rows->rowOfPath(clipFolder() + "older.txt");
            return row >= 0 && form->TextClips().Row(row).size != sizeBefore;
        },
        5000));
    // Leaves time for a late re-show to appear.
    QTest::qWait(200);
    EXPECT_EQ(shownAgain.size(), 0);
    EXPECT_EQ(editor->ShownTextClip(), clipFolder() + "older.txt");
    EXPECT_EQ(editor->RVE->textCursor().position(), caret);
    EXPECT_FALSE(editor->IsModified());
}

TEST_F(TextClipListInTheWindow, ListingAgainWhileListingGivesEachClipOnce)
{
    // A limit of 1000 fits the 999 files plus newest, so none is purged.
    writeSettings("[General]\r\nMaxTextClips=1000\r\n");
    ASSERT_TRUE(QDir().mkpath(clipFolder()));
    for (int i = 0; i < 999; ++i)
        ASSERT_TRUE(writeTestFile(clipFolder() + QString("clip %1.txt").arg(i), "text"));
    writeClip("newest.txt", "newest", QDateTime::currentDateTime().addSecs(60));
    auto form = start();
    // Two reloads while the first listing may still run; the result must hold each clip once.
    form->ReloadTextClipList();
    form->ReloadTextClipList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->state().TextListingDone; }, 10000));
    // 999 + 1 = 1000 rows, with no duplicates.
    EXPECT_EQ(form->TextClips().rowCount(), 1000);
    EXPECT_EQ(form->TextClips().Row(0).caption, "newest");
    EXPECT_EQ(tabText(*form), "1000 Text Clips");
}

TEST_F(TextClipListInTheWindow, ListingAgainDropsASearchThatReadTheOldList)
{
    ASSERT_TRUE(QDir().mkpath(clipFolder()));
    writeClip("older.txt", "the needle", Day);
    writeClip("newer.txt", "hay", Day.addSecs(60));
    auto form = startListed();
    TextClipSearch* const search = form->pageTextClips->textClipSearch;
    QSignalSpy finished(search, &TextClipSearch::searchFinished);
    form->pageTextClips->edtSearchInClips->setText("needle");
    // The search starts on the old list, and the reload right after must drop it.
    search->SearchInsideTextClips(false);
    form->ReloadTextClipList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->state().TextListingDone && !search->IsSearching(); }, 5000));
    QCoreApplication::processEvents();
    // The dropped search reports no finish; the search field is cleared and the newest clip
    // selected again.
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_EQ(list(*form)->selectedPaths(), QStringList{clipFolder() + "newer.txt"});
    EXPECT_TRUE(form->pageTextClips->edtSearchInClips->text().isEmpty());
}


// ---- Rows whose files went ----

class GoneClipsInTheWindow : public TextClipListInTheWindow {
protected:
    // Three clips listed, the newest selected and shown, in the window in front.
    std::unique_ptr<TformOrbek> startWithThreeClips()
    {
        EXPECT_TRUE(QDir().mkpath(clipFolder()));
        // Written at Day, Day + 60 s and Day + 120 s, so newest lists first.
        const QStringList names{"oldest", "middle", "newest"};
        for (int clip = 0; clip < names.size(); ++clip)
            writeClip(names[clip] + ".txt", TextClipContent({names[clip], "D", "P", ""}, names[clip] + " text"),
                      Day.addSecs(60 * clip));
        auto form = startListed();
        form->show();
        form->pagerHistory->setCurrentWidget(form->pageTextClips);
        // Made active and the list focused, so focus changes in the tests go to the list.
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        list(*form)->setFocus();
        EXPECT_EQ(form->pageTextClips->textEditor->ShownTextClip(), clipFolder() + "newest.txt");
        return form;
    }
};

// The two questions answered, the focus comes back to the list, as a window manager
// gives it back, before the deletions reach the list: no row is selected again, and
// no clip read that is gone.
TEST_F(GoneClipsInTheWindow, ClearingTheWholeListAsTheFocusComesBackLeavesItEmptyWithoutAMessage)
{
    auto form = startWithThreeClips();
    // Clearing asks two questions, both answered Yes.
    dialogs.answers = {platform::DialogButton::Yes, platform::DialogButton::Yes};
    form->pageTextClips->mClearTextClips->trigger();
    // Focus leaves the list and comes back before the deletions are reported.
    form->pageTextClips->edtSearchInClips->setFocus();
    list(*form)->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->TextClips().rowCount() == 0; }, 3000));
    // Leaves time for a late selection or read of a gone clip to show a message.
    QTest::qWait(200);
    EXPECT_EQ(dialogs.shown.size(), 2);
    EXPECT_TRUE(list(*form)->selectedPaths().isEmpty());
    EXPECT_TRUE(form->pageTextClips->textEditor->ShownTextClip().isEmpty());
}

// Another program removes the clips together, the one on show among them: none that
// is gone is selected and read on the way.
TEST_F(GoneClipsInTheWindow, ClipsRemovedTogetherByAnotherProgramLeaveNoRowAndNoMessage)
{
    auto form = startWithThreeClips();
    // Removed newest first, the clip on show before the others.
    for (const char* name : {"newest.txt", "middle.txt", "oldest.txt"})
        ASSERT_TRUE(QFile::remove(clipFolder() + name));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->TextClips().rowCount() == 0; }, 3000));
    // Leaves time for a late selection or read of a gone clip to show a message.
    QTest::qWait(200);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(form->pageTextClips->textEditor->ShownTextClip().isEmpty());
}

// ---- Unsaved edits outlive what happens to the clip's file ----

class EditedClipInTheWindow : public TextClipListInTheWindow {
protected:
    // The older of two clips selected and edited.
    std::unique_ptr<TformOrbek> startEditingTheOlderClip()
    {
        auto form = startWithTwoClips();
        select(*form, older());
        TypeFixedAtTheEnd(form->pageTextClips->textEditor);
        return form;
    }

    QString older() const { return clipFolder() + "older.txt"; }
    QString newer() const { return clipFolder() + "newer.txt"; }

    static void select(TformOrbek& form, const QString& path)
    {
        const int row = list(form)->rowOfPath(path);
        ASSERT_GE(row, 0);
        list(form)->selectionModel()->setCurrentIndex(form.TextClips().index(row, 0),
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
};

TEST_F(EditedClipInTheWindow, AFileRemovedByAnotherProgramKeepsTheEditsAndSaveWritesTheClipAgain)
{
    auto form = startEditingTheOlderClip();
    TextClipEditor* const editor = form->pageTextClips->textEditor;
    // Removed with the edit unsaved: the row and the edit stay, and the editor marks the file as
    // gone.
    ASSERT_TRUE(QFile::remove(older()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->ShowsClipFileGone(); }, 3000));
    EXPECT_EQ(list(*form)->selectedPaths(), QStringList{older()});
    EXPECT_EQ(form->TextClips().rowCount(), 2);
    EXPECT_EQ(editor->RVE->toPlainText(), "older text fixed");
    EXPECT_TRUE(editor->IsModified());
    // Save stays enabled so the edit can be written back.
    EXPECT_TRUE(editor->mSaveTextClip->isEnabled());

    QTest::keyClick(list(*form), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    // A save writes a UTF-8 byte-order mark, the header and the text with a trailing CRLF.
    EXPECT_EQ(readTestFile(older()), "\xEF\xBB\xBF" + TextClipContent({"Older", "D", "P", ""}, "older text fixed\r\n"));
    EXPECT_FALSE(editor->ShowsClipFileGone());
    // Its file back, the row tells what the file says.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const int row = list(*form)->rowOfPath(older());
            return row >= 0 && form->TextClips().Row(row).size == QFileInfo(older()).size();
        },
        3000));
    // Time for a second report from the folder that could add a duplicate row.
    QTest::qWait(200);
    EXPECT_EQ(form->TextClips().rowCount(), 2);
    EXPECT_EQ(list(*form)->selectedPaths(), QStringList{older()});
}

// Another program's file under the edited clip's name: written in place, put there
// after the clip's file went, or another clip's file renamed onto it then. The editor
// keeps the edit and says so at once; Save leaves that file byte for byte and writes
// the edit as a clip of its own beside it, and both are listed.
struct ForeignFileInTheWindow {
    // Name of the case, used for its printout and test name.
    const char* name;
    // Whether older.txt is removed, and the editor shows it gone, before the other file appears
    // there.
    bool clipFileWentFirst;
    bool newerRenamedOntoIt;  // else a new file is written there
    // Rows once both files are listed: 3 when the foreign file is new, beside newer and the edit's
    // copy; 2 when newer was renamed onto older, leaving only older and the copy.
    int rowsAfterSave;
};

void PrintTo(const ForeignFileInTheWindow& c, std::ostream* out)
{
    *out << c.name;
}

class EditedClipAnotherProgramWrote : public EditedClipInTheWindow,
                                      public ::testing::WithParamInterface<ForeignFileInTheWindow> {};

TEST_P(EditedClipAnotherProgramWrote, StaysByteForByteAndTheEditIsListedAsAClipOfItsOwn)
{
    const ForeignFileInTheWindow& c = GetParam();
    auto form = startEditingTheOlderClip();
    TextClipEditor* const editor = form->pageTextClips->textEditor;
    if (c.clipFileWentFirst) {
        ASSERT_TRUE(QFile::remove(older()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->ShowsClipFileGone(); }, 3000));
    }
    QByteArray foreign = TextClipContent({"Other", "D2", "P2", ""}, "IMPORTANT TEXT FROM THE OTHER PROGRAM");
    if (c.newerRenamedOntoIt) {
        // The expected bytes become newer's own, which the rename carries to older.txt.
        foreign = readTestFile(newer());
        ASSERT_TRUE(QFile::rename(newer(), older()));
    } else {
        ASSERT_TRUE(writeTestFile(older(), foreign));
    }
    // The editor notices the changed file and keeps the edit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->ShowsClipFileChanged(); }, 3000));
    EXPECT_EQ(editor->RVE->toPlainText(), "older text fixed");
    EXPECT_TRUE(editor->IsModified());

    QTest::keyClick(list(*form), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(readTestFile(older()), foreign);
    // The edit goes to a new name formed from the clip's name with , Copy 1 added.
    const QString own = clipFolder() + "older, Copy 1.txt";
    EXPECT_EQ(readTestFile(own), "\xEF\xBB\xBF" + TextClipContent({"Older", "D", "P", ""}, "older text fixed\r\n"));
    EXPECT_EQ(editor->ShownTextClip(), own);
    EXPECT_FALSE(editor->ShowsClipFileChanged());
    const auto captionOf = [&](const QString& path) {
        const int row = list(*form)->rowOfPath(path);
        return row >= 0 ? form->TextClips().Row(row).caption : QString();
    };
    // The foreign file's row takes its own caption: Newer from the renamed clip, otherwise Other.
    const QString otherCaption = c.newerRenamedOntoIt ? "Newer" : "Other";
    EXPECT_TRUE(QTest::qWaitFor([&] { return captionOf(own) == "Older" && captionOf(older()) == otherCaption; }, 3000));
    // Time for late reports from the folder before the rows are counted.
    QTest::qWait(200);
    EXPECT_EQ(form->TextClips().rowCount(), c.rowsAfterSave);
    EXPECT_EQ(list(*form)->selectedPaths(), QStringList{own});
    EXPECT_EQ(readTestFile(older()), foreign);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, EditedClipAnotherProgramWrote,
                         ::testing::Values(ForeignFileInTheWindow{"RewrittenInPlace", false, false, 3},
                                           ForeignFileInTheWindow{"NewFileAfterItWent", true, false, 3},
                                           ForeignFileInTheWindow{"AnotherClipRenamedOntoItAfterItWent", true, true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditedClipInTheWindow, SaveAfterTheHistoryFolderWentWritesTheClipAgain)
{
    auto form = startEditingTheOlderClip();
    TextClipEditor* const editor = form->pageTextClips->textEditor;
    // Removes the history folder with the clip folder inside it.
    ASSERT_TRUE(QDir(programFolder() + "history").removeRecursively());
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->ShowsClipFileGone(); }, 3000));

    QTest::keyClick(list(*form), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(readTestFile(older()), "\xEF\xBB\xBF" + TextClipContent({"Older", "D", "P", ""}, "older text fixed\r\n"));
    // The save recreates both folders, each with mode 0700.
    EXPECT_EQ(fileModeOf(programFolder() + "history"), 0700u);
    EXPECT_EQ(fileModeOf(clipFolder()), 0700u);
    EXPECT_FALSE(editor->ShowsClipFileGone());
    EXPECT_FALSE(editor->IsModified());
    EXPECT_EQ(list(*form)->selectedPaths(), QStringList{older()});
}

TEST_F(EditedClipInTheWindow, LeavingAClipWhoseFileWentDropsItsRow)
{
    auto form = startEditingTheOlderClip();
    ASSERT_TRUE(QFile::remove(older()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->pageTextClips->textEditor->ShowsClipFileGone(); }, 3000));
    select(*form, newer());
    // Selecting another clip drops the gone clip's row and its edit; the file is not written back.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->TextClips().rowCount() == 1; }, 3000));
    EXPECT_EQ(form->pageTextClips->textEditor->ShownTextClip(), newer());
    EXPECT_FALSE(QFileInfo::exists(older()));
}

TEST_F(EditedClipInTheWindow, AFileRemovedWithoutEditsTakesItsRowAndEmptiesTheEditor)
{
    auto form = startWithTwoClips();
    select(*form, older());
    ASSERT_TRUE(QFile::remove(older()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->TextClips().rowCount() == 1; }, 3000));
    // With no edit to keep, the editor no longer shows the removed clip and does not report it
    // gone.
    EXPECT_NE(form->pageTextClips->textEditor->ShownTextClip(), older());
    EXPECT_FALSE(form->pageTextClips->textEditor->ShowsClipFileGone());
}

TEST_F(EditedClipInTheWindow, AFileRenamedByAnotherProgramIsFollowedWithTheEdits)
{
    auto form = startEditingTheOlderClip();
    TextClipEditor* const editor = form->pageTextClips->textEditor;
    const QString renamed = clipFolder() + "renamed.txt";
    ASSERT_TRUE(QFile::rename(older(), renamed));
    // The rename is followed: the editor and the selection move to the new name with the edit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->ShownTextClip() == renamed; }, 3000));
    EXPECT_EQ(list(*form)->selectedPaths(), QStringList{renamed});
    EXPECT_EQ(form->TextClips().rowCount(), 2);
    EXPECT_TRUE(editor->IsModified());
    EXPECT_FALSE(editor->ShowsClipFileGone());
    editor->mSaveTextClipClick();
    // Save writes under the new name and does not recreate the old one.
    EXPECT_TRUE(readTestFile(renamed).endsWith("older text fixed\r\n"));
    EXPECT_FALSE(QFileInfo::exists(older()));
}

TEST_F(EditedClipInTheWindow, AFileRewrittenByAnotherProgramIsReadAnewUnlessItHoldsEdits)
{
    auto form = startWithTwoClips();
    TextClipEditor* const editor = form->pageTextClips->textEditor;
    select(*form, older());
    ASSERT_EQ(editor->RVE->toPlainText(), "older text");
    const auto rowTellsTheFile = [&] {
        const int row = list(*form)->rowOfPath(older());
        return row >= 0 && form->TextClips().Row(row).size == QFileInfo(older()).size();
    };
    // Its own rewrite is no text of another program's.
    QSignalSpy shownAgain(editor, &TextClipEditor::shownClipChanged);
    ChangeCaptionTo(*form, "A new caption");
    ASSERT_TRUE(QTest::qWaitFor(rowTellsTheFile, 3000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(shownAgain.isEmpty());

    // Written by another program: what the editor shows, and would save, is that text.
    ASSERT_TRUE(writeTestFile(older(), TextClipContent({"Older", "D", "P", ""}, "rewritten elsewhere")));
    // With no edit, another program's rewrite is read into the editor again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->RVE->toPlainText() == "rewritten elsewhere"; }, 3000));
    EXPECT_FALSE(editor->IsModified());

    TypeFixedAtTheEnd(editor);
    ASSERT_TRUE(writeTestFile(older(), TextClipContent({"Older", "D", "P", ""}, "and again")));
    shownAgain.clear();
    // With an edit, the rewrite updates the row but the editor keeps its text and does not
    // re-show.
    ASSERT_TRUE(QTest::qWaitFor(rowTellsTheFile, 3000));
    EXPECT_EQ(editor->RVE->toPlainText(), "rewritten elsewhere fixed");
    EXPECT_TRUE(editor->IsModified());
    EXPECT_TRUE(shownAgain.isEmpty());
}

TEST_F(EditedClipInTheWindow, ThePurgeSparesTheEditedClipAndTakesTheNextOldest)
{
    // A limit of 10 with 10 clips listed: the next arrival makes 11, so one must go.
    writeSettings("[General]\r\nMaxTextClips=10\r\n");
    ASSERT_TRUE(QDir().mkpath(clipFolder()));
    for (int i = 0; i < 10; ++i)
        writeClip(QString("clip %1.txt").arg(i), TextClipContent({"C", "D", "P", ""}, "text"), Day.addSecs(60 * i));
    auto form = startListed();
    form->show();
    select(*form, clipFolder() + "clip 0.txt");
    TextClipEditor* const editor = form->pageTextClips->textEditor;
    TypeFixedAtTheEnd(editor);

    writeClip("new.txt", "a new clip", QDateTime::currentDateTime());
    // clip 0 is oldest but holds the edit, so clip 1, the next oldest, is deleted instead and the
    // list ends at 10 rows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(clipFolder() + "clip 1.txt"); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->TextClips().rowCount() == 10; }, 3000));
    EXPECT_TRUE(QFileInfo::exists(clipFolder() + "clip 0.txt"));
    EXPECT_EQ(list(*form)->selectedPaths(), QStringList{clipFolder() + "clip 0.txt"});
    EXPECT_EQ(editor->ShownTextClip(), clipFolder() + "clip 0.txt");
    EXPECT_TRUE(editor->IsModified());
    EXPECT_FALSE(editor->ShowsClipFileGone());
    // Saving rewrites clip 0 and gives it a new modification time.
    editor->mSaveTextClipClick();
    EXPECT_TRUE(readTestFile(clipFolder() + "clip 0.txt").endsWith("text fixed\r\n"));

    // Without edits, the oldest goes.
    writeClip("newest.txt", "another clip", QDateTime::currentDateTime().addSecs(5));
    // The oldest is now clip 2: clip 1 went before and clip 0 was just rewritten.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(clipFolder() + "clip 2.txt"); }, 3000));
}

TEST_F(EditedClipInTheWindow, ANewListingOfTheFolderKeepsTheEditsAndTheirClip)
{
    auto form = startEditingTheOlderClip();
    TextClipEditor* const editor = form->pageTextClips->textEditor;
    // A reload lists the folder anew; the edited clip keeps its selection and its edit.
    form->ReloadTextClipList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->state().TextListingDone; }, 5000));
    EXPECT_EQ(list(*form)->selectedPaths(), QStringList{older()});
    EXPECT_EQ(editor->RVE->toPlainText(), "older text fixed");
    EXPECT_TRUE(editor->IsModified());

    // Its file gone by the time of the next listing: listed all the same.
    ASSERT_TRUE(QFile::remove(older()));
    // older.txt no longer exists but stays listed and selected, shown as gone.
    form->ReloadTextClipList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->state().TextListingDone; }, 5000));
    EXPECT_EQ(list(*form)->selectedPaths(), QStringList{older()});
    EXPECT_TRUE(editor->ShowsClipFileGone());
    editor->mSaveTextClipClick();
    EXPECT_TRUE(readTestFile(older()).endsWith("older text fixed\r\n"));
}

TEST_F(EditedClipInTheWindow, ClearingAllTextClipsDropsTheEdits)
{
    auto form = startEditingTheOlderClip();
    // Both questions of the clear are answered Yes.
    dialogs.answers = {platform::DialogButton::Yes, platform::DialogButton::Yes};
    form->pageTextClips->mClearTextClips->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->TextClips().rowCount() == 0; }, 3000));
    // Clearing discards the unsaved edit with the rest: nothing shown, nothing modified.
    EXPECT_TRUE(form->pageTextClips->textEditor->ShownTextClip().isEmpty());
    EXPECT_FALSE(form->pageTextClips->textEditor->IsModified());
}

}  // namespace
