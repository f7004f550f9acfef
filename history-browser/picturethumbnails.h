#pragma once

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <memory>

// Thumbnails of picture files, made on a pool of threads of their own and kept by
// path, size, date and thumbnail size, so a file that changes gets a new one. Only
// what is asked for is made; requests that are no longer wanted are dropped before
// their turn. The cache holds a bounded number of bytes, and the pictures the pool
// decodes at once never take more than one picture may (see platform/pictures).
class PictureThumbnails : public QObject {
    Q_OBJECT
public:
    struct Key {
        QString path;
        qint64 size = 0;
        qint64 modifiedMs = 0;
        QSize box;
        friend bool operator==(const Key&, const Key&) = default;
    };

    explicit PictureThumbnails(QObject* parent = nullptr);
    ~PictureThumbnails() override;

    // The size the thumbnails fit in.
    void SetBox(QSize box);

    // The thumbnail when it is made; else asks for it and gives a null image. A file
    // that cannot be read as a picture gets an empty thumbnail.
    QImage Thumbnail(const QString& path, qint64 size, qint64 modifiedMs);
    // Drops the requests of every file but these, before they are made.
    void KeepOnly(const QSet<QString>& paths);
    // Waits until no request is left (for tests and measurements).
    void WaitForDone();
    qint64 CachedBytes() const;

    // The picture of the file fitted into the box, keeping its proportions; a
    // picture smaller than the box keeps its size, one too big to decode is a
    // placeholder. Null when it cannot be read.
    static QImage Make(const QString& path, QSize box);

signals:
    // A thumbnail of the file is ready, on the thread of this object.
    void Ready(const QString& path);

private:
    struct Pending;
    void Done(const Key& key, const QImage& thumbnail);

    QSize box_;
    QCache<Key, QImage> cache_;
    QSet<QString> requested_;
    std::shared_ptr<Pending> pending_;
    QThreadPool pool_;
};

size_t qHash(const PictureThumbnails::Key& key, size_t seed = 0);
