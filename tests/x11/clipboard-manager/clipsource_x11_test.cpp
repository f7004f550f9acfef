// The caption of the window in front becomes the clip's window caption, however
// the window names itself.
#include "tests/x11/clipboard-manager/vostrelsession.h"
#include "tests/x11/support/windowmanager.h"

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
    std::optional<QString> openFocusedWindow(const QString& title)
    {
        logo = std::make_unique<x11test::Program>(session.server(), "xlogo", QStringList{"-title", title});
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

    // The window caption that the text clip of this text records.
    QString captionOfClip(const QString& text, int clipCount)
    {
        VostrelSession::waitPastDampingWindow();
        EXPECT_TRUE(session.copyText(text));
        EXPECT_TRUE(session.waitForClips("textclips", clipCount));
        const QByteArray clip = session.readClip("textclips", text + ".txt");
        const QByteArray marker = "{CE57F8C0-A247-4DA7-9A59-43D76FF2D904}";
        const qsizetype start = clip.indexOf(marker);
        if (start < 0)
            return {};
        const qsizetype from = start + marker.size();
        return QString::fromUtf8(clip.mid(from, clip.indexOf("\r\n", from) - from));
    }

    virtual void startWindowManager() {}

    VostrelSession session;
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

// Vostrel's own windows (its viewer, a message of its own) are never where a clip came
// from: the window in front before them is, as the window manager stacks them, or the
// unknown source without one.
class OwnWindowInFront : public WindowInFront, public ::testing::WithParamInterface<bool> {
protected:
    void startWindowManager() override
    {
        if (!GetParam())
            return;
        manager.emplace(session.server());
        ASSERT_TRUE(manager->running());
    }

    std::optional<x11test::WindowManager> manager;
};

TEST_P(OwnWindowInFront, IsNeverTheSourceOfAClip)
{
    ASSERT_TRUE(openFocusedWindow(QStringLiteral("Source window")).has_value());
    const auto viewer = session.windowId();
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(session.server().run("xdotool", {GetParam() ? "windowactivate" : "windowfocus", "--sync", *viewer}));
    EXPECT_EQ(captionOfClip("copied while our window was in front", 1),
              GetParam() ? QStringLiteral("Source window") : QStringLiteral("[Unknown]"));
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, OwnWindowInFront, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Openbox" : "None"; });

}  // namespace
