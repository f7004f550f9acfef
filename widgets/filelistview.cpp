#include "widgets/filelistview.h"

#include <QDateTime>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeType>
#include <QListView>
#include <QLocale>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QStandardItemModel>
#include <QThreadPool>
#include <QTreeView>

#include "common/vostrelcommon.h"

namespace {

enum Column { NameColumn, SizeColumn, TypeColumn, ModifiedColumn, ColumnCount };
constexpr int PathRole = Qt::UserRole + 1;

QStringList headerLabels()
{
    return {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type"), QStringLiteral("Date modified")};
}

constexpr int smallIcon = 16;
constexpr int largeIcon = 32;
constexpr int extraLargeIcon = 96;

// The icon and type of each kind of file, looked up once for a whole list: a list
// may hold thousands of files of a few kinds.
class FileKinds {
public:
    struct Kind {
        QIcon icon;
        QString type;
    };

    const Kind& of(const QFileInfo& file)
    {
        if (file.isDir()) {
            if (folder_.type.isEmpty())
                folder_ = {icons_.icon(QAbstractFileIconProvider::Folder), QStringLiteral("Folder")};
            return folder_;
        }
        // By name: reading every file's content to tell its kind would take long.
        const QMimeType mime = mimes_.mimeTypeForFile(file, QMimeDatabase::MatchExtension);
        auto known = kinds_.find(mime.name());
        if (known == kinds_.end()) {
            QIcon icon = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
            if (icon.isNull())
                icon = icons_.icon(QAbstractFileIconProvider::File);
            known = kinds_.insert(mime.name(), {icon, mime.comment()});
        }
        return *known;
    }

private:
    QFileIconProvider icons_;
    QMimeDatabase mimes_;
    Kind folder_;
    QHash<QString, Kind> kinds_;
};

QList<QStandardItem*> rowFor(const QString& path, FileKinds& kinds)
{
    const QFileInfo file(path);
    const FileKinds::Kind& kind = kinds.of(file);
    auto* name = new QStandardItem(kind.icon, file.fileName().isEmpty() ? path : file.fileName());
    name->setData(path, PathRole);
    name->setToolTip(path);
    auto* size = new QStandardItem(file.isDir() ? QString() : VostrelCommon::FormatSize(file.size()));
    size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* type = new QStandardItem(kind.type);
    auto* modified = new QStandardItem(QLocale().toString(file.lastModified(), QLocale::ShortFormat));
    QList<QStandardItem*> row{name, size, type, modified};
    for (QStandardItem* item : row)
        item->setEditable(false);
    return row;
}

}  // namespace

FileListView::FileListView(QWidget* parent)
    : QWidget(parent),
      model_(new QStandardItemModel(0, ColumnCount, this)),
      listView_(new QListView(this)),
      reportView_(new QTreeView(this)),
      margins_(new QVBoxLayout(this)),
      stack_(new QStackedWidget(this))
{
    margins_->addWidget(stack_);
    model_->setHorizontalHeaderLabels(headerLabels());
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(listView_), static_cast<QAbstractItemView*>(reportView_)}) {
        view->setModel(model_);
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setDragEnabled(false);
        view->setContextMenuPolicy(Qt::NoContextMenu);
        view->viewport()->installEventFilter(this);
        view->installEventFilter(this);
        QPalette colours = view->palette();
        colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
        view->setPalette(colours);
        stack_->addWidget(view);
    }
    // Both styles show the same selection.
    reportView_->setSelectionModel(listView_->selectionModel());
    connect(listView_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &FileListView::selectionChanged);
    listView_->setMovement(QListView::Static);
    listView_->setResizeMode(QListView::Adjust);
    listView_->setUniformItemSizes(true);
    reportView_->setRootIsDecorated(false);
    reportView_->setItemsExpandable(false);
    reportView_->header()->setStretchLastSection(false);
    setViewStyle(Style::Icon);
}

FileListView::~FileListView()
{
    ++*thumbnailGeneration_;
}

void FileListView::addFiles(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    FileKinds kinds;
    // Filled column by column, the model tells the views once, not once a row.
    QList<QList<QStandardItem*>> columns(ColumnCount);
    for (QList<QStandardItem*>& column : columns)
        column.reserve(paths.size());
    for (const QString& path : paths) {
        const QList<QStandardItem*> row = rowFor(path, kinds);
        for (int column = 0; column < ColumnCount; ++column)
            columns[column].append(row.at(column));
    }
    if (model_->rowCount() == 0) {
        model_->setRowCount(0);
        model_->setColumnCount(0);
        for (QList<QStandardItem*>& column : columns)
            model_->appendColumn(column);
        model_->setHorizontalHeaderLabels(headerLabels());
    } else {
        for (int row = 0; row < paths.size(); ++row) {
            QList<QStandardItem*> items;
            for (int column = 0; column < ColumnCount; ++column)
                items.append(columns[column].at(row));
            model_->appendRow(items);
        }
    }
    if (thumbnails_)
        loadThumbnails();
}

QString FileListView::path(int row) const
{
    return model_->item(row, NameColumn)->data(PathRole).toString();
}

void FileListView::clear()
{
    ++*thumbnailGeneration_;
    model_->removeRows(0, model_->rowCount());
}

void FileListView::removeRows(QList<int> rows)
{
    ++*thumbnailGeneration_;
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : rows)
        model_->removeRow(row);
    if (thumbnails_)
        loadThumbnails();
}

void FileListView::setMultiSelection(bool on)
{
    const auto mode = on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    listView_->setSelectionMode(mode);
    reportView_->setSelectionMode(mode);
}

QList<int> FileListView::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : listView_->selectionModel()->selectedRows())
        rows.append(index.row());
    return rows;
}

void FileListView::selectRow(int row, bool keepSelection)
{
    const QModelIndex index = model_->index(row, NameColumn);
    auto flags = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    if (!keepSelection)
        flags |= QItemSelectionModel::Clear;
    listView_->selectionModel()->setCurrentIndex(index, flags);
}

void FileListView::scrollToRow(int row)
{
    static_cast<QAbstractItemView*>(currentView())->scrollTo(model_->index(row, NameColumn));
}

int FileListView::rowAt(const QPoint& position) const
{
    const QAbstractItemView* view = itemView();
    return view->indexAt(view->viewport()->mapFrom(this, position)).row();
}

void FileListView::setItemForeground(int row, const QColor& colour)
{
    for (int column = 0; column < ColumnCount; ++column)
        model_->item(row, column)->setForeground(colour);
}

void FileListView::setItemToolTip(int row, const QString& tip)
{
    model_->item(row, NameColumn)->setToolTip(tip);
}

QAbstractItemView* FileListView::itemView() const
{
    return static_cast<QAbstractItemView*>(currentView());
}

QStringList FileListView::paths() const
{
    QStringList result;
    for (int row = 0; row < model_->rowCount(); ++row)
        result.append(model_->item(row, NameColumn)->data(PathRole).toString());
    return result;
}

int FileListView::count() const
{
    return model_->rowCount();
}

QWidget* FileListView::currentView() const
{
    return stack_->currentWidget();
}

void FileListView::setViewStyle(Style style)
{
    style_ = style;
    if (style == Style::Report) {
        stack_->setCurrentWidget(reportView_);
    } else {
        listView_->setViewMode(style == Style::List ? QListView::ListMode : QListView::IconMode);
        listView_->setFlow(style == Style::List ? QListView::TopToBottom : QListView::LeftToRight);
        listView_->setWrapping(true);
        listView_->setWordWrap(style == Style::Icon);
        stack_->setCurrentWidget(listView_);
    }
    applyIconSize();
}

void FileListView::setExtraLargeIcons(bool on)
{
    extraLarge_ = on;
    applyIconSize();
}

void FileListView::setThumbnails(bool on)
{
    if (on == thumbnails_)
        return;
    thumbnails_ = on;
    if (on) {
        loadThumbnails();
    } else {
        ++*thumbnailGeneration_;
        FileKinds kinds;
        for (int row = 0; row < model_->rowCount(); ++row) {
            QStandardItem* item = model_->item(row, NameColumn);
            item->setIcon(kinds.of(QFileInfo(item->data(PathRole).toString())).icon);
        }
    }
}

void FileListView::applyIconSize()
{
    const int icon = style_ == Style::Icon ? (extraLarge_ ? extraLargeIcon : largeIcon) : smallIcon;
    listView_->setIconSize(QSize(icon, icon));
    reportView_->setIconSize(QSize(smallIcon, smallIcon));
    if (style_ == Style::List)
        listView_->setGridSize(QSize(columnWidth_, fontMetrics().height() + 4));
    else if (style_ == Style::Icon)
        listView_->setGridSize(QSize(icon + 48, icon + 2 * fontMetrics().height() + 12));
}

void FileListView::setFirstColumnWidth(int width)
{
    columnWidth_ = width;
    applyIconSize();
}

void FileListView::fitColumnsToContents()
{
    for (int column = 0; column < ColumnCount; ++column)
        reportView_->resizeColumnToContents(column);
}

void FileListView::setContentMargin(int margin)
{
    margins_->setContentsMargins(margin, margin, margin, margin);
}

int FileListView::textWidth(const QString& text) const
{
    return listView_->fontMetrics().horizontalAdvance(text);
}

int FileListView::labelLeft(int row) const
{
    const QRect item = itemBounds(row);
    const int icon = style_ == Style::Report ? reportView_->iconSize().width() : listView_->iconSize().width();
    return item.left() + icon + 4;
}

QRect FileListView::itemBounds(int row) const
{
    if (style_ == Style::Report) {
        // A report row reaches over every column, not only over its name.
        QRect bounds;
        for (int column = 0; column < ColumnCount; ++column)
            bounds |= reportView_->visualRect(model_->index(row, column));
        return bounds.translated(reportView_->viewport()->pos());
    }
    return listView_->visualRect(model_->index(row, NameColumn)).translated(listView_->viewport()->pos());
}

QString FileListView::caption(int row) const
{
    return model_->item(row, NameColumn)->text();
}

QSize FileListView::itemArea() const
{
    return currentView()->size();
}

bool FileListView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        emit pressed(mouse->button());
        if (ownRightPress_ && mouse->button() == Qt::RightButton) {
            emit rightPressed(static_cast<QWidget*>(watched)->mapTo(this, mouse->position().toPoint()));
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            emit clicked();
        return false;
    case QEvent::KeyPress:
        emit keyPressed(static_cast<QKeyEvent*>(event));
        return false;
    case QEvent::KeyRelease:
        emit keyReleased(static_cast<QKeyEvent*>(event));
        return false;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

namespace {

// Reads one picture as a thumbnail away from the main thread; the result is handed
// back to the list on the main thread, if the list still wants it.
class ThumbnailTask : public QRunnable {
public:
    ThumbnailTask(QString path, int edge, std::function<bool()> wanted, std::function<void(QImage)> done)
        : path_(std::move(path)), edge_(edge), wanted_(std::move(wanted)), done_(std::move(done))
    {
    }
    void run() override
    {
        if (!wanted_())
            return;
        QImageReader reader(path_);
        if (!reader.canRead())
            return;
        QSize size = reader.size();
        if (size.isValid() && (size.width() > edge_ || size.height() > edge_)) {
            size.scale(edge_, edge_, Qt::KeepAspectRatio);
            reader.setScaledSize(size);
        }
        done_(reader.read());
    }

private:
    QString path_;
    int edge_;
    std::function<bool()> wanted_;
    std::function<void(QImage)> done_;
};

}  // namespace

void FileListView::loadThumbnails()
{
    const int generation = ++*thumbnailGeneration_;
    const std::shared_ptr<std::atomic_int> current = thumbnailGeneration_;
    const auto wanted = [current, generation] { return *current == generation; };
    QPointer<FileListView> self(this);
    for (int row = 0; row < model_->rowCount(); ++row) {
        const QString path = model_->item(row, NameColumn)->data(PathRole).toString();
        QThreadPool::globalInstance()->start(new ThumbnailTask(path, extraLargeIcon, wanted, [self, wanted, row](QImage picture) {
            QMetaObject::invokeMethod(qApp, [self, wanted, row, picture] {
                if (!self || !wanted() || picture.isNull() || row >= self->model_->rowCount())
                    return;
                self->model_->item(row, NameColumn)->setIcon(QIcon(QPixmap::fromImage(picture)));
            }, Qt::QueuedConnection);
        }));
    }
}
