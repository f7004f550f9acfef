#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Files and folders in the order they were last written, as the history's upkeep
// and the browser's start page decide which is newest. Times are DOS dates and
// times (local time, two-second resolution), compared as numbers: their text would
// put a date before 2010 after later ones and every date from 2044 on (where the
// packed value turns negative) before all others.
namespace DatedEntries {

struct DatedEntry {
    quint32 writeTime = 0;  // DOS date and time of the last write
    QString name;           // without folder

    friend bool operator==(const DatedEntry&, const DatedEntry&) = default;
};

// Older first; entries of the same time ordered by name without regard to case, so
// that of two clips written in the same two seconds the name that sorts last counts
// as the newer.
bool WrittenBefore(const DatedEntry& first, const DatedEntry& second);
void SortOldestFirst(QList<DatedEntry>& entries);

enum class EntryKind { Files, Folders };

// The files (any entry that is not a folder) whose names match one of the masks
// (compared without regard to case), or the plain folders (not hidden, no links)
// of a folder, with their write times, in the folder's order.
QList<DatedEntry> ListDatedEntries(const QString& folder, EntryKind kind, const QStringList& masks = {});

}  // namespace DatedEntries
