#pragma once

#include <QHash>

#include <optional>
#include <utility>

class QKeyEvent;

namespace platform {

// What a key event stands for.
enum class KeyStroke {
    // A key went down: its first press, also when told twice (a shortcut's override,
    // then the press of the same keystroke).
    Press,
    // A repeat of a key held down since a press seen here.
    Repeat,
    // A repeat of a key that was held down before the receiver got the keys.
    RepeatOfKeyHeldBefore,
    // The release of a press seen here, told once.
    Release,
    // A repeat's release, or the release of a key that went down elsewhere.
    Other,
};

// Tells the key events that one receiver gets, in their order, from the events
// themselves: never from the keyboard's state when an event is handled, which keys
// typed ahead may already have changed. A held key repeats as a release and a press
// with one time stamp, one right after the other. The toolkit marks most of them as
// repeats, but on a busy machine not always; a release that it does not mark counts
// as a release, as nothing shows yet that a press follows it, and the press that does
// comes as a repeat.
class KeyStrokes {
public:
    KeyStroke tell(const QKeyEvent& event);
    // The receiver got the focus: the keys it saw go down may have gone up elsewhere.
    void forget();

    // A key by its native key code, or by the toolkit's key where events carry none.
    static quint64 keyOf(const QKeyEvent& event);

private:
    struct Key {
        bool down = false;
        // Down since a press seen here, not since before the receiver got the keys.
        bool wentDownHere = false;
        // The press seen here whose release is still to be told.
        std::optional<quint64> press;
    };

    QHash<quint64, Key> keys_;
    // The key and the time of the event told last, when that was a release: the press
    // of a repeat comes right after its release, with its time.
    std::optional<std::pair<quint64, quint64>> lastRelease_;
};

}  // namespace platform
