#pragma once

#include "platform/x11/desktopwindows.h"

#include <QHash>
#include <QSet>

namespace platform {

// A desktop for tests, told by its fields.
class FakeDesktopWindows : public DesktopWindows {
public:
    bool windowManagerRuns() override { return managerRuns; }
    WindowId foregroundWindow() override { return front; }
    QList<WindowId> clientWindows() override { return managerRuns ? clients : QList<WindowId>(); }
    qint64 windowProcess(WindowId window) override { return processes.value(window); }
    qint64 windowManagerProcess() override { return managerRuns ? managerProcess : 0; }
    bool processOfOurPrograms(qint64 process) override { return ourProcesses.contains(process); }

    bool managerRuns = true;
    WindowId front = 0;
    QList<WindowId> clients;  // from the bottom of the stacking to the top
    QHash<WindowId, qint64> processes;  // a window missing here has no known process
    qint64 managerProcess = 0;
    QSet<qint64> ourProcesses;
};

}  // namespace platform
