// The history-browser link with the real programs: "Open Vostrel History Browser"
// and the double click on a file list.
#include "tests/support/testfiles.h"
#include "tests/x11/clipboard-manager/vostrelsession.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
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

// A history browser that may not be run, and one that ends with an error at once:
// "Open Vostrel History Browser" says why in a message of Vostrel's.
TEST_F(HistoryBrowserLink, ABrowserThatCannotStartIsToldOf)
{
    const QString browser = session.folder() + "Orbek";
    start();
    for (const bool executable : {false, true}) {
        SCOPED_TRACE(executable ? "ends at once" : "not executable");
        QFile::remove(browser);
        ASSERT_TRUE(executable ? writeTestProgram(browser, "#!/bin/sh\nexit 1\n") : writeTestFile(browser, "#!/bin/sh\n"));
        ASSERT_TRUE(session.pressIn(*session.windowId(), {"h"}));
        std::optional<QString> message;
        ASSERT_TRUE(x11test::waitUntil([&] { return (message = session.findWindow("^Error$")).has_value(); }));
        ASSERT_TRUE(session.pressIn(*message, {"Escape"}));
        ASSERT_TRUE(x11test::waitUntil([&] { return !session.findWindow("^Error$").has_value(); }));
    }
    EXPECT_TRUE(session.windowId().has_value());
}

// A double click on a text whose desktop opener fails says why; the clip's file stays
// with the program the opener may have started, in the folder of Vostrel's run.
TEST_F(HistoryBrowserLink, ADoubleClickOnATextWhoseOpenerFailsIsToldOf)
{
    QTemporaryDir tools;
    const QString record = tools.filePath("opened");
    ASSERT_TRUE(writeTestProgram(tools.filePath("xdg-open"),
                                 "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" + QFile::encodeName(record) + "'\nexit 4\n"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(tools.path()) + ":" + path);
    start();
    qputenv("PATH", path);
    ASSERT_TRUE(session.copyText("a text to open"));
    ASSERT_TRUE(session.waitForClips("textclips", 1));
    VostrelSession::waitPastDampingWindow();
    ASSERT_TRUE(doubleClickTheClip());
    std::optional<QString> message;
    ASSERT_TRUE(x11test::waitUntil([&] { return (message = session.findWindow("^Error$")).has_value(); }));
    const QString opened = QUrl::fromEncoded(readTestFile(record).trimmed()).toLocalFile();
    EXPECT_TRUE(opened.contains("/Vostrel/run-")) << opened.toStdString();
    EXPECT_TRUE(QFileInfo::exists(opened));
    ASSERT_TRUE(session.pressIn(*message, {"Escape"}));
    EXPECT_EQ(session.stop(), 0);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(opened).path()));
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
