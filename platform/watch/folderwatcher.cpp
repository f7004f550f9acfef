/*
 * Turns inotify events into batches of FolderChange for one folder, while following its path.
 * watch compiles the masks, opens a nonblocking inotify descriptor and calls followPath, which
 * watches each folder from the root down; a QSocketNotifier then calls readEvents whenever the
 * descriptor has events. readEvents queues matching file events in pending_, and when a folder
 * along the path leaves, or the queue overflows, it rebuilds the watches and sets lostTrack_. The
 * single-shot timer started there runs deliver, which emits the batch, or an empty list when track
 * was lost.
 */
#include "platform/watch/folderwatcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <climits>
#include <optional>

#include <sys/inotify.h>
#include <unistd.h>

namespace platform {

namespace {

// IN_CLOSE_WRITE rather than modify events, so a write is told once, when the writer closes the
// file.
constexpr uint32_t fileEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM;
// What ends the folder's place under its path.
constexpr uint32_t leavingEvents = IN_DELETE_SELF | IN_MOVE_SELF;
// Used on folders above the target, so that a missing next folder is seen when it is created or
// moved in.
constexpr uint32_t arrivalEvents = IN_CREATE | IN_MOVED_TO;

// Masks with none of the four file bits, such as the leaving events, give nothing and become no
// change.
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

// The folders of a path from the root down, the path itself last.
QStringList foldersDownTo(const QString& path)
{
    // Example: "/a/b" gives "/", "/a", "/a/b"; the loop stops once QFileInfo reaches the root.
    QStringList folders{path};
    for (QFileInfo folder(path); !folder.isRoot();) {
        folder.setFile(folder.path());
        folders.prepend(folder.filePath());
    }
    return folders;
}

}  // namespace

std::optional<QString> renamedTo(const QList<FolderChange>& changes, const FolderChange& movedOut)
{
    // The first MovedIn with the same cookie wins; without a cookie nothing can pair.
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
    // Single-shot, so the first event of a quiet spell opens the window and later events join it
    // without pushing delivery back.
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
    // A second watch first closes the old descriptor and drops changes still gathered for the old
    // folder.
    stop();
    masks_.clear();
    for (const QString& mask : masks) {
        masks_.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(mask),
                                         QRegularExpression::CaseInsensitiveOption));
    }
    descriptor_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor_ < 0)
        return false;
    // Absolute and cleaned, so foldersDownTo climbs a path without "." or ".." parts.
    folder_ = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    followPath();
    // At the start a missing folder is a failure rather than something to wait for.
    if (folderWatch_ < 0) {
        stop();
        return false;
    }
    notifier_ = new QSocketNotifier(descriptor_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &FolderWatcher::readEvents);
    return true;
}

void FolderWatcher::stop()
{
    coalescing_.stop();
    pending_.clear();
    lostTrack_ = false;
    delete notifier_;
    notifier_ = nullptr;
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
    // Closing the descriptor drops all its watches, so their ids are only forgotten here.
    folderWatch_ = -1;
    pathWatches_.clear();
    arrivalWatch_ = -1;
    awaitedName_.clear();
}

int FolderWatcher::addWatch(const QString& path, uint32_t events) const
{
    // IN_ONLYDIR makes a path that is not a folder fail here instead of being watched as a file.
    return ::inotify_add_watch(descriptor_, QFile::encodeName(path).constData(), events | IN_ONLYDIR);
}

void FolderWatcher::dropWatches()
{
    if (folderWatch_ >= 0)
        ::inotify_rm_watch(descriptor_, folderWatch_);
    for (const int watch : std::as_const(pathWatches_))
        ::inotify_rm_watch(descriptor_, watch);
    folderWatch_ = -1;
    pathWatches_.clear();
    arrivalWatch_ = -1;
    awaitedName_.clear();
}

void FolderWatcher::followPath()
{
    dropWatches();
    const QStringList folders = foldersDownTo(folder_);
    // Each folder is watched before the next one down is looked for, so none can come
    // unseen in between; the one above then needs to tell only of its own move.
    int above = -1;
    for (qsizetype level = 0; level < folders.size(); ++level) {
        const QString& path = folders.at(level);
        // Only the last level gets file events; the ones above get arrival events, so that the
        // next one down can be awaited.
        const bool isFolder = level == folders.size() - 1;
        const int watch = addWatch(path, isFolder ? fileEvents | leavingEvents : leavingEvents | arrivalEvents);
        if (watch < 0) {
            // A folder above that is there but cannot be watched only leaves its own
            // move unseen.
            if (!isFolder && QFileInfo(path).isDir()) {
                // Reset so the next level does not narrow the watch of a folder that has none.
                above = -1;
                continue;
            }
            // Missing, or no folder (a file, a link to one or to nothing): the folder
            // above waits for the name to come.
            arrivalWatch_ = above;
            // When above is -1 (the first level failed, or the folder above could not be watched),
            // no arrival is awaited.
            awaitedName_ = QFile::encodeName(QFileInfo(path).fileName());
            return;
        }
        if (above >= 0) {
            // Adding the same folder again gives its existing watch id and replaces its mask with
            // the leaving events alone, now that the next one down is watched.
            const int same = addWatch(folders.at(level - 1), leavingEvents);
            if (same >= 0 && !pathWatches_.contains(same))
                pathWatches_.append(same);
        }
        if (isFolder) {
            folderWatch_ = watch;
        } else {
            pathWatches_.append(watch);
            above = watch;
        }
    }
}

bool FolderWatcher::matches(const QString& name) const
{
    // Empty and hidden names never count, even with no masks.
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
    // Room for 16 events with the longest name; the loop reads until the nonblocking descriptor
    // has nothing left.
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    bool pathChanged = false;
    bool folderDeleted = false;
    for (;;) {
        const ssize_t length = ::read(descriptor_, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Each record is the fixed header followed by len bytes of NUL-padded name.
            at += ssize_t(sizeof(inotify_event) + event->len);
            const QByteArray name = event->len ? QByteArray(event->name) : QByteArray();
            if (event->mask & IN_Q_OVERFLOW) {
                // What the lost events did to the path is unknown as well.
                lostTrack_ = true;
                pathChanged = true;
            } else if (event->wd == folderWatch_) {
                if (event->mask & IN_DELETE_SELF)
                    folderDeleted = true;
                // IN_IGNORED comes when the system removed the watch, so the path must be followed
                // anew as well.
                if (event->mask & (leavingEvents | IN_IGNORED))
                    pathChanged = true;
                const auto kind = kindOf(event->mask);
                // Events about subfolders and names that do not count are dropped.
                if (!kind || (event->mask & IN_ISDIR) || !matches(QFile::decodeName(name)))
                    continue;
                const bool moved = *kind == FolderChange::Kind::MovedIn || *kind == FolderChange::Kind::MovedOut;
                pending_.append({*kind, QFile::decodeName(name), moved ? event->cookie : 0});
            } else if (pathWatches_.contains(event->wd)) {
                // In a folder above, only its leaving counts, or the awaited name arriving in the
                // folder that waits for it.
                if ((event->mask & (leavingEvents | IN_IGNORED))
                    || (event->wd == arrivalWatch_ && (event->mask & arrivalEvents) && name == awaitedName_))
                    pathChanged = true;
            }
        }
    }
    if (pathChanged) {
        // Taken before followPath resets the watch ids.
        const bool wasWatched = folderWatch_ >= 0;
        followPath();
        // A folder that is watched anew may hold anything, and one that moved away took
        // its files along unreported; a deleted one had each file's deletion told.
        if (folderWatch_ >= 0 || (wasWatched && !folderDeleted))
            lostTrack_ = true;
    }
    // A timer already running means an earlier batch waits, and these changes join it.
    if ((!pending_.isEmpty() || lostTrack_) && !coalescing_.isActive())
        coalescing_.start();
}

void FolderWatcher::deliver()
{
    QList<FolderChange> changes;
    changes.swap(pending_);
    // A lost track replaces the gathered changes by an empty list, which tells the receiver to
    // look at the folder anew.
    if (lostTrack_)
        changes.clear();
    lostTrack_ = false;
    emit changed(changes);
}

}  // namespace platform
