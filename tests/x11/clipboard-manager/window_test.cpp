// The clipboard manager as a window: its first start, its settings, a second
// start, and the viewer's looks, moving and sizing, without a window manager.
#include "tests/x11/clipboard-manager/vostrelsession.h"

#include "platform/ini/inifile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

const QString textClips = QStringLiteral("textclips");
const QRect screen(0, 0, 1280, 1024);

QByteArray welcomeText()
{
    QFile file(qEnvironmentVariable("VOSTREL_BIN") + QStringLiteral("/Welcome.rtf"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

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

TEST(FirstStart, WelcomeClipHistoryBrowserAndCentredWindowOnlyOnce)
{
    VostrelSession session;
    ASSERT_TRUE(session.server().running());
    session.writeFile("Welcome.rtf", welcomeText());
    session.installHistoryBrowserStandIn();
    ASSERT_TRUE(session.start());

    ASSERT_TRUE(session.waitForClips(textClips, 1));
    EXPECT_TRUE(session.clips(textClips).first().endsWith(".rtf"));
    EXPECT_TRUE(x11test::waitUntil([&] { return session.historyBrowserArguments().has_value(); }));
    EXPECT_EQ(session.historyBrowserArguments(), QString("-hide"));
    const auto first = session.windowGeometry();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->height(), 300);
    EXPECT_EQ(first->center(), screen.center()) << first->x() << "," << first->y();

    EXPECT_EQ(session.stop(), 0);
    const platform::IniDocument settings = platform::IniFile(session.folder() + "Vostrel.ini").read();
    EXPECT_EQ(settings.readString("Options", "FirstTimeStart", "missing"), "0");
    EXPECT_EQ(settings.keys("WdwState"), (QStringList{"Left", "Top", "Width", "Height", "State"}));

    // The next start neither copies the welcome text nor centres or sizes the window.
    session.installHistoryBrowserStandIn();
    QFile::remove(session.folder() + "orbek-arguments");
    session.writeFile("Vostrel.ini", QByteArray(settings.serialize()).replace("Top=362", "Top=100"));
    ASSERT_TRUE(session.start());
    VostrelSession::waitPastDampingWindow();
    EXPECT_EQ(session.clips(textClips).size(), 1);
    const auto second = session.windowGeometry();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->top(), 100);
    EXPECT_EQ(second->size(), first->size());
}

TEST(HistoryBrowserStart, NotWhenSwitchedOffOrAlreadyRunning)
{
    {
        VostrelSession session;
        session.installHistoryBrowserStandIn();
        session.writeFile("Vostrel.ini", "[Options]\nStartHBAutomWithVostrel=0\n");
        ASSERT_TRUE(session.start());
        VostrelSession::waitPastDampingWindow();
        EXPECT_FALSE(session.historyBrowserArguments().has_value());
    }
    {
        QTemporaryDir elsewhere;
        const QString running = elsewhere.filePath("Orbek");
        ASSERT_TRUE(QFile::copy("/bin/sleep", running));
        QProcess browser;
        browser.start(running, {"30"});
        ASSERT_TRUE(browser.waitForStarted());
        VostrelSession session;
        session.installHistoryBrowserStandIn();
        ASSERT_TRUE(session.start());
        VostrelSession::waitPastDampingWindow();
        EXPECT_FALSE(session.historyBrowserArguments().has_value());
        browser.kill();
        browser.waitForFinished();
    }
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
    framed->save(QDir::currentPath() + "/vostrel-frame.png");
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
    for (int i = 0; i < 6; ++i)
        session.writeFile(QString("listed/file number %1.txt").arg(i), "x");
    QByteArray uris;
    for (int i = 0; i < 6; ++i)
        uris += QUrl::fromLocalFile(session.folder() + QString("listed/file number %1.txt").arg(i)).toEncoded() + "\r\n";

    QList<QImage> shots;
    for (const char* style : {"vsList", "vsIcon", "vsThumbnails", "vsReport"}) {
        start(QByteArray("FilesViewStyle=") + style + "\n");
        ASSERT_TRUE(session.copy({{"text/uri-list", uris}}));
        ASSERT_TRUE(x11test::waitUntil([&] { return !session.clips("fileclips").isEmpty(); }));
        QThread::msleep(500);
        const auto shot = session.screenshot();
        ASSERT_TRUE(shot.has_value()) << style;
        shot->save(QDir::currentPath() + QString("/vostrel-files-%1.png").arg(style));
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
}

}  // namespace
