/*
 * A flat tree view that turns low-level events into the list's own signals. A mouse press on the
 * header, the header's section resizes and the following release become begin, step and end resize
 * signals; headerPressed_ and resizingColumn_ carry that state between the event filter and the
 * sectionResized handler. Row removals and model resets of the current model post one event per
 * lost row, and each event is later delivered as OnItemDeleted. setModel swaps these model
 * connections so that only the current model is heard. A right-button press becomes
 * HXRightMouseClick and is never handled by the view.
 */
#include "history-browser/jamfilelist.h"

#include "widgets/columnchooser.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>

#include <utility>

namespace {

// Posted once for each removed row.
const QEvent::Type WM_ITEMDELETED = QEvent::Type(QEvent::User + 777);

}  // namespace

TJamFileList::TJamFileList(QWidget* parent) : QTreeView(parent)
{
    // Rows are shown flat, with no branch decoration.
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    header()->setSectionsMovable(false);
    // A column may be made as narrow as nothing, and a stored width of 0 kept.
    header()->setMinimumSectionSize(0);
    header()->setContextMenuPolicy(Qt::CustomContextMenu);
    // Press and release on the header's viewport bracket a user's column resize.
    header()->viewport()->installEventFilter(this);
    connect(header(), &QHeaderView::customContextMenuRequested, this, &TJamFileList::ColRightClick);
    // Resizes made while no header button is down, such as restoring stored widths, emit nothing.
    // The first step of a drag emits the begin signal with the old width. For example, dragging
    // column 2 from 100 to 120 pixels gives begin(2, 100), one step signal per size reached, and
    // end(2, 120) on release.
    connect(header(), &QHeaderView::sectionResized, this, [this](int column, int oldWidth, int newWidth) {
        if (!headerPressed_)
            return;
        if (resizingColumn_ < 0) {
            resizingColumn_ = column;
            DoBeginColumnResize(column, oldWidth);
        }
        DoColumnResize(column, newWidth);
    });
}

void TJamFileList::setModel(QAbstractItemModel* newModel)
{
    // The old model's connections are dropped and the list emptied in one step, so removals in a
    // model that has been replaced post nothing for this view.
    for (const QMetaObject::Connection& connection : std::exchange(modelConnections_, {}))
        disconnect(connection);
    QTreeView::setModel(newModel);
    if (!newModel)
        return;
    // Only top-level removals count. Removing rows 3 to 5 posts 3 events.
    modelConnections_ << connect(newModel, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& parent, int first, int last) {
        if (!parent.isValid())
            RowsRemoved(last - first + 1);
    });
    // A cleared list loses each of its rows.
    modelConnections_ << connect(newModel, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { rowsBeforeReset_ = model()->rowCount(); });
    // A reset posts one event for each row the model had before it; the stored count then returns
    // to 0.
    modelConnections_ << connect(newModel, &QAbstractItemModel::modelReset, this, [this] { RowsRemoved(std::exchange(rowsBeforeReset_, 0)); });
}

void TJamFileList::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // A view of one selection selects the row beside a current row that goes, also
    // when no row was selected: the focus alone makes a row current. That row's file
    // may be going too, as when a whole folder is emptied. The current row goes with
    // its row instead, and a selected one is deselected.
    const QModelIndex current = currentIndex();
    // This is done only in single-selection mode and only when the current row is among the
    // removed ones.
    if (selectionMode() == SingleSelection && current.isValid() && current.parent() == parent
        && current.row() >= start && current.row() <= end)
        selectionModel()->clearCurrentIndex();
    QTreeView::rowsAboutToBeRemoved(parent, start, end);
}

QStringList TJamFileList::selectedPaths() const
{
    QStringList paths;
    // A view without a model has no selection model; the result is then empty.
    if (!selectionModel())
        return paths;
    const QModelIndexList selected = selectionModel()->selectedRows();
    for (const QModelIndex& row : selected)
        paths.append(row.data(PathRole).toString());
    return paths;
}

int TJamFileList::rowOfPath(const QString& path) const
{
    // No model, an empty path or an empty model gives -1. The search starts at row 0, compares
    // exactly and stops at the first hit.
    if (!model() || path.isEmpty() || model()->rowCount() == 0)
        return -1;
    const QModelIndexList found =
        model()->match(model()->index(0, 0), PathRole, path, 1, Qt::MatchExactly);
    return found.isEmpty() ? -1 : found.constFirst().row();
}

void TJamFileList::RowsRemoved(int count)
{
    // The events are posted, not sent, so OnItemDeleted fires only after the model has finished
    // the removal and the event loop runs.
    for (int row = 0; row < count; ++row)
        QCoreApplication::postEvent(this, new QEvent(WM_ITEMDELETED));
}

bool TJamFileList::event(QEvent* event)
{
    // The event is consumed here; the base view never sees it.
    if (event->type() == WM_ITEMDELETED) {
        emit OnItemDeleted(this);
        return true;
    }
    return QTreeView::event(event);
}

bool TJamFileList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == header()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            // A new press forgets any earlier column, so the next resize step starts a new begin.
            headerPressed_ = true;
            resizingColumn_ = -1;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            headerPressed_ = false;
            // The end signal fires only if a resize happened between press and release; its width
            // is read from the header at release.
            if (resizingColumn_ >= 0) {
                const int column = resizingColumn_;
                resizingColumn_ = -1;
                DoEndColumnResize(column, header()->sectionSize(column));
            }
        }
    }
    return QTreeView::eventFilter(watched, event);
}

void TJamFileList::mousePressEvent(QMouseEvent* event)
{
    // The right button never reaches QTreeView, so it changes neither the selection nor the
    // current row.
    if (event->button() != Qt::RightButton) {
        QTreeView::mousePressEvent(event);
        return;
    }
    emit HXRightMouseClick(this, event->position().toPoint());
    event->accept();
}

void TJamFileList::DoBeginColumnResize(int columnIndex, int columnWidth)
{
    emit OnBeginColumnResize(this, columnIndex, columnWidth);
}

void TJamFileList::DoEndColumnResize(int columnIndex, int columnWidth)
{
    emit OnEndColumnResize(this, columnIndex, columnWidth);
}

void TJamFileList::DoColumnResize(int columnIndex, int columnWidth)
{
    emit OnColumnResize(this, columnIndex, columnWidth);
}

void TJamFileList::ColRightClick(const QPoint& position)
{
    // The text clip list, known by its object name, gets no column chooser.
    if (objectName() != QLatin1String("JamFileListTextClips"))
        ShowColumnChooser(this, position);
}
