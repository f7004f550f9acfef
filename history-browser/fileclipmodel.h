#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

// One row of the file clip list, taken from the clip file's name and time alone.
// The values the columns sort by are read once, when the row is made.
struct FileClipRow {
    QString caption;    // the name's summary, such as 3 Items (1 Folders, 2 Files)
    QString fileCount;  // the name's count of files, as it stands
    QString sizeText;   // the total size as text; empty without a size
    QString modifiedText;
    // The clip file's name; empty when the name carries no whole size, so that
    // nothing reads or edits such a clip.
    QString fileName;

    // Sort values.
    qint64 itemCount = 0;   // the whole number before the caption's first blank
    qint64 fileNumber = 0;  // the count of files as a number, 0 when it is none
    qint64 totalSize = 0;   // 0 without a size
    qint64 modified = 0;    // milliseconds since the epoch
};

// The row of a clip file, or nothing when its name does not split into three or
// four parts at "-".
std::optional<FileClipRow> FileClipRowOf(const QString& fileName, const QDateTime& modified,
                                         const QLocale& locale = QLocale());

// What the list shows of a time: the locale's date, and its time unless it is
// exactly midnight.
QString FileClipTimeText(const QDateTime& modified, const QLocale& locale = QLocale());

// The orders of the four columns. Each is a strict weak order (rows with equal keys
// are equivalent), as sorting requires.
namespace FileClipOrder {
bool ContentLess(const FileClipRow& first, const FileClipRow& second);
bool FilesLess(const FileClipRow& first, const FileClipRow& second);
bool SizeLess(const FileClipRow& first, const FileClipRow& second);
bool ModifiedLess(const FileClipRow& first, const FileClipRow& second);
}  // namespace FileClipOrder

// The rows of the clip files of a folder, in the folder's order; nothing when the
// folder cannot be listed. Links are not followed for the times. Runs on any thread.
std::optional<QList<FileClipRow>> ListFileClipRows(const QString& folder);

// The file clip list: the columns "Content", "Files", "Size" and "Modified".
class FileClipListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ContentColumn, FilesColumn, SizeColumn, ModifiedColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

    void clear();
    void appendRows(const QList<FileClipRow>& rows);
    const FileClipRow& row(int index) const { return rows_.at(index); }

private:
    QList<FileClipRow> rows_;
};
