#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {

// An X11 window id; 0 stands for none.
using WindowId = quint32;

// The window that owns the CLIPBOARD selection, 0 when nobody owns it.
WindowId clipboardOwnerWindow();

// The window in front: the window manager's active window, or, when no window
// manager runs, the top-level window that holds the input focus.
WindowId foregroundWindow();

// The window's caption (_NET_WM_NAME, else WM_NAME); empty when it has none.
QString windowCaption(WindowId window);

// The process that created the window: asked of the X server (X-Resource), else
// the window's _NET_WM_PID; 0 when unknown.
qint64 windowProcessId(WindowId window);

}  // namespace platform
