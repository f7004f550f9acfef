// The history-browser link with the real programs: "Open Vostrel History Browser"
// and the double click on a file list.
#include "tests/support/testfiles.h"
#include "tests/x11/clipboard-manager/vostrelsession.h"

#include <QFile>
#include <QUrl>

#include "platform/processes/processes.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

class HistoryBrowserLink : public ::testing::Test {
protected:
    // A browser that Vostrel started outlives it: it is ended by its pid.
    void TearDown() override
    {
        const auto browsers = [this] {
            QList<qint64> found;
            for (const platform::ProcessEntry& process : platform::processSnapshot()) {
                if (process.executablePath == session.folder() + "Orbek")
                    found.append(process.pid);
            }
            return found;
        };
        for (const qint64 pid : browsers())
            ::kill(pid_t(pid), SIGTERM);
        EXPECT_TRUE(x11test::waitUntil([&] { return browsers().isEmpty(); }));
    }

    void start()
    {
        ASSERT_TRUE(session.server().running());
        session.writeFile("Vostrel.ini", "[Options]\nFirstTimeStart=0\nStartHBAutomWithVostrel=0\n");
        ASSERT_TRUE(session.start());
        VostrelSession::waitPastDampingWindow();
    }
    // Copies a file list and waits until it is on view.
    void copyFileList()
    {
        ASSERT_TRUE(writeTestFile(listed.filePath("one.txt"), "one"));
        const QByteArray uris = QUrl::fromLocalFile(listed.filePath("one.txt")).toEncoded() + "\r\n";
        ASSERT_TRUE(session.copy({{"text/uri-list", uris}}));
        ASSERT_TRUE(session.waitForClips("fileclips", 1));
        VostrelSession::waitPastDampingWindow();
    }
    bool doubleClickTheClip()
    {
        const auto frame = session.windowGeometry();
        return frame
               && session.server().run("xdotool", {"mousemove", QString::number(frame->center().x()),
                                                   QString::number(frame->center().y()), "click", "--repeat", "2",
                                                   "--delay", "80", "1"});
    }
    QString focusedWindowName()
    {
        return session.server().run("xdotool", {"getwindowfocus", "getwindowname"}).value_or(QString()).trimmed();
    }
    bool browserExists()
    {
        const auto found = session.server().run("xdotool", {"search", "--name", "^Vostrel History Browser"});
        return found && !found->trimmed().isEmpty();
    }
    bool browserShows()
    {
        const auto found = session.server().run("xdotool", {"search", "--onlyvisible", "--name", "^Vostrel History Browser"});
        return found && !found->trimmed().isEmpty();
    }

    VostrelSession session;
    QTemporaryDir listed;
};

TEST_F(HistoryBrowserLink, AFileListOpenedWithoutTheBrowserStartsItOnItsFilesPage)
{
    ASSERT_TRUE(session.installHistoryBrowserStandIn());
    start();
    copyFileList();
    ASSERT_TRUE(doubleClickTheClip());
    ASSERT_TRUE(x11test::waitUntil([&] { return session.historyBrowserArguments().has_value(); }));
    EXPECT_EQ(session.historyBrowserArguments(), QString("-files"));
}

class WithTheRealBrowser : public HistoryBrowserLink {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORBEK_PATH), session.folder() + "Orbek"));
    }
};

TEST_F(WithTheRealBrowser, ItsItemStartsTheBrowserAndThenBringsItForward)
{
    start();
    ASSERT_FALSE(browserShows());
    ASSERT_TRUE(session.pressIn(*session.windowId(), {"h"}));
    ASSERT_TRUE(x11test::waitUntil([&] { return browserShows(); }, 15000));
    ASSERT_TRUE(session.pressIn(*session.windowId(), {"h"}));
    EXPECT_TRUE(x11test::waitUntil([&] { return focusedWindowName().startsWith("Vostrel History Browser"); }, 15000));
}

TEST_F(WithTheRealBrowser, AFileListsDoubleClickShowsTheHiddenBrowser)
{
    // Without a tray on the test's server the hidden browser is minimized; the
    // command shows it again.
    x11test::Program browser(session.server(), session.folder() + "Orbek", {"-hide"});
    ASSERT_TRUE(browser.started());
    ASSERT_TRUE(x11test::waitUntil([&] { return browserExists(); }, 15000));
    ASSERT_TRUE(x11test::waitUntil([&] { return !browserShows(); }, 15000));
    start();
    copyFileList();
    ASSERT_TRUE(doubleClickTheClip());
    EXPECT_TRUE(x11test::waitUntil([&] { return browserShows(); }, 15000));
    // The file list went through a temporary clip file.
    EXPECT_FALSE(session.historyBrowserArguments().has_value());
}

}  // namespace
