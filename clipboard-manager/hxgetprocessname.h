#pragma once

#include "platform/x11/windows.h"

#include <QString>

// The executable of the process that owns a window: its full path, empty when the
// window or its process is not known.
QString GetProcessNameOfWindow(platform::WindowId window);
