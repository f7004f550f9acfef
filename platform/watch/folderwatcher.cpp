#include "platform/watch/folderwatcher.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <optional>
#include <climits>

#include <sys/inotify.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr uint32_t watchedEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_ONLYDIR;

std::optional<FolderChange::Kind> kindOf(uint32_t mask)
{
    if (mask & IN_CLOSE_WRITE)
        return FolderChange::Kind::Written;
    if (mask & IN_MOVED_TO)
        return FolderChange::Kind::MovedIn;
    if (mask & IN_DELETE)
        return FolderChange::Kind::Deleted;
    if (mask & IN_MOVED_FROM)
        return FolderChange::Kind::MovedOut;
    return std::nullopt;
}

}  // namespace

std::optional<QString> renamedTo(const QList<FolderChange>& changes, const FolderChange& movedOut)
{
    if (movedOut.kind != FolderChange::Kind::MovedOut || movedOut.renameCookie == 0)
        return std::nullopt;
    for (const FolderChange& change : changes) {
        if (change.kind == FolderChange::Kind::MovedIn && change.renameCookie == movedOut.renameCookie)
            return change.name;
    }
    return std::nullopt;
}

FolderWatcher::FolderWatcher(QObject* parent) : QObject(parent)
{
    coalescing_.setSingleShot(true);
    coalescing_.setInterval(coalescingMs);
    connect(&coalescing_, &QTimer::timeout, this, &FolderWatcher::deliver);
}

FolderWatcher::~FolderWatcher()
{
    stop();
}

bool FolderWatcher::watch(const QString& folder, const QStringList& masks)
{
    stop();
    masks_.clear();
    for (const QString& mask : masks) {
        masks_.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(mask),
                                         QRegularExpression::CaseInsensitiveOption));
    }
    const int descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor < 0)
        return false;
    if (::inotify_add_watch(descriptor, QFile::encodeName(folder).constData(), watchedEvents) < 0) {
        ::close(descriptor);
        return false;
    }
    descriptor_ = descriptor;
    notifier_ = new QSocketNotifier(descriptor_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &FolderWatcher::readEvents);
    return true;
}

void FolderWatcher::stop()
{
    coalescing_.stop();
    pending_.clear();
    overflowed_ = false;
    delete notifier_;
    notifier_ = nullptr;
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
}

bool FolderWatcher::matches(const QString& name) const
{
    if (name.isEmpty() || name.startsWith(u'.'))
        return false;
    if (masks_.isEmpty())
        return true;
    for (const QRegularExpression& mask : masks_) {
        if (mask.match(name).hasMatch())
            return true;
    }
    return false;
}

void FolderWatcher::readEvents()
{
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    bool watchEnded = false;
    for (;;) {
        const ssize_t length = ::read(descriptor_, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW)
                overflowed_ = true;
            if (event->mask & IN_IGNORED)
                watchEnded = true;
            if (event->mask & IN_ISDIR)
                continue;
            const auto kind = kindOf(event->mask);
            const QString name = event->len ? QFile::decodeName(event->name) : QString();
            if (kind && matches(name)) {
                const bool moved = *kind == FolderChange::Kind::MovedIn || *kind == FolderChange::Kind::MovedOut;
                pending_.append({*kind, name, moved ? event->cookie : 0});
            }
        }
    }
    if ((!pending_.isEmpty() || overflowed_) && !coalescing_.isActive())
        coalescing_.start();
    // The folder itself was deleted or moved away: nothing more will come.
    if (watchEnded && notifier_)
        notifier_->setEnabled(false);
}

void FolderWatcher::deliver()
{
    QList<FolderChange> changes;
    changes.swap(pending_);
    if (overflowed_)
        changes.clear();
    overflowed_ = false;
    emit changed(changes);
}

}  // namespace platform
