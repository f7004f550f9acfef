#pragma once

#include "bench/support/stallmeter.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

struct MeasuredStep {
    double done = -1;  // ms from the start to the condition; -1: it never held
    qint64 longestStall = 0;
};

// Starts the step, then runs the event loop until the condition holds (and a quarter
// of a second after it, so that work left behind is counted too): the time it took and
// the event loop's longest pause.
inline MeasuredStep measureStep(StallMeter& meter, const std::function<void()>& step, const std::function<bool()>& done,
                                int timeoutMs = 120000)
{
    QCoreApplication::processEvents();
    meter.start();
    QElapsedTimer clock;
    clock.start();
    step();
    MeasuredStep result;
    while (clock.elapsed() < timeoutMs) {
        if (done()) {
            result.done = clock.nsecsElapsed() / 1e6;
            break;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    QElapsedTimer after;
    after.start();
    while (after.elapsed() < 250)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    result.longestStall = meter.stop();
    return result;
}

inline void printStep(const char* what, const MeasuredStep& result)
{
    std::printf("%-58s done after %8.1f ms, longest stall %6lld ms\n", what, result.done,
                static_cast<long long>(result.longestStall));
    std::fflush(stdout);
}
