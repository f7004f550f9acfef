#pragma once

#include <QAbstractListModel>
#include <QImage>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QFileInfo;
class PictureThumbnails;

// One item of the image clip list: what the listing learnt of the clip file, once.
struct PictureClipRow {
    QString path;
    QString name;             // the file name
    QString caption;          // the file name without its last 37 characters
    quint32 writeTime = 0;    // DOS date and time of the last write; 0 when unreadable
    qint64 size = -1;         // bytes; -1 when unreadable
    qint64 modifiedMs = 0;    // last write, for the thumbnail cache
};

// Reads the row of a clip file (any thread).
PictureClipRow ReadPictureClipRow(const QFileInfo& file);

// The program that made the clip: the caption up to its first blank.
QString PictureClipCreator(const PictureClipRow& row);
// Whether a clip belongs to the creator of the filter; no creator: every clip. The
// name is compared as it is (without regard to case, as file names are), never as
// a pattern, so "ABC" does not take in the clips of "ABCDE".
bool CreatorMatches(const QString& fileName, const QString& creator);
// Adds a creator to the sorted list of creators unless it holds it already
// (compared without regard to case).
void AddCreator(QStringList& creators, const QString& creator);

// The sort columns of the list: 1 the date, 2 the size.
enum class PictureSort { Date = 1, Size = 2 };
// A strict weak order, older or smaller first: the date compares the numeric write
// times (a text order would misplace dates before 2010 and from 2044 on), the size
// the byte counts; ties go by name without regard to case.
bool PictureClipBefore(const PictureClipRow& first, const PictureClipRow& second, PictureSort column);

// The items of the image clip list, with their thumbnails, which it asks for only as
// the view paints them. Each gives its file's path under the list's path role.
class PictureClipModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit PictureClipModel(PictureThumbnails& thumbnails, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const PictureClipRow& Row(int row) const { return rows_.at(row); }
    int RowOfPath(const QString& path) const;

    void Clear();
    // Adds rows at the end; a row of a file that is listed already replaces it.
    void AddRows(const QList<PictureClipRow>& rows);
    void RemovePath(const QString& path);

    // Setting the column that is already the sort column reverses the direction;
    // another column keeps it.
    void SetSortColumn(PictureSort column);
    void SetReverseSortOrder(bool reverse);
    PictureSort SortColumn() const { return sortColumn_; }
    bool ReverseSortOrder() const { return reverse_; }
    // Sorts the rows by the column and direction set.
    void Sort();

private:
    void ThumbnailReady(const QString& path);
    void Reindex();

    PictureThumbnails& thumbnails_;
    QList<PictureClipRow> rows_;
    QHash<QString, int> rowOfPath_;
    PictureSort sortColumn_ = PictureSort::Date;
    bool reverse_ = true;
};
