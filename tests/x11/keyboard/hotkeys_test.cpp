/*
 * Runs the keyboard driver program against a test X server to check global hotkeys. Each test
 * sends register or unregister commands as JSON, presses keys inside the server with xdotool, and
 * reads the driver's answers and its reported presses. The fixture starts a fresh server and
 * driver for every test, and SetUp stops a test early when either failed to start.
 */
#include "tests/x11/keyboard/keyboardprograms.h"

#include <gtest/gtest.h>

using namespace x11test;

namespace {

// The combined value is 0xC056, so the driver answers "registered 49238"; the tests press it as
// ctrl+alt+v.
constexpr quint16 ctrlAltV = 0x4000 | 0x8000 | 'V';
constexpr quint16 ctrlAltB = 0x4000 | 0x8000 | 'B';

// Builds the one-key object {"register": hotkey}, which command() sends as one compact JSON line.
QJsonObject registering(quint16 hotkey)
{
    return {{QStringLiteral("register"), hotkey}};
}

class Hotkeys : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.running());
        ASSERT_TRUE(driver.started());
    }

    // True when server.run returns a value for the xdotool key run.
    bool press(const char* keys)
    {
        return server.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(keys)}).has_value();
    }

    // server is declared before driver, so it is built first and destroyed last; the driver is
    // started with its environment.
    XServer server;
    KeyboardDriver driver{server};
};

TEST_F(Hotkeys, FiresOncePerPress)
{
    ASSERT_EQ(driver.command(registering(ctrlAltV)), QStringLiteral("registered %1").arg(ctrlAltV));
    // waitForPresses only checks for at least count presses, so each round shows that a press
    // arrived, and the exact total is checked at the end.
    for (int count = 1; count <= 3; ++count) {
        ASSERT_TRUE(press("ctrl+alt+v"));
        ASSERT_TRUE(driver.waitForPresses(ctrlAltV, count));
    }
    // A press of the key alone, and one with other modifiers, is not the hotkey;
    // the next hotkey press shows that they have been seen by then.
    ASSERT_TRUE(press("v"));
    ASSERT_TRUE(press("ctrl+shift+alt+v"));
    ASSERT_TRUE(press("ctrl+alt+v"));
    ASSERT_TRUE(driver.waitForPresses(ctrlAltV, 4));
    // Exactly 4: the plain v press and the ctrl+shift+alt+v press added none, and no press was
    // reported twice.
    EXPECT_EQ(driver.presses(ctrlAltV), 4);
}

TEST_F(Hotkeys, FiresWithNumLockAndCapsLockOn)
{
    ASSERT_EQ(driver.command(registering(ctrlAltV)), QStringLiteral("registered %1").arg(ctrlAltV));
    // Both lock keys are toggled on first, and the hotkey press must still be reported with them
    // on.
    ASSERT_TRUE(press("Num_Lock"));
    ASSERT_TRUE(press("Caps_Lock"));
    ASSERT_TRUE(press("ctrl+alt+v"));
    EXPECT_TRUE(driver.waitForPresses(ctrlAltV, 1));
}

TEST_F(Hotkeys, KeyHeldByAnotherProgramIsNotRegistered)
{
    // A second driver process on the same server takes the hotkey first, so the fixture's driver
    // must be refused.
    KeyboardDriver other(server);
    ASSERT_EQ(other.command(registering(ctrlAltV)), QStringLiteral("registered %1").arg(ctrlAltV));
    EXPECT_EQ(driver.command(registering(ctrlAltV)), QStringLiteral("not registered %1").arg(ctrlAltV));
}

TEST_F(Hotkeys, SameHotkeyTwiceIsNotRegisteredTheSecondTime)
{
    ASSERT_EQ(driver.command(registering(ctrlAltV)), QStringLiteral("registered %1").arg(ctrlAltV));
    EXPECT_EQ(driver.command(registering(ctrlAltV)), QStringLiteral("not registered %1").arg(ctrlAltV));
}

TEST_F(Hotkeys, UnregisteringStopsItAndFreesTheKey)
{
    ASSERT_EQ(driver.command(registering(ctrlAltV)), QStringLiteral("registered %1").arg(ctrlAltV));
    ASSERT_EQ(driver.command(registering(ctrlAltB)), QStringLiteral("registered %1").arg(ctrlAltB));
    // The driver answers "unregistered" without any success flag, so this only shows that the
    // command was carried out.
    ASSERT_EQ(driver.command({{QStringLiteral("unregister"), ctrlAltV}}), QStringLiteral("unregistered %1").arg(ctrlAltV));

    // Key events arrive in order: once the press of the other hotkey is reported,
    // a report of the first one would have come before it.
    ASSERT_TRUE(press("ctrl+alt+v"));
    ASSERT_TRUE(press("ctrl+alt+b"));
    ASSERT_TRUE(driver.waitForPresses(ctrlAltB, 1));
    EXPECT_EQ(driver.presses(ctrlAltV), 0);

    // A new process can register ctrl+alt+v, which shows that unregistering released the key on
    // the server.
    KeyboardDriver other(server);
    EXPECT_EQ(other.command(registering(ctrlAltV)), QStringLiteral("registered %1").arg(ctrlAltV));
}

}  // namespace
