// How long a copied clip takes to reach the history, and what it costs the
// clipboard manager: from the moment another program takes the clipboard to the
// moment the clip file is in place, the processor time Vostrel spends on the clip,
// and the longest time its event loop left the window manager's pings unanswered.
// This program is that other program: it owns the clipboard on the clipboard
// manager's X server and serves it while it waits for the file (asleep between
// events, so it takes no processor time from Vostrel). Each clip comes well after
// the damping window of the one before; prints the median and the 90th percentile.
// The aim for the window: it answers within 100 ms whatever the clip, so its longest
// gap stays within the ping interval and 100 ms more.
#include "bench/clipboard-manager/newfilewatch.h"
#include "tests/x11/clipboard-manager/vostrelsession.h"
#include "tests/x11/support/responsiveness.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QRandomGenerator>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int dampingPause = 1100;

struct Case {
    const char* name;
    const char* kind;  // history folder
    int rounds;
    int giveUpAfter;  // milliseconds
    std::function<QMimeData*(int round)> content;
};

QString sentence(int round)
{
    return QString::number(round) + QStringLiteral(" The quick brown fox jumps over the lazy dog. ");
}

QString textOfSize(int round, qsizetype bytes)
{
    QString text;
    text.reserve(bytes);
    const QString line = sentence(round) + QStringLiteral("Pack my box with five dozen liquor jugs.\n");
    while (text.size() < bytes)
        text += line;
    text.truncate(bytes);
    return text;
}

QMimeData* plainText(int round, qsizetype bytes)
{
    auto* data = new QMimeData;
    data->setText(textOfSize(round, bytes));
    return data;
}

QMimeData* richText(int round, qsizetype bytes)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}"
                     "{\\colortbl;\\red200\\green0\\blue0;}\n";
    const QByteArray paragraph = sentence(round).toLatin1();
    for (int i = 0; rtf.size() < bytes; ++i)
        rtf += "{\\b " + QByteArray::number(i) + "} " + paragraph + "{\\i\\cf1 italic words} {\\f1 in Arial} "
               + paragraph + "\\par\n";
    rtf += "}";
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/rtf"), rtf);
    return data;
}

QMimeData* noisePng(int round)
{
    // Noise does not compress: 600 x 600 pixels give a PNG of about 1 MB.
    QImage picture(600, 600, QImage::Format_RGB32);
    QRandomGenerator random(quint32(round + 1));
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = 0xFF000000u | (random.generate() & 0xFFFFFF);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    return data;
}

QMimeData* hugePng(int round)
{
    // 10000 x 4000 pixels with alpha, 160 MB decoded.
    QImage picture(10000, 4000, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgba((x + round) & 255, y & 255, (x ^ y) & 255, 128 + ((x + y) & 127));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG", 80);
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    return data;
}

// The longest gap the window may leave to meet the aim.
constexpr qint64 answerAim = 100;

double percentile(QList<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[qsizetype(share * double(values.size() - 1) + 0.5)];
}

void measure(const VostrelSession& session, x11test::ResponsivenessProbe& probe, const Case& what)
{
    const QString folder = session.folder() + QStringLiteral("history/") + QString::fromLatin1(what.kind);
    QDir().mkpath(folder);
    NewFileWatch watch(folder);
    if (!watch.watching()) {
        std::printf("%-12s cannot watch %s\n", what.name, qPrintable(folder));
        return;
    }
    QList<double> arrival;
    QList<double> processor;
    probe.restart();
    for (int round = 0; round < what.rounds; ++round) {
        QMimeData* data = what.content(round);
        watch.forget();
        const double processorBefore = processorTime(session.pid());
        QElapsedTimer clock;
        clock.start();
        QGuiApplication::clipboard()->setMimeData(data);
        const bool arrived = watch.wait(what.giveUpAfter).has_value();
        const double elapsed = double(clock.nsecsElapsed()) / 1e6;
        serveFor(dampingPause);
        if (arrived) {
            arrival.append(elapsed);
            processor.append(processorTime(session.pid()) - processorBefore);
        }
    }
    if (arrival.isEmpty()) {
        std::printf("%-12s no clips arrived\n", what.name);
        return;
    }
    const qint64 gap = probe.longestGap().count();
    std::printf("%-12s %2lld/%-2d clips  to file: median %8.1f ms  p90 %8.1f ms   Vostrel CPU per clip: median %7.1f ms"
                "  p90 %7.1f ms   longest unanswered ping gap %5lld ms%s\n",
                what.name, static_cast<long long>(arrival.size()), what.rounds, percentile(arrival, 0.5),
                percentile(arrival, 0.9), percentile(processor, 0.5), percentile(processor, 0.9),
                static_cast<long long>(gap),
                gap > x11test::ResponsivenessProbe::interval.count() + answerAim ? "  (beyond the aim)" : "");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    VostrelSession session;
    session.writeFile(QStringLiteral("Vostrel.ini"), "[Options]\nFirstTimeStart=0\nStartHBAutomWithVostrel=0\n");
    if (!session.start()) {
        std::fprintf(stderr, "capture_bench: Vostrel did not start\n");
        return 1;
    }
    qputenv("DISPLAY", session.server().display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    x11test::ResponsivenessProbe probe(session.server(), *session.windowId());
    if (!probe.probing())
        std::fprintf(stderr, "capture_bench: Vostrel's window answers no pings\n");
    serveFor(dampingPause);
    std::printf("the window left alone: longest unanswered ping gap %lld ms; aim: at most %lld ms whatever the clip\n",
                static_cast<long long>(probe.idleGap().count()),
                static_cast<long long>(x11test::ResponsivenessProbe::interval.count() + answerAim));

    constexpr qsizetype kilobyte = 1024;
    constexpr qsizetype megabyte = 1024 * kilobyte;
    const QList<Case> cases{
        {"1 KB text", "textclips", 30, 10000, [](int round) { return plainText(round, kilobyte); }},
        {"1 MB text", "textclips", 5, 60000, [](int round) { return plainText(round, megabyte); }},
        {"10 MB text", "textclips", 3, 120000, [](int round) { return plainText(round, 10 * megabyte); }},
        {"10 MB text in one line", "textclips", 3, 120000,
         [](int round) {
             auto* data = new QMimeData;
             data->setText(textOfSize(round, 10 * megabyte).replace(u'\n', u' '));
             return data;
         }},
        {"5 MB RTF", "textclips", 3, 120000, [](int round) { return richText(round, 5 * megabyte); }},
        {"1 MB PNG", "imageclips", 30, 10000, noisePng},
        {"10000 x 4000 PNG", "imageclips", 3, 120000, hugePng},
    };
    QElapsedTimer wall;
    wall.start();
    for (const Case& what : cases)
        measure(session, probe, what);
    // The benchmark waits asleep: its own time shows that it measured Vostrel alone.
    rusage own{};
    ::getrusage(RUSAGE_SELF, &own);
    std::printf("capture_bench itself: %.1f s of CPU in %.1f s\n",
                double(own.ru_utime.tv_sec + own.ru_stime.tv_sec) + double(own.ru_utime.tv_usec + own.ru_stime.tv_usec) / 1e6,
                double(wall.elapsed()) / 1000.0);
    return 0;
}
