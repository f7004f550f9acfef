#pragma once

#include <QIcon>

// The pictures of the main window's buttons and menus, by their index in its button
// image list. A disabled item shows the picture greyed. An index without a picture
// gives an empty icon.
QIcon ButtonImage(int index);

// The "changed" picture of the text editor's "In-Out" button: its clip holds edits
// that are not saved.
inline constexpr int TextChangedImage = 68;
