#include "platform/keyboard/x11keyboardmap.h"

#include "platform/keyboard/keyboardinput.h"
#include "platform/keyboard/virtualkeys.h"
#include "platform/x11/xcbconnection.h"

// The extension's header names a field "explicit"; keep it from meeting the keyword.
#define explicit explicit_field
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <tuple>

namespace platform {

namespace {

bool isKeypadKeysym(xcb_keysym_t keysym)
{
    return keysym >= XKB_KEY_KP_Space && keysym <= XKB_KEY_KP_Equal;
}

// The keyboard group in force and whether Caps Lock is locked on; the defaults
// when the server has no keyboard extension.
std::pair<int, bool> keyboardState(xcb_connection_t* c)
{
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(c, &xcb_xkb_id);
    if (!xkb || !xkb->present)
        return {0, false};
    x11::Reply<xcb_xkb_get_state_reply_t> state(
        xcb_xkb_get_state_reply(c, xcb_xkb_get_state(c, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    if (!state)
        return {0, false};
    return {state->group, (state->lockedMods & XCB_MOD_MASK_LOCK) != 0};
}

}  // namespace

std::optional<X11KeyboardMap> X11KeyboardMap::read(xcb_connection_t* c)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    X11KeyboardMap map;
    map.minKeycode_ = setup->min_keycode;
    map.keycodeCount_ = setup->max_keycode - setup->min_keycode + 1;
    const auto mappingCookie = xcb_get_keyboard_mapping(c, setup->min_keycode, quint8(map.keycodeCount_));
    const auto modifierCookie = xcb_get_modifier_mapping(c);
    x11::Reply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(c, mappingCookie, nullptr));
    x11::Reply<xcb_get_modifier_mapping_reply_t> modifiers(xcb_get_modifier_mapping_reply(c, modifierCookie, nullptr));
    if (!mapping || !modifiers || mapping->keysyms_per_keycode == 0)
        return std::nullopt;

    map.keysymsPerKeycode_ = mapping->keysyms_per_keycode;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    map.keysyms_.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(mapping.get()));
    map.keycodesPerModifier_ = modifiers->keycodes_per_modifier;
    const xcb_keycode_t* modifierKeycodes = xcb_get_modifier_mapping_keycodes(modifiers.get());
    map.modifierKeycodes_.assign(modifierKeycodes,
                                 modifierKeycodes + xcb_get_modifier_mapping_keycodes_length(modifiers.get()));
    std::tie(map.group_, map.capsLockOn_) = keyboardState(c);

    for (int index = 0; index < map.keycodeCount_; ++index) {
        const xcb_keycode_t keycode = xcb_keycode_t(map.minKeycode_ + index);
        bool hasKeysym = false;
        for (int column = 0; column < map.keysymsPerKeycode_; ++column)
            hasKeysym = hasKeysym || map.keysym(keycode, column) != XCB_NO_SYMBOL;
        const bool modifier = std::find(map.modifierKeycodes_.begin(), map.modifierKeycodes_.end(), keycode)
                              != map.modifierKeycodes_.end();
        if (!hasKeysym && !modifier)
            map.spare_.append(keycode);
    }
    map.indexCharacters();
    return map;
}

xcb_keysym_t X11KeyboardMap::keysym(xcb_keycode_t keycode, int column) const
{
    const int index = keycode - minKeycode_;
    if (index < 0 || index >= keycodeCount_ || column >= keysymsPerKeycode_)
        return XCB_NO_SYMBOL;
    return keysyms_[size_t(index) * size_t(keysymsPerKeycode_) + size_t(column)];
}

// A key stands for the virtual key of the keysym it types unshifted in the first
// group, so that the answers of keyScan lead back to the same key.
quint16 X11KeyboardMap::virtualKeyOfKey(xcb_keycode_t keycode) const
{
    return virtualkeys::virtualKeyOf(keysym(keycode, 0));
}

QList<xcb_keycode_t> X11KeyboardMap::keycodesOf(quint16 virtualKey) const
{
    QList<xcb_keycode_t> keycodes;
    for (const quint32 wanted : virtualkeys::keysymsOf(virtualKey)) {
        for (int index = 0; index < keycodeCount_; ++index) {
            const xcb_keycode_t keycode = xcb_keycode_t(minKeycode_ + index);
            if (keysym(keycode, 0) == wanted && !keycodes.contains(keycode))
                keycodes.append(keycode);
        }
    }
    return keycodes;
}

xcb_keycode_t X11KeyboardMap::keycodeOf(quint16 virtualKey) const
{
    const QList<xcb_keycode_t> keycodes = keycodesOf(virtualKey);
    return keycodes.isEmpty() ? xcb_keycode_t(0) : keycodes.first();
}

// The core map holds the first two levels of the first group in columns 0 and 1 and
// those of the second group in columns 2 and 3; further groups and the levels that
// need AltGr are not reachable with Shift alone, so their characters have no key here.
void X11KeyboardMap::indexCharacters()
{
    if (group_ > 1)
        return;
    for (const int level : {0, 1}) {
        const int column = 2 * group_ + level;
        for (int index = 0; index < keycodeCount_; ++index) {
            const xcb_keycode_t keycode = xcb_keycode_t(minKeycode_ + index);
            const xcb_keysym_t symbol = keysym(keycode, column);
            const quint16 virtualKey = virtualKeyOfKey(keycode);
            if (symbol == XCB_NO_SYMBOL || isKeypadKeysym(symbol) || virtualKey == 0)
                continue;
            const char32_t character = xkb_keysym_to_utf32(symbol);
            if (character != 0 && !characters_.contains(character))
                characters_.insert(character, quint16(virtualKey | (level == 1 ? KeyScanShift : 0)));
        }
    }
}

std::optional<quint16> X11KeyboardMap::keyScan(char32_t character) const
{
    const auto found = characters_.constFind(character);
    if (found != characters_.cend())
        return *found;
    // Keyboard layouts give a line feed to Ctrl with the Return key.
    if (character == 0x0A) {
        if (const auto key = keyScan(0x0D))
            return quint16(*key | KeyScanCtrl);
    }
    // A control character without a key of its own is what Ctrl makes of the key
    // of the character 64 places above it (Ctrl+A gives 1).
    if (character >= 1 && character < 0x20) {
        const char32_t base = character >= 1 && character <= 26 ? U'a' + character - 1 : character + 0x40;
        if (const auto key = keyScan(base))
            return quint16(*key | KeyScanCtrl);
    }
    return std::nullopt;
}

quint16 X11KeyboardMap::modifierMaskOf(quint32 wanted) const
{
    for (int row = 0; row < 8; ++row) {
        for (int slot = 0; slot < keycodesPerModifier_; ++slot) {
            const xcb_keycode_t keycode = modifierKeycodes_[size_t(row * keycodesPerModifier_ + slot)];
            for (int column = 0; keycode != 0 && column < keysymsPerKeycode_; ++column) {
                if (keysym(keycode, column) == wanted)
                    return quint16(1u << row);
            }
        }
    }
    return 0;
}

}  // namespace platform
