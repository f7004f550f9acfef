#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <functional>
#include <memory>
#include <optional>

namespace x11test {

// An X server of the test's own (Xvfb), so that tests never share a clipboard,
// a focus or a keyboard map and can run side by side.
class XServer {
public:
    XServer();  // starts the server; check running() before use
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool running() const { return !display_.isEmpty(); }
    const QString& display() const { return display_; }  // ":N"

    // The environment for programs that should run on this server.
    QProcessEnvironment environment() const;

    // Runs a short command on this server and returns its standard output;
    // nothing when it failed or took longer than the time-out.
    std::optional<QString> run(const QString& program, const QStringList& arguments, int timeoutMs = 10000) const;

private:
    std::unique_ptr<QProcess> server_;
    QString display_;
};

// A program started on the test's server in the foreground of its own process,
// ended by its own pid when the object goes away (so nothing is left behind). Its
// standard output and error go to a file of the object's own, so that a program
// that writes much never waits for a reader.
class Program {
public:
    Program(const XServer& server, const QString& program, const QStringList& arguments,
            const QString& workingFolder = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const;
    qint64 pid() const;
    // Waits for the program to end by itself; its exit code, or nothing on time-out.
    std::optional<int> waitForExit(int timeoutMs);
    QByteArray output() const;  // standard output and error so far
    // Writes to the program's standard input.
    bool write(const QByteArray& input);
    void stop();

private:
    QTemporaryFile output_;
    QProcess process_;
    bool started_ = false;
};

// How many times as long the programs take over a step in this build as in an
// ordinary one: a build with the sanitizers checks every memory access and much of
// the arithmetic as the programs run. The tests' deadlines and time limits are those
// of an ordinary build, stretched by this.
#ifdef VOSTREL_SANITIZE
inline constexpr int buildSlowdown = 3;
#else
inline constexpr int buildSlowdown = 1;
#endif

// Polls a condition until it holds or the deadline (stretched by buildSlowdown)
// passes; true when it held.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000, int stepMs = 20);

}  // namespace x11test
