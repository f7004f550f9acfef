/*
 * Translates between virtual-key codes and XKB keysyms, and names keys for display. Digits,
 * letters and F1 to F24 are mapped by arithmetic over contiguous code ranges. All other keys are
 * looked up in two tables, the named keys first, then the character keys. keysymsOf returns all of
 * a key's keysyms, preferred first, and virtualKeyOf accepts any of them. keyName prefers a table
 * name, and otherwise shows the uppercased character that the key's first keysym types.
 */
#include "platform/keyboard/virtualkeys.h"

#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <span>

namespace platform::virtualkeys {

namespace {

struct Key {
    quint16 virtualKey;
    // Entries with fewer keysyms are zero-filled by aggregate initialization; keysymsOf leaves
    // those zeros out.
    std::array<quint32, 3> keysyms;  // preferred first, unused ones 0
    const char* name;                // nullptr: the character the key types
};

// Keys that type no character, with their names; keypad keys are named here too
// because their characters repeat those of the main block.
constexpr Key namedKeys[] = {
    {0x08, {XKB_KEY_BackSpace}, "Backspace"},
    {0x09, {XKB_KEY_Tab}, "Tab"},
    {0x0C, {XKB_KEY_Clear, XKB_KEY_KP_Begin}, "Num 5"},
    {0x0D, {XKB_KEY_Return}, "Enter"},
    {0x10, {XKB_KEY_Shift_L, XKB_KEY_Shift_R}, "Shift"},
    {0x11, {XKB_KEY_Control_L, XKB_KEY_Control_R}, "Ctrl"},
    {0x12, {XKB_KEY_Alt_L, XKB_KEY_Alt_R, XKB_KEY_Meta_L}, "Alt"},
    {0x13, {XKB_KEY_Pause}, "Pause"},
    {0x14, {XKB_KEY_Caps_Lock}, "Caps Lock"},
    {0x1B, {XKB_KEY_Escape}, "Esc"},
    {0x20, {XKB_KEY_space}, "Space"},
    {0x21, {XKB_KEY_Prior}, "Page Up"},
    {0x22, {XKB_KEY_Next}, "Page Down"},
    {0x23, {XKB_KEY_End}, "End"},
    {0x24, {XKB_KEY_Home}, "Home"},
    {0x25, {XKB_KEY_Left}, "Left"},
    {0x26, {XKB_KEY_Up}, "Up"},
    {0x27, {XKB_KEY_Right}, "Right"},
    {0x28, {XKB_KEY_Down}, "Down"},
    {0x2C, {XKB_KEY_Print}, "Print Screen"},
    {0x2D, {XKB_KEY_Insert}, "Insert"},
    {0x2E, {XKB_KEY_Delete}, "Delete"},
    {0x5B, {XKB_KEY_Super_L}, "Left Windows"},
    {0x5C, {XKB_KEY_Super_R}, "Right Windows"},
    {0x5D, {XKB_KEY_Menu}, "Application"},
    {0x60, {XKB_KEY_KP_0, XKB_KEY_KP_Insert}, "Num 0"},
    {0x61, {XKB_KEY_KP_1, XKB_KEY_KP_End}, "Num 1"},
    {0x62, {XKB_KEY_KP_2, XKB_KEY_KP_Down}, "Num 2"},
    {0x63, {XKB_KEY_KP_3, XKB_KEY_KP_Next}, "Num 3"},
    {0x64, {XKB_KEY_KP_4, XKB_KEY_KP_Left}, "Num 4"},
    {0x65, {XKB_KEY_KP_5}, "Num 5"},
    {0x66, {XKB_KEY_KP_6, XKB_KEY_KP_Right}, "Num 6"},
    {0x67, {XKB_KEY_KP_7, XKB_KEY_KP_Home}, "Num 7"},
    {0x68, {XKB_KEY_KP_8, XKB_KEY_KP_Up}, "Num 8"},
    {0x69, {XKB_KEY_KP_9, XKB_KEY_KP_Prior}, "Num 9"},
    {0x6A, {XKB_KEY_KP_Multiply}, "Num *"},
    {0x6B, {XKB_KEY_KP_Add}, "Num +"},
    {0x6C, {XKB_KEY_KP_Separator}, "Num ,"},
    {0x6D, {XKB_KEY_KP_Subtract}, "Num -"},
    {0x6E, {XKB_KEY_KP_Decimal, XKB_KEY_KP_Delete}, "Num Del"},
    {0x6F, {XKB_KEY_KP_Divide}, "Num /"},
    {0x90, {XKB_KEY_Num_Lock}, "Num Lock"},
    {0x91, {XKB_KEY_Scroll_Lock}, "Scroll Lock"},
};

// Character keys: the virtual key of the key that types the keysym unshifted on a
// US English layout. Other layouts find the same keysyms on whichever key has them.
constexpr Key characterKeys[] = {
    {0xBA, {XKB_KEY_semicolon}, nullptr},
    {0xBB, {XKB_KEY_equal}, nullptr},
    {0xBC, {XKB_KEY_comma}, nullptr},
    {0xBD, {XKB_KEY_minus}, nullptr},
    {0xBE, {XKB_KEY_period}, nullptr},
    {0xBF, {XKB_KEY_slash}, nullptr},
    {0xC0, {XKB_KEY_grave}, nullptr},
    {0xDB, {XKB_KEY_bracketleft}, nullptr},
    {0xDC, {XKB_KEY_backslash}, nullptr},
    {0xDD, {XKB_KEY_bracketright}, nullptr},
    {0xDE, {XKB_KEY_apostrophe}, nullptr},
    {0xE2, {XKB_KEY_less}, nullptr},
};

// F1 to F24 take 24 consecutive codes from here, matched one to one with the consecutive keysyms
// from XKB_KEY_F1.
constexpr quint16 firstFunctionKey = 0x70;  // F1 .. F24
constexpr int functionKeyCount = 24;

const Key* tableEntry(quint16 virtualKey)
{
    // This is a linear search that returns the first entry with the virtual key.
    for (const std::span<const Key> table : {std::span<const Key>(namedKeys), std::span<const Key>(characterKeys)}) {
        for (const Key& key : table) {
            if (key.virtualKey == virtualKey)
                return &key;
        }
    }
    return nullptr;
}

}  // namespace

QList<quint32> keysymsOf(quint16 virtualKey)
{
    // Digit and letter keys use their ASCII code as the virtual key, and letters give the
    // lowercase keysym. For example, 'C' (0x43) gives XKB_KEY_a + 2, which is XKB_KEY_c.
    if (virtualKey >= '0' && virtualKey <= '9')
        return {XKB_KEY_0 + quint32(virtualKey - '0')};
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return {XKB_KEY_a + quint32(virtualKey - 'A')};
    if (virtualKey >= firstFunctionKey && virtualKey < firstFunctionKey + functionKeyCount)
        return {XKB_KEY_F1 + quint32(virtualKey - firstFunctionKey)};
    // A code found in no range and no table gives an empty list.
    QList<quint32> keysyms;
    if (const Key* key = tableEntry(virtualKey)) {
        for (const quint32 keysym : key->keysyms) {
            if (keysym != 0)
                keysyms.append(keysym);
        }
    }
    return keysyms;
}

quint16 virtualKeyOf(quint32 keysym)
{
    // Uppercase letter keysyms are outside this range, and no table lists them, so they give 0.
    if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9)
        return quint16('0' + (keysym - XKB_KEY_0));
    if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z)
        return quint16('A' + (keysym - XKB_KEY_a));
    if (keysym >= XKB_KEY_F1 && keysym < XKB_KEY_F1 + functionKeyCount)
        return quint16(firstFunctionKey + (keysym - XKB_KEY_F1));
    // Every keysym of an entry counts, so both XKB_KEY_KP_7 and XKB_KEY_KP_Home give 0x67.
    for (const std::span<const Key> table : {std::span<const Key>(namedKeys), std::span<const Key>(characterKeys)}) {
        for (const Key& key : table) {
            for (const quint32 candidate : key.keysyms) {
                if (candidate == keysym)
                    return key.virtualKey;
            }
        }
    }
    // 0 means that no virtual key types the keysym.
    return 0;
}

QString keyName(quint16 virtualKey)
{
    if (virtualKey >= firstFunctionKey && virtualKey < firstFunctionKey + functionKeyCount)
        return u'F' + QString::number(virtualKey - firstFunctionKey + 1);
    if (const Key* key = tableEntry(virtualKey); key && key->name)
        return QString::fromLatin1(key->name);
    // This is reached for digits, letters and the character keys. For example, 0x41 gives
    // XKB_KEY_a, then 'a', then "A", and 0xBA gives ";".
    const QList<quint32> keysyms = keysymsOf(virtualKey);
    if (keysyms.isEmpty())
        return {};
    const char32_t character = xkb_keysym_to_utf32(keysyms.first());
    return QString::fromUcs4(&character, 1).toUpper();
}

}  // namespace platform::virtualkeys
