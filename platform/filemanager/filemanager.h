#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Opens the desktop's file manager on a folder with the given items selected, as
// the shell's "open folder and select items" does: through the freedesktop file
// manager interface (org.freedesktop.FileManager1.ShowItems) on the session bus;
// when no file manager answers there, the folder is opened with the desktop's
// default program. Returns at once: the answer is awaited in the background.
void showItemsInFileManager(const QString& folder, const QStringList& paths);

}  // namespace platform
