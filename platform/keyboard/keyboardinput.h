#pragma once

#include <QList>
#include <QtGlobal>

namespace platform {

// One entry of a keyboard input queue, in the record format the programs build:
// a keyboard record (a virtual key, or one UTF-16 code unit, going down or up) or
// a pause marker that only the sender of the queue ever sees.
struct InputRecord {
    // Kinds.
    static constexpr quint32 Keyboard = 1;
    static constexpr quint32 Delay = 3;  // not an input kind: time holds the pause in ms

    // Flags of a keyboard record.
    static constexpr quint32 KeyUp = 0x2;
    static constexpr quint32 Unicode = 0x4;  // scanCode holds a UTF-16 code unit

    quint32 type = Keyboard;
    quint16 virtualKey = 0;
    quint16 scanCode = 0;
    quint32 flags = 0;
    quint32 time = 0;
    quintptr extraInfo = 0;

    friend bool operator==(const InputRecord&, const InputRecord&) = default;
};

// The records that reach the desktop in one step.
using InputBatch = QList<InputRecord>;

// The virtual-key codes that the programs send by name.
inline constexpr quint16 VK_RETURN = 0x0D;
inline constexpr quint16 VK_SHIFT = 0x10;
inline constexpr quint16 VK_CONTROL = 0x11;
inline constexpr quint16 VK_MENU = 0x12;  // Alt
inline constexpr quint16 VK_CAPITAL = 0x14;  // Caps Lock
inline constexpr quint16 VK_HOME = 0x24;
inline constexpr quint16 VK_LWIN = 0x5B;
inline constexpr quint16 VK_ADD = 0x6B;  // the keypad's plus key

// What the character lookup answers: the virtual key in the low byte and the
// modifiers it needs in the high byte.
inline constexpr quint16 KeyScanShift = 0x100;
inline constexpr quint16 KeyScanCtrl = 0x200;
inline constexpr quint16 KeyScanAlt = 0x400;

// A key state: the high bit while the key is down, the low bit while Caps Lock is on.
inline constexpr quint16 KeyStateDown = 0x8000;
inline constexpr quint16 KeyStateToggled = 0x0001;

}  // namespace platform
