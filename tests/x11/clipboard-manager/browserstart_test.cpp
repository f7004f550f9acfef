// The clipboard manager's first start and its start of the history browser, which
// it leaves out only while its own partner browser runs: the same user's, on the
// same display, from the same folder.
#include "tests/support/testfiles.h"
#include "tests/x11/clipboard-manager/vostrelsession.h"

#include "platform/ini/inifile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The clip folder that clips() and waitForClips() count in.
const QString textClips = QStringLiteral("textclips");
// The first start must centre its window on this rectangle, so it has to match the test display's
// size.
const QRect screen(0, 0, 1280, 1024);

QByteArray welcomeText()
{
    // The welcome text comes from the folder named in VOSTREL_BIN and is written into each
    // session's folder before the first start.
    return readTestFile(qEnvironmentVariable("VOSTREL_BIN") + QStringLiteral("/Welcome.rtf"));
}

TEST(FirstStart, WelcomeClipHistoryBrowserAndCentredWindowOnlyOnce)
{
    VostrelSession session;
    ASSERT_TRUE(session.server().running());
    session.writeFile("Welcome.rtf", welcomeText());
    ASSERT_TRUE(session.installHistoryBrowserStandIn());
    ASSERT_TRUE(session.start());

    ASSERT_TRUE(session.waitForClips(textClips, 1));
    EXPECT_TRUE(session.clips(textClips).first().endsWith(".rtf"));
    EXPECT_TRUE(x11test::waitUntil([&] { return session.historyBrowserArguments().has_value(); }));
    EXPECT_EQ(session.historyBrowserArguments(), QString("-hide"));
    const auto first = session.windowGeometry();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->height(), 300);
    // Centred, a 300-high window on a 1024-high screen has its top at 512 - 150 = 362.
    EXPECT_EQ(first->center(), screen.center()) << first->x() << "," << first->y();

    EXPECT_EQ(session.stop(), 0);
    // Stopping writes FirstTimeStart=0 and the five window-state keys, in this order.
    const platform::IniDocument settings = platform::IniFile(session.folder() + "Vostrel.ini").read();
    EXPECT_EQ(settings.readString("Options", "FirstTimeStart", "missing"), "0");
    EXPECT_EQ(settings.keys("WdwState"), (QStringList{"Left", "Top", "Width", "Height", "State"}));

    // The next start neither copies the welcome text nor centres or sizes the window.
    ASSERT_TRUE(session.installHistoryBrowserStandIn());
    QFile::remove(session.folder() + "orbek-arguments");
    // Moving the saved top from the centred 362 to 100 shows whether the next start places the
    // window from the settings or centres it again.
    session.writeFile("Vostrel.ini", QByteArray(settings.serialize()).replace("Top=362", "Top=100"));
    ASSERT_TRUE(session.start());
    // The wait comes before the count, so a welcome clip copied again would already be among the
    // clips.
    VostrelSession::waitPastDampingWindow();
    EXPECT_EQ(session.clips(textClips).size(), 1);
    const auto second = session.windowGeometry();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->top(), 100);
    EXPECT_EQ(second->size(), first->size());
}

TEST(FirstStart, KeepsWhatTheClipboardHeldAndIsOverOnceTheWelcomeClipIsPlaced)
{
    VostrelSession session;
    ASSERT_TRUE(session.server().running());
    session.writeFile("Welcome.rtf", welcomeText());
    session.writeFile("Vostrel.ini", "[Options]\nStartHBAutomWithVostrel=0\n");
    ASSERT_TRUE(session.copyText(QStringLiteral("copied before the first start")));
    ASSERT_TRUE(session.start());
    // Two clips: the text copied before the start and the welcome clip.
    ASSERT_TRUE(session.waitForClips(textClips, 2));
    const QStringList firstRun = session.clips(textClips);
    EXPECT_TRUE(firstRun.contains("copied before the first start.txt")) << firstRun.join(", ").toStdString();
    const platform::IniDocument settings = platform::IniFile(session.folder() + "Vostrel.ini").read();
    EXPECT_EQ(settings.readString("Options", "FirstTimeStart", "missing"), "0");

    // A run that ends without closing its window: the next start is no first start.
    session.kill();
    // FirstTimeStart was already written as 0 once the welcome clip was placed, so even a killed
    // run makes the next start a normal one.
    ASSERT_TRUE(session.start());
    VostrelSession::waitPastDampingWindow();
    ASSERT_TRUE(session.copyText(QStringLiteral("sentinel")));
    ASSERT_TRUE(session.waitForClips(textClips, 3));
    VostrelSession::waitPastDampingWindow();
    // Only the sentinel is added. There is no second welcome clip, and the text that was on the
    // clipboard is not taken again.
    EXPECT_EQ(session.clips(textClips), firstRun + QStringList{"sentinel.txt"});
}

TEST(HistoryBrowserStart, NotWhenSwitchedOffOrAlreadyRunning)
{
    {
        VostrelSession session;
        ASSERT_TRUE(session.installHistoryBrowserStandIn());
        session.writeFile("Vostrel.ini", "[Options]\nStartHBAutomWithVostrel=0\n");
        ASSERT_TRUE(session.start());
        VostrelSession::waitPastDampingWindow();
        EXPECT_FALSE(session.historyBrowserArguments().has_value());
    }
    {
        // Its own browser runs: a sleeping program of the name, started from the
        // folder on the session's display, whose file the stand-in has replaced since.
        VostrelSession session;
        ASSERT_TRUE(QFile::copy("/bin/sleep", session.folder() + "Orbek"));
        x11test::Program browser(session.server(), session.folder() + "Orbek", {"30"});
        ASSERT_TRUE(browser.started());
        ASSERT_TRUE(session.installHistoryBrowserStandIn());
        ASSERT_TRUE(session.start());
        VostrelSession::waitPastDampingWindow();
        EXPECT_FALSE(session.historyBrowserArguments().has_value());
    }
}

// A program named Orbek elsewhere on the machine is a stranger's: the first start
// still starts its own browser hidden.
TEST(HistoryBrowserStart, AStrangersBrowserDoesNotKeepItsOwnFromStarting)
{
    // The three ways a stranger can differ from the session's own browser in folder or display.
    // The same folder on the same display is the case in the test above.
    enum class Folder { Another, Same };
    enum class Display { Another, Same };
    const struct {
        const char* what;
        Folder folder;
        Display display;
    } cases[] = {
        {"another folder on another display", Folder::Another, Display::Another},
        {"another folder on the same display", Folder::Another, Display::Same},
        {"the same folder on another display", Folder::Same, Display::Another},
    };
    for (const auto& example : cases) {
        VostrelSession session;
        ASSERT_TRUE(session.server().running()) << example.what;
        session.writeFile("Welcome.rtf", welcomeText());
        QTemporaryDir elsewhere;
        const QString stranger =
            (example.folder == Folder::Same ? session.folder() : elsewhere.path() + u'/') + QStringLiteral("Orbek");
        ASSERT_TRUE(QFile::copy("/bin/sleep", stranger)) << example.what;
        QProcess browser;
        QProcessEnvironment environment = session.server().environment();
        if (example.display == Display::Another)
            environment.insert("DISPLAY", session.server().display() + "7.0");
        browser.setProcessEnvironment(environment);
        browser.start(stranger, {"30"});
        ASSERT_TRUE(browser.waitForStarted()) << example.what;
        ASSERT_TRUE(session.installHistoryBrowserStandIn()) << example.what;
        ASSERT_TRUE(session.start()) << example.what;
        EXPECT_TRUE(x11test::waitUntil([&] { return session.historyBrowserArguments().has_value(); })) << example.what;
        EXPECT_EQ(session.historyBrowserArguments(), QString("-hide")) << example.what;
        // Ends the stranger so it does not run on into the next case.
        browser.kill();
        browser.waitForFinished();
    }
}

}  // namespace
