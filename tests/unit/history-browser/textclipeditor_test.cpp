/*
 * Drives a shown TextClipEditor through keys, mouse clicks, menu actions and direct calls, and
 * checks what it shows and what ends up on disk. The fixture gives it a fake clipboard and
 * scripted dialogs, which record messages and beeps instead of showing them, and writes clip files
 * into a temporary folder. Clips bigger than TextClipLoad::InlineBytes are read, saved, copied and
 * rendered again on pool workers. Tests of those wait with WaitUntilIdle or hold a worker with
 * HeldWorker to see the state in between. Other groups cover the clip's file changing, being
 * renamed or going, clips shown only in part, fonts, zoom, links and formatting.
 */
#include "history-browser/textclipeditor.h"

#include "history-browser/textclipcontent.h"
#include "history-browser/textclipsave.h"

#include "common/clipfiles.h"
#include "richtext/documenttext.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include "platform/clipboard/fakeclipboard.h"
#include "platform/dialogs/dialogs.h"

#include "tests/support/heldworker.h"
#include "tests/support/desktopopener.h"
#include "tests/support/testfiles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QThread>
#include <QToolButton>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A complete four-line header with CRLF endings: a clip written with it shows only the text after
// it, and a save writes it back byte for byte after a BOM.
const QByteArray Header = ClipFiles::CaptionMarker.toLatin1() + "Cap\r\n" + ClipFiles::DocumentMarker.toLatin1()
                          + "Doc\r\n" + ClipFiles::ProgramMarker.toLatin1() + "PROG\r\n"
                          + ClipFiles::AddressMarker.toLatin1() + "UnknownURL\r\n";

// Each test gets one shown, active editor with its own clipboard, dialogs and zoom value.
class TextClipEditorTest : public ::testing::Test {
protected:
    // editor_ is built from clipboard_ and zoom_, which are declared before it, so they are made
    // first and destroyed after it.
    TextClipEditorTest() : editor_(clipboard_, zoom_)
    {
        // From here on, messages and beeps go to dialogs_, which is what the tests count.
        platform::setMessageDialogService(&dialogs_);
        editor_.resize(600, 400);
        editor_.show();
        // Shortcuts reach only the active window.
        editor_.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&editor_));
    }
    // The service is unset before the members are destroyed, so nothing shown later reaches
    // dialogs_ once it is gone.
    ~TextClipEditorTest() override { platform::setMessageDialogService(nullptr); }

    // Writes content under that name in the temporary folder and returns the path; a name may hold
    // subfolders, as data/history/textclips/clip.txt does below, and the file is still written and
    // shown.
    QString Clip(const char* name, const QByteArray& content)
    {
        const QString path = dir_.filePath(name);
        writeTestFile(path, content);
        return path;
    }

    // Gives the view focus before the clicks, as a typing user's view has it.
    void Type(const QString& text)
    {
        editor_.RVE->setFocus();
        QTest::keyClicks(editor_.RVE, text);
    }

    // Ctrl+S sent to the view, so the save runs through the shortcut as a user's would.
    void Save() { QTest::keyClick(editor_.RVE, Qt::Key_S, Qt::ControlModifier); }

    // A plain clip of about this many bytes, generated here: bigger than the editor
    // reads at once.
    QString BigClip(const char* name, qsizetype size, const QByteArray& body = "a line of a big clip\r\n")
    {
        // The header comes first, then whole bodies are appended until size is reached, so the
        // file may exceed size by up to one body and ends with the body's own line end.
        QByteArray content = Header;
        while (content.size() < size)
            content += body;
        return Clip(name, content);
    }

    // The texts of the messages shown so far.
    QStringList Messages() const
    {
        QStringList texts;
        for (const auto& message : dialogs_.shown)
            texts.append(message.text);
        return texts;
    }

    // True once no load or save is running, within 30 seconds; big clips load and save on workers,
    // so tests wait here before looking.
    bool WaitUntilIdle()
    {
        return QTest::qWaitFor([&] { return !editor_.IsLoading() && !editor_.IsSaving(); }, 30000);
    }

    QTemporaryDir dir_;
    platform::FakeClipboard clipboard_;
    platform::ScriptedDialogs dialogs_;
    int zoom_ = 0;
    TextClipEditor editor_;
};

TEST_F(TextClipEditorTest, APlainClipShowsWithoutHeaderAndSavesWithItByteForByte)
{
    const QString path = Clip("clip.txt", Header + "Hello world");
    editor_.ShowTextClip(path);
    // The four header lines are not shown.
    EXPECT_EQ(editor_.RVE->toPlainText(), "Hello world");
    EXPECT_FALSE(editor_.IsModified());
    EXPECT_FALSE(editor_.mSaveTextClip->isEnabled());
    QTextCursor cursor = editor_.RVE->textCursor();
    // The caret is put at the end so the typed character lands after Hello world.
    cursor.movePosition(QTextCursor::End);
    editor_.RVE->setTextCursor(cursor);
    Type("!");
    EXPECT_TRUE(editor_.IsModified());
    ASSERT_TRUE(editor_.mSaveTextClip->isEnabled());
    QSignalSpy saved(&editor_, &TextClipEditor::textClipSaved);
    Save();
    // The save puts a BOM before the unchanged header and ends the text with CRLF.
    EXPECT_EQ(readTestFile(path), "\xEF\xBB\xBF" + Header + "Hello world!\r\n");
    EXPECT_FALSE(editor_.IsModified());
    // textClipSaved is emitted once for the one save.
    EXPECT_EQ(saved.size(), 1);
}

TEST_F(TextClipEditorTest, TheInOutButtonLooksChangedWhileEditsAreUnsavedAndSaveIsOffered)
{
    const QString path = Clip("clip.txt", Header + "text");
    editor_.ShowTextClip(path);
    // A picture of the button before any edit; its look is compared by pixels, since its text
    // stays In-Out either way.
    const QImage unchanged = editor_.btnTextEditorInOut->grab().toImage();
    EXPECT_FALSE(editor_.mSaveTextClip->isEnabled());
    Type("x");
    EXPECT_NE(editor_.btnTextEditorInOut->grab().toImage(), unchanged);
    EXPECT_EQ(editor_.btnTextEditorInOut->text(), "In-Out");
    EXPECT_TRUE(editor_.mSaveTextClip->isEnabled());
    Save();
    // Saved, the button looks again as it did before the edit.
    EXPECT_EQ(editor_.btnTextEditorInOut->grab().toImage(), unchanged);
    EXPECT_FALSE(editor_.mSaveTextClip->isEnabled());
}

TEST_F(TextClipEditorTest, ReselectingTheShownClipKeepsItsEdits)
{
    const QString path = Clip("clip.txt", Header + "text");
    editor_.ShowTextClip(path);
    Type("x");
    // The same file named with other letter case counts as the clip on show, so it is not read
    // again and its edits stay.
    editor_.ShowTextClip(QFileInfo(path).path() + "/CLIP.TXT");
    EXPECT_TRUE(editor_.IsModified());
    EXPECT_TRUE(editor_.RVE->toPlainText().contains("x"));
}

TEST_F(TextClipEditorTest, ABoldEditOfARichClipIsSavedWithItsFirstLineIntact)
{
    richtext::Document document;
    document.items.append(richtext::textItem("plain words"));
    document.info.title = ClipFiles::RtfTitleTag("Cap");
    document.info.author = ClipFiles::RtfProgramTag("PROG");
    const QString path = Clip("clip.rtf", richtext::writeRtf(document));
    // The first line of the RTF as written, before the editor touches the file.
    const QByteArray firstLine = readTestFile(path).split('\n').first();
    editor_.ShowTextClip(path);
    editor_.RVE->selectAll();
    editor_.RVE->setFocus();
    // Ctrl+B on the whole selection makes it bold.
    QTest::keyClick(editor_.RVE, Qt::Key_B, Qt::ControlModifier);
    Save();
    const QByteArray saved = readTestFile(path);
    // The save rewrites the body but leaves the first line byte for byte.
    EXPECT_EQ(saved.split('\n').first(), firstLine);
    const auto read = richtext::readRtf(saved);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->styles.textStyle(read->items.first().text()->style).bold);
}

TEST_F(TextClipEditorTest, AFailedSaveIsReportedAndKeepsTheEdits)
{
    const QString path = Clip("clip.txt", Header + "text");
    editor_.ShowTextClip(path);
    Type("edit");
    // Not even the folder is there to write the clip into.
    ASSERT_TRUE(QDir(dir_.path()).removeRecursively());
    Save();
    // One error message, the edits still unsaved, the save still offered, and no file made where
    // the folder is gone.
    ASSERT_EQ(dialogs_.shown.size(), 1);
    EXPECT_EQ(dialogs_.shown[0].kind, platform::DialogKind::Error);
    EXPECT_TRUE(editor_.IsModified());
    EXPECT_TRUE(editor_.mSaveTextClip->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(path));
}

// What the user typed outlives the clip's file: Save writes the clip again with what
// its file held beside the text (a caption given since the clip was read included),
// under its own name, or the first free one after it when something else took that.
struct GoneClipCase {
    const char* name;
    const char* file;
    bool nameTaken;  // by a link that leads nowhere
    // The name the save must write to in the temporary folder: the clip's own name, or ", Copy 1"
    // before the extension when that name is taken.
    const char* writtenAs;
};

// Names the case in Google Test output.
void PrintTo(const GoneClipCase& c, std::ostream* out)
{
    *out << c.name;
}

// The editor fixture plus a parameter; GetParam comes from WithParamInterface.
class EditedClipWhoseFileWent : public TextClipEditorTest, public ::testing::WithParamInterface<GoneClipCase> {};

TEST_P(EditedClipWhoseFileWent, IsWrittenAgainBySaveWithItsHeader)
{
    const GoneClipCase& c = GetParam();
    // The extension alone decides plain or rich here.
    const bool plain = QString(c.file).endsWith(".txt");
    richtext::Document rich;
    rich.items.append(richtext::textItem("text"));
    rich.info.title = ClipFiles::RtfTitleTag("Cap");
    rich.info.author = ClipFiles::RtfProgramTag("PROG");
    // A rich clip carries the caption and program in its info tags, a plain one in Header.
    const QString path = Clip(c.file, plain ? Header + "text" : richtext::writeRtf(rich, true));
    editor_.ShowTextClip(path);
    Type("edit");
    // RewriteCaption changes the caption on disk and returns what it wrote; TakeRewrittenCaption
    // gives that to the editor, so the header the editor holds has the new caption.
    const auto rewritten = TextClipSave::RewriteCaption(path, "New cap");
    ASSERT_TRUE(rewritten);
    editor_.TakeRewrittenCaption(path, *rewritten);
    ASSERT_TRUE(QFile::remove(path));
    if (c.nameTaken) {
        // A link to a target that does not exist takes the name without there being a file to
        // read, yet the save must still go to the next free name.
        ASSERT_TRUE(QFile::link(dir_.filePath("nowhere"), path));
    }
    // The tests call the editor's notifications directly: told that the file went, the edited
    // editor keeps its text and shows the gone notice.
    editor_.ShownClipFileGone();
    EXPECT_TRUE(editor_.ShowsClipFileGone());
    EXPECT_EQ(editor_.RVE->toPlainText(), "textedit");

    QSignalSpy saved(&editor_, &TextClipEditor::textClipSaved);
    Save();
    EXPECT_TRUE(dialogs_.shown.isEmpty());
    const QString written = dir_.filePath(c.writtenAs);
    ASSERT_EQ(saved.count(), 1);
    // The signal's first argument is the path written.
    EXPECT_EQ(saved.at(0).at(0).toString(), written);
    EXPECT_EQ(editor_.ShownTextClip(), written);
    EXPECT_FALSE(editor_.IsModified());
    EXPECT_FALSE(editor_.ShowsClipFileGone());
    const ClipFiles::ClipSource source = ClipFiles::ReadTextClipSource(written);
    EXPECT_EQ(source.caption, "New cap");
    EXPECT_EQ(source.program, "PROG");
    // Reads the written clip each time it is called, so the check after the second save sees that
    // save.
    const auto text = [&] {
        const QByteArray bytes = readTestFile(written);
        return plain ? TextClipContent::PlainClipSearchText(bytes) : TextClipContent::RichClipText(bytes);
    };
    EXPECT_TRUE(text().startsWith("textedit")) << text().toStdString();
    if (plain) {
        // The header with only the caption value replaced; the rest of its bytes are kept.
        const QByteArray captioned = QByteArray(Header).replace("Cap\r\n", "New cap\r\n");
        EXPECT_EQ(readTestFile(written), "\xEF\xBB\xBF" + captioned + "textedit\r\n");
    }

    // Saved again, it is written over: the file is there now.
    Type("!");
    // The file now exists at written and is the clip on show, so this save writes over it rather
    // than taking another free name.
    Save();
    EXPECT_EQ(editor_.ShownTextClip(), written);
    EXPECT_TRUE(text().startsWith("textedit!")) << text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, EditedClipWhoseFileWent,
                         ::testing::Values(GoneClipCase{"Plain", "clip.txt", false, "clip.txt"},
                                           GoneClipCase{"PlainItsNameTaken", "clip.txt", true, "clip, Copy 1.txt"},
                                           GoneClipCase{"Rich", "clip.rtf", false, "clip.rtf"},
                                           GoneClipCase{"RichItsNameTaken", "clip.rtf", true, "clip, Copy 1.rtf"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another program's file under the clip's name, written in place or put there after
// the clip's file went: the editor keeps the edit and says so at once, and Save
// writes it as a clip of its own under the first free name beside that file, with
// the header the editor holds; the other program's file stays byte for byte.
struct ForeignFileCase {
    const char* name;
    const char* file;
    // Whether the clip's file is removed, and the editor told, before the other program's file
    // appears under its name.
    bool clipFileWentFirst;
    const char* writtenAs;
};

void PrintTo(const ForeignFileCase& c, std::ostream* out)
{
    *out << c.name;
}

class EditedClipWhoseFileAnotherProgramWrote : public TextClipEditorTest,
                                               public ::testing::WithParamInterface<ForeignFileCase> {};

TEST_P(EditedClipWhoseFileAnotherProgramWrote, KeepsTheEditAndSavesItAsAClipOfItsOwn)
{
    const ForeignFileCase& c = GetParam();
    const bool plain = QString(c.file).endsWith(".txt");
    richtext::Document rich;
    rich.items.append(richtext::textItem("text"));
    rich.info.title = ClipFiles::RtfTitleTag("Cap");
    rich.info.author = ClipFiles::RtfProgramTag("PROG");
    const QString path = Clip(c.file, plain ? Header + "text" : richtext::writeRtf(rich, true));
    editor_.ShowTextClip(path);
    Type("edit");
    // Bytes no clip would hold; the test checks that they survive each save.
    const QByteArray foreign = "IMPORTANT TEXT FROM THE OTHER PROGRAM\r\n";
    if (c.clipFileWentFirst) {
        ASSERT_TRUE(QFile::remove(path));
        editor_.ShownClipFileGone();
        ASSERT_TRUE(editor_.ShowsClipFileGone());
    }
    ASSERT_TRUE(writeTestFile(path, foreign));
    // Whether the file was rewritten in place or made anew after the gone notice, the write turns
    // the notice into the changed one.
    editor_.ShownClipFileWritten();
    EXPECT_TRUE(editor_.ShowsClipFileChanged());
    EXPECT_FALSE(editor_.ShowsClipFileGone());
    // The notice band is found by its object name.
    const QLabel* const band = editor_.findChild<QLabel*>("lblClipFileNotice");
    ASSERT_TRUE(band);
    EXPECT_TRUE(band->isVisible());
    EXPECT_EQ(band->text(), "The file of this clip was changed by another program. Your changes are kept here: Save "
                            "writes them as a new clip.");
    EXPECT_EQ(editor_.RVE->toPlainText(), "textedit");
    EXPECT_TRUE(editor_.IsModified());

    QSignalSpy saved(&editor_, &TextClipEditor::textClipSaved);
    Save();
    EXPECT_TRUE(dialogs_.shown.isEmpty()) << Messages().join('\n').toStdString();
    // The other program's file keeps its bytes.
    EXPECT_EQ(readTestFile(path), foreign);
    const QString written = dir_.filePath(c.writtenAs);
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.at(0).at(0).toString(), written);
    EXPECT_EQ(editor_.ShownTextClip(), written);
    EXPECT_FALSE(editor_.IsModified());
    EXPECT_FALSE(band->isVisible());
    if (plain) {
        // The copy gets the header the editor held, caption Cap included, and nothing from the
        // other file.
        EXPECT_EQ(readTestFile(written), "\xEF\xBB\xBF" + Header + "textedit\r\n");
    } else {
        EXPECT_EQ(ClipFiles::ReadTextClipSource(written).caption, "Cap");
        EXPECT_EQ(ClipFiles::ReadTextClipSource(written).program, "PROG");
        EXPECT_TRUE(TextClipContent::RichClipText(readTestFile(written)).startsWith("textedit"));
    }

    // Saved again, the clip of its own is written over; the other file stays.
    Type("!");
    Save();
    EXPECT_EQ(editor_.ShownTextClip(), written);
    EXPECT_EQ(readTestFile(path), foreign);
    // Counting hidden files too, the folder holds just the foreign file and the one copy: the
    // second save wrote over the copy and left no other file.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditedClipWhoseFileAnotherProgramWrote,
    ::testing::Values(ForeignFileCase{"PlainRewrittenInPlace", "clip.txt", false, "clip, Copy 1.txt"},
                      ForeignFileCase{"PlainNewFileAfterItWent", "clip.txt", true, "clip, Copy 1.txt"},
                      ForeignFileCase{"RichRewrittenInPlace", "clip.rtf", false, "clip, Copy 1.rtf"},
                      ForeignFileCase{"RichNewFileAfterItWent", "clip.rtf", true, "clip, Copy 1.rtf"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextClipEditorTest, ANewCaptionOfAnotherProgramsFileLeavesItAnotherProgramsFile)
{
    const QString path = Clip("clip.txt", Header + "text");
    editor_.ShowTextClip(path);
    Type("edit");
    ASSERT_TRUE(writeTestFile(path, Header + "IMPORTANT TEXT FROM THE OTHER PROGRAM"));
    editor_.ShownClipFileWritten();
    // The foreign file gets a new caption and the editor is given the result, yet the file stays
    // foreign.
    const auto rewritten = TextClipSave::RewriteCaption(path, "Other cap");
    ASSERT_TRUE(rewritten);
    editor_.TakeRewrittenCaption(path, *rewritten);
    const QByteArray foreign = readTestFile(path);
    Save();
    EXPECT_EQ(readTestFile(path), foreign);
    // The copy has the header read first, caption Cap, not the caption given to the foreign file,
    // which keeps its own bytes.
    EXPECT_EQ(readTestFile(dir_.filePath("clip, Copy 1.txt")), "\xEF\xBB\xBF" + Header + "textedit\r\n");
}

TEST_F(TextClipEditorTest, ItsOwnSaveAndARenameAreNoOtherProgramsWrite)
{
    const QString path = Clip("clip.txt", Header + "text");
    editor_.ShowTextClip(path);
    Type("edit");
    Save();
    Type("!");
    // The editor's own save, reported back as a write, does not count as another program's.
    editor_.ShownClipFileWritten();
    EXPECT_FALSE(editor_.ShowsClipFileChanged());
    const QString renamed = dir_.filePath("renamed.txt");
    ASSERT_TRUE(QFile::rename(path, renamed));
    // After ShownClipRenamed the clip is under the new name, and a write there is still not
    // foreign.
    editor_.ShownClipRenamed(renamed);
    editor_.ShownClipFileWritten();
    EXPECT_FALSE(editor_.ShowsClipFileChanged());
    Save();
    EXPECT_EQ(readTestFile(renamed), "\xEF\xBB\xBF" + Header + "textedit!\r\n");
    // Only the renamed file is in the folder: the old name was not written again.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"renamed.txt"});
}

// The history folder went with the clip's file: Save makes the folders again, their
// owner's alone as the programs make them, and writes the clip. Where they cannot be
// made, Save says why and the edits stay.
TEST_F(TextClipEditorTest, SaveAfterTheHistoryWentMakesItsFoldersAgainAndWritesTheClip)
{
    // Clip writes the file with its folders, so data/history/textclips exists when the clip is
    // shown.
    const QString history = dir_.filePath("data/history");
    const QString path = Clip("data/history/textclips/clip.txt", Header + "text");
    editor_.ShowTextClip(path);
    Type("edit");
    ASSERT_TRUE(QDir(history).removeRecursively());
    editor_.ShownClipFileGone();

    // A plain file where the history folder was blocks making the folders again.
    ASSERT_TRUE(writeTestFile(history, "a file where the history was"));
    Save();
    ASSERT_EQ(dialogs_.shown.size(), 1);
    EXPECT_EQ(dialogs_.shown[0].kind, platform::DialogKind::Error);
    // The message names the clip's path.
    EXPECT_TRUE(dialogs_.shown[0].text.startsWith("Cannot create file \"" + path + "\".")) << Messages().join('\n').toStdString();
    EXPECT_TRUE(editor_.IsModified());
    EXPECT_TRUE(editor_.ShowsClipFileGone());

    ASSERT_TRUE(QFile::remove(history));
    // With umask 0022, a folder made with default rights would get 0755; the checks for 0700 below
    // show that the save sets the rights itself. The old mask is restored right after.
    const mode_t mask = ::umask(0022);
    Save();
    ::umask(mask);
    // No new message: still only the one from the failed save.
    EXPECT_EQ(dialogs_.shown.size(), 1) << Messages().join('\n').toStdString();
    EXPECT_EQ(readTestFile(path), "\xEF\xBB\xBF" + Header + "textedit\r\n");
    // Both folders made again are for the owner alone.
    EXPECT_EQ(fileModeOf(history), 0700u);
    EXPECT_EQ(fileModeOf(history + "/textclips"), 0700u);
    EXPECT_EQ(editor_.ShownTextClip(), path);
    EXPECT_FALSE(editor_.IsModified());
    EXPECT_FALSE(editor_.ShowsClipFileGone());
}

TEST_F(TextClipEditorTest, OnlyAnEditedClipSaysThatItsFileWent)
{
    const QString path = Clip("clip.txt", Header + "text");
    editor_.ShowTextClip(path);
    // Gone with no edits to keep: no notice.
    editor_.ShownClipFileGone();
    EXPECT_FALSE(editor_.ShowsClipFileGone());
    Type("edit");
    editor_.ShownClipFileGone();
    EXPECT_TRUE(editor_.ShowsClipFileGone());
    // Another clip drops the edits, and the notice with them.
    editor_.ShowTextClip(Clip("other.txt", Header + "other"));
    EXPECT_FALSE(editor_.ShowsClipFileGone());
}

TEST_F(TextClipEditorTest, AClipRenamedByAnotherProgramKeepsItsEditsAndIsSavedUnderItsNewName)
{
    const QString path = Clip("clip.txt", Header + "text");
    editor_.ShowTextClip(path);
    Type("edit");
    const QString renamed = dir_.filePath("renamed.txt");
    ASSERT_TRUE(QFile::rename(path, renamed));
    // Told the new name, the editor keeps the edits and saves there.
    editor_.ShownClipRenamed(renamed);
    EXPECT_TRUE(editor_.IsModified());
    Save();
    // The old name is not written again.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(readTestFile(renamed), "\xEF\xBB\xBF" + Header + "textedit\r\n");
}

TEST_F(TextClipEditorTest, AClipThatFailedToLoadIsNeverSavedOver)
{
    const QString path = Clip("damaged.rtf", "not rtf at all");
    editor_.ShowTextClip(path);
    // Loading the damaged file reports one error.
    ASSERT_EQ(dialogs_.shown.size(), 1);
    Type("x");
    // Typing in it does not offer a save.
    EXPECT_FALSE(editor_.mSaveTextClip->isEnabled());
    Save();
    EXPECT_EQ(readTestFile(path), "not rtf at all");
}

TEST_F(TextClipEditorTest, ABigClipIsReadAwayFromTheWindowAndAnotherSelectedMeanwhileStaysOnShow)
{
    // Twice InlineBytes, so the read goes to a worker, and the view stays read-only until it ends.
    const QString big = BigClip("big.txt", 2 * TextClipLoad::InlineBytes);
    const QString small = Clip("small.txt", Header + "small text");
    editor_.ShowTextClip(big);
    EXPECT_TRUE(editor_.IsLoading());
    EXPECT_TRUE(editor_.RVE->isReadOnly());
    // Another clip is selected while the big one loads.
    editor_.ShowTextClip(small);
    ASSERT_TRUE(WaitUntilIdle());
    // The big clip's read has ended by now, and what it read was dropped.
    QThreadPool::globalInstance()->waitForDone();
    // Delivers any result the finished read left queued, so a late result would show up in the
    // checks below.
    QCoreApplication::processEvents();
    EXPECT_EQ(editor_.ShownTextClip(), small);
    EXPECT_EQ(editor_.RVE->toPlainText(), "small text");
    EXPECT_TRUE(editor_.RVE->isEnabled());
    EXPECT_FALSE(editor_.RVE->isReadOnly());
    EXPECT_FALSE(editor_.IsModified());
}

TEST_F(TextClipEditorTest, ABigClipShowsWholeAndItsEditAtTheEndIsSavedWithoutReadingItBack)
{
    const QString path = BigClip("big.txt", 2 * TextClipLoad::InlineBytes);
    const QByteArray before = readTestFile(path);
    editor_.ShowTextClip(path);
    ASSERT_TRUE(WaitUntilIdle());
    ASSERT_FALSE(editor_.RVE->isReadOnly());
    const QTextDocument* const shown = editor_.RVE->document();
    // Each line of the file ends with CRLF. Of its N newlines, four end header lines, and the last
    // one ends the final body line, which adds no line in the view, so the view has N − 4 − 1.
    EXPECT_EQ(editor_.RVE->toPlainText().count(u'\n'), before.count('\n') - 4 - 1);
    Type("!");  // the caret waits at the end
    QSignalSpy saved(&editor_, &TextClipEditor::textClipSaved);
    Save();
    // The save of a big clip runs on a worker and is still going right after the key.
    EXPECT_TRUE(editor_.IsSaving());
    ASSERT_TRUE(WaitUntilIdle());
    ASSERT_EQ(saved.size(), 1);
    // The ! lands before the last CRLF: the file is the old one with a BOM first and its last two
    // bytes replaced by !\r\n.
    EXPECT_EQ(readTestFile(path), "\xEF\xBB\xBF" + before.chopped(2) + "!\r\n");
    EXPECT_FALSE(editor_.IsModified());
    // The same document is on show, so the save did not read the clip back in.
    EXPECT_EQ(editor_.RVE->document(), shown);
}

// Lines and paragraphs far longer than a window shows: a minified script, base64 data,
// a log line, a rich text without paragraph ends.
TEST_F(TextClipEditorTest, ALongLineIsEditedAtItsEndAndSavedWithTheRestUnchanged)
{
    QByteArray words;
    // Numbered words with a comma after word0, word7 and each seventh after them, blanks
    // elsewhere, until twice InlineBytes.
    for (int i = 0; words.size() < 2 * TextClipLoad::InlineBytes; ++i)
        words += "word" + QByteArray::number(i) + (i % 7 ? " " : ",");
    struct Shape {
        const char* name;
        QByteArray body;
    };
    QByteArray lines;
    // Lines of 120 KB of those words, each ended by CRLF.
    while (lines.size() < 2 * TextClipLoad::InlineBytes)
        lines += words.left(120 * 1024) + "\r\n";
    // One long line with blanks, one without any, and many lines of 120 KB, each body longer than
    // InlineBytes.
    const Shape shapes[] = {
        {"one line of words", words + "\r\n"},
        {"one line without blanks", QByteArray(2 * TextClipLoad::InlineBytes, 'Q') + "\r\n"},
        {"lines of 120 KB", lines},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const QString path = Clip("long.txt", Header + shape.body);
        editor_.ShowTextClip(path);
        ASSERT_TRUE(WaitUntilIdle());
        // The view holds a long line in blocks of at most 4096 characters, yet the save below
        // writes it back as one line.
        EXPECT_LE(editor_.RVE->document()->lastBlock().length(), 4096) << "held in pieces";
        Type("!");  // the caret waits at the end
        Save();
        ASSERT_TRUE(WaitUntilIdle());
        // The saved body is the original with ! before its final CRLF: the pieces are joined back
        // with no line end between them.
        EXPECT_EQ(readTestFile(path), "\xEF\xBB\xBF" + Header + shape.body.chopped(2) + "!\r\n");
        EXPECT_FALSE(editor_.IsModified());
        // Cleared before the next shape reuses the file name.
        editor_.ClearTextEditor();
    }

    // A rich clip of one paragraph with no paragraph end.
    const QString rich = Clip("long.rtf", "{\\rtf1\\ansi " + words + "}");
    editor_.ShowTextClip(rich);
    ASSERT_TRUE(WaitUntilIdle());
    Type("!");
    Save();
    ASSERT_TRUE(WaitUntilIdle());
    const std::optional<richtext::Document> saved = richtext::readRtf(readTestFile(rich));
    ASSERT_TRUE(saved);
    // Still one paragraph after the save, holding the words and the !.
    EXPECT_EQ(saved->items.size(), 1);
    EXPECT_TRUE(richtext::documentText(saved->items) == QString::fromLatin1(words) + u'!');
}

// Beyond some two million lines Qt's layout of a view never ends.
// A clip of more lines, or a file of more bytes, than the editor shows: its start is
// shown, and nothing of what would change it or stand for it whole is taken.
TEST_F(TextClipEditorTest, AClipBiggerThanTheEditorShowsIsShownInPartAndNeverChanged)
{
    // Five body lines, each ended by CRLF.
    const QByteArray lines = "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n";
    struct Case {
        const char* name;
        qsizetype shownLines;
        qint64 shownBytes;
        QByteArray content;
        QString shown;
        QString message;
    };
    // In the bytes case, Header.size() + 12 reads 12 body bytes, one\r\ntwo\r\nth, whose last line
    // is cut, so one and two show. In the last case the five body bytes are ab, a whole two-byte
    // character and the first byte of the next one, so the cut falls after the whole character.
    const Case cases[] = {
        {"lines", 3, TextClipLoad::ShownBytesAtMost, Header + lines, "one\ntwo\nthree", "shows the first 3"},
        // Cut after its last whole line, within the bytes read.
        {"bytes", TextClipLoad::ShownLinesAtMost, Header.size() + 12, Header + lines, "one\ntwo", "shows its first"},
        // One line longer than the bytes read: cut after its last whole character.
        {"bytes of one line", TextClipLoad::ShownLinesAtMost, Header.size() + 5, Header + "ab\xC3\xA9\xC3\xA9xyz",
         QString::fromUtf8("ab\xC3\xA9"), "shows its first"},
    };
    platform::ClipboardContent pasted;
    pasted.text = QStringLiteral("pasted");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        editor_.ClearTextEditor();
        dialogs_.shown.clear();
        // The limits are public fields of the editor, set for each case before the clip is shown.
        editor_.ShownLinesAtMost = test.shownLines;
        editor_.ShownBytesAtMost = test.shownBytes;
        const QString path = Clip("in part.txt", test.content);
        editor_.ShowTextClip(path);
        ASSERT_TRUE(WaitUntilIdle());
        EXPECT_EQ(editor_.RVE->toPlainText(), test.shown);
        // One message for the part shown, from the load.
        ASSERT_EQ(dialogs_.shown.size(), 1);
        EXPECT_TRUE(dialogs_.shown[0].text.contains(test.message)) << dialogs_.shown[0].text.toStdString();
        // In part, the view is read-only.
        EXPECT_TRUE(editor_.ShowsClipInPart());
        EXPECT_TRUE(editor_.RVE->isReadOnly());

        // Typed, formatted, pasted: each command is refused and says why; each key
        // that would change the text is heard, keys that move or copy are not.
        const int beeps = dialogs_.beeps;
        Type("x");
        QTest::keyClick(editor_.RVE, Qt::Key_Backspace);
        QTest::keyClick(editor_.RVE, Qt::Key_Down);
        QTest::keyClick(editor_.RVE, Qt::Key_C, Qt::ControlModifier);
        // x and Backspace beep, while Down and Ctrl+C neither change the text nor beep: two beeps.
        EXPECT_EQ(dialogs_.beeps, beeps + 2);
        editor_.RVE->selectAll();
        // A cut of the selection and a dropped text are heard as typing is. The cut
        // comes as the X server gives it, with its control character.
        QKeyEvent cut(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier, QStringLiteral("\x18"));
        QCoreApplication::sendEvent(editor_.RVE, &cut);
        EXPECT_EQ(dialogs_.beeps, beeps + 3);
        // The refused cut leaves the selection.
        EXPECT_TRUE(editor_.HasSelection());
        QMimeData dragged;
        dragged.setText(QStringLiteral("dropped"));
        QWidget* const view = editor_.RVE->viewport();
        const QPoint middle = view->rect().center();
        // The drag is accepted on entry, and the drop is refused with a beep.
        QDragEnterEvent enter(middle, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(middle, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &drop);
        EXPECT_EQ(dialogs_.beeps, beeps + 4);
        EXPECT_EQ(drop.dropAction(), Qt::IgnoreAction) << "the source keeps its text";
        clipboard_.setContent(pasted);
        // Each menu command gives the in-part message rather than a beep.
        for (QAction* command : {editor_.mTextEditBold, editor_.mPasteAsText, editor_.mTextEditIncreaseIndent})
            command->trigger();
        // One message from the load and one from each of the three commands.
        EXPECT_EQ(dialogs_.shown.size(), 4);
        EXPECT_TRUE(dialogs_.shown.last().text.contains("shows only the start")) << dialogs_.shown.last().text.toStdString();
        EXPECT_FALSE(editor_.IsModified());
        EXPECT_EQ(editor_.RVE->toPlainText(), test.shown);
        // No bold reached the text either.
        EXPECT_FALSE(editor_.RVE->textCursor().charFormat().fontWeight() >= QFont::Bold);
        Save();
        // The save leaves the file's bytes as they were.
        EXPECT_EQ(readTestFile(path), test.content);
    }
}

// Another font renders the view anew (a big one on a worker), another zoom lays it out
// anew: neither makes the start on show the clip, which stays as its read left it.
TEST_F(TextClipEditorTest, AClipShownInPartStaysSoInAnotherFontAndZoom)
{
    // Read on a worker, and even the start of it on show is more than the editor lays
    // out at once: another font renders it on a worker too.
    const QString big = BigClip("big.txt", 4 * TextClipLoad::InlineBytes);
    struct Case {
        const char* name;
        qsizetype shownLines;
        qint64 shownBytes;
        QString path;
    };
    // A small clip cut by lines, and the big clip cut once by lines and once by bytes.
    const Case cases[] = {
        {"a few lines", 3, TextClipLoad::ShownBytesAtMost, Clip("small.txt", Header + "one\r\ntwo\r\nthree\r\nfour\r\n")},
        {"many lines", 20000, TextClipLoad::ShownBytesAtMost, big},
        {"many bytes", TextClipLoad::ShownLinesAtMost, 2 * TextClipLoad::InlineBytes, big},
    };
    // The first family of the last block's character format, as the view renders it.
    const auto fontShown = [&] {
        return editor_.RVE->document()->lastBlock().charFormat().fontFamilies().toStringList().value(0);
    };
    struct View {
        const char* name;
        std::function<void()> choose;
        std::function<bool()> shown;
    };
    // Run in order, so the last two bring the proportional font and zoom 100 back.
    const View views[] = {
        {"monospaced", [&] { editor_.mFontMonospaced->trigger(); }, [&] { return fontShown() == "Courier New"; }},
        {"zoomed in", [&] { editor_.ZoomTextEditor(true); }, [&] { return editor_.TextEditorZoom() == 105; }},
        {"proportional", [&] { editor_.mFontProportional->trigger(); }, [&] { return fontShown() == "Arial"; }},
        {"zoomed out", [&] { editor_.ZoomTextEditor(false); }, [&] { return editor_.TextEditorZoom() == 100; }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        editor_.ClearTextEditor();
        editor_.ShownLinesAtMost = test.shownLines;
        editor_.ShownBytesAtMost = test.shownBytes;
        const QByteArray before = readTestFile(test.path);
        editor_.ShowTextClip(test.path);
        ASSERT_TRUE(WaitUntilIdle());
        ASSERT_TRUE(editor_.ShowsClipInPart());
        const QString shown = editor_.RVE->toPlainText();
        for (const View& view : views) {
            SCOPED_TRACE(view.name);
            dialogs_.shown.clear();
            view.choose();
            // A font change may render on a worker, so the test waits before checking.
            ASSERT_TRUE(WaitUntilIdle());
            ASSERT_TRUE(view.shown());
            EXPECT_TRUE(editor_.ShowsClipInPart());
            EXPECT_TRUE(editor_.RVE->isReadOnly());
            Type("x");
            editor_.mTextEditBold->trigger();
            // Typing only beeps; the bold command gives the one message, ClipInPartMessage.
            EXPECT_EQ(Messages(), QStringList{TextEditorLogic::ClipInPartMessage(test.path)});
            EXPECT_FALSE(editor_.IsModified());
            EXPECT_TRUE(editor_.RVE->toPlainText() == shown);
            Save();
            ASSERT_TRUE(WaitUntilIdle());
            // The file is unchanged after Save in each font and zoom.
            EXPECT_TRUE(readTestFile(test.path) == before) << "saved over";
        }
    }
}

// With the limits as they ship: a clip file of more bytes than the editor reads, but of
// far fewer lines than it shows (48 MB in lines of 100 bytes).
TEST_F(TextClipEditorTest, AClipFileBiggerThanTheEditorReadsShowsItsStartInWholeLinesAndIsNeverChanged)
{
    constexpr qsizetype lineBytes = 100;
    QByteArray content = Header;
    // Reserved once, so the appends below do not reallocate the growing buffer.
    content.reserve(48 * 1024 * 1024 + lineBytes);
    // Each line is its number padded to eight digits, a blank, 89 w's and CRLF: 8 + 1 + 89 + 2 =
    // 100 bytes.
    for (int line = 0; content.size() < 48 * 1024 * 1024; ++line)
        content += QByteArray::number(line).rightJustified(8, '0') + ' ' + QByteArray(lineBytes - 11, 'w') + "\r\n";
    const QString path = Clip("big.txt", content);
    editor_.ShowTextClip(path);
    // Its start takes seconds to read and lay out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor_.IsLoading(); }, 120000));
    EXPECT_TRUE(editor_.ShowsClipInPart());
    EXPECT_TRUE(editor_.RVE->isReadOnly());
    // The one message on load says that only ShownBytesAtMost bytes are shown.
    const QString start = TextEditorLogic::ClipStartMessage(path, TextClipLoad::ShownBytesAtMost);
    EXPECT_EQ(Messages(), QStringList{start});
    // The lines that the bytes read hold whole.
    const int wholeLines = int((TextClipLoad::ShownBytesAtMost - Header.size()) / lineBytes);
    // wholeLines is the count of 100-byte lines that fit whole after the header, and the view has
    // that many blocks.
    EXPECT_EQ(editor_.RVE->document()->blockCount(), wholeLines);
    EXPECT_TRUE(editor_.RVE->document()->firstBlock().text().startsWith("00000000 w"));
    // The last block is the last whole line without its CRLF: 98 characters from Header.size() +
    // (wholeLines − 1) × 100.
    EXPECT_EQ(editor_.RVE->document()->lastBlock().text(),
              QString::fromLatin1(content.mid(Header.size() + (wholeLines - 1) * lineBytes, lineBytes - 2)));

    platform::ClipboardContent pasted;
    pasted.text = QStringLiteral("pasted");
    clipboard_.setContent(pasted);
    Type("x");
    editor_.mPasteAsText->trigger();
    // Typing beeps without a message and the paste gives the in-part message, so two messages in
    // all.
    EXPECT_EQ(Messages(), (QStringList{start, TextEditorLogic::ClipInPartMessage(path)}));
    EXPECT_FALSE(editor_.IsModified());
    // A clip shown in part never offers a save.
    EXPECT_FALSE(editor_.mSaveTextClip->isEnabled());
    Save();
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_TRUE(readTestFile(path) == content) << "saved over";
}

TEST_F(TextClipEditorTest, ABigSelectionIsCopiedBesideTheWindowAndANewerCopyWins)
{
    editor_.ShowTextClip(BigClip("big.txt", 2 * TextClipLoad::InlineBytes));
    ASSERT_TRUE(WaitUntilIdle());
    editor_.RVE->setFocus();
    {
        // Painting a big window would wait for the held worker.
        editor_.hide();
        // With HeldWorker alive, the copy of the whole selection has not reached the clipboard
        // after 50 ms; the test relies on it holding the pool's work back until Release.
        HeldWorker worker;
        QTest::keyClick(editor_.RVE, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor_.RVE, Qt::Key_C, Qt::ControlModifier);
        QTest::qWait(50);
        EXPECT_FALSE(clipboard_.text().startsWith("a line of a big clip")) << "made on a worker";
        // A small selection copied meanwhile is the one that stays.
        QTest::keyClick(editor_.RVE, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(editor_.RVE, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(editor_.RVE, Qt::Key_C, Qt::ControlModifier);
        // The small copy goes straight to the clipboard.
        EXPECT_EQ(clipboard_.text(), "a");
        worker.Release();
    }
    // Once the pool is done and events have run, the older big copy has finished and must not
    // replace a.
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(100);
    EXPECT_EQ(clipboard_.text(), "a") << "the older copy came too late";

    editor_.show();
    QTest::keyClick(editor_.RVE, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor_.RVE, Qt::Key_C, Qt::ControlModifier);
    // Shown again, the copy of the whole text comes through: more characters than
    // InlineCharacters.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clipboard_.text().size() > TextClipLoad::InlineCharacters; }, 10000));
    EXPECT_TRUE(clipboard_.text().startsWith("a line of a big clip\r\n"));
    // The copy carries RTF beside the plain text.
    EXPECT_TRUE(clipboard_.richText().startsWith("{\\rtf1"));
    EXPECT_TRUE(dialogs_.shown.isEmpty());
}

TEST_F(TextClipEditorTest, KeysTypedWhileABigClipIsSavedWaitForTheNextSave)
{
    const QString path = BigClip("big.txt", 2 * TextClipLoad::InlineBytes);
    const QByteArray before = readTestFile(path);
    editor_.ShowTextClip(path);
    ASSERT_TRUE(WaitUntilIdle());
    Type("!");  // the caret waits at the end
    {
        // Painting a big window would wait for the held worker.
        editor_.hide();
        HeldWorker worker;
        // Called directly: the hidden window is not active, and shortcuts reach only the active
        // window.
        editor_.mSaveTextClipClick();
        ASSERT_TRUE(editor_.IsSaving());
        // A key typed while the save is held on the worker.
        QTest::keyClicks(editor_.RVE, "?");
        worker.Release();
    }
    ASSERT_TRUE(WaitUntilIdle());
    // The first save holds only the !, and the ? typed meanwhile keeps the clip modified.
    EXPECT_EQ(readTestFile(path), "\xEF\xBB\xBF" + before.chopped(2) + "!\r\n");
    EXPECT_TRUE(editor_.IsModified());
    EXPECT_TRUE(editor_.mSaveTextClip->isEnabled());

    editor_.show();
    editor_.mSaveTextClipClick();
    ASSERT_TRUE(WaitUntilIdle());
    // The next save writes both.
    EXPECT_EQ(readTestFile(path), "\xEF\xBB\xBF" + before.chopped(2) + "!?\r\n");
    EXPECT_FALSE(editor_.IsModified());
}

// The folder may tell of the write of a big clip's save before the save has ended: it
// is the editor's own write all the same.
TEST_F(TextClipEditorTest, ABigClipsOwnSaveToldOfBeforeItEndsIsNoOtherProgramsWrite)
{
    const QString path = BigClip("big.txt", 2 * TextClipLoad::InlineBytes);
    const QByteArray before = readTestFile(path);
    editor_.ShowTextClip(path);
    ASSERT_TRUE(WaitUntilIdle());
    Type("!");
    {
        editor_.hide();
        HeldWorker worker;
        editor_.mSaveTextClipClick();
        QTest::keyClicks(editor_.RVE, "?");
        worker.Release();
        // Written, and the end of the save not yet heard of.
        QElapsedTimer waited;
        waited.start();
        // Polls every 5 ms, for up to 30 seconds, until the worker's write has changed the file.
        while (readTestFile(path) == before && waited.elapsed() < 30000)
            QThread::msleep(5);
        // The file is written, but the editor has not yet heard that the save ended.
        ASSERT_TRUE(editor_.IsSaving());
        // The write is reported now, while the save still counts as running.
        editor_.ShownClipFileWritten();
        EXPECT_FALSE(editor_.ShowsClipFileChanged());
    }
    ASSERT_TRUE(WaitUntilIdle());
    editor_.show();
    EXPECT_FALSE(editor_.ShowsClipFileChanged());
    EXPECT_TRUE(editor_.IsModified());
    editor_.mSaveTextClipClick();
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(readTestFile(path), "\xEF\xBB\xBF" + before.chopped(2) + "!?\r\n");
    // No copy was made, as it would be for a foreign write.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"big.txt"});
}

TEST_F(TextClipEditorTest, EachKeyRefusedWhileABigClipIsPreparedIsHeard)
{
    editor_.ShowTextClip(BigClip("big.txt", 2 * TextClipLoad::InlineBytes));
    ASSERT_TRUE(editor_.IsLoading());
    editor_.RVE->setFocus();
    QTest::keyClick(editor_.RVE, Qt::Key_Shift);  // no key of its own
    QTest::keyClicks(editor_.RVE, "ab");
    QTest::keyClick(editor_.RVE, Qt::Key_End, Qt::ControlModifier);
    // While loading, each key beeps, moving keys too: two letters and Ctrl+End make three, and
    // Shift alone makes none.
    EXPECT_EQ(dialogs_.beeps, 3);
    ASSERT_TRUE(WaitUntilIdle());
    // The refused letters are not in the text read.
    EXPECT_FALSE(editor_.RVE->toPlainText().contains("ab"));
    Type("c");
    // Once loaded, typing is taken without a beep.
    EXPECT_EQ(dialogs_.beeps, 3);
    EXPECT_TRUE(editor_.RVE->toPlainText().endsWith("c"));
}

// A window that nobody sees does no work for the clips selected meanwhile.
TEST_F(TextClipEditorTest, AClipSelectedWhileNobodySeesTheEditorIsReadWhenItIsShown)
{
    const QString small = Clip("small.txt", Header + "small text");
    const QString big = BigClip("big.txt", 2 * TextClipLoad::InlineBytes);
    // The editor in a window of its own, as in the browser.
    QWidget window;
    // Parented into another window, the editor is hidden or minimized along with it.
    editor_.setParent(&window);
    window.show();
    // A small and a big clip, once with the window hidden and once minimized.
    for (const bool minimized : {false, true}) {
        SCOPED_TRACE(minimized ? "minimized" : "hidden");
        for (const QString& path : {small, big}) {
            editor_.ClearTextEditor();
            if (minimized)
                window.showMinimized();
            else
                window.hide();
            // The window system's answer to the change comes first.
            QTest::qWait(20);
            editor_.ShowTextClip(path);
            // The path is taken at once but nothing is read: no load runs, and the document is
            // empty, whose one character is the final paragraph end an empty QTextDocument still
            // counts.
            EXPECT_EQ(editor_.ShownTextClip(), path);
            EXPECT_FALSE(editor_.IsLoading());
            EXPECT_LE(editor_.RVE->document()->characterCount(), 1);
            // Shown again, the editor reads the clip it was given.
            window.showNormal();
            ASSERT_TRUE(WaitUntilIdle());
            EXPECT_TRUE(editor_.RVE->toPlainText().startsWith(path == small ? "small text" : "a line of a big clip"));
            EXPECT_FALSE(editor_.IsModified());
        }
    }
    // Taken out of window before window is destroyed, since a QWidget deletes its children and
    // editor_ belongs to the fixture.
    editor_.setParent(nullptr);
}

// A window manager may never say that a minimized window came back: the editor that
// is drawn reads its clip, whatever its window's state says.
TEST_F(TextClipEditorTest, AClipSelectedWhileTheWindowCountsAsMinimizedIsReadWhenTheEditorIsDrawn)
{
    const QString path = Clip("small.txt", Header + "small text");
    QWidget window;
    editor_.setParent(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // What is left of a minimizing that no window manager carried out: the state says
    // minimized, the window is on the screen.
    window.setWindowState(Qt::WindowMinimized);
    QTest::qWait(20);
    // The state says minimized while the window is still exposed on the screen.
    ASSERT_TRUE(window.isMinimized());
    ASSERT_TRUE(window.windowHandle()->isExposed());
    editor_.ShowTextClip(path);
    // Not read when selected, since the state counts as minimized.
    EXPECT_FALSE(editor_.HoldsWholeClip());
    // Drawing the editor then reads it within five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor_.HoldsWholeClip(); }, 5000));
    EXPECT_EQ(editor_.RVE->toPlainText(), "small text");
    // Unparented for the same reason as in the test before.
    editor_.setParent(nullptr);
}

// Until the clip is read whole, what the editor holds is nothing of the clip's: it
// takes no keys, pastes or scripts, and nothing of it is saved or copied.
TEST_F(TextClipEditorTest, AnEditorWaitingForItsClipTakesNothingAndSavesNothing)
{
    const QString path = BigClip("big.txt", 2 * TextClipLoad::InlineBytes);
    const QByteArray before = readTestFile(path);
    platform::ClipboardContent pasted;
    pasted.text = QStringLiteral("pasted");
    clipboard_.setContent(pasted);
    // Hidden, so ShowTextClip only records the clip, and the view holds nothing of it.
    editor_.hide();
    editor_.ShowTextClip(path);
    ASSERT_FALSE(editor_.HoldsWholeClip());
    EXPECT_TRUE(editor_.RVE->isReadOnly());
    // Pastes and bold are refused while the clip is not held whole.
    for (QAction* command : {editor_.mPasteAsText, editor_.mPasteDef, editor_.mTextEditBold})
        command->trigger();
    EXPECT_FALSE(editor_.IsModified());

    // A key reads the clip, which takes a while: the keys are refused and heard.
    QTest::keyClicks(editor_.RVE, "EDITED");
    // Three beeps from the commands and one for each of the six letters.
    EXPECT_EQ(dialogs_.beeps, 3 + 6);
    EXPECT_FALSE(editor_.IsModified());
    // Nothing held, nothing saved: the file keeps its bytes.
    Save();
    EXPECT_EQ(readTestFile(path), before);
    editor_.show();
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_TRUE(editor_.HoldsWholeClip());
    // Neither the letters nor the paste were added.
    EXPECT_FALSE(editor_.RVE->toPlainText().contains("EDITED"));
    EXPECT_FALSE(editor_.RVE->toPlainText().contains("pasted"));
    EXPECT_EQ(readTestFile(path), before);
}

TEST_F(TextClipEditorTest, ABigClipStillBeingReadWhenTheEditorIsHiddenIsReadAgainWhenShown)
{
    const QString big = BigClip("big.txt", 2 * TextClipLoad::InlineBytes);
    // The second argument is a search term, selected once the clip is shown.
    editor_.ShowTextClip(big, "big");
    ASSERT_TRUE(editor_.IsLoading());
    editor_.hide();
    // Hiding stops the read and empties the view.
    EXPECT_FALSE(editor_.IsLoading());
    EXPECT_LE(editor_.RVE->document()->characterCount(), 1);
    editor_.show();
    // Showing starts the read again.
    EXPECT_TRUE(editor_.IsLoading());
    ASSERT_TRUE(WaitUntilIdle());
    // wholeTextReader returns a function that gives the view's whole text: here, the body after
    // the header without its final CRLF.
    EXPECT_EQ(editor_.RVE->wholeTextReader()(), QString::fromLatin1(readTestFile(big).mid(Header.size()).chopped(2)));
    // The search term of the first read is still selected.
    EXPECT_EQ(editor_.RVE->textCursor().selectedText(), "big");
}

// The view holds only the clip's start while it loads: an edit made there would be
// dropped when the whole clip is shown.
TEST_F(TextClipEditorTest, TheMenusCommandsThatChangeTheTextWaitForABigClipToLoad)
{
    const QString path = BigClip("big.txt", 2 * TextClipLoad::InlineBytes);
    platform::ClipboardContent pasted;
    pasted.text = QStringLiteral("pasted");
    clipboard_.setContent(pasted);
    // Each command is tried on a fresh load of the same big clip.
    for (QAction* command : {editor_.mPasteAsText, editor_.mPasteDef, editor_.mTextEditIncreaseIndent}) {
        SCOPED_TRACE(command->text().toStdString());
        editor_.ClearTextEditor();
        editor_.ShowTextClip(path);
        ASSERT_TRUE(editor_.IsLoading());
        editor_.RVE->setFocus();
        command->trigger();
        EXPECT_FALSE(editor_.IsModified());
        ASSERT_TRUE(WaitUntilIdle());
        EXPECT_FALSE(editor_.RVE->toPlainText().contains("pasted"));
        // The indent did not reach the first paragraph.
        EXPECT_EQ(editor_.RVE->document()->firstBlock().blockFormat().leftMargin(), 0);
    }
}

TEST_F(TextClipEditorTest, ABigRichClipIsReadOnAWorkerAndShowsWholeWithItsStyles)
{
    richtext::Document document;
    richtext::TextStyle boldLook;
    boldLook.bold = true;
    // appendTextStyle returns the new style's index, which each bold item uses.
    const int bold = document.styles.appendTextStyle(boldLook);
    for (int paragraph = 0; paragraph < 20000; ++paragraph) {
        document.items.append(richtext::textItem(QString("paragraph %1 of a big rich clip ").arg(paragraph)));
        richtext::Item strong = richtext::textItem("bold", bold);
        // The bold word continues its paragraph, so there are 20000 paragraphs, each ending in
        // bold.
        strong.continuesParagraph = true;
        document.items.append(strong);
    }
    const QString path = Clip("big.rtf", richtext::writeRtf(document, true));
    // Bigger than InlineBytes, so it is read on a worker.
    ASSERT_GT(QFileInfo(path).size(), TextClipLoad::InlineBytes);
    editor_.ShowTextClip(path);
    // The start shows before the whole is read; this waits only for any text at all.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor_.RVE->document()->characterCount() > 1; }, 30000));
    EXPECT_TRUE(editor_.RVE->toPlainText().startsWith("paragraph 0 of a big rich clip bold"));
    ASSERT_TRUE(WaitUntilIdle());
    // One block per paragraph.
    EXPECT_EQ(editor_.RVE->document()->blockCount(), 20000);
    QTextCursor last(editor_.RVE->document()->lastBlock());
    last.movePosition(QTextCursor::EndOfBlock);
    EXPECT_TRUE(last.charFormat().fontWeight() >= QFont::Bold);
    EXPECT_TRUE(dialogs_.shown.isEmpty());
}

TEST_F(TextClipEditorTest, ABigClipThatFailsToLoadIsReportedAndNeverSavedOver)
{
    // A big file with no RTF in it, read on a worker because of its size.
    const QString path = BigClip("damaged.rtf", 2 * TextClipLoad::InlineBytes, "not rtf at all ");
    const QByteArray before = readTestFile(path);
    editor_.ShowTextClip(path);
    ASSERT_TRUE(WaitUntilIdle());
    ASSERT_EQ(dialogs_.shown.size(), 1);
    EXPECT_EQ(dialogs_.shown[0].kind, platform::DialogKind::Error);
    Type("x");
    // A failed load offers no save, even after typing.
    EXPECT_FALSE(editor_.mSaveTextClip->isEnabled());
    Save();
    EXPECT_EQ(readTestFile(path), before);
}

TEST_F(TextClipEditorTest, CtrlClickOpensOnlyWebAndMailAddresses)
{
    // No header: the whole file is shown.
    const QString path = Clip("links.txt", "see http://example.com/page and file:///etc/passwd here");
    editor_.ShowTextClip(path);
    // A point two characters into the first match of the word, taken from the centre of the caret
    // rectangle there.
    const auto pointAt = [&](const QString& word) {
        const int position = int(editor_.RVE->toPlainText().indexOf(word)) + 2;
        QTextCursor cursor(editor_.RVE->document());
        cursor.setPosition(position);
        return editor_.RVE->cursorRect(cursor).center();
    };
    {
        const FakeDesktopOpener desktop;
        // A click without Ctrl opens nothing, and a Ctrl+click on the file: address opens nothing
        // either; only the Ctrl+click on the http address reaches the opener.
        QTest::mouseClick(editor_.RVE->viewport(), Qt::LeftButton, {}, pointAt("http"));
        QTest::mouseClick(editor_.RVE->viewport(), Qt::LeftButton, Qt::ControlModifier, pointAt("file:"));
        QTest::mouseClick(editor_.RVE->viewport(), Qt::LeftButton, Qt::ControlModifier, pointAt("http"));
        ASSERT_TRUE(desktop.waitForOpened(1)) << desktop.opened().join(' ').toStdString();
        EXPECT_EQ(desktop.opened(), QStringList{"http://example.com/page"});
        EXPECT_TRUE(dialogs_.shown.isEmpty());
    }

    // A desktop that does not open it says why, and the editor stays as it was.
    const FakeDesktopOpener failing(4);
    QTest::mouseClick(editor_.RVE->viewport(), Qt::LeftButton, Qt::ControlModifier, pointAt("http"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs_.shown.isEmpty(); }, 10000));
    ASSERT_EQ(dialogs_.shown.size(), 1);
    EXPECT_EQ(dialogs_.shown[0].kind, platform::DialogKind::Error);
    // The message names the address and the opener's exit code.
    EXPECT_EQ(dialogs_.shown[0].text, "Cannot open the address: http://example.com/page.\r\n\r\n"
                                      "The desktop's opener xdg-open ended with exit code 4.");
    EXPECT_EQ(editor_.ShownTextClip(), path);
}

TEST_F(TextClipEditorTest, KeypadKeysZoomAndSwitchTheFont)
{
    editor_.ShowTextClip(Clip("clip.txt", "text"));
    editor_.RVE->setFocus();
    // Ctrl with keypad plus adds 5 to the zoom, 100 to 105 then 110; keypad 0 goes back to 100 and
    // keypad 2 picks the monospaced font.
    QTest::keyClick(editor_.RVE, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(editor_.TextEditorZoom(), 105);
    QTest::keyClick(editor_.RVE, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(editor_.TextEditorZoom(), 110);
    QTest::keyClick(editor_.RVE, Qt::Key_0, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(editor_.TextEditorZoom(), 100);
    QTest::keyClick(editor_.RVE, Qt::Key_2, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_TRUE(editor_.MonospacedFontChosen());
    // The font is set in the document's text style 0, not only on the view.
    EXPECT_EQ(editor_.RVE->richDocument().styles.textStyle(0).fontName, "Courier New");
    EXPECT_TRUE(dialogs_.shown.isEmpty());
}

TEST_F(TextClipEditorTest, TheFontChosenForPlainClipsIsTheFontOfTheNextOneToo)
{
    const auto fontShown = [&] {
        return editor_.RVE->document()->lastBlock().charFormat().fontFamilies().toStringList().value(0);
    };
    editor_.ShowTextClip(Clip("a.txt", Header + "first"));
    editor_.mFontMonospaced->trigger();
    ASSERT_EQ(fontShown(), "Courier New");
    // A small clip with a web address, and a big clip read on a worker: both take the font chosen
    // for the first clip.
    for (const QString& path : {Clip("b.txt", Header + "second http://example.com/x"),
                                BigClip("big.txt", 2 * TextClipLoad::InlineBytes)}) {
        SCOPED_TRACE(path.toStdString());
        editor_.ShowTextClip(path);
        ASSERT_TRUE(WaitUntilIdle());
        EXPECT_EQ(fontShown(), "Courier New");
        // The first block is checked too, so the font holds at the start as well as at the end.
        EXPECT_EQ(editor_.RVE->document()->firstBlock().charFormat().fontFamilies().toStringList().value(0),
                  "Courier New");
    }
}

TEST_F(TextClipEditorTest, AnEditedClipTakesTheFontSwitchedTo)
{
    editor_.ShowTextClip(Clip("a.txt", Header + "first"));
    Type(" typed");
    ASSERT_TRUE(editor_.IsModified());
    // Switching the font keeps the typed text and its modified state.
    editor_.mFontMonospaced->trigger();
    EXPECT_EQ(editor_.RVE->document()->lastBlock().charFormat().fontFamilies().toStringList().value(0),
              "Courier New");
    EXPECT_EQ(editor_.RVE->toPlainText(), "first typed");
    EXPECT_TRUE(editor_.IsModified());
}

TEST_F(TextClipEditorTest, AZoomLaysABigClipOutInStepsAndComesBackToTheLineOnShow)
{
    editor_.ShowTextClip(BigClip("big.txt", 2 * TextClipLoad::InlineBytes));
    ASSERT_TRUE(WaitUntilIdle());
    QScrollBar* scrollBar = editor_.RVE->verticalScrollBar();
    scrollBar->setValue(scrollBar->maximum() / 2);
    const int lineOnTop = editor_.RVE->cursorForPosition(QPoint(0, 0)).blockNumber();
    ASSERT_GT(lineOnTop, 100);
    const int caret = editor_.RVE->textCursor().position();

    editor_.RVE->setFocus();
    QTest::keyClick(editor_.RVE, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(editor_.TextEditorZoom(), 105);
    // After the zoom the layout runs in steps, with the view read-only and counted as loading.
    EXPECT_FALSE(editor_.RVE->laidOut()) << "the rest is laid out in steps";
    EXPECT_TRUE(editor_.IsLoading());
    EXPECT_TRUE(editor_.RVE->isReadOnly());
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_FALSE(editor_.RVE->isReadOnly());
    // The line's top is the view's top edge now, which a hit test there may give to the line above.
    EXPECT_EQ(editor_.RVE->cursorForPosition(QPoint(0, 1)).blockNumber(), lineOnTop);
    // The caret keeps its place, and the zoom is no edit.
    EXPECT_EQ(editor_.RVE->textCursor().position(), caret);
    EXPECT_FALSE(editor_.IsModified());
}

TEST_F(TextClipEditorTest, AnotherFontRendersABigClipAwayFromTheWindowWithItsEditsAndPlace)
{
    editor_.ShowTextClip(BigClip("big.txt", 2 * TextClipLoad::InlineBytes));
    ASSERT_TRUE(WaitUntilIdle());
    Type("!");  // the caret waits at the end
    QScrollBar* scrollBar = editor_.RVE->verticalScrollBar();
    scrollBar->setValue(scrollBar->maximum() / 2);
    const int lineOnTop = editor_.RVE->cursorForPosition(QPoint(0, 0)).blockNumber();
    const int caret = editor_.RVE->textCursor().position();
    const QTextDocument* const before = editor_.RVE->document();

    // Ctrl with keypad 2 switches to the monospaced font.
    QTest::keyClick(editor_.RVE, Qt::Key_2, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_TRUE(editor_.MonospacedFontChosen());
    EXPECT_TRUE(editor_.IsLoading());
    // Until the worker is done, the old document stays on show.
    EXPECT_EQ(editor_.RVE->document(), before) << "rendered on a worker";
    ASSERT_TRUE(WaitUntilIdle());
    // A new document then replaces it, keeping the typed !, the modified state, the caret and the
    // line on top.
    EXPECT_NE(editor_.RVE->document(), before);
    EXPECT_EQ(editor_.RVE->document()->lastBlock().charFormat().fontFamilies().toStringList().value(0),
              "Courier New");
    EXPECT_TRUE(editor_.RVE->toPlainText().endsWith("big clip!"));
    EXPECT_TRUE(editor_.IsModified());
    EXPECT_EQ(editor_.RVE->textCursor().position(), caret);
    // The line's top is the view's top edge now, which a hit test there may give to the line above.
    EXPECT_EQ(editor_.RVE->cursorForPosition(QPoint(0, 1)).blockNumber(), lineOnTop);
}

TEST_F(TextClipEditorTest, AFontChosenWhileABigClipLoadsIsTheFontItShowsIn)
{
    editor_.ShowTextClip(BigClip("big.txt", 2 * TextClipLoad::InlineBytes));
    ASSERT_TRUE(editor_.IsLoading());
    // Chosen before the big clip has loaded.
    editor_.mFontMonospaced->trigger();
    EXPECT_TRUE(editor_.MonospacedFontChosen());
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(editor_.RVE->richDocument().styles.textStyle(0).fontName, "Courier New");
    EXPECT_EQ(editor_.RVE->document()->lastBlock().charFormat().fontFamilies().toStringList().value(0),
              "Courier New");
    // The font change while loading does not count as an edit.
    EXPECT_FALSE(editor_.IsModified());
}

TEST_F(TextClipEditorTest, TheFormatShortcutsActOnTheSelection)
{
    struct Shortcut {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // Tells from the character and block format at one position whether the shortcut took
        // effect.
        std::function<bool(const QTextCharFormat&, const QTextBlockFormat&)> done;
    };
    const Shortcut shortcuts[] = {
        {Qt::Key_B, Qt::ControlModifier, [](const auto& c, const auto&) { return c.fontWeight() == QFont::Bold; }},
        {Qt::Key_I, Qt::ControlModifier, [](const auto& c, const auto&) { return c.fontItalic(); }},
        {Qt::Key_U, Qt::ControlModifier, [](const auto& c, const auto&) { return c.fontUnderline(); }},
        {Qt::Key_Minus, Qt::ControlModifier, [](const auto& c, const auto&) { return c.fontStrikeOut(); }},
        {Qt::Key_Right, Qt::AltModifier, [](const auto&, const auto& b) { return b.leftMargin() > 0; }},
    };
    for (const Shortcut& shortcut : shortcuts) {
        editor_.ClearTextEditor();
        // A file of its own for each shortcut, named by the key's number, so each starts from
        // unformatted text.
        editor_.ShowTextClip(Clip(qPrintable(QString("s%1.txt").arg(int(shortcut.key))), "some text"));
        editor_.RVE->setFocus();
        editor_.RVE->selectAll();
        QTest::keyClick(editor_.RVE, shortcut.key, shortcut.modifiers);
        QTextCursor cursor = editor_.RVE->textCursor();
        // Position 2 lies inside the selection, and QTextCursor reports the format of the
        // character before it.
        cursor.setPosition(2);
        EXPECT_TRUE(shortcut.done(cursor.charFormat(), cursor.blockFormat())) << shortcut.key;
        EXPECT_TRUE(editor_.IsModified()) << shortcut.key;
    }
    editor_.RVE->selectAll();
    // F4 copies the selection.
    QTest::keyClick(editor_.RVE, Qt::Key_F4);
    EXPECT_EQ(clipboard_.text(), "some text");
}

TEST_F(TextClipEditorTest, AConfiguredFontThatIsMissingIsNamedAndTheFontStays)
{
    editor_.ShowTextClip(Clip("clip.txt", "text"));
    // The setting now names a font that is missing.
    editor_.MonospaceFontSetting = [] { return QStringLiteral("No Such Mono 987"); };
    editor_.mFontMonospaced->trigger();
    ASSERT_EQ(dialogs_.shown.size(), 1);
    EXPECT_TRUE(dialogs_.shown[0].text.startsWith("The configured Monospaced Font \"No Such Mono 987\""));
    // The choice is undone: proportional stays checked, and style 0 keeps Arial.
    EXPECT_FALSE(editor_.mFontMonospaced->isChecked());
    EXPECT_TRUE(editor_.mFontProportional->isChecked());
    EXPECT_EQ(editor_.RVE->richDocument().styles.textStyle(0).fontName, "Arial");
}

TEST_F(TextClipEditorTest, F4CopiesAgainAfterTheInOutMenuWasOpenedWithoutASelection)
{
    editor_.ShowTextClip(Clip("clip.txt", "some text"));
    // Opening the menu with nothing selected disables the copy action; F4 must still copy once
    // there is a selection.
    editor_.pmTextEditorInOut->popup(editor_.mapToGlobal(QPoint(0, 0)));
    EXPECT_FALSE(editor_.mCopySelectionAsText->isEnabled());
    editor_.pmTextEditorInOut->hide();
    editor_.RVE->setFocus();
    editor_.RVE->selectAll();
    QTest::keyClick(editor_.RVE, Qt::Key_F4);
    EXPECT_EQ(clipboard_.text(), "some text");
}

TEST_F(TextClipEditorTest, CopyAsPlainTextNeedsASelectionAndCarriesOnlyText)
{
    editor_.ShowTextClip(Clip("clip.txt", "some text"));
    platform::ClipboardContent before;
    before.text = QStringLiteral("before");
    clipboard_.setContent(before);
    // With nothing selected, the clipboard is left as it was.
    editor_.CopySelection(false);
    EXPECT_EQ(clipboard_.text(), "before");
    editor_.RVE->selectAll();
    editor_.CopySelection(false);
    EXPECT_EQ(clipboard_.text(), "some text");
    // A plain copy puts no rich text on the clipboard.
    EXPECT_FALSE(clipboard_.hasFormat(platform::ClipboardFormat::RichText));
}

TEST_F(TextClipEditorTest, SearchSelectsTheFirstOccurrenceAndStatisticsCountTheShownClip)
{
    editor_.ShowTextClip(Clip("clip.txt", Header + "one two\r\nthree Two"));
    // Matching ignores letter case and selects the first match, the lowercase two of the first
    // line.
    editor_.SelectFirstOccurrence("TWO");
    EXPECT_EQ(editor_.RVE->textCursor().selectedText(), "two");
    editor_.SelectFirstOccurrence("absent");
    // A term not found leaves no selection.
    EXPECT_FALSE(editor_.RVE->textCursor().hasSelection());
    // Counted on the text shown, without the header: four words, two lines, two paragraphs.
    const TextEditorLogic::StatisticsTexts statistics = editor_.Statistics();
    EXPECT_EQ(statistics.words, "4 words");
    EXPECT_EQ(statistics.lines, "2 lines");
    EXPECT_EQ(statistics.paragraphs, "2 text-paragraphs");
}

TEST_F(TextClipEditorTest, ABorderChosenInTheDialogIsSavedWithARichClip)
{
    richtext::Document document;
    document.items.append(richtext::textItem("framed"));
    const QString path = Clip("clip.rtf", richtext::writeRtf(document));
    editor_.ShowTextClip(path);
    editor_.RVE->setFocus();
    // Runs once the dialog's own event loop has started, as the trigger below opens it modally; it
    // ticks the Top box and accepts.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
            if (box->text() == "Top")
                box->setChecked(true);
        }
        dialog->accept();
    });
    editor_.mTextEditParagraphBordersandBackground->trigger();
    EXPECT_TRUE(editor_.IsModified());
    // Called directly; the file read right after already holds the border, so this small clip is
    // saved before the call returns.
    editor_.mSaveTextClipClick();
    const auto read = richtext::readRtf(readTestFile(path));
    ASSERT_TRUE(read);
    // The first item's paragraph style has a top border.
    EXPECT_TRUE(read->styles.paragraphStyle(read->items.first().paragraphStyle).border.top);
}

TEST_F(TextClipEditorTest, ClearingEmptiesAndDisablesTheEditor)
{
    editor_.ShowTextClip(Clip("clip.txt", "text"));
    editor_.ClearTextEditor();
    EXPECT_TRUE(editor_.ShownTextClip().isEmpty());
    EXPECT_TRUE(editor_.RVE->toPlainText().isEmpty());
    // A cleared editor shows no clip and is disabled.
    EXPECT_FALSE(editor_.RVE->isEnabled());
}

}  // namespace

