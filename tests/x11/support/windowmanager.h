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

private:
    std::unique_ptr<Program> openbox_;
    bool running_ = false;
};

}  // namespace x11test
