#pragma once

#include "tests/x11/support/xserver.h"

#include <QImage>
#include <QRect>

#include <optional>

namespace x11test {

// What a window shows now, through xwd; nothing when it cannot be taken.
std::optional<QImage> screenshot(const XServer& server, const QString& windowId);

// A window's place and size on the screen, without a window manager's frame.
std::optional<QRect> windowGeometry(const XServer& server, const QString& windowId);

}  // namespace x11test
