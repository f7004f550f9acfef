#pragma once

#include "tests/support/privateruntimefolder.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace messagingtest {

// The peer program, running for as long as the object lives.
class Peer {
public:
    explicit Peer(const QStringList& arguments, const QString& program = QStringLiteral(MESSAGING_PEER))
    {
        process_.start(program, arguments);
        process_.waitForStarted(5000);
    }
    ~Peer()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    qint64 pid() const { return process_.processId(); }

    // The next line of its report; empty when none came within the time-out.
    QString nextLine(int timeoutMs = 10000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!process_.canReadLine() && !deadline.hasExpired())
            if (!process_.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
                break;
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

    // Its exit code once it has ended by itself; -1 when it did not end in time or crashed.
    int exitCode(int timeoutMs = 10000)
    {
        if (!process_.waitForFinished(timeoutMs) || process_.exitStatus() != QProcess::NormalExit)
            return -1;
        return process_.exitCode();
    }

    // Ends it as a crash would, leaving whatever it had registered behind.
    void crash()
    {
        ::kill(pid_t(process_.processId()), SIGKILL);
        process_.waitForFinished(5000);
    }

private:
    QProcess process_;
};

}  // namespace messagingtest
