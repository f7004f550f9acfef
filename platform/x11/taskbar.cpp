#include "platform/x11/taskbar.h"

#include "platform/x11/xcbconnection.h"

#include <cstring>

namespace platform {

namespace {

constexpr quint32 addState = 1;
constexpr quint32 fromApplication = 1;

}  // namespace

void keepOffTaskbar(WindowId window)
{
    xcb_connection_t* const c = x11::connection();
    if (!c || window == 0)
        return;
    const xcb_atom_t state = x11::atom("_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = x11::atom("_NET_WM_STATE_SKIP_TASKBAR");

    const QByteArray present = x11::property(window, state, XCB_ATOM_ATOM).value_or(QByteArray());
    bool listed = false;
    for (qsizetype at = 0; at + 4 <= present.size(); at += 4)
        listed = listed || std::memcmp(present.constData() + at, &skipTaskbar, 4) == 0;
    if (!listed)
        xcb_change_property(c, XCB_PROP_MODE_APPEND, window, state, XCB_ATOM_ATOM, 32, 1, &skipTaskbar);

    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = state;
    request.data.data32[0] = addState;
    request.data.data32[1] = skipTaskbar;
    request.data.data32[3] = fromApplication;
    xcb_send_event(c, 0, x11::rootWindow(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(c);
}

}  // namespace platform
