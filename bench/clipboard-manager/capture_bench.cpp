// How long a copied clip takes to reach the history: from the moment another
// program takes the clipboard to the moment the clip file is in place. This program
// is that other program: it owns the clipboard on the clipboard manager's X server
// and serves it while it waits for the file. 50 texts of 1 KB and 50 pictures of
// about 1 MB as PNG, each well after the damping window of the one before; prints
// the median and the 90th percentile of each.
#include "tests/x11/clipboard-manager/vostrelsession.h"

#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int rounds = 50;
constexpr int dampingPause = 1100;
constexpr qint64 giveUpAfter = 10000;

QMimeData* kilobyteText(int round)
{
    QString text = QString::number(round) + u' ';
    while (text.size() < 1024)
        text += QStringLiteral("The quick brown fox jumps over the lazy dog. ");
    auto* data = new QMimeData;
    data->setText(text.left(1024));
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

// Runs the event loop (serving the clipboard) until the condition holds or time is up.
bool serveUntil(const std::function<bool()>& condition, qint64 timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

QList<double> measure(const VostrelSession& session, const QString& kind, QMimeData* (*content)(int))
{
    QList<double> times;
    for (int round = 0; round < rounds; ++round) {
        QMimeData* data = content(round);
        const qsizetype before = session.clips(kind).size();
        QElapsedTimer clock;
        clock.start();
        QGuiApplication::clipboard()->setMimeData(data);
        if (serveUntil([&] { return session.clips(kind).size() > before; }, giveUpAfter))
            times.append(clock.nsecsElapsed() / 1e6);
        serveUntil([] { return false; }, dampingPause);
    }
    return times;
}

void report(const char* what, QList<double> milliseconds)
{
    if (milliseconds.isEmpty()) {
        std::printf("%-10s no clips arrived\n", what);
        return;
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    const auto at = [&](double share) { return milliseconds[qsizetype(share * double(milliseconds.size() - 1) + 0.5)]; };
    std::printf("%-10s %3lld clips  median %6.1f ms  90th percentile %6.1f ms\n", what,
                static_cast<long long>(milliseconds.size()), at(0.5), at(0.9));
}

}  // namespace

int main(int argc, char** argv)
{
    VostrelSession session;
    if (!session.start()) {
        std::fprintf(stderr, "capture_bench: Vostrel did not start\n");
        return 1;
    }
    qputenv("DISPLAY", session.server().display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    serveUntil([] { return false; }, dampingPause);
    report("1 KB text", measure(session, QStringLiteral("textclips"), kilobyteText));
    report("1 MB PNG", measure(session, QStringLiteral("imageclips"), noisePng));
    return 0;
}
