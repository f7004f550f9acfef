#include "history-browser/clipfolderwatchers.h"

#include "common/clipfiles.h"

ClipFolderWatchers::ClipFolderWatchers(QObject* parent)
    : QObject(parent),
      TextClipsFSWatcher(new platform::FolderWatcher(this)),
      ImageClipsFSWatcher(new platform::FolderWatcher(this)),
      FileClipsFSWatcher(new platform::FolderWatcher(this))
{
    connect(TextClipsFSWatcher, &platform::FolderWatcher::changed, this, &ClipFolderWatchers::TextClipsChanged);
    connect(ImageClipsFSWatcher, &platform::FolderWatcher::changed, this, &ClipFolderWatchers::ImageClipsChanged);
    connect(FileClipsFSWatcher, &platform::FolderWatcher::changed, this, &ClipFolderWatchers::FileClipsChanged);
}

void ClipFolderWatchers::Start(const QString& textClipFolder, const QString& imageClipFolder,
                               const QString& fileClipFolder)
{
    TextClipsFSWatcher->watch(textClipFolder, ClipFiles::TextClipMasks);
    ImageClipsFSWatcher->watch(imageClipFolder, ClipFiles::ImageClipMasks);
    FileClipsFSWatcher->watch(fileClipFolder, ClipFiles::FileClipMasks);
}
