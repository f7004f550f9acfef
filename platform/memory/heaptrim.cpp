#include "platform/memory/heaptrim.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <malloc.h>

namespace platform {

void returnBigBlocksWhenFreed()
{
    // A fixed threshold also ends the allocator's raising of it after big blocks.
    ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

void trimHeapWhenQuiet(int quietMs)
{
    static QPointer<QTimer> timer;
    if (!timer) {
        if (!QCoreApplication::instance())
            return;
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        // The trim walks the whole heap, which takes up to a tenth of a second after
        // a big clip: beside the window, which waits only if it allocates meanwhile.
        QObject::connect(timer, &QTimer::timeout,
                         [] { QThreadPool::globalInstance()->start(trimHeap); });
    }
    timer->start(quietMs);
}

void trimHeap()
{
    ::malloc_trim(0);
}

}  // namespace platform
