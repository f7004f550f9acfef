/*
 * Reads image clip files into rows and serves them to a list view as captions, thumbnails from
 * PictureThumbnails, size tips and paths. rows_ holds the order shown, and rowOfPath_ maps each
 * path to its row. Every change to rows_ extends or rebuilds that map, so lookups by path stay
 * right after additions, removals and sorts. A thumbnail that becomes ready later repaints only
 * its own row's decoration.
 */
#include "history-browser/pictureclipmodel.h"

#include "common/clipfiles.h"
#include "common/datedentries.h"
#include "common/vostrelcommon.h"
#include "history-browser/jamfilelist.h"
#include "history-browser/picturethumbnails.h"
#include "platform/clock/dosdatetime.h"

#include <QFileInfo>

#include <algorithm>

PictureClipRow ReadPictureClipRow(const QFileInfo& file)
{
    PictureClipRow row;
    row.path = file.filePath();
    row.name = file.fileName();
    row.caption = ClipFiles::ImageClipCaption(file.fileName());
    // A file already gone keeps the defaults: write time 0, size -1, modified 0.
    if (file.exists()) {
        const QDateTime modified = file.lastModified();
        row.writeTime = quint32(platform::dosDateTimeFromLocal(modified));
        row.size = file.size();
        row.modifiedMs = modified.toMSecsSinceEpoch();
    }
    return row;
}

QString PictureClipCreator(const PictureClipRow& row)
{
    // A caption "abc def" gives "abc"; a caption with no blank is returned whole.
    return row.caption.section(u' ', 0, 0);
}

bool CreatorMatches(const QString& fileName, const QString& creator)
{
    return creator.isEmpty() || ClipFiles::ImageClipProgram(fileName).compare(creator, Qt::CaseInsensitive) == 0;
}

void AddCreator(QStringList& creators, const QString& creator)
{
    // The list must already be sorted this way. lower_bound finds where the creator goes and
    // whether an equal one, in any case, already sits there. With {alpha, Gamma}, beta goes
    // between them and GAMMA is dropped.
    const auto before = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    const auto place = std::lower_bound(creators.begin(), creators.end(), creator, before);
    if (place != creators.end() && place->compare(creator, Qt::CaseInsensitive) == 0)
        return;
    creators.insert(place, creator);
}

bool PictureClipBefore(const PictureClipRow& first, const PictureClipRow& second, PictureSort column)
{
    // Equal sizes fall through to the name order.
    if (column == PictureSort::Size && first.size != second.size)
        return first.size < second.size;
    if (column == PictureSort::Date)
        return DatedEntries::WrittenBefore({first.writeTime, first.name}, {second.writeTime, second.name});
    return first.name.compare(second.name, Qt::CaseInsensitive) < 0;
}

PictureClipModel::PictureClipModel(PictureThumbnails& thumbnails, QObject* parent)
    : QAbstractListModel(parent), thumbnails_(thumbnails)
{
    connect(&thumbnails_, &PictureThumbnails::Ready, this, &PictureClipModel::ThumbnailReady);
}

int PictureClipModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant PictureClipModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const PictureClipRow& row = rows_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.caption;
    case Qt::DecorationRole: {
        const QImage thumbnail = thumbnails_.Thumbnail(row.path, row.size, row.modifiedMs);
        // A null thumbnail gives no decoration; ThumbnailReady repaints the row when its thumbnail
        // arrives.
        return thumbnail.isNull() ? QVariant() : QVariant(thumbnail);
    }
    case Qt::ToolTipRole:
        // An empty or unreadable file keeps the list's own tip.
        return row.size > 0 ? QStringLiteral("File Size: ") + VostrelCommon::FormatSize(row.size)
                            : row.name;
    case TJamFileList::PathRole:
        return row.path;
    default:
        return {};
    }
}

int PictureClipModel::RowOfPath(const QString& path) const
{
    return rowOfPath_.value(path, -1);
}

void PictureClipModel::Clear()
{
    beginResetModel();
    rows_.clear();
    rowOfPath_.clear();
    endResetModel();
}

void PictureClipModel::AddRows(const QList<PictureClipRow>& rows)
{
    QList<PictureClipRow> added;
    for (const PictureClipRow& row : rows) {
        // A known path is replaced in place and repainted. New rows are gathered and inserted as
        // one block at the end, each mapped to the row it gets.
        const int existing = RowOfPath(row.path);
        if (existing < 0) {
            added.append(row);
            continue;
        }
        rows_[existing] = row;
        emit dataChanged(index(existing), index(existing));
    }
    if (added.isEmpty())
        return;
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + added.size() - 1));
    for (const PictureClipRow& row : added) {
        rowOfPath_.insert(row.path, int(rows_.size()));
        rows_.append(row);
    }
    endInsertRows();
}

void PictureClipModel::RemovePath(const QString& path)
{
    const int row = RowOfPath(path);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    rows_.removeAt(row);
    // Every later row moves up one, so the whole map is rebuilt.
    Reindex();
    endRemoveRows();
}

void PictureClipModel::SetSortColumn(PictureSort column)
{
    if (column == sortColumn_)
        reverse_ = !reverse_;
    sortColumn_ = column;
    Sort();
}

void PictureClipModel::SetReverseSortOrder(bool reverse)
{
    reverse_ = reverse;
    Sort();
}

void PictureClipModel::Sort()
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The views' persistent indexes, such as the current item and the selection, are noted by path
    // before sorting and moved to their paths' new rows afterwards.
    const QModelIndexList before = persistentIndexList();
    QStringList paths;
    for (const QModelIndex& index : before)
        paths.append(rows_.at(index.row()).path);
    // The sort is stable, so rows that compare equal keep their order; reverse swaps the arguments
    // for newest or largest first.
    std::stable_sort(rows_.begin(), rows_.end(), [this](const PictureClipRow& a, const PictureClipRow& b) {
        return reverse_ ? PictureClipBefore(b, a, sortColumn_) : PictureClipBefore(a, b, sortColumn_);
    });
    Reindex();
    QModelIndexList after;
    for (const QString& path : paths)
        after.append(index(RowOfPath(path)));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void PictureClipModel::Reindex()
{
    rowOfPath_.clear();
    for (int row = 0; row < rows_.size(); ++row)
        rowOfPath_.insert(rows_.at(row).path, row);
}

void PictureClipModel::ThumbnailReady(const QString& path)
{
    const int row = RowOfPath(path);
    // Only the decoration role changes, so caption and tip are not asked for again.
    if (row >= 0)
        emit dataChanged(index(row), index(row), {Qt::DecorationRole});
}
