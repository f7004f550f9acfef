#pragma once

#include "common/datedentries.h"

#include <QString>
#include <QStringList>

// The upkeep of the clip history folders that needs no window: which clips a purge
// deletes, what a folder holds, and deleting a kind of clip.
namespace HistoryPurge {

// The names of the clips beyond the maximum, oldest first by their last write
// (then by name): those a purge deletes, listed newest first, in the order it
// deletes them. The spared clip (a name; none when empty) is never among them: the
// next oldest goes in its place.
QStringList PurgeVictims(QList<DatedEntries::DatedEntry> entries, int maximum, const QString& spared = {});

// Deletes the oldest clips of the masks in the folder beyond the maximum, one by
// one, all but the spared one (a name); a clip that cannot be deleted is skipped.
// Returns how many were deleted; a missing folder deletes nothing.
int PurgeFolder(const QString& folder, const QStringList& masks, int maximum, const QString& spared = {});

// A kind's folder with its masks and its maximum.
struct FolderPurge {
    QString folder;
    QStringList masks;
    int maximum = 0;
};

// Purges the folders one after the other, as PurgeFolder does; how many clips were
// deleted in all.
int PurgeFolders(const QList<FolderPurge>& purges);

// What the folder holds, for the question before a kind is cleared:
// "<n> Subdirectories\r\n<n> Files (<n> File Extensions: .A, .B)"; the extensions
// in upper case, sorted, each once (a file without one counts, but shows nothing).
QString FolderSummary(const QString& folder);

// Deletes the files of the folder that match the masks; subfolders, everything below
// them and hidden files (the writers' unfinished clips) stay.
void DeleteFilesByMask(const QString& folder, const QStringList& masks);

}  // namespace HistoryPurge
