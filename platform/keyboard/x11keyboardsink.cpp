#include "platform/keyboard/x11keyboardsink.h"

#include "platform/x11/xcbconnection.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QThread>

#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

// A client reads a changed map when it meets the notice of the change in its
// queue, once for each changed key. Keys are pressed this long after they were
// lent, and a key is lent anew only this long for each key of the last change after
// keys were last pressed, so that the keys typed before were read with the map
// they were typed on.
constexpr qint64 remapSettleMs = 20;
// A busy client may read a map change long after it was made; lent keys stay lent
// until typing has been quiet this long, so that it reads them as they were typed.
constexpr int handBackAfterMs = 1000;

// The keysym that types the character as text. The keysym table answers the
// control characters with the keysyms of editing keys (BackSpace, Tab, Return,
// Escape, Delete ...), which would edit the text of the window typed into; they
// take the plain Unicode keysym instead.
xcb_keysym_t textKeysym(char32_t character)
{
    const bool control = character < 0x20 || (character >= 0x7F && character <= 0x9F);
    return control ? xcb_keysym_t(0x01000000 | character) : xkb_utf32_to_keysym(character);
}

struct KeyEvent {
    xcb_keycode_t keycode = 0;
    bool press = false;
};

// A stretch of a batch: the keys lent before it, then its key events.
struct Stretch {
    QList<X11KeyboardSink::Loan> loans;
    bool lendsAnew = false;  // some of its keys were lent to other characters before
    QList<KeyEvent> events;
};

// Plans the key events of a batch and which key types each character that has no
// key. A character keeps the key it was lent for as long as it can; when no spare
// key is left, the key used longest ago is lent anew, in a new stretch when it was
// pressed in the current one.
class LoanPlan {
public:
    LoanPlan(QList<X11KeyboardSink::Loan>& loans, const QList<xcb_keycode_t>& spare)
        : loans_(loans), spare_(spare)
    {
        stretches_.append(Stretch{});
    }

    void addKey(xcb_keycode_t keycode, bool press)
    {
        stretches_.last().events.append(KeyEvent{keycode, press});
        usedInStretch_.insert(keycode);
    }

    void addCharacter(char32_t character, bool press)
    {
        if (!press) {
            if (const auto held = pressed_.constFind(character); held != pressed_.cend())
                addKey(*held, false);
            return;
        }
        const xcb_keysym_t keysym = textKeysym(character);
        if (keysym == XCB_NO_SYMBOL)
            return;
        const std::optional<xcb_keycode_t> keycode = keyFor(keysym);
        if (!keycode)
            return;
        pressed_.insert(character, *keycode);
        addKey(*keycode, true);
    }

    const QList<Stretch>& stretches() const { return stretches_; }

private:
    std::optional<xcb_keycode_t> keyFor(xcb_keysym_t keysym)
    {
        for (qsizetype index = 0; index < loans_.size(); ++index) {
            if (loans_[index].keysym == keysym) {
                const X11KeyboardSink::Loan loan = loans_.takeAt(index);
                loans_.append(loan);
                return loan.keycode;
            }
        }
        xcb_keycode_t keycode = 0;
        if (!spare_.isEmpty()) {
            keycode = spare_.takeFirst();
        } else if (!loans_.isEmpty()) {
            if (usedInStretch_.contains(loans_.first().keycode)) {
                stretches_.append(Stretch{});
                usedInStretch_.clear();
            }
            keycode = loans_.takeFirst().keycode;
            stretches_.last().lendsAnew = true;
        } else {
            return std::nullopt;
        }
        loans_.append({keycode, keysym});
        stretches_.last().loans.append({keycode, keysym});
        return keycode;
    }

    QList<X11KeyboardSink::Loan>& loans_;
    QList<xcb_keycode_t> spare_;
    QList<Stretch> stretches_;
    QSet<xcb_keycode_t> usedInStretch_;
    QHash<char32_t, xcb_keycode_t> pressed_;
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

X11KeyboardSink::X11KeyboardSink()
{
    handBackTimer_.setSingleShot(true);
    handBackTimer_.setInterval(handBackAfterMs);
    QObject::connect(&handBackTimer_, &QTimer::timeout, [this] { handBack(); });
}

X11KeyboardSink::~X11KeyboardSink()
{
    handBack();
}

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
    if (!c || !keyboard || !x11::hasExtension(&xcb_test_id))
        return;

    LoanPlan plan(loans_, keyboard->spareKeycodes());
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

    for (const Stretch& stretch : plan.stretches()) {
        if (!stretch.loans.isEmpty()) {
            if (stretch.lendsAnew && sinceKeysSent_.isValid())
                QThread::msleep(std::max<qint64>(0, remapSettleMs * lastChangeSize_ - sinceKeysSent_.elapsed()));
            for (const Loan& loan : stretch.loans)
                changeKeysym(c, loan.keycode, loan.keysym);
            xcb_flush(c);
            lastChangeSize_ = stretch.loans.size();
            QThread::msleep(remapSettleMs);
        }
        for (const KeyEvent& event : stretch.events)
            fakeKey(c, event);
        xcb_flush(c);
        sinceKeysSent_.start();
    }
    waitForServer(c);
    map_.reset();

    if (!loans_.isEmpty()) {
        if (!handBackAtQuit_ && QCoreApplication::instance()) {
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [this] { handBack(); });
            handBackAtQuit_ = true;
        }
        handBackTimer_.start();
    }
}

void X11KeyboardSink::handBack()
{
    handBackTimer_.stop();
    xcb_connection_t* const c = x11::connection();
    if (!c || loans_.isEmpty())
        return;
    for (const Loan& loan : std::as_const(loans_))
        changeKeysym(c, loan.keycode, XCB_NO_SYMBOL);
    loans_.clear();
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
    const x11::Reply<xcb_query_keymap_reply_t> keys(xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr));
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
