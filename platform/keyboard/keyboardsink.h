#pragma once

#include "platform/keyboard/keyboardinput.h"

#include <optional>

namespace platform {

// Where synthesized keystrokes go: the desktop's input stream, which delivers them
// to the window that has the keyboard focus, as if the user had typed them.
class KeyboardSink {
public:
    virtual ~KeyboardSink() = default;

    // Sends one batch: its records arrive together, with no other input of ours in
    // between. Records the desktop cannot type are dropped without notice.
    virtual void send(const InputBatch& batch) = 0;

    // The key and the modifiers that type the character on the current keyboard
    // layout (see KeyScanShift and its siblings); nothing when no key types it.
    virtual std::optional<quint16> keyScan(char16_t character) = 0;

    // The key's state now (KeyStateDown, KeyStateToggled).
    virtual quint16 keyState(quint16 virtualKey) = 0;
};

// The program-wide sink: the desktop's own unless a test replaced it.
KeyboardSink& keyboardSink();

// Replaces the program-wide sink (nullptr restores the desktop's); the caller keeps
// ownership.
void setKeyboardSink(KeyboardSink* sink);

}  // namespace platform
