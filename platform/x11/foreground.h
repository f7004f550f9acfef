#pragma once

#include "platform/x11/windows.h"

namespace platform {

// Brings a top-level window to the front and gives it the keyboard focus: asks the
// window manager for it (_NET_ACTIVE_WINDOW, which also restores a minimized
// window) when one runs, else raises and focuses the window itself. A window that
// is not shown stays hidden. True when the window is the foreground window
// afterwards.
bool bringWindowToFront(WindowId window);

// The same request without waiting for its answer: asks the window manager, or
// raises and focuses the window when none runs. False when the window is not there
// to be brought forward (gone, or not shown while no window manager runs); whether
// it came to the front, foregroundWindow() tells later.
bool askWindowToFront(WindowId window);

}  // namespace platform
