#pragma once

#include <Qt>

// The application-wide cursor: while it is anything but the arrow, it stands over
// every widget's own cursor. Qt::ArrowCursor means that no such cursor is set.
namespace ScreenCursor {

Qt::CursorShape Get();
void Set(Qt::CursorShape shape);

}  // namespace ScreenCursor
