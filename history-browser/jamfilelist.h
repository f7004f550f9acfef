#pragma once

#include <QTreeView>

// The list view of the browser's clip lists and of the file pane, over a model of
// their own. Besides the view's own signals it reports the resizing of a column
// (start, each step, end), each row that a model removed (once the removal is
// complete and the event loop has run), and the right button's press, which it
// never handles itself. Its column header offers a menu to show or hide columns,
// except on the text clip list. A row that goes never passes its selection on: rows
// are selected by the user and by the program alone.
class TJamFileList : public QTreeView {
    Q_OBJECT
public:
    // The role under which a model of a clip list or of the file pane gives the
    // full path of a row's file.
    static constexpr int PathRole = Qt::UserRole + 1;

    explicit TJamFileList(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    // The full paths of the selected rows, in the order they were selected.
    QStringList selectedPaths() const;
    // The row that lists the file now, or -1: rows move when the list is sorted or a
    // clip arrives, a file stays what it is.
    int rowOfPath(const QString& path) const;

signals:
    void OnBeginColumnResize(TJamFileList* sender, int columnIndex, int columnWidth);
    void OnColumnResize(TJamFileList* sender, int columnIndex, int columnWidth);
    void OnEndColumnResize(TJamFileList* sender, int columnIndex, int columnWidth);
    void OnItemDeleted(TJamFileList* sender);
    // The right button went down at a point of the list's viewport.
    void HXRightMouseClick(TJamFileList* sender, const QPoint& position);

protected:
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void DoBeginColumnResize(int columnIndex, int columnWidth);
    void DoEndColumnResize(int columnIndex, int columnWidth);
    void DoColumnResize(int columnIndex, int columnWidth);
    void ColRightClick(const QPoint& position);
    void RowsRemoved(int count);

    QList<QMetaObject::Connection> modelConnections_;
    bool headerPressed_ = false;
    int rowsBeforeReset_ = 0;
    int resizingColumn_ = -1;
};
