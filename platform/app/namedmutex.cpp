/*
 * Holds a shared flock on a lock file in the private temp folder until destruction closes the
 * descriptor.
 */
#include "platform/app/namedmutex.h"

#include "platform/folders/folders.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

NamedMutex::NamedMutex(const QString& name)
{
    const QString folder = privateTempFolder();
    if (folder.isEmpty())
        return;
    descriptor_ = ::open(QFile::encodeName(folder + name).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // If the shared lock is not granted at once, held() reports false.
    if (descriptor_ >= 0 && ::flock(descriptor_, LOCK_SH | LOCK_NB) != 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

NamedMutex::~NamedMutex()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

}  // namespace platform
