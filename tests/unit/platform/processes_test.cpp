/*
 * Tests the platform process helpers against the real system. A process snapshot must list this
 * test process with its own executable path and file name, and programFileName must drop only a
 * ".exe" ending, in any letter case. startDetached must pass its arguments unchanged, which a
 * shell proves by writing one of them to a file. spawnDetached must put the program in a session
 * of its own, deliver its exit code to a callback while events are processed, and leave no process
 * entry once it ends. Both start functions must report the system's reason when a program cannot
 * start.
 */
#include "platform/processes/processes.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

#include <unistd.h>

TEST(Processes, SnapshotHoldsThisProcess)
{
    const auto snapshot = platform::processSnapshot();
    // The ASSERT below stops the test before self is dereferenced if no entry carries this pid.
    const auto self = std::find_if(snapshot.begin(), snapshot.end(),
                                   [](const auto& entry) { return entry.pid == getpid(); });
    ASSERT_NE(self, snapshot.end());
    EXPECT_EQ(self->executablePath, QCoreApplication::applicationFilePath());
    // section('/', -1) keeps what follows the last slash, so "/usr/bin/x" would give "x".
    EXPECT_EQ(self->executableName, QCoreApplication::applicationFilePath().section('/', -1));
}

TEST(Processes, ProgramFileNameDropsOnlyARealExeEnding)
{
    EXPECT_EQ(platform::programFileName("Orbek.exe"), "Orbek");
    EXPECT_EQ(platform::programFileName("pelk.EXE"), "pelk");
    EXPECT_EQ(platform::programFileName("python3.11"), "python3.11");
    EXPECT_EQ(platform::programFileName("notexe"), "notexe");
}

TEST(Processes, StartDetachedPassesArgumentsUnchanged)
{
    QTemporaryDir folder;
    const QString output = folder.filePath("out");
    qint64 pid = 0;
    // With sh -c, the word after the script becomes $0, so "a b; $HOME" is $1 and the output path
    // is $2. printf %s writes $1 as it is, so the file shows whether the space, semicolon and
    // dollar sign reached the shell without being split or expanded.
    ASSERT_TRUE(platform::startDetached("/bin/sh", {"-c", "printf %s \"$1\" > \"$2\"", "sh", "a b; $HOME", output}, &pid));
    EXPECT_GT(pid, 0);
    // Polls for at most 100 × 20 ms = 2 s; the further 50 ms below allows for the file existing
    // before printf has finished writing to it.
    for (int i = 0; i < 100 && !QFile::exists(output); ++i)
        QThread::msleep(20);
    QThread::msleep(50);
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "a b; $HOME");
}

// The start never forks this process; the program runs as a session of its own, its
// exit code comes back, and once it ended nothing of it is left behind.
TEST(Processes, ASpawnedProgramIsASessionOfItsOwnAndItsEndIsHeardAndReaped)
{
    struct Case {
        const char* script;
        int exitCode;
    };
    // "kill -KILL $$" makes the shell kill itself, and this case expects -1 as the code reported
    // for a program ended by a signal.
    for (const Case& test : {Case{"exit 0", 0}, Case{"exit 3", 3}, Case{"kill -KILL $$", -1}}) {
        SCOPED_TRACE(test.script);
        std::optional<int> heard;
        qint64 pid = 0;
        // The leading "sleep 0.2" keeps the child alive long enough for getsid to find it.
        ASSERT_TRUE(platform::spawnDetached("/bin/sh", {"-c", QStringLiteral("sleep 0.2; %1").arg(test.script)},
                                            [&heard](int exitCode) { heard = exitCode; }, &pid));
        // A session id equal to the pid means the child leads a new session.
        EXPECT_EQ(::getsid(pid_t(pid)), pid_t(pid));
        // The callback is only heard while events are processed, so this loop runs the event loop
        // every 20 ms for up to 250 rounds, 5 s in all.
        for (int i = 0; i < 250 && !heard; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
        EXPECT_EQ(heard, test.exitCode);
        // A child that ended but was never waited for would keep its /proc entry, so its absence
        // shows it was reaped.
        EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/%1").arg(pid)));
    }
}

TEST(Processes, AProgramThatCannotStartSaysWhy)
{
    QTemporaryDir folder;
    const QString notExecutable = folder.filePath("data");
    QFile data(notExecutable);
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.close();
    const struct {
        QString program;
        const char* reason;
    } cases[] = {
        {"/nonexistent/program", "No such file or directory"},
        {"no-such-program-on-the-path", "No such file or directory"},
        {notExecutable, "Permission denied"},
    };
    for (const auto& start : cases) {
        QString reason;
        EXPECT_FALSE(platform::spawnDetached(start.program, {}, {}, nullptr, &reason));
        EXPECT_EQ(reason, start.reason) << start.program.toStdString();
        // Cleared so that the second check cannot pass on the text the first call left.
        reason.clear();
        EXPECT_FALSE(platform::startDetached(start.program, {}, nullptr, &reason));
        EXPECT_EQ(reason, start.reason) << start.program.toStdString();
    }
}
