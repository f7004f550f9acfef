/*
 * Searches clip files for a term and sums the sizes of files and folders on worker threads. Both
 * loops read a shared cancel flag, so the main thread can stop them early when a newer search or
 * selection starts.
 */
#include "history-browser/fileclipwork.h"

#include "common/clipfiles.h"
#include "platform/folders/folders.h"

#include <QDirIterator>
#include <QFileInfo>

namespace FileClipWork {

bool ClipFileContains(const QString& clipFile, const QString& term)
{
    const std::optional<QByteArray> content = platform::readRegularFile(clipFile);
    // A file that cannot be read gives no content, so the && yields false before any text is
    // decoded.
    return content && ClipFiles::FileClipText(*content).contains(term, Qt::CaseInsensitive);
}

int FirstClipContaining(const QStringList& clipFiles, int start, const QString& term, const std::atomic_bool& cancelled)
{
    // A negative start is raised to 0, and a start past the end gives -1 at once. The flag is
    // checked before each file is read.
    for (int index = qMax(0, start); index < clipFiles.size(); ++index) {
        if (cancelled)
            return -1;
        const QString& clipFile = clipFiles.at(index);
        if (!clipFile.isEmpty() && ClipFileContains(clipFile, term))
            return index;
    }
    return -1;
}

qint64 PathSize(const QString& path, const std::atomic_bool& cancelled)
{
    const QFileInfo entry(path);
    if (entry.isFile())
        return entry.size();
    if (!entry.isDir())
        return 0;
    qint64 total = 0;
    QDirIterator files(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    // A cancel ends the walk with a partial total; the caller checks the flag and drops it.
    while (files.hasNext() && !cancelled) {
        files.next();
        total += qMax<qint64>(0, files.fileInfo().size());
    }
    return total;
}

}  // namespace FileClipWork
