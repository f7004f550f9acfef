/*
 * Replaces the C library's write for the whole test program. A FailingWrites object fills the
 * shared state under the mutex, and each write resolves its descriptor through /proc/self/fd to
 * learn whether the file lies in the chosen folder; if so, the write fails with the stored errno,
 * or, once, writes only half.
 */
#include "tests/support/failingwrites.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <climits>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Read without the mutex, so writes take no lock while no object lives.
std::atomic<bool> active{false};
std::mutex mutex;
std::string folder;  // canonical, with a trailing "/"; empty while writes go through
int error = 0;
bool stopShort = false;

}  // namespace

FailingWrites::FailingWrites(const QString& path, int failure, bool stopShortFirst)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const std::lock_guard lock(mutex);
    // The canonical path matches what /proc reports even when the given path runs through a
    // symbolic link; when the folder cannot be resolved, the path is kept as given.
    folder = QFile::encodeName(canonical.isEmpty() ? path : canonical).toStdString();
    if (!folder.ends_with('/'))
        folder += '/';
    error = failure;
    stopShort = stopShortFirst;
    active = true;
}

FailingWrites::~FailingWrites()
{
    active = false;
    const std::lock_guard lock(mutex);
    folder.clear();
}

// Stands in for the system's write in the test program.
extern "C" ssize_t write(int descriptor, const void* data, size_t size)
{
    if (active) {
        const std::lock_guard lock(mutex);
        if (!folder.empty()) {
            char target[PATH_MAX];
            const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
            const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
            // The trailing "/" on folder keeps "/tmp/a/" from matching a file in "/tmp/ab".
            if (length > 0 && std::string_view(target, size_t(length)).starts_with(folder)) {
                if (stopShort && size > 1) {
                    stopShort = false;
                    return ssize_t(::syscall(SYS_write, descriptor, data, size / 2));
                }
                errno = error;
                return -1;
            }
        }
    }
    return ssize_t(::syscall(SYS_write, descriptor, data, size));
}
