/*
 * Sets or clears _NET_WM_STATE_SKIP_TASKBAR twice: in the window's own _NET_WM_STATE list, and as
 * a client message to the root window. The two public functions are one-line wrappers over the
 * same helper. Without an X connection, or for window 0, nothing happens.
 */
#include "platform/x11/taskbar.h"

#include "platform/x11/xcbconnection.h"

#include <QList>

#include <cstring>

namespace platform {

namespace {

// Values of a _NET_WM_STATE client message: action 0 removes and 1 adds, and source 1 marks the
// request as coming from an application.
constexpr quint32 removeState = 0;
constexpr quint32 addState = 1;
constexpr quint32 fromApplication = 1;

}  // namespace

namespace {

// Sets or clears the skip-taskbar state: on the window, which a window manager reads
// when the window is shown next, and as a request to one that manages it already.
void setSkipTaskbar(WindowId window, bool skip)
{
    xcb_connection_t* const c = x11::connection();
    if (!c || window == 0)
        return;
    const xcb_atom_t state = x11::atom("_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = x11::atom("_NET_WM_STATE_SKIP_TASKBAR");

    // A missing property reads as empty, so the skip state counts as not listed and there are no
    // other atoms.
    const QByteArray present = x11::property(window, state, XCB_ATOM_ATOM).value_or(QByteArray());
    QList<xcb_atom_t> others;
    bool listed = false;
    // Atoms are 32 bits wide, so the list is read 4 bytes at a time; fewer than 4 trailing bytes
    // are ignored.
    for (qsizetype at = 0; at + 4 <= present.size(); at += 4) {
        xcb_atom_t atom = 0;
        std::memcpy(&atom, present.constData() + at, sizeof atom);
        if (atom == skipTaskbar)
            listed = true;
        else
            others.append(atom);
    }
    // Appending only when the atom is absent keeps repeated calls from listing it twice; clearing
    // rewrites the list without every copy of it.
    if (skip && !listed)
        xcb_change_property(c, XCB_PROP_MODE_APPEND, window, state, XCB_ATOM_ATOM, 32, 1, &skipTaskbar);
    if (!skip && listed)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32, quint32(others.size()),
                            others.constData());

    // The message is sent even when the property already matched, so a window manager that already
    // manages the window follows the change.
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = state;
    request.data.data32[0] = skip ? addState : removeState;
    request.data.data32[1] = skipTaskbar;
    // data32[2] stays 0: this request names no second state.
    request.data.data32[3] = fromApplication;
    // Both substructure masks on the root are needed for the window manager to receive the
    // request.
    xcb_send_event(c, 0, x11::rootWindow(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(c);
}

}  // namespace

void keepOffTaskbar(WindowId window)
{
    setSkipTaskbar(window, true);
}

void putOnTaskbar(WindowId window)
{
    setSkipTaskbar(window, false);
}

}  // namespace platform
