/*
 * Runs the messaging peer as a single-instance program and checks which start becomes primary.
 * Each start prints "primary" or "secondary" as its first line, and a secondary ends with code
 * zero. The primary reports "started <pid>" for each later start. The instance follows the program
 * file and the display, so the fixture gives every test its own copy of the peer, and tests vary
 * the path, the display and the runtime folder. The last tests use platform::SingleInstance in
 * this process to check its lock file and its signal.
 */
#include "platform/folders/folders.h"
#include "platform/messaging/singleinstance.h"
#include "tests/unit/messaging/messagingtestsupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using messagingtest::Peer;

// The arguments that make the peer run as a single instance and report its role.
const QStringList instance{QStringLiteral("instance")};

// The instance is the program file's, whatever the runtime folder: every test runs a
// copy of the peer of its own.
class SingleInstance : public PrivateRuntimeFolder {
protected:
    void SetUp() override
    {
        // The base class sets up the private runtime folder first. The copy then gives this test
        // its own program file, and so its own instance.
        PrivateRuntimeFolder::SetUp();
        ASSERT_TRUE(QFile::copy(QStringLiteral(MESSAGING_PEER), program));
    }

    // Declared before program because members are built in declaration order, so the folder exists
    // when program's initializer asks it for a path.
    QTemporaryDir programs;
    const QString program = programs.filePath(QStringLiteral("messaging_peer"));
};

TEST_F(SingleInstance, ASecondStartTellsTheFirstAndEndsWithZero)
{
    Peer first(instance, program);
    ASSERT_EQ(first.nextLine(), u"primary");
    Peer second(instance, program);
    // Read while the second still runs, because QProcess reports no process id once the process
    // has ended. The primary's notice names this id.
    const qint64 secondPid = second.pid();
    EXPECT_EQ(second.nextLine(), u"secondary");
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.nextLine(), QStringLiteral("started %1").arg(secondPid));
}

TEST_F(SingleInstance, ALinkToTheSameFileIsTheSameInstance)
{
    QTemporaryDir elsewhere;
    const QString link = elsewhere.filePath(QStringLiteral("linked_peer"));
    // A symbolic link to the same program file; a start through it must still find the first.
    ASSERT_TRUE(QFile::link(program, link));
    Peer first(instance, program);
    ASSERT_EQ(first.nextLine(), u"primary");
    Peer second(instance, link);
    EXPECT_EQ(second.nextLine(), u"secondary");
    EXPECT_EQ(second.exitCode(), 0);
}

TEST_F(SingleInstance, ACopyInAnotherFolderIsAnInstanceOfItsOwn)
{
    QTemporaryDir elsewhere;
    const QString copy = elsewhere.filePath(QStringLiteral("messaging_peer"));
    ASSERT_TRUE(QFile::copy(program, copy));
    Peer first(instance, program);
    ASSERT_EQ(first.nextLine(), u"primary");
    Peer second(instance, copy);
    // Same file name and content but a different file, so it becomes primary as well.
    EXPECT_EQ(second.nextLine(), u"primary");
}

TEST_F(SingleInstance, AStartOnAnotherDisplayIsAnInstanceOfItsOwn)
{
    const QByteArray savedDisplay = qgetenv("DISPLAY");
    // Each Peer inherits the environment that is set just before it starts.
    qputenv("DISPLAY", ":4711");
    Peer first(instance, program);
    ASSERT_EQ(first.nextLine(), u"primary");
    qputenv("DISPLAY", ":4712.0");
    Peer second(instance, program);
    EXPECT_EQ(second.nextLine(), u"primary");
    qputenv("DISPLAY", ":4711.0");
    Peer third(instance, program);
    EXPECT_EQ(third.nextLine(), u"secondary") << "the same display, written another way";
    // Restored so that later tests in this process see the original display.
    qputenv("DISPLAY", savedDisplay);
}

TEST_F(SingleInstance, StartsAtTheSameMomentLeaveExactlyOnePrimary)
{
    constexpr int starts = 6;
    // Peer cannot be copied, so the peers are held by pointer. Leaving the test destroys them,
    // which kills any that still run.
    std::vector<std::unique_ptr<Peer>> peers;
    // All six are started before any output is read, so their registrations race.
    for (int i = 0; i < starts; ++i)
        peers.push_back(std::make_unique<Peer>(instance, program));
    Peer* primary = nullptr;
    for (auto& peer : peers) {
        const QString role = peer->nextLine();
        if (role == u"primary") {
            EXPECT_EQ(primary, nullptr) << "a second primary";
            primary = peer.get();
        } else {
            EXPECT_EQ(role, u"secondary");
            EXPECT_EQ(peer->exitCode(), 0);
        }
    }
    ASSERT_NE(primary, nullptr);
    QStringList notices;
    // The primary must report one notice per other start: five for six starts.
    for (int i = 1; i < starts; ++i)
        notices << primary->nextLine();
    EXPECT_EQ(std::count_if(notices.cbegin(), notices.cend(), [](const QString& n) { return n.startsWith(u"started "); }),
              starts - 1);
}

TEST_F(SingleInstance, AfterTheFirstCrashedTheNextStartIsPrimary)
{
    Peer first(instance, program);
    ASSERT_EQ(first.nextLine(), u"primary");
    // SIGKILL gives the process no chance to remove what it registered.
    first.crash();
    Peer next(instance, program);
    // The registration the crashed process left behind must not count as a living primary.
    EXPECT_EQ(next.nextLine(), u"primary");
    Peer third(instance, program);
    EXPECT_EQ(third.nextLine(), u"secondary");
}

TEST_F(SingleInstance, AStartWithoutARuntimeFolderMeetsThePrimary)
{
    Peer first(instance, program);
    ASSERT_EQ(first.nextLine(), u"primary");
    // The second start sees no runtime folder at all and must still find the primary that started
    // with one.
    qunsetenv("XDG_RUNTIME_DIR");
    Peer second(instance, program);
    EXPECT_EQ(second.nextLine(), u"secondary");
    // Set back to the fixture's folder; a start with it must also find the same primary.
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
    Peer third(instance, program);
    EXPECT_EQ(third.nextLine(), u"secondary");
}

TEST_F(SingleInstance, LockFilesDoNotPileUp)
{
    QString lock;
    {
        // The object alone, with no peer process, becomes primary. Its destructor at the end of
        // the block must remove the lock file.
        platform::SingleInstance ending(program);
        ASSERT_TRUE(ending.isPrimary());
        lock = ending.lockFile();
        ASSERT_TRUE(lock.startsWith(platform::userTempFolder())) << lock.toStdString();
        EXPECT_TRUE(QFile::exists(lock));
    }
    EXPECT_FALSE(QFile::exists(lock));

    // A crashed primary leaves its lock behind until the next primary of any program.
    Peer crashing(instance, program);
    ASSERT_EQ(crashing.nextLine(), u"primary");
    crashing.crash();
    // Tests running beside this one start primaries in the same folder, so any of them
    // may clear the abandoned lock from now on, and may hold it for the moment it takes
    // to remove it; this test's next primary clears it at the latest.
    QTemporaryDir elsewhere;
    platform::SingleInstance other(elsewhere.filePath(QStringLiteral("another_program")));
    ASSERT_TRUE(other.isPrimary());
    // Polled for up to two seconds, because a parallel test's primary may be in the middle of
    // removing the lock.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(lock); }, 2000));
}

TEST_F(SingleInstance, ABusyPrimaryIsToldWhenItGetsToIt)
{
    // An in-process primary; its instanceCreated signal carries the id of the process that
    // started.
    platform::SingleInstance first(program);
    ASSERT_TRUE(first.isPrimary());
    // Attached before the second start, so a notice sent during that start is not lost.
    QSignalSpy started(&first, &platform::SingleInstance::instanceCreated);
    // The first cannot answer while this thread is busy starting the second.
    platform::SingleInstance second(program);
    EXPECT_FALSE(second.isPrimary());
    // Waiting runs the event loop, which is when the first gets to the notice.
    ASSERT_TRUE(started.wait(5000));
    // Both objects live in this test process, so the reported id is its own.
    EXPECT_EQ(started.first().first().toLongLong(), QCoreApplication::applicationPid());
}

}  // namespace
