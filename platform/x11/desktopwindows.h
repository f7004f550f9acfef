#pragma once

#include "platform/x11/windows.h"

#include <QList>

namespace platform {

// What a program may ask about the desktop's windows when it looks for another
// program's window: the X server's answers (see windows.h), or a fake's in tests.
class DesktopWindows {
public:
    virtual ~DesktopWindows() = default;
    virtual bool windowManagerRuns() = 0;
    virtual WindowId foregroundWindow() = 0;
    // From the bottom of the window manager's stacking to the top.
    virtual QList<WindowId> clientWindows() = 0;
    virtual bool windowOfTheWindowManager(WindowId window) = 0;
    virtual bool windowOfOurPrograms(WindowId window) = 0;
};

class X11DesktopWindows : public DesktopWindows {
public:
    bool windowManagerRuns() override { return platform::windowManagerRuns(); }
    WindowId foregroundWindow() override { return platform::foregroundWindow(); }
    QList<WindowId> clientWindows() override { return platform::clientWindows(); }
    bool windowOfTheWindowManager(WindowId window) override { return platform::windowOfTheWindowManager(window); }
    bool windowOfOurPrograms(WindowId window) override { return platform::windowOfOurPrograms(window); }
};

}  // namespace platform
