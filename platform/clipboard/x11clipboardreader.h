#pragma once

#include "platform/clipboard/clipboardsnapshot.h"
#include "platform/clipboard/selectionread.h"

#include <QObject>

#include <atomic>
#include <thread>

namespace platform {

// Reads the CLIPBOARD selection on a thread and an X connection of its own, so that
// no owner, however slow or silent, holds the program's window: at start and at
// every change of owner it reads the offered targets and the ones the intake takes,
// and hands the decoded snapshot to the thread that created it. A new change ends a
// read still running; a read whose owner does not answer in time is handed over as
// failed.
class X11ClipboardReader : public QObject {
    Q_OBJECT
public:
    explicit X11ClipboardReader(SelectionRead::Limits limits = {}, QObject* parent = nullptr);
    ~X11ClipboardReader() override;

    // False when no X server could be reached; no snapshot ever comes then.
    bool connected() const { return connected_; }

signals:
    void snapshotRead(const platform::ClipboardSnapshot& snapshot);

private:
    void run(SelectionRead::Limits limits);

    std::thread worker_;
    int wakeup_ = -1;  // an eventfd that ends the worker
    std::atomic<bool> connected_ = false;
    void* connection_ = nullptr;
};

}  // namespace platform
