/*
 * Maps list key events to actions: a press only swallows a key or opens the clip, while save,
 * delete and copy-and-minimize are chosen on release.
 */
#include "history-browser/textlistkeys.h"

namespace {

Qt::KeyboardModifiers Held(Qt::KeyboardModifiers modifiers)
{
    // Masking keeps only these four flags, so keypad flags don't matter, and Ctrl alone matches
    // exactly while Ctrl+Shift+S does not save.
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

}  // namespace

TextListKey TextListKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_A && (modifiers & Qt::ControlModifier))
        return TextListKey::Swallow;
    if (key == Qt::Key_F5)
        return TextListKey::Swallow;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return TextListKey::OpenInDefaultEditor;
    return TextListKey::None;
}

TextListKey TextListKeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    if (Held(modifiers) == Qt::ControlModifier)
        return key == Qt::Key_S ? TextListKey::SaveClip : TextListKey::None;
    if (key == Qt::Key_Delete)
        return TextListKey::DeleteClip;
    if (key == Qt::Key_F5)
        return TextListKey::CopyAndMinimize;
    return TextListKey::None;
}
