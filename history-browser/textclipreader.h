#pragma once

#include "history-browser/textclipmodel.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <memory>

class QThread;
class TextClipReaderWorker;

// Reads the rows of text clips on a thread of its own, so that a folder of
// thousands of clips never holds up the window. Rows come back in batches on the
// thread that owns the reader, a first batch soon after the start and then about
// every 30 ms, so the list fills while it is read.
class TextClipReader : public QObject {
    Q_OBJECT
public:
    explicit TextClipReader(QObject* parent = nullptr);
    ~TextClipReader() override;

    // Lists the files of the folder that match the masks and reads them; work not
    // yet handed over is dropped.
    void List(const QString& folder, const QStringList& masks);
    // Reads these files (clips that arrived or changed) after the work asked for
    // before.
    void Read(const QStringList& paths);
    // Drops all work not yet handed over.
    void Cancel();

signals:
    // Rows of the listing or of Read. A file that vanished before it was read gives
    // no row.
    void RowsRead(const QList<TextClipRow>& rows);
    // So many files of the listing have been read in all.
    void ListingProgress(int filesRead);
    void ListingEnded();

private:
    QThread* thread_;
    TextClipReaderWorker* worker_;
    std::shared_ptr<std::atomic<int>> generation_;
};
