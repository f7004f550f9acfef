// The image clip page as designed: its toolbar, list, menus and the preview's parts.
#include "history-browser/pictureclipspage.h"

#include "common/serialworker.h"
#include "history-browser/buttonimages.h"
#include "history-browser/imageeditortoolbar.h"
#include "history-browser/jamfilelist.h"
#include "history-browser/orbekmain.h"
#include "history-browser/pagemenuitem.h"
#include "history-browser/pictureclipmodel.h"
#include "history-browser/picturethumbnails.h"
#include "platform/watch/folderwatcher.h"
#include "widgets/picturecontrol.h"
#include "widgets/qdbselframe.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Posted once for each removed row.
const QEvent::Type WM_ITEMDELETED = QEvent::Type(QEvent::User + 778);

// Interval in milliseconds for SelActivationTimer, which is single-shot, so each start fires once
// 500 ms later.
constexpr int selActivationInterval = 500;
// Opacity on Qt's 0–255 scale, turned into a painter opacity of 220 / 255 ≈ 0.86 so the list shows
// faintly through the backdrop.
constexpr int backdropOpacity = 220;
// Pixels taken from both sides of the grid cell to give each item's size: a 100×100 grid gives
// items of 94×94, which leaves a gap between neighbours.
constexpr int cellSpacing = 6;

// The dimmed backdrop of the preview: a small picture stretched over the list.
class BackdropLayer : public QWidget {
public:
    // Builds a 4×4 picture whose rows grow lighter by 8 in each channel: row 0 is (40, 44, 52) and
    // row 3 is (64, 68, 76), with every pixel in a row the same.
    explicit BackdropLayer(QWidget* parent) : QWidget(parent)
    {
        picture_ = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x)
                picture_.setPixelColor(x, y, QColor(40 + 8 * y, 44 + 8 * y, 52 + 8 * y));
        }
    }

protected:
    // Stretches the tiny picture over the whole widget with smooth scaling, so the four row
    // colours blend into a soft vertical gradient instead of four hard bands.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(backdropOpacity / 255.0);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), picture_);
    }

private:
    // Made once in the constructor and only read when painting.
    QImage picture_;
};

// Every item takes one cell of the grid, whatever its thumbnail, so laying out the
// list never asks for a thumbnail; the thumbnail stands centred in the box of the
// thumbnail size, with the caption below it.
class ThumbnailDelegate : public QStyledItemDelegate {
public:
    // Keeps the list so that each call reads its current icon and grid size, and a change from the
    // thumbnail slider takes effect without a new delegate.
    explicit ThumbnailDelegate(QListView* list) : QStyledItemDelegate(list), list_(list) {}

protected:
    // Forces the decoration box to the list's icon size for every item, so a thumbnail smaller or
    // larger than that box is still placed in the same box.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->decorationSize = list_->iconSize();
    }

public:
    // Ignores the item and returns the same size for all, which matches setUniformItemSizes in the
    // list and keeps layout from touching any item's data.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return list_->gridSize() - QSize(cellSpacing, cellSpacing);
    }

private:
    // Not owned: the list is also the delegate's QObject parent and outlives it.
    QListView* list_;
};

}  // namespace

// Sets up a wrapping left-to-right icon grid that re-lays out on resize, with multi-selection, no
// editing, and a custom context menu so the page can show its own menu through
// customContextMenuRequested.
TJamIconList::TJamIconList(QWidget* parent) : QListView(parent)
{
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setFont(QFont(QStringLiteral("Tahoma"), 9));
    setItemDelegate(new ThumbnailDelegate(this));
}

// Connections to the previous model are removed first: std::exchange hands the old list to the
// loop and leaves modelConnections_ empty, so signals from a replaced model never reach this list.
// A null model leaves the list with no connections at all.
void TJamIconList::setModel(QAbstractItemModel* newModel)
{
    for (const QMetaObject::Connection& connection : std::exchange(modelConnections_, {}))
        disconnect(connection);
    QListView::setModel(newModel);
    if (!newModel)
        return;
    // Posts one WM_ITEMDELETED per removed row instead of emitting at once, so OnItemDeleted fires
    // from the event loop after the model has finished its change; removing rows 3 to 5 posts
    // three events.
    const auto removed = [this](int count) {
        for (int row = 0; row < count; ++row)
            QCoreApplication::postEvent(this, new QEvent(WM_ITEMDELETED));
    };
    modelConnections_ << connect(newModel, &QAbstractItemModel::rowsRemoved, this,
                                 [removed](const QModelIndex& parent, int first, int last) {
                                     // Only top-level rows count; removals under a valid parent
                                     // post nothing.
                                     if (!parent.isValid())
                                         removed(last - first + 1);
                                 });
    // The row count must be read before the reset, because once modelReset arrives rowCount
    // already gives the new contents.
    modelConnections_ << connect(newModel, &QAbstractItemModel::modelAboutToBeReset, this,
                                 [this] { rowsBeforeReset_ = model()->rowCount(); });
    // Posts one event for each row that was there before the reset, then puts rowsBeforeReset_
    // back to 0 so a later reset without a preceding about-to-reset posts nothing.
    modelConnections_ << connect(newModel, &QAbstractItemModel::modelReset, this,
                                 [this, removed] { removed(std::exchange(rowsBeforeReset_, 0)); });
}

// Reads PathRole from column 0 of each selected row, in the order the selection model reports
// them; without a selection model the list is empty.
QStringList TJamIconList::selectedPaths() const
{
    QStringList paths;
    if (!selectionModel())
        return paths;
    for (const QModelIndex& row : selectionModel()->selectedRows())
        paths.append(row.data(TJamFileList::PathRole).toString());
    return paths;
}

// Checks every row's visual rectangle against the viewport, so the cost grows with the whole row
// count, not only with the visible rows; a partly shown item counts as visible.
QSet<QString> TJamIconList::VisiblePaths() const
{
    QSet<QString> paths;
    if (!model())
        return paths;
    const QRect sight = viewport()->rect();
    for (int row = 0; row < model()->rowCount(); ++row) {
        const QModelIndex item = model()->index(row, 0);
        if (visualRect(item).intersects(sight))
            paths.insert(item.data(TJamFileList::PathRole).toString());
    }
    return paths;
}

// Turns each posted WM_ITEMDELETED into one OnItemDeleted signal and reports it handled; every
// other event goes to QListView.
bool TJamIconList::event(QEvent* event)
{
    if (event->type() == WM_ITEMDELETED) {
        emit OnItemDeleted(this);
        return true;
    }
    return QListView::event(event);
}

// Emitted after the base class has moved the contents, so a listener that reads visual rectangles
// gets the new positions.
void TJamIconList::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    emit ViewScrolled();
}

// A resize can change which items are in view as the grid re-wraps, so it reports the same signal
// as a scroll.
void TJamIconList::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    emit ViewScrolled();
}

// The order of steps matters: the thumbnails exist before the model that takes them by reference,
// the list exists before CreateMenus and CreatePreview, which connect to it and parent widgets on
// it, and the toolbar exists before the layout adds it. The final call applies the slider's
// starting value to the list.
PictureClipsPage::PictureClipsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pagePicClips"));
    // A listing that gives way to the next one, and a picture for the preview.
    workers_.setMaxThreadCount(2);
    // Serial worker kept apart from the pool, so its jobs never take one of the pool's two
    // threads.
    copyWorker_ = std::make_unique<SerialWorker>();
    Thumbnails = new PictureThumbnails(this);
    ImageClips = new PictureClipModel(*Thumbnails, this);
    CreateToolbar();
    JamFileListImageClips = new TJamIconList(this);
    JamFileListImageClips->setObjectName(QStringLiteral("JamFileListImageClips"));
    JamFileListImageClips->setModel(ImageClips);
    CreateMenus();
    CreateImageEditorMenu();
    CreatePreview();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(W7ToolBarImageClips);
    layout->addWidget(JamFileListImageClips);
    atbThumbnailSizeChange(atbThumbnailSize->value());
}

// Sets the stop flag of any running listing and advances previewRequest_, then blocks until every
// pool thread is done, so no task is still running when the page's members are destroyed.
PictureClipsPage::~PictureClipsPage()
{
    if (listingStopped_)
        *listingStopped_ = true;
    ++previewRequest_;
    workers_.waitForDone();
}

// Each tool starts as a child of the page and is moved into W7ToolBarImageClips when added to the
// toolbar layout.
void PictureClipsPage::CreateToolbar()
{
    const auto button = [this](const char* name, const QString& caption) {
        auto* tool = new QToolButton(this);
        tool->setObjectName(QLatin1String(name));
        tool->setText(caption);
        tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        tool->setAutoRaise(true);
        return tool;
    };
    btnSortImageClipsByDate = button("btnSortImageClipsByDate", QStringLiteral("Sort by Date"));
    btnSortImageClipsBySize = button("btnSortImageClipsBySize", QStringLiteral("Sort by Size       "));
    btnFilterImagsClipsByCreator = button("btnFilterImagsClipsByCreator", QString());
    btnFilterImagsClipsByCreator->setFocusPolicy(Qt::NoFocus);
    atbThumbnailSize = new QSlider(Qt::Horizontal, this);
    atbThumbnailSize->setObjectName(QStringLiteral("atbThumbnailSize"));
    // Twelve slider steps from 1 to 12, starting at 2; page step 1 makes a click on the groove
    // move by one step.
    atbThumbnailSize->setRange(1, 12);
    atbThumbnailSize->setValue(2);
    atbThumbnailSize->setPageStep(1);
    atbThumbnailSize->setMaximumWidth(120);
    pnlImageEditors = new QLabel(QStringLiteral("Drop Image Programs here..."), this);
    pnlImageEditors->setObjectName(QStringLiteral("pnlImageEditors"));
    pnlImageEditors->setToolTip(QStringLiteral(
        "Drag Image Editing programs from the Start Menu\r\nor from Windows Explorer and drop them here.\r\n\r\n"
        "Then select one Image Clip and click the button\r\nof the program to load the image in this program."));
    // WA_Hover and the event filter let eventFilter see Enter, Leave and mouse release on this
    // label, which has no click signal of its own.
    pnlImageEditors->setAttribute(Qt::WA_Hover);
    pnlImageEditors->installEventFilter(this);

    W7ToolBarImageClips = new QWidget(this);
    W7ToolBarImageClips->setObjectName(QStringLiteral("W7ToolBarImageClips"));
    // Drops are accepted on the whole toolbar, and eventFilter sends drag and drop events to the
    // DropFileTarget handlers.
    W7ToolBarImageClips->setAcceptDrops(true);
    W7ToolBarImageClips->installEventFilter(this);
    auto* toolbar = new QHBoxLayout(W7ToolBarImageClips);
    toolbar->setContentsMargins(2, 2, 2, 2);
    for (QWidget* tool : {static_cast<QWidget*>(btnSortImageClipsByDate), static_cast<QWidget*>(btnSortImageClipsBySize),
                          static_cast<QWidget*>(btnFilterImagsClipsByCreator), static_cast<QWidget*>(atbThumbnailSize)}) {
        tool->setParent(W7ToolBarImageClips);
        toolbar->addWidget(tool);
    }
    // Holds the hint label and takes the toolbar's spare width through its stretch factor of 1;
    // the label stretches within it in the same way.
    imageEditorsLayout_ = new QHBoxLayout;
    imageEditorsLayout_->setSpacing(ImageEditorButtonGap);
    // The editor buttons stand 3 pixels below the toolbar's top.
    imageEditorsLayout_->setContentsMargins(0, ImageEditorButtonTop - toolbar->contentsMargins().top(), 0, 0);
    pnlImageEditors->setParent(W7ToolBarImageClips);
    imageEditorsLayout_->addWidget(pnlImageEditors, 1);
    toolbar->addLayout(imageEditorsLayout_, 1);
    // The sort and filter buttons get their first look here, before any listing has run.
    SetSortButtonLooks(true, PictureSort::Date);
    SetFilterButtonLook(QStringLiteral("Filter by Creator: None"), 4);

    connect(btnSortImageClipsByDate, &QToolButton::clicked, this, &PictureClipsPage::btnSortImageClipsByDateClick);
    connect(btnSortImageClipsBySize, &QToolButton::clicked, this, &PictureClipsPage::btnSortImageClipsBySizeClick);
    connect(btnFilterImagsClipsByCreator, &QToolButton::clicked, this,
            &PictureClipsPage::btnFilterImagsClipsByCreatorClick);
    connect(atbThumbnailSize, &QSlider::valueChanged, this, &PictureClipsPage::atbThumbnailSizeChange);
}

// Builds the clip context menu and the creator filter menu, with each item's caption, hint and
// picture set by AddPageMenuItem and ButtonImage.
void PictureClipsPage::CreateMenus()
{
    advpmnPictures = new QMenu(this);
    advpmnPictures->setObjectName(QStringLiteral("advpmnPictures"));
    mCopyPictureClip =
        AddPageMenuItem(advpmnPictures, "mCopyPictureClip", QStringLiteral("Copy Image-Clip (Ctrl-C)"),
                        QStringLiteral("Copy the selected Image Clip back to the clipboard (no new clip in the "
                                       "clip-list will be created)"));
    mCopyPictureClipMinimize = AddPageMenuItem(
        advpmnPictures, "mCopyPictureClipMinimize", QStringLiteral("Copy Image-Clip and Minimize (F5)"),
        QStringLiteral("Copy the selected Image Clip back to the clipboard and minimize the Vostrel History Browser "
                       "window (no new clip in the clip-list will be created)"));
    mOpenindefImageEditor = AddPageMenuItem(
        advpmnPictures, "mOpenindefImageEditor", QStringLiteral("Open in def. Image Editor (Return/Enter)"),
        QStringLiteral("Open the selected Image Clip in your default image editor for .PNG files"));
    mZoomPreviewHere = AddPageMenuItem(
        advpmnPictures, "mZoomPreviewHere", QStringLiteral("Zoom-Preview here (Doubleclick)"),
        QStringLiteral("Zoom and preview the selected Image Clip in the internal Vostrel History Browser viewer (where "
                       "you can select and copy a part of the image with the mouse)"));
    mDeleteSelectedImageClips = AddPageMenuItem(advpmnPictures, "mDeleteSelectedImageClips",
                                                QStringLiteral("Delete selected Image Clip(s) (Delete)"),
                                                QStringLiteral("Remove the selected Image Clip(s) from the list"));
    mClearImageClips =
        AddPageMenuItem(advpmnPictures, "mClearImageClips", QStringLiteral("CLEAR the whole Image Clips list!"),
                        QStringLiteral("Delete all Image Clips from the list (this cannot be undone!)"));
    // A disabled item shows its picture greyed.
    const std::pair<QAction*, int> pictures[] = {
        {mCopyPictureClip, ButtonImages::CopyClip},        {mCopyPictureClipMinimize, ButtonImages::CopyClip},
        {mOpenindefImageEditor, ButtonImages::OpenInEditor}, {mZoomPreviewHere, ButtonImages::ZoomPreview},
        {mDeleteSelectedImageClips, ButtonImages::DeleteClip}, {mClearImageClips, ButtonImages::ClearClips},
    };
    // Sets the picture of each item from the table above; the table pairs each action with its
    // button image.
    for (const auto& [item, picture] : pictures)
        item->setIcon(ButtonImage(picture));
    // Both copy items start disabled and stay so until other code enables them.
    mCopyPictureClip->setEnabled(false);
    mCopyPictureClipMinimize->setEnabled(false);

    // Both copy items share one handler, which gets the triggering action so it can tell the plain
    // copy from copy-and-minimize.
    connect(mCopyPictureClip, &QAction::triggered, this, [this] { mCopyPictureClipClick(mCopyPictureClip); });
    connect(mCopyPictureClipMinimize, &QAction::triggered, this,
            [this] { mCopyPictureClipClick(mCopyPictureClipMinimize); });
    // Runs only with exactly one clip selected and a callback set; the second argument is passed
    // as an empty string.
    connect(mOpenindefImageEditor, &QAction::triggered, this, [this] {
        if (SelectedCount() == 1 && OpenClipInExternalProgram)
            OpenClipInExternalProgram(SelectedPath(), QString());
    });
    // Previews the path SelectedPath gives, even when several clips are selected.
    connect(mZoomPreviewHere, &QAction::triggered, this, [this] {
        if (SelectedCount() > 0)
            DoShowZoomPreview(SelectedPath());
    });
    // Delete and clear call optional hooks; when a hook is unset, the item does nothing.
    connect(mDeleteSelectedImageClips, &QAction::triggered, this, [this] {
        if (DeleteSelectedImageClips)
            DeleteSelectedImageClips();
    });
    connect(mClearImageClips, &QAction::triggered, this, [this] {
        if (ClearImageClips)
            ClearImageClips();
    });
    // The position comes in viewport coordinates, so it is mapped from the viewport to global; the
    // popup hook runs first so it can update the items before the menu shows.
    connect(JamFileListImageClips, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        if (advpmnPicturesPopup)
            advpmnPicturesPopup();
        advpmnPictures->popup(JamFileListImageClips->viewport()->mapToGlobal(position));
    });

    advpmnImageClipsCreators = new QMenu(this);
    advpmnImageClipsCreators->setObjectName(QStringLiteral("advpmnImageClipsCreators"));
    mNone = AddPageMenuItem(advpmnImageClipsCreators, "mNone", QStringLiteral("None"),
                            QStringLiteral("Show all Image-Clips"));
    // One handler for the whole creator menu: items added to it later need no connection of their
    // own, and only mNone is told apart from the rest.
    connect(advpmnImageClipsCreators, &QMenu::triggered, this, [this](QAction* item) {
        if (item == mNone)
            mNoneClick();
        else
            CreatorMenuItemClick(item);
    });
}

// The three preview parts are children of the list, created in stacking order, so the selection
// frame is above the picture and the picture above the backdrop. All start hidden and sized to the
// list, and eventFilter keeps their size in step when the list is resized.
void PictureClipsPage::CreatePreview()
{
    QWidget* const list = JamFileListImageClips;
    imgLayer = new BackdropLayer(list);
    imgLayer->setObjectName(QStringLiteral("imgLayer"));
    imgTop = new PictureControl(list);
    imgTop->setObjectName(QStringLiteral("imgTop"));
    imgTop->setCenter(true);
    imgTop->setScaleDown(true);
    QDBSelection = new TQDBSelection(list);
    QDBSelection->setObjectName(QStringLiteral("QDBSelection"));
    QDBSelection->SetTheImage(imgTop);
    QDBSelection->SetShowSize(true);
    QDBSelection->SetActive(false);
    for (QWidget* part : {imgLayer, static_cast<QWidget*>(imgTop), static_cast<QWidget*>(QDBSelection)}) {
        part->setGeometry(list->rect());
        part->hide();
    }
    // Lets eventFilter see the list's resize events, which keep the preview parts sized to it.
    list->installEventFilter(this);

    // Single-shot: a new start before the timeout restarts the 500 ms wait.
    SelActivationTimer = new QTimer(this);
    SelActivationTimer->setObjectName(QStringLiteral("SelActivationTimer"));
    SelActivationTimer->setInterval(selActivationInterval);
    SelActivationTimer->setSingleShot(true);
    connect(SelActivationTimer, &QTimer::timeout, this, &PictureClipsPage::SelActivationTimerTimer);
}

// Must run after the constructor: it connects to the list's selection model, which exists only
// once the model is set. It points the public hooks at the page's own handlers and starts watching
// the main form for moves.
void PictureClipsPage::Bind(TformOrbek* form, OrbekState* state, platform::Clipboard* clipboard)
{
    form_ = form;
    S = state;
    clipboard_ = clipboard;
    ZoomPreviewShown = [this] { return PreviewShown(); };
    HideZoomPreview = [this] { DoHideZoomPreview(); };
    CopyZoomedPicture = [this] { DoCopyZoomedPicture(); };
    CopyImageClipToClipboard = [this] { DoCopyImageClipToClipboard(); };
    ListImageClips = [this] { DoListImageClips(); };
    BuildCreatorMenu = [this] { DoBuildCreatorMenu(); };

    // After each scroll or resize, only thumbnails of items still in the viewport are kept.
    connect(JamFileListImageClips, &TJamIconList::ViewScrolled, this,
            [this] { Thumbnails->KeepOnly(JamFileListImageClips->VisiblePaths()); });
    connect(JamFileListImageClips, &QAbstractItemView::doubleClicked, this, [this] {
        if (SelectedCount() > 0)
            DoShowZoomPreview(SelectedPath());
    });
    // Calls through the hook, so whatever handler is set there sees each selection change.
    connect(JamFileListImageClips->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (UpdateImageEditorButtons)
            UpdateImageEditorButtons();
    });
    // A clip that goes from the list takes its selection with it.
    connect(ImageClips, &QAbstractItemModel::rowsRemoved, this, [this] { DoUpdateImageEditorButtons(); });
    connect(ImageClips, &QAbstractItemModel::modelReset, this, [this] { DoUpdateImageEditorButtons(); });
    AddImageEditorButton = [this](const QString& value) { DoAddImageEditorButton(value); };
    BuildGreyImageList = [this] { DoBuildGreyImageList(); };
    UpdateImageEditorButtons = [this] { DoUpdateImageEditorButtons(); };
    advpmnPicturesPopup = [this] { DoAdvpmnPicturesPopup(); };
    JamFileListImageClips->installEventFilter(this);
    form_->installEventFilter(this);
}

// The main form, the toolbar, the hint label and the list each get their own branch. Toolbar drag
// events are consumed, so the toolbar never handles them itself; the label's events are only
// observed and then passed on.
bool PictureClipsPage::eventFilter(QObject* watched, QEvent* event)
{
    // A move of the window, as a resize, ends with the frame dropped.
    if (watched == form_ && event->type() == QEvent::Move)
        QDBSelection->Initialize();
    if (watched == W7ToolBarImageClips) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            DropFileTargetImageEditorsDragOver(static_cast<QDragMoveEvent*>(event));
            return true;
        case QEvent::DragLeave:
            DropFileTargetImageEditorsLeave();
            return true;
        case QEvent::Drop:
            DropFileTargetImageEditorsDrop(static_cast<QDropEvent*>(event));
            return true;
        default:
            return QWidget::eventFilter(watched, event);
        }
    }
    if (watched == pnlImageEditors) {
        if (event->type() == QEvent::Enter)
            pnlImageEditorsMouseEnter();
        else if (event->type() == QEvent::Leave)
            pnlImageEditorsMouseLeave();
        else if (event->type() == QEvent::MouseButtonRelease
                 && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
                 && pnlImageEditors->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            pnlImageEditorsClick();
        return QWidget::eventFilter(watched, event);
    }
    if (watched != JamFileListImageClips)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize:
        for (QWidget* part : {imgLayer, static_cast<QWidget*>(imgTop)})
            part->setGeometry(JamFileListImageClips->rect());
        // The frame is resized together with the picture layers, so its coordinates keep matching
        // the picture.
        QDBSelection->setGeometry(JamFileListImageClips->rect());
        // A frame stands for pixels of the picture as it was shown: it goes.
        QDBSelection->Initialize();
        break;
    case QEvent::FocusIn:
        // listKeys_ is told when the list gains focus, before it sees any keys.
        listKeys_.FocusCame();
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Every key press goes through listKeys_. F5, Return and Enter are then swallowed so the
        // list does not act on them itself; their actions come on release through
        // JamFileListImageClipsKeyUp.
        listKeys_.Takes(*key);
        if (key->key() == Qt::Key_F5 || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return true;
        break;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        // A release reaches JamFileListImageClipsKeyUp only when listKeys_ accepts it.
        if (listKeys_.Takes(*key))
            JamFileListImageClipsKeyUp(key->key());
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Does nothing while the main window is hidden or the date sort button is disabled. On the first
// real show, the date button becomes the remembered sort button, and focus goes to that button
// whenever it is visible and enabled.
void PictureClipsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!window()->isVisible() || !btnSortImageClipsByDate->isEnabled())
        return;
    if (!shownOnce_) {
        shownOnce_ = true;
        LastImageSortButton = btnSortImageClipsByDate;
    }
    if (LastImageSortButton && LastImageSortButton->isVisible() && LastImageSortButton->isEnabled())
        LastImageSortButton->setFocus();
}

// A spontaneous hide comes from the window system, as on minimize, so only a hide the program
// makes while the window stays visible calls the hook, and only when the hook is set.
void PictureClipsPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Only another page in front ends the watch: a picture being edited outside
    // still comes back while the window is minimized or in the tray.
    if (StopTempFileWatcher && !event->spontaneous() && window()->isVisible())
        StopTempFileWatcher();
}
