#pragma once

#include "platform/x11/windows.h"

namespace platform {

// Brings a top-level window to the front and gives it the keyboard focus: asks the
// window manager for it (_NET_ACTIVE_WINDOW, which also restores a minimized
// window) when one runs, else raises and focuses the window itself. A window that
// is not shown stays hidden. True when the window is the foreground window
// afterwards.
bool bringWindowToFront(WindowId window);

}  // namespace platform
