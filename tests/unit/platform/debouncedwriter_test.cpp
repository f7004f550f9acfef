// Settings written soon after a change: one write for a burst, and a write at least
// every delay while the changes go on.
#include "platform/ini/debouncedwriter.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

class Writer : public ::testing::Test {
protected:
    int writes = 0;
    platform::DebouncedWriter writer{[this] { ++writes; }, 100ms};
};

TEST_F(Writer, ABurstOfChangesIsWrittenOnceAfterTheDelay)
{
    writer.changed();
    writer.changed();
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(writer.pending());
    writer.changed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return writes > 0; }, 5000));
    EXPECT_FALSE(writer.pending());
    QTest::qWait(250);
    EXPECT_EQ(writes, 1);
}

TEST_F(Writer, ChangesThatNeverStopAreStillWrittenEveryDelay)
{
    QElapsedTimer clock;
    clock.start();
    // A change every 20 ms: a delay that started anew with each change would never end.
    while (writes < 2 && clock.elapsed() < 5000) {
        writer.changed();
        QTest::qWait(20);
    }
    EXPECT_GE(writes, 2);
}

TEST_F(Writer, WriteNowWritesAtOnceAndTakesThePendingChangeAlong)
{
    writer.writeNow();
    EXPECT_EQ(writes, 1);
    writer.changed();
    writer.writeNow();
    EXPECT_EQ(writes, 2);
    EXPECT_FALSE(writer.pending());
    QTest::qWait(250);
    EXPECT_EQ(writes, 2);
}

TEST_F(Writer, NothingChangedNothingWritten)
{
    QTest::qWait(250);
    EXPECT_EQ(writes, 0);
}

}  // namespace
