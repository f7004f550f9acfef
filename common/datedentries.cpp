/*
 * Lists the files or folders of a folder with their DOS write times and sorts them oldest first,
 * breaking ties by name.
 */
#include "common/datedentries.h"

#include "platform/clock/dosdatetime.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace DatedEntries {

bool WrittenBefore(const DatedEntry& first, const DatedEntry& second)
{
    // Unequal times decide alone; only within the same two-second step does the name count.
    if (first.writeTime != second.writeTime)
        return first.writeTime < second.writeTime;
    return first.name.compare(second.name, Qt::CaseInsensitive) < 0;
}

void SortOldestFirst(QList<DatedEntry>& entries)
{
    // Stable, so entries ranked equal (same time, names differing only in case) keep the folder's
    // order.
    std::stable_sort(entries.begin(), entries.end(), WrittenBefore);
}

QList<DatedEntry> ListDatedEntries(const QString& folder, EntryKind kind, const QStringList& masks)
{
    QDir directory(folder);
    directory.setNameFilters(masks);
    directory.setFilter(kind == EntryKind::Files ? QDir::Files | QDir::System | QDir::Hidden
                                                 : QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    directory.setSorting(QDir::Unsorted);
    QList<DatedEntry> entries;
    for (const QFileInfo& entry : directory.entryInfoList()) {
        // As unsigned numbers, dates from 2044 on, whose packed value is negative, sort after
        // earlier ones.
        entries.append({quint32(platform::dosDateTimeFromLocal(entry.lastModified())), entry.fileName()});
    }
    return entries;
}

}  // namespace DatedEntries
