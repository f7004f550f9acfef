#pragma once

#include "tests/x11/support/xserver.h"

#include <QString>

#include <atomic>
#include <thread>

namespace x11test {

// Asks a window every 100 ms whether its program still answers (the _NET_WM_PING a
// window manager sends, which Qt answers from its event loop) and keeps the longest
// time a question waited for its answer, in milliseconds.
class ResponsivenessProbe {
public:
    // window: the X window id, as xdotool prints it.
    ResponsivenessProbe(const XServer& server, const QString& window);
    ~ResponsivenessProbe();
    ResponsivenessProbe(const ResponsivenessProbe&) = delete;
    ResponsivenessProbe& operator=(const ResponsivenessProbe&) = delete;

    bool running() const { return running_; }
    // The longest wait so far, a question still unanswered included.
    qint64 longestWaitMs() const;
    int answers() const { return answers_; }

private:
    void run(quint32 window);

    std::thread thread_;
    std::atomic<bool> stopping_ = false;
    std::atomic<bool> running_ = false;
    std::atomic<qint64> longest_ = 0;
    std::atomic<qint64> pendingSince_ = -1;  // ms of the clock below; -1: no question open
    std::atomic<int> answers_ = 0;
    void* connection_ = nullptr;
};

}  // namespace x11test
