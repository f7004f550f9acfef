#include "history-browser/textclipreader.h"

#include "common/clipfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

namespace {

// The first batch goes out as soon as it holds this many rows, so the first rows
// show at once; later ones about every batchInterval.
constexpr int firstBatchRows = 64;
constexpr qint64 batchIntervalMs = 30;

}  // namespace

// Lives on the reader's thread. Each piece of work carries the generation it was
// asked in; work of an older generation stops at the next file.
class TextClipReaderWorker : public QObject {
    Q_OBJECT
public:
    explicit TextClipReaderWorker(std::shared_ptr<std::atomic<int>> generation) : generation_(std::move(generation)) {}

    void List(int generation, const QString& folder, const QStringList& masks)
    {
        QDir directory(folder);
        directory.setNameFilters(masks);
        directory.setFilter(QDir::Files | QDir::Hidden | QDir::System);
        directory.setSorting(QDir::Unsorted);
        const QStringList names = directory.entryList();
        QStringList paths;
        paths.reserve(names.size());
        for (const QString& name : names) {
            // Hidden names are the writers' files that are not finished yet.
            if (!name.startsWith(u'.'))
                paths.append(directory.filePath(name));
        }
        if (ReadRows(generation, paths, true))
            emit ListingEnded(generation);
    }

    void Read(int generation, const QStringList& paths) { ReadRows(generation, paths, false); }

signals:
    void RowsRead(int generation, const QList<TextClipRow>& rows);
    void ListingProgress(int generation, int filesRead);
    void ListingEnded(int generation);

private:
    bool Current(int generation) const { return generation == generation_->load(); }

    // False when newer work made this one pointless.
    bool ReadRows(int generation, const QStringList& paths, bool listing)
    {
        QList<TextClipRow> batch;
        QElapsedTimer sinceBatch;
        sinceBatch.start();
        bool firstBatch = true;
        int filesRead = 0;
        const auto handOver = [&] {
            emit RowsRead(generation, std::exchange(batch, {}));
            if (listing)
                emit ListingProgress(generation, filesRead);
            sinceBatch.restart();
            firstBatch = false;
        };
        for (const QString& path : paths) {
            if (!Current(generation))
                return false;
            // A clip deleted meanwhile is simply no longer listed.
            if (ClipFiles::NameTaken(path))
                batch.append(ReadTextClipRow(path));
            ++filesRead;
            if ((firstBatch && batch.size() >= firstBatchRows) || sinceBatch.elapsed() >= batchIntervalMs)
                handOver();
        }
        if (!Current(generation))
            return false;
        if (!batch.isEmpty() || (listing && filesRead > 0))
            handOver();
        return true;
    }

    std::shared_ptr<std::atomic<int>> generation_;
};

TextClipReader::TextClipReader(QObject* parent)
    : QObject(parent), thread_(new QThread(this)), generation_(std::make_shared<std::atomic<int>>(0))
{
    thread_->setObjectName(QStringLiteral("TextClipReader"));
    worker_ = new TextClipReaderWorker(generation_);
    worker_->moveToThread(thread_);
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    // A hand-over of older work that was already on its way is dropped here.
    connect(worker_, &TextClipReaderWorker::RowsRead, this, [this](int generation, const QList<TextClipRow>& rows) {
        if (generation == generation_->load())
            emit RowsRead(rows);
    });
    connect(worker_, &TextClipReaderWorker::ListingProgress, this, [this](int generation, int filesRead) {
        if (generation == generation_->load())
            emit ListingProgress(filesRead);
    });
    connect(worker_, &TextClipReaderWorker::ListingEnded, this, [this](int generation) {
        if (generation == generation_->load())
            emit ListingEnded();
    });
    thread_->start();
}

TextClipReader::~TextClipReader()
{
    Cancel();
    thread_->quit();
    thread_->wait();
}

void TextClipReader::List(const QString& folder, const QStringList& masks)
{
    const int generation = ++*generation_;
    QMetaObject::invokeMethod(worker_, [worker = worker_, generation, folder, masks] {
        worker->List(generation, folder, masks);
    });
}

void TextClipReader::Read(const QStringList& paths)
{
    const int generation = generation_->load();
    QMetaObject::invokeMethod(worker_, [worker = worker_, generation, paths] { worker->Read(generation, paths); });
}

void TextClipReader::Cancel()
{
    ++*generation_;
}

#include "textclipreader.moc"
