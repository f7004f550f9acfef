/*
 * Shows a list of files in an icon, list or report view, switched on a stacked widget, over one
 * model of preformatted rows. File facts are read from disk, turned into rows with icons and types
 * that are looked up once per kind, and appended in one step. Both views share one selection
 * model, so selection survives a change of style. Thumbnails are decoded on the thread pool. Each
 * batch is tagged with a generation counter that clearing, removing, switching thumbnails off and
 * destruction all bump, so results for stale row numbers are dropped.
 */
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
#include <QAbstractTableModel>
#include <QThreadPool>
#include <QTreeView>

#include <vector>

#include "common/vostrelcommon.h"
#include "platform/codepage/codepage.h"
#include "platform/pictures/picturedecoding.h"
#include "widgets/columnchooser.h"

namespace {

// The order matches headerLabels and the model's column indexes. ColumnCount is the number of
// columns.
enum Column { NameColumn, SizeColumn, TypeColumn, ModifiedColumn, ColumnCount };
// Lets callers read a row's full path from any column's index.
constexpr int PathRole = Qt::UserRole + 1;

QStringList headerLabels()
{
    return {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type"), QStringLiteral("Date modified")};
}

constexpr int smallIcon = 16;
constexpr int largeIcon = 32;
// The thumbnail edge, and the icon size in icon style when extra-large icons are on.
constexpr int extraLargeIcon = 96;

// The icon and type of each kind of file, looked up once for a whole list: a list
// may hold thousands of files of a few kinds.
class FileKinds {
public:
    struct Kind {
        QIcon icon;
        QString type;
    };

    // Folders share one entry and files share one entry per MIME name. An empty MIME name is
    // looked up like any other.
    const Kind& of(const FileListView::FileFacts& file)
    {
        if (file.isDir) {
            // An empty type marks a folder entry that is not filled in yet.
            if (folder_.type.isEmpty())
                folder_ = {icons_.icon(QAbstractFileIconProvider::Folder), QStringLiteral("Folder")};
            return folder_;
        }
        auto known = kinds_.find(file.mimeName);
        if (known == kinds_.end()) {
            const QMimeType mime = mimes_.mimeTypeForName(file.mimeName);
            // Tries the theme's specific icon, then its generic icon, then the provider's plain
            // file icon.
            QIcon icon = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
            if (icon.isNull())
                icon = icons_.icon(QAbstractFileIconProvider::File);
            // The MIME type's comment becomes the Type column text.
            known = kinds_.insert(file.mimeName, {icon, mime.comment()});
        }
        return *known;
    }

private:
    QFileIconProvider icons_;
    QMimeDatabase mimes_;
    Kind folder_;
    QHash<QString, Kind> kinds_;
};

}  // namespace

// The files of the list, one plain row each: a list may hold tens of thousands.
class FileListModel : public QAbstractTableModel {
public:
    struct Row {
        QString path;
        QString name;
        QIcon icon;
        QString size;
        QString type;
        QString modified;
        QColor foreground;
        QString toolTip;
        bool exists = false;
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Rows past the end give an empty value, so views never index beyond rows_.
        if (!index.isValid() || index.row() >= rows_.size())
            return {};
        const Row& row = rows_.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
            case NameColumn: return row.name;
            case SizeColumn: return row.size;
            case TypeColumn: return row.type;
            case ModifiedColumn: return row.modified;
            default: return {};
            }
        case Qt::DecorationRole:
            return index.column() == NameColumn ? QVariant(row.icon) : QVariant();
        case Qt::ToolTipRole:
            // A row without a tooltip of its own shows its path.
            return row.toolTip.isEmpty() ? row.path : row.toolTip;
        case Qt::ForegroundRole:
            // Without a set colour, the view uses its own text colour.
            return row.foreground.isValid() ? QVariant(QBrush(row.foreground)) : QVariant();
        case Qt::TextAlignmentRole:
            return index.column() == SizeColumn ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
        case PathRole:
            return row.path;
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
            return {};
        return headerLabels().at(section);
    }

    void append(QList<Row> rows)
    {
        if (rows.isEmpty())
            return;
        // The range covers exactly the new rows: with 10 rows held and 3 appended, it is rows 10
        // to 12.
        beginInsertRows({}, int(rows_.size()), int(rows_.size() + rows.size() - 1));
        rows_.append(std::move(rows));
        endInsertRows();
    }

    void clear()
    {
        beginResetModel();
        rows_.clear();
        endResetModel();
    }

    // Removed in one step: row by row, every view would rework its whole layout
    // and selection for each row, which takes seconds for thousands of rows.
    void remove(const QList<int>& sortedRows)
    {
        // sortedRows must be ascending without duplicates. The single cursor only advances on a
        // match, so a duplicate or an out-of-order number would keep rows meant to go. Example: 5
        // rows without {1, 3} keep 0, 2 and 4.
        QList<Row> kept;
        kept.reserve(rows_.size() - sortedRows.size());
        auto removed = sortedRows.cbegin();
        for (int row = 0; row < rows_.size(); ++row) {
            if (removed != sortedRows.cend() && *removed == row)
                ++removed;
            else
                kept.append(std::move(rows_[row]));
        }
        // The rows are moved out first, then swapped in inside one reset.
        beginResetModel();
        rows_ = std::move(kept);
        endResetModel();
    }

    Row& row(int index) { return rows_[index]; }
    const Row& row(int index) const { return rows_.at(index); }

    // Tells the views that rows changed how they look.
    void changed(int first, int last) { emit dataChanged(index(first, 0), index(last, ColumnCount - 1)); }

private:
    QList<Row> rows_;
};

namespace {

FileListModel::Row rowFor(const FileListView::FileFacts& file, FileKinds& kinds)
{
    const FileKinds::Kind& kind = kinds.of(file);
    // The foreground and tooltip start empty, so data() falls back to the view's colour and the
    // path.
    return {file.path, file.name, kind.icon, file.sizeText, kind.type, file.modifiedText, {}, {}, file.exists};
}

}  // namespace

FileListView::FileListView(QWidget* parent)
    : QWidget(parent),
      model_(new FileListModel(this)),
      listView_(new QListView(this)),
      reportView_(new QTreeView(this)),
      margins_(new QVBoxLayout(this)),
      stack_(new QStackedWidget(this))
{
    margins_->addWidget(stack_);
    // Both views show one model and get the same look and event filtering.
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(listView_), static_cast<QAbstractItemView*>(reportView_)}) {
        view->setModel(model_);
        view->setFrameShape(QFrame::NoFrame);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setDragEnabled(false);
        view->setContextMenuPolicy(Qt::NoContextMenu);
        // Mouse events arrive at the viewport and key events at the view itself, so both are
        // filtered.
        view->viewport()->installEventFilter(this);
        view->installEventFilter(this);
        QPalette colours = view->palette();
        // The item background takes the tooltip background colour.
        colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
        view->setPalette(colours);
        stack_->addWidget(view);
    }
    // Both styles show the same selection.
    reportView_->setSelectionModel(listView_->selectionModel());
    // Both views' selection changes arrive through this one connection, because they share the
    // selection model.
    connect(listView_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &FileListView::selectionChanged);
    // Emptying or refilling the list drops its selection without a word from the
    // selection model.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { selectionBeforeReset_ = listView_->selectionModel()->hasSelection(); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        // Signals once per reset, and only when something was selected before it.
        if (std::exchange(selectionBeforeReset_, false))
            emit selectionChanged();
    });
    listView_->setMovement(QListView::Static);
    listView_->setResizeMode(QListView::Adjust);
    listView_->setUniformItemSizes(true);
    reportView_->setRootIsDecorated(false);
    reportView_->setItemsExpandable(false);
    reportView_->header()->setStretchLastSection(false);
    // Starts without scroll bars, in icon style.
    setScrollBarsShown(false);
    setViewStyle(Style::Icon);
}

FileListView::~FileListView()
{
    // Tasks and queued results still pending see a new generation and do nothing. The counter is
    // shared, so it outlives the view.
    ++*thumbnailGeneration_;
}

QList<FileListView::FileFacts> FileListView::ReadFileFacts(const QStringList& paths)
{
    const QLocale locale;
    const QMimeDatabase mimes;
    QList<FileFacts> facts;
    facts.reserve(paths.size());
    for (const QString& path : paths) {
        const QFileInfo file(path);
        FileFacts fact;
        fact.path = path;
        // A path without a file name part, such as one ending in a separator, shows the whole
        // path.
        fact.name = file.fileName().isEmpty() ? path : file.fileName();
        fact.isDir = file.isDir();
        // A name that is not UTF-8 on the disk is there under its bytes.
        fact.exists = file.exists() || platform::fileNameExists(path);
        if (!fact.isDir) {
            fact.sizeText = VostrelCommon::FormatSize(file.size());
            // By name: reading every file's content to tell its kind would take long.
            fact.mimeName = mimes.mimeTypeForFile(file, QMimeDatabase::MatchExtension).name();
        }
        // Folders get a modified date but no size or MIME name.
        fact.modifiedText = locale.toString(file.lastModified(), QLocale::ShortFormat);
        facts.append(std::move(fact));
    }
    return facts;
}

void FileListView::addFiles(const QStringList& paths)
{
    addFiles(ReadFileFacts(paths));
}

void FileListView::addFiles(const QList<FileFacts>& files)
{
    if (files.isEmpty())
        return;
    // The kinds cache lasts only for this batch.
    FileKinds kinds;
    QList<FileListModel::Row> rows;
    rows.reserve(files.size());
    for (const FileFacts& file : files)
        rows.append(rowFor(file, kinds));
    model_->append(std::move(rows));
    // Restarts thumbnails for every row, not only the new ones, under a new generation.
    if (thumbnails_)
        loadThumbnails();
}

QString FileListView::path(int row) const
{
    // row must be a valid row; it is not checked.
    return model_->row(row).path;
}

bool FileListView::exists(int row) const
{
    return model_->row(row).exists;
}

void FileListView::clear()
{
    // Bumped before the reset, so results queued for old rows are dropped.
    ++*thumbnailGeneration_;
    model_->clear();
}

void FileListView::removeRows(QList<int> rows)
{
    // Row numbers shift after removal, so pending thumbnails are cancelled and reloaded
    // afterwards.
    ++*thumbnailGeneration_;
    // Sorting, deduplicating and dropping out-of-range rows meet remove()'s precondition: {4, 1,
    // 4, 9} on 5 rows becomes {1, 4}.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([this](int row) { return row < 0 || row >= model_->rowCount(); });
    if (rows.isEmpty())
        return;
    model_->remove(rows);
    if (thumbnails_)
        loadThumbnails();
}

void FileListView::setScrollBarsShown(bool shown)
{
    const Qt::ScrollBarPolicy policy = shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(listView_), static_cast<QAbstractItemView*>(reportView_)}) {
        view->setHorizontalScrollBarPolicy(policy);
        view->setVerticalScrollBarPolicy(policy);
    }
}

void FileListView::setColumnChooser(bool on)
{
    QHeaderView* const header = reportView_->header();
    // Removes any earlier handler first, so turning the chooser on twice does not open two menus.
    disconnect(header, &QHeaderView::customContextMenuRequested, this, nullptr);
    header->setContextMenuPolicy(on ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
    if (on)
        connect(header, &QHeaderView::customContextMenuRequested, this,
                [this](const QPoint& position) { ShowColumnChooser(reportView_, position); });
}

void FileListView::setMultiSelection(bool on)
{
    const auto mode = on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    listView_->setSelectionMode(mode);
    reportView_->setSelectionMode(mode);
}

QList<int> FileListView::selectedRows() const
{
    // From the selection's ranges: the selection model's own list of selected rows
    // compares every range with every other, which takes seconds for thousands of
    // rows selected one by one.
    QList<int> rows;
    // Overlapping ranges could name a row twice. The seen flags keep each row once, in range
    // order, not sorted.
    std::vector<bool> seen(size_t(model_->rowCount()), false);
    for (const QItemSelectionRange& range : listView_->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            if (row >= 0 && size_t(row) < seen.size() && !seen[size_t(row)]) {
                seen[size_t(row)] = true;
                rows.append(row);
            }
        }
    }
    return rows;
}

void FileListView::selectRow(int row, bool keepSelection)
{
    const QModelIndex index = model_->index(row, NameColumn);
    auto flags = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    if (!keepSelection)
        flags |= QItemSelectionModel::Clear;
    // Moves the current index too, so keyboard navigation continues from this row.
    listView_->selectionModel()->setCurrentIndex(index, flags);
}

void FileListView::scrollToRow(int row)
{
    static_cast<QAbstractItemView*>(currentView())->scrollTo(model_->index(row, NameColumn));
}

int FileListView::rowAt(const QPoint& position) const
{
    const QAbstractItemView* view = itemView();
    // The position is in this widget's coordinates. A point over no item gives -1.
    return view->indexAt(view->viewport()->mapFrom(this, position)).row();
}

void FileListView::setItemForeground(int row, const QColor& colour)
{
    model_->row(row).foreground = colour;
    model_->changed(row, row);
}

void FileListView::setItemToolTip(int row, const QString& tip)
{
    // No change is signalled, because the tooltip is read only when it is next shown.
    model_->row(row).toolTip = tip;
}

QAbstractItemView* FileListView::itemView() const
{
    return static_cast<QAbstractItemView*>(currentView());
}

QStringList FileListView::paths() const
{
    QStringList result;
    for (int row = 0; row < model_->rowCount(); ++row)
        result.append(model_->row(row).path);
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
        // List and icon styles share one QListView: list flows top to bottom and icon left to
        // right, and only icons wrap their words.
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
        // Cancels pending thumbnails, then puts each row's kind icon back. The files are read
        // again from disk, and the facts line up with the rows by index.
        ++*thumbnailGeneration_;
        FileKinds kinds;
        QStringList paths;
        for (int row = 0; row < model_->rowCount(); ++row)
            paths.append(model_->row(row).path);
        const QList<FileFacts> facts = ReadFileFacts(paths);
        for (int row = 0; row < model_->rowCount(); ++row)
            model_->row(row).icon = kinds.of(facts.at(row)).icon;
        if (model_->rowCount() > 0)
            model_->changed(0, model_->rowCount() - 1);
    }
}

void FileListView::applyIconSize()
{
    // Example: icon style without extra-large icons gives 32-pixel icons in an 80-wide grid cell,
    // 32 + 2 font lines + 12 high. The report view always uses small icons.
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
    // Assumes the label starts 4 pixels right of the icon.
    return item.left() + icon + 4;
}

QRect FileListView::itemBounds(int row) const
{
    if (style_ == Style::Report) {
        // A report row reaches over every column, not only over its name.
        QRect bounds;
        for (int column = 0; column < ColumnCount; ++column)
            bounds |= reportView_->visualRect(model_->index(row, column));
        // Offset by the viewport's position within its view.
        return bounds.translated(reportView_->viewport()->pos());
    }
    return listView_->visualRect(model_->index(row, NameColumn)).translated(listView_->viewport()->pos());
}

QString FileListView::caption(int row) const
{
    return model_->row(row).name;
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
        // With ownRightPress_, the right press is consumed and reported in this widget's
        // coordinates, so the view does not act on it.
        if (ownRightPress_ && mouse->button() == Qt::RightButton) {
            emit rightPressed(static_cast<QWidget*>(watched)->mapTo(this, mouse->position().toPoint()));
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease:
        // Every left release counts as a click, on or off an item.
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
        // A task for a stale generation skips the read.
        if (!wanted_())
            return;
        QImageReader reader(path_);
        if (!reader.canRead())
            return;
        QSize size = reader.size();
        // Only larger pictures are scaled: 400×200 with edge 96 is read as 96×48.
        if (size.isValid() && (size.width() > edge_ || size.height() > edge_)) {
            size.scale(edge_, edge_, Qt::KeepAspectRatio);
            reader.setScaledSize(size);
        }
        // A picture too big to decode keeps the icon of its kind.
        done_(platform::readBoundedPicture(reader));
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
    // The new generation invalidates every task started before it.
    const int generation = ++*thumbnailGeneration_;
    const std::shared_ptr<std::atomic_int> current = thumbnailGeneration_;
    const auto wanted = [current, generation] { return *current == generation; };
    QPointer<FileListView> self(this);
    // Judged by name: opening every file of a big list to ask would take long.
    static const QList<QByteArray> pictureSuffixes = QImageReader::supportedImageFormats();
    for (int row = 0; row < model_->rowCount(); ++row) {
        const QString path = model_->row(row).path;
        if (!pictureSuffixes.contains(QFileInfo(path).suffix().toLower().toLatin1()))
            continue;
        QThreadPool::globalInstance()->start(new ThumbnailTask(path, extraLargeIcon, wanted, [self, wanted, row](QImage picture) {
            // Queued to the application object, so the model is only touched on its thread.
            QMetaObject::invokeMethod(qApp, [self, wanted, row, picture] {
                // Drops the result if the view is gone, the generation is stale, decoding failed
                // or the row no longer exists.
                if (!self || !wanted() || picture.isNull() || row >= self->model_->rowCount())
                    return;
                self->model_->row(row).icon = QIcon(QPixmap::fromImage(picture));
                self->model_->changed(row, row);
            }, Qt::QueuedConnection);
        }));
    }
}
