#pragma once

#include "platform/keyboard/keyboardsink.h"
#include "platform/keyboard/x11keyboardmap.h"

#include <QElapsedTimer>
#include <QTimer>

namespace platform {

// Keystrokes into the X server through the XTest extension. Virtual keys become the
// keys that stand for them in the current keyboard map. A character that no key
// types is typed on a spare key that is lent its keysym; lent keys are handed back
// once typing has been quiet for a while, and when the program quits. Without an X
// connection nothing is sent and no key is found.
class X11KeyboardSink : public KeyboardSink {
public:
    X11KeyboardSink();
    ~X11KeyboardSink() override;

    void send(const InputBatch& batch) override;
    std::optional<quint16> keyScan(char16_t character) override;
    quint16 keyState(quint16 virtualKey) override;

    struct Loan {
        xcb_keycode_t keycode;
        xcb_keysym_t keysym;
    };

private:
    const X11KeyboardMap* currentMap();
    void handBack();

    // Read on first use and kept until the end of the next batch, so that filling a
    // queue asks the server once.
    std::optional<X11KeyboardMap> map_;
    // The keys lent now, the one used longest ago first.
    QList<Loan> loans_;
    QTimer handBackTimer_;
    QElapsedTimer sinceKeysSent_;
    qsizetype lastChangeSize_ = 0;
    bool handBackAtQuit_ = false;
};

}  // namespace platform
