#pragma once

#include "platform/keyboard/keyboardsink.h"
#include "platform/keyboard/x11keyboardmap.h"

namespace platform {

// Keystrokes into the X server through the XTest extension. Virtual keys become the
// keys that stand for them in the current keyboard map; a character that no key
// types is typed on a spare key that is lent its keysym for the press and handed
// back afterwards. Without an X connection nothing is sent and no key is found.
class X11KeyboardSink : public KeyboardSink {
public:
    void send(const InputBatch& batch) override;
    std::optional<quint16> keyScan(char16_t character) override;
    quint16 keyState(quint16 virtualKey) override;

private:
    const X11KeyboardMap* currentMap();

    // Read on first use and kept until the end of the next batch, so that filling a
    // queue asks the server once; a batch changes the map when it lends keys.
    std::optional<X11KeyboardMap> map_;
};

}  // namespace platform
