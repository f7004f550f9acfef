// Figures of a program text script over 10 MB of text, in process:
// - the window's share: the shared memory created and filled and the script
//   started (the call returns once the script runs, while it works);
// - the whole run through an upper-case script that reads the shared memory and
//   writes 10 MB to its standard output, until the output is decoded.
// Each figure is the median of several runs; the aim is 200 ms for the first.
#include "history-browser/textscriptrun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int runs = 7;
constexpr qsizetype textCharacters = 10 * 1000 * 1000;

QString tenMegabytes()
{
    QString text;
    text.reserve(textCharacters);
    const QString line = QStringLiteral("the quick brown fox jumps over the lazy dog 0123456789\r\n");
    while (text.size() + line.size() <= textCharacters)
        text += line;
    text += QString(textCharacters - text.size(), u'x');
    return text;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QString text = tenMegabytes();
    std::vector<double> startMs;
    std::vector<double> wholeMs;
    qsizetype outputCharacters = 0;
    for (int run = 0; run < runs; ++run) {
        ProgramScriptRun script;
        QEventLoop loop;
        QObject::connect(&script, &ProgramScriptRun::finished, &loop, [&](const TextScripts::RunOutcome& outcome) {
            outputCharacters = outcome.output.size();
            loop.quit();
        });
        QElapsedTimer clock;
        clock.start();
        if (!script.start(QStringLiteral(TEXT_SCRIPT_UPPER_PATH), text)) {
            std::fprintf(stderr, "the shared memory could not be had\n");
            return 1;
        }
        startMs.push_back(clock.nsecsElapsed() / 1e6);
        loop.exec();
        wholeMs.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("text script over %lld characters (median of %d runs)\n", static_cast<long long>(textCharacters), runs);
    std::printf("  shared memory filled and script started: %8.1f ms (aim: 200 ms)\n", median(startMs));
    std::printf("  whole run, %lld characters back:      %8.1f ms\n", static_cast<long long>(outputCharacters),
                median(wholeMs));
    return 0;
}
