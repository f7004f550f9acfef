/*
 * Tests the keyboard commands and the closing of the history browser window built by the
 * BrowserTest fixture. WindowKeys starts the window, shows and activates it so that key clicks
 * reach the focused control, and terminates it afterwards; onPage switches the pager's page and
 * sets the focus, and press sends a key to whatever has focus and then runs pending events. Page
 * commands are replaced by counting lambdas, so most tests check which command a key reaches
 * rather than its effect. The Closing tests cover the close confirmations, the minimize option,
 * session end, destruction while active and a failed start, and the last test checks that
 * clipboard changes are not read.
 */
#include "tests/unit/history-browser/browserfixture.h"

#include "history-browser/fileclipspage.h"
#include "history-browser/jamfilelist.h"
#include "widgets/filelistview.h"
#include "history-browser/optionspage.h"
#include "history-browser/pictureclipspage.h"
#include "history-browser/textclipeditor.h"
#include "history-browser/textclipsearch.h"
#include "history-browser/textclipspage.h"
#include "history-browser/aboutpage.h"
#include "history-browser/boldtabbar.h"
#include "history-browser/optionspage.h"
#include "platform/app/terminating.h"
#include "platform/keyboard/fakekeyboardsink.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QStandardItemModel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// The window shown and active, on a page, so that its keys reach it.
class WindowKeys : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        // start comes from the fixture; terminate in TearDown runs while this window still exists,
        // and the window is released before the fixture's own teardown.
        form = start();
        form->show();
        QApplication::setActiveWindow(form.get());
        // Key clicks go to the focus widget, which exists only while the window is active, so the
        // test stops here otherwise.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override
    {
        terminate(*form);
        form.reset();
        BrowserTest::TearDown();
    }

    void onPage(QWidget* page, QWidget* focus = nullptr)
    {
        form->pagerHistory->setCurrentWidget(page);
        (focus ? focus : form->pagerHistory->tabBar())->setFocus();
        // Lets the page change and focus change take effect before the next key is sent.
        QCoreApplication::processEvents();
    }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Falls back to the window itself when nothing has focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QCoreApplication::processEvents();
    }

    // Counts the calls of a page's command.
    std::function<void()> counting(int& calls)
    {
        // The counter is captured by reference, so it must outlive every call of the command.
        return [&calls] { ++calls; };
    }

    std::unique_ptr<TformOrbek> form;
};

TEST_F(WindowKeys, CtrlCCopiesWhatThePageHolds)
{
    int zoomed = 0, imageClip = 0, fileClip = 0;
    bool zoomShown = true;
    form->pagePicClips->ZoomPreviewShown = [&] { return zoomShown; };
    form->pagePicClips->CopyZoomedPicture = counting(zoomed);
    form->pagePicClips->CopyImageClipToClipboard = counting(imageClip);
    form->pageFileClips->CopyFileClipToClipboard = counting(fileClip);

    // On the picture page Ctrl+C copies the zoomed picture while the zoom preview is shown and the
    // image clip otherwise, so each counter ends at one.
    onPage(form->pagePicClips, form->pagePicClips->JamFileListImageClips);
    press(Qt::Key_C, Qt::ControlModifier);
    zoomShown = false;
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(zoomed, 1);
    EXPECT_EQ(imageClip, 1);

    QStandardItemModel clips(2, 1);
    QTreeView* const clipList = form->pageFileClips->lvFileClipsList;
    clipList->setModel(&clips);
    onPage(form->pageFileClips, clipList);
    press(Qt::Key_C, Qt::ControlModifier);  // nothing selected
    // Selecting a whole row enables the copy; only this second press reaches the command.
    clipList->selectionModel()->select(clips.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(fileClip, 1);

    // The text list copies only once its listing has ended.
    QStandardItemModel texts(1, 1);
    form->pageTextClips->JamFileListTextClips->setModel(&texts);
    form->pageTextClips->JamFileListTextClips->selectAll();
    onPage(form->pageTextClips, form->pageTextClips->JamFileListTextClips);
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(clipboard.hasFormat(platform::ClipboardFormat::Text));

    onPage(form->pageOptions);
    press(Qt::Key_C, Qt::ControlModifier);
    // On the options page Ctrl+C reaches none of the commands, so the total stays at three.
    EXPECT_EQ(zoomed + imageClip + fileClip, 3);
    // The models are locals that die with the test, so the views drop them first.
    clipList->setModel(nullptr);
    form->pageTextClips->JamFileListTextClips->setModel(nullptr);
}

TEST_F(WindowKeys, CtrlCInTheFilePaneCopiesTheExistingFilesWithTheirNamesWhole)
{
    // The trailing blank in the file name checks that copied names are not trimmed.
    const QString withBlank = programFolder() + "report.txt ";
    const QString folder = programFolder() + "history";
    writeTestFile(withBlank, "x");
    FileListView* const pane = form->pageFileClips->FileClipFiles;
    // Rows 0, 1 and 2 are the file with the blank, a file never written and a folder.
    pane->addFiles({withBlank, programFolder() + "gone.txt", folder});
    onPage(form->pageFileClips, pane->itemView());

    // Which files exist is looked at away from the window.
    QSignalSpy checked(form->pageFileClips, &FileClipsPage::ExistingPathsChecked);
    const auto copyAndWait = [&] {
        // Counts from the signals seen so far, so that each press waits for its own check to end.
        const int before = checked.count();
        press(Qt::Key_C, Qt::ControlModifier);
        return QTest::qWaitFor([&] { return checked.count() > before; }, 5000);
    };
    ASSERT_TRUE(copyAndWait());  // nothing selected: nothing copied
    EXPECT_EQ(clipboard.openCount(), 0);

    pane->selectRow(1, false);
    ASSERT_TRUE(copyAndWait());  // only a missing file: nothing copied
    EXPECT_EQ(clipboard.openCount(), 0);

    pane->selectRow(2, true);
    pane->selectRow(0, true);
    ASSERT_TRUE(copyAndWait());
    // The files follow the order the rows were selected in, folder first, and the missing file is
    // not among them.
    EXPECT_EQ(clipboard.files(), (QStringList{folder, withBlank}));
    // Only the file list is put there, with no marker format and no clipboard session left open.
    EXPECT_FALSE(clipboard.hasFormat(platform::ClipboardFormat::Marker));
    EXPECT_EQ(clipboard.openSessions(), 0);
}

TEST_F(WindowKeys, EscClosesTheZoomPreviewOrMinimizesAsTheOptionSays)
{
    int hidden = 0;
    bool zoomShown = true;
    form->pagePicClips->ZoomPreviewShown = [&] { return zoomShown; };
    form->pagePicClips->HideZoomPreview = counting(hidden);
    onPage(form->pagePicClips, form->pagePicClips->JamFileListImageClips);
    // While the zoom preview is shown, Esc hides it and does not minimize, whatever the option
    // says.
    press(Qt::Key_Escape);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(form->isMinimized());

    // With the option off and no preview, Esc leaves the window shown as it is.
    form->pageOptions->chkMinimizeWithEsc->setChecked(false);
    zoomShown = false;
    press(Qt::Key_Escape);
    EXPECT_FALSE(form->isMinimized());
    EXPECT_TRUE(form->isVisible());

    form->pageOptions->chkMinimizeWithEsc->setChecked(true);
    press(Qt::Key_Escape);
    // No tray here: the window stays reachable, minimized.
    EXPECT_TRUE(form->isMinimized());
    EXPECT_EQ(hidden, 1);
}

TEST_F(WindowKeys, F1ShowsTheHelpFileOrSaysItCannot)
{
    // The help file is looked for in the program folder; the fixture has none, so the dialog names
    // its full path.
    press(Qt::Key_F1);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, "Cannot open the file: " + programFolder() + "Vostrel.html.");
}

TEST_F(WindowKeys, CtrlFGoesToTheSearchBoxOfThePage)
{
    onPage(form->pageTextClips, form->pageTextClips->JamFileListTextClips);
    // Ctrl+F moves the focus from the list to the page's search box.
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->pageTextClips->edtSearchInClips);

    onPage(form->pageFileClips, form->pageFileClips->lvFileClipsList);
    // A disabled search box is not focused, so the focus stays on the list.
    form->pageFileClips->edtSearchFileClips->setEnabled(false);
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->pageFileClips->lvFileClipsList);
    form->pageFileClips->edtSearchFileClips->setEnabled(true);
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->pageFileClips->edtSearchFileClips);

    // The options page has no search box, so the focus stays where it was.
    onPage(form->pageOptions, form->pageOptions->chkMinimizeWithEsc);
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->pageOptions->chkMinimizeWithEsc);
}

TEST_F(WindowKeys, F3FindsTheNextClipOnTheTextAndFilePages)
{
    // Two text clips that hold the term, the first one selected: F3 finds the second.
    QStandardItemModel texts;
    for (const char* name : {"first.txt", "second.txt"}) {
        writeTestFile(programFolder() + name, "term");
        auto* row = new QStandardItem(name);
        // The search reads each clip from the path stored under PathRole, so both files are
        // written with the term.
        row->setData(programFolder() + name, TJamFileList::PathRole);
        texts.appendRow(row);
    }
    TextClipsPage* const textPage = form->pageTextClips;
    textPage->JamFileListTextClips->setModel(&texts);
    onPage(textPage, textPage->JamFileListTextClips);
    textPage->JamFileListTextClips->setCurrentIndex(texts.index(0, 0));
    textPage->edtSearchInClips->setText("term");
    // Enabled by hand, as F3 acts only while this button is enabled, which the file page below
    // also checks.
    textPage->btnContinueSearchInsideTextClips->setEnabled(true);
    QSignalSpy textNext(textPage->textClipSearch, &TextClipSearch::searchFinished);
    press(Qt::Key_F3);
    // The signal may arrive before the wait starts, so an already filled spy is accepted; its
    // first argument is the row found, 1 being the second clip.
    ASSERT_TRUE(!textNext.isEmpty() || textNext.wait(5000));
    EXPECT_EQ(textNext.first().first().toInt(), 1);
    textPage->JamFileListTextClips->setModel(nullptr);

    int fileNext = 0;
    form->pageFileClips->SearchNextFileClip = counting(fileNext);
    onPage(form->pageFileClips, form->pageFileClips->lvFileClipsList);
    // With the button disabled F3 does nothing; once enabled it reaches the command once, and on
    // the about page it reaches neither search, as the counts of one show.
    form->pageFileClips->btnSearchNextFileClip->setEnabled(false);
    press(Qt::Key_F3);
    form->pageFileClips->btnSearchNextFileClip->setEnabled(true);
    press(Qt::Key_F3);
    onPage(form->pageAbout);
    press(Qt::Key_F3);
    EXPECT_EQ(textNext.size(), 1);
    EXPECT_EQ(fileNext, 1);
}

TEST_F(WindowKeys, CtrlNAndCtrlHomeReachTheNameFilterCommandsWhichChangeNothing)
{
    int searchFilterPresses = 0, resetPresses = 0;
    // Only the triggering of the actions is counted; the window must stay shown on the same page.
    QObject::connect(form->actTextSearchFilter, &QAction::triggered, [&] { ++searchFilterPresses; });
    QObject::connect(form->actTextResetSearchFilter, &QAction::triggered, [&] { ++resetPresses; });
    onPage(form->pageTextClips, form->pageTextClips->JamFileListTextClips);
    press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(searchFilterPresses, 1);
    EXPECT_EQ(form->pagerHistory->currentWidget(), form->pageTextClips);
    EXPECT_TRUE(form->isVisible());
    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(resetPresses, 1);
    EXPECT_EQ(form->pagerHistory->currentWidget(), form->pageTextClips);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(WindowKeys, TheEditorsKeysActOnlyInTheEditorAndCtrlWithTheKeypadMinusZoomsOut)
{
    TextClipsPage* const page = form->pageTextClips;
    TextClipEditor* const editor = page->textEditor;
    const struct {
        QAction* action;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } presses[] = {
        {page->mTextZoomIn, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier},
        {page->mTextZoomDefault, Qt::Key_0, Qt::ControlModifier | Qt::KeypadModifier},
        {page->mTextZoomOut, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier},
        {page->mFontProportional, Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier},
        {page->mFontMonospaced, Qt::Key_2, Qt::ControlModifier | Qt::KeypadModifier},
        {page->rvActionIndentInc, Qt::Key_Right, Qt::AltModifier},
        {page->rvActionIndentDec, Qt::Key_Left, Qt::AltModifier},
        {page->rvActionPasteSpecial, Qt::Key_V, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier},
        {page->mTextEditStrikeout, Qt::Key_Minus, Qt::ControlModifier},
        {page->mPrintTextclipPreview, Qt::Key_P, Qt::ShiftModifier | Qt::ControlModifier},
    };
    // Each action's own shortcut is checked first, so that the later presses send exactly the keys
    // bound to them; keypad keys carry the keypad modifier.
    for (const auto& each : presses)
        EXPECT_EQ(each.action->shortcut(), QKeySequence(QKeyCombination(each.modifiers, each.key)))
            << each.action->objectName().toStdString();
    QMap<QAction*, int> triggered;
    for (const auto& each : presses)
        QObject::connect(each.action, &QAction::triggered, [&triggered, action = each.action] { ++triggered[action]; });
    const QString clip = programFolder() + "history/textclips/clip.txt";
    ASSERT_TRUE(writeTestFile(clip, "some words"));
    editor->ShowTextClip(clip);
    // The zoom before any key, to show that the presses in the list leave it alone.
    const int zoom = editor->TextEditorZoom();

    // From the list none of them acts (a dialog that one opens all the same is closed).
    QTimer closeDialogs;
    QObject::connect(&closeDialogs, &QTimer::timeout, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    // Every 50 ms any modal dialog is closed, so a dialog opened by a press cannot block the loop.
    closeDialogs.start(50);
    onPage(form->pageTextClips, page->JamFileListTextClips);
    for (const auto& each : presses) {
        press(each.key, each.modifiers);
        EXPECT_EQ(triggered.value(each.action), 0) << each.action->objectName().toStdString();
    }
    EXPECT_EQ(editor->TextEditorZoom(), zoom);
    EXPECT_FALSE(editor->IsModified());
    closeDialogs.stop();

    // In the editor Ctrl with the keypad's minus zooms out and strikes nothing out;
    // the main keyboard's minus strikes out.
    onPage(form->pageTextClips, editor->RVE);
    editor->RVE->selectAll();
    press(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    // One zoom-in gives 105, so the starting zoom was 100 with a step of 5; the keypad minus
    // brings it back to 100.
    EXPECT_EQ(editor->TextEditorZoom(), 105);
    press(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(editor->TextEditorZoom(), 100);
    // The whole text is selected, so a strike-out would show in the cursor's format; the keypad
    // minus must neither strike out nor modify the clip.
    EXPECT_FALSE(editor->RVE->textCursor().charFormat().fontStrikeOut());
    EXPECT_FALSE(editor->IsModified());
    press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(triggered.value(page->mTextEditStrikeout), 1);
    EXPECT_TRUE(editor->RVE->textCursor().charFormat().fontStrikeOut());
    EXPECT_EQ(editor->TextEditorZoom(), 100);
}

TEST_F(WindowKeys, TheListOfTheClipPageInFrontTakesTheKeyboard)
{
    // Switching the page alone moves the focus to the list of the clip page now in front, with no
    // setFocus call.
    form->pagerHistory->setCurrentWidget(form->pageTextClips);
    EXPECT_EQ(QApplication::focusWidget(), form->pageTextClips->JamFileListTextClips);
    form->pagerHistory->setCurrentWidget(form->pageFileClips);
    EXPECT_EQ(QApplication::focusWidget(), form->pageFileClips->lvFileClipsList);
    form->pagerHistory->setCurrentWidget(form->pageTextClips);
    EXPECT_EQ(QApplication::focusWidget(), form->pageTextClips->JamFileListTextClips);

    // Shown again from the tray, the window gives its keys to the list, not to the
    // control that had them before.
    form->pageTextClips->edtSearchInClips->setFocus();
    form->hide();
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), form->pageTextClips->JamFileListTextClips);
}

using Closing = BrowserTest;

TEST_F(Closing, TheCloseButtonAsksUnlessItMinimizes)
{
    auto form = start();
    form->show();
    // The confirmation is answered No, so close is refused and nothing is written to a General
    // section of the settings.
    dialogs.answers = {platform::DialogButton::No};
    EXPECT_FALSE(form->close());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].caption, "Vostrel History Browser");
    EXPECT_TRUE(dialogs.shown[0].text.startsWith("Do you really want to close Vostrel History Browser? (Not "
                                                 "recommended). \r\n\r\nNote: You can use the ESC key"));
    EXPECT_EQ(dialogs.shown[0].buttons, (platform::DialogButtons{platform::DialogButton::Yes, platform::DialogButton::No}));
    EXPECT_FALSE(settings().hasSection("General"));

    // With close-minimizes on, close minimizes the window and asks nothing more, as the unchanged
    // dialog count shows.
    form->pageOptions->chkCloseButtonAlwaysMinimizes->setChecked(true);
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isMinimized());
    EXPECT_EQ(dialogs.shown.size(), 1);

    platform::FakeKeyboardSink keyboard;
    // The fake sink reports Ctrl held down; with it close goes through despite the option, emits
    // Closed once and saves the option's value as 1.
    keyboard.keyStates[platform::VK_CONTROL] = platform::KeyStateDown;
    QSignalSpy closed(form.get(), &TformOrbek::Closed);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(settings().readString("HistoryBrowserOptions", "CloseBtnMinimizes", ""), "1");
}

TEST_F(Closing, TerminateAsksOnceAndTheSessionEndAsksNothing)
{
    auto form = start();
    form->pageOptions->chkCloseButtonAlwaysMinimizes->setChecked(true);
    QSignalSpy closed(form.get(), &TformOrbek::Closed);
    // The terminate command asks even with close-minimizes on: Cancel keeps the window open and
    // Yes closes it.
    dialogs.answers = {platform::DialogButton::Cancel};
    form->mTerminateHistoryBrowser->trigger();
    EXPECT_EQ(closed.count(), 0);
    dialogs.answers = {platform::DialogButton::Yes};
    form->mTerminateHistoryBrowser->trigger();
    EXPECT_EQ(closed.count(), 1);
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[1].text, "Do you really want to terminate Vostrel History Browser?");
    EXPECT_EQ(dialogs.shown[1].buttons,
              (platform::DialogButtons{platform::DialogButton::Yes, platform::DialogButton::Cancel}));

    auto second = start();
    QSignalSpy secondClosed(second.get(), &TformOrbek::Closed);
    // While the session is marked as ending, close asks nothing; the flag is reset at once so that
    // later tests are unaffected.
    platform::setTerminating(true);
    EXPECT_TRUE(second->close());
    platform::setTerminating(false);
    EXPECT_EQ(secondClosed.count(), 1);
    EXPECT_EQ(dialogs.shown.size(), 2);
}

// A window that goes while it is active loses the focus as its controls go, after
// its own members went: the controls it remembered as focused must come out whole
// (the sanitizer build sees the freed tracking data otherwise).
TEST_F(Closing, AWindowDestroyedWhileActiveLeavesTheControlsItRememberedWhole)
{
    auto form = start();
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QWidget* const list = form->pageTextClips->JamFileListTextClips;
    list->setFocus();
    QCoreApplication::processEvents();
    // The QPointer becomes null when the list is destroyed, which shows that the window's controls
    // went with it.
    QPointer<QWidget> first = list;
    // Moving the focus away leaves the list as a control the window remembers as previously
    // focused.
    form->pagerHistory->tabBar()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), form->pagerHistory->tabBar());

    form.reset();
    EXPECT_TRUE(first.isNull());
}

TEST_F(Closing, AFolderThatCannotHoldTheHistoryEndsTheProgramWritingNothing)
{
    // A file where the history folder belongs cannot be made a folder, not even by root.
    writeTestFile(programFolder() + "history", "in the way");
    auto form = create();
    // The failure is reported once as an error dialog, the tab timer is not started, the window
    // refuses to close and no settings file is written.
    EXPECT_TRUE(form->CreationFailed());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, platform::DialogKind::Error);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith("Some Data directories could not be created.\r\n\r\nPlease do not "
                                                 "install the Portable Version of Vostrel in a write-protected "
                                                 "directory such as C:\\Program Files!"));
    EXPECT_TRUE(dialogs.shown[0].text.endsWith("The program will now close."));
    EXPECT_FALSE(form->TabTimer->isActive());
    EXPECT_FALSE(form->close());
    EXPECT_FALSE(QFile::exists(programFolder() + "Vostrel.ini"));
}

// The browser asks the clipboard about its content only when it pastes: the clips
// other programs copy, big ones included, are never read by it.
class BrowserClipboardUse : public BrowserTest {};

TEST_F(BrowserClipboardUse, ChangesOfTheClipboardAreNotRead)
{
    auto form = start();
    form->show();
    // Reads made during start are left out of the comparison.
    const int before = clipboard.contentReads();
    const QSignalSpy changes(&clipboard, &platform::Clipboard::changed);
    for (int clip = 0; clip < 3; ++clip) {
        platform::ClipboardContent content;
        // Each clip is a different letter repeated 1 << 20, that is 1,048,576, times, with rich
        // text and a file list, so any read by the window would be seen by the counter.
        content.text = QString(1 << 20, QChar(u'a' + clip));
        content.richText = QByteArray("{\\rtf1 big}");
        content.files = QStringList{programFolder() + "Vostrel.ini"};
        clipboard.setContent(content);
        // Waits for each change to be signalled before making the next, so the window has a chance
        // to react to each one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return changes.size() == clip + 1; }, 5000));
    }
    // Events still queued are run before the read count is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(clipboard.contentReads(), before);
    terminate(*form);
}

}  // namespace
