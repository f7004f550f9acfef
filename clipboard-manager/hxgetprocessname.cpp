#include "clipboard-manager/hxgetprocessname.h"

#include "platform/processes/processes.h"

// Takes the process id that owns the window and, only when that id is positive, returns the
// executable path of that process; otherwise it returns an empty string.
QString GetProcessNameOfWindow(platform::WindowId window)
{
    const qint64 pid = platform::windowProcessId(window);
    return pid > 0 ? platform::executablePathOf(pid) : QString();
}
