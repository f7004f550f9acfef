// The caption of the window in front becomes the clip's window caption, however
// the window names itself; no window of our programs is ever where a clip came from.
#include "common/clipfiles.h"
#include "tests/x11/history-browser/browsersession.h"
#include "tests/x11/support/windowmanager.h"

#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

class WindowInFront : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.server().running());
        startWindowManager();
        session.writeFile("Vostrel.ini", "[Options]\nFirstTimeStart=0\nStartHBAutomWithVostrel=0\n");
        ASSERT_TRUE(session.start());
        VostrelSession::waitPastDampingWindow();
    }

    // Opens a window with this WM_NAME (xlogo sets no _NET_WM_NAME) and gives it the
    // input focus, which makes it the window in front when no window manager runs.
    std::optional<QString> openFocusedWindow(const QString& title, const QString& program = QStringLiteral("xlogo"))
    {
        logo = std::make_unique<x11test::Program>(session.server(), program, QStringList{"-title", title});
        std::optional<QString> id;
        x11test::waitUntil([&] {
            const auto found = session.server().run("xdotool", {"search", "--onlyvisible", "--name",
                                                                QStringLiteral("^%1$").arg(title)});
            if (found && !found->trimmed().isEmpty())
                id = found->trimmed().section(u'\n', 0, 0);
            return id.has_value();
        });
        if (id && !session.server().run("xdotool", {"windowfocus", "--sync", *id}))
            return std::nullopt;
        return id;
    }

    bool setProperty(const QString& window, const QString& format, const QString& value)
    {
        return session.server().run("xprop", {"-id", window, "-f", "_NET_WM_NAME", format, "-set", "_NET_WM_NAME", value})
            .has_value();
    }

    // The window caption that the text clip of this text records; the clip is copied
    // with xclip.
    QString captionOfClip(const QString& text, int clipCount)
    {
        VostrelSession::waitPastDampingWindow();
        EXPECT_TRUE(session.copyText(text));
        EXPECT_TRUE(session.waitForClips("textclips", clipCount));
        return headerOfClip(text, ClipFiles::DocumentMarker);
    }

    // The value of the header line with this marker in the text clip of this text.
    QString headerOfClip(const QString& text, const QString& marker)
    {
        const QString clip = QString::fromUtf8(session.readClip("textclips", text + ".txt"));
        const qsizetype start = clip.indexOf(marker);
        if (start < 0)
            return {};
        const qsizetype from = start + marker.size();
        return clip.mid(from, clip.indexOf(QStringLiteral("\r\n"), from) - from);
    }

    virtual void startWindowManager() {}

    // Vostrel, and the history browser from its folder when a test starts it.
    BrowserSession programs;
    VostrelSession& session = programs.vostrel();
    std::unique_ptr<x11test::Program> logo;
};

TEST_F(WindowInFront, CaptionComesFromEitherNameProperty)
{
    const auto window = openFocusedWindow(QStringLiteral("Old style caption"));
    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(captionOfClip("only WM_NAME", 1), "Old style caption");

    ASSERT_TRUE(setProperty(*window, "8u", QString::fromUtf8("Caf\xC3\xA9 in UTF-8")));
    EXPECT_EQ(captionOfClip("UTF8_STRING name", 2), QString::fromUtf8("Caf\xC3\xA9 in UTF-8"));

    ASSERT_TRUE(setProperty(*window, "8s", "Latin name"));
    EXPECT_EQ(captionOfClip("STRING name", 3), "Latin name");

    ASSERT_TRUE(setProperty(*window, "8u", ""));
    EXPECT_EQ(captionOfClip("empty name", 4), "Old style caption");
}

// The windows of our programs (Vostrel's viewer and messages, the history browser and
// its messages) are never where a clip came from, nor is a window that the window
// manager does not manage: the window of another program that it stacks highest is,
// which was in front before ours, or the unknown source without a window manager.
class OwnWindowInFront : public WindowInFront, public ::testing::WithParamInterface<bool> {
protected:
    void startWindowManager() override
    {
        if (!GetParam())
            return;
        manager.emplace(session.server());
        ASSERT_TRUE(manager->running());
    }

    // Brings the window in front: the window manager activates it, or, without one,
    // it takes the input focus.
    bool bringInFront(const QString& window)
    {
        return session.server()
            .run("xdotool", {GetParam() ? "windowactivate" : "windowfocus", "--sync", window})
            .has_value();
    }

    // Starts the history browser from Vostrel's folder and brings a message of its own
    // in front, "Error": F1 finds no user guide in the folder.
    std::optional<QString> historyBrowserMessageInFront()
    {
        std::optional<QString> message;
        const bool shown = programs.startBrowser()
                           && x11test::waitUntil([&] { return programs.browserWindowMapped(); }, 15000)
                           && session.pressIn(*programs.browserWindow(), {"F1"})
                           && x11test::waitUntil([&] { return (message = programs.browserWindowNamed("Error")).has_value(); })
                           && bringInFront(*message);
        return shown ? message : std::nullopt;
    }

    std::optional<x11test::WindowManager> manager;
};

TEST_P(OwnWindowInFront, IsNeverTheSourceOfAClip)
{
    ASSERT_TRUE(openFocusedWindow(QStringLiteral("Source window")).has_value());
    const auto viewer = session.windowId();
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(bringInFront(*viewer));
    EXPECT_EQ(captionOfClip("copied while our window was in front", 1),
              GetParam() ? QStringLiteral("Source window") : QStringLiteral("[Unknown]"));
}

TEST_P(OwnWindowInFront, AMessageOfTheHistoryBrowserIsNeverTheSourceOfAClip)
{
    ASSERT_TRUE(openFocusedWindow(QStringLiteral("Source window")).has_value());
    ASSERT_TRUE(historyBrowserMessageInFront());
    const QString text = QStringLiteral("copied while the history browser's message was in front");
    EXPECT_EQ(captionOfClip(text, 1), GetParam() ? QStringLiteral("Source window") : QStringLiteral("[Unknown]"));
    // The program that owns the clipboard made the clip.
    EXPECT_EQ(headerOfClip(text, ClipFiles::ProgramMarker), "XCLIP");
}

TEST_P(OwnWindowInFront, WithNoWindowOfAnotherProgramTheSourceIsUnknown)
{
    // Openbox leaves the focus on its check window, which names itself "Openbox", as
    // long as it has activated no client, as after Vostrel's start; it is put there
    // here so as not to rest on when the manager activates what. The prompt that the
    // test's openbox shows of its own ("Openbox Syntax Error", as it has an empty
    // configuration) is no other program's window either.
    if (manager) {
        const auto check = manager->checkWindow();
        ASSERT_TRUE(check);
        ASSERT_TRUE(session.server().run("xdotool", {"windowfocus", "--sync", *check}));
    }
    EXPECT_EQ(captionOfClip("copied with only our windows shown", 1), "[Unknown]");
    ASSERT_TRUE(historyBrowserMessageInFront());
    EXPECT_EQ(captionOfClip("copied while the history browser's message was in front", 2), "[Unknown]");
}

// A portable folder may hold other programs beside ours: one started from there is
// another program, and its window is where a clip came from.
TEST_P(OwnWindowInFront, AnotherProgramOfOurFolderIsTheSourceOfAClip)
{
    const QString neighbour = session.folder() + "xlogo";
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable("xlogo"), neighbour));
    ASSERT_TRUE(QFile::setPermissions(neighbour, QFile::ReadOwner | QFile::ExeOwner));
    const auto window = openFocusedWindow(QStringLiteral("Neighbour window"), neighbour);
    ASSERT_TRUE(window.has_value());
    ASSERT_TRUE(bringInFront(*window));
    EXPECT_EQ(captionOfClip("copied from a program of our folder", 1), "Neighbour window");
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, OwnWindowInFront, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Openbox" : "None"; });

}  // namespace
