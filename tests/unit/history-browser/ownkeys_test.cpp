// One press, one action: which key events may start one.
#include "history-browser/ownkeys.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr quint32 ReturnKeycode = 36;

// A key event as the keyboard sends it, or (FocusIn) the control getting the focus.
struct Step {
    QEvent::Type type;
    quint64 time = 0;
    bool autoRepeat = false;  // as the toolkit tells it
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
    OwnKeys keys;
    int index = 0;
    for (const Step& step : GetParam().steps) {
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
constexpr bool Told = true;  // the toolkit tells the event a repeat's
constexpr bool Taken = true;

// A held key repeats as a release and a press with one time stamp.
INSTANTIATE_TEST_SUITE_P(
    Sequences, OwnKeysTest,
    ::testing::Values(
        KeysCase{"a press and its release", {{Press, 1, !Told, Taken}, {Release, 2, !Told, Taken}}},
        KeysCase{"repeats that the toolkit tells",
                 {{Press, 1, !Told, Taken},
                  {Release, 2, Told, !Taken},
                  {Press, 2, Told, !Taken},
                  {Release, 3, Told, !Taken},
                  {Press, 3, Told, !Taken},
                  {Release, 4, !Told, Taken}}},
        // On a busy machine the toolkit may handle the release of a repeat before its
        // press is there to tell it. Nothing shows then that the key is still held:
        // the release is taken, and the presses that come with their releases are
        // repeats, so the key still acts once on its press and once on its release.
        KeysCase{"repeats that look like new presses",
                 {{Press, 1, !Told, Taken},
                  {Release, 2, !Told, Taken},
                  {Press, 2, !Told, !Taken},
                  {Release, 3, !Told, !Taken},
                  {Press, 3, Told, !Taken},
                  {Release, 4, !Told, !Taken},
                  {Press, 5, !Told, Taken},
                  {Release, 6, !Told, Taken}}},
        // Handled late, all at once: the keyboard holds the key again by the time the
        // first release is handled.
        KeysCase{"a key typed again before the program handled the first",
                 {{Press, 0, !Told, Taken},
                  {Release, 80, !Told, Taken},
                  {Press, 320, !Told, Taken},
                  {Release, 980, Told, !Taken},
                  {Press, 980, Told, !Taken},
                  {Release, 1100, !Told, Taken}}},
        KeysCase{"presses without a release between",
                 {{Press, 1, !Told, Taken}, {Press, 2, !Told, !Taken}, {Release, 3, !Told, Taken}}},
        KeysCase{"the override and the press of one keystroke",
                 {{Override, 1, !Told, Taken}, {Press, 1, !Told, Taken}, {Release, 2, !Told, Taken}}},
        KeysCase{"the repeat of a shortcut",
                 {{Override, 1, !Told, Taken},
                  {Release, 2, !Told, Taken},
                  {Override, 2, !Told, !Taken},
                  {Press, 2, !Told, !Taken},
                  {Override, 3, !Told, !Taken}}},
        KeysCase{"the release of a key that went down elsewhere", {{Release, 1, !Told, !Taken}}},
        // Its repeats come as releases and presses.
        KeysCase{"a key held when the focus came",
                 {{FocusCame},
                  {Release, 1, !Told, !Taken},
                  {Press, 1, !Told, !Taken},
                  {Release, 2, Told, !Taken},
                  {Press, 2, Told, !Taken},
                  {Release, 3, !Told, !Taken},
                  {Press, 4, !Told, Taken}}},
        KeysCase{"a press that the focus came just before", {{FocusCame}, {Press, 1, !Told, Taken}}},
        KeysCase{"a press whose release went elsewhere",
                 {{Press, 1, !Told, Taken}, {FocusCame}, {Press, 2, !Told, Taken}}}));

}  // namespace
