#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <optional>

class QSocketNotifier;

namespace platform {

// One change of a file in a watched folder.
struct FolderChange {
    enum class Kind {
        Written,   // a file opened for writing was closed
        MovedIn,   // a file got its name in the folder (the writers' final rename)
        Deleted,
        MovedOut,
    };
    Kind kind;
    QString name;  // without folder
    // What pairs the two halves of a rename within the folder: its MovedOut and its
    // MovedIn carry the same number. 0 for a write or a delete.
    quint32 renameCookie = 0;

    friend bool operator==(const FolderChange&, const FolderChange&) = default;
};

// The name that the file of a MovedOut change took in the folder, when the changes
// hold the other half of that rename; nothing when the file left the folder, or went
// by a name that does not count.
std::optional<QString> renamedTo(const QList<FolderChange>& changes, const FolderChange& movedOut);

// Watches the files of one folder (not its subfolders). The changes of a short
// while are handed over together, on the thread the watcher lives in (the main
// thread in our programs), as they happened. Only files whose names match one of
// the masks count, compared without regard to case. Hidden names (a leading dot,
// such as the writers' half-written ".part" files) are never reported, so a reader
// never meets a file that is still being written.
//
// The watcher follows the folder's path, not the folder: when the folder, or one
// above it, is deleted or moved away, it waits until a folder is there again under
// the same path and watches that one.
class FolderWatcher : public QObject {
    Q_OBJECT
public:
    // How long changes are gathered before they are handed over.
    static constexpr int coalescingMs = 100;

    explicit FolderWatcher(QObject* parent = nullptr);
    ~FolderWatcher() override;

    // Masks are wildcard patterns ("*.txt"); none means every name. Replaces an
    // earlier watch. False when the folder cannot be watched (missing, no folder,
    // no permission, no more watches to be had).
    bool watch(const QString& folder, const QStringList& masks = {});
    void stop();
    // Also while the folder is gone and the watcher waits for it.
    bool isWatching() const { return descriptor_ >= 0; }

    // Whether a file name counts for the masks.
    bool matches(const QString& name) const;

signals:
    // The changes gathered since the last notice, oldest first. When the system lost
    // track of changes the list is empty: the folder changed in ways unknown. So it
    // is when the folder moved away with its files, and when a folder is watched
    // again under its path.
    void changed(const QList<platform::FolderChange>& changes);

private:
    // Watches the folder when one is there under its path, else waits for it in the
    // nearest folder above that is there; every folder above tells of its own move.
    void followPath();
    void dropWatches();
    int addWatch(const QString& path, uint32_t events) const;
    void readEvents();
    void deliver();

    QString folder_;
    int descriptor_ = -1;
    int folderWatch_ = -1;  // -1 while the folder is gone
    QList<int> pathWatches_;  // the folders above it
    // While the folder is gone: the watch of the folder above that waits for the
    // name of the next one down to come.
    int arrivalWatch_ = -1;
    QByteArray awaitedName_;
    QSocketNotifier* notifier_ = nullptr;
    QList<QRegularExpression> masks_;
    QList<FolderChange> pending_;
    bool lostTrack_ = false;
    QTimer coalescing_;
};

}  // namespace platform
