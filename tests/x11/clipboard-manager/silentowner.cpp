// Owns the clipboard and leaves its readers waiting, as a hung program does:
//   silentowner targets           never answers, not even TARGETS
//   silentowner data <target>     offers the target in TARGETS, never sends it
// It prints "ready" once it owns the clipboard, "asked" each time the offered target
// is asked for, and runs until it is ended.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Interns the name and waits for the reply, creating the atom if it does not exist yet; XCB_NONE
// when no reply comes.
xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return value;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    // With no argument the mode is empty and fails this check too; usage errors exit with 2.
    if (mode != "targets" && !(mode == "data" && argc > 2)) {
        std::fprintf(stderr, "usage: silentowner targets | silentowner data <target>\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t clipboard = atom(connection, "CLIPBOARD");
    const xcb_atom_t targets = atom(connection, "TARGETS");
    const xcb_atom_t offered = mode == "data" ? atom(connection, argv[2]) : XCB_NONE;
    xcb_set_selection_owner(connection, window, clipboard, XCB_CURRENT_TIME);
    // Flushed before "ready" is printed, so the ownership request has been sent by the time a
    // reader sees the line.
    xcb_flush(connection);
    std::printf("ready\n");
    std::fflush(stdout);

    // The wait returns null once the connection fails, which ends the loop.
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        // The top bit marks events sent by other clients and is masked off. In targets mode this
        // test fails for every event, so nothing is ever answered.
        if ((event->response_type & 0x7F) == XCB_SELECTION_REQUEST && mode == "data") {
            const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
            if (request->target == targets) {
                // TARGETS lists itself and the offered target as two 32-bit atoms in the property
                // the requestor named. A SelectionNotify then tells it the answer is there.
                const xcb_atom_t list[] = {targets, offered};
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property,
                                    XCB_ATOM_ATOM, 32, 2, list);
                xcb_selection_notify_event_t answer{};
                answer.response_type = XCB_SELECTION_NOTIFY;
                answer.time = request->time;
                answer.requestor = request->requestor;
                answer.selection = request->selection;
                answer.target = request->target;
                answer.property = request->property;
                xcb_send_event(connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                               reinterpret_cast<const char*>(&answer));
                xcb_flush(connection);
            } else if (request->target == offered) {
                std::printf("asked\n");
                std::fflush(stdout);
            }
        }
        std::free(event);
    }
    xcb_disconnect(connection);
    return 0;
}
