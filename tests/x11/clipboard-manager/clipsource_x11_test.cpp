// The caption of the window in front becomes the clip's window caption, however
// the window names itself.
#include "tests/x11/clipboard-manager/vostrelsession.h"

#include <gtest/gtest.h>

namespace {

class WindowInFront : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.server().running());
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

}  // namespace
