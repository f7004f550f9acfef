#include "platform/messaging/singleinstance.h"
#include "tests/unit/messaging/messagingtestsupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using messagingtest::Peer;

const QStringList instance{QStringLiteral("instance")};

class SingleInstance : public PrivateRuntimeFolder {};

TEST_F(SingleInstance, ASecondStartTellsTheFirstAndEndsWithZero)
{
    Peer first(instance);
    ASSERT_EQ(first.nextLine(), u"primary");
    Peer second(instance);
    const qint64 secondPid = second.pid();
    EXPECT_EQ(second.nextLine(), u"secondary");
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.nextLine(), QStringLiteral("started %1").arg(secondPid));
}

TEST_F(SingleInstance, ALinkToTheSameFileIsTheSameInstance)
{
    QTemporaryDir elsewhere;
    const QString link = elsewhere.filePath(QStringLiteral("linked_peer"));
    ASSERT_TRUE(QFile::link(QStringLiteral(MESSAGING_PEER), link));
    Peer first(instance);
    ASSERT_EQ(first.nextLine(), u"primary");
    Peer second(instance, link);
    EXPECT_EQ(second.nextLine(), u"secondary");
    EXPECT_EQ(second.exitCode(), 0);
}

TEST_F(SingleInstance, ACopyInAnotherFolderIsAnInstanceOfItsOwn)
{
    QTemporaryDir elsewhere;
    const QString copy = elsewhere.filePath(QStringLiteral("messaging_peer"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MESSAGING_PEER), copy));
    Peer first(instance);
    ASSERT_EQ(first.nextLine(), u"primary");
    Peer second(instance, copy);
    EXPECT_EQ(second.nextLine(), u"primary");
}

TEST_F(SingleInstance, StartsAtTheSameMomentLeaveExactlyOnePrimary)
{
    constexpr int starts = 6;
    std::vector<std::unique_ptr<Peer>> peers;
    for (int i = 0; i < starts; ++i)
        peers.push_back(std::make_unique<Peer>(instance));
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
    for (int i = 1; i < starts; ++i)
        notices << primary->nextLine();
    EXPECT_EQ(std::count_if(notices.cbegin(), notices.cend(), [](const QString& n) { return n.startsWith(u"started "); }),
              starts - 1);
}

TEST_F(SingleInstance, AfterTheFirstCrashedTheNextStartIsPrimary)
{
    Peer first(instance);
    ASSERT_EQ(first.nextLine(), u"primary");
    first.crash();
    Peer next(instance);
    EXPECT_EQ(next.nextLine(), u"primary");
    Peer third(instance);
    EXPECT_EQ(third.nextLine(), u"secondary");
}

TEST_F(SingleInstance, ABusyPrimaryIsToldWhenItGetsToIt)
{
    const QString program = QStringLiteral(MESSAGING_PEER);
    platform::SingleInstance first(program);
    ASSERT_TRUE(first.isPrimary());
    QSignalSpy started(&first, &platform::SingleInstance::instanceCreated);
    // The first cannot answer while this thread is busy starting the second.
    platform::SingleInstance second(program);
    EXPECT_FALSE(second.isPrimary());
    ASSERT_TRUE(started.wait(5000));
    EXPECT_EQ(started.first().first().toLongLong(), QCoreApplication::applicationPid());
}

}  // namespace
