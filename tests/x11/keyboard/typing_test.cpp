/*
 * Checks, on a test's own X server, that text sent through the keyboard driver reaches the focused
 * target window unchanged. The Typing fixture builds the server, a target window and the driver in
 * member order, and SetUp ends a test early unless all three are up and the target holds the
 * focus. Each test gives the driver a JSON command (type, paste, front or keys), compares its
 * answer line, then reads back what the target reported with waitForText. xdotool and xclip run on
 * the same server to press plain keys, unmap a window and own the clipboard.
 */
#include "tests/x11/keyboard/keyboardprograms.h"

#include "tests/support/testfiles.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace x11test;

namespace {

class Typing : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.running());
        // The first report of the target appears only once its field has the focus, so keys sent
        // after this point have a window to go to.
        ASSERT_TRUE(target.waitReady());
        ASSERT_TRUE(driver.started());
    }

    // Declared before target and driver, so it is built first and destroyed last; both of them
    // take it by reference in their initializers.
    XServer server;
    TargetWindow target{server, QStringLiteral("Keyboard Target")};
    KeyboardDriver driver{server};
};

// One row of the parameterized test: the lines handed to the driver, and whether Caps Lock is
// switched on with xdotool before they are typed.
struct TypingCase {
    const char* name;
    QStringList lines;
    bool capsLock;
};

// gtest uses PrintTo to show a parameter in its messages; printing only the name keeps the
// QStringList out of them.
void PrintTo(const TypingCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class TypedText : public Typing, public testing::WithParamInterface<TypingCase> {};

TEST_P(TypedText, ArrivesExactlyAndCapsLockStaysAsItWas)
{
    const TypingCase& testCase = GetParam();
    if (testCase.capsLock) {
        ASSERT_TRUE(server.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Caps_Lock")}));
    }

    // The answer is a std::optional<QString>, so a driver that gives no answer line fails this
    // comparison as well as a wrong one.
    ASSERT_EQ(driver.type(testCase.lines), QStringLiteral("typed"));
    // The field holds the lines with a newline between them, so ThreeLines expects "First line\n
    // Zweite Zeile: Maß\nthird ~ {3}" and the driver must type the line breaks.
    const QString expected = testCase.lines.join(u'\n');
    EXPECT_TRUE(target.waitForText(expected)) << target.text().toStdString();

    // A plain press of the A key shows whether Caps Lock is on now.
    ASSERT_TRUE(server.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("a")}));
    // xdotool's plain A press comes out as "A" only while Caps Lock is on; if typing had toggled
    // it, LettersWithCapsLock would end in "Aba" instead of "AbA".
    const QString letter = testCase.capsLock ? QStringLiteral("A") : QStringLiteral("a");
    EXPECT_TRUE(target.waitForText(expected + letter)) << target.text().toStdString();
}

// Each text comes once with Caps Lock off and once with it on; the last one is given as four UTF-8
// bytes, a character that QString stores as two UTF-16 units.
const TypingCase typingCases[] = {
    {"Letters", {QStringLiteral("Ab")}, false},
    {"LettersWithCapsLock", {QStringLiteral("Ab")}, true},
    {"Punctuation", {QStringLiteral("Hello, World!")}, false},
    {"PunctuationWithCapsLock", {QStringLiteral("Hello, World!")}, true},
    {"WithoutKeys", {QStringLiteral("äöü €Ж")}, false},
    {"WithoutKeysWithCapsLock", {QStringLiteral("äöü €Ж")}, true},
    {"ThreeLines", {QStringLiteral("First line"), QStringLiteral("  Zweite Zeile: Maß"), QStringLiteral("third ~ {3}")},
     false},
    {"ThreeLinesWithCapsLock",
     {QStringLiteral("First line"), QStringLiteral("  Zweite Zeile: Maß"), QStringLiteral("third ~ {3}")}, true},
    {"BeyondTheFirstPlane", {QString::fromUtf8("x \xF0\x9F\x98\x80 y")}, false},
};

// The generator names each instance after its case, as Texts/TypedText.Letters; gtest accepts only
// letters, digits and underscores there, which the names keep to.
INSTANTIATE_TEST_SUITE_P(Texts, TypedText, testing::ValuesIn(typingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Typing, CtrlVPastesTheClipboard)
{
    QTemporaryDir folder;
    const QString clipPath = folder.filePath(QStringLiteral("clip.txt"));
    const QString clip = QStringLiteral("Pasted from the clipboard: äöü");
    ASSERT_TRUE(writeTestFile(clipPath, clip.toUtf8()));
    // With -quiet xclip stays in the foreground, owning the clipboard selection as long as this
    // Program lives, which is until the end of the test.
    Program owner(server, QStringLiteral("xclip"),
                  {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                   QStringLiteral("-i"), clipPath});
    // The owner takes the selection some time after it starts, so the clipboard is read back with
    // xclip -o until it holds the expected text.
    ASSERT_TRUE(waitUntil([&] {
        return server.run(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                    QStringLiteral("-o")}) == clip;
    }));

    // The command is {"paste": true}; the driver answers "pasted" after sending its paste keys.
    ASSERT_EQ(driver.command({{QStringLiteral("paste"), true}}), QStringLiteral("pasted"));
    EXPECT_TRUE(target.waitForText(clip)) << target.text().toStdString();
}

TEST_F(Typing, WindowBroughtToTheFrontReceivesTheKeys)
{
    // The second window takes the focus once ready, leaving the fixture's target behind it.
    TargetWindow second(server, QStringLiteral("Second Target"));
    ASSERT_TRUE(second.waitReady());
    const quint32 first = target.windowId();
    ASSERT_NE(first, 0u);

    // QJsonValue keeps numbers as double, which holds a 32-bit X id exactly; "front 1" is the
    // answer for a window brought to the front, "front 0" the one for a window that was not.
    ASSERT_EQ(driver.command({{QStringLiteral("front"), double(first)}}), QStringLiteral("front 1"));
    ASSERT_EQ(driver.type({QStringLiteral("Ab")}), QStringLiteral("typed"));
    EXPECT_TRUE(target.waitForText(QStringLiteral("Ab"))) << target.text().toStdString();
    // The second window's report stays empty, so the typed keys reached the first window only.
    EXPECT_EQ(second.text(), QString());
}

// Without a window manager the input focus tells which window is in front, whatever
// a manager that has gone left named as the active window.
TEST_F(Typing, ActiveWindowLeftByAGoneWindowManagerDoesNotCount)
{
    TargetWindow second(server, QStringLiteral("Second Target"));
    ASSERT_TRUE(second.waitReady());
    const quint32 first = target.windowId();
    ASSERT_NE(first, 0u);
    // The root window now names the second window as active, beside a manager's check window that
    // no longer exists.
    ASSERT_TRUE(leaveNamesOfAGoneWindowManager(server, second.windowId()));

    EXPECT_EQ(driver.command({{QStringLiteral("front"), double(first)}}), QStringLiteral("front 1"));
}

// Typed as a character, a control character is no editing key: with the cursor
// between "a" and "bc", a Delete key would take the "b".
TEST_F(Typing, ControlCharacterEditsNothing)
{
    ASSERT_EQ(driver.type({QStringLiteral("abc")}), QStringLiteral("typed"));
    ASSERT_TRUE(target.waitForText(QStringLiteral("abc"))) << target.text().toStdString();
    // Two Left presses put the cursor between "a" and "bc".
    ASSERT_TRUE(server.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Left"), QStringLiteral("Left")}));

    // 0x7F is the DEL character, typed as text rather than pressed as the Delete key.
    ASSERT_EQ(driver.type({QString(QChar(0x7F))}), QStringLiteral("typed"));
    // The next character shows what the field holds and where its cursor is.
    ASSERT_EQ(driver.type({QStringLiteral("x")}), QStringLiteral("typed"));
    // "axbc" shows both that nothing was deleted and that the cursor stayed after the "a"; a
    // Delete key would have left "axc".
    EXPECT_TRUE(target.waitForText(QStringLiteral("axbc"))) << target.text().toStdString();
}

// What the keyboard layout's lookup gives for control characters (11 is Ctrl, D Return).
TEST_F(Typing, ControlCharactersTakeTheKeysOfTheLayout)
{
    // Each record is a key number with v for down and ^ for up, in the order sent, so line feed is
    // Return pressed inside a held Ctrl.
    const struct {
        const char* name;
        QString text;
        const char* records;
    } cases[] = {
        {"line feed", QStringLiteral("\n"), "11v dv d^ 11^"},
        {"carriage return", QStringLiteral("\r"), "dv d^"},
        {"tab", QStringLiteral("\t"), "9v 9^"},
        {"Ctrl+A", QString(QChar(1)), "11v 41v 41^ 11^"},
    };
    // EXPECT rather than ASSERT, so every case is checked and each failure names its case.
    for (const auto& testCase : cases)
        EXPECT_EQ(driver.command({{QStringLiteral("keys"), testCase.text}}), QString::fromLatin1(testCase.records))
            << testCase.name;
}

TEST_F(Typing, HiddenWindowIsNotBroughtToTheFront)
{
    const quint32 window = target.windowId();
    ASSERT_NE(window, 0u);
    // Unmapping hides the window without destroying it.
    ASSERT_TRUE(server.run(QStringLiteral("xdotool"), {QStringLiteral("windowunmap"), QString::number(window)}));

    EXPECT_EQ(driver.command({{QStringLiteral("front"), double(window)}}), QStringLiteral("front 0"));
    // The anchored pattern matches the exact caption; --onlyvisible lists only mapped windows, so
    // no output means the driver did not map it again.
    const auto shown = server.run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                              QStringLiteral("--name"), QStringLiteral("^Keyboard Target$")});
    // Both a failed run and an empty listing count as not shown.
    EXPECT_FALSE(shown && !shown->trimmed().isEmpty());
}

}  // namespace
