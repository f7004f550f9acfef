// Two figures of the history browser:
// - the time from Orbek's start to its mapped main window, with 10,000 clips in each
//   history folder (median and worst of 10 starts);
// - the resident memory of Vostrel and Orbek together once both are idle, Orbek
//   started hidden by Vostrel as at a normal start.
#include "tests/x11/history-browser/browsersession.h"

#include "common/clipfiles.h"
#include "tests/support/testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QBuffer>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int clipsPerKind = 10000;
constexpr int starts = 10;
constexpr int idleWaitMs = 3000;

QByteArray tinyPng()
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

void fillHistory(const QString& folder)
{
    const QString history = folder + QStringLiteral("history/");
    const QByteArray text = "{04F5CF95-A80A-438E-BC15-72B6513180D5}A clip\r\n{CE57F8C0-A247-4DA7-9A59-43D76FF2D904}Unknown"
                            "\r\n{250D56A2-FBA3-4584-AF1B-58098A5F9C91}bench\r\n{DD767098-C05D-4726-A981-0818E39634CD}"
                            "UnknownURL\r\nThe clip's text.\r\n";
    const QByteArray png = tinyPng();
    for (int index = 0; index < clipsPerKind; ++index) {
        const QString number = QString::number(index).rightJustified(5, u'0');
        writeTestFile(history + QStringLiteral("textclips/Clip %1.txt").arg(number), text);
        writeTestFile(history + QStringLiteral("imageclips/BENCH 8x8 %1000000000000000000000000000.png").arg(number),
                      png);
        writeTestFile(history + QStringLiteral("fileclips/1 Items (0 Folders, 1 Files)-1-5-%1abc.fcl").arg(number),
                      "/etc/hostname\r\n");
    }
}

// Waits on the X server for a window with the caption to be mapped; the
// milliseconds since the clock started, or nothing after the time-out.
std::optional<double> waitForMappedWindow(xcb_connection_t* connection, const QByteArray& caption,
                                          const QElapsedTimer& clock, qint64 timeoutMs)
{
    while (clock.elapsed() < timeoutMs) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (!event) {
            QThread::usleep(200);
            continue;
        }
        const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
        const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
        std::free(event);
        if (!mapped)
            continue;
        const double at = clock.nsecsElapsed() / 1e6;
        xcb_get_property_reply_t* name = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256), nullptr);
        const bool ours = name
                          && QByteArray(static_cast<const char*>(xcb_get_property_value(name)),
                                        xcb_get_property_value_length(name))
                                 == caption;
        std::free(name);
        if (ours)
            return at;
    }
    return std::nullopt;
}

// A figure of /proc/PID/smaps_rollup in kilobytes: "Rss" counts every page the
// process maps, shared libraries in full; "Pss" shares each page out among the
// processes that map it, so the figures of two processes add up to what both take.
qint64 memoryKilobytes(qint64 pid, const QByteArray& figure)
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        if (line.startsWith(figure + ':'))
            return line.mid(figure.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

void startToMappedWindow()
{
    BrowserSession session;
    xcb_connection_t* connection = xcb_connect(session.server().display().toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        std::printf("no X connection\n");
        return;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &events);
    xcb_flush(connection);

    QList<double> times;
    for (int round = 0; round < starts; ++round) {
        // Each start finds the full history, and purges it to the maximum.
        fillHistory(session.folder());
        QElapsedTimer clock;
        clock.start();
        if (!session.startBrowser())
            break;
        if (const auto mapped = waitForMappedWindow(connection, "Vostrel History Browser", clock, 10000))
            times.append(*mapped);
        session.terminateStartedBrowser();
    }
    xcb_disconnect(connection);
    std::sort(times.begin(), times.end());
    if (times.isEmpty()) {
        std::printf("start to mapped window: no window\n");
        return;
    }
    std::printf("Orbek start to mapped window, %d clips in each history folder, %lld starts: median %.1f ms, "
                "worst %.1f ms\n",
                clipsPerKind, static_cast<long long>(times.size()), times.at(times.size() / 2), times.last());
}

void idleMemory()
{
    BrowserSession session;
    session.vostrel().writeFile(QStringLiteral("Vostrel.ini"), "[Options]\nFirstTimeStart=0\n");
    if (!session.vostrel().start() || !x11test::waitUntil([&] { return session.browserPid() != 0; })) {
        std::printf("idle memory: the programs did not start\n");
        return;
    }
    QThread::msleep(idleWaitMs);
    for (const char* figure : {"Rss", "Pss"}) {
        const qint64 vostrel = memoryKilobytes(session.vostrel().pid(), figure);
        const qint64 orbek = memoryKilobytes(session.browserPid(), figure);
        std::printf("idle memory (%s): Vostrel %.1f MB, Orbek %.1f MB, together %.1f MB\n", figure,
                    vostrel / 1024.0, orbek / 1024.0, (vostrel + orbek) / 1024.0);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    startToMappedWindow();
    idleMemory();
    return 0;
}
