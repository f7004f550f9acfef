#include "platform/keyboard/keystrokes.h"

#include <QKeyEvent>

#include <utility>

namespace platform {

namespace {

constexpr quint64 ToolkitKey = quint64(1) << 32;

}  // namespace

quint64 KeyStrokes::keyOf(const QKeyEvent& event)
{
    return event.nativeScanCode() != 0 ? event.nativeScanCode() : ToolkitKey | quint32(event.key());
}

KeyStroke KeyStrokes::tell(const QKeyEvent& event)
{
    const quint64 id = keyOf(event);
    const quint64 time = event.timestamp();
    // An event made without a time (0) tells none. A shortcut override comes before
    // the press of its keystroke.
    const bool rightAfterItsRelease = time != 0 && lastRelease_ == std::pair(id, time);
    if (event.type() != QEvent::ShortcutOverride)
        lastRelease_.reset();
    Key& key = keys_[id];
    const KeyStroke repeat = key.wentDownHere ? KeyStroke::Repeat : KeyStroke::RepeatOfKeyHeldBefore;
    switch (event.type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        if (event.isAutoRepeat() || rightAfterItsRelease) {
            key.down = true;
            return repeat;
        }
        // Another press while the key is down is a repeat whose release went unseen or
        // was marked as a repeat's, unless it is the press that put the key down, told
        // twice.
        if (key.down)
            return key.press == time ? KeyStroke::Press : repeat;
        key = {.down = true, .wentDownHere = true, .press = time};
        return KeyStroke::Press;
    case QEvent::KeyRelease:
        if (event.isAutoRepeat())
            return KeyStroke::Other;
        key.down = false;
        lastRelease_ = std::pair(id, time);
        return std::exchange(key.press, std::nullopt) ? KeyStroke::Release : KeyStroke::Other;
    default:
        return KeyStroke::Other;
    }
}

void KeyStrokes::forget()
{
    keys_.clear();
    lastRelease_.reset();
}

}  // namespace platform
