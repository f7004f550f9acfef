// The history browser as the user meets it: started by Vostrel, brought forward by
// its commands, a second start and its hotkey, hidden into the tray and ended; and
// copies of it on other displays, which are none of its business.
#include "tests/x11/history-browser/browsersession.h"

#include "common/browsercommands.h"
#include "platform/ini/inifile.h"
#include "tests/support/privateruntimefolder.h"
#include "tests/support/testfiles.h"
#include "tests/x11/support/localhttpserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QFile>
#include <QThread>

#include <csignal>
#include <cstdio>

#include <gtest/gtest.h>

namespace {

const QString Caption = QStringLiteral("Vostrel History Browser");
// The captions of the programs' messages and questions.
const QString AnyMessage = QStringLiteral("(Error|Information|Warning|Confirm)");

class Browser : public PrivateRuntimeFolder {
protected:
    void SetUp() override
    {
        PrivateRuntimeFolder::SetUp();
        ASSERT_TRUE(session.server().running());
    }

    // The window has been shown and hidden again, as "-hide" does.
    bool waitForHiddenStart()
    {
        return x11test::waitUntil([&] { return session.browserWindow().has_value(); })
               && x11test::waitUntil([&] { return !session.browserWindowMapped(); });
    }

    // A message or question of either program that shows now.
    bool aMessageShows()
    {
        return session.vostrel().findWindow(u'^' + AnyMessage + u'$').has_value()
               || session.browserWindowNamed(AnyMessage).has_value();
    }
    platform::IniDocument settings() const { return platform::IniFile(session.folder() + "Vostrel.ini").read(); }

    BrowserSession session;
};

TEST_F(Browser, VostrelStartsItHiddenAndItsCommandShowsIt)
{
    session.vostrel().writeFile("Vostrel.ini", "[Options]\nFirstTimeStart=0\n");
    ASSERT_TRUE(session.vostrel().start());
    ASSERT_TRUE(x11test::waitUntil([&] { return session.browserPid() != 0; }));
    ASSERT_TRUE(waitForHiddenStart());
    // It stays hidden.
    QThread::msleep(500);
    EXPECT_FALSE(session.browserWindowMapped());
    EXPECT_TRUE(x11test::waitUntil([&] { return session.sendCommand("nothing to do").has_value(); }));

    EXPECT_EQ(session.sendCommand(BrowserCommands::CommandText(BrowserCommands::ShowHistoryBrowser)), 2006);
    EXPECT_TRUE(x11test::waitUntil([&] { return session.browserWindowMapped(); }));
    const auto window = session.browserWindow();
    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(session.server().run("xdotool", {"getwindowname", *window}).value_or("").trimmed(), Caption);
}

TEST_F(Browser, ASecondStartEndsAtOnceAndBringsTheFirstForward)
{
    ASSERT_TRUE(session.startBrowser({"-hide"}));
    ASSERT_TRUE(waitForHiddenStart());
    const qint64 first = session.browserPid();

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(session.startAnotherBrowser(5000), 0);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(session.browserPid(), first);
    EXPECT_TRUE(x11test::waitUntil([&] { return session.browserWindowMapped(); }));
    EXPECT_TRUE(x11test::waitUntil([&] { return session.focusedWindow() == session.browserWindow(); }))
        << session.focusedWindow().value_or("none").toStdString();
}

TEST_F(Browser, ItsHotkeyShowsTheWindow)
{
    // Ctrl+Alt+H.
    session.vostrel().writeFile("Vostrel.ini", "[HistoryBrowserOptions]\nGlobalHotkeyShowHB=49224\n");
    ASSERT_TRUE(session.startBrowser({"-hide"}));
    ASSERT_TRUE(waitForHiddenStart());
    ASSERT_TRUE(session.server().run("xdotool", {"key", "ctrl+alt+h"}).has_value());
    EXPECT_TRUE(x11test::waitUntil([&] { return session.browserWindowMapped(); }));
    EXPECT_FALSE(session.browserWindowNamed("Warning").has_value());
}

TEST_F(Browser, AFolderThatCannotHoldTheHistoryEndsItWithItsMessageWritingNothing)
{
    // A file where the history folder belongs cannot be made a folder, not even by root.
    session.vostrel().writeFile("history", "in the way");
    ASSERT_TRUE(session.startBrowser());
    std::optional<QString> message;
    ASSERT_TRUE(x11test::waitUntil([&] { return (message = session.browserWindowNamed("Error")).has_value(); }));
    EXPECT_FALSE(session.browserWindow().has_value());
    ASSERT_TRUE(session.server().run("xdotool", {"windowfocus", "--sync", *message}).has_value());
    ASSERT_TRUE(session.server().run("xdotool", {"key", "Return"}).has_value());
    EXPECT_EQ(session.waitForStartedBrowserExit(5000), 1);
    EXPECT_FALSE(QFile::exists(session.folder() + "Vostrel.ini"));
}

TEST_F(Browser, TheCloseButtonHidesItIntoATrayAndSigtermEndsItWithItsOptionsWritten)
{
    x11test::Program tray(session.server(), "trayer", {"--expand", "false", "--width", "100", "--widthtype", "pixel"});
    ASSERT_TRUE(tray.started());
    ASSERT_TRUE(x11test::waitUntil(
        [&] { return session.server().run("xdotool", {"search", "--classname", "^trayer$"}).has_value(); }));
    session.vostrel().writeFile("Vostrel.ini", "[HistoryBrowserOptions]\nCloseBtnMinimizes=1\n");
    ASSERT_TRUE(session.startBrowser());
    ASSERT_TRUE(x11test::waitUntil([&] { return session.browserWindowMapped(); }));
    // The tray shows the icon: a second window of the program.
    ASSERT_TRUE(x11test::waitUntil([&] { return session.visibleBrowserWindows() == 2; }))
        << session.visibleBrowserWindows() << " windows";
    // Without a window manager a close request can go unanswered while the program
    // settles in the tray; the user would click once more.
    const QString window = *session.browserWindow();
    EXPECT_TRUE(x11test::waitUntil(
        [&] { return session.closeWindow(window) && x11test::waitUntil([&] { return !session.browserWindowMapped(); }, 1000); },
        10000, 0));
    QThread::msleep(300);
    EXPECT_NE(session.browserPid(), 0);

    EXPECT_EQ(session.terminateStartedBrowser(), 0);
    const platform::IniDocument settings = platform::IniFile(session.folder() + "Vostrel.ini").read();
    EXPECT_EQ(settings.readString("HistoryBrowserOptions", "CloseBtnMinimizes", ""), "1");
    EXPECT_EQ(settings.readString("General", "MaxTextClips", ""), "100");
    EXPECT_TRUE(settings.hasSection("HistoryBrowserWdwState"));
}

TEST_F(Browser, WithoutATrayTheWindowStaysReachable)
{
    session.vostrel().writeFile("Vostrel.ini", "[HistoryBrowserOptions]\nCloseBtnMinimizes=1\n");
    ASSERT_TRUE(session.startBrowser());
    ASSERT_TRUE(x11test::waitUntil([&] { return session.browserWindowMapped(); }));
    ASSERT_TRUE(session.closeWindow(*session.browserWindow()));
    QThread::msleep(500);
    EXPECT_TRUE(session.browserWindowMapped());
    EXPECT_NE(session.browserPid(), 0);
}

TEST_F(Browser, SigtermEndsItHiddenWithExitCodeZero)
{
    ASSERT_TRUE(session.startBrowser({"-hide"}));
    ASSERT_TRUE(waitForHiddenStart());
    EXPECT_EQ(session.terminateStartedBrowser(), 0);
    EXPECT_TRUE(platform::IniFile(session.folder() + "Vostrel.ini").read().hasSection("HistoryBrowserOptions"));
}

// Two portable copies, each on a display of its own: the second's command starts its
// own browser and leaves the first's hidden.
TEST(TwoDisplays, EachCopyStartsAndShowsItsOwnBrowser)
{
    BrowserSession first;
    BrowserSession second;
    ASSERT_TRUE(first.server().running() && second.server().running());
    ASSERT_TRUE(first.startBrowser({"-hide"}));
    ASSERT_TRUE(x11test::waitUntil([&] { return first.browserWindow().has_value(); }, 15000));
    ASSERT_TRUE(x11test::waitUntil([&] { return !first.browserWindowMapped(); }, 15000));

    second.vostrel().writeFile("Vostrel.ini", "[Options]\nFirstTimeStart=0\nStartHBAutomWithVostrel=0\n");
    ASSERT_TRUE(second.vostrel().start());
    ASSERT_TRUE(second.vostrel().pressIn(*second.vostrel().windowId(), {"h"}));
    EXPECT_TRUE(x11test::waitUntil([&] { return second.browserWindowMapped(); }, 15000));
    EXPECT_FALSE(first.browserWindowMapped());
}

// One copy started on two displays: the start on the second display is an instance
// of its own, while a second start on the same display still hands over.
TEST(TwoDisplays, TheSameCopyStartsOnEachDisplay)
{
    BrowserSession session;
    x11test::XServer other;
    ASSERT_TRUE(session.server().running() && other.running());
    const auto shownOn = [](const x11test::XServer& server, qint64 pid) {
        const auto found = server.run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid), "--name",
                                                  "^" + Caption + "$"});
        return found && !found->trimmed().isEmpty();
    };
    ASSERT_TRUE(session.startBrowser({"-hide"}));
    ASSERT_TRUE(x11test::waitUntil([&] { return session.browserWindow().has_value(); }, 15000));
    ASSERT_TRUE(x11test::waitUntil([&] { return !session.browserWindowMapped(); }, 15000));
    const qint64 firstPid = session.browserPid();

    x11test::Program elsewhere(other, session.folder() + "Orbek", {});
    ASSERT_TRUE(elsewhere.started());
    EXPECT_TRUE(x11test::waitUntil([&] { return shownOn(other, elsewhere.pid()); }, 15000));
    EXPECT_FALSE(shownOn(session.server(), firstPid)) << "the first was told of the start elsewhere";

    EXPECT_EQ(session.startAnotherBrowser(10000), 0);
    EXPECT_TRUE(x11test::waitUntil([&] { return shownOn(session.server(), firstPid); }, 15000));
}

TEST_F(Browser, AFreshFolderStartsWithoutAWordAndSigtermEndsVostrelWithinASecond)
{
    // Whatever web request either program made would reach this server.
    x11test::LocalHttpServer server(QByteArray("9.9.9.9\r\nhttp://example.com/download\r\n"));
    const x11test::ProxyThrough proxy(server);
    ASSERT_FALSE(QFile::exists(session.folder() + "Vostrel.ini"));
    ASSERT_TRUE(session.vostrel().launch());
    ASSERT_TRUE(x11test::waitUntil([&] { return session.vostrel().windowId().has_value(); }));
    ASSERT_TRUE(x11test::waitUntil([&] { return session.browserPid() != 0; }));
    ASSERT_TRUE(waitForHiddenStart());
    EXPECT_FALSE(aMessageShows());
    EXPECT_EQ(server.requests(), 0);

    QElapsedTimer ending;
    ending.start();
    EXPECT_EQ(session.vostrel().stop(), 0);
    std::printf("[ figures ] end of Vostrel after SIGTERM: %lld ms\n", ending.elapsed());
    EXPECT_LT(ending.elapsed(), 1000);
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(Browser, ATerminationSignalWhileItsCloseQuestionIsOpenEndsItWithinASecondWithItsWindowWritten)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        QFile::remove(session.folder() + "Vostrel.ini");
        ASSERT_TRUE(session.startBrowser());
        ASSERT_TRUE(x11test::waitUntil([&] { return session.browserWindowMapped(); })) << signal;
        // The question shows beside the window: two windows of the program. Without a
        // window manager a close request can go unanswered while the program settles;
        // the user would click once more.
        const QString window = *session.browserWindow();
        ASSERT_TRUE(x11test::waitUntil(
            [&] {
                return session.closeWindow(window)
                       && x11test::waitUntil([&] { return session.visibleBrowserWindows() == 2; }, 1000);
            },
            10000, 0))
            << session.visibleBrowserWindows() << " windows, signal " << signal;

        QElapsedTimer ending;
        ending.start();
        const qint64 pid = session.browserPid();
        ASSERT_NE(pid, 0);
        ::kill(pid_t(pid), signal);
        EXPECT_TRUE(session.waitForBrowserEnd(5000)) << signal;
        std::printf("[ figures ] end of Orbek after signal %d with its close question open: %lld ms\n", signal,
                    ending.elapsed());
        EXPECT_LT(ending.elapsed(), 1000) << signal;
        EXPECT_EQ(settings().keys("HistoryBrowserWdwState"), (QStringList{"Left", "Top", "Width", "Height", "State"}))
            << signal;
        EXPECT_EQ(settings().readString("General", "MaxTextClips", ""), "100") << signal;
    }
    // Its lock went with it: the next start is a first one again.
    ASSERT_TRUE(session.startBrowser({"-hide"}));
    EXPECT_TRUE(waitForHiddenStart());
}

TEST_F(Browser, ItsChangedWindowReachesTheSettingsWhileItStaysOpen)
{
    ASSERT_TRUE(session.startBrowser());
    ASSERT_TRUE(x11test::waitUntil([&] { return session.browserWindowMapped(); }));
    const QString window = *session.browserWindow();
    ASSERT_TRUE(session.server().run("xdotool", {"windowsize", window, "1013", "707"}).has_value());
    EXPECT_TRUE(x11test::waitUntil([&] {
        const platform::IniDocument written = settings();
        return written.readInteger("HistoryBrowserWdwState", "Width", 0) == 1013
               && written.readInteger("HistoryBrowserWdwState", "Height", 0) == 707;
    }));
    EXPECT_TRUE(session.browserWindowMapped());
    // The panels it lays out anew are written with it.
    EXPECT_TRUE(settings().hasSection("HistoryBrowserSettings"));
}

// Both programs started with a desktop opener of the test's own, first in the path:
// the script that stands for xdg-open.
class Help : public Browser {
protected:
    bool startWithOpener(const QByteArray& script)
    {
        if (!tools.isValid() || !writeTestProgram(tools.filePath("xdg-open"), script)
            || !QFile::copy(qEnvironmentVariable("VOSTREL_BIN") + "/Vostrel.html", guide))
            return false;
        session.vostrel().writeFile("Vostrel.ini", "[Options]\nFirstTimeStart=0\nStartHBAutomWithVostrel=0\n");
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(tools.path()) + ":" + path);
        const bool started = session.vostrel().start() && session.startBrowser();
        qputenv("PATH", path);
        return started && x11test::waitUntil([&] { return session.browserWindowMapped(); });
    }

    QTemporaryDir tools;
    const QString guide = session.folder() + "Vostrel.html";
};

TEST_F(Help, OpensTheShippedUserGuideInBothPrograms)
{
    const QString record = tools.filePath("opened");
    ASSERT_TRUE(startWithOpener("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + QFile::encodeName(record) + "'\n"));
    const QString opened = "file://" + guide + "\n";

    ASSERT_TRUE(session.vostrel().pressIn(*session.vostrel().windowId(), {"F1"}));
    EXPECT_TRUE(x11test::waitUntil([&] { return readTestFile(record) == opened.toUtf8(); }))
        << readTestFile(record).toStdString();
    ASSERT_TRUE(session.vostrel().pressIn(*session.browserWindow(), {"F1"}));
    EXPECT_TRUE(x11test::waitUntil([&] { return readTestFile(record) == (opened + opened).toUtf8(); }))
        << readTestFile(record).toStdString();
    EXPECT_FALSE(aMessageShows());
}

TEST_F(Help, ADesktopWithNoProgramForHtmlIsToldOfInBothPrograms)
{
    // As xdg-open answers when no program is set up for the kind of file.
    ASSERT_TRUE(startWithOpener("#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n"));
    std::optional<QString> message;
    ASSERT_TRUE(session.vostrel().pressIn(*session.vostrel().windowId(), {"F1"}));
    ASSERT_TRUE(x11test::waitUntil([&] { return (message = session.vostrel().findWindow("^Error$")).has_value(); }));
    ASSERT_TRUE(session.vostrel().pressIn(*message, {"Return"}));
    ASSERT_TRUE(x11test::waitUntil([&] { return !aMessageShows(); }));

    ASSERT_TRUE(session.vostrel().pressIn(*session.browserWindow(), {"F1"}));
    ASSERT_TRUE(x11test::waitUntil([&] { return (message = session.browserWindowNamed("Error")).has_value(); }));
    ASSERT_TRUE(session.vostrel().pressIn(*message, {"Return"}));
}

}  // namespace
