#pragma once

#include <QFile>
#include <QString>

namespace platform {

// A named block of memory that another program of the same user opens by its name
// (shm_open("/" + name)) while we hold it. The block is ours alone: it is created
// anew with mode 0600, never taken over from someone else, and its name is removed
// again when the block is released, so it is visible only while in use.
class SharedMemory {
public:
    SharedMemory() = default;
    ~SharedMemory();
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    // Creates the block with the size in bytes (pages are only taken when written)
    // and maps it for reading and writing. A block of that name left behind by a
    // run of ours that ended without releasing it is replaced; one that a live
    // process holds, or one of another user, is never touched. False when the block
    // cannot be had; errno tells why.
    bool create(const QString& name, qint64 size);
    // Unmaps the block and removes its name; nothing when none is held.
    void release();

    bool isCreated() const { return data_ != nullptr; }
    // The name as shm_open takes it ("/" and the name); empty when none is held.
    QString name() const { return QFile::decodeName(name_); }
    void* data() const { return data_; }
    qint64 size() const { return size_; }

private:
    QByteArray name_;
    int descriptor_ = -1;
    void* data_ = nullptr;
    qint64 size_ = 0;
};

}  // namespace platform
