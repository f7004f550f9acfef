// The global pop-up menu of text clips with the real clipboard manager and browser:
// clips copied with xclip, the hotkey pressed in a window of the test's own, and the
// chosen clip typed or pasted into that window.
#include "tests/x11/history-browser/browsersession.h"
#include "tests/x11/keyboard/keyboardprograms.h"

#include <QThread>

#include <gtest/gtest.h>

namespace {

const QString textClips = QStringLiteral("textclips");
// Ctrl+Alt+V as a hotkey value.
constexpr int popupHotkey = 0x4000 | 0x8000 | 'V';

const QString firstClip = QStringLiteral("alpha one");
const QString secondClip = QStringLiteral("Zweite Zeile: Grüße € ž\nsecond line");
const QString thirdClip = QStringLiteral("gamma three");
const QString lateClip = QStringLiteral("arrived while the menu was open");

QByteArray settings(bool keystrokes)
{
    return QStringLiteral("[Options]\r\nFirstTimeStart=0\r\n[General]\r\nMaxTextClips=100\r\n"
                          "[HistoryBrowserOptions]\r\nGlobalHotkeyShowPopup=%1\r\nrbGlobPupupKeyboard=%2\r\n"
                          "rbGlobPupupClipboard=%3\r\n")
        .arg(popupHotkey)
        .arg(keystrokes ? 1 : 0)
        .arg(keystrokes ? 0 : 1)
        .toUtf8();
}

class TextClipPopup : public testing::Test {
protected:
    // Both programs running, three clips listed, and the test's window in front.
    void start(bool keystrokes)
    {
        ASSERT_TRUE(session.server().running());
        session.writeFile("Vostrel.ini", settings(keystrokes));
        ASSERT_TRUE(session.start());
        ASSERT_TRUE(browser.startBrowser());
        ASSERT_TRUE(x11test::waitUntil([&] { return browser.browserWindowMapped(); }));
        int count = 0;
        for (const QString& text : {firstClip, secondClip, thirdClip})
            ASSERT_TRUE(copy(text, ++count));
        target = std::make_unique<x11test::TargetWindow>(session.server(), QStringLiteral("Popup Target"));
        ASSERT_TRUE(target->waitReady());
        ASSERT_TRUE(focusTarget());
        targetKeyboard = std::make_unique<x11test::KeyboardGrabWatch>(session.server(), target->windowId());
    }

    // Copies a text and waits until the clipboard manager has stored it and the
    // browser has had time to list it.
    bool copy(const QString& text, int clipsThen)
    {
        VostrelSession::waitPastDampingWindow();
        if (!session.copyText(text) || !session.waitForClips(textClips, clipsThen))
            return false;
        // The browser's folder watcher gathers changes for a moment before it lists.
        QThread::msleep(500);
        return true;
    }

    bool xdotool(const QStringList& arguments) const
    {
        return session.server().run(QStringLiteral("xdotool"), arguments).has_value();
    }

    bool focusTarget() const
    {
        return xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(target->windowId())});
    }

    bool targetHasFocus() const { return browser.focusedWindow() == QString::number(target->windowId()); }

    // A shown window of the browser that is not its main window: the menu.
    bool menuMapped() const
    {
        const auto main = browser.browserWindow();
        const auto shown = session.server().run(
            QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--pid"), QString::number(browser.browserPid()),
                                        QStringLiteral("--classname"), QStringLiteral("^Orbek$")});
        if (!shown)
            return false;
        for (const QString& window : shown->split(u'\n', Qt::SkipEmptyParts)) {
            if (window != main)
                return true;
        }
        return false;
    }

    // Opens the menu over the test's window, which has the focus, and waits until the
    // menu holds the keyboard: the menu shows before it takes it.
    bool openMenu()
    {
        return xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+v")})
               && x11test::waitUntil([&] { return menuMapped() && targetKeyboard->grabbedAway(); }, 5000);
    }

    bool choose(const QString& key)
    {
        return xdotool({QStringLiteral("key"), key})
               && x11test::waitUntil([&] { return !menuMapped(); }, 5000);
    }

    BrowserSession browser;
    VostrelSession& session = browser.vostrel();
    std::unique_ptr<x11test::TargetWindow> target;
    std::unique_ptr<x11test::KeyboardGrabWatch> targetKeyboard;
};

TEST_F(TextClipPopup, TypesTheChosenClipIntoTheWindowInFront)
{
    start(true);
    ASSERT_TRUE(openMenu());
    EXPECT_FALSE(browser.browserWindowMapped());
    // A clip that arrives now goes first in the list; the second item stays with its clip.
    ASSERT_TRUE(copy(lateClip, 4));
    ASSERT_TRUE(menuMapped());
    ASSERT_TRUE(choose(QStringLiteral("2")));
    EXPECT_TRUE(target->waitForText(secondClip)) << target->text().toStdString();
    EXPECT_TRUE(targetHasFocus());

    // The newest clip now stands first.
    ASSERT_TRUE(openMenu());
    ASSERT_TRUE(choose(QStringLiteral("1")));
    EXPECT_TRUE(target->waitForText(secondClip + lateClip)) << target->text().toStdString();
    EXPECT_TRUE(targetHasFocus());
}

TEST_F(TextClipPopup, PastesTheChosenClipWithoutStoringItAgain)
{
    start(false);
    ASSERT_TRUE(openMenu());
    ASSERT_TRUE(choose(QStringLiteral("2")));
    EXPECT_TRUE(target->waitForText(secondClip)) << target->text().toStdString();
    EXPECT_TRUE(targetHasFocus());
    EXPECT_EQ(browser.clipboardText(), secondClip);
    // The clipboard manager sees the marker and stores nothing.
    VostrelSession::waitPastDampingWindow();
    VostrelSession::waitPastDampingWindow();
    EXPECT_EQ(session.clips(textClips).size(), 3);
}

TEST_F(TextClipPopup, EscapeClosesTheMenuAndInsertsNothing)
{
    start(true);
    ASSERT_TRUE(openMenu());
    ASSERT_TRUE(choose(QStringLiteral("Escape")));
    ASSERT_TRUE(focusTarget());
    xdotool({QStringLiteral("type"), QStringLiteral("x")});
    EXPECT_TRUE(target->waitForText(QStringLiteral("x"))) << target->text().toStdString();
}

TEST_F(TextClipPopup, InsertsNothingWhenTheWindowInFrontHasGone)
{
    start(true);
    x11test::TargetWindow other(session.server(), QStringLiteral("Other Window"));
    ASSERT_TRUE(other.waitReady());
    ASSERT_TRUE(focusTarget());
    ASSERT_TRUE(openMenu());
    // The window in front goes while the menu is open, and another one has the focus.
    const QString gone = QString::number(target->windowId());
    ASSERT_TRUE(xdotool({QStringLiteral("windowkill"), gone}));
    ASSERT_TRUE(x11test::waitUntil([&] { return target->windowId() == 0; }));
    ASSERT_TRUE(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(other.windowId())}));
    ASSERT_TRUE(choose(QStringLiteral("2")));
    xdotool({QStringLiteral("type"), QStringLiteral("x")});
    EXPECT_TRUE(other.waitForText(QStringLiteral("x"))) << other.text().toStdString();
}

}  // namespace
