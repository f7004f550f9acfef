#include "platform/sharedmemory/sharedmemory.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

int createExclusive(const QByteArray& name)
{
    return ::shm_open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

// A block of the name that belongs to this user and that no live holder keeps
// locked: a run that ended without releasing it left it behind.
bool ownStaleBlock(const QByteArray& name)
{
    const int descriptor = ::shm_open(name.constData(), O_RDONLY | O_CLOEXEC, 0);
    if (descriptor < 0)
        return false;
    struct stat info{};
    const bool stale = ::fstat(descriptor, &info) == 0 && info.st_uid == ::geteuid() &&
                       ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    ::close(descriptor);
    return stale;
}

}  // namespace

SharedMemory::~SharedMemory()
{
    release();
}

bool SharedMemory::create(const QString& name, qint64 size)
{
    release();
    const QByteArray fullName = '/' + QFile::encodeName(name);
    int descriptor = createExclusive(fullName);
    if (descriptor < 0 && errno == EEXIST) {
        if (ownStaleBlock(fullName)) {
            ::shm_unlink(fullName.constData());
            descriptor = createExclusive(fullName);
        } else {
            errno = EEXIST;  // the cause, not what the look at the holder met
        }
    }
    if (descriptor < 0)
        return false;
    name_ = fullName;
    descriptor_ = descriptor;
    // Held until the block is released or the process ends, however it ends.
    ::flock(descriptor, LOCK_EX | LOCK_NB);
    if (::ftruncate(descriptor, off_t(size)) != 0) {
        const int error = errno;
        release();
        errno = error;
        return false;
    }
    void* mapped = ::mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    if (mapped == MAP_FAILED) {
        const int error = errno;
        release();
        errno = error;
        return false;
    }
    data_ = mapped;
    size_ = size;
    return true;
}

void SharedMemory::release()
{
    if (data_)
        ::munmap(data_, size_t(size_));
    data_ = nullptr;
    size_ = 0;
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        ::shm_unlink(name_.constData());
    }
    descriptor_ = -1;
    name_.clear();
}

}  // namespace platform
