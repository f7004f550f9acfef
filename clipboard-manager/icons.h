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
// The 48 x 48 pictures of the clip kinds: 0 picture, 1 file list, 2 rich text, 3 plain text.
QPixmap clipTypePicture(int index);
// The send-to targets' icons: 0 mail, 1 file.
QIcon sendToIcon(int index);
// The menu's pictures of the autostart state and of the transform command.
QIcon autoRunIcon(bool on);
QIcon transformIcon();

}  // namespace Icons
