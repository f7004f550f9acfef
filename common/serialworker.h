#pragma once

#include <QCoreApplication>
#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// One thread beside the main thread for work that may wait on a disk or take long
// with a big clip: it does the work in the order it was asked for, and hands each
// result back to the main thread, so the window never waits for it. The thread is
// started once and serves the owner's whole life.
class SerialWorker {
public:
    SerialWorker();
    // Finishes every piece of work asked for (a clip on its way to the disk is never
    // dropped), then ends; results that come after their receiver has gone are
    // dropped.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Does the work beside; nothing comes back. Work never throws: it catches what
    // it expects and hands it back as its result.
    void run(std::function<void()> work);

    // Does the work beside, then hands its result to done on the main thread, unless
    // the receiver (an object of the main thread) has gone by then.
    template <typename Result>
    void run(QObject* receiver, std::function<Result()> work, std::function<void(Result)> done)
    {
        QPointer<QObject> guard(receiver);
        const std::shared_ptr<std::atomic<int>> unanswered = unanswered_;
        ++*unanswered;
        run([guard, unanswered, work = std::move(work), done = std::move(done)] {
            Result result = work();
            QMetaObject::invokeMethod(
                qApp,
                [guard, unanswered, done, result = std::move(result)] {
                    --*unanswered;
                    if (guard)
                        done(result);
                },
                Qt::QueuedConnection);
        });
    }

    // How many results of work asked for have not reached the main thread yet.
    int unanswered() const { return *unanswered_; }
    // Blocks until the work asked for so far is done; its results may still be on
    // their way to the main thread.
    void waitUntilDone();

private:
    void serve();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    const std::shared_ptr<std::atomic<int>> unanswered_ = std::make_shared<std::atomic<int>>(0);
    std::thread thread_;
};
