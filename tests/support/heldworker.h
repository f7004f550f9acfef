#pragma once

#include <QSemaphore>
#include <QThreadPool>

// Keeps the shared pool's one worker busy until released: a task started meanwhile
// waits, so a test can act while a save has been started and not yet written. Qt's
// own painting also waits for this pool's workers, so a test hides a big window while
// one is held.
class HeldWorker {
public:
    HeldWorker() : pool_(*QThreadPool::globalInstance()), workers_(pool_.maxThreadCount())
    {
        pool_.setMaxThreadCount(1);
        pool_.start([this] {
            started_.release();
            release_.acquire();
        });
        started_.acquire();
    }
    ~HeldWorker() { Release(); }
    void Release()
    {
        if (released_)
            return;
        released_ = true;
        release_.release();
        pool_.setMaxThreadCount(workers_);
    }

private:
    QThreadPool& pool_;
    const int workers_;
    bool released_ = false;
    QSemaphore started_;
    QSemaphore release_;
};
