// The history browser's image clips beside the real clipboard manager, on an X server
// of their own: listed newest first, a clip that arrives, the copy back with the
// marker, the zoom preview and the copy of a framed area, which becomes a new clip.
#include "tests/support/pngbytes.h"
#include "tests/support/testfiles.h"
#include "tests/x11/history-browser/browsersession.h"
#include "tests/x11/support/responsiveness.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

const QString imageClips = QStringLiteral("imageclips");
const QByteArray settings = "[Options]\r\nFirstTimeStart=0\r\n[HistoryBrowserOptions]\r\nPelkAutoStart=1\r\n";

// Green enough to be found on the screen, and no two neighbours alike.
QImage arrivingPicture()
{
    QImage picture(1600, 300, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(0, 200 + (x + y) % 50, (x * 3 + y) % 256));
    }
    return picture;
}

bool isArrivingGreen(QRgb pixel)
{
    return qRed(pixel) < 20 && qGreen(pixel) >= 190;
}

// Where the screenshot shows the arriving picture.
std::optional<QRect> findArriving(const QImage& shot)
{
    QRect found;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (isArrivingGreen(shot.pixel(x, y)))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found.isValid() ? std::optional(found) : std::nullopt;
}

// Where the screenshot shows pixels of exactly this colour.
std::optional<QRect> findColour(const QImage& shot, QRgb colour)
{
    QRect found;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if ((shot.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found.isValid() ? std::optional(found) : std::nullopt;
}

// The funnel of the filter button while no creator is chosen, and while one is.
const QRgb noFilterColour = qRgb(200, 220, 250);
const QRgb creatorFilterColour = qRgb(250, 200, 60);

QRgb olderColour(int clip)
{
    return qRgb(60 * clip, 0, 200);
}

// What the clipboard offers in a target, as bytes.
QByteArray clipboardBytes(const BrowserSession& session, const QString& target)
{
    QProcess xclip;
    xclip.setProcessEnvironment(session.server().environment());
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                          QStringLiteral("clipboard"), QStringLiteral("-t"), target});
    if (!xclip.waitForFinished(10000))
        return {};
    return xclip.readAllStandardOutput();
}

QImage clipboardPicture(const BrowserSession& session)
{
    return QImage::fromData(clipboardBytes(session, QStringLiteral("image/png"))).convertToFormat(QImage::Format_RGB32);
}

bool xdotool(const BrowserSession& session, const QStringList& arguments)
{
    return session.server().run(QStringLiteral("xdotool"), arguments).has_value();
}

bool key(const BrowserSession& session, const QString& keys)
{
    const auto window = session.browserWindow();
    return window && xdotool(session, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), *window,
                                       QStringLiteral("key"), keys});
}

std::optional<QImage> browserShot(const BrowserSession& session)
{
    const auto window = session.browserWindow();
    return window ? x11test::screenshot(session.server(), *window) : std::nullopt;
}

TEST(PictureClipsBesideTheClipboardManager, ListCopyBackPreviewAndFramedCopy)
{
    BrowserSession browser;
    VostrelSession& session = browser.vostrel();
    ASSERT_TRUE(session.server().running());
    session.writeFile("Vostrel.ini", settings);
    // Three clips of three creators, the first the oldest; the image folder is the
    // newest of the history, so the browser opens on its page.
    const QDateTime first(QDate(2026, 4, 1), QTime(12, 0));
    const char* names[] = {"ABC 40x30 00000000000000000000000000000001.png",
                           "ABCDE 40x30 00000000000000000000000000000002.png",
                           "PAINT 40x30 00000000000000000000000000000003.png"};
    for (int clip = 0; clip < 3; ++clip) {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(olderColour(clip));
        session.writeFile("history/imageclips/" + QString(names[clip]), pngOf(picture));
        ASSERT_TRUE(
            setModificationTime(session.folder() + "history/imageclips/" + names[clip], first.addSecs(60 * clip)));
    }
    for (const char* folder : {"textclips", "fileclips"}) {
        QDir().mkpath(session.folder() + "history/" + folder);
        ASSERT_TRUE(setModificationTime(session.folder() + "history/" + folder, first.addDays(-1)));
    }
    ASSERT_TRUE(setModificationTime(session.folder() + "history/imageclips", first));
    ASSERT_TRUE(session.start());
    ASSERT_TRUE(browser.startBrowser());
    ASSERT_TRUE(x11test::waitUntil([&] { return browser.browserWindowMapped(); }));
    // Newest first: each older clip stands to the right of the newer ones.
    std::optional<QRect> places[3];
    ASSERT_TRUE(x11test::waitUntil(
        [&] {
            const auto shot = browserShot(browser);
            for (int clip = 0; clip < 3; ++clip)
                places[clip] = shot ? findColour(*shot, olderColour(clip)) : std::nullopt;
            return places[0] && places[1] && places[2];
        },
        5000));
    EXPECT_LT(places[2]->left(), places[1]->left());
    EXPECT_LT(places[1]->left(), places[0]->left());
    EXPECT_EQ(places[2]->top(), places[0]->top());

    // The creator filter: "ABC" lists ABC's clip and not ABCDE's; "None" all again.
    const auto place = x11test::windowGeometry(browser.server(), *browser.browserWindow());
    ASSERT_TRUE(place.has_value());
    const auto chooseCreator = [&](QRgb filterButtonColour, int downs) {
        const auto shot = browserShot(browser);
        const auto funnel = shot ? findColour(*shot, filterButtonColour) : std::nullopt;
        if (!funnel)
            return false;
        const QPoint button = place->topLeft() + funnel->center();
        if (!xdotool(browser, {"mousemove", QString::number(button.x()), QString::number(button.y()), "click", "1"}))
            return false;
        QThread::msleep(500);
        for (int down = 0; down < downs; ++down)
            xdotool(browser, {"key", "Down"});
        return xdotool(browser, {"key", "Return"});
    };
    const auto shows = [&](int clip) {
        const auto shot = browserShot(browser);
        return shot && findColour(*shot, olderColour(clip)).has_value();
    };
    ASSERT_TRUE(chooseCreator(noFilterColour, 2));
    EXPECT_TRUE(x11test::waitUntil([&] { return shows(0) && !shows(1) && !shows(2); }, 5000));
    ASSERT_TRUE(chooseCreator(creatorFilterColour, 1));
    EXPECT_TRUE(x11test::waitUntil([&] { return shows(0) && shows(1) && shows(2); }, 5000));

    // A fourth clip arrives through the clipboard manager: listed first and selected.
    const QImage arriving = arrivingPicture();
    VostrelSession::waitPastDampingWindow();
    ASSERT_TRUE(session.copy({{QStringLiteral("image/png"), pngOf(arriving)}}));
    ASSERT_TRUE(session.waitForClips(imageClips, 4));
    std::optional<QRect> thumbnail;
    ASSERT_TRUE(x11test::waitUntil(
        [&] {
            const auto shot = browserShot(browser);
            thumbnail = shot ? findArriving(*shot) : std::nullopt;
            return thumbnail.has_value();
        },
        5000));
    // The newest stands at the top left, before the three older ones.
    EXPECT_LT(thumbnail->top(), 150);
    EXPECT_LT(thumbnail->left(), 150);

    // Ctrl+C puts it back, pixel for pixel, with the marker; nothing new is stored.
    VostrelSession::waitPastDampingWindow();
    ASSERT_TRUE(key(browser, "ctrl+c"));
    ASSERT_TRUE(x11test::waitUntil([&] { return clipboardPicture(browser) == arriving; }, 5000));
    EXPECT_TRUE(clipboardBytes(browser, "TARGETS").contains("Vostrel Message"));
    VostrelSession::waitPastDampingWindow();
    VostrelSession::waitPastDampingWindow();
    EXPECT_EQ(session.clips(imageClips).size(), 4);

    // A double click opens the preview; after half a second a frame can be drawn.
    const QPoint onThumbnail = place->topLeft() + thumbnail->center();
    ASSERT_TRUE(xdotool(browser, {"mousemove", QString::number(onThumbnail.x()), QString::number(onThumbnail.y()),
                                  "click", "--repeat", "2", "--delay", "80", "1"}));
    std::optional<QRect> shown;
    ASSERT_TRUE(x11test::waitUntil(
        [&] {
            const auto shot = browserShot(browser);
            shown = shot ? findArriving(*shot) : std::nullopt;
            return shown && shown->width() > thumbnail->width() * 3;
        },
        5000));
    QThread::msleep(800);
    // Shown reduced to the list's width: the factor is the picture's width over it.
    const double factor = double(arriving.width()) / shown->width();
    const QPoint from = place->topLeft() + shown->topLeft() + QPoint(20, 10);
    const QPoint to = from + QPoint(150, 40);
    ASSERT_TRUE(session.drag(from, to));
    VostrelSession::waitPastDampingWindow();
    ASSERT_TRUE(key(browser, "ctrl+c"));
    ASSERT_TRUE(session.waitForClips(imageClips, 5));
    const QImage framed = clipboardPicture(browser);
    EXPECT_NEAR(framed.width(), 150 * factor, 1.5);
    EXPECT_NEAR(framed.height(), 40 * factor, 1.5);
    EXPECT_FALSE(clipboardBytes(browser, "TARGETS").contains("Vostrel Message"));

    // Esc returns to the list, where the framed copy arrived as the newest clip and is
    // selected: Ctrl+C copies it back with the marker.
    ASSERT_TRUE(key(browser, "Escape"));
    std::optional<QRect> listed;
    ASSERT_TRUE(x11test::waitUntil(
        [&] {
            const auto shot = browserShot(browser);
            listed = shot ? findArriving(*shot) : std::nullopt;
            return listed && listed->height() < thumbnail->height() * 2;
        },
        5000))
        << (listed ? listed->height() : -1);
    VostrelSession::waitPastDampingWindow();
    ASSERT_TRUE(key(browser, "ctrl+c"));
    EXPECT_TRUE(x11test::waitUntil([&] { return clipboardPicture(browser) == framed; }, 5000));
    EXPECT_TRUE(clipboardBytes(browser, "TARGETS").contains("Vostrel Message"));
    VostrelSession::waitPastDampingWindow();
    VostrelSession::waitPastDampingWindow();
    EXPECT_EQ(session.clips(imageClips).size(), 5);
}

// Copying a big picture clip back keeps the browser's window answering: the stored
// file goes back as it is, byte for byte, while the clipboard manager reads it.
TEST(PictureClipsBesideTheClipboardManager, ABigPictureGoesBackAsStoredWithoutHoldingTheWindow)
{
    BrowserSession browser;
    VostrelSession& session = browser.vostrel();
    ASSERT_TRUE(session.server().running());
    session.writeFile("Vostrel.ini", settings);
    // A clip in the list already: the big one then arrives as a new clip, selected.
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(olderColour(1));
    session.writeFile("history/imageclips/PAINT 40x30 00000000000000000000000000000001.png", pngOf(small));
    ASSERT_TRUE(session.start());
    ASSERT_TRUE(browser.startBrowser());
    ASSERT_TRUE(x11test::waitUntil([&] { return browser.browserWindowMapped(); }));

    // Smooth with some noise, as photographs are.
    QImage picture(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator random(5);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const int noise = int(random.generate() & 0x1F);
            line[x] = qRgb((x / 16 + noise) % 256, (y / 12 + noise) % 256, (x + y) / 28 % 256);
        }
    }
    VostrelSession::waitPastDampingWindow();
    ASSERT_TRUE(session.copy({{QStringLiteral("image/png"), pngOf(picture)}}));
    ASSERT_TRUE(session.waitForClips(imageClips, 2, 30000));
    QString big;
    for (const QString& name : session.clips(imageClips)) {
        if (name.contains("4000x3000"))
            big = name;
    }
    const QByteArray stored = session.readClip(imageClips, big);

    // The clip arrived last, so the browser selects it; Ctrl+C copies it once it has.
    const auto window = browser.browserWindow();
    ASSERT_TRUE(window);
    x11test::ResponsivenessProbe probe(browser.server(), *window);
    ASSERT_TRUE(probe.probing());
    const auto limit = x11test::ResponsivenessProbe::stallLimit(probe.idleGap());
    bool offered = false;
    for (int attempt = 0; attempt < 10 && !offered; ++attempt) {
        VostrelSession::waitPastDampingWindow();
        probe.restart();
        ASSERT_TRUE(key(browser, "ctrl+c"));
        offered = x11test::waitUntil([&] { return clipboardBytes(browser, "TARGETS").contains("Vostrel Message"); },
                                     3000, 50);
    }
    ASSERT_TRUE(offered);
    EXPECT_EQ(clipboardBytes(browser, "image/png"), stored);
    // The clipboard manager reads it too; nothing new is stored.
    VostrelSession::waitPastDampingWindow();
    EXPECT_LT(probe.longestGap(), limit);
    EXPECT_EQ(session.clips(imageClips).size(), 2);
}

}  // namespace

// A picture opened in the desktop's image editor: a stub editor that saves the copy
// slowly, in several writes, leaves the stored clip equal to its final picture, and
// the clip never holds half of one meanwhile.
TEST(PictureClipsInAnExternalEditor, ASlowSaveInSeveralWritesComesBackWhole)
{
    BrowserSession browser;
    VostrelSession& session = browser.vostrel();
    ASSERT_TRUE(session.server().running());
    // The graphics helper, which the listing of one picture would start, has run.
    session.writeFile("Vostrel.ini", settings);
    const QString name = "PAINT 40x30 00000000000000000000000000000009.png";
    const QString clip = session.folder() + "history/imageclips/" + name;
    QImage original(40, 30, QImage::Format_RGB32);
    original.fill(olderColour(1));
    session.writeFile("history/imageclips/" + name, pngOf(original));
    // The image folder is the newest of the history, so the browser opens on its page.
    const QDateTime day(QDate(2026, 4, 1), QTime(12, 0));
    for (const char* folder : {"textclips", "fileclips"}) {
        QDir().mkpath(session.folder() + "history/" + folder);
        ASSERT_TRUE(setModificationTime(session.folder() + "history/" + folder, day.addDays(-1)));
    }
    ASSERT_TRUE(setModificationTime(clip, day));
    ASSERT_TRUE(setModificationTime(session.folder() + "history/imageclips", day));
    QImage edited(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < edited.height(); ++y) {
        for (int x = 0; x < edited.width(); ++x)
            edited.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 13) % 256, (x * y) % 256));
    }
    const QByteArray final = pngOf(edited);

    // The desktop's opener of this test hands the copy to the stub editor, which
    // writes the final picture in five pieces, 200 ms apart.
    QTemporaryDir tools;
    ASSERT_TRUE(tools.isValid());
    ASSERT_TRUE(writeTestFile(tools.filePath("final.png"), final));
    const int piece = int(final.size() / 5 + 1);
    const QByteArray opener =
        "#!/bin/sh\n"
        "copy=$(printf '%s' \"$1\" | sed -e 's|^file://||' -e 's|%7B|{|g' -e 's|%7D|}|g' -e 's|%20| |g')\n"
        "printf '%s\\n' \"$copy\" > '" + QFile::encodeName(tools.filePath("opened")) + "'\n"
        "(\n"
        "  : > \"$copy\"\n"
        "  for i in 0 1 2 3 4; do\n"
        "    sleep 0.2\n"
        "    dd if='" + QFile::encodeName(tools.filePath("final.png")) + "' bs=" + QByteArray::number(piece) +
        " skip=$i count=1 2>/dev/null >> \"$copy\"\n"
        "  done\n"
        "  touch '" + QFile::encodeName(tools.filePath("saved")) + "'\n"
        ") &\n";
    ASSERT_TRUE(writeTestProgram(tools.filePath("xdg-open"), opener));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(tools.path()) + ":" + path);
    const bool started = browser.startBrowser();
    qputenv("PATH", path);
    ASSERT_TRUE(started);
    ASSERT_TRUE(x11test::waitUntil([&] { return browser.browserWindowMapped(); }));

    // Its thumbnail selected, Return opens it.
    std::optional<QRect> thumbnail;
    ASSERT_TRUE(x11test::waitUntil(
        [&] {
            const auto shot = browserShot(browser);
            thumbnail = shot ? findColour(*shot, olderColour(1)) : std::nullopt;
            return thumbnail.has_value();
        },
        5000));
    const auto place = x11test::windowGeometry(browser.server(), *browser.browserWindow());
    ASSERT_TRUE(place);
    const QPoint onThumbnail = place->topLeft() + thumbnail->center();
    ASSERT_TRUE(xdotool(browser, {"mousemove", QString::number(onThumbnail.x()), QString::number(onThumbnail.y()),
                                  "click", "1"}));
    ASSERT_TRUE(key(browser, "Return"));

    // Meanwhile the clip is the old picture or the new one, never a part.
    const QByteArray before = readTestFile(clip);
    bool onlyWhole = true;
    ASSERT_TRUE(x11test::waitUntil(
        [&] {
            const QByteArray now = readTestFile(clip);
            onlyWhole = onlyWhole && (now == before || now == final);
            return now == final;
        },
        10000));
    EXPECT_TRUE(onlyWhole);
    EXPECT_TRUE(QFileInfo::exists(tools.filePath("saved")));
    const QString copy = QString::fromLocal8Bit(readTestFile(tools.filePath("opened"))).trimmed();
    EXPECT_TRUE(copy.endsWith("}.png")) << copy.toStdString();
    EXPECT_TRUE(copy.contains("/Vostrel/")) << copy.toStdString();
    // Still so a while later: nothing half-written followed.
    QThread::msleep(1200);
    EXPECT_EQ(readTestFile(clip), final);
}
