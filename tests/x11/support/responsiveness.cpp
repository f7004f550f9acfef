/*
 * Implements ResponsivenessProbe over an xcb connection of its own. The constructor checks that
 * the window lists _NET_WM_PING, subscribes to structure events on the root window, where answered
 * pings arrive, and starts run on a thread. run sends a ping every interval and reads events in
 * between; each matching answer goes to answered, which updates the count and the longest gap
 * under the mutex that longestGap, answers and restart take on the test's thread. The destructor
 * joins the thread before the member connection_ is destroyed.
 */
#include "tests/x11/support/responsiveness.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace x11test {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

// only_if_exists is 0, so the server creates a missing atom; no reply gives XCB_ATOM_NONE.
xcb_atom_t internAtom(xcb_connection_t* xcb, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(xcb, xcb_intern_atom(xcb, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

}  // namespace

struct ResponsivenessProbe::Connection {
    Connection(const QString& display, quint32 probed)
    {
        // xcb_connect returns a connection object even when it fails, which the destructor still
        // disconnects; on failure the ids below stay NONE.
        xcb = xcb_connect(display.toLocal8Bit().constData(), nullptr);
        if (xcb_connection_has_error(xcb))
            return;
        root = xcb_setup_roots_iterator(xcb_get_setup(xcb)).data->root;
        // toUInt gives 0 for text that is no number, as "not a window" in the tests, and the
        // property read below then fails.
        window = probed;
        protocols = internAtom(xcb, "WM_PROTOCOLS");
        ping = internAtom(xcb, "_NET_WM_PING");
    }
    ~Connection() { xcb_disconnect(xcb); }

    bool windowListsPing() const
    {
        if (xcb_connection_has_error(xcb) || protocols == XCB_ATOM_NONE || ping == XCB_ATOM_NONE)
            return false;
        // Reads up to 64 four-byte units of WM_PROTOCOLS as ATOM; a missing property or one of
        // another type comes back with format 0, leaving listed false.
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            xcb, xcb_get_property(xcb, 0, window, protocols, XCB_ATOM_ATOM, 0, 64), nullptr);
        bool listed = false;
        if (reply && reply->format == 32) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            // The value length is in bytes, so dividing by four counts the atoms.
            for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
                listed = listed || atoms[i] == ping;
        }
        std::free(reply);
        return listed;
    }

    xcb_connection_t* xcb = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_window_t window = XCB_WINDOW_NONE;
    xcb_atom_t protocols = XCB_ATOM_NONE;
    xcb_atom_t ping = XCB_ATOM_NONE;
};

ResponsivenessProbe::ResponsivenessProbe(const XServer& server, const QString& window)
    : connection_(std::make_unique<Connection>(server.display(), window.toUInt()))
{
    // A window that does not list the ping gets no thread, and its answers stay at 0.
    probing_ = connection_->windowListsPing();
    if (!probing_)
        return;
    // A window answers a ping by sending it on to the root window, to whoever
    // listens there for changes of the root window or of the top-level windows
    // (toolkits differ in which of the two they address).
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_->xcb, connection_->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_->xcb);
    thread_ = std::thread(&ResponsivenessProbe::run, this);
}

ResponsivenessProbe::~ResponsivenessProbe()
{
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
}

bool ResponsivenessProbe::advertisesPing(const XServer& server, const QString& window)
{
    return Connection(server.display(), window.toUInt()).windowListsPing();
}

milliseconds ResponsivenessProbe::longestGap() const
{
    const std::lock_guard lock(mutex_);
    // Counting the time since the last answer makes a gap that is still open show: a blocked
    // loop's gap grows before its answer arrives.
    return std::max(longest_, std::chrono::duration_cast<milliseconds>(Clock::now() - lastAnswer_));
}

int ResponsivenessProbe::answers() const
{
    const std::lock_guard lock(mutex_);
    return answers_;
}

void ResponsivenessProbe::restart()
{
    const std::lock_guard lock(mutex_);
    lastAnswer_ = Clock::now();
    longest_ = milliseconds{0};
    answers_ = 0;
}

milliseconds ResponsivenessProbe::idleGap()
{
    restart();
    // Waits for ten answers or 10 s, whichever comes first; a window that stops answering yields a
    // gap of about the 10 s.
    waitUntil([this] { return answers() >= 10; }, 10000);
    const milliseconds gap = longestGap();
    restart();
    return gap;
}

milliseconds ResponsivenessProbe::idleGap(milliseconds span)
{
    restart();
    const Clock::time_point end = Clock::now() + span;
    // The extra second keeps waitUntil's own timeout from ending the wait before the span is over.
    waitUntil([end] { return Clock::now() >= end; }, int(span.count()) + 1000);
    const milliseconds gap = longestGap();
    restart();
    return gap;
}

milliseconds ResponsivenessProbe::stallLimit(milliseconds idleGap)
{
    // An idle gap of 150 ms gives 600 ms; one of 100 ms gives 400, raised to 500; either is then
    // multiplied by buildSlowdown.
    return std::max(4 * idleGap, milliseconds{500}) * buildSlowdown;
}

void ResponsivenessProbe::answered()
{
    // The time is taken before locking, so waiting for the mutex does not stretch the measured
    // gap.
    const Clock::time_point now = Clock::now();
    const std::lock_guard lock(mutex_);
    longest_ = std::max(longest_, std::chrono::duration_cast<milliseconds>(now - lastAnswer_));
    lastAnswer_ = now;
    ++answers_;
}

void ResponsivenessProbe::run()
{
    xcb_connection_t* xcb = connection_->xcb;
    Clock::time_point nextPing = Clock::now();
    while (!stopping_ && !xcb_connection_has_error(xcb)) {
        const Clock::time_point now = Clock::now();
        if (now >= nextPing) {
            xcb_client_message_event_t ping{};
            ping.response_type = XCB_CLIENT_MESSAGE;
            ping.format = 32;
            ping.window = connection_->window;
            ping.type = connection_->protocols;
            ping.data.data32[0] = connection_->ping;
            ping.data.data32[1] = XCB_CURRENT_TIME;
            ping.data.data32[2] = connection_->window;
            // Sent to the window itself with an empty event mask, which delivers it to the
            // window's owner; data32[2] names the window so its answer can be matched.
            xcb_send_event(xcb, 0, connection_->window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ping));
            xcb_flush(xcb);
            // Keeps a steady 100 ms rhythm; after a late wake-up it moves on from now rather than
            // sending a burst of pings to catch up.
            nextPing = std::max(nextPing + interval, now);
        }
        pollfd socket{xcb_get_file_descriptor(xcb), POLLIN, 0};
        const auto untilNextPing = std::chrono::duration_cast<milliseconds>(nextPing - Clock::now()).count();
        // The extra millisecond keeps a deadline rounded down to 0 from turning into a busy loop.
        poll(&socket, 1, int(std::max<long long>(untilNextPing, 0) + 1));
        while (xcb_generic_event_t* event = xcb_poll_for_event(xcb)) {
            // Masking 0x7F drops the bit that marks events sent with SendEvent, which the answers
            // are.
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
                if (message->type == connection_->protocols && message->format == 32
                    && message->data.data32[0] == connection_->ping
                    && message->data.data32[2] == connection_->window)
                    answered();
            }
            // xcb allocates each event with malloc; the caller frees it.
            std::free(event);
        }
    }
}

}  // namespace x11test
