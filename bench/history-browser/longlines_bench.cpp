// The real Orbek with big clips of long lines, each row on an X server and in a
// portable folder of its own, the clip arriving as the clipboard manager writes one
// (beside the folder, then renamed into it):
// - Orbek started hidden, as Vostrel starts it: its processor time for the arrival,
//   and how soon a second start ("Orbek") has mapped its window; then the longest gap
//   in its answers to pings while it reads the clip for the window it now shows;
// - Orbek shown: the longest gap in its answers to pings while the clip arrives and
//   is read and laid out.
// A ping goes out every 100 ms, so an idle window shows gaps of about 100 ms.
// The aim: hidden, under 0.5 s of processor time for a 10 MB arrival and the window
// within 0.5 s of "Orbek"; shown, no gap over 100 ms beyond the idle one.
//
// Run: build/bench/longlines_bench [row name part, to run only matching rows]
#include "common/clipfiles.h"
#include "tests/x11/history-browser/browsersession.h"
#include "tests/x11/support/responsiveness.h"

#include "bench/support/randomwords.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cstdio>
#include <functional>

namespace {

constexpr qsizetype MB = 1024 * 1024;

QByteArray plainClip(const QByteArray& body)
{
    return ClipFiles::TextClipContent({QStringLiteral("Long"), QStringLiteral("D"), QStringLiteral("P"), QString()},
                                      QString()) + body;
}

struct Row {
    const char* name;
    const char* fileName;
    std::function<QByteArray()> content;
};

// Waits until the process has used no processor time for a second; the time it
// used from the start of the wait.
double processorUntilQuiet(qint64 pid, int timeoutMs)
{
    const double start = processorTime(pid);
    double last = start;
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer quiet;
    quiet.start();
    while (clock.elapsed() < timeoutMs) {
        QThread::msleep(100);
        const double now = processorTime(pid);
        if (now - last > 2)
            quiet.restart();
        last = now;
        if (quiet.elapsed() >= 1000)
            break;
    }
    return last - start;
}

void arrive(BrowserSession& browser, const Row& row)
{
    const QString beside = browser.folder() + QStringLiteral("arriving.part");
    QFile file(beside);
    if (!file.open(QIODevice::WriteOnly) || file.write(row.content()) < 0)
        std::printf("cannot write %s\n", qPrintable(beside));
    file.close();
    QFile::rename(beside, browser.folder() + QStringLiteral("history/textclips/") + QLatin1String(row.fileName));
}

bool prepare(BrowserSession& browser)
{
    browser.vostrel().writeFile(QStringLiteral("Vostrel.ini"),
                                "[Options]\r\nFirstTimeStart=0\r\n[General]\r\nMaxTextClips=100\r\n");
    browser.vostrel().writeFile(QStringLiteral("history/textclips/small.txt"), plainClip("a small clip"));
    return browser.server().running();
}

void hiddenRow(const Row& row)
{
    BrowserSession browser;
    if (!prepare(browser) || !browser.startBrowser({QStringLiteral("-hide")})
        || !x11test::waitUntil([&] { return browser.browserWindow() && !browser.browserWindowMapped(); }, 20000)) {
        std::printf("%-40s Orbek did not start hidden\n", row.name);
        return;
    }
    const qint64 pid = browser.browserPid();
    processorUntilQuiet(pid, 20000);
    arrive(browser, row);
    const double processor = processorUntilQuiet(pid, 300000);
    QElapsedTimer clock;
    clock.start();
    browser.startAnotherBrowser(20000);
    const bool mapped = x11test::waitUntil([&] { return browser.browserWindowMapped(); }, 60000, 10);
    const qint64 untilWindow = clock.elapsed();
    qint64 readingGap = -1;
    if (const auto window = browser.browserWindow(); mapped && window) {
        x11test::ResponsivenessProbe probe(browser.server(), *window);
        processorUntilQuiet(pid, 120000);
        readingGap = probe.longestGap().count();
    }
    std::printf("%-40s hidden: processor %8.1f ms for the arrival, window %6lld ms after \"Orbek\"%s, then "
                "longest gap %6lld ms\n",
                row.name, processor, static_cast<long long>(untilWindow), mapped ? "" : " (never)",
                static_cast<long long>(readingGap));
    std::fflush(stdout);
    browser.stopBrowser();
}

void shownRow(const Row& row)
{
    BrowserSession browser;
    if (!prepare(browser) || !browser.startBrowser()
        || !x11test::waitUntil([&] { return browser.browserWindowMapped(); }, 20000)) {
        std::printf("%-40s Orbek did not start\n", row.name);
        return;
    }
    const qint64 pid = browser.browserPid();
    processorUntilQuiet(pid, 20000);
    const auto window = browser.browserWindow();
    x11test::ResponsivenessProbe probe(browser.server(), *window);
    QThread::msleep(1000);
    const qint64 idle = probe.longestGap().count();
    probe.restart();
    arrive(browser, row);
    const double processor = processorUntilQuiet(pid, 300000);
    std::printf("%-40s shown:  longest gap %6lld ms (idle %lld ms), processor %8.1f ms\n", row.name,
                static_cast<long long>(probe.longestGap().count()), static_cast<long long>(idle), processor);
    std::fflush(stdout);
    browser.stopBrowser();
}

}  // namespace

int main(int argc, char** argv)
{
    const QByteArray only = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const Row rows[] = {
        {"10 MB in one line", "one line.txt", [] { return plainClip(randomWords(10 * MB, 0)); }},
        {"10 MB in lines of 120 KB", "long lines.txt", [] { return plainClip(randomWords(10 * MB, 120 * 1024)); }},
        {"10 MB in 140,000 lines", "ordinary lines.txt", [] { return plainClip(randomWords(10 * MB, 72)); }},
        {"1 MB in one line", "one megabyte.txt", [] { return plainClip(randomWords(1 * MB, 0)); }},
        {"10 MB rich text in one paragraph", "one paragraph.rtf",
         [] { return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + randomWords(10 * MB, 0) + "}"; }},
    };
    for (const Row& row : rows) {
        if (!only.isEmpty() && !QByteArray(row.name).contains(only))
            continue;
        hiddenRow(row);
        shownRow(row);
    }
    return 0;
}
