#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {

// An X11 window id; 0 stands for none.
using WindowId = quint32;

// Whether a window manager runs. One that follows the desktop conventions names a
// window of its own on the root window (_NET_SUPPORTING_WM_CHECK) and that window
// names itself; a manager that has gone leaves its names behind, pointing nowhere.
bool windowManagerRuns();

// The window that owns the CLIPBOARD selection, 0 when nobody owns it.
WindowId clipboardOwnerWindow();

// The window in front: the window manager's active window, or, when no window
// manager runs, the top-level window that holds the input focus (an active window
// left named by a manager that has gone does not count).
WindowId foregroundWindow();

// The window in front, unless it is one of this process's own: then the window of
// another program that stands highest in the window manager's stacking, which was in
// front before ours came; 0 when that cannot be told (no window manager runs).
WindowId foregroundWindowOfOthers();

// The window's caption (_NET_WM_NAME, else WM_NAME); empty when it has none.
QString windowCaption(WindowId window);

// The process that created the window: asked of the X server (X-Resource), else
// the window's _NET_WM_PID; 0 when unknown.
qint64 windowProcessId(WindowId window);

}  // namespace platform
