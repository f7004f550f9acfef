#pragma once

#include <QList>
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

// The windows that the window manager lists as its clients, from the bottom of its
// stacking to the top (in the order they came when it tells no stacking); empty when
// none runs. The window it names on the root window is none of them.
QList<WindowId> clientWindows();

// The process of the window manager: that of the window it names on the root window,
// which also makes its prompts; 0 when none runs, or its process is not known.
qint64 windowManagerProcess();

// The window's caption (_NET_WM_NAME, else WM_NAME); empty when it has none.
QString windowCaption(WindowId window);

// The process that created the window: asked of the X server (X-Resource), else
// the window's _NET_WM_PID; 0 when unknown.
qint64 windowProcessId(WindowId window);

}  // namespace platform
