#pragma once

#include <QIcon>

// The pictures of the main window's buttons and menus, by their index in its button
// image list. A disabled item shows the picture greyed. An index without a picture
// gives an empty icon.
QIcon ButtonImage(int index);

// Pictures that several pages' menus share.
namespace ButtonImages {
inline constexpr int CopyClip = 21;
inline constexpr int OpenInEditor = 27;
inline constexpr int DeleteClip = 31;
inline constexpr int ClearClips = 33;
inline constexpr int ZoomPreview = 56;
}  // namespace ButtonImages

// The "changed" picture of the text editor's "In-Out" button: its clip holds edits
// that are not saved.
inline constexpr int TextChangedImage = 68;
