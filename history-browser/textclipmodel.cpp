/*
 * Holds the rows of the text clip list as a Qt table model, with a set of paths beside the row
 * list so that each clip file is listed once. ReadTextClipRow builds a row from a file. AddRows
 * appends files that are new and refreshes those already listed. RefreshRow, RenamePath and
 * RemovePath find their row through RowOfPath. sort reorders the rows through SortedPositions and
 * moves persistent indexes along, so selections follow their rows. rows_ and paths_ must always
 * change together, since RowOfPath trusts paths_ before it searches rows_.
 */
#include "history-browser/textclipmodel.h"

#include "common/clipfiles.h"
#include "common/vostrelcommon.h"
#include "history-browser/jamfilelist.h"

#include <QCollator>
#include <QColor>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// Indexed by TextClipColumn, so these captions must stay in the enum's order.
const char* const ColumnCaptions[TextClipColumnCount] = {"Caption", "Document", "Size", "Program", "Modified"};

// Only the Document and Program columns are mapped; every other column, Size and Modified
// included, yields the caption, so callers deal with the numeric columns first.
const QString& TextOf(const TextClipRow& row, int column)
{
    switch (column) {
    case DocumentColumn:
        return row.document;
    case ProgramColumn:
        return row.program;
    default:
        return row.caption;
    }
}

// The order of the rows by one column, ascending, as positions into rows; equal
// values keep their order. Each row's value is taken once.
std::vector<int> SortedPositions(const QList<TextClipRow>& rows, int column, Qt::SortOrder order)
{
    std::vector<int> positions(size_t(rows.size()));
    std::iota(positions.begin(), positions.end(), 0);
    // Descending order swaps the comparison's arguments rather than reversing the result, so equal
    // keys keep their input order both ways: keys {5, 3, 5} sorted descending give positions {0,
    // 2, 1}.
    const auto sortBy = [&](const auto& keys) {
        if (order == Qt::AscendingOrder)
            std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) { return keys[a] < keys[b]; });
        else
            std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) { return keys[b] < keys[a]; });
    };
    // These two columns sort on the raw numbers, not on the formatted text that data shows.
    if (column == SizeColumn || column == ModifiedColumn) {
        std::vector<qint64> keys;
        keys.reserve(positions.size());
        for (const TextClipRow& row : rows)
            keys.push_back(column == SizeColumn ? row.size : row.modified);
        sortBy(keys);
        return positions;
    }
    // The locale's comparison without regard to case, as collation keys made once a
    // row: comparing two keys is a plain byte comparison. The text is folded first,
    // since not every collation backend can leave case aside in its keys.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    struct Key {
        QCollatorSortKey key;
        bool operator<(const Key& other) const { return key.compare(other.key) < 0; }
    };
    std::vector<Key> keys;
    keys.reserve(positions.size());
    for (const TextClipRow& row : rows)
        keys.push_back({collator.sortKey(TextOf(row, column).toCaseFolded())});
    sortBy(keys);
    return positions;
}

}  // namespace

// Only FileIoError is caught here; any other exception from the read reaches the caller.
TextClipRow ReadTextClipRow(const QString& path)
{
    ClipFiles::ClipSource source;
    try {
        source = ClipFiles::ReadTextClipSource(path);
    } catch (const VostrelCommon::FileIoError&) {
        // Listed all the same, by its name: selecting it says why it cannot be read.
        source = {QFileInfo(path).completeBaseName(), ClipFiles::UnknownValue, ClipFiles::UnknownValue,
                  ClipFiles::UnknownAddress};
    }
    const QFileInfo file(path);
    return {source.caption, source.document, source.program, source.address, path, file.size(),
            file.lastModified().toMSecsSinceEpoch()};
}

int TextClipModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no index has child rows.
    return parent.isValid() ? 0 : int(rows_.size());
}

int TextClipModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : TextClipColumnCount;
}

QVariant TextClipModel::data(const QModelIndex& index, int role) const
{
    // A row beyond the list yields an empty value rather than an out-of-range access.
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const TextClipRow& row = rows_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case SizeColumn:
            return VostrelCommon::FormatSize(row.size);
        case ModifiedColumn:
            // Shown in the system locale's short date and time format; the stored milliseconds
            // stay the sort key.
            return QLocale::system().toString(QDateTime::fromMSecsSinceEpoch(row.modified), QLocale::ShortFormat);
        default:
            return TextOf(row, index.column());
        }
    // A foreground colour is returned for every column, black unless the blue case applies.
    case Qt::ForegroundRole:
        // A document that knows its page address shows in blue.
        if (index.column() == DocumentColumn && row.address != ClipFiles::UnknownAddress)
            return QColor(0, 0, 255);
        return QColor(Qt::black);
    // Lets a view get a row's file from an index of any column.
    case TJamFileList::PathRole:
        return row.path;
    default:
        return {};
    }
}

bool TextClipModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the Caption column can be set. A changed caption does not re-sort the list.
    if (!index.isValid() || index.row() >= rows_.size() || index.column() != CaptionColumn
        || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    rows_[index.row()].caption = value.toString();
    emit dataChanged(index, index);
    return true;
}

QVariant TextClipModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= TextClipColumnCount)
        return {};
    return QString::fromLatin1(ColumnCaptions[section]);
}

void TextClipModel::sort(int column, Qt::SortOrder order)
{
    // The column and order are kept even when nothing is sorted, so an out-of-range column, such
    // as -1, only records the new sort state.
    sortColumn_ = column;
    sortOrder_ = order;
    if (column < 0 || column >= TextClipColumnCount || rows_.size() < 2)
        return;
    // Views must hear of the change before any row moves.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const std::vector<int> positions = SortedPositions(rows_, column, order);
    QList<TextClipRow> sorted;
    sorted.reserve(rows_.size());
    // Maps each old row to its new row: positions {2, 0, 1} give newRowOf[2] = 0, newRowOf[0] = 1
    // and newRowOf[1] = 2.
    std::vector<int> newRowOf(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        // Moving out of rows_ is fine, since rows_ is replaced whole just below.
        sorted.append(std::move(rows_[positions[i]]));
        newRowOf[size_t(positions[i])] = int(i);
    }
    rows_ = std::move(sorted);
    // The persistent indexes still hold the old row numbers here, so newRowOf can translate each
    // of them.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(this->index(newRowOf[size_t(index.row())], index.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TextClipModel::RowOfPath(const QString& path) const
{
    // Unlisted paths return at once. A listed path is found by a linear scan; the result is only a
    // valid row while rows_ holds every path in paths_.
    if (!paths_.contains(path))
        return -1;
    const auto found = std::find_if(rows_.cbegin(), rows_.cend(), [&](const TextClipRow& row) { return row.path == path; });
    return int(found - rows_.cbegin());
}

void TextClipModel::Clear()
{
    beginResetModel();
    rows_.clear();
    paths_.clear();
    endResetModel();
}

int TextClipModel::AddRows(const QList<TextClipRow>& rows)
{
    QList<TextClipRow> added;
    QSet<QString> addedPaths;
    // An already listed file refreshes its row in place, and dataChanged goes out before any
    // insertion. A file that appears twice in the batch is added once, from its first row.
    for (const TextClipRow& row : rows) {
        if (paths_.contains(row.path))
            RefreshRow(row);
        else if (!addedPaths.contains(row.path)) {
            addedPaths.insert(row.path);
            added.append(row);
        }
    }
    if (added.isEmpty())
        return 0;
    // With 5 rows listed and 3 added, the new rows are 5 to 7.
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + added.size() - 1));
    // Both containers change between the begin and end signals, so views see them agree once
    // endInsertRows arrives.
    paths_.unite(addedPaths);
    rows_.append(added);
    endInsertRows();
    return int(added.size());
}

void TextClipModel::RefreshRow(const TextClipRow& row)
{
    // A file that is not listed is ignored.
    const int position = RowOfPath(row.path);
    if (position < 0)
        return;
    rows_[position] = row;
    // The whole row is signalled, since any of its values may have changed.
    emit dataChanged(index(position, 0), index(position, TextClipColumnCount - 1));
}

bool TextClipModel::RenamePath(const QString& from, const QString& to)
{
    const int position = RowOfPath(from);
    // Renaming a path to itself also returns false, since paths_ already holds the name.
    if (position < 0 || paths_.contains(to))
        return false;
    // The row keeps its place; the list is not re-sorted by the new path.
    rows_[position].path = to;
    paths_.remove(from);
    paths_.insert(to);
    emit dataChanged(index(position, 0), index(position, TextClipColumnCount - 1));
    return true;
}

void TextClipModel::RemovePath(const QString& path)
{
    const int position = RowOfPath(path);
    if (position < 0)
        return;
    beginRemoveRows({}, position, position);
    rows_.removeAt(position);
    paths_.remove(path);
    endRemoveRows();
}
