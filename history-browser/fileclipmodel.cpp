/*
 * Turns clip file names into the rows of a four-column table model. ListFileClipRows walks one
 * folder and can run on any thread. FileClipRowOf splits each name, works out the sort keys once
 * and formats the size and time; names that do not split are left out. FileClipListModel holds the
 * rows, gives display text and alignment, and sorts by reordering the rows with the FileClipOrder
 * comparisons. Persistent indexes move with their rows. clear empties the model with a reset, and
 * appendRows adds rows at the end as an insert.
 */
#include "history-browser/fileclipmodel.h"

#include "common/clipfiles.h"
#include "common/vostrelcommon.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace {

// Reads the part before the first blank; toLongLong gives 0 when that part is not a whole number.
// So "3 Items (1 Folders, 2 Files)" gives 3, while an empty caption or one that starts with a word
// gives 0.
qint64 LeadingNumber(const QString& text)
{
    return text.section(u' ', 0, 0).toLongLong();
}

}  // namespace

// Every row keeps its caption and file count. Only a name with a total size also gets size text,
// time, file name and the size and time keys. Without one, these stay empty or 0, so such rows
// sort first by size or time ascending and have no clip path.
std::optional<FileClipRow> FileClipRowOf(const QString& fileName, const QDateTime& modified, const QLocale& locale)
{
    const auto parts = ClipFiles::SplitFileClipName(fileName);
    if (!parts)
        return std::nullopt;
    FileClipRow row;
    row.caption = parts->summary;
    row.fileCount = parts->fileCount;
    row.itemCount = LeadingNumber(row.caption);
    row.fileNumber = row.fileCount.toLongLong();
    if (parts->totalSize) {
        row.sizeText = VostrelCommon::FormatSize(*parts->totalSize);
        row.modifiedText = FileClipTimeText(modified, locale);
        row.fileName = fileName;
        row.totalSize = *parts->totalSize;
        row.modified = modified.toMSecsSinceEpoch();
    }
    return row;
}

QString FileClipTimeText(const QDateTime& modified, const QLocale& locale)
{
    // Exactly 00:00:00.000 shows as the date alone; one second later shows date and time.
    if (modified.time() == QTime(0, 0))
        return locale.toString(modified.date(), QLocale::ShortFormat);
    return locale.toString(modified, QLocale::ShortFormat);
}

namespace FileClipOrder {

bool ContentLess(const FileClipRow& first, const FileClipRow& second)
{
    return first.itemCount < second.itemCount;
}

bool FilesLess(const FileClipRow& first, const FileClipRow& second)
{
    return first.fileNumber < second.fileNumber;
}

bool SizeLess(const FileClipRow& first, const FileClipRow& second)
{
    return first.totalSize < second.totalSize;
}

bool ModifiedLess(const FileClipRow& first, const FileClipRow& second)
{
    return first.modified < second.modified;
}

}  // namespace FileClipOrder

// A missing or unreadable folder gives nothing rather than an empty list, so a caller can tell a
// failure from a folder without clips. No sort flag is given, so rows come in the order the file
// system lists them.
std::optional<QList<FileClipRow>> ListFileClipRows(const QString& folder)
{
    const QDir directory(folder);
    if (!directory.exists() || !directory.isReadable())
        return std::nullopt;
    const QLocale locale;
    QList<FileClipRow> rows;
    // Only entries directly in the folder that match the clip masks are read, hidden and system
    // files included.
    QDirIterator entries(folder, ClipFiles::FileClipMasks, QDir::Files | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        // A clip's time is that of its own entry, also when it is a link.
        if (auto row = FileClipRowOf(entry.fileName(), entry.fileTime(QFileDevice::FileModificationTime), locale))
            rows.append(std::move(*row));
    }
    return rows;
}

int FileClipListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int FileClipListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FileClipListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const FileClipRow& row = rows_.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case ContentColumn:
            return row.caption;
        case FilesColumn:
            return row.fileCount;
        case SizeColumn:
            return row.sizeText;
        case ModifiedColumn:
            return row.modifiedText;
        default:
            return {};
        }
    }
    if (role == Qt::TextAlignmentRole && index.column() == FilesColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant FileClipListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The captions are indexed by section, so their order must follow the Column enum.
    static const char* const captions[] = {"Content", "Files", "Size", "Modified"};
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(captions[section]);
    if (role == Qt::TextAlignmentRole && section == FilesColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

// Sorts a list of row positions, not the rows, then rebuilds rows_ from it. stable_sort keeps rows
// with equal keys in their previous order, even when descending, because descending swaps the
// arguments. Example, sizes [5, 2, 9] ascending: positions become [1, 0, 2], newRowOf becomes [1,
// 0, 2], and an index on old row 0 moves to row 1.
void FileClipListModel::sort(int column, Qt::SortOrder order)
{
    using Less = bool (*)(const FileClipRow&, const FileClipRow&);
    static const Less orders[] = {FileClipOrder::ContentLess, FileClipOrder::FilesLess, FileClipOrder::SizeLess,
                                  FileClipOrder::ModifiedLess};
    if (column < 0 || column >= ColumnCount)
        return;
    const Less less = orders[column];
    // Views must hear of the change before rows_ moves, and persistent indexes are remapped before
    // layoutChanged.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> positions(rows_.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        return order == Qt::AscendingOrder ? less(rows_.at(a), rows_.at(b)) : less(rows_.at(b), rows_.at(a));
    });
    QList<FileClipRow> sorted;
    sorted.reserve(rows_.size());
    QList<int> newRowOf(rows_.size());
    for (int position = 0; position < positions.size(); ++position) {
        sorted.append(rows_.at(positions.at(position)));
        newRowOf[positions.at(position)] = position;
    }
    rows_ = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(this->index(newRowOf.at(index.row()), index.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void FileClipListModel::clear()
{
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void FileClipListModel::appendRows(const QList<FileClipRow>& rows)
{
    // beginInsertRows needs last >= first, so an empty list returns here. Example: with 3 rows
    // held, adding 2 inserts rows 3 to 4.
    if (rows.isEmpty())
        return;
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + rows.size() - 1));
    rows_.append(rows);
    endInsertRows();
}
