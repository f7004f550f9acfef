#pragma once

// The programs of the keyboard tests and benchmarks on a test's X server: a target
// window that reports what it received, and a driver that types and holds hotkeys.

#include "tests/x11/support/xserver.h"

#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

struct xcb_connection_t;

namespace x11test {

class TargetWindow {
public:
    TargetWindow(const XServer& server, const QString& caption);

    // Waits until the window has the keyboard focus for the first time.
    bool waitReady();
    QString text() const;
    bool waitForText(const QString& expected, int timeoutMs = 10000);
    // The window's X id, found by its caption; 0 when not found.
    quint32 windowId() const;

private:
    const XServer& server_;
    QString caption_;
    QTemporaryDir folder_;
    QString reportPath_;
    Program program_;
};

// Tells whether another window holds the keyboard grabbed away from a window that has
// the focus, as an open pop-up menu holds it: X tells the window when a grab takes the
// keyboard and when it gives it back. A menu is shown before it grabs the keyboard, so
// a key pressed as soon as it shows may still go to the window below it.
class KeyboardGrabWatch {
public:
    // Watches from now on; a grab that began before is not seen.
    KeyboardGrabWatch(const XServer& server, quint32 window);
    ~KeyboardGrabWatch();
    KeyboardGrabWatch(const KeyboardGrabWatch&) = delete;
    KeyboardGrabWatch& operator=(const KeyboardGrabWatch&) = delete;

    // Whether a grab holds the keyboard now, as far as the server has gone by the time
    // it answers.
    bool grabbedAway();

private:
    xcb_connection_t* connection_;
    quint32 window_;
    bool grabbedAway_ = false;
};

class KeyboardDriver {
public:
    explicit KeyboardDriver(const XServer& server);
    ~KeyboardDriver();
    KeyboardDriver(const KeyboardDriver&) = delete;
    KeyboardDriver& operator=(const KeyboardDriver&) = delete;

    bool started() const { return process_.state() == QProcess::Running; }
    // Sends a command and waits for its answer line.
    std::optional<QString> command(const QJsonObject& command, int timeoutMs = 20000);
    std::optional<QString> type(const QStringList& lines);
    // The presses of the hotkey reported so far.
    int presses(quint16 hotkey);
    bool waitForPresses(quint16 hotkey, int count, int timeoutMs = 10000);

private:
    void readAnswers();

    QProcess process_;
    QByteArray pending_;
    QStringList answers_;
    QList<quint16> pressed_;
};

// Leaves on the server what a window manager that has gone leaves behind: the root
// window names an active window, and a manager's check window that no longer exists.
bool leaveNamesOfAGoneWindowManager(const XServer& server, quint32 activeWindow);

}  // namespace x11test
