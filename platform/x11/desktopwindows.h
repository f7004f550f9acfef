#pragma once

#include "platform/processes/partners.h"
#include "platform/x11/windows.h"

#include <QList>
#include <QStringList>

#include <utility>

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
    // The process that made a window; 0 when it is not known.
    virtual qint64 windowProcess(WindowId window) = 0;
    // The window manager's process; 0 when none runs or it is not known.
    virtual qint64 windowManagerProcess() = 0;
    // Whether the process runs one of our programs: this one, or a partner.
    virtual bool processOfOurPrograms(qint64 process) = 0;
};

class X11DesktopWindows : public DesktopWindows {
public:
    // Our programs are those of the file names given, run by partners.
    explicit X11DesktopWindows(QStringList ourProgramFileNames) : ourPrograms_(std::move(ourProgramFileNames)) {}
    bool windowManagerRuns() override { return platform::windowManagerRuns(); }
    WindowId foregroundWindow() override { return platform::foregroundWindow(); }
    QList<WindowId> clientWindows() override { return platform::clientWindows(); }
    qint64 windowProcess(WindowId window) override { return platform::windowProcessId(window); }
    qint64 windowManagerProcess() override { return platform::windowManagerProcess(); }
    bool processOfOurPrograms(qint64 process) override { return isPartnerProcess(process, ourPrograms_); }

private:
    QStringList ourPrograms_;
};

}  // namespace platform
