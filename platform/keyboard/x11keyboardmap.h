#pragma once

// For the X11 services inside platform/ only.

#include <QHash>
#include <QList>

#include <xcb/xcb.h>

#include <optional>
#include <vector>

namespace platform {

// A snapshot of the X server's keyboard map (the core keysyms of every keycode,
// the modifier map and the keyboard group in force), answering the questions of
// keyboard input synthesis and global hotkeys.
class X11KeyboardMap {
public:
    // Reads the map; nothing when the server does not answer.
    static std::optional<X11KeyboardMap> read(xcb_connection_t* connection);

    // The key that stands for the virtual key; 0 when the map has none.
    xcb_keycode_t keycodeOf(quint16 virtualKey) const;
    // Every key that stands for the virtual key (the left and right Shift keys, ...).
    QList<xcb_keycode_t> keycodesOf(quint16 virtualKey) const;

    // The virtual key and KeyScanShift that type the character in the group in
    // force with no modifier but Shift; nothing when no such key exists.
    std::optional<quint16> keyScan(char32_t character) const;

    // Keys without any keysym and no modifier role, free to lend to a character.
    const QList<xcb_keycode_t>& spareKeycodes() const { return spare_; }

    // The modifier bit (XCB_MOD_MASK_...) that a key with the keysym sets; 0 when
    // no modifier carries it.
    quint16 modifierMaskOf(quint32 keysym) const;

    // Whether the lock modifier (Caps Lock) is on.
    bool capsLockOn() const { return capsLockOn_; }

private:
    X11KeyboardMap() = default;
    xcb_keysym_t keysym(xcb_keycode_t keycode, int column) const;
    quint16 virtualKeyOfKey(xcb_keycode_t keycode) const;
    void indexCharacters();

    xcb_keycode_t minKeycode_ = 0;
    int keycodeCount_ = 0;
    int keysymsPerKeycode_ = 0;
    std::vector<xcb_keysym_t> keysyms_;
    int keycodesPerModifier_ = 0;
    std::vector<xcb_keycode_t> modifierKeycodes_;  // eight rows: Shift, Lock, Control, Mod1 .. Mod5
    int group_ = 0;
    bool capsLockOn_ = false;
    QHash<char32_t, quint16> characters_;
    QList<xcb_keycode_t> spare_;
};

}  // namespace platform
