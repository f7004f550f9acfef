#include "platform/x11/foreground.h"

#include "platform/x11/xcbconnection.h"

#include <QElapsedTimer>
#include <QThread>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace platform {

namespace {

// A window manager acts on our request in its own time, and maps a window that was
// shown just before in its own time too.
constexpr int windowManagerAnswerMs = 1000;
constexpr int windowManagerMapMs = 500;
constexpr unsigned long pollStepMs = 10;

// Asks again every few milliseconds until the condition holds or the time is up.
bool holdsWithin(int milliseconds, const std::function<bool()>& condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QThread::msleep(pollStepMs);
    }
    return true;
}

// Minimized: iconic as the window manager marks it, or hidden in its desktop state.
bool isMinimized(xcb_window_t window)
{
    constexpr quint32 iconicState = 3;
    const xcb_atom_t wmState = x11::atom("WM_STATE");
    if (x11::cardinalProperty(window, wmState, wmState) == iconicState)
        return true;
    const auto states = x11::property(window, x11::atom("_NET_WM_STATE"), XCB_ATOM_ATOM);
    if (!states)
        return false;
    const xcb_atom_t hidden = x11::atom("_NET_WM_STATE_HIDDEN");
    for (qsizetype at = 0; at + 4 <= states->size(); at += 4) {
        xcb_atom_t state = 0;
        std::memcpy(&state, states->constData() + at, sizeof state);
        if (state == hidden)
            return true;
    }
    return false;
}

bool isShown(xcb_connection_t* c, xcb_window_t window)
{
    const x11::Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

void askWindowManager(xcb_connection_t* c, xcb_window_t window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = x11::atom("_NET_ACTIVE_WINDOW");
    // Source 2, a pager: the user asked for it, so focus-stealing prevention lets it pass.
    message.data.data32[0] = 2;
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, x11::rootWindow(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
}

void raiseAndFocus(xcb_connection_t* c, xcb_window_t window)
{
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    // Checked, so that a window that cannot take the focus after all is only a failed
    // answer, not an error for the program's event loop.
    std::free(xcb_request_check(
        c, xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME)));
}

// Without a window manager nobody restores a minimized window: a window that is not
// shown stays hidden and cannot take the focus.
bool raiseAndFocusIfShown(xcb_connection_t* c, xcb_window_t window)
{
    if (!isShown(c, window))
        return false;
    raiseAndFocus(c, window);
    return true;
}

}  // namespace

bool bringWindowToFront(WindowId window)
{
    xcb_connection_t* const c = x11::connection();
    if (!c || window == 0)
        return false;
    if (!windowManagerRuns())
        return raiseAndFocusIfShown(c, window) && foregroundWindow() == window;
    const bool minimized = isMinimized(window);
    if (!minimized && !holdsWithin(windowManagerMapMs, [&] { return isShown(c, window); }))
        return false;
    if (!minimized && foregroundWindow() == window)
        return true;
    askWindowManager(c, window);
    return holdsWithin(windowManagerAnswerMs, [&] { return foregroundWindow() == window; });
}

bool askWindowToFront(WindowId window)
{
    xcb_connection_t* const c = x11::connection();
    if (!c || window == 0)
        return false;
    if (!windowManagerRuns())
        return raiseAndFocusIfShown(c, window);
    // A window that is gone has no attributes; a minimized one is not viewable but
    // comes back when the manager is asked.
    const x11::Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    if (!attributes)
        return false;
    askWindowManager(c, window);
    return true;
}

}  // namespace platform
