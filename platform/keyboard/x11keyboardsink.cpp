#include "platform/keyboard/x11keyboardsink.h"

#include "platform/x11/xcbconnection.h"

#include <QHash>
#include <QThread>

#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

// Clients read the changed map when they see the notice of the change; they get
// this long to do so before the lent key is pressed.
constexpr unsigned long remapSettleMs = 20;

struct KeyEvent {
    xcb_keycode_t keycode = 0;
    bool press = false;
};

// A stretch of a batch: the keys lent before it, then its key events.
struct Stretch {
    QList<std::pair<xcb_keycode_t, xcb_keysym_t>> loans;
    QList<KeyEvent> events;
};

// Plans which spare key types which character. A character keeps its key for as
// long as it can; when every spare key is taken, a new stretch begins and lends
// them anew.
class LoanPlan {
public:
    explicit LoanPlan(const QList<xcb_keycode_t>& spare) : spare_(spare) { stretches_.append(Stretch{}); }

    void addKey(xcb_keycode_t keycode, bool press) { stretches_.last().events.append(KeyEvent{keycode, press}); }

    void addCharacter(char32_t character, bool press)
    {
        const xcb_keysym_t keysym = xkb_utf32_to_keysym(character);
        if (keysym == XCB_NO_SYMBOL || spare_.isEmpty())
            return;
        if (!press) {
            if (const auto held = pressed_.constFind(character); held != pressed_.cend())
                addKey(*held, false);
            return;
        }
        auto lent = lentTo_.constFind(keysym);
        if (lent == lentTo_.cend()) {
            if (lentTo_.size() == spare_.size()) {
                stretches_.append(Stretch{});
                lentTo_.clear();
            }
            const xcb_keycode_t keycode = spare_[lentTo_.size()];
            stretches_.last().loans.append({keycode, keysym});
            lent = lentTo_.insert(keysym, keycode);
            mostLent_ = std::max(mostLent_, lentTo_.size());
        }
        pressed_.insert(character, *lent);
        addKey(*lent, true);
    }

    const QList<Stretch>& stretches() const { return stretches_; }

    // Every key that was lent, back to no keysym.
    QList<std::pair<xcb_keycode_t, xcb_keysym_t>> restorations() const
    {
        QList<std::pair<xcb_keycode_t, xcb_keysym_t>> changes;
        for (qsizetype index = 0; index < spare_.size() && index < mostLent_; ++index)
            changes.append({spare_[index], XCB_NO_SYMBOL});
        return changes;
    }

private:
    QList<xcb_keycode_t> spare_;
    QList<Stretch> stretches_;
    QHash<xcb_keysym_t, xcb_keycode_t> lentTo_;
    QHash<char32_t, xcb_keycode_t> pressed_;
    qsizetype mostLent_ = 0;
};

void changeKeysym(xcb_connection_t* c, xcb_keycode_t keycode, xcb_keysym_t keysym)
{
    // The same keysym on both levels, so that neither Shift nor Caps Lock changes it.
    const xcb_keysym_t levels[2] = {keysym, keysym};
    xcb_change_keyboard_mapping(c, 1, keycode, 2, levels);
}

void fakeKey(xcb_connection_t* c, const KeyEvent& event)
{
    xcb_test_fake_input(c, event.press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, event.keycode, XCB_CURRENT_TIME,
                        XCB_WINDOW_NONE, 0, 0, 0);
}

void waitForServer(xcb_connection_t* c)
{
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

}  // namespace

const X11KeyboardMap* X11KeyboardSink::currentMap()
{
    if (!map_) {
        if (xcb_connection_t* c = x11::connection())
            map_ = X11KeyboardMap::read(c);
    }
    return map_ ? &*map_ : nullptr;
}

void X11KeyboardSink::send(const InputBatch& batch)
{
    xcb_connection_t* const c = x11::connection();
    const X11KeyboardMap* keyboard = currentMap();
    if (!c || !keyboard)
        return;

    LoanPlan plan(keyboard->spareKeycodes());
    char16_t highSurrogate = 0;
    for (const InputRecord& record : batch) {
        const bool press = !(record.flags & InputRecord::KeyUp);
        if (!(record.flags & InputRecord::Unicode)) {
            if (const xcb_keycode_t keycode = keyboard->keycodeOf(record.virtualKey))
                plan.addKey(keycode, press);
            continue;
        }
        // A character beyond the first 65536 comes as two records per press, one for
        // each half of its surrogate pair; it is typed when its second half arrives.
        const char16_t unit = record.scanCode;
        if (QChar::isHighSurrogate(unit)) {
            if (press)
                highSurrogate = unit;
            continue;
        }
        if (QChar::isLowSurrogate(unit)) {
            if (highSurrogate != 0)
                plan.addCharacter(QChar::surrogateToUcs4(highSurrogate, unit), press);
            continue;
        }
        plan.addCharacter(unit, press);
    }

    // A client reads a changed map when it meets the notice of the change in its
    // queue, so each change waits until the keys typed before it had time to be read
    // with the map they were typed on, and until the new map had time to be read.
    bool remapped = false;
    const auto remap = [&](const QList<std::pair<xcb_keycode_t, xcb_keysym_t>>& changes) {
        if (remapped)
            QThread::msleep(remapSettleMs);
        for (const auto& [keycode, keysym] : changes)
            changeKeysym(c, keycode, keysym);
        xcb_flush(c);
        QThread::msleep(remapSettleMs);
        remapped = true;
    };
    for (const Stretch& stretch : plan.stretches()) {
        if (!stretch.loans.isEmpty())
            remap(stretch.loans);
        for (const KeyEvent& event : stretch.events)
            fakeKey(c, event);
        xcb_flush(c);
    }
    if (remapped)
        remap(plan.restorations());
    waitForServer(c);
    map_.reset();
}

std::optional<quint16> X11KeyboardSink::keyScan(char16_t character)
{
    const X11KeyboardMap* keyboard = currentMap();
    return keyboard ? keyboard->keyScan(character) : std::nullopt;
}

quint16 X11KeyboardSink::keyState(quint16 virtualKey)
{
    xcb_connection_t* const c = x11::connection();
    if (!c)
        return 0;
    // The state changes with every keystroke; read it afresh.
    const std::optional<X11KeyboardMap> keyboard = X11KeyboardMap::read(c);
    std::unique_ptr<xcb_query_keymap_reply_t, decltype(&std::free)> keys(
        xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr), &std::free);
    if (!keyboard || !keys)
        return 0;
    quint16 state = 0;
    for (const xcb_keycode_t keycode : keyboard->keycodesOf(virtualKey)) {
        if (keys->keys[keycode / 8] & (1u << (keycode % 8)))
            state |= KeyStateDown;
    }
    if (virtualKey == VK_CAPITAL && keyboard->capsLockOn())
        state |= KeyStateToggled;
    return state;
}

}  // namespace platform
