#pragma once

#include "platform/x11/desktopwindows.h"

#include <QSet>

namespace platform {

// A desktop for tests, told by its fields.
class FakeDesktopWindows : public DesktopWindows {
public:
    bool windowManagerRuns() override { return managerRuns; }
    WindowId foregroundWindow() override { return front; }
    QList<WindowId> clientWindows() override { return managerRuns ? clients : QList<WindowId>(); }
    bool windowOfTheWindowManager(WindowId window) override { return managerRuns && managers.contains(window); }
    bool windowOfOurPrograms(WindowId window) override { return ours.contains(window); }

    bool managerRuns = true;
    WindowId front = 0;
    QList<WindowId> clients;  // from the bottom of the stacking to the top
    QSet<WindowId> managers;  // the window manager's own
    QSet<WindowId> ours;
};

}  // namespace platform
