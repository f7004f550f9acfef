// Characters per second that the program-wide keystroke queue types into a window of
// another program, on an X server of the benchmark's own: text that the keyboard map
// types, and text whose characters are typed on lent keys (a few characters again and
// again, and more distinct characters than there are keys to lend).
#include "tests/x11/keyboard/keyboardprograms.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace x11test;

namespace {

struct Desktop {
    XServer server;
    TargetWindow target{server, QStringLiteral("Benchmark Target")};
    KeyboardDriver driver{server};
    QString received;  // everything typed so far
    bool ready = server.running() && target.waitReady() && driver.started();
};

std::unique_ptr<Desktop> desktop;

QString repeatedTo(const QString& text, qsizetype length)
{
    QString result;
    while (result.size() < length)
        result += text;
    result.truncate(length);
    return result;
}

void typeInto(benchmark::State& state, const QString& chunk)
{
    if (!desktop)
        desktop = std::make_unique<Desktop>();
    if (!desktop->ready) {
        state.SkipWithError("no X server, target window or driver");
        return;
    }
    for (auto _ : state) {
        desktop->received += chunk;
        if (desktop->driver.type({chunk}) != QStringLiteral("typed")
            || !desktop->target.waitForText(desktop->received, 120000)) {
            state.SkipWithError("the target did not receive the text");
            return;
        }
    }
    state.counters["chars/s"] =
        benchmark::Counter(double(chunk.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void Ascii(benchmark::State& state)
{
    typeInto(state, repeatedTo(QStringLiteral("The quick brown fox jumps over the lazy dog, 0123456789! "), 400));
}

void NonAsciiFewCharacters(benchmark::State& state)
{
    typeInto(state, repeatedTo(QStringLiteral("äöü ß€Ж ñ "), 400));
}

void NonAsciiManyCharacters(benchmark::State& state)
{
    typeInto(state, repeatedTo(QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюя АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ "), 400));
}

BENCHMARK(Ascii)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(NonAsciiFewCharacters)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(NonAsciiManyCharacters)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    desktop.reset();
    return 0;
}
