#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures of the viewer window, drawn rather than loaded.
namespace Icons {

// The program's icon: a small note with a clip.
QIcon programIcon();
// The 10 x 10 window icon while the window is inactive and while it is active.
QPixmap inactiveWindowIcon();
QPixmap activeWindowIcon();
// The 10 x 10 sign that the clip does not fit the window.
QPixmap notFitSign();

}  // namespace Icons
