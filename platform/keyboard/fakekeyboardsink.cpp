/*
 * Tests install this sink for as long as it lives: the constructor starts the clock and installs
 * it program-wide, and the destructor puts nullptr back, so destroying one fake restores the
 * desktop's sink, not an earlier fake. send keeps each batch with its elapsed time and flips Caps
 * Lock's toggled bit on each Caps Lock press. keyScan and keyState answer from the public layout
 * and keyStates tables, which a test may edit.
 */
#include "platform/keyboard/fakekeyboardsink.h"

namespace platform {

// layout is filled in the member initializer, before setKeyboardSink runs in the body, so a lookup
// through the program-wide sink never finds the table empty.
FakeKeyboardSink::FakeKeyboardSink() : layout(usLayout())
{
    clock_.start();
    setKeyboardSink(this);
}

FakeKeyboardSink::~FakeKeyboardSink()
{
    setKeyboardSink(nullptr);
}

void FakeKeyboardSink::send(const InputBatch& batch)
{
    // The time is read once per batch, so all of a batch's records share it.
    batches.append({batch, clock_.elapsed()});
    for (const InputRecord& record : batch) {
        // Only a virtual-key press toggles; a Unicode record carries a code unit, and a release
        // changes nothing. Example: a press and release of Caps Lock turn the bit from 0 to 1, and
        // a second pair turns it back to 0.
        const bool capsLockPress = record.virtualKey == VK_CAPITAL && !(record.flags & InputRecord::Unicode)
                                   && !(record.flags & InputRecord::KeyUp);
        if (capsLockPress)
            keyStates[VK_CAPITAL] ^= KeyStateToggled;
    }
}

std::optional<quint16> FakeKeyboardSink::keyScan(char16_t character)
{
    const auto found = layout.constFind(character);
    if (found == layout.cend())
        return std::nullopt;
    return *found;
}

quint16 FakeKeyboardSink::keyState(quint16 virtualKey)
{
    // A key that was never toggled gives 0.
    return keyStates.value(virtualKey);
}

QHash<char16_t, quint16> FakeKeyboardSink::usLayout()
{
    QHash<char16_t, quint16> keys;
    for (char16_t letter = u'a'; letter <= u'z'; ++letter) {
        // A letter's virtual key is its uppercase ASCII code: 'q' answers 'Q', and 'Q' answers
        // KeyScanShift | 'Q'.
        const quint16 key = quint16(letter - u'a' + 'A');
        keys.insert(letter, key);
        keys.insert(char16_t(key), KeyScanShift | key);
    }
    // Indexed by digit: shiftedDigits[1] is '!', so '!' answers KeyScanShift | '1'.
    const char16_t shiftedDigits[] = u")!@#$%^&*(";
    for (int digit = 0; digit < 10; ++digit) {
        keys.insert(char16_t(u'0' + digit), quint16('0' + digit));
        keys.insert(shiftedDigits[digit], KeyScanShift | quint16('0' + digit));
    }
    // The punctuation keys: unshifted character, shifted character, virtual key.
    const struct {
        char16_t plain, shifted;
        quint16 key;
    } punctuation[] = {
        {u';', u':', 0xBA}, {u'=', u'+', 0xBB}, {u',', u'<', 0xBC}, {u'-', u'_', 0xBD},
        {u'.', u'>', 0xBE}, {u'/', u'?', 0xBF}, {u'`', u'~', 0xC0}, {u'[', u'{', 0xDB},
        {u'\\', u'|', 0xDC}, {u']', u'}', 0xDD}, {u'\'', u'"', 0xDE},
    };
    for (const auto& key : punctuation) {
        keys.insert(key.plain, key.key);
        keys.insert(key.shifted, KeyScanShift | key.key);
    }
    keys.insert(u' ', 0x20);
    keys.insert(u'\t', 0x09);
    keys.insert(u'\r', VK_RETURN);
    keys.insert(u'\b', 0x08);
    return keys;
}

}  // namespace platform
