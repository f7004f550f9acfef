// The global pop-up menu in the window: built from the text list, chosen with the
// keyboard or the mouse, and the insertion it starts.
#include "tests/unit/history-browser/browserfixture.h"

#include "common/clipfiles.h"
#include "history-browser/boldtabbar.h"
#include "history-browser/clipinsertion.h"
#include "history-browser/dummy.h"
#include "history-browser/optionspage.h"
#include "history-browser/rcpopupmenu.h"
#include "history-browser/jamfilelist.h"
#include "history-browser/textclipeditor.h"
#include "history-browser/textclipspage.h"
#include "history-browser/textclipmodel.h"
#include "history-browser/textclippopup.h"
#include "platform/keyboard/fakekeyboardsink.h"
#include "tests/unit/keyboard/inputrecords.h"

#include <QDateTime>
#include <QDir>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <utime.h>

namespace {

using namespace records;

// The window id the fake desktop reports as in front; tests compare the remembered and the asked
// windows against it.
constexpr platform::WindowId Target = 0x400007;

// The fixed base time for clip files, so that their newest-first order is set by the test and not
// by the clock.
const QDateTime Day(QDate(2026, 3, 1), QTime(12, 0));

class TextClipPopupInTheWindow : public BrowserTest {
protected:
    // Clips are written under the program folder's history/textclips/, the folder the form lists
    // text clips from.
    QString clipFolder() const { return programFolder() + "history/textclips/"; }

    // Writes the clip with caption, "D", "P" and an empty fourth header field, then sets both
    // access and modification times to written. utime returns 0 on success, and the form orders
    // clips by that time.
    void writeClip(const QString& name, const QString& caption, const QByteArray& text, const QDateTime& written)
    {
        const QString path = clipFolder() + name;
        ASSERT_TRUE(QDir().mkpath(clipFolder()));
        ASSERT_TRUE(writeTestFile(path, ClipFiles::TextClipContent({caption, "D", "P", ""}, QString::fromUtf8(text))));
        const qint64 seconds = written.toSecsSinceEpoch();
        const struct utimbuf times{seconds, seconds};
        ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
    }

    // Three clips, "Third" the newest.
    void writeThreeClips()
    {
        writeClip("1.txt", "First", "first text", Day);
        writeClip("2.txt", "Second", "second\r\nline two", Day.addSecs(60));
        writeClip("3.txt", "Third", "third text", Day.addSecs(120));
    }

    // Starts the form and waits up to five seconds for the text listing. It then gives
    // SendKeysInsertion a desktop whose first callback reports front; the second records every
    // window asked to come forward in asked, makes it front and reports success.
    std::unique_ptr<TformOrbek> startListed()
    {
        auto form = start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->state().TextListingDone; }, 5000));
        // The window in front is the target until a test says otherwise.
        form->SendKeysInsertion->SetDesktop({[this] { return front; },
                                             [this](platform::WindowId window) {
                                                 asked.append(window);
                                                 front = window;
                                                 return true;
                                             }});
        return form;
    }

    // The menu the pop-up fills is pmSendKeys on formDummy.
    static TRCPopupMenu* menu(const TformOrbek& form) { return form.formDummy->pmSendKeys; }

    // Separators read as "-" here, as in Captions, so the window's menu compares with the same
    // lists as the menu logic.
    static QStringList captions(const TformOrbek& form)
    {
        QStringList texts;
        for (const QAction* item : menu(form)->actions())
            texts.append(item->isSeparator() ? "-" : item->text());
        return texts;
    }

    // ShowTextClipPopup returns before the menu is on screen, so this waits up to three seconds
    // for it and gives false if it never shows.
    bool popUp(TformOrbek& form)
    {
        form.ShowTextClipPopup();
        return QTest::qWaitFor([&] { return menu(form)->isVisible(); }, 3000);
    }

    static QAction* item(const TformOrbek& form, const QString& name)
    {
        for (QAction* action : menu(form)->actions()) {
            if (action->objectName() == name)
                return action;
        }
        return nullptr;
    }

    // True once SendKeysInsertion has stopped running within three seconds.
    static bool inserted(const TformOrbek& form)
    {
        return QTest::qWaitFor([&] { return !form.SendKeysInsertion->Running(); }, 3000);
    }

    // Rebuilds text from key-down records only: a Unicode record gives its character from
    // scanCode, Return gives a newline, and digits, letters and space give their lowercase
    // character. Shift and Home add nothing. So "second", Return, Home and "line two" read as
    // "second\nline two", and case is lost.
    QString typedText() const
    {
        QString text;
        for (const auto& batch : sink.batches) {
            for (const platform::InputRecord& record : batch.records) {
                if (record.flags & platform::InputRecord::KeyUp)
                    continue;
                if (record.flags & platform::InputRecord::Unicode)
                    text += QChar(record.scanCode);
                else if (record.virtualKey == platform::VK_RETURN)
                    text += '\n';
                else if ((record.virtualKey >= '0' && record.virtualKey <= 'Z') || record.virtualKey == ' ')
                    text += QChar(record.virtualKey).toLower();
            }
        }
        return text;
    }

    // Starts at Target, so the target stays in front until a test changes front.
    platform::WindowId front = Target;
    QList<platform::WindowId> asked;
    platform::FakeKeyboardSink sink;
};

// A right release on an item emits OnMenuRightClick with the menu and the action, triggers nothing
// and leaves the menu open; on a separator it emits nothing. A left click triggers as usual.
TEST(RightClickMenu, ReportsARightReleaseOnAnItemInsteadOfRunningIt)
{
    TRCPopupMenu menu;
    QAction* const first = menu.addAction("first");
    menu.addSeparator();
    QAction* const second = menu.addAction("second");
    bool shownWhenAnnounced = true;
    // shownWhenAnnounced starts true, so the later check fails both when OnPopup comes after the
    // menu is visible and when it never comes.
    QObject::connect(&menu, &TRCPopupMenu::OnPopup, [&] { shownWhenAnnounced = menu.isVisible(); });
    QSignalSpy rightClicks(&menu, &TRCPopupMenu::OnMenuRightClick);
    QSignalSpy triggered(&menu, &QMenu::triggered);
    menu.Popup({10, 10});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    EXPECT_FALSE(shownWhenAnnounced);

    QTest::mouseClick(&menu, Qt::RightButton, {}, menu.actionGeometry(second).center());
    ASSERT_EQ(rightClicks.size(), 1);
    EXPECT_EQ(rightClicks.first().at(0).value<TRCPopupMenu*>(), &menu);
    EXPECT_EQ(rightClicks.first().at(1).value<QAction*>(), second);
    EXPECT_TRUE(triggered.isEmpty());
    EXPECT_TRUE(menu.isVisible());

    // The separator is no item.
    QTest::mouseClick(&menu, Qt::RightButton, {}, menu.actionGeometry(menu.actions().at(1)).center());
    EXPECT_EQ(rightClicks.size(), 1);

    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(first).center());
    ASSERT_EQ(triggered.size(), 1);
    EXPECT_EQ(triggered.first().first().value<QAction*>(), first);
    EXPECT_EQ(rightClicks.size(), 1);
}

// With three clips, Third is newest and comes first. Popping up hides the window and remembers the
// foreground window; item 1 holds tag 1 as its data and has an icon.
TEST_F(TextClipPopupInTheWindow, OffersTheNewestClipsAndHidesTheWindow)
{
    writeThreeClips();
    auto form = startListed();
    form->show();
    ASSERT_TRUE(popUp(*form));
    EXPECT_EQ(captions(*form), (QStringList{"&1 Third", "&2 Second", "&3 First", "-", "Cancel"}));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(item(*form, "SendKeyMenuItem1")->data().toInt(), 1);
    EXPECT_FALSE(item(*form, "SendKeyMenuItem1")->icon().isNull());
    EXPECT_EQ(form->state().PopupForegroundWindow, Target);
    // Closed here so that no open menu outlives the test.
    menu(*form)->hide();
}

// With no clips no menu opens, the window stays visible and no foreground window is remembered
// (0).
TEST_F(TextClipPopupInTheWindow, AnEmptyListDoesNothing)
{
    auto form = startListed();
    form->show();
    form->ShowTextClipPopup();
    QTest::qWait(50);
    EXPECT_FALSE(menu(*form)->isVisible());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->state().PopupForegroundWindow, 0u);
}

// The Key_2 accelerator picks tag 1. Its "second\r\nline two" reaches the clipboard as
// "second\nline two" with the marker format, and then one Ctrl+V batch goes out. Since front moved
// to 0x999, Target is asked forward exactly once, and afterwards the remembered window is 0.
TEST_F(TextClipPopupInTheWindow, TheSecondItemPastesTheSecondClip)
{
    writeThreeClips();
    auto form = startListed();
    ASSERT_TRUE(popUp(*form));
    // The window went back while the menu was open: it is asked to come forward.
    front = 0x999;
    QTest::keyClick(menu(*form), Qt::Key_2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return clipboard.text() == "second\nline two"; }, 3000));
    EXPECT_TRUE(clipboard.hasFormat(platform::ClipboardFormat::Marker));
    ASSERT_TRUE(inserted(*form));
    ASSERT_EQ(sink.batches.size(), 1);
    EXPECT_EQ(sink.batches.first().records,
              (TInputArray{down(platform::VK_CONTROL), down('V'), up('V'), up(platform::VK_CONTROL)}));
    EXPECT_EQ(asked, QList<platform::WindowId>{Target});
    EXPECT_EQ(form->state().PopupForegroundWindow, 0u);
}

// The new clip shifts the model rows, with Third now at row 1, yet Key_2 still pastes Second: an
// item keeps the path it was built with.
TEST_F(TextClipPopupInTheWindow, AnItemKeepsItsClipWhenANewClipArrivesWhileTheMenuIsOpen)
{
    writeThreeClips();
    auto form = startListed();
    ASSERT_TRUE(popUp(*form));
    writeClip("4.txt", "Fourth", "fourth text", QDateTime::currentDateTime());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->TextClips().rowCount() == 4; }, 3000));
    ASSERT_EQ(form->TextClips().Row(1).caption, "Third");
    QTest::keyClick(menu(*form), Qt::Key_2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return clipboard.hasFormat(platform::ClipboardFormat::Marker); }, 3000));
    EXPECT_EQ(clipboard.text(), "second\nline two");
}

TEST_F(TextClipPopupInTheWindow, KeystrokeModeTypesTheClipAndARightClickTypesOneLine)
{
    writeThreeClips();
    // Both mode keys are written, as the option buttons store them, to start in keystroke mode.
    writeSettings("[HistoryBrowserOptions]\r\nrbGlobPupupKeyboard=1\r\nrbGlobPupupClipboard=0\r\n");
    auto form = startListed();
    ASSERT_TRUE(form->pageOptions->rbGlobPupupKeyboard->isChecked());
    ASSERT_TRUE(popUp(*form));
    EXPECT_EQ(captions(*form), (QStringList{"Right-Click to insert the clip as one single line", "&1 Third",
                                            "&2 Second", "&3 First", "-", "Cancel"}));
    EXPECT_FALSE(item(*form, "HintItem")->isEnabled());
    EXPECT_EQ(item(*form, "HintItem")->data().toInt(), TextClipPopup::HintTag);
    // In keystroke mode the chosen clip is typed line by line, not pasted.
    QTest::keyClick(menu(*form), Qt::Key_2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sink.batches.isEmpty(); }, 3000));
    EXPECT_EQ(typedText(), "second\nline two");

    // A right click on the hint does nothing; on a clip it types it as one line.
    sink.batches.clear();
    ASSERT_TRUE(popUp(*form));
    TRCPopupMenu* const open = menu(*form);
    QTest::mouseClick(open, Qt::RightButton, {}, open->actionGeometry(item(*form, "HintItem")).center());
    QTest::qWait(20);
    EXPECT_TRUE(open->isVisible());
    EXPECT_TRUE(sink.batches.isEmpty());
    QTest::mouseClick(open, Qt::RightButton, {}, open->actionGeometry(item(*form, "SendKeyMenuItem1")).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sink.batches.isEmpty(); }, 3000));
    // A right click types the clip joined into one line, as AsOneLine does, and closes the menu.
    EXPECT_EQ(typedText(), "second line two");
    EXPECT_FALSE(open->isVisible());
}

// In clipboard mode a right click on a clip is ignored: the menu stays open, nothing reaches the
// clipboard and no keys go out. The menu is closed at the end.
TEST_F(TextClipPopupInTheWindow, ARightClickInClipboardModeDoesNothing)
{
    writeThreeClips();
    auto form = startListed();
    ASSERT_TRUE(popUp(*form));
    TRCPopupMenu* const open = menu(*form);
    QTest::mouseClick(open, Qt::RightButton, {}, open->actionGeometry(item(*form, "SendKeyMenuItem0")).center());
    QTest::qWait(150);
    EXPECT_TRUE(open->isVisible());
    EXPECT_FALSE(clipboard.hasFormat(platform::ClipboardFormat::Marker));
    EXPECT_TRUE(sink.batches.isEmpty());
    open->hide();
}

// Triggering Cancel clears the menu's actions, asks Target forward once and forgets the window.
// The 150 ms wait gives any late insertion the time to show before nothing is expected.
TEST_F(TextClipPopupInTheWindow, CancelBringsTheWindowBackAndInsertsNothing)
{
    writeThreeClips();
    auto form = startListed();
    ASSERT_TRUE(popUp(*form));
    front = 0x999;
    QAction* const cancel = menu(*form)->actions().last();
    ASSERT_EQ(cancel->text(), "Cancel");
    ASSERT_EQ(cancel->data().toInt(), TextClipPopup::CancelTag);
    cancel->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu(*form)->actions().isEmpty(); }, 3000));
    EXPECT_EQ(asked, QList<platform::WindowId>{Target});
    EXPECT_EQ(form->state().PopupForegroundWindow, 0u);
    QTest::qWait(150);
    EXPECT_TRUE(sink.batches.isEmpty());
    EXPECT_FALSE(clipboard.hasFormat(platform::ClipboardFormat::Marker));
}

// After an insertion the remembered window is 0, so clicking the same item again inserts nothing
// until the menu pops up anew.
TEST_F(TextClipPopupInTheWindow, AClipAfterAnInsertionWaitsForTheNextMenu)
{
    writeThreeClips();
    auto form = startListed();
    ASSERT_TRUE(popUp(*form));
    QAction* const first = item(*form, "SendKeyMenuItem0");
    first->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sink.batches.isEmpty(); }, 3000));
    ASSERT_TRUE(inserted(*form));
    // The window is forgotten: the same item again inserts nothing.
    sink.batches.clear();
    form->PMSendKeysItemClick(first);
    QTest::qWait(150);
    EXPECT_TRUE(sink.batches.isEmpty());
}

TEST_F(TextClipPopupInTheWindow, LeavesUnsavedEditsOfTheShownClipAlone)
{
    writeThreeClips();
    // Written without a set time; the menu lists it first, as item 0, which is typed below as its
    // two paragraphs.
    ASSERT_TRUE(writeTestFile(clipFolder() + "4.rtf", "{\\rtf1 rich\\par text}"));
    writeSettings("[HistoryBrowserOptions]\r\nrbGlobPupupKeyboard=1\r\nrbGlobPupupClipboard=0\r\n");
    auto form = startListed();
    form->pagerHistory->setCurrentWidget(form->pageTextClips);
    form->show();
    TextClipEditor* const editor = form->pageTextClips->textEditor;
    // Shows row 2 and edits it without saving, to check that typing another clip reads that clip's
    // file without touching the editor.
    form->pageTextClips->JamFileListTextClips->setCurrentIndex(form->TextClips().index(2, 0));
    const QString shown = editor->ShownTextClip();
    editor->RVE->setFocus();
    QTest::keyClicks(editor->RVE, " edited");
    ASSERT_TRUE(editor->IsModified());

    ASSERT_TRUE(popUp(*form));
    item(*form, "SendKeyMenuItem0")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sink.batches.isEmpty(); }, 3000));
    EXPECT_EQ(typedText(), "rich\ntext");
    EXPECT_EQ(editor->ShownTextClip(), shown);
    EXPECT_TRUE(editor->IsModified());
    EXPECT_TRUE(editor->RVE->toPlainText().contains(" edited"));
}

// No key exists before the first click. Each radio click writes both keys at once, "1" for the
// chosen mode and "0" for the other.
TEST_F(TextClipPopupInTheWindow, TheModeButtonsStoreBothKeysAtOnce)
{
    auto form = startListed();
    EXPECT_EQ(settings().readString("HistoryBrowserOptions", "rbGlobPupupKeyboard", "missing"), "missing");
    form->pageOptions->rbGlobPupupKeyboard->click();
    EXPECT_EQ(settings().readString("HistoryBrowserOptions", "rbGlobPupupKeyboard", "missing"), "1");
    EXPECT_EQ(settings().readString("HistoryBrowserOptions", "rbGlobPupupClipboard", "missing"), "0");
    form->pageOptions->rbGlobPupupClipboard->click();
    EXPECT_EQ(settings().readString("HistoryBrowserOptions", "rbGlobPupupKeyboard", "missing"), "0");
    EXPECT_EQ(settings().readString("HistoryBrowserOptions", "rbGlobPupupClipboard", "missing"), "1");
}

}  // namespace
