/*
 * Tests how the history browser reads commands. Texts sent to its window are parsed into a command
 * kind and a path. Command-line parameters are joined and searched for switches. The hotkey field
 * converts between Qt key combinations and packed hotkey values. The window tests start a browser
 * through BrowserTest and find its window by class and caption. They send copy-data messages from
 * a second thread while the test thread keeps the event loop running to answer, and each test
 * closes the browser with terminate as the tray would.
 */
#include "tests/unit/history-browser/browserfixture.h"

#include "common/browsercommands.h"
#include "history-browser/boldtabbar.h"
#include "history-browser/commandtext.h"
#include "history-browser/fileclipspage.h"
#include "history-browser/hotkeyedit.h"
#include "widgets/filelistview.h"
#include "platform/messaging/messaging.h"

#include <QFocusEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <future>

namespace {

using BrowserCommands::CommandKey;
using BrowserCommands::CommandText;
using Kind = BrowserCommand::Kind;

struct CommandCase {
    const char* name;
    QString text;
    BrowserCommand expected;
};

// Lets gtest label each parameter by its name instead of dumping the struct's bytes.
void PrintTo(const CommandCase& c, std::ostream* out)
{
    *out << c.name;
}

class CommandTexts : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandTexts, AreReadAsTheirFirstKey)
{
    // Where the text holds no readable command, the expected value is a default BrowserCommand.
    EXPECT_EQ(ParseBrowserCommand(GetParam().text), GetParam().expected);
}

const QString show = BrowserCommands::ShowHistoryBrowser;
const QString files = BrowserCommands::ShowFilesTab;
const QString temp = BrowserCommands::ShowTempFilesClip;

// As the cases show, a quote after the show or files-tab key makes the whole text unreadable, and
// it even hides a later key. Show wins over files tab regardless of order. A key's tag must appear
// exactly as produced, lower case included. The temporary list path is taken from between the
// first two quotes anywhere in the text, even before the key, and it must not be empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandTexts,
    ::testing::Values(
        CommandCase{"show", CommandText(show), {Kind::ShowHistoryBrowser, {}}},
        CommandCase{"files tab", CommandText(files), {Kind::ShowFilesTab, {}}},
        CommandCase{"temporary file list", BrowserCommands::ShowTempFilesClipText("/tmp/v/a b.fcl"),
                    {Kind::ShowTempFilesClip, "/tmp/v/a b.fcl"}},
        CommandCase{"key anywhere in the text", "xx" + CommandKey(show) + "yy", {Kind::ShowHistoryBrowser, {}}},
        CommandCase{"show with a quote", CommandText(show) + "\"/tmp/a\"", {}},
        CommandCase{"show with a quote hides a later key",
                    CommandText(show) + BrowserCommands::ShowTempFilesClipText("/tmp/a"), {}},
        CommandCase{"files tab with a quote", CommandText(files) + "\"", {}},
        CommandCase{"show comes before files tab", CommandText(files) + CommandText(show), {Kind::ShowHistoryBrowser, {}}},
        CommandCase{"word without its tag", show + show, {}},
        CommandCase{"another command's tag", show + CommandKey(files).mid(files.size()), {}},
        CommandCase{"tag in upper case", show + CommandKey(show).mid(show.size()).toUpper(), {}},
        CommandCase{"temporary list without quotes", CommandText(temp) + "/tmp/a.fcl", {}},
        CommandCase{"temporary list with one quote", CommandText(temp) + "\"/tmp/a.fcl", {}},
        CommandCase{"temporary list with an empty path", CommandText(temp) + "\"\"", {}},
        CommandCase{"path between the first two quotes", CommandText(temp) + "\"/a\"\"/b\"", {Kind::ShowTempFilesClip, "/a"}},
        CommandCase{"quote before the key", "\"/x\"" + CommandText(temp), {Kind::ShowTempFilesClip, "/x"}},
        CommandCase{"empty text", "", {}},
        CommandCase{"no command", "Hello", {}}));

TEST(CommandLine, SwitchesAreCaseSensitiveSubstringsOfTheJoinedParameters)
{
    // Parameters are joined with single spaces and the result is trimmed.
    EXPECT_EQ(CommandLineTextOf({}), "");
    EXPECT_EQ(CommandLineTextOf({"-files", "-hide"}), "-files -hide");
    EXPECT_EQ(CommandLineTextOf({" -hide\t"}), "-hide");
    EXPECT_TRUE(StartsHidden(CommandLineTextOf({"-files", "-hide"})));
    EXPECT_TRUE(StartsOnFileClips(CommandLineTextOf({"-files", "-hide"})));
    // "--hidewindow" contains "-hide", which is enough for the switch.
    EXPECT_TRUE(StartsHidden(CommandLineTextOf({"--hidewindow"})));
    EXPECT_FALSE(StartsHidden(CommandLineTextOf({"-Hide"})));
    EXPECT_FALSE(StartsOnFileClips(CommandLineTextOf({"-FILES"})));
    // Joining puts a space between "-hid" and "e", so no "-hide" forms.
    EXPECT_FALSE(StartsHidden(CommandLineTextOf({"-hid", "e"})));
}

class CommandsToTheWindow : public BrowserTest {
protected:
    // Sends a copy-data message as the clipboard manager does, from another thread,
    // while this one answers it.
    std::optional<qint64> send(const QString& text)
    {
        // A null endpoint means no browser window exists. The caller then sees nullopt, not an
        // answer.
        const platform::WindowEndpoint window =
            platform::findWindow(BrowserCommands::WindowClass, BrowserCommands::WindowCaption);
        if (window.isNull())
            return std::nullopt;
        const platform::WindowMessage message{platform::copyDataMessage, 0, 0, platform::copyDataFromText(text)};
        // sendMessage blocks until the window answers, and the window answers on this thread's
        // event loop. So the send runs on another thread while qWaitFor keeps the loop turning,
        // with a longer limit than the send's own 5000 ms.
        auto answer = std::async(std::launch::async, [=] { return platform::sendMessage(window, message, 5000); });
        [[maybe_unused]] const bool answered = QTest::qWaitFor([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 6000);
        return answer.get();
    }
};

TEST_F(CommandsToTheWindow, ShowHistoryBrowserShowsTheWindowAndEveryTextIsAnswered)
{
    // Started with "-hide", so the window hides itself after the show at start.
    auto form = start({"-hide"});
    // Shown as the program's start shows it, and hidden again after that show.
    form->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 2000));
    // Each text gets the same answer, whether or not it holds a command. Only the plain show
    // command makes the window visible, and a show followed by a quote does not.
    EXPECT_EQ(send("no command"), 2006);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(send(CommandText(show) + "\"/tmp\""), 2006);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(send(CommandText(show)), 2006);
    EXPECT_TRUE(form->isVisible());
    // Later shows are not undone.
    QTest::qWait(50);
    EXPECT_TRUE(form->isVisible());
    terminate(*form);
}

TEST_F(CommandsToTheWindow, AFilesPageShownByACommandRightAfterTheStartStaysInFront)
{
    const QString list = programFolder() + "list.fcl";
    writeTestFile(list, "/home/a/d\r\n");
    // Each command runs on a fresh browser, so the delayed choice of the start page happens after
    // the command.
    for (const QString& command : {BrowserCommands::ShowTempFilesClipText(list), CommandText(BrowserCommands::ShowFilesTab)}) {
        SCOPED_TRACE(command.toStdString());
        // The start page is chosen a second after the start: with no clips anywhere
        // it would be the text clips'.
        auto form = start();
        EXPECT_EQ(send(command), 2006);
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->pagerHistory->currentWidget() == form->pageFileClips; }, 5000));
        // Once TabTimer is idle, the start page has been chosen. The files page must still be
        // current after that.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->TabTimer->isActive(); }, 5000));
        EXPECT_EQ(form->pagerHistory->currentWidget(), form->pageFileClips);
        terminate(*form);
    }
}

TEST_F(CommandsToTheWindow, ShowTempFilesClipShowsTheListInTheFilePaneOnceItIsRead)
{
    auto form = start();
    FileClipsPage* const page = form->pageFileClips;
    // A stale two-row model, a selection and an info label. Loading a list must clear all of them.
    QStandardItemModel clips(2, 4);
    page->lvFileClipsList->setModel(&clips);
    page->lvFileClipsList->selectionModel()->select(clips.index(1, 0), QItemSelectionModel::Select);
    page->lblFilesInfo->setText("3 Items");
    const QString list = programFolder() + "list.fcl";
    writeTestFile(list, "/home/a/d\r\n/home/a/b c.txt\r\n");

    QSignalSpy shown(page, &FileClipsPage::FilePaneLoaded);
    // A list file that does not exist gives no load, no dialog and no window.
    EXPECT_EQ(send(BrowserCommands::ShowTempFilesClipText(programFolder() + "missing.fcl")), 2006);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.isEmpty()) << "nothing to read";
    EXPECT_FALSE(form->isVisible());

    EXPECT_EQ(send(BrowserCommands::ShowTempFilesClipText(list)), 2006);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 5000));
    // The pane lists the paths in sorted order, not file order. Neither path exists, so both are
    // counted as gone in the label.
    EXPECT_EQ(page->PanePaths(), (QStringList{"/home/a/b c.txt", "/home/a/d"}));
    EXPECT_EQ(page->lblNotExistingFiles->text(), " 2 File-Objects not existing anymore!");
    EXPECT_TRUE(page->lblFilesInfo->text().isEmpty());
    EXPECT_FALSE(page->lvFileClipsList->selectionModel()->hasSelection());
    EXPECT_FALSE(page->btnSearchFileClips->isEnabled());
    EXPECT_FALSE(page->btnSearchNextFileClip->isEnabled());
    EXPECT_EQ(form->pagerHistory->currentWidget(), page);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(dialogs.shown.isEmpty());
    terminate(*form);
    // Detaches the view before the local model is destroyed. The form, declared earlier, outlives
    // it.
    page->lvFileClipsList->setModel(nullptr);
}

TEST_F(CommandsToTheWindow, ANewerTempFileListReplacesOneStillBeingRead)
{
    auto form = start();
    FileClipsPage* const page = form->pageFileClips;
    const QString older = programFolder() + "older.fcl";
    const QString newer = programFolder() + "newer.fcl";
    writeTestFile(older, "/home/older\r\n");
    writeTestFile(newer, "/home/newer\r\n");
    QSignalSpy shown(page, &FileClipsPage::FilePaneLoaded);
    int shownCalls = 0;
    // Called directly so the second call lands while the first is still being read, which the busy
    // cursor shows.
    page->ShowFileListInPane(older, [&] { ++shownCalls; });
    EXPECT_EQ(page->FileClipFiles->cursor().shape(), Qt::BusyCursor) << "reading";
    page->ShowFileListInPane(newer, [&] { ++shownCalls; });
    ASSERT_TRUE(shown.wait(5000));
    // The extra wait lets a late result from the older read show up in the counts if it were
    // delivered.
    QTest::qWait(100);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(shownCalls, 1);
    EXPECT_EQ(page->PanePaths(), QStringList{"/home/newer"});
    EXPECT_EQ(page->FileClipFiles->cursor().shape(), Qt::ArrowCursor);
    terminate(*form);
}

TEST_F(CommandsToTheWindow, AFileListTooLargeToBeOneIsRefusedWithAMessage)
{
    auto form = start();
    const QString list = programFolder() + "huge.fcl";
    QFile huge(list);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One byte more than 16 MiB. The list is refused with an error naming it, before any read and
    // without showing the window.
    ASSERT_TRUE(huge.resize(16 * 1024 * 1024 + 1));
    huge.close();
    QSignalSpy shown(form->pageFileClips, &FileClipsPage::FilePaneLoaded);
    EXPECT_EQ(send(BrowserCommands::ShowTempFilesClipText(list)), 2006);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.isEmpty()) << "nothing read";
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, platform::DialogKind::Error);
    EXPECT_TRUE(dialogs.shown[0].text.contains(list));
    EXPECT_FALSE(form->isVisible());
    terminate(*form);
}

TEST_F(CommandsToTheWindow, ShowFilesTabSelectsTheNewestFileClip)
{
    auto form = start();
    // Column 3 holds the modification stamp. The rows are out of order, so the selected row must
    // be the highest one, not the last or the first.
    QStandardItemModel clips(0, 4);
    for (const char* modified : {"2024", "2026", "2025"})
        clips.appendRow({new QStandardItem("clip"), new QStandardItem, new QStandardItem, new QStandardItem(modified)});
    form->pageFileClips->lvFileClipsList->setModel(&clips);
    EXPECT_EQ(send(CommandText(files)), 2006);
    EXPECT_EQ(form->pagerHistory->currentWidget(), form->pageFileClips);
    // Showing the files tab leaves no tab bold.
    EXPECT_EQ(form->pagerHistory->BoldTabBar()->BoldTab(), -1);
    EXPECT_EQ(form->pageFileClips->lvFileClipsList->currentIndex().siblingAtColumn(3).data().toString(), "2026");
    EXPECT_TRUE(form->isVisible());
    terminate(*form);
    form->pageFileClips->lvFileClipsList->setModel(nullptr);
}

}  // namespace

namespace {

struct HotkeyCase {
    QKeyCombination keys;
    quint16 hotkey;
};

TEST(HotkeyField, KeyCombinationsAndHotkeyValuesCorrespond)
{
    // As the pairs show, the high byte carries the modifiers: Shift 0x20, Ctrl 0x40 and Alt 0x80,
    // summed as in 0xC0 for Ctrl and Alt. The low byte carries the key code. Keypad 5 and main 5
    // get different low bytes. Each pair is checked in both directions.
    const HotkeyCase cases[] = {
        {QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_V), 0xC056},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_F12), 0x207B},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_5), 0x4035},
        {QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_5), 0x4065},
        {QKeyCombination(Qt::AltModifier | Qt::KeypadModifier, Qt::Key_Plus), 0x806B},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_Minus), 0x40BD},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_Home), 0x4024},
        {QKeyCombination(Qt::NoModifier, Qt::Key_Space), 0x0020},
    };
    for (const HotkeyCase& c : cases) {
        EXPECT_EQ(HotkeyOfKeyCombination(c.keys), c.hotkey) << c.hotkey;
        EXPECT_EQ(KeyCombinationOfHotkey(c.hotkey), c.keys) << c.hotkey;
    }
    // A modifier key alone has no hotkey value. A value of 0, and one whose low byte matches no
    // key, have no combination.
    EXPECT_FALSE(HotkeyOfKeyCombination(QKeyCombination(Qt::ControlModifier, Qt::Key_Shift)).has_value());
    EXPECT_FALSE(KeyCombinationOfHotkey(0).has_value());
    EXPECT_FALSE(KeyCombinationOfHotkey(0x40FF).has_value());

    THotKey field;
    field.SetHotKey(0xC056);
    EXPECT_EQ(field.keySequence(), QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_V)));
    // Only the first chord of a two-chord sequence is kept.
    field.setKeySequence(QKeySequence(QKeyCombination(Qt::ShiftModifier, Qt::Key_F12), QKeyCombination(Qt::Key_A)));
    EXPECT_EQ(field.HotKey(), 0x207B);
    EXPECT_EQ(field.keySequence().count(), 1);
    field.clear();
    EXPECT_EQ(field.HotKey(), 0);
}

TEST(HotkeyField, BackspaceAndDeleteEmptyItAndAKeyAloneIsRefused)
{
    constexpr quint16 ctrlAltV = 0xC056;
    THotKey field;
    // The field takes what was typed when the user moves on.
    const auto type = [&](QKeyCombination keys) {
        QTest::keyClick(&field, keys.key(), keys.keyboardModifiers());
        QFocusEvent leave(QEvent::FocusOut);
        QCoreApplication::sendEvent(&field, &leave);
    };
    // Backspace and Delete alone empty the field instead of becoming the hotkey.
    for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete}) {
        field.SetHotKey(ctrlAltV);
        type(QKeyCombination(key));
        EXPECT_EQ(field.HotKey(), 0) << key;
        EXPECT_TRUE(field.keySequence().isEmpty()) << key;
    }

    // Keys that programs type or edit with, alone or with Shift (or with a modifier
    // that a hotkey cannot hold), leave the field as it was.
    const QKeyCombination refused[] = {
        QKeyCombination(Qt::NoModifier, Qt::Key_Escape),
        QKeyCombination(Qt::NoModifier, Qt::Key_A),
        QKeyCombination(Qt::NoModifier, Qt::Key_Space),
        QKeyCombination(Qt::NoModifier, Qt::Key_Return),
        QKeyCombination(Qt::NoModifier, Qt::Key_Insert),
        QKeyCombination(Qt::NoModifier, Qt::Key_Home),
        QKeyCombination(Qt::ShiftModifier, Qt::Key_A),
        QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete),
        QKeyCombination(Qt::MetaModifier, Qt::Key_A),
        QKeyCombination(Qt::KeypadModifier, Qt::Key_5),
        QKeyCombination(Qt::NoModifier, Qt::Key_Shift),
    };
    for (const QKeyCombination keys : refused) {
        // Each refused key starts from Ctrl+Alt+V, which must remain in both the value and the
        // shown sequence.
        field.SetHotKey(ctrlAltV);
        type(keys);
        EXPECT_EQ(field.HotKey(), ctrlAltV) << keys.toCombined();
        EXPECT_EQ(field.keySequence(), QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_V)))
            << keys.toCombined();
    }

    // With Ctrl or Alt any key is taken; alone only the function keys, Pause and Print.
    const HotkeyCase taken[] = {
        {QKeyCombination(Qt::NoModifier, Qt::Key_F1), 0x0070},
        {QKeyCombination(Qt::NoModifier, Qt::Key_F24), 0x0087},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_F12), 0x207B},
        {QKeyCombination(Qt::NoModifier, Qt::Key_Pause), 0x0013},
        {QKeyCombination(Qt::NoModifier, Qt::Key_Print), 0x002C},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_A), 0x4041},
        {QKeyCombination(Qt::AltModifier, Qt::Key_Backspace), 0x8008},
        {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Escape), 0x601B},
    };
    for (const HotkeyCase& c : taken) {
        // Each accepted key starts from an empty field, so the value seen afterwards comes from
        // the typed key alone.
        field.clear();
        type(c.keys);
        EXPECT_EQ(field.HotKey(), c.hotkey) << c.hotkey;
        EXPECT_EQ(field.keySequence(), QKeySequence(c.keys)) << c.hotkey;
    }

    // A refused value given to the field, or set as its sequence, leaves it empty.
    for (const quint16 hotkey : {0x0041, 0x0008, 0x201B, 0x002D}) {
        field.SetHotKey(ctrlAltV);
        // Setting Ctrl+Alt+V first shows that a refused value empties the field instead of leaving
        // the old hotkey. None of these values has Ctrl or Alt in its high byte.
        field.SetHotKey(hotkey);
        EXPECT_EQ(field.HotKey(), 0) << hotkey;
        EXPECT_TRUE(field.keySequence().isEmpty()) << hotkey;
    }
    // Escape alone is refused when it arrives as a sequence, too.
    field.setKeySequence(QKeySequence(QKeyCombination(Qt::Key_Escape)));
    EXPECT_EQ(field.HotKey(), 0);
    EXPECT_TRUE(field.keySequence().isEmpty());
}

}  // namespace
