#pragma once

#include "platform/watch/folderwatcher.h"

#include <QObject>

// The watchers of the three clip folders, each for its kind's files. Every list
// that follows a folder connects to its kind's signal; the changes of a short
// while arrive together, on the main thread.
class ClipFolderWatchers : public QObject {
    Q_OBJECT
public:
    explicit ClipFolderWatchers(QObject* parent = nullptr);

    // Starts all three; they stay on for the whole run. A folder that cannot be
    // watched is not reported.
    void Start(const QString& textClipFolder, const QString& imageClipFolder, const QString& fileClipFolder);

signals:
    void TextClipsChanged(const QList<platform::FolderChange>& changes);
    void ImageClipsChanged(const QList<platform::FolderChange>& changes);
    void FileClipsChanged(const QList<platform::FolderChange>& changes);

private:
    platform::FolderWatcher* TextClipsFSWatcher;
    platform::FolderWatcher* ImageClipsFSWatcher;
    platform::FolderWatcher* FileClipsFSWatcher;
};
