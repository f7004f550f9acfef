#pragma once

#include "platform/x11/windows.h"

namespace platform {

// Asks that the window get no taskbar button (_NET_WM_STATE_SKIP_TASKBAR): on the
// window itself, which a window manager reads when the window is shown next, and
// as a request to a window manager that already manages it.
void keepOffTaskbar(WindowId window);
// Gives the window its taskbar button back.
void putOnTaskbar(WindowId window);

}  // namespace platform
