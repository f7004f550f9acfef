// One press, one action: which key events may start one.
#include "history-browser/ownkeys.h"

#include "platform/keyboard/fakekeyboardsink.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr quint32 ReturnKeycode = 36;

// A key event as the keyboard sends it, or (FocusIn) the control getting the focus.
struct Step {
    QEvent::Type type;
    quint64 time = 0;
    bool keyboardHoldsTheKey = false;  // by the keyboard's own state as the event is taken
    bool autoRepeat = false;           // as the toolkit tells it
    bool takes = false;
};

struct KeysCase {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const KeysCase& c, std::ostream* out)
{
    *out << c.name;
}

class OwnKeysTest : public ::testing::TestWithParam<KeysCase> {};

TEST_P(OwnKeysTest, TakeOnePressOfAKeyAndItsRelease)
{
    platform::FakeKeyboardSink keyboard;
    OwnKeys keys;
    int index = 0;
    for (const Step& step : GetParam().steps) {
        keyboard.keycodesHeld = step.keyboardHoldsTheKey ? QSet<quint32>{ReturnKeycode} : QSet<quint32>{};
        if (step.type == QEvent::FocusIn) {
            keys.FocusCame();
        } else {
            QKeyEvent event(step.type, Qt::Key_Return, Qt::NoModifier, ReturnKeycode, 0, 0, QString(), step.autoRepeat);
            event.setTimestamp(step.time);
            EXPECT_EQ(keys.Takes(event), step.takes) << "step " << index;
        }
        ++index;
    }
}

using Type = QEvent::Type;
constexpr Type Press = QEvent::KeyPress;
constexpr Type Release = QEvent::KeyRelease;
constexpr Type Override = QEvent::ShortcutOverride;
constexpr Type FocusCame = QEvent::FocusIn;

INSTANTIATE_TEST_SUITE_P(
    Sequences, OwnKeysTest,
    ::testing::Values(
        KeysCase{"a press and its release", {{Press, 1, true, false, true}, {Release, 2, false, false, true}}},
        KeysCase{"repeats that the toolkit tells",
                 {{Press, 1, true, false, true},
                  {Press, 2, true, true, false},
                  {Press, 3, true, true, false},
                  {Release, 4, false, false, true}}},
        // On a busy machine the release of a repeat comes before its press is there
        // to tell it: the keyboard still holds the key.
        KeysCase{"repeats that look like new presses",
                 {{Press, 1, true, false, true},
                  {Release, 2, true, false, false},
                  {Press, 2, true, false, false},
                  {Release, 3, true, false, false},
                  {Press, 3, true, false, false},
                  {Release, 4, false, false, true},
                  {Press, 5, true, false, true}}},
        KeysCase{"presses without a release between",
                 {{Press, 1, true, false, true}, {Press, 2, true, false, false}, {Release, 3, false, false, true}}},
        KeysCase{"the override and the press of one keystroke",
                 {{Override, 1, true, false, true}, {Press, 1, true, false, true}, {Release, 2, false, false, true}}},
        KeysCase{"the repeat of a shortcut", {{Override, 1, true, false, true}, {Override, 2, true, false, false}}},
        KeysCase{"the release of a key that went down elsewhere", {{Release, 1, false, false, false}}},
        // Its repeats come as releases and presses.
        KeysCase{"a key held when the focus came",
                 {{FocusCame, 0, true},
                  {Release, 1, true, false, false},
                  {Press, 1, true, false, false},
                  {Release, 2, false, false, false},
                  {Press, 3, true, false, true}}},
        // The keyboard may hold the next press already when the focus comes.
        KeysCase{"a press that the focus came just before", {{FocusCame, 0, true}, {Press, 1, true, false, true}}},
        KeysCase{"a press whose release went elsewhere",
                 {{Press, 1, true, false, true}, {FocusCame, 0, false}, {Press, 2, true, false, true}}}));

}  // namespace
