#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QString>

// One row of the text clip list: what the clip file says about the clip, and its
// size and last-write time, all read once when the row is read.
struct TextClipRow {
    QString caption;
    QString document;
    QString program;
    QString address;  // the page address, or "UnknownURL"
    QString path;     // the clip file
    qint64 size = 0;
    qint64 modified = 0;  // last write, milliseconds since the epoch
};

// Reads the row of a ".txt" or ".rtf" clip (any thread). A clip that cannot be read
// is listed by its file name, its source unknown.
TextClipRow ReadTextClipRow(const QString& path);

// The columns of the text clip list.
enum TextClipColumn { CaptionColumn, DocumentColumn, SizeColumn, ProgramColumn, ModifiedColumn, TextClipColumnCount };

// The rows of the text clip list, with their sort. Sorting compares values of the
// rows, never the files, and is stable: rows that compare equal keep their order.
class TextClipModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Only a row's caption is set, by the caption dialog, before the file is rewritten
    // (at once, or once a save of the clip has ended).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Sorts by the column once; rows added later stand at the end until the next
    // sort. Column -1 only forgets the sort column.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    int SortColumn() const { return sortColumn_; }
    Qt::SortOrder SortOrder() const { return sortOrder_; }

    const TextClipRow& Row(int row) const { return rows_.at(row); }
    int RowOfPath(const QString& path) const;

    void Clear();
    // Adds the rows at the end; a row whose file is listed already replaces that
    // row's values instead. Returns the number of rows added.
    int AddRows(const QList<TextClipRow>& rows);
    void RemovePath(const QString& path);
    // The row of a clip whose file took another name stays where it is, under the new
    // name. False when the clip is not listed, or another row holds that name.
    bool RenamePath(const QString& from, const QString& to);

private:
    // Replaces the values of the row of the same file.
    void RefreshRow(const TextClipRow& row);

    QList<TextClipRow> rows_;
    QSet<QString> paths_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};
