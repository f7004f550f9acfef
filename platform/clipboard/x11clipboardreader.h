#pragma once

#include "platform/clipboard/clipboardsnapshot.h"
#include "platform/clipboard/selectionread.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {

// Reads the CLIPBOARD selection on a thread and an X connection of its own, so that
// no owner, however slow or silent, holds the program's window: at start and at
// every change of owner it reads the offered targets and the ones the intake takes,
// and hands the decoded snapshot to the thread that created it. A new change ends a
// read still running; a read whose owner does not answer in time is handed over as
// failed.
// A program that only now and then needs the content reads on demand instead: a
// change of owner is only announced (it costs no transfer), and readNow() reads.
// Read at every change, a clip that its owner marks as a secret is left unread.
class X11ClipboardReader : public QObject {
    Q_OBJECT
public:
    enum class Reading { AtEveryChange, OnDemand };

    explicit X11ClipboardReader(SelectionRead::Limits limits = {}, QObject* parent = nullptr,
                                Reading reading = Reading::AtEveryChange);
    ~X11ClipboardReader() override;

    // False when no X server could be reached; no snapshot ever comes then.
    bool connected() const { return connected_; }

    // On demand: reads the clipboard now and waits for the read to end (it ends by
    // itself when the owner does not answer in time). Must not be called while this
    // program owns the clipboard: its own thread would have to answer.
    ClipboardSnapshot readNow(ReadPlan::Depth depth = ReadPlan::Depth::Content);
    // How many reads of the clipboard were made.
    int readsMade() const { return readsMade_; }

signals:
    void snapshotRead(const platform::ClipboardSnapshot& snapshot);
    // On demand: the clipboard got a new owner (or lost it); nothing was read.
    void ownerChanged();

private:
    // Announces through watching when changes of owner are watched.
    void run(SelectionRead::Limits limits, const std::function<void()>& watching);

    Reading reading_;
    std::thread worker_;
    int wakeup_ = -1;  // an eventfd that ends the worker
    int readRequest_ = -1;  // an eventfd that asks for a read on demand
    std::atomic<bool> connected_ = false;
    std::atomic<int> readsMade_ = 0;
    void* connection_ = nullptr;
    // The read on demand, handed from the worker to the waiting caller.
    std::mutex demandMutex_;
    std::condition_variable demandDone_;
    std::optional<ClipboardSnapshot> demanded_;
    std::atomic<ReadPlan::Depth> demandedDepth_ = ReadPlan::Depth::Content;
};

}  // namespace platform
