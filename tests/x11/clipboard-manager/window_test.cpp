// The clipboard manager as a window: its first start, its settings, a second
// start, and the viewer's looks, moving and sizing, without a window manager.
#include "tests/support/pngbytes.h"
#include "tests/x11/clipboard-manager/vostrelsession.h"
#include "tests/x11/support/responsiveness.h"

#include "platform/ini/inifile.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// How many pixels of the image have exactly this colour.
int pixelsOf(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    }
    return count;
}

TEST(Window, IsCalledVostrelAndHasNoTaskbarButton)
{
    VostrelSession session;
    ASSERT_TRUE(session.start());
    const auto properties = session.server().run("xprop", {"-id", *session.windowId(), "_NET_WM_NAME", "_NET_WM_STATE"});
    ASSERT_TRUE(properties.has_value());
    EXPECT_TRUE(properties->contains("_NET_WM_NAME(UTF8_STRING) = \"Vostrel\"\n")) << properties->toStdString();
    EXPECT_TRUE(properties->contains("_NET_WM_STATE_SKIP_TASKBAR")) << properties->toStdString();
    EXPECT_TRUE(properties->contains("_NET_WM_STATE_ABOVE")) << properties->toStdString();
}

TEST(Window, AnswersAtOnceWhileIdle)
{
    VostrelSession session;
    ASSERT_TRUE(session.start());
    const QString window = *session.windowId();
    ASSERT_TRUE(x11test::ResponsivenessProbe::advertisesPing(session.server(), window));
    x11test::ResponsivenessProbe probe(session.server(), window);
    ASSERT_TRUE(probe.probing());
    // The start-up's look at the clipboard is behind it once the first answers come.
    ASSERT_TRUE(x11test::waitUntil([&] { return probe.answers() >= 3; }, 5000));
    // No more than a loaded machine makes of the ping interval: a freeze is far longer.
    EXPECT_LT(probe.idleGap(), x11test::ResponsivenessProbe::stallLimit(x11test::ResponsivenessProbe::interval));
}

TEST(SecondStart, EndsAtOnceAndTheFirstRunsOn)
{
    VostrelSession session;
    ASSERT_TRUE(session.start());
    EXPECT_EQ(session.startAnotherInstance(), 0);
    EXPECT_TRUE(session.windowId().has_value());
    EXPECT_EQ(::kill(pid_t(session.pid()), 0), 0);
}

class Viewer : public ::testing::Test {
protected:
    void start(const QByteArray& options)
    {
        ASSERT_TRUE(session.server().running());
        session.writeFile("Vostrel.ini", "[Options]\nFirstTimeStart=0\nStartHBAutomWithVostrel=0\n" + options);
        ASSERT_TRUE(session.start());
        VostrelSession::waitPastDampingWindow();
    }

    VostrelSession session;
};

class Keys : public Viewer {
protected:
    // Gives the window the keyboard focus and presses the keys (xdotool's names).
    bool press(const QStringList& keys)
    {
        const auto id = session.windowId();
        return id && session.server().run("xdotool", {"windowfocus", "--sync", *id})
               && session.server().run("xdotool", QStringList{"key", "--delay", "100"} + keys);
    }
    bool optionBecomes(const QByteArray& line)
    {
        return x11test::waitUntil([&] { return readTestFile(session.folder() + "Vostrel.ini").contains(line + "\n"); }, 3000);
    }
    // The windows of the program that are shown: the main window, and the menu when it is open.
    int shownWindows()
    {
        const auto found = session.server().run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(session.pid())});
        return found ? int(found->split(u'\n', Qt::SkipEmptyParts).size()) : 0;
    }
};

TEST_F(Keys, EveryPlainKeyShortcutWorksWithTheMenuClosed)
{
    start("TransparentWindow=0\nUseAlphaBlendTransparency=1\nAlphaBlendValue=180\n");
    ASSERT_TRUE(press({"KP_Add"}));
    EXPECT_TRUE(optionBecomes("AlphaBlendValue=170"));
    EXPECT_TRUE(optionBecomes("TransparentWindow=1"));
    ASSERT_TRUE(press({"KP_Subtract", "KP_Subtract"}));
    EXPECT_TRUE(optionBecomes("AlphaBlendValue=190"));
    // The plus of the main keyboard is another key.
    ASSERT_TRUE(press({"plus"}));
    ASSERT_TRUE(press({"t"}));
    EXPECT_TRUE(optionBecomes("TransparentWindow=0"));
    EXPECT_TRUE(optionBecomes("AlphaBlendValue=190"));

    EXPECT_EQ(shownWindows(), 1);
    ASSERT_TRUE(press({"y"}));
    EXPECT_TRUE(x11test::waitUntil([&] { return shownWindows() == 2; }, 3000)) << shownWindows();
    ASSERT_TRUE(session.server().run("xdotool", {"key", "Escape"}));
    EXPECT_TRUE(x11test::waitUntil([&] { return shownWindows() == 1; }, 3000));
}

TEST_F(Keys, AlwaysOnTopOffAndOnKeepsTheWindowOffTheTaskbar)
{
    start("AlwaysOnTop=1\n");
    // "Always on top" is the menu's seventh item that takes the keyboard (the disabled
    // "Transform to Plain Text" is passed over).
    for (const char* written : {"AlwaysOnTop=0", "AlwaysOnTop=1"}) {
        ASSERT_TRUE(press(QStringList{"y"} + QStringList(7, "Down") + QStringList{"Return"}));
        ASSERT_TRUE(optionBecomes(written));
        ASSERT_TRUE(x11test::waitUntil([&] { return session.windowId().has_value(); }, 3000));
        const auto properties = session.server().run("xprop", {"-id", *session.windowId(), "_NET_WM_STATE"});
        ASSERT_TRUE(properties.has_value());
        EXPECT_TRUE(properties->contains("_NET_WM_STATE_SKIP_TASKBAR")) << written << properties->toStdString();
    }
}

TEST_F(Viewer, ALargePictureIsScaledDownOnlyWhileScalingIsOn)
{
    // Red on the left, blue on the right: a window much smaller than the picture
    // shows blue only when the picture is scaled down to fit.
    QImage picture(1200, 900, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 600; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    }
    start("ScaleDownPicture=1\nShowVostrelFrame=0\n");
    ASSERT_TRUE(session.copy({{"image/png", pngOf(picture)}}));
    ASSERT_TRUE(session.waitForClips("imageclips", 1));
    QThread::msleep(300);
    const auto scaled = session.screenshot();
    ASSERT_TRUE(scaled.has_value());
    EXPECT_GT(pixelsOf(*scaled, qRgb(255, 0, 0)), 1000);
    EXPECT_GT(pixelsOf(*scaled, qRgb(0, 0, 255)), 1000);
    scaled->save(session.folder() + "scaled.png");

    session.stop();
    start("ScaleDownPicture=0\nShowVostrelFrame=0\n");
    ASSERT_TRUE(session.copy({{"image/png", pngOf(picture.mirrored(true, false))}}));
    ASSERT_TRUE(session.waitForClips("imageclips", 2));
    QThread::msleep(300);
    const auto cut = session.screenshot();
    ASSERT_TRUE(cut.has_value());
    // Mirrored: blue on the left now, and the cut shows nothing of the red half.
    EXPECT_GT(pixelsOf(*cut, qRgb(0, 0, 255)), 1000);
    EXPECT_EQ(pixelsOf(*cut, qRgb(255, 0, 0)), 0);
}

TEST_F(Viewer, TheFrameIsABlueLineAlongTheEdges)
{
    start("ShowVostrelFrame=1\n");
    const auto framed = session.screenshot();
    ASSERT_TRUE(framed.has_value());
    framed->save(session.folder() + "frame.png");
    const QRgb blue = qRgb(0, 0, 255);
    const int w = framed->width(), h = framed->height();
    for (const QPoint& edge : {QPoint(w / 2, 0), QPoint(w / 2, h - 1), QPoint(0, h / 2), QPoint(w - 1, h / 2)})
        EXPECT_EQ(framed->pixel(edge) & 0xFFFFFF, blue & 0xFFFFFF) << edge.x() << "," << edge.y();
    EXPECT_NE(framed->pixel(w / 2, 1) & 0xFFFFFF, blue & 0xFFFFFF);

    session.stop();
    start("ShowVostrelFrame=0\n");
    const auto plain = session.screenshot();
    ASSERT_TRUE(plain.has_value());
    EXPECT_NE(plain->pixel(plain->width() / 2, 0) & 0xFFFFFF, blue & 0xFFFFFF);
}

TEST_F(Viewer, AFileListShowsInEachOfTheFourStyles)
{
    // Green pictures: only thumbnails show their colour, the other styles show icons.
    QImage green(64, 64, QImage::Format_RGB32);
    green.fill(qRgb(0, 255, 0));
    QByteArray uris;
    for (int i = 0; i < 6; ++i) {
        const QString name = QString("listed/picture number %1.png").arg(i);
        session.writeFile(name, pngOf(green));
        uris += QUrl::fromLocalFile(session.folder() + name).toEncoded() + "\r\n";
    }

    QList<QImage> shots;
    for (const char* style : {"vsList", "vsIcon", "vsThumbnails", "vsReport"}) {
        start(QByteArray("FilesViewStyle=") + style + "\n");
        ASSERT_TRUE(session.copy({{"text/uri-list", uris}}));
        ASSERT_TRUE(x11test::waitUntil([&] { return !session.clips("fileclips").isEmpty(); }));
        const bool thumbnails = QByteArray(style) == "vsThumbnails";
        // Two thumbnails' worth at least: the window may cut off the others.
        const int enoughGreen = 2 * 48 * 48;
        QThread::msleep(500);
        std::optional<QImage> shot;
        // Thumbnails are made in the background and come in one by one.
        x11test::waitUntil([&] {
            shot = session.screenshot();
            return shot && (pixelsOf(*shot, qRgb(0, 255, 0)) >= enoughGreen) == thumbnails;
        }, 5000);
        ASSERT_TRUE(shot.has_value()) << style;
        shot->save(session.folder() + QString("files-%1.png").arg(style));
        if (thumbnails)
            EXPECT_GE(pixelsOf(*shot, qRgb(0, 255, 0)), enoughGreen) << style;
        else
            EXPECT_EQ(pixelsOf(*shot, qRgb(0, 255, 0)), 0) << style;
        shots.append(*shot);
        session.stop();
        QDir(session.folder() + "history/fileclips").removeRecursively();
    }
    // Each style draws the list its own way.
    for (int a = 0; a < shots.size(); ++a) {
        for (int b = a + 1; b < shots.size(); ++b)
            EXPECT_NE(shots[a], shots[b]) << a << " and " << b;
    }
}

TEST_F(Viewer, AStoredRectangleFarOffTheScreenIsBroughtWhollyOntoIt)
{
    const QRect screen(0, 0, 1280, 1024);
    const struct {
        const char* state;
        QSize size;
    } cases[] = {
        {"Left=-99999\nTop=99999\nWidth=300\nHeight=200\n", QSize(300, 200)},
        {"Left=99999\nTop=-99999\nWidth=5000\nHeight=4000\n", screen.size()},
    };
    for (const auto& row : cases) {
        start(QByteArray("[WdwState]\n") + row.state + "State=0\n");
        const auto shown = session.windowGeometry();
        ASSERT_TRUE(shown.has_value()) << row.state;
        EXPECT_TRUE(screen.contains(*shown)) << row.state << shown->x() << "," << shown->y() << " " << shown->width()
                                             << "x" << shown->height();
        EXPECT_EQ(shown->size(), row.size) << row.state;
        session.stop();
    }
}

TEST_F(Viewer, DraggingMovesTheWindowAndTheGripSizesItWithoutAWindowManager)
{
    start("");
    const auto before = session.windowGeometry();
    ASSERT_TRUE(before.has_value());
    const QPoint inside = before->topLeft() + QPoint(before->width() / 2, before->height() / 2);
    ASSERT_TRUE(session.drag(inside, inside + QPoint(120, 80)));
    ASSERT_TRUE(x11test::waitUntil([&] { return session.windowGeometry()->topLeft() == before->topLeft() + QPoint(120, 80); }, 3000))
        << session.windowGeometry()->x() << "," << session.windowGeometry()->y();

    const QRect moved = *session.windowGeometry();
    const QPoint grip = moved.bottomRight() - QPoint(3, 3);
    ASSERT_TRUE(session.drag(grip, grip + QPoint(60, 40)));
    ASSERT_TRUE(x11test::waitUntil([&] { return session.windowGeometry()->size() == moved.size() + QSize(60, 40); }, 3000))
        << session.windowGeometry()->width() << "x" << session.windowGeometry()->height();
    EXPECT_EQ(session.windowGeometry()->topLeft(), moved.topLeft());

    // Both reach the settings file while the window stays, so that a kill loses neither.
    const QRect last = *session.windowGeometry();
    EXPECT_TRUE(x11test::waitUntil([&] {
        const platform::IniDocument settings = platform::IniFile(session.folder() + "Vostrel.ini").read();
        return QRect(settings.readInteger("WdwState", "Left", 0), settings.readInteger("WdwState", "Top", 0),
                     settings.readInteger("WdwState", "Width", 0), settings.readInteger("WdwState", "Height", 0))
               == last;
    })) << platform::IniFile(session.folder() + "Vostrel.ini").read().serialize().toStdString();
    session.kill();
    EXPECT_EQ(platform::IniFile(session.folder() + "Vostrel.ini").readInteger("WdwState", "Width", 0), last.width());
}

}  // namespace
