/*
 * A sink set through setKeyboardSink wins. Without one, the desktop sink is made on first use and
 * kept for the rest of the program.
 */
#include "platform/keyboard/keyboardsink.h"

#include "platform/keyboard/x11keyboardsink.h"

namespace platform {

namespace {

KeyboardSink*& replacement()
{
    static KeyboardSink* current = nullptr;
    return current;
}

}  // namespace

KeyboardSink& keyboardSink()
{
    if (KeyboardSink* sink = replacement())
        return *sink;
    static X11KeyboardSink desktop;
    return desktop;
}

void setKeyboardSink(KeyboardSink* sink)
{
    replacement() = sink;
}

}  // namespace platform
