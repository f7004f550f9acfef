/*
 * Helpers that run and watch the X11 keyboard programs inside a test server. TargetWindow starts
 * the target program with a report file and a caption, then reads what it received from that file.
 * KeyboardGrabWatch keeps its own xcb connection and follows one window's focus events to tell
 * when the keyboard is grabbed away. KeyboardDriver writes JSON command lines to the driver
 * process and splits its output into command answers and hotkey presses.
 * leaveNamesOfAGoneWindowManager sets the root window names a window manager would set, then
 * destroys that manager's check window.
 */
#include "tests/x11/keyboard/keyboardprograms.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace x11test {

// Members are built in declaration order, so folder_ must come before reportPath_ and reportPath_
// before program_.
TargetWindow::TargetWindow(const XServer& server, const QString& caption)
    : server_(server),
      caption_(caption),
      reportPath_(folder_.filePath(QStringLiteral("received.txt"))),
      program_(server, QStringLiteral(KEYBOARD_TARGET_PATH), {reportPath_, caption})
{
}

bool TargetWindow::waitReady()
{
    // The target counts as ready once its report file exists.
    return waitUntil([this] { return QFile::exists(reportPath_); });
}

QString TargetWindow::text() const
{
    QFile file(reportPath_);
    // A missing or unreadable file gives an empty string, so waitForText keeps waiting instead of
    // failing.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

bool TargetWindow::waitForText(const QString& expected, int timeoutMs)
{
    // Compares the whole file content, so partial text or extra characters keep it waiting until
    // timeoutMs.
    return waitUntil([&] { return text() == expected; }, timeoutMs, 2);
}

quint32 TargetWindow::windowId() const
{
    // The caption is anchored with ^ and $ so that only an exact title matches; "Target" does not
    // match "Target 2".
    const auto found = server_.run(QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--name"), u'^' + caption_ + u'$'});
    // Only the first listed id is used; a failed run or no match gives 0.
    return found ? found->split(u'\n', Qt::SkipEmptyParts).value(0).toUInt() : 0;
}

KeyboardGrabWatch::KeyboardGrabWatch(const XServer& server, quint32 window)
    : connection_(xcb_connect(server.display().toLocal8Bit().constData(), nullptr)), window_(window)
{
    // Selecting focus-change events lets grabbedAway() see the FocusOut and FocusIn notifications
    // that a keyboard grab and ungrab cause.
    const quint32 events = XCB_EVENT_MASK_FOCUS_CHANGE;
    xcb_change_window_attributes(connection_, window_, XCB_CW_EVENT_MASK, &events);
    xcb_flush(connection_);
}

KeyboardGrabWatch::~KeyboardGrabWatch()
{
    xcb_disconnect(connection_);
}

bool KeyboardGrabWatch::grabbedAway()
{
    if (xcb_connection_has_error(connection_))
        return false;
    // The answer comes after every event the server sent before it.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    // grabbedAway_ keeps the last state across calls, so a grab seen earlier still counts until an
    // ungrab FocusIn arrives; events of other types or windows are dropped.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        const auto focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        // The high bit marks events sent through SendEvent, and masking it off lets those match
        // too.
        const quint8 type = event->response_type & 0x7f;
        if ((type == XCB_FOCUS_IN || type == XCB_FOCUS_OUT) && focus->event == window_) {
            if (type == XCB_FOCUS_OUT && focus->mode == XCB_NOTIFY_MODE_GRAB)
                grabbedAway_ = true;
            else if (type == XCB_FOCUS_IN && focus->mode == XCB_NOTIFY_MODE_UNGRAB)
                grabbedAway_ = false;
        }
        std::free(event);
    }
    return grabbedAway_;
}

KeyboardDriver::KeyboardDriver(const XServer& server)
{
    process_.setProcessEnvironment(server.environment());
    // The driver's stderr goes to the test output, so only stdout is parsed as answers.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(KEYBOARD_DRIVER_PATH), {});
    process_.waitForStarted(5000);
}

KeyboardDriver::~KeyboardDriver()
{
    // Closing stdin makes the driver's read return 0 and the driver quits; it is killed only after
    // 3 s without exiting.
    process_.closeWriteChannel();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

void KeyboardDriver::readAnswers()
{
    // Output arrives in arbitrary chunks, so a partial line stays in pending_ until its newline
    // comes.
    pending_ += process_.readAllStandardOutput();
    for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
        const QString line = QString::fromUtf8(pending_.left(end));
        pending_.remove(0, end + 1);
        // Press reports are split off so that a press printed between a command and its answer is
        // not taken as the answer; "pressed 49238" adds 49238 to pressed_.
        if (line.startsWith(QStringLiteral("pressed ")))
            pressed_.append(quint16(line.mid(8).toUInt()));
        else
            answers_.append(line);
    }
}

std::optional<QString> KeyboardDriver::command(const QJsonObject& command, int timeoutMs)
{
    process_.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    const bool answered = waitUntil(
        [this] {
            // Waits at most 1 ms for output each round, so the loop keeps reading until timeoutMs.
            process_.waitForReadyRead(1);
            readAnswers();
            return !answers_.isEmpty();
        },
        timeoutMs, 0);
    if (!answered)
        return std::nullopt;
    // The oldest answer is returned, because the driver answers commands in the order they were
    // sent.
    return answers_.takeFirst();
}

std::optional<QString> KeyboardDriver::type(const QStringList& lines)
{
    return command({{QStringLiteral("type"), QJsonArray::fromStringList(lines)}});
}

int KeyboardDriver::presses(quint16 hotkey)
{
    readAnswers();
    // Counts every reported press of this hotkey since the driver started, not just those since
    // the last call.
    return int(pressed_.count(hotkey));
}

bool KeyboardDriver::waitForPresses(quint16 hotkey, int count, int timeoutMs)
{
    return waitUntil(
        [&] {
            process_.waitForReadyRead(1);
            return presses(hotkey) >= count;
        },
        timeoutMs, 0);
}

namespace {

xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    // With only_if_exists 0 the server creates a missing atom; when no reply comes the result is
    // XCB_ATOM_NONE.
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

bool setWindowProperty(xcb_connection_t* c, xcb_window_t window, const char* name, xcb_window_t value)
{
    const xcb_void_cookie_t cookie = xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, window, internAtom(c, name),
                                                                 XCB_ATOM_WINDOW, 32, 1, &value);
    // The checked request waits for the server's reply, so a failed property change shows up here
    // as an error.
    xcb_generic_error_t* error = xcb_request_check(c, cookie);
    std::free(error);
    return error == nullptr;
}

}  // namespace

bool leaveNamesOfAGoneWindowManager(const XServer& server, quint32 activeWindow)
{
    xcb_connection_t* const c = xcb_connect(server.display().toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // The manager's check window named itself, as a running manager's does; it is
    // gone, while the names on the root window stay.
    const xcb_window_t check = xcb_generate_id(c);
    // An input-only 1x1 child of the root, which can carry properties without being mapped.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, check, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    // The && chain stops at the first failed property, and the window is destroyed either way.
    bool named = setWindowProperty(c, check, "_NET_SUPPORTING_WM_CHECK", check)
                 && setWindowProperty(c, screen->root, "_NET_SUPPORTING_WM_CHECK", check)
                 && setWindowProperty(c, screen->root, "_NET_ACTIVE_WINDOW", activeWindow);
    // Destroying the check window leaves the root naming a window that no longer exists.
    xcb_generic_error_t* error = xcb_request_check(c, xcb_destroy_window_checked(c, check));
    named = named && error == nullptr;
    std::free(error);
    xcb_disconnect(c);
    return named;
}

}  // namespace x11test
