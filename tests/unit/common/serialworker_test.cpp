// The worker beside the main thread: work in the order asked, results back on the
// main thread, the main thread never held up, nothing dropped at the end.
#include "common/serialworker.h"

#include <QObject>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <future>
#include <memory>

namespace {

TEST(SerialWorker, DoesTheWorkInOrderAndHandsTheResultsToTheMainThreadInOrder)
{
    SerialWorker worker;
    QObject receiver;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    QList<int> done;
    QList<bool> resultThreadsOk;
    // The first piece waits, as a write on a slow disk does: asking returns at once.
    worker.run<int>(&receiver, [released] { released.wait(); return 0; }, [&](int n) { done.append(n); });
    for (int n = 1; n <= 5; ++n)
        worker.run<int>(&receiver, [n] { return n; }, [&](int result) {
            done.append(result);
            resultThreadsOk.append(QThread::currentThread() == receiver.thread());
        });
    EXPECT_EQ(worker.unanswered(), 6);
    QTest::qWait(50);
    EXPECT_TRUE(done.isEmpty());

    release.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker.unanswered() == 0; }, 5000));
    EXPECT_EQ(done, (QList<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(resultThreadsOk, (QList<bool>{true, true, true, true, true}));
}

TEST(SerialWorker, AResultWhoseReceiverHasGoneIsDropped)
{
    SerialWorker worker;
    bool handed = false;
    auto receiver = std::make_unique<QObject>();
    worker.run<int>(receiver.get(), [] { return 1; }, [&](int) { handed = true; });
    worker.waitUntilDone();
    receiver.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker.unanswered() == 0; }, 5000));
    EXPECT_FALSE(handed);
}

TEST(SerialWorker, EndsOnlyOnceEveryPieceOfWorkAskedForIsDone)
{
    std::atomic<int> done = 0;
    {
        SerialWorker worker;
        worker.run([] { QThread::msleep(100); });
        for (int n = 0; n < 20; ++n)
            worker.run([&done] { ++done; });
    }
    EXPECT_EQ(done, 20);
}

TEST(SerialWorker, WhatTheWorkHeldIsFreedBesideTheMainThread)
{
    // A big clip takes a while to free: it goes with the work, on the worker.
    struct Witness {
        std::shared_ptr<std::atomic<Qt::HANDLE>> freedOn;
        ~Witness()
        {
            if (freedOn)
                *freedOn = QThread::currentThreadId();
        }
    };
    auto freedOn = std::make_shared<std::atomic<Qt::HANDLE>>(nullptr);
    SerialWorker worker;
    std::promise<void> release;
    worker.run([released = release.get_future().share()] { released.wait(); });
    {
        auto held = std::make_shared<Witness>();
        held->freedOn = freedOn;
        worker.run([held] {});
    }
    release.set_value();
    worker.waitUntilDone();
    EXPECT_NE(freedOn->load(), nullptr);
    EXPECT_NE(freedOn->load(), QThread::currentThreadId());
}

}  // namespace
