/*
 * Builds the keyboard and pause records the tests compare against through the same
 * TSendInputHelper::GetKeyboardInput the code under test uses, and lets gtest print a record as a
 * one-line key event.
 */
#pragma once

// Short names for the records the tests expect, and a readable print of them.

#include "common/sendinputhelper.h"

#include <ostream>

namespace platform {

// A Unicode record is shown by the UTF-16 unit it carries in scanCode, any other record by its
// virtual key; std::dec is restored so that later numbers print in decimal.
inline void PrintTo(const InputRecord& record, std::ostream* out)
{
    if (record.type == InputRecord::Delay) {
        *out << "pause " << record.time << " ms";
        return;
    }
    const bool up = record.flags & InputRecord::KeyUp;
    if (record.flags & InputRecord::Unicode)
        *out << "unicode U+" << std::hex << record.scanCode << std::dec;
    else
        *out << "key 0x" << std::hex << record.virtualKey << std::dec;
    *out << (up ? " up" : " down");
    // Anything other than a plain keyboard record with at most KeyUp and Unicode set adds its raw
    // fields, so a mismatch in type, flags, time or extraInfo still shows in the failure message.
    if (record.type != InputRecord::Keyboard || (record.flags & ~(InputRecord::KeyUp | InputRecord::Unicode))
        || record.time != 0 || record.extraInfo != 0)
        *out << " (type " << record.type << ", flags " << record.flags << ", time " << record.time << ")";
}

}  // namespace platform

namespace records {

inline platform::InputRecord down(quint16 virtualKey)
{
    return TSendInputHelper::GetKeyboardInput(virtualKey, 0, 0, 0);
}

inline platform::InputRecord up(quint16 virtualKey)
{
    return TSendInputHelper::GetKeyboardInput(virtualKey, 0, platform::InputRecord::KeyUp, 0);
}

inline platform::InputRecord unicodeDown(char16_t unit)
{
    // Unicode records have no virtual key; the UTF-16 unit goes where the scan code goes.
    return TSendInputHelper::GetKeyboardInput(0, unit, platform::InputRecord::Unicode, 0);
}

inline platform::InputRecord unicodeUp(char16_t unit)
{
    return TSendInputHelper::GetKeyboardInput(0, unit, platform::InputRecord::Unicode | platform::InputRecord::KeyUp, 0);
}

inline platform::InputRecord pause(quint32 milliseconds)
{
    // Only type and time are set and every other field keeps its default, so a queued delay has to
    // produce exactly this record to compare equal.
    platform::InputRecord marker;
    marker.type = platform::InputRecord::Delay;
    marker.time = milliseconds;
    return marker;
}

constexpr quint16 shift = platform::VK_SHIFT;
constexpr quint16 ctrl = platform::VK_CONTROL;
constexpr quint16 alt = platform::VK_MENU;
constexpr quint16 win = platform::VK_LWIN;
constexpr quint16 capsLock = platform::VK_CAPITAL;
constexpr quint16 enter = platform::VK_RETURN;

}  // namespace records
