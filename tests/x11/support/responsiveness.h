#pragma once

#include "tests/x11/support/xserver.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

namespace x11test {

// Watches whether a program's event loop keeps answering. Every 100 ms it sends the
// window a _NET_WM_PING (the window manager's "are you alive" question); a Qt
// program answers it from its main thread's event loop, and from nowhere else. The
// gap between two answers is therefore at least as long as any stretch in which
// that loop was busy, and at most one interval longer; an idle program shows gaps
// of about the interval. The pings go out over a connection and a thread of the
// probe's own, so the test can sleep or wait on files while the probe measures.
class ResponsivenessProbe {
public:
    // Starts asking at once. window: the X window id, as xdotool prints it.
    ResponsivenessProbe(const XServer& server, const QString& window);
    ~ResponsivenessProbe();
    ResponsivenessProbe(const ResponsivenessProbe&) = delete;
    ResponsivenessProbe& operator=(const ResponsivenessProbe&) = delete;

    // False when the X server could not be reached or the window does not name
    // _NET_WM_PING among its WM_PROTOCOLS (it would never answer).
    bool probing() const { return probing_; }

    // The longest time between two answers so far, counting from the probe's
    // start (or restart) to the first answer and from the last answer to now.
    std::chrono::milliseconds longestGap() const;
    int answers() const;
    // Forgets what was measured so far (for example the program's start).
    void restart();

    static constexpr std::chrono::milliseconds interval{100};

    // The longest gap of the window while nothing is asked of it, over ten answers;
    // the probe starts anew afterwards. How long a gap a loaded machine makes.
    std::chrono::milliseconds idleGap();
    // The same over that long a time: measured as long as the work it is compared
    // with, in the same run, it meets as much of the machine's load as the work did.
    std::chrono::milliseconds idleGap(std::chrono::milliseconds span);
    // The longest gap a test accepts from a window whose idle gap in the same run was
    // this: four times that, half a second at least, stretched by buildSlowdown. A
    // machine loaded with other tests stays within it; a window that freezes for a
    // second or more does not.
    static std::chrono::milliseconds stallLimit(std::chrono::milliseconds idleGap);

    // Whether the window lists _NET_WM_PING in its WM_PROTOCOLS.
    static bool advertisesPing(const XServer& server, const QString& window);

private:
    struct Connection;
    void run();
    void answered();

    std::unique_ptr<Connection> connection_;
    bool probing_ = false;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::chrono::steady_clock::time_point lastAnswer_ = std::chrono::steady_clock::now();
    std::chrono::milliseconds longest_{0};
    int answers_ = 0;
    std::thread thread_;
};

}  // namespace x11test
