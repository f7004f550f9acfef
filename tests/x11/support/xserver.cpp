/*
 * Runs a private Xvfb display and starts and ends programs on it. XServer's constructor starts
 * Xvfb with -displayfd and reads the display number it prints; environment() then points DISPLAY
 * at that display, and both run() and Program start their children with it. Program keeps a
 * longer-lived child whose merged output goes to a temporary file, and stops it with terminate,
 * then kill. waitUntil is the polling helper for waiting on effects on the server, its deadline
 * stretched by buildSlowdown.
 */
#include "tests/x11/support/xserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <csignal>

namespace x11test {

XServer::XServer() : server_(std::make_unique<QProcess>())
{
    // -displayfd 1: the server picks a free display and writes its number to stdout.
    // Nobody reads its messages, and a full pipe would stop the server.
    server_->setProcessChannelMode(QProcess::SeparateChannels);
    server_->setStandardErrorFile(QProcess::nullDevice());
    server_->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                            QStringLiteral("-screen"), QStringLiteral("0"),
                                            QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!server_->waitForStarted(5000))
        return;
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    // The number may come in several reads, so output is gathered in 100 ms waits until a newline
    // arrives or 10 seconds pass.
    while (!number.contains('\n') && clock.elapsed() < 10000) {
        server_->waitForReadyRead(100);
        number += server_->readAllStandardOutput();
    }
    // When nothing arrived, display_ stays empty and running() reports false, although the Xvfb
    // process may still be alive until the destructor ends it.
    if (number.trimmed().isEmpty())
        return;
    // A reply of "99\n" gives the display ":99".
    display_ = u':' + QString::fromLatin1(number.trimmed());
}

XServer::~XServer()
{
    // Terminate first and kill only if the server has not ended within 3 seconds; Program::stop
    // ends its child the same way.
    if (server_->state() != QProcess::NotRunning) {
        server_->terminate();
        if (!server_->waitForFinished(3000)) {
            server_->kill();
            server_->waitForFinished(3000);
        }
    }
}

QProcessEnvironment XServer::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    // Qt programs are sent to X through xcb, and WAYLAND_DISPLAY is removed so that even in a
    // Wayland session they do not pick the desktop's own display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

std::optional<QString> XServer::run(const QString& program, const QStringList& arguments, int timeoutMs) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, arguments);
    // On time-out the child is killed and briefly waited for, so it does not outlive the call.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    // A crash or a non-zero exit code also gives nothing, even when the program printed output.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

Program::Program(const XServer& server, const QString& program, const QStringList& arguments,
                 const QString& workingFolder)
{
    process_.setProcessEnvironment(server.environment());
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // The temporary file gets its name only once opened; if it cannot be opened, output is
    // discarded and output() returns an empty array.
    process_.setStandardOutputFile(output_.open() ? output_.fileName() : QProcess::nullDevice());
    if (!workingFolder.isEmpty())
        process_.setWorkingDirectory(workingFolder);
    process_.start(program, arguments);
    started_ = process_.waitForStarted(5000);
}

Program::~Program()
{
    stop();
}

bool Program::started() const
{
    return started_;
}

qint64 Program::pid() const
{
    return process_.processId();
}

std::optional<int> Program::waitForExit(int timeoutMs)
{
    // A program that has already ended returns its exit code at once without waiting.
    if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(timeoutMs))
        return std::nullopt;
    return process_.exitCode();
}

QByteArray Program::output() const
{
    QFile file(output_.fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Program::write(const QByteArray& input)
{
    // True only when every byte was queued and, if any are still pending, flushed within 5
    // seconds.
    return process_.write(input) == input.size()
           && (process_.bytesToWrite() == 0 || process_.waitForBytesWritten(5000));
}

void Program::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

// The condition is tested before the deadline, so one that already holds returns true even with a
// zero time-out; in a sanitizer build a 10000 ms time-out becomes 30000 ms. The last test can come
// up to one step after the deadline.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs, int stepMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (condition())
            return true;
        if (clock.elapsed() > qint64(timeoutMs) * buildSlowdown)
            return false;
        QThread::msleep(stepMs);
    }
}

}  // namespace x11test
