/*
 * Checks that hotkeyText names a packed hotkey value. Going by the cases, the low byte is the key,
 * and the bits 0x4000, 0x2000, 0x8000 and 0x1000 add Ctrl, Shift, Alt and Win, always named in
 * that order.
 */
#include "platform/hotkeys/globalhotkeys.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    quint16 hotkey;
    const char* text;
};

// Lets gtest name a failing case by its hotkey value in hex.
void PrintTo(const TextCase& testCase, std::ostream* out)
{
    *out << "0x" << std::hex << testCase.hotkey;
}

class HotkeyText : public testing::TestWithParam<TextCase> {};

TEST_P(HotkeyText, NamesModifiersInFixedOrderThenTheKey)
{
    EXPECT_EQ(platform::hotkeyText(GetParam().hotkey), QString::fromUtf8(GetParam().text));
}

// A key without a name, as in 0x4007, leaves only the modifiers and the trailing plus sign.
INSTANTIATE_TEST_SUITE_P(Values, HotkeyText,
                         testing::Values(TextCase{0x4056, "Ctrl+V"}, TextCase{0xC056, "Ctrl+Alt+V"},
                                         TextCase{0xF00D, "Ctrl+Shift+Alt+Win+Enter"},
                                         TextCase{0xA070, "Shift+Alt+F1"}, TextCase{0x1087, "Win+F24"},
                                         TextCase{0x606B, "Ctrl+Shift+Num +"}, TextCase{0x4022, "Ctrl+Page Down"},
                                         TextCase{0x20BC, "Shift+,"}, TextCase{0x4031, "Ctrl+1"},
                                         TextCase{0x0020, "Space"}, TextCase{0x4007, "Ctrl+"}));

TEST(GlobalHotkeys, NothingIsRegisteredWithoutAnXServer)
{
    platform::GlobalHotkeys hotkeys;
    // Expects registration of Ctrl+Alt+V to report failure in the test environment.
    EXPECT_FALSE(hotkeys.registerHotkey(0xC056));
}

}  // namespace
