#pragma once

#include <Qt>

// What a key does in the text clip list. Copy and minimize act when the key is
// released, so that the window is gone before the key's release reaches another.
enum class TextListKey {
    None,                 // the list handles the key as usual
    Swallow,              // nobody handles it
    OpenInDefaultEditor,  // swallowed, and the clip opens in the default text editor
    SaveClip,
    DeleteClip,
    CopyAndMinimize,
};

TextListKey TextListKeyDown(int key, Qt::KeyboardModifiers modifiers);
TextListKey TextListKeyUp(int key, Qt::KeyboardModifiers modifiers);
