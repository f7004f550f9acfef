/*
 * Answers questions about the desktop's windows over Qt's X connection: whether a window manager
 * runs, which window is in front, the manager's clients, captions and creating processes. Anything
 * that depends on the manager's root-window properties first checks managerCheckWindow, so
 * properties left behind by a manager that has gone are ignored. Each public function returns 0 or
 * an empty value when there is no X connection.
 */
#include "platform/x11/windows.h"

#include <cstring>

#include "platform/codepage/codepage.h"
#include "platform/x11/xcbconnection.h"

#include <xcb/res.h>


namespace platform {

namespace {

xcb_window_t parentOf(xcb_window_t window)
{
    xcb_connection_t* const c = x11::connection();
    x11::Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    // A window that is gone gets no tree reply and gives NONE, which ends the upward walk in
    // foregroundWindow.
    return tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
}

std::optional<QString> captionProperty(xcb_window_t window, xcb_atom_t name)
{
    const auto caption = x11::typedProperty(window, name, XCB_GET_PROPERTY_TYPE_ANY);
    if (!caption)
        return std::nullopt;
    // The caption is asked for with any type, so both UTF8_STRING and STRING come back; every type
    // other than UTF8_STRING goes through decodeAnsi.
    return caption->type == x11::atom("UTF8_STRING") ? QString::fromUtf8(caption->value) : decodeAnsi(caption->value);
}

// Programs set _NET_WM_NAME as UTF8_STRING or as STRING, and some leave it empty
// beside a WM_NAME that holds the caption.
std::optional<QString> ownCaption(xcb_window_t window)
{
    auto caption = captionProperty(window, x11::atom("_NET_WM_NAME"));
    // An empty _NET_WM_NAME is still returned when WM_NAME is absent, so the window still counts
    // as having a caption in foregroundWindow.
    if (!caption || caption->isEmpty()) {
        if (auto oldStyle = captionProperty(window, XCB_ATOM_WM_NAME))
            caption = std::move(oldStyle);
    }
    return caption;
}

qint64 processIdFromServer(xcb_window_t window)
{
    if (!x11::hasExtension(&xcb_res_id))
        return 0;
    xcb_connection_t* const c = x11::connection();
    // One spec asks for the local process id of the client that created this window.
    xcb_res_client_id_spec_t spec{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    x11::Reply<xcb_res_query_client_ids_reply_t> reply(
        xcb_res_query_client_ids_reply(c, xcb_res_query_client_ids(c, 1, &spec), nullptr));
    if (!reply)
        return 0;
    // The first value that carries the PID mask and holds data is taken; other entries are
    // skipped.
    for (auto it = xcb_res_query_client_ids_ids_iterator(reply.get()); it.rem; xcb_res_client_id_value_next(&it)) {
        if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) && xcb_res_client_id_value_value_length(it.data) > 0)
            return *xcb_res_client_id_value_value(it.data);
    }
    return 0;
}

// The window that a running window manager names on the root window as its own.
std::optional<xcb_window_t> managerCheckWindow()
{
    const xcb_atom_t check = x11::atom("_NET_SUPPORTING_WM_CHECK");
    const auto child = x11::cardinalProperty(x11::rootWindow(), check, XCB_ATOM_WINDOW);
    // Example: the root names window 0x400001, but that window does not name 0x400001 back, so no
    // manager is taken to run.
    if (!child || *child == XCB_WINDOW_NONE || x11::cardinalProperty(*child, check, XCB_ATOM_WINDOW) != child)
        return std::nullopt;
    return *child;
}

}  // namespace

bool windowManagerRuns()
{
    return managerCheckWindow().has_value();
}

WindowId clipboardOwnerWindow()
{
    xcb_connection_t* const c = x11::connection();
    if (!c)
        return 0;
    x11::Reply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, x11::atom("CLIPBOARD")), nullptr));
    return reply ? reply->owner : 0;
}

WindowId foregroundWindow()
{
    xcb_connection_t* const c = x11::connection();
    if (!c)
        return 0;
    const xcb_window_t root = x11::rootWindow();
    if (windowManagerRuns()) {
        // When the manager runs but names no active window, the input focus is used instead.
        if (const auto active = x11::cardinalProperty(root, x11::atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW))
            return *active;
    }
    x11::Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // PointerRoot or None means that no single window holds the focus.
    if (!focus || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus->focus == XCB_WINDOW_NONE)
        return 0;
    // The focus may sit on a child; the caption belongs to its top-level window.
    for (xcb_window_t window = focus->focus; window != XCB_WINDOW_NONE && window != root;
         window = parentOf(window)) {
        // Walks up from the focus window to the first window with a caption property or to the one
        // just below the root. Example: the focus is on 0x2, whose parent 0x1 has a caption, so
        // 0x1 is returned.
        if (ownCaption(window) || parentOf(window) == root)
            return window;
    }
    return 0;
}

QList<WindowId> clientWindows()
{
    if (!x11::connection() || !windowManagerRuns())
        return {};
    const xcb_window_t root = x11::rootWindow();
    // The stacking list is preferred for its bottom-to-top order.
    auto list = x11::property(root, x11::atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    if (!list)
        list = x11::property(root, x11::atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    if (!list)
        return {};
    QList<WindowId> windows;
    // Ids are read in 32-bit steps to match the property's format; a partial trailing id is
    // dropped.
    for (qsizetype at = 0; at + qsizetype(sizeof(WindowId)) <= list->size(); at += sizeof(WindowId)) {
        WindowId window = 0;
        std::memcpy(&window, list->constData() + at, sizeof window);
        windows.append(window);
    }
    return windows;
}

qint64 windowManagerProcess()
{
    const auto check = managerCheckWindow();
    return check ? windowProcessId(*check) : 0;
}

QString windowCaption(WindowId window)
{
    if (!x11::connection() || window == 0)
        return {};
    return ownCaption(window).value_or(QString());
}

qint64 windowProcessId(WindowId window)
{
    if (!x11::connection() || window == 0)
        return 0;
    // The server's answer is tried first, and _NET_WM_PID only when that gives 0; a missing
    // property also ends in 0.
    if (const qint64 pid = processIdFromServer(window))
        return pid;
    return x11::cardinalProperty(window, x11::atom("_NET_WM_PID"), XCB_ATOM_CARDINAL).value_or(0);
}

}  // namespace platform
