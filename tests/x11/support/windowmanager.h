#pragma once

#include "tests/x11/support/xserver.h"

#include <memory>

namespace x11test {

// A window manager (openbox) on the test's server while the object lives, for the
// behaviours that differ with one and without: minimizing, restoring, activating.
class WindowManager {
public:
    explicit WindowManager(const XServer& server);
    // Whether it runs and manages the screen.
    bool running() const { return running_; }
    // The window of its own that it names on the root window (_NET_SUPPORTING_WM_CHECK),
    // which is none of its clients.
    std::optional<QString> checkWindow() const;

private:
    const XServer& server_;
    std::unique_ptr<Program> openbox_;
    bool running_ = false;
};

}  // namespace x11test
