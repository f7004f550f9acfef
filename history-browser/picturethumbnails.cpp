#include "history-browser/picturethumbnails.h"

#include "history-browser/picturefile.h"

#include <QHash>
#include <QMutexLocker>
#include <QThread>

namespace {

// About 150 thumbnails of the largest size, or every thumbnail of a full history at
// the default size.
constexpr int cacheBytes = 48 * 1024 * 1024;

qint64 BytesOf(const QImage& image)
{
    return qMax<qint64>(1, image.sizeInBytes());
}

}  // namespace

size_t qHash(const PictureThumbnails::Key& key, size_t seed)
{
    return qHashMulti(seed, key.path, key.size, key.modifiedMs, key.box.width(), key.box.height());
}

// The requests not yet made, shared with the pool's threads.
struct PictureThumbnails::Pending {
    QMutex mutex;
    QSet<QString> wanted;  // paths
};

PictureThumbnails::PictureThumbnails(QObject* parent)
    : QObject(parent), cache_(cacheBytes), pending_(std::make_shared<Pending>())
{
    // Leaves a core to the window and to the other programs.
    pool_.setMaxThreadCount(qMax(1, QThread::idealThreadCount() - 1));
}

PictureThumbnails::~PictureThumbnails()
{
    {
        const QMutexLocker lock(&pending_->mutex);
        pending_->wanted.clear();
    }
    pool_.waitForDone();
}

void PictureThumbnails::SetBox(QSize box)
{
    box_ = box;
}

QImage PictureThumbnails::Thumbnail(const QString& path, qint64 size, qint64 modifiedMs)
{
    const Key key{path, size, modifiedMs, box_};
    if (const QImage* made = cache_.object(key))
        return *made;
    if (requested_.contains(path))
        return {};
    requested_.insert(path);
    {
        const QMutexLocker lock(&pending_->mutex);
        pending_->wanted.insert(path);
    }
    pool_.start([this, key, pending = pending_] {
        {
            const QMutexLocker lock(&pending->mutex);
            if (!pending->wanted.remove(key.path))
                return;
        }
        const QImage thumbnail = Make(key.path, key.box);
        QMetaObject::invokeMethod(this, [this, key, thumbnail] { Done(key, thumbnail); }, Qt::QueuedConnection);
    });
    return {};
}

void PictureThumbnails::Done(const Key& key, const QImage& thumbnail)
{
    requested_.remove(key.path);
    // A picture that cannot be read keeps an empty thumbnail, so it is not read
    // again until the file changes.
    QImage kept = thumbnail;
    if (kept.isNull()) {
        kept = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        kept.fill(Qt::transparent);
    }
    cache_.insert(key, new QImage(kept), BytesOf(kept));
    emit Ready(key.path);
}

void PictureThumbnails::KeepOnly(const QSet<QString>& paths)
{
    const QMutexLocker lock(&pending_->mutex);
    for (auto path = pending_->wanted.begin(); path != pending_->wanted.end();) {
        if (paths.contains(*path)) {
            ++path;
            continue;
        }
        requested_.remove(*path);
        path = pending_->wanted.erase(path);
    }
}

void PictureThumbnails::WaitForDone()
{
    pool_.waitForDone();
}

qint64 PictureThumbnails::CachedBytes() const
{
    return cache_.totalCost();
}

QImage PictureThumbnails::Make(const QString& path, QSize box)
{
    QString error;
    return ReadShownPicture(path, box, error).shown;
}
