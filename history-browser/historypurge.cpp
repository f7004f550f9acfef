/*
 * Chooses and deletes the oldest clips beyond a kind's maximum, and summarizes or empties a clip
 * folder. PurgeFolder lists the folder's dated entries for the masks and lets PurgeVictims choose
 * the names. It then removes them one by one and counts each success. PurgeFolders adds those
 * counts over all kinds without sparing any clip.
 */
#include "history-browser/historypurge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>

namespace HistoryPurge {

QStringList PurgeVictims(QList<DatedEntries::DatedEntry> entries, int maximum, const QString& spared)
{
    QStringList victims;
    // A negative maximum counts as zero. Example: 12 entries with a maximum of 10 give beyond = 2.
    const qsizetype beyond = entries.size() - qMax(0, maximum);
    if (beyond <= 0)
        return victims;
    // beyond was counted with the spared entry included. Example: 11 entries, maximum 10, with the
    // oldest spared; after removing it, index 0 is the next oldest and becomes the victim.
    if (!spared.isEmpty())
        entries.removeIf([&spared](const DatedEntries::DatedEntry& entry) { return entry.name == spared; });
    DatedEntries::SortOldestFirst(entries);
    // qMin keeps the index in range once the spared entry is gone. Counting down lists the newest
    // victim first.
    for (qsizetype i = qMin(beyond, entries.size()) - 1; i >= 0; --i)
        victims.append(entries.at(i).name);
    return victims;
}

int PurgeFolder(const QString& folder, const QStringList& masks, int maximum, const QString& spared)
{
    if (!QFileInfo(folder).isDir())
        return 0;
    int deleted = 0;
    const QDir directory(folder);
    for (const QString& name :
         PurgeVictims(DatedEntries::ListDatedEntries(folder, DatedEntries::EntryKind::Files, masks), maximum, spared)) {
        if (QFile::remove(directory.filePath(name)))
            ++deleted;
    }
    return deleted;
}

int PurgeFolders(const QList<FolderPurge>& purges)
{
    int deleted = 0;
    for (const FolderPurge& purge : purges)
        deleted += PurgeFolder(purge.folder, purge.masks, purge.maximum);
    return deleted;
}

QString FolderSummary(const QString& folder)
{
    const QDir directory(folder);
    const QFileInfoList entries =
        directory.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    int subdirectories = 0;
    int files = 0;
    // Upper case, sorted, each once.
    std::map<QString, bool> extensions;
    for (const QFileInfo& entry : entries) {
        // A symbolic link to a folder counts as a file.
        if (entry.isDir() && !entry.isSymLink()) {
            ++subdirectories;
            continue;
        }
        ++files;
        const QString name = entry.fileName();
        const qsizetype dot = name.lastIndexOf(u'.');
        // The key keeps its dot: "a.txt" gives ".TXT". A name without a dot uses the empty key,
        // which is counted among the extensions but not shown.
        extensions[dot < 0 ? QString() : name.mid(dot).toUpper()] = true;
    }
    QStringList shown;
    for (const auto& [extension, unused] : extensions) {
        if (!extension.isEmpty())
            shown.append(extension);
    }
    return QStringLiteral("%1 Subdirectories\r\n%2 Files (%3 File Extensions: %4)")
        .arg(subdirectories)
        .arg(files)
        .arg(extensions.size())
        .arg(shown.join(QStringLiteral(", ")));
}

void DeleteFilesByMask(const QString& folder, const QStringList& masks)
{
    QDir directory(folder);
    directory.setNameFilters(masks);
    // Without QDir::Hidden, hidden files are not listed; subfolders are neither listed nor
    // entered.
    directory.setFilter(QDir::Files | QDir::System);
    for (const QString& name : directory.entryList())
        QFile::remove(directory.filePath(name));
}

}  // namespace HistoryPurge
