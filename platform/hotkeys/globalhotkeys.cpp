/*
 * Grabs key combinations on the X root window and reports their presses. registerHotkey turns a
 * hotkey value into a keycode and X modifier bits from the current keyboard map, then grabs it
 * once for each combination of the lock modifiers and records a Grab. nativeEventFilter matches
 * root-window key presses against the recorded grabs with those lock bits ignored. Each Grab keeps
 * the lock mask it was made with, so ungrab releases exactly the variants that were grabbed.
 */
#include "platform/hotkeys/globalhotkeys.h"

#include "platform/keyboard/virtualkeys.h"
#include "platform/keyboard/x11keyboardmap.h"
#include "platform/x11/xcbconnection.h"

#include <QCoreApplication>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdlib>
#include <utility>

namespace platform {

namespace {

// The eight core modifier bits; a key event's state also carries mouse button bits, which must
// stay out of the comparison.
constexpr quint16 anyModifier = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1
                                | XCB_MOD_MASK_2 | XCB_MOD_MASK_3 | XCB_MOD_MASK_4 | XCB_MOD_MASK_5;

// Every combination of the lock modifiers, none first.
QList<quint16> lockVariants(quint16 locks)
{
    // The list starts as {0} and doubles for each lock bit: Lock (0x02) and Mod2 (0x10) give {0,
    // 0x02}, then {0, 0x02, 0x10, 0x12}.
    QList<quint16> variants{0};
    // bit != 0 ends the loop if the shift runs past sixteen bits; bit <= locks stops it after the
    // highest set bit.
    for (quint16 bit = 1; bit != 0 && bit <= locks; bit = quint16(bit << 1)) {
        if (!(locks & bit))
            continue;
        // Only entries present before this bit get it added, so each combination appears once.
        const qsizetype count = variants.size();
        for (qsizetype index = 0; index < count; ++index)
            variants.append(variants[index] | bit);
    }
    return variants;
}

}  // namespace

QString hotkeyText(quint16 hotkey)
{
    QString text;
    if (hotkey & HotkeyCtrl)
        text += QStringLiteral("Ctrl+");
    if (hotkey & HotkeyShift)
        text += QStringLiteral("Shift+");
    if (hotkey & HotkeyAlt)
        text += QStringLiteral("Alt+");
    if (hotkey & HotkeyWin)
        text += QStringLiteral("Win+");
    return text + virtualkeys::keyName(hotkey & 0xFF);
}

// Without an application object the filter is never installed, and no press is reported.
GlobalHotkeys::GlobalHotkeys(QObject* parent) : QObject(parent)
{
    // The key presses of the grabs arrive among the application's own X events.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installNativeEventFilter(this);
}

GlobalHotkeys::~GlobalHotkeys()
{
    unregisterAll();
}

bool GlobalHotkeys::registerHotkey(quint16 hotkey)
{
    xcb_connection_t* const c = x11::connection();
    const quint16 virtualKey = hotkey & 0xFF;
    if (!c || virtualKey == 0)
        return false;
    // Read at each registration, so keycode and modifier bits follow the layout in use at that
    // moment.
    const std::optional<X11KeyboardMap> keyboard = X11KeyboardMap::read(c);
    if (!keyboard)
        return false;
    const xcb_keycode_t keycode = keyboard->keycodeOf(virtualKey);
    const quint16 alt = keyboard->modifierMaskOf(XKB_KEY_Alt_L);
    const quint16 win = keyboard->modifierMaskOf(XKB_KEY_Super_L);
    if (keycode == 0 || ((hotkey & HotkeyAlt) && !alt) || ((hotkey & HotkeyWin) && !win))
        return false;

    quint16 modifiers = 0;
    if (hotkey & HotkeyShift)
        modifiers |= XCB_MOD_MASK_SHIFT;
    if (hotkey & HotkeyCtrl)
        modifiers |= XCB_MOD_MASK_CONTROL;
    if (hotkey & HotkeyAlt)
        modifiers |= alt;
    if (hotkey & HotkeyWin)
        modifiers |= win;
    // Refuses a repeated hotkey value, and also another value mapping to the same keycode and
    // modifiers, which X would treat as one grab.
    for (const Grab& grab : std::as_const(grabs_)) {
        if (grab.hotkey == hotkey || (grab.keycode == keycode && grab.modifiers == modifiers))
            return false;
    }

    // The lock bits already among the required modifiers are left out of the variants.
    const quint16 lockModifiers = XCB_MOD_MASK_LOCK | keyboard->modifierMaskOf(XKB_KEY_Num_Lock);
    const Grab grab{hotkey, keycode, modifiers, lockModifiers};
    const QList<quint16> variants = lockVariants(lockModifiers & ~modifiers);
    QList<xcb_void_cookie_t> cookies;
    for (const quint16 locks : variants) {
        cookies.append(xcb_grab_key_checked(c, 1, x11::rootWindow(), modifiers | locks, keycode,
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    // A grab that another client holds already fails (BadAccess): the key is taken.
    bool taken = false;
    // xcb_request_check waits for the server's answer, so every refusal is known before the grab
    // is recorded.
    for (const xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            taken = true;
            std::free(error);
        }
    }
    if (taken) {
        // Releases all variants, including those that succeeded, so a partly obtained combination
        // leaves no grab behind.
        ungrab(grab);
        return false;
    }
    grabs_.append(grab);
    return true;
}

void GlobalHotkeys::ungrab(const Grab& grab)
{
    xcb_connection_t* const c = x11::connection();
    if (!c)
        return;
    for (const quint16 locks : lockVariants(grab.lockModifiers & ~grab.modifiers))
        xcb_ungrab_key(c, grab.keycode, x11::rootWindow(), grab.modifiers | locks);
    // The ungrab requests are only buffered; the flush sends them at once, also when this runs as
    // the program ends.
    xcb_flush(c);
}

void GlobalHotkeys::unregisterHotkey(quint16 hotkey)
{
    for (qsizetype index = 0; index < grabs_.size(); ++index) {
        if (grabs_[index].hotkey == hotkey) {
            ungrab(grabs_.takeAt(index));
            return;
        }
    }
}

void GlobalHotkeys::unregisterAll()
{
    while (!grabs_.isEmpty())
        ungrab(grabs_.takeLast());
}

bool GlobalHotkeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || grabs_.isEmpty())
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit of response_type marks events another client sent; masking it lets those
    // presses match too.
    if ((event->response_type & 0x7F) != XCB_KEY_PRESS)
        return false;
    const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (press->event != x11::rootWindow())
        return false;
    const quint16 held = press->state & anyModifier;
    for (const Grab& grab : std::as_const(grabs_)) {
        // Lock bits are dropped before comparing: Ctrl+V with Caps Lock on arrives as
        // Control|Lock, becomes Control, and matches.
        if (grab.keycode == press->detail && grab.modifiers == (held & ~grab.lockModifiers)) {
            emit hotkeyPressed(grab.hotkey);
            // True consumes the press, so Qt does not handle it further.
            return true;
        }
    }
    return false;
}

}  // namespace platform
