// The user's text scripts: the Scripts menu, what a script is given, and what its
// answer does to the editor's text.
#include "history-browser/externaleditors.h"
#include "history-browser/textclipeditor.h"
#include "history-browser/textscripts.h"

#include "common/clipfiles.h"
#include "platform/clipboard/fakeclipboard.h"
#include "platform/dialogs/dialogs.h"
#include "platform/folders/folders.h"
#include "platform/sharedmemory/sharedmemory.h"
#include "richtext/richviewedit.h"
#include "tests/support/filemodes.h"
#include "tests/support/privateruntimefolder.h"
#include "tests/support/testfiles.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace {

using TextScripts::ScriptKind;

// ---- the menu ----

TEST(TextScriptNames, CaptionsLoseThePrefixAndTheExtensionAndShowBlanks)
{
    // Caption drops the TextScript_ prefix only when its case matches, drops only the last
    // extension, and turns each underscore into a blank. So textscript_low.exe keeps its prefix as
    // "textscript low", a.b.vbs loses only .vbs, and TextScript__x_ becomes " x ".
    const struct {
        const char* file;
        const char* caption;
    } cases[] = {
        {"TextScript_Upper_Case.exe", "Upper Case"},
        {"TextScript_Upper_Case", "Upper Case"},
        {"TextScript_Sort_Lines.sh", "Sort Lines"},
        {"textscript_low.exe", "textscript low"},
        {"TextScript_a.b.vbs", "a.b"},
        {"TextScript_", ""},
        {"TextScript__x_", " x "},
    };
    for (const auto& example : cases)
        EXPECT_EQ(TextScripts::Caption(example.file), example.caption) << example.file;

    // The extension's case does not matter. A name without an extension counts as a program, like
    // .exe.
    EXPECT_EQ(TextScripts::KindOf("TextScript_x.SH"), ScriptKind::Batch);
    EXPECT_EQ(TextScripts::KindOf("TextScript_x.Vbs"), ScriptKind::VBScript);
    EXPECT_EQ(TextScripts::KindOf("TextScript_x.exe"), ScriptKind::Program);
    EXPECT_EQ(TextScripts::KindOf("TextScript_x"), ScriptKind::Program);
}

// A TextClipEditor on its own, with an empty temporary folder that tests fill with scripts before
// loading the menu from its path plus a trailing slash.
class ScriptsMenu : public ::testing::Test {
protected:
    // The captions of the menu, top first; a separator as "-".
    QStringList Captions() const
    {
        QStringList captions;
        for (const QAction* item : editor_.advpmnTextScripts->actions())
            captions.append(item->isSeparator() ? QStringLiteral("-") : item->text());
        return captions;
    }
    // Gives the first action with exactly this text, or null; tests assert on it before use.
    QAction* Item(const QString& caption) const
    {
        for (QAction* item : editor_.advpmnTextScripts->actions()) {
            if (item->text() == caption)
                return item;
        }
        return nullptr;
    }

    QTemporaryDir folder_;
    platform::FakeClipboard clipboard_;
    int zoom_ = 0;
    TextClipEditor editor_{clipboard_, zoom_};
};

TEST_F(ScriptsMenu, TheScriptsFoundLastStandOnTopAboveTheFixedItems)
{
    // Upper_Case is written executable while Sort_Lines.sh is a plain file; a .sh script is listed
    // without being executable.
    ASSERT_TRUE(writeTestProgram(folder_.filePath("TextScript_Upper_Case"), "#!/bin/sh\n"));
    ASSERT_TRUE(writeTestFile(folder_.filePath("TextScript_Sort_Lines.sh"), "sort\n"));
    editor_.LoadTextScriptsMenu(folder_.path() + u'/');
    // The batch comes before the program, and the separator and the fixed item close the menu.
    EXPECT_EQ(Captions(), QStringList({"Sort Lines", "Upper Case", "-", "Add more Text Scripts..."}));

    const QAction* sort = Item("Sort Lines");
    ASSERT_TRUE(sort);
    // Each item carries its ScriptKind in data(), its file name as tool tip, and an ImageIndex
    // property that differs by kind.
    EXPECT_EQ(sort->data().toInt(), int(ScriptKind::Batch));
    EXPECT_EQ(sort->property("ImageIndex").toInt(), 19);
    EXPECT_EQ(sort->toolTip(), "TextScript_Sort_Lines.sh");
    const QAction* upper = Item("Upper Case");
    ASSERT_TRUE(upper);
    EXPECT_EQ(upper->data().toInt(), int(ScriptKind::Program));
    EXPECT_EQ(upper->property("ImageIndex").toInt(), 18);
    EXPECT_EQ(Item("Add more Text Scripts...")->property("ImageIndex").toInt(), 67);
    // The cast gives the initializer list a single element type, since Item returns a non-const
    // pointer.
    for (const QAction* item : {sort, upper, static_cast<const QAction*>(Item("Add more Text Scripts..."))})
        EXPECT_FALSE(item->icon().isNull()) << item->text().toStdString();
}

TEST_F(ScriptsMenu, VBScriptsComeFirstThenBatchesThenProgramsAndOnlyScriptsCount)
{
    for (const char* program : {"TextScript_Upper_Case.exe", "textscript_low.exe", "TextScript_B"})
        ASSERT_TRUE(writeTestProgram(folder_.filePath(program), "#!/bin/sh\n"));
    ASSERT_TRUE(writeTestFile(folder_.filePath("TextScript_Not_Executable.txt"), "data"));
    ASSERT_TRUE(writeTestFile(folder_.filePath("TextScript_A.sh"), ""));
    ASSERT_TRUE(writeTestFile(folder_.filePath("TextScript_Z.sh"), ""));
    ASSERT_TRUE(writeTestFile(folder_.filePath("TextScript_Old.vbs"), ""));
    ASSERT_TRUE(writeTestProgram(folder_.filePath("Other_Program"), "#!/bin/sh\n"));
    ASSERT_TRUE(QDir(folder_.path()).mkdir("TextScript_Folder"));
    editor_.LoadTextScriptsMenu(folder_.path() + u'/');
    // VBScripts, then batches, then programs. Within a kind the file names run in reverse order
    // compared without case: Z before A, and Upper_Case, low, B among the programs. The
    // non-executable .txt file, Other_Program without the prefix and the TextScript_Folder
    // directory are left out.
    EXPECT_EQ(Captions(), QStringList({"Old", "Z", "A", "Upper Case", "textscript low", "B", "-",
                                       "Add more Text Scripts..."}));
    EXPECT_EQ(Item("Old")->property("ImageIndex").toInt(), 50);
    EXPECT_EQ(Item("Old")->data().toInt(), int(ScriptKind::VBScript));
}

TEST_F(ScriptsMenu, WithoutAScriptsFolderOnlyTheFixedItemsStand)
{
    // The path names a folder that does not exist, and loading still builds the separator and the
    // fixed item.
    editor_.LoadTextScriptsMenu(folder_.filePath("scripts/"));
    EXPECT_EQ(Captions(), QStringList({"-", "Add more Text Scripts..."}));
    QStringList opened;
    // OpenAddress is replaced so that triggering the fixed item records the address instead of
    // opening it.
    editor_.OpenAddress = [&](const QString& address) {
        opened.append(address);
        return true;
    };
    Item("Add more Text Scripts...")->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].startsWith("http://"));
}

// ---- what a script is given ----

TEST(TextScriptInput, ProgramsGetTheTrimmedSelectionOrTextAndFilesTheSelectionAsItIs)
{
    // The first flag says whether there is a selection. ProgramInput trims whichever text it uses.
    // FileInput passes a selection as it is but trims the whole text.
    EXPECT_EQ(TextScripts::ProgramInput(true, " sel \r\n", " all "), "sel");
    EXPECT_EQ(TextScripts::ProgramInput(false, "", "\r\n all \r\n"), "all");
    EXPECT_EQ(TextScripts::FileInput(true, " sel \r\n", " all "), " sel \r\n");
    EXPECT_EQ(TextScripts::FileInput(false, "", "\r\n all \r\n"), "all");
}

TEST(TextScriptInput, TheSharedTextIsCutToItsLimitAndEndsWithAZero)
{
    // Eight units filled with '#'. A limit of 5 writes five characters and a zero into units 0 to
    // 5 and leaves unit 6 as it was. An empty text writes only the zero.
    std::vector<char16_t> block(8, u'#');
    TextScripts::FillSharedText(block.data(), QStringLiteral("abcdefghij"), 5);
    EXPECT_EQ(std::u16string(block.data(), 6), std::u16string(u"abcde\0", 6));
    EXPECT_EQ(block[6], u'#');
    TextScripts::FillSharedText(block.data(), QString(), 5);
    EXPECT_EQ(block[0], u'\0');
}

TEST(TextScriptOutput, OutputIsReadInTheAnsiCodePageAndTrimmed)
{
    // Valid UTF-8 is decoded as such, with surrounding blanks and CRLF trimmed. Output that is not
    // valid UTF-8 is read in the single-byte code page and still gives "café". An embedded zero is
    // kept.
    EXPECT_EQ(TextScripts::DecodeOutput("\r\n caf\xC3\xA9 \r\n"), QString::fromUtf8("café"));
    EXPECT_EQ(TextScripts::DecodeOutput("caf\xE9"), QString::fromUtf8("café"));
    EXPECT_EQ(TextScripts::DecodeOutput(QByteArray("a\0b", 3)), QString::fromUtf8("a\0b", 3));
}

TEST(TextScriptOutput, OnlyAFailedRunHasAMessageAndItShowsWhatTheScriptWrote)
{
    using Kind = TextScripts::RunOutcome::Kind;
    // The fields are kind, exit code, error text and output. Finished yields an empty message, and
    // the failure kinds each yield one.
    EXPECT_TRUE(TextScripts::FailureMessage("TextScript_X", {Kind::Finished, 0, {}, "out"}).isEmpty());
    const QString exitMessage = TextScripts::FailureMessage("TextScript_X", {Kind::ExitCode, 3, {}, "bad input"});
    EXPECT_TRUE(exitMessage.contains("TextScript_X"));
    EXPECT_TRUE(exitMessage.contains("3"));
    EXPECT_TRUE(exitMessage.contains("bad input"));
    // With no output, a crash says the script wrote nothing.
    EXPECT_TRUE(TextScripts::FailureMessage("S", {Kind::Crashed, 0, {}, ""}).contains("wrote nothing"));
    EXPECT_TRUE(
        TextScripts::FailureMessage("S", {Kind::FailedToStart, 0, "No such file", ""}).contains("No such file"));
    // 100000 characters of output are cut so that the whole message stays under 3000 characters.
    const QString longOutput = TextScripts::FailureMessage("S", {Kind::TooMuchOutput, 0, {}, QString(100000, u'x')});
    EXPECT_LT(longOutput.size(), 3000);
}

// ---- runs in the editor ----

class ScriptRuns : public PrivateRuntimeFolder {
protected:
    // The base SetUp runs first. The external editors are told that propagation is on and the text
    // page is active. The editor's ScriptInputWritten hook is forwarded to them, so they hear of
    // each input file written for a script.
    void SetUp() override
    {
        PrivateRuntimeFolder::SetUp();
        editor_.show();
        externals_.PropagationOn = [] { return true; };
        externals_.TextPageActive = [] { return true; };
        editor_.ScriptInputWritten = [this](const QString& path) { externals_.ScriptInputWritten(path); };
        // TEXT_SCRIPT_UPPER_PATH is a helper program copied in as the Upper Case program script
        // used by most run tests.
        ASSERT_TRUE(QFile::copy(TEXT_SCRIPT_UPPER_PATH, folder_.filePath("TextScript_Upper_Case")));
    }

    // The clip gets a fixed header from ClipFiles::TextClipContent and the given text, and is then
    // shown in the editor.
    void Show(const QString& name, const QString& text)
    {
        const QString path = folder_.filePath(name);
        ASSERT_TRUE(writeTestFile(path, ClipFiles::TextClipContent({"C", "D", "P", ""}, text)));
        editor_.ShowTextClip(path);
    }

    // The menu is reloaded on each call, so scripts a test adds after SetUp are listed.
    QAction* Script(const QString& caption)
    {
        editor_.LoadTextScriptsMenu(folder_.path() + u'/');
        for (QAction* item : editor_.advpmnTextScripts->actions()) {
            if (item->text() == caption)
                return item;
        }
        return nullptr;
    }

    // Runs a program script and waits for its end.
    bool Run(const QString& caption)
    {
        QAction* item = Script(caption);
        if (!item)
            return false;
        // The spy exists before trigger. Run reports false both when no item has the caption and
        // when textScriptEnded does not come within 10 s.
        QSignalSpy ended(&editor_, &TextClipEditor::textScriptEnded);
        item->trigger();
        return ended.wait(10000);
    }

    bool AddProgram(const QString& name, const QByteArray& script)
    {
        return writeTestProgram(folder_.filePath(name), script);
    }

    platform::ScriptedDialogs dialogs_;
    QTemporaryDir folder_;
    platform::FakeClipboard clipboard_;
    int zoom_ = 0;
    TextClipEditor editor_{clipboard_, zoom_};
    ExternalEditors externals_{editor_};
};

TEST_F(ScriptRuns, AProgramScriptReplacesOnlyTheSelection)
{
    Show("a.txt", "alpha beta gamma");
    // Start 6, length 4 selects "beta", and only that part is given to the script and replaced.
    editor_.SelectText(6, 4);
    ASSERT_TRUE(Run("Upper Case"));
    EXPECT_EQ(editor_.DocumentText(), "alpha BETA gamma");
    EXPECT_TRUE(editor_.IsModified());
    EXPECT_TRUE(editor_.mSaveTextClip->isEnabled());
    EXPECT_TRUE(editor_.RVE->isEnabled());
    EXPECT_TRUE(dialogs_.shown.isEmpty());
    // The block named by SharedMemoryName exists under /dev/shm only while a script runs.
    EXPECT_FALSE(QFileInfo::exists("/dev/shm/" + TextScripts::SharedMemoryName()))
        << "the shared memory is gone after the run";
}

TEST_F(ScriptRuns, WithoutASelectionTheWholeTextIsReplacedAndAddressesAreLinksAgain)
{
    // Without a selection the script gets the whole text trimmed, and its answer replaces all of
    // it, so the outer blanks are gone.
    Show("a.txt", "  first line\r\nsee http://x.example/a  ");
    ASSERT_TRUE(Run("Upper Case"));
    EXPECT_EQ(editor_.DocumentText(), "FIRST LINE\r\nSEE HTTP://X.EXAMPLE/A");
    EXPECT_TRUE(editor_.IsModified());
    // A point 40 pixels right of the start of the second line is expected to fall on the
    // upper-cased address, which must be a link again.
    const QPoint link = editor_.RVE->cursorRect(QTextCursor(editor_.RVE->document()->findBlockByNumber(1))).center();
    EXPECT_TRUE(editor_.RVE->itemAt(link + QPoint(40, 0)).isHyperlink);
}

TEST_F(ScriptRuns, NoScriptRunsOnABigClipWhileItLoads)
{
    // Going past twice TextClipLoad::InlineBytes makes the clip load in the background. A script
    // triggered during the load does not start, and the loaded text stays as it was and
    // unmodified.
    QString text;
    while (text.size() <= 2 * TextClipLoad::InlineBytes)
        text += QStringLiteral("a line of a big clip\r\n");
    Show("big.txt", text);
    ASSERT_TRUE(editor_.IsLoading());
    QAction* upper = Script("Upper Case");
    ASSERT_TRUE(upper);
    upper->trigger();
    EXPECT_FALSE(editor_.ScriptRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor_.IsLoading() && !editor_.ScriptRunning(); }, 30000));
    EXPECT_FALSE(editor_.IsModified());
    EXPECT_TRUE(editor_.RVE->toPlainText().startsWith("a line of a big clip"));
}

TEST_F(ScriptRuns, TheScriptFindsAMemoryOfThisUserAndRunInItsEnvironment)
{
    // The script prints the memory name it is given in VOSTREL_TEXT_MEMORY and the octal mode of
    // that block's file under /dev/shm.
    ASSERT_TRUE(AddProgram("TextScript_Mode", "#!/bin/sh\nprintf '%s ' \"$VOSTREL_TEXT_MEMORY\"\n"
                                              "stat -c %a \"/dev/shm$VOSTREL_TEXT_MEMORY\"\n"));
    Show("a.txt", "text");
    ASSERT_TRUE(Run("Mode"));
    // The name carries the user id and the process id. Mode 600 lets only the owner read and write
    // the block.
    EXPECT_EQ(editor_.DocumentText(),
              QString("/TextMemMapFile-%1-%2 600").arg(::getuid()).arg(QCoreApplication::applicationPid()));
}

TEST_F(ScriptRuns, AMemoryUnderTheOldFixedNameHeldByAnotherRunDoesNotStopTheScript)
{
    // A block under the bare name TextMemMapFile, held by another SharedMemory, does not clash
    // with the name the editor now uses.
    platform::SharedMemory othersMemory;
    othersMemory.create("TextMemMapFile", 4096);
    ASSERT_TRUE(QFileInfo::exists("/dev/shm/TextMemMapFile"));
    Show("a.txt", "text");
    ASSERT_TRUE(Run("Upper Case"));
    EXPECT_EQ(editor_.DocumentText(), "TEXT");
    EXPECT_TRUE(dialogs_.shown.isEmpty());
}

TEST_F(ScriptRuns, AMemoryThatCannotBeCreatedIsReportedWithItsCause)
{
    // A live holder of the very name: the block is never taken from it.
    platform::SharedMemory holder;
    // Holding the exact name makes the editor's own create fail with EEXIST before any script
    // starts.
    ASSERT_TRUE(holder.create(TextScripts::SharedMemoryName(), 4096));
    Show("a.txt", "unchanged text");
    QAction* item = Script("Upper Case");
    ASSERT_NE(item, nullptr);
    item->trigger();
    // One error message names the script, the block's name with its leading slash, and strerror's
    // text for EEXIST. The text is left as it was, and the editor stays enabled.
    ASSERT_EQ(dialogs_.shown.size(), 1);
    EXPECT_EQ(dialogs_.shown[0].kind, platform::DialogKind::Error);
    const QString text = dialogs_.shown[0].text;
    EXPECT_TRUE(text.contains("TextScript_Upper_Case")) << text.toStdString();
    EXPECT_TRUE(text.contains("/" + TextScripts::SharedMemoryName())) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(EEXIST)))) << text.toStdString();
    EXPECT_EQ(editor_.DocumentText(), "unchanged text");
    EXPECT_TRUE(editor_.RVE->isEnabled());
}

TEST_F(ScriptRuns, AScriptThatFailsLeavesTheTextAndTellsWhatItWrote)
{
    // Three failures: exit 3 after writing to stderr, death by SIGSEGV after writing "half", and
    // an interpreter path that does not exist, so the program cannot start.
    ASSERT_TRUE(AddProgram("TextScript_Exit", "#!/bin/sh\necho 'cannot read the input' >&2\nexit 3\n"));
    ASSERT_TRUE(AddProgram("TextScript_Crash", "#!/bin/sh\necho 'half'\nkill -SEGV $$\n"));
    ASSERT_TRUE(AddProgram("TextScript_Broken", "#!/nowhere/interpreter\n"));
    const struct {
        const char* caption;
        const char* shown;
    } cases[] = {
        {"Exit", "cannot read the input"},
        {"Crash", "half"},
        {"Broken", "could not be started"},
    };
    // Each case shows a fresh clip and clears the recorded dialogs, so each failure is checked on
    // its own. textScriptEnded still comes, since Run must succeed.
    for (const auto& example : cases) {
        Show(QString("%1.txt").arg(example.caption), "unchanged text");
        // The first nine characters are selected, so a successful answer would have changed the
        // text.
        editor_.SelectText(0, 9);
        dialogs_.shown.clear();
        ASSERT_TRUE(Run(example.caption)) << example.caption;
        EXPECT_EQ(editor_.DocumentText(), "unchanged text") << example.caption;
        EXPECT_FALSE(editor_.IsModified()) << example.caption;
        EXPECT_FALSE(editor_.mSaveTextClip->isEnabled()) << example.caption;
        EXPECT_TRUE(editor_.RVE->isEnabled()) << example.caption;
        ASSERT_EQ(dialogs_.shown.size(), 1) << example.caption;
        EXPECT_EQ(dialogs_.shown[0].kind, platform::DialogKind::Error);
        EXPECT_TRUE(dialogs_.shown[0].text.contains(example.shown)) << dialogs_.shown[0].text.toStdString();
    }
}

TEST_F(ScriptRuns, OutputForAClipNoLongerOnShowIsDiscardedAndOneScriptRunsAtATime)
{
    // The one-second sleep leaves time to show another clip before the answer arrives.
    ASSERT_TRUE(AddProgram("TextScript_Slow", "#!/bin/sh\nsleep 1\necho SLOW\n"));
    Show("first.txt", "first text");
    QAction* slow = Script("Slow");
    ASSERT_TRUE(slow);
    QSignalSpy ended(&editor_, &TextClipEditor::textScriptEnded);
    slow->trigger();
    // While it runs, the editor and the script's own item are off, so no second script can start.
    EXPECT_TRUE(editor_.ScriptRunning());
    EXPECT_FALSE(editor_.RVE->isEnabled());
    EXPECT_FALSE(slow->isEnabled()) << "one script at a time";

    // Showing a second clip makes the pending answer stale. It is dropped with a message saying
    // so, the new text stays unmodified, and the editor and item come back on.
    Show("second.txt", "second text");
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_EQ(editor_.DocumentText(), "second text");
    EXPECT_FALSE(editor_.IsModified());
    ASSERT_EQ(dialogs_.shown.size(), 1);
    EXPECT_TRUE(dialogs_.shown[0].text.contains("discarded"));
    EXPECT_TRUE(slow->isEnabled());
    EXPECT_TRUE(editor_.RVE->isEnabled());
}

TEST_F(ScriptRuns, ABatchScriptAnswersByRewritingItsInputFile)
{
    // The batch gets its input file as $1 and answers by replacing that file. The answer arrives
    // later, hence the polling wait.
    ASSERT_TRUE(writeTestFile(folder_.filePath("TextScript_Sort_Lines.sh"),
                              "sort \"$1\" > \"$1.sorted\" && mv \"$1.sorted\" \"$1\"\n"));
    Show("list.txt", "pear\r\napple\r\nfig");
    QAction* sort = Script("Sort Lines");
    ASSERT_TRUE(sort);
    sort->trigger();
    // The file's text as sort wrote it, its last line end included.
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor_.DocumentText() == "apple\r\nfig\r\npear\r\n"; }, 10000))
        << editor_.DocumentText().toStdString();
    // Input files sit in the private temp folder and are named VostrelSelTextTemp plus 32
    // uppercase hex digits and .txt. After the run, only the input file itself remains.
    const QStringList inputs = QDir(platform::privateTempFolder()).entryList({"VostrelSelTextTemp*.txt"}, QDir::Files);
    ASSERT_EQ(inputs.size(), 1) << "the input file; its read-back copy goes once read";
    EXPECT_TRUE(QRegularExpression("^VostrelSelTextTemp[0-9A-F]{32}\\.txt$").match(inputs[0]).hasMatch());
    EXPECT_TRUE(editor_.IsModified());
}

TEST_F(ScriptRuns, ABatchScriptOnASelectionReplacesItAndSelectsTheAnswer)
{
    // The answer is the file's text with "!" appended. For the selection "hello" (start 4, length
    // 5), "hello!" replaces it and is then selected: start 4, length 6.
    ASSERT_TRUE(writeTestFile(folder_.filePath("TextScript_Shout.sh"),
                              "printf '\\357\\273\\277%s!' \"$(cat \"$1\")\" > \"$1.new\" && mv \"$1.new\" \"$1\"\n"));
    Show("s.txt", "say hello now");
    editor_.SelectText(4, 5);
    QAction* shout = Script("Shout");
    ASSERT_TRUE(shout);
    shout->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor_.DocumentText() == "say hello! now"; }, 10000))
        << editor_.DocumentText().toStdString();
    EXPECT_EQ(editor_.SelectionStart(), 4);
    EXPECT_EQ(editor_.SelectionLength(), 6);
}

// A batch script that cannot be read says why, as any file that cannot be opened
// does; no input is written for it, and the text stays.
TEST_F(ScriptRuns, ABatchScriptThatCannotBeReadSaysWhy)
{
    // When this process passes file modes, the unreadable case cannot be produced, so the test
    // hands over to runBoundByFileModes.
    if (passesFileModes())
        return runBoundByFileModes();
    const QString script = folder_.filePath("TextScript_Locked.sh");
    ASSERT_TRUE(writeTestFile(script, "cat \"$1\"\n"));
    Show("l.txt", "text");
    QAction* locked = Script("Locked");
    ASSERT_TRUE(locked);
    // The item is listed while the script is readable. The cases then run in order, first taking
    // away all permissions and then deleting the file. Each trigger must show only the open-file
    // error with its system reason, write no input file and leave the text.
    const struct {
        const char* what;
        std::function<bool()> make;
        const char* reason;
    } cases[] = {
        {"nobody may read it", [&] { return QFile::setPermissions(script, {}); }, "Permission denied"},
        {"it is gone", [&] { return QFile::remove(script); }, "No such file or directory"},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.what);
        ASSERT_TRUE(example.make());
        dialogs_.shown.clear();
        locked->trigger();
        ASSERT_EQ(dialogs_.shown.size(), 1);
        EXPECT_EQ(dialogs_.shown[0].kind, platform::DialogKind::Error);
        EXPECT_EQ(dialogs_.shown[0].text, "Cannot open file \"" + script + "\". " + example.reason);
        EXPECT_TRUE(QDir(platform::privateTempFolder()).entryList({"VostrelSelTextTemp*"}, QDir::Files).isEmpty());
        EXPECT_EQ(editor_.DocumentText(), "text");
    }
}

TEST_F(ScriptRuns, AVBScriptIsAnsweredWithTheNotInstalledMessage)
{
    ASSERT_TRUE(writeTestFile(folder_.filePath("TextScript_Old.vbs"), "WScript.Echo 1\n"));
    Show("v.txt", "text");
    QAction* old = Script("Old");
    ASSERT_TRUE(old);
    old->trigger();
    ASSERT_EQ(dialogs_.shown.size(), 1);
    EXPECT_EQ(dialogs_.shown[0].kind, platform::DialogKind::Information);
    // A VBScript is listed but never run. Triggering it shows only this information message, and
    // the text stays.
    EXPECT_EQ(dialogs_.shown[0].text, "Windows Scripting is not installed.\r\nPlease install Windows Scripting.");
    EXPECT_EQ(editor_.DocumentText(), "text");
}

}  // namespace
