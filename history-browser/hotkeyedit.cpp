/*
 * Converts between Qt key combinations and a hotkey value whose low byte is a virtual-key code and
 * whose higher bits are the platform's Shift, Ctrl and Alt flags. A key-sequence field uses these
 * conversions to hold one accepted combination. Letters and digits keep their code, while keypad
 * digits and F1 to F24 map by offset. All other keys go through a table matched on key and keypad
 * flag. THotKey filters presses in keyPressEvent, TakeFirstChord stores the value and trims the
 * field after each change, and SetHotKey loads a value with signals blocked.
 */
#include "history-browser/hotkeyedit.h"

#include "platform/hotkeys/globalhotkeys.h"

#include <QHash>
#include <QKeyEvent>

#include <algorithm>
#include <iterator>

namespace {

// One table row: the Qt key, whether it is the keypad variant, and its virtual-key code. Minus,
// Period and Slash appear once for each keyboard, and Return and Enter share one code.
struct KeyPair {
    Qt::Key key;
    bool keypad;
    quint16 virtualKey;
};

// The keys that are no letter, digit or function key.
constexpr KeyPair namedKeys[] = {
    {Qt::Key_Backspace, false, 0x08}, {Qt::Key_Tab, false, 0x09},       {Qt::Key_Return, false, 0x0D},
    {Qt::Key_Enter, true, 0x0D},      {Qt::Key_Pause, false, 0x13},     {Qt::Key_Escape, false, 0x1B},
    {Qt::Key_Space, false, 0x20},     {Qt::Key_PageUp, false, 0x21},    {Qt::Key_PageDown, false, 0x22},
    {Qt::Key_End, false, 0x23},       {Qt::Key_Home, false, 0x24},      {Qt::Key_Left, false, 0x25},
    {Qt::Key_Up, false, 0x26},        {Qt::Key_Right, false, 0x27},     {Qt::Key_Down, false, 0x28},
    {Qt::Key_Print, false, 0x2C},     {Qt::Key_Insert, false, 0x2D},    {Qt::Key_Delete, false, 0x2E},
    {Qt::Key_Asterisk, true, 0x6A},   {Qt::Key_Plus, true, 0x6B},       {Qt::Key_Minus, true, 0x6D},
    {Qt::Key_Period, true, 0x6E},     {Qt::Key_Slash, true, 0x6F},      {Qt::Key_Semicolon, false, 0xBA},
    {Qt::Key_Equal, false, 0xBB},     {Qt::Key_Comma, false, 0xBC},     {Qt::Key_Minus, false, 0xBD},
    {Qt::Key_Period, false, 0xBE},    {Qt::Key_Slash, false, 0xBF},     {Qt::Key_QuoteLeft, false, 0xC0},
    {Qt::Key_BracketLeft, false, 0xDB}, {Qt::Key_Backslash, false, 0xDC}, {Qt::Key_BracketRight, false, 0xDD},
    {Qt::Key_Apostrophe, false, 0xDE},
};

constexpr quint16 keypadZero = 0x60;
constexpr quint16 functionKeyOne = 0x70;
constexpr int functionKeyCount = 24;

// The keys besides F1 to F24 that may be a hotkey alone: no program types them or
// edits with them. Insert is left out: editors switch their mode with it and paste
// and copy with it and Shift or Ctrl.
constexpr quint16 pauseKey = 0x13;
constexpr quint16 printKey = 0x2C;
constexpr quint16 keysTakenAlone[] = {pauseKey, printKey};

// Examples: keypad 5 gives keypadZero + 5; Qt::Key_A gives its own value; F3 gives functionKeyOne
// + 2. A key with no mapping gives no value.
std::optional<quint16> virtualKeyOf(Qt::Key key, bool keypad)
{
    // Qt's digit and letter key values are their ASCII codes, and those codes are used unchanged.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return quint16(keypad ? keypadZero + (key - Qt::Key_0) : key);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return quint16(key);
    // Keys from F25 up fall through to the table and get no code.
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + functionKeyCount)
        return quint16(functionKeyOne + (key - Qt::Key_F1));
    // The keypad flag must match, so keypad Minus and main-keyboard Minus get different codes.
    for (const KeyPair& pair : namedKeys) {
        if (pair.key == key && pair.keypad == keypad)
            return pair.virtualKey;
    }
    return std::nullopt;
}

std::optional<QKeyCombination> keyOf(quint16 virtualKey)
{
    if (virtualKey >= 0x30 && virtualKey <= 0x39)
        return QKeyCombination(Qt::Key(virtualKey));
    if (virtualKey >= 0x41 && virtualKey <= 0x5A)
        return QKeyCombination(Qt::Key(virtualKey));
    // Keypad digits come back with KeypadModifier, so a round trip keeps them on the keypad.
    if (virtualKey >= keypadZero && virtualKey <= keypadZero + 9)
        return QKeyCombination(Qt::KeypadModifier, Qt::Key(Qt::Key_0 + (virtualKey - keypadZero)));
    if (virtualKey >= functionKeyOne && virtualKey < functionKeyOne + functionKeyCount)
        return QKeyCombination(Qt::Key(Qt::Key_F1 + (virtualKey - functionKeyOne)));
    for (const KeyPair& pair : namedKeys) {
        // Return stands for both Enter keys; its main-keyboard key comes first.
        if (pair.virtualKey == virtualKey)
            return QKeyCombination(pair.keypad ? Qt::KeypadModifier : Qt::NoModifier, pair.key);
    }
    return std::nullopt;
}

}  // namespace

std::optional<quint16> HotkeyOfKeyCombination(QKeyCombination combination)
{
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    // The keypad flag only chooses the code; it is not stored as a bit, because the code itself
    // tells keypad keys apart.
    const auto virtualKey = virtualKeyOf(combination.key(), modifiers.testFlag(Qt::KeypadModifier));
    if (!virtualKey)
        return std::nullopt;
    quint16 hotkey = *virtualKey;
    // Meta has no bit and is dropped. Example: Ctrl+Shift+F5 gives functionKeyOne + 4 with the
    // Shift and Ctrl bits set.
    if (modifiers.testFlag(Qt::ShiftModifier))
        hotkey |= platform::HotkeyShift;
    if (modifiers.testFlag(Qt::ControlModifier))
        hotkey |= platform::HotkeyCtrl;
    if (modifiers.testFlag(Qt::AltModifier))
        hotkey |= platform::HotkeyAlt;
    return hotkey;
}

std::optional<QKeyCombination> KeyCombinationOfHotkey(quint16 hotkey)
{
    // Only the low byte names the key; the modifier bits are read separately below.
    const auto key = keyOf(hotkey & 0xFF);
    if (!key)
        return std::nullopt;
    // Starts from the key's own modifiers, so a keypad code keeps its KeypadModifier.
    Qt::KeyboardModifiers modifiers = key->keyboardModifiers();
    if (hotkey & platform::HotkeyShift)
        modifiers |= Qt::ShiftModifier;
    if (hotkey & platform::HotkeyCtrl)
        modifiers |= Qt::ControlModifier;
    if (hotkey & platform::HotkeyAlt)
        modifiers |= Qt::AltModifier;
    return QKeyCombination(modifiers, key->key());
}

// Any key with Ctrl or Alt is accepted. Without them, only F1 to F24, Pause and Print are
// accepted, with or without Shift: Shift+A is refused and Shift+F2 accepted. A zero low byte is
// refused, so 0 means no hotkey.
bool IsAcceptedHotkey(quint16 hotkey)
{
    const quint16 virtualKey = hotkey & 0xFF;
    if (virtualKey == 0)
        return false;
    if (hotkey & (platform::HotkeyCtrl | platform::HotkeyAlt))
        return true;
    if (virtualKey >= functionKeyOne && virtualKey < functionKeyOne + functionKeyCount)
        return true;
    return std::find(std::begin(keysTakenAlone), std::end(keysTakenAlone), virtualKey) != std::end(keysTakenAlone);
}

THotKey::THotKey(QWidget* parent) : QKeySequenceEdit(parent)
{
    // Every change of the sequence goes through TakeFirstChord, which keeps hotKey_ in step with
    // the field.
    connect(this, &QKeySequenceEdit::keySequenceChanged, this, &THotKey::TakeFirstChord);
}

void THotKey::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // KeypadModifier is masked out, so the keypad Delete key alone also clears the field.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && modifiers == Qt::NoModifier) {
        clear();
        return;
    }
    // A modifier alone is no combination yet: the field would otherwise start a new
    // one and forget what it holds before the key decides.
    const bool modifierOnly = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt
                              || key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_unknown;
    const auto hotkey = modifierOnly ? std::nullopt : HotkeyOfKeyCombination(event->keyCombination());
    // The press is accepted without passing it on, so the field ignores it and keeps what it
    // holds.
    if (!hotkey || !IsAcceptedHotkey(*hotkey)) {
        event->accept();
        return;
    }
    QKeySequenceEdit::keyPressEvent(event);
}

void THotKey::SetHotKey(quint16 hotkey)
{
    // A value that is refused or cannot be mapped is stored as 0 and shows an empty field.
    const auto combination = IsAcceptedHotkey(hotkey) ? KeyCombinationOfHotkey(hotkey) : std::nullopt;
    hotKey_ = combination ? hotkey : 0;
    // The value stays as it was given, bits the field does not show included.
    const QSignalBlocker quiet(this);
    setKeySequence(combination ? QKeySequence(*combination) : QKeySequence());
}

void THotKey::TakeFirstChord()
{
    const QKeySequence sequence = keySequence();
    if (sequence.isEmpty()) {
        hotKey_ = 0;
        return;
    }
    // Only the first chord is judged; a refused one empties the field.
    const auto hotkey = HotkeyOfKeyCombination(sequence[0]);
    if (!hotkey || !IsAcceptedHotkey(*hotkey)) {
        clear();
        return;
    }
    hotKey_ = *hotkey;
    // The field holds one combination, as the system's hotkey field does.
    if (sequence.count() > 1) {
        // Signals are blocked so the trimming does not enter this method again.
        const QSignalBlocker quiet(this);
        setKeySequence(QKeySequence(sequence[0]));
    }
}
