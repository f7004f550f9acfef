#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

// The slow work of the File Clips page: reading clip files for a search and summing
// the sizes of selected files and folders. It runs away from the main thread, so
// that neither a big history nor a big folder stops the window, and can be
// cancelled.
namespace FileClipWork {

using CancelFlag = std::shared_ptr<std::atomic_bool>;
inline CancelFlag NewCancelFlag()
{
    return std::make_shared<std::atomic_bool>(false);
}

// Whether the clip file's text holds the term, without regard to case. The text is
// decoded as the clip reader does. A file that cannot be read holds nothing.
bool ClipFileContains(const QString& clipFile, const QString& term);
// The index of the first of the clip files, from start on, that holds the term;
// -1 when none does or the search was cancelled. Empty names are passed over.
int FirstClipContaining(const QStringList& clipFiles, int start, const QString& term, const std::atomic_bool& cancelled);

// What a selected path adds to the selection's size: a file its size; a folder the
// sizes of the files in it and in its subfolders, where links are not followed and
// entries that cannot be read count nothing; anything else nothing.
qint64 PathSize(const QString& path, const std::atomic_bool& cancelled);

// Runs the work on the thread pool and hands its result to done on the main thread,
// unless the receiver is gone by then.
template <typename Result>
void RunInBackground(QObject* receiver, std::function<Result()> work, std::function<void(Result)> done)
{
    QPointer<QObject> guard(receiver);
    QThreadPool::globalInstance()->start([guard, work = std::move(work), done = std::move(done)] {
        Result result = work();
        QMetaObject::invokeMethod(
            qApp, [guard, done, result = std::move(result)] {
                if (guard)
                    done(result);
            },
            Qt::QueuedConnection);
    });
}

}  // namespace FileClipWork
