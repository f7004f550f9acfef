#pragma once

#include "tests/x11/support/screenshot.h"
#include "tests/x11/support/xserver.h"

#include <QDir>
#include <QList>
#include <QPair>
#include <QTemporaryDir>

#include <memory>

// The real Vostrel on an X server of the test's own, from a throwaway portable
// folder (the data folder is the program's folder).
class VostrelSession {
public:
    // The shipped Vostrel, or another build of it, copied into the folder as "Vostrel".
    VostrelSession();
    explicit VostrelSession(const QString& program);
    ~VostrelSession();

    const x11test::XServer& server() const { return server_; }
    // The program folder, which is also the data folder; ends with "/".
    QString folder() const { return folder_.path() + u'/'; }
    void writeFile(const QString& relativePath, const QByteArray& content) const;

    // Starts Vostrel and waits until its window is there. Unless the settings file
    // schedules it, the start runs no online version check.
    bool start();
    // Starts Vostrel without waiting for its window.
    bool launch();
    // A shown window of Vostrel whose name matches the pattern (xdotool's).
    std::optional<QString> findWindow(const QString& name) const;
    // Gives the window the keyboard focus and presses the keys (xdotool's names).
    bool pressIn(const QString& window, const QStringList& keys) const;
    // Starts one more Vostrel from the same file and waits for its end; its exit code.
    std::optional<int> startAnotherInstance() const;
    // Ends it as the desktop would (SIGTERM) and waits; its exit code.
    std::optional<int> stop();
    // Ends it as a crash would (SIGKILL), without a chance to clean up, and waits.
    void kill();
    qint64 pid() const;

    // Puts content on the clipboard: one target through xclip, several through our
    // own clipboard owner. Waits until the owner serves it.
    bool copy(const QList<QPair<QString, QByteArray>>& targets);
    bool copyText(const QString& text) { return copy({{QStringLiteral("UTF8_STRING"), text.toUtf8()}}); }
    // Puts content on the clipboard through our own owner, which ends as soon as it
    // has handed over the content of one of the targets, as a program closed right
    // after a copy does. Waits until it owns the clipboard; the owner, or none when
    // it did not start.
    std::shared_ptr<x11test::Program> copyThroughOwnerThatEnds(const QList<QPair<QString, QByteArray>>& targets);
    // Takes the clipboard with an owner that never answers (see silentowner.cpp); the
    // owner, or none when it did not start.
    std::shared_ptr<x11test::Program> ownClipboardSilently(const QStringList& arguments);

    // The files of a history folder ("textclips", "imageclips", "fileclips"), hidden
    // ones included.
    QStringList clips(const QString& kind) const;
    // Waits until the folder holds that many whole clip files.
    bool waitForClips(const QString& kind, int count, int timeoutMs = 10000) const;
    QByteArray readClip(const QString& kind, const QString& name) const;

    // The clipboard manager damps notices within 1000 ms of each other.
    static void waitPastDampingWindow();

    std::optional<QString> windowId() const;
    std::optional<QRect> windowGeometry() const;
    std::optional<QImage> screenshot() const;
    // Drags with the left button from one screen point to another.
    bool drag(const QPoint& from, const QPoint& to) const;

    // A stand-in for the history browser that records the arguments it was started
    // with in "orbek-arguments"; it takes the place of any "Orbek" file there, also
    // of one that runs. False when it could not be written.
    [[nodiscard]] bool installHistoryBrowserStandIn() const;
    std::optional<QString> historyBrowserArguments() const;

private:
    // The arguments of our own owner for the targets, each in a file of its own.
    std::optional<QStringList> ownerArguments(const QList<QPair<QString, QByteArray>>& targets);

    x11test::XServer server_;
    QTemporaryDir folder_;
    std::unique_ptr<x11test::Program> vostrel_;
    QList<std::shared_ptr<x11test::Program>> owners_;
    int copies_ = 0;
};

// User and system processor time of a process so far, in milliseconds; 0 when it
// cannot be read.
double processorTime(qint64 pid);

// A figure of a process's memory from /proc/PID/status in kilobytes: "VmRSS" (resident
// now) or "VmHWM" (the most it was resident); 0 when it cannot be read.
qint64 memoryKilobytes(qint64 pid, const char* figure = "VmRSS");
