#include "tests/x11/support/responsiveness.h"

#include <QElapsedTimer>

#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace x11test {

namespace {

constexpr int askingInterval = 100;

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return value;
}

}  // namespace

ResponsivenessProbe::ResponsivenessProbe(const XServer& server, const QString& window)
{
    bool isNumber = false;
    const quint32 id = window.toUInt(&isNumber, 0);
    auto* connection = xcb_connect(server.display().toLatin1().constData(), nullptr);
    if (!isNumber || xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    connection_ = connection;
    running_ = true;
    thread_ = std::thread([this, id] { run(id); });
}

ResponsivenessProbe::~ResponsivenessProbe()
{
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    if (connection_)
        xcb_disconnect(static_cast<xcb_connection_t*>(connection_));
}

qint64 ResponsivenessProbe::longestWaitMs() const
{
    const qint64 pending = pendingSince_;
    return std::max<qint64>(longest_, pending < 0 ? 0 : nowMs() - pending);
}

void ResponsivenessProbe::run(quint32 window)
{
    auto* connection = static_cast<xcb_connection_t*>(connection_);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // The answer goes to the root window, as a window manager expects it.
    const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t protocols = atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t ping = atom(connection, "_NET_WM_PING");
    xcb_flush(connection);

    quint32 asked = 0;
    qint64 nextQuestion = 0;
    while (!stopping_) {
        const qint64 now = nowMs();
        if (pendingSince_ < 0 && now >= nextQuestion) {
            xcb_client_message_event_t question{};
            question.response_type = XCB_CLIENT_MESSAGE;
            question.format = 32;
            question.window = window;
            question.type = protocols;
            question.data.data32[0] = ping;
            question.data.data32[1] = ++asked;
            question.data.data32[2] = window;
            xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&question));
            xcb_flush(connection);
            pendingSince_ = now;
            nextQuestion = now + askingInterval;
        }
        pollfd wait{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&wait, 1, 10);
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                const auto* answer = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (answer->type == protocols && answer->data.data32[0] == ping && answer->data.data32[1] == asked
                    && pendingSince_ >= 0) {
                    longest_ = std::max<qint64>(longest_, nowMs() - pendingSince_);
                    pendingSince_ = -1;
                    ++answers_;
                }
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection))
            break;
    }
}

}  // namespace x11test
