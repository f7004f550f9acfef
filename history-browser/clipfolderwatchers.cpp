#include "history-browser/clipfolderwatchers.h"

#include "common/clipfiles.h"
#include "platform/memory/heaptrim.h"

ClipFolderWatchers::ClipFolderWatchers(QObject* parent)
    : QObject(parent),
      TextClipsFSWatcher(new platform::FolderWatcher(this)),
      ImageClipsFSWatcher(new platform::FolderWatcher(this)),
      FileClipsFSWatcher(new platform::FolderWatcher(this))
{
    connect(TextClipsFSWatcher, &platform::FolderWatcher::changed, this, &ClipFolderWatchers::TextClipsChanged);
    connect(ImageClipsFSWatcher, &platform::FolderWatcher::changed, this, &ClipFolderWatchers::ImageClipsChanged);
    connect(FileClipsFSWatcher, &platform::FolderWatcher::changed, this, &ClipFolderWatchers::FileClipsChanged);
    // A clip that comes is listed and shown, and what showing the one before took is
    // freed: handed back to the system once the window is quiet again.
    for (platform::FolderWatcher* watcher : {TextClipsFSWatcher, ImageClipsFSWatcher, FileClipsFSWatcher})
        connect(watcher, &platform::FolderWatcher::changed, this, [] { platform::trimHeapWhenQuiet(); });
}

void ClipFolderWatchers::Start(const QString& textClipFolder, const QString& imageClipFolder,
                               const QString& fileClipFolder)
{
    TextClipsFSWatcher->watch(textClipFolder, ClipFiles::TextClipMasks);
    ImageClipsFSWatcher->watch(imageClipFolder, ClipFiles::ImageClipMasks);
    FileClipsFSWatcher->watch(fileClipFolder, ClipFiles::FileClipMasks);
}
