// The real Vostrel and Orbek with big clips, on an X server of their own:
// - what a clip costs that Orbek does not use, for each 5 MB text and each 4000 x 3000
//   picture that Vostrel takes in: how often the clipboard's owner (this program)
//   handed the clip over, and Orbek's processor time (listing and showing the new clip
//   file included);
// - the resident memory of both programs idle, right after a few big clips, and once
//   a small clip has followed them and they have been quiet for a while, with Orbek
//   hidden as Vostrel starts it;
// - Vostrel's longest stall while it takes in the 4000 x 3000 pictures;
//   (a stall is the longest gap between two answers to pings sent every 100 ms, so an
//   idle window shows about 100 ms)
// - Orbek copying a 4000 x 3000 picture clip back (Ctrl+C): the longest time its
//   window left the window manager's pings unanswered, and the time until the
//   clipboard offers the picture.
// The aim: no stall over 100 ms, no processor time in Orbek for a clip it does not
// use, and memory back within 10 MB of idle.
//
// Run: build/bench/bigclips_bench [folder holding other Vostrel and Orbek programs,
//      for example those of an earlier build, to measure them instead]
#include "tests/x11/history-browser/browsersession.h"
#include "tests/x11/support/responsiveness.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <optional>

#include <unistd.h>

#include <cstdio>

namespace {

constexpr int quietMs = 6000;

// Clipboard content that counts how often another program fetched it.
class CountedContent : public QMimeData {
public:
    explicit CountedContent(int& handedOver) : handedOver_(handedOver) {}

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        if (mimeType == QLatin1String("text/plain") || mimeType == QLatin1String("image/png"))
            ++handedOver_;
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    int& handedOver_;
};

// Serves the clipboard while it waits.
bool serveUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

void serveFor(int ms)
{
    serveUntil([] { return false; }, ms);
}

QByteArray pngOf(const QImage& picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// A photograph-like picture: smooth, with some noise, so that it compresses as
// photographs do.
QImage photo(int width, int height, quint32 seed)
{
    QImage picture(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int noise = int(random.generate() & 0x1F);
            line[x] = qRgb((x / 16 + noise) % 256, (y / 12 + noise) % 256, (x + y) / 28 % 256);
        }
    }
    return picture;
}

// Paragraphs of about a kilobyte, as prose has them.
QString textOfSize(qsizetype bytes, int round)
{
    QString line = QString::number(round);
    while (line.size() < 1000)
        line += QStringLiteral(" The quick brown fox jumps over the lazy dog.");
    line += u'\n';
    QString text;
    text.reserve(bytes);
    while (text.size() < bytes)
        text += line;
    text.truncate(bytes);
    return text;
}

QByteArray clipboardBytes(const x11test::XServer& server, const QString& target)
{
    QProcess xclip;
    xclip.setProcessEnvironment(server.environment());
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                          QStringLiteral("clipboard"), QStringLiteral("-t"), target});
    if (!xclip.waitForFinished(20000))
        return {};
    return xclip.readAllStandardOutput();
}

void memoryLine(const char* when, qint64 vostrelKb, qint64 orbekKb)
{
    std::printf("  %-36s Vostrel %7.1f MB   Orbek %7.1f MB\n", when, vostrelKb / 1024.0, orbekKb / 1024.0);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    const QString otherPrograms = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    BrowserSession browser;
    VostrelSession& session = browser.vostrel();
    if (!session.server().running()) {
        std::printf("no X server\n");
        return 1;
    }
    // This program owns the clipboard on the programs' X server.
    qputenv("DISPLAY", session.server().display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    for (const char* program : {"Vostrel", "Orbek"}) {
        if (otherPrograms.isEmpty())
            break;
        const QString target = browser.folder() + QLatin1String(program);
        QFile::remove(target);
        if (!QFile::copy(otherPrograms + u'/' + QLatin1String(program), target)) {
            std::printf("cannot use %s from %s\n", program, qPrintable(otherPrograms));
            return 1;
        }
    }
    session.writeFile(QStringLiteral("Vostrel.ini"),
                      "[Options]\r\nFirstTimeStart=0\r\nStartHBAutomWithVostrel=0\r\n"
                      "[HistoryBrowserOptions]\r\nPelkAutoStart=1\r\n");
    QDir().mkpath(browser.folder() + QStringLiteral("history/imageclips"));
    if (!session.start() || !browser.startBrowser({QStringLiteral("-hide")})
        || !serveUntil([&] { return browser.browserWindow() && !browser.browserWindowMapped(); }, 20000)) {
        std::printf("the programs did not start\n");
        return 1;
    }
    const qint64 vostrel = session.pid();
    const qint64 orbek = browser.browserPid();
    serveFor(quietMs);
    std::printf("memory:\n");
    memoryLine("idle", memoryKilobytes(vostrel), memoryKilobytes(orbek));

    int handedOver = 0;
    int clips[2] = {0, 0};  // text clips, picture clips
    // Puts the content on the clipboard and serves it until Vostrel has stored it and
    // the damping window has passed.
    const auto copy = [&](const QString& text, const QImage& picture) {
        serveFor(1100);
        auto* content = new CountedContent(handedOver);
        if (picture.isNull())
            content->setText(text);
        else
            content->setData(QStringLiteral("image/png"), pngOf(picture));
        QGuiApplication::clipboard()->setMimeData(content, QClipboard::Clipboard);
        const bool isText = picture.isNull();
        const QString kind = isText ? QStringLiteral("textclips") : QStringLiteral("imageclips");
        if (!serveUntil([&] { return session.waitForClips(kind, clips[isText ? 0 : 1] + 1, 0); }, 60000))
            std::printf("a clip did not arrive\n");
        ++clips[isText ? 0 : 1];
        serveFor(1100);
    };
    // A small clip after the big ones: what the big ones took should go back.
    const auto smallClipAndQuiet = [&] {
        copy(QStringLiteral("a small clip %1").arg(clips[0]), {});
        serveFor(quietMs);
        memoryLine("a small clip after them, then quiet", memoryKilobytes(vostrel), memoryKilobytes(orbek));
    };

    // Clips that Orbek does not use.
    constexpr int texts = 4;
    double processorBefore = processorTime(orbek);
    int handedBefore = handedOver;
    for (int round = 0; round < texts; ++round)
        copy(textOfSize(5 << 20, round), {});
    const double processorPerText = (processorTime(orbek) - processorBefore) / texts;
    const double handedPerText = double(handedOver - handedBefore) / texts;
    memoryLine("right after four 5 MB texts", memoryKilobytes(vostrel), memoryKilobytes(orbek));
    smallClipAndQuiet();

    constexpr int pictures = 2;
    const auto vostrelWindow = session.windowId();
    std::optional<x11test::ResponsivenessProbe> vostrelProbe;
    if (vostrelWindow)
        vostrelProbe.emplace(session.server(), *vostrelWindow);
    processorBefore = processorTime(orbek);
    handedBefore = handedOver;
    for (int round = 0; round < pictures; ++round)
        copy({}, photo(4000, 3000, 11 + round));
    const double processorPerPicture = (processorTime(orbek) - processorBefore) / pictures;
    const qint64 vostrelStall = vostrelProbe && vostrelProbe->probing() ? vostrelProbe->longestGap().count() : -1;
    vostrelProbe.reset();
    const double handedPerPicture = double(handedOver - handedBefore) / pictures;
    memoryLine("right after two 4000 x 3000 pictures", memoryKilobytes(vostrel), memoryKilobytes(orbek));
    smallClipAndQuiet();
    std::printf("a clip that Orbek does not use:\n");
    std::printf("  a 5 MB text:            handed over %.1f times   Orbek's processor %7.1f ms\n", handedPerText,
                processorPerText);
    std::printf("  a 4000 x 3000 picture:  handed over %.1f times   Orbek's processor %7.1f ms\n", handedPerPicture,
                processorPerPicture);
    std::printf("Vostrel's longest stall while it took in the pictures: %lld ms\n", static_cast<long long>(vostrelStall));

    // A picture clip arrives last, so Orbek has it selected on its page; a second start
    // shows the window. This program gives the clipboard up: it cannot serve it while
    // it waits for xclip below.
    copy({}, photo(4000, 3000, 21));
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    browser.startAnotherBrowser(10000);
    serveUntil([&] { return browser.browserWindowMapped(); }, 10000);
    const auto window = browser.browserWindow();
    if (!window) {
        std::printf("Orbek has no window\n");
        return 1;
    }
    x11test::ResponsivenessProbe probe(session.server(), *window);
    if (!probe.probing())
        std::printf("Orbek's window does not answer pings\n");
    QElapsedTimer clock;
    bool offered = false;
    for (int attempt = 0; attempt < 5 && !offered; ++attempt) {
        serveFor(1100);
        probe.restart();
        clock.start();
        session.server().run(QStringLiteral("xdotool"),
                             {QStringLiteral("windowfocus"), QStringLiteral("--sync"), *window, QStringLiteral("key"),
                              QStringLiteral("ctrl+c")});
        offered = serveUntil(
            [&] { return clipboardBytes(session.server(), QStringLiteral("TARGETS")).contains("Vostrel Message"); },
            15000);
    }
    const qint64 untilOffered = clock.elapsed();
    const qsizetype bytes = clipboardBytes(session.server(), QStringLiteral("image/png")).size();
    // Vostrel reads the picture back from Orbek meanwhile.
    serveFor(1500);
    std::printf("copy-back of a 4000 x 3000 picture clip from Orbek (Ctrl+C):\n");
    std::printf("  until the clipboard offers it: %6lld ms (%s, %.1f MB)\n", static_cast<long long>(untilOffered),
                offered ? "offered" : "never offered", double(bytes) / 1e6);
    std::printf("  Orbek's longest stall:         %6lld ms\n", static_cast<long long>(probe.longestGap().count()));
    browser.stopBrowser();
    session.stop();
    return offered ? 0 : 1;
}
