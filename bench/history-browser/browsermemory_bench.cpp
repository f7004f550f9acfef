// The real Orbek's memory as the user browses big text clips, each row on an X server
// and in a portable folder of its own, Orbek shown, a small clip and a big one in the
// list, both selected with the keys:
// - 10 MB clips (ordinary lines, lines with an address on each, one line, a rich text
//   of one paragraph): the resident memory with the small clip on show before, while the big
//   one is on show and after it was left for the small one, ten visits in a row;
// - clip files of 30 MB and 300 MB of short lines, and one of 48 MB in lines of about
//   100 bytes (more bytes than the editor reads, far fewer lines than it shows): the
//   peak of the resident memory while the big clip is read and shown, and the longest
//   gap in the window's answers to pings meanwhile (a ping goes out every 100 ms, so an
//   idle window shows about 100 ms).
// The aim: after leaving a clip, within 30 MB of before; while a 10 MB clip is on
// show, under 15 times its size above the memory before; no clip file takes Orbek past
// about 1 GB or holds its window for a second.
//
// Run: build/bench/browsermemory_bench [row name part, to run only matching rows]
#include "common/clipfiles.h"
#include "tests/x11/history-browser/browsersession.h"
#include "tests/x11/support/responsiveness.h"
#include "tests/x11/support/screenshot.h"

#include "bench/support/randomwords.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr qsizetype MB = 1024 * 1024;

QByteArray plainClip(const QString& caption, const QByteArray& body)
{
    return ClipFiles::TextClipContent({caption, QStringLiteral("D"), QStringLiteral("P"), QString()}, QString()) + body;
}

QByteArray linesWithAnAddress(qsizetype size)
{
    const QByteArray line = "a line of a big clip, with words and an address http://example.com/page\r\n";
    QByteArray text;
    text.reserve(size + line.size());
    while (text.size() < size)
        text += line;
    return text;
}

QByteArray shortLines(qsizetype size)
{
    QByteArray text;
    text.reserve(size + 16);
    for (int line = 0; text.size() < size; ++line)
        text += QByteArray::number(line % 100000) + "\r\n";
    return text;
}

struct Row {
    const char* name;
    const char* fileName;
    std::function<QByteArray()> content;
};

// Waits until the process has used no processor time for a second.
void waitUntilQuiet(qint64 pid, int timeoutMs)
{
    double last = processorTime(pid);
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer quiet;
    quiet.start();
    while (clock.elapsed() < timeoutMs && quiet.elapsed() < 1000) {
        QThread::msleep(100);
        const double now = processorTime(pid);
        if (now - last > 2)
            quiet.restart();
        last = now;
    }
}

qint64 megabytes(qint64 kilobytes)
{
    return kilobytes / 1024;
}

// Orbek shown with the small clip on show and the big one below it in the list.
class Browsing {
public:
    explicit Browsing(const Row& row)
    {
        browser_.vostrel().writeFile(QStringLiteral("Vostrel.ini"),
                                     "[Options]\r\nFirstTimeStart=0\r\n[General]\r\nMaxTextClips=100\r\n");
        browser_.vostrel().writeFile(QStringLiteral("history/textclips/") + QLatin1String(row.fileName), row.content());
        QThread::msleep(1100);  // listed older than the small clip
        browser_.vostrel().writeFile(QStringLiteral("history/textclips/small.txt"), plainClip("Small", "small text"));
        if (!browser_.server().running() || !browser_.startBrowser()
            || !x11test::waitUntil([&] { return browser_.browserWindowMapped(); }, 20000))
            return;
        pid_ = browser_.browserPid();
        window_ = browser_.browserWindow();
        const auto place = window_ ? x11test::windowGeometry(browser_.server(), *window_) : std::nullopt;
        if (!place)
            return;
        // The page "Text Clips" in front, the small clip (the newest) on show.
        click(place->topLeft() + QPoint(40, 12));
        click(place->topLeft() + QPoint(60, 84));
        waitUntilQuiet(pid_, 20000);
        ready_ = true;
    }
    ~Browsing() { browser_.stopBrowser(); }

    bool ready() const { return ready_; }
    qint64 pid() const { return pid_; }
    const std::optional<QString>& window() const { return window_; }
    const x11test::XServer& server() const { return browser_.server(); }

    // The big clip, the next row, or the small one, the first.
    void selectBig() { key(QStringLiteral("Down")); }
    void selectSmall() { key(QStringLiteral("Up")); }

private:
    void click(const QPoint& point)
    {
        browser_.server().run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), *window_,
                                                          QStringLiteral("mousemove"), QString::number(point.x()),
                                                          QString::number(point.y()), QStringLiteral("click"), "1"});
        QThread::msleep(300);
    }
    void key(const QString& name)
    {
        browser_.server().run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), *window_,
                                                          QStringLiteral("key"), name});
    }

    BrowserSession browser_;
    qint64 pid_ = 0;
    std::optional<QString> window_;
    bool ready_ = false;
};

void visitsRow(const Row& row, int visits)
{
    Browsing browsing(row);
    if (!browsing.ready()) {
        std::printf("%-36s Orbek did not start\n", row.name);
        return;
    }
    const qint64 before = memoryKilobytes(browsing.pid());
    std::printf("%-36s before %4lld MB; showing / after leaving, MB:", row.name, megabytes(before));
    qint64 mostShowing = 0;
    qint64 mostAfter = 0;
    for (int visit = 0; visit < visits; ++visit) {
        browsing.selectBig();
        waitUntilQuiet(browsing.pid(), 300000);
        const qint64 showing = memoryKilobytes(browsing.pid());
        browsing.selectSmall();
        QThread::msleep(5000);
        const qint64 after = memoryKilobytes(browsing.pid());
        mostShowing = std::max(mostShowing, showing);
        mostAfter = std::max(mostAfter, after);
        std::printf(" %lld/%lld", megabytes(showing), megabytes(after));
        std::fflush(stdout);
    }
    std::printf("\n%-36s while showing %.1f times the clip's 10 MB above before; after leaving at most %+lld MB\n", "",
                double(mostShowing - before) / (10 * 1024), megabytes(mostAfter - before));
    std::fflush(stdout);
}

void peakRow(const Row& row)
{
    Browsing browsing(row);
    if (!browsing.ready()) {
        std::printf("%-36s Orbek did not start\n", row.name);
        return;
    }
    const qint64 before = memoryKilobytes(browsing.pid());
    x11test::ResponsivenessProbe probe(browsing.server(), *browsing.window());
    const auto idle = probe.idleGap();
    QElapsedTimer clock;
    clock.start();
    browsing.selectBig();
    waitUntilQuiet(browsing.pid(), 600000);
    std::printf("%-36s before %4lld MB, peak %5lld MB, showing %5lld MB; longest gap %5lld ms (idle %lld ms); "
                "quiet after %.1f s\n",
                row.name, megabytes(before), megabytes(memoryKilobytes(browsing.pid(), "VmHWM")),
                megabytes(memoryKilobytes(browsing.pid())), static_cast<long long>(probe.longestGap().count()),
                static_cast<long long>(idle.count()), double(clock.elapsed()) / 1000);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    const QByteArray only = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const auto wanted = [&only](const Row& row) { return only.isEmpty() || QByteArray(row.name).contains(only); };
    const Row visited[] = {
        {"10 MB in 140,000 lines", "lines.txt", [] { return plainClip("Lines", randomWords(10 * MB, 72)); }},
        {"10 MB of lines with an address", "addresses.txt",
         [] { return plainClip("Addresses", linesWithAnAddress(10 * MB)); }},
        {"10 MB in one line", "one line.txt", [] { return plainClip("One line", randomWords(10 * MB, 0)); }},
        {"10 MB rich text in one paragraph", "one paragraph.rtf",
         [] { return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + randomWords(10 * MB, 0) + "}"; }},
    };
    for (const Row& row : visited) {
        if (wanted(row))
            visitsRow(row, 10);
    }
    const Row peaks[] = {
        {"30 MB of short lines", "thirty.txt", [] { return plainClip("Thirty", shortLines(30 * MB)); }},
        {"300 MB of short lines", "three hundred.txt", [] { return plainClip("Three hundred", shortLines(300 * MB)); }},
        {"48 MB in lines of 100 bytes", "forty-eight.txt", [] { return plainClip("Forty-eight", randomWords(48 * MB, 98)); }},
    };
    for (const Row& row : peaks) {
        if (wanted(row))
            peakRow(row);
    }
    return 0;
}
