// The File Clips page as designed: the list of file clips with its tool bar and
// menu at the left, the file pane with its tool bar, labels and edit menu at the
// right.
#include "history-browser/fileclipspage.h"

#include "history-browser/ownkeys.h"

#include "common/clipfiles.h"
#include "history-browser/fileclipmodel.h"
#include "history-browser/pagemenuitem.h"
#include "widgets/filelistview.h"

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The designed widths of three list columns; the Files column keeps the view's default width.
constexpr int contentColumnWidth = 180;
constexpr int sizeColumnWidth = 80;
constexpr int modifiedColumnWidth = 140;
// Both labels of the file pane have this fixed height.
constexpr int labelHeight = 18;

// Makes a text-only button and adds it to the bar; the hint becomes the tooltip and is empty when
// not given.
QToolButton* toolButton(QToolBar* bar, const char* name, const QString& caption, const QString& hint = {})
{
    auto* button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // As on a tool bar: Tab goes from the search box on to the list.
    button->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(button);
    return button;
}

// Reports the releases of the keys that went down in a control, which the page acts
// on as the system does.
class KeyUpFilter : public QObject {
public:
    // The callback is kept for every release that OwnKeys takes.
    KeyUpFilter(QObject* parent, std::function<void(QKeyEvent*)> keyUp) : QObject(parent), keyUp_(std::move(keyUp)) {}

protected:
    // Presses and releases both go to OwnKeys, so it can tell which releases belong to keys
    // pressed in this control; a focus arrival is reported to it first. The event goes on to the
    // control either way, since the base filter returns false.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            ownKeys_.FocusCame();
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (ownKeys_.Takes(*key) && event->type() == QEvent::KeyRelease)
                keyUp_(key);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QKeyEvent*)> keyUp_;
    OwnKeys ownKeys_;
};

}  // namespace

// The list and the pane are built before the two menus, because each menu is parented to the view
// it serves. The splitter's left child is the list panel and its right child the pane panel.
FileClipsPage::FileClipsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageFileClips"));
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    pnlFileClipsLeft = new QWidget(splitter);
    pnlFileClipsLeft->setObjectName(QStringLiteral("pnlFileClipsLeft"));
    CreateFileClipsList();
    auto* right = new QWidget(splitter);
    right->setObjectName(QStringLiteral("pnlFileClipsRight"));
    CreateFilePane();
    // The pane's widgets, made with the page as parent, move into the right panel through this
    // layout.
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    rightLayout->addWidget(W7ToolBarFilesClipFiles);
    rightLayout->addWidget(lblFilesInfo);
    rightLayout->addWidget(FileClipFiles, 1);
    rightLayout->addWidget(lblNotExistingFiles);
    CreateFileClipsMenu();
    CreateFileClipEditMenu();

    // The clip list keeps its width when the window is sized: the file pane takes
    // the difference, and the list's saved width comes back as it was.
    splitter->setStretchFactor(1, 1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    // Gives the chosen file names, or an empty list when the dialog is cancelled.
    FileOpenDlg = [this] {
        return QFileDialog::getOpenFileNames(this, QStringLiteral("Add Files"));
    };
}

// Sets every cancel flag that exists, for the search, the size work and each pending edit's count,
// to tell work still running to stop.
FileClipsPage::~FileClipsPage()
{
    for (const FileClipWork::CancelFlag& flag : {searchCancel_, sizeCancel_}) {
        if (flag)
            *flag = true;
    }
    for (const PendingEdit& edit : std::as_const(pendingEdits_))
        *edit.countCancel = true;
}

void FileClipsPage::CreateFileClipsList()
{
    W7ToolBarFileClipsList = new QToolBar(pnlFileClipsLeft);
    W7ToolBarFileClipsList->setObjectName(QStringLiteral("W7ToolBarFileClipsList"));
    edtSearchFileClips = new QLineEdit(W7ToolBarFileClipsList);
    edtSearchFileClips->setObjectName(QStringLiteral("edtSearchFileClips"));
    edtSearchFileClips->setPlaceholderText(QStringLiteral("Search in File-Clips (Ctrl+F)"));
    W7ToolBarFileClipsList->addWidget(edtSearchFileClips);
    btnSearchFileClips = toolButton(W7ToolBarFileClipsList, "btnSearchFileClips", QStringLiteral("Search"));
    // Search starts off and turns on with the first text typed.
    btnSearchFileClips->setEnabled(false);
    btnSearchNextFileClip = toolButton(W7ToolBarFileClipsList, "btnSearchNextFileClip", QStringLiteral("Find next"));
    btnSearchNextFileClip->setEnabled(false);
    btnCopyFilesClip = toolButton(W7ToolBarFileClipsList, "btnCopyFilesClip", QStringLiteral("Copy"),
                                  QStringLiteral("Copy the selected File Clip back to the clipboard\r\n(This will not "
                                                 "create a new File-Clip)\r\n(Hold Ctrl key to minimize History "
                                                 "Browser window)"));
    btnCopyFilesClip->setEnabled(false);

    // The model belongs to the page, not to the view.
    model_ = new FileClipListModel(this);
    lvFileClipsList = new QTreeView(pnlFileClipsLeft);
    lvFileClipsList->setObjectName(QStringLiteral("lvFileClipsList"));
    lvFileClipsList->setRootIsDecorated(false);
    lvFileClipsList->setUniformRowHeights(true);
    lvFileClipsList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One clip at a time: the copy, search and explore paths act only when exactly one row is
    // selected.
    lvFileClipsList->setSelectionMode(QAbstractItemView::SingleSelection);
    lvFileClipsList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvFileClipsList->setContextMenuPolicy(Qt::CustomContextMenu);
    lvFileClipsList->setModel(model_);
    // Header clicks reach FileClipListModel::sort through the view.
    lvFileClipsList->setSortingEnabled(true);
    lvFileClipsList->header()->setSortIndicatorShown(true);
    // Each column keeps its set width instead of the last one filling the view.
    lvFileClipsList->header()->setStretchLastSection(false);
    lvFileClipsList->setColumnWidth(FileClipListModel::ContentColumn, contentColumnWidth);
    lvFileClipsList->setColumnWidth(FileClipListModel::SizeColumn, sizeColumnWidth);
    lvFileClipsList->setColumnWidth(FileClipListModel::ModifiedColumn, modifiedColumnWidth);

    auto* leftLayout = new QVBoxLayout(pnlFileClipsLeft);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    leftLayout->addWidget(W7ToolBarFileClipsList);
    leftLayout->addWidget(lvFileClipsList, 1);

    // Connected after setModel, because the view makes its selection model there; one taken
    // earlier would not report this model's selections.
    connect(lvFileClipsList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FileClipsPage::lvFileClipsListChange);
    connect(lvFileClipsList, &QTreeView::doubleClicked, this, &FileClipsPage::ExploreFileClip);
    // The filters belong to the page, and each reports only the key releases of its own control.
    lvFileClipsList->installEventFilter(
        new KeyUpFilter(this, [this](QKeyEvent* event) { lvFileClipsListKeyUp(event); }));
    edtSearchFileClips->installEventFilter(
        new KeyUpFilter(this, [this](QKeyEvent* event) { edtSearchFileClipsKeyUp(event); }));
    connect(edtSearchFileClips, &QLineEdit::textChanged, this, &FileClipsPage::edtSearchFileClipsChange);
    connect(btnSearchFileClips, &QToolButton::clicked, this, [this] { SearchFileClips(0); });
    connect(btnSearchNextFileClip, &QToolButton::clicked, this, &FileClipsPage::DoSearchNextFileClip);
    connect(btnCopyFilesClip, &QToolButton::clicked, this, &FileClipsPage::btnCopyFilesClipClick);

    // The page's hooks for copying, finding next and listing, set once the list exists.
    CopyFileClipToClipboard = [this] { DoCopyFileClipToClipboard(); };
    SearchNextFileClip = [this] { DoSearchNextFileClip(); };
    LoadFileClipList = [this] { StartFileClipListing(); };
}

void FileClipsPage::FitModifiedColumn()
{
    // The locale's date and time may be wider than the designed width: the column
    // widens to them and else keeps its width, which is saved at each change.
    const int column = FileClipListModel::ModifiedColumn;
    // QTreeView makes sizeHintForColumn protected, so it is called through the public
    // QAbstractItemView declaration; the call still reaches the tree view's own version.
    const int needed = static_cast<const QAbstractItemView*>(lvFileClipsList)->sizeHintForColumn(column);
    // Only widens: a column already wider than needed keeps its width.
    if (lvFileClipsList->columnWidth(column) < needed)
        lvFileClipsList->setColumnWidth(column, needed);
}

void FileClipsPage::CreateFilePane()
{
    // The pane widgets take the page as parent until the constructor puts them into the right
    // panel's layout.
    W7ToolBarFilesClipFiles = new QToolBar(this);
    W7ToolBarFilesClipFiles->setObjectName(QStringLiteral("W7ToolBarFilesClipFiles"));
    btnReportView = toolButton(W7ToolBarFilesClipFiles, "btnReportView", QStringLiteral("Report View"),
                               QStringLiteral("View the files of this File Clip as a detailed report"));
    btnIconView = toolButton(W7ToolBarFilesClipFiles, "btnIconView", QStringLiteral("Icon View"),
                             QStringLiteral("View the files of this File Clip as icons"));
    btnThumbnails = toolButton(
        W7ToolBarFilesClipFiles, "btnThumbnails", QStringLiteral("Thumbnails"),
        QStringLiteral("View the files of this File Clip as thumbnails\r\n(this allows a preview of the file content "
                       "for certain file types; see the program documentation for further explanation)"));
    btnEditFileClip = toolButton(W7ToolBarFilesClipFiles, "btnEditFileClip", QStringLiteral("Edit..."),
                                 QStringLiteral("Insert, add or remove files to/from this File Clip"));
    btnEditFileClip->setArrowType(Qt::DownArrow);
    btnEditFileClip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Off until a clip is selected; lvFileClipsListChange turns it and Copy on.
    btnEditFileClip->setEnabled(false);

    lblFilesInfo = new QLabel(this);
    lblFilesInfo->setObjectName(QStringLiteral("lblFilesInfo"));
    lblFilesInfo->setFixedHeight(labelHeight);
    lblFilesInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Plain text, so a file name or an error message is never read as markup.
    lblFilesInfo->setTextFormat(Qt::PlainText);
    lblNotExistingFiles = new QLabel(this);
    lblNotExistingFiles->setObjectName(QStringLiteral("lblNotExistingFiles"));
    lblNotExistingFiles->setFixedHeight(labelHeight);
    lblNotExistingFiles->setTextFormat(Qt::PlainText);
    // Hidden at the start, as lvFileClipsListChange also leaves it.
    lblNotExistingFiles->hide();

    FileClipFiles = new FileListView(this);
    FileClipFiles->setObjectName(QStringLiteral("FileClipFiles"));
    // Several pane items can be selected, so they can be removed or explored together.
    FileClipFiles->setMultiSelection(true);
    FileClipFiles->setOwnRightPress(true);
    FileClipFiles->setScrollBarsShown(true);
    FileClipFiles->setColumnChooser(true);
    FileClipFiles->setViewStyle(FileListView::Style::Icon);
    FileClipFiles->setExtraLargeIcons(true);
    FileClipFiles->setThumbnails(true);

    // The pane reports its selection, clicks, keys and right presses to the page.
    connect(FileClipFiles, &FileListView::selectionChanged, this, &FileClipsPage::FileClipFilesChange);
    connect(FileClipFiles, &FileListView::clicked, this, &FileClipsPage::ShowFileSelectionInfo);
    connect(FileClipFiles, &FileListView::keyReleased, this, &FileClipsPage::FileClipFilesKeyUp);
    connect(FileClipFiles, &FileListView::keyPressed, this, &FileClipsPage::FileClipFilesKeyDown);
    connect(FileClipFiles, &FileListView::rightPressed, this, &FileClipsPage::FileClipFilesRightPress);
    connect(btnReportView, &QToolButton::clicked, this, &FileClipsPage::btnReportViewClick);
    connect(btnIconView, &QToolButton::clicked, this, &FileClipsPage::btnIconViewClick);
    connect(btnThumbnails, &QToolButton::clicked, this, &FileClipsPage::btnThumbnailsClick);
    connect(btnEditFileClip, &QToolButton::clicked, this, &FileClipsPage::btnEditFileClipClick);

    // Shows a list file in the pane through StartFileListLoad; shown is called once the list is
    // there.
    ShowFileListInPane = [this](const QString& listFile, const std::function<void()>& shown) {
        StartFileListLoad(listFile, shown);
    };
}

void FileClipsPage::CreateFileClipsMenu()
{
    // Parented to the list, the menu goes when the view does.
    pmFileClips = new QMenu(lvFileClipsList);
    pmFileClips->setObjectName(QStringLiteral("pmFileClips"));
    mCopyFileClip =
        AddPageMenuItem(pmFileClips, "mCopyFileClip", QStringLiteral("Copy File-Clip (Ctrl-C)"),
                        QStringLiteral("Copy the selected File Clip back to the clipboard (no new clip in the "
                                       "clip-list will be created)"));
    mCopyFileClipMinimize = AddPageMenuItem(
        pmFileClips, "mCopyFileClipMinimize", QStringLiteral("Copy File-Clip and Minimize (F5)"),
        QStringLiteral("Copy the selected File Clip back to the clipboard and minimize the Vostrel History Browser "
                       "window (no new clip in the clip-list will be created)"));
    mOpenInFileManager = AddPageMenuItem(
        pmFileClips, "mOpenInFileManager", QStringLiteral("Explore in File Manager (Doubleclick/Return/Enter)"),
        QStringLiteral("Open your File Manager and select the files contained in this File Clip, if all files from "
                       "this File Clip are from the same directory"));
    // The separator keeps the two deleting items apart from copying and exploring.
    pmFileClips->addSeparator();
    mDelSelFileClip = AddPageMenuItem(pmFileClips, "mDelSelFileClip", QStringLiteral("Delete this File Clip (Delete)"),
                                      QStringLiteral("Remove this selected File Clip from the list (the original files "
                                                     "associated with this File Clip will NOT be deleted!)"));
    mClearFileClips =
        AddPageMenuItem(pmFileClips, "mClearFileClips", QStringLiteral("CLEAR the whole File Clips list!"),
                        QStringLiteral("Delete all File Clips from the File Clips list (this cannot be "
                                       "undone!) (this will not affect the original files!)"));

    // Both items pass themselves, so mCopyFileClipClick can tell by object name whether to
    // minimize.
    connect(mCopyFileClip, &QAction::triggered, this, [this] { mCopyFileClipClick(mCopyFileClip); });
    connect(mCopyFileClipMinimize, &QAction::triggered, this, [this] { mCopyFileClipClick(mCopyFileClipMinimize); });
    connect(mOpenInFileManager, &QAction::triggered, this, &FileClipsPage::ExploreFileClip);
    // Deleting and clearing go through hooks that may be unset; an unset hook makes the item do
    // nothing.
    connect(mDelSelFileClip, &QAction::triggered, this, [this] {
        if (DeleteSelectedFileClip)
            DeleteSelectedFileClip();
    });
    connect(mClearFileClips, &QAction::triggered, this, [this] {
        if (ClearFileClips)
            ClearFileClips();
    });
    // The items' enabled states are worked out again each time the menu opens.
    connect(pmFileClips, &QMenu::aboutToShow, this, &FileClipsPage::pmFileClipsPopup);
    // The requested position is in viewport coordinates, so it is mapped from the viewport, not
    // the view, to place the menu at the pointer.
    connect(lvFileClipsList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { pmFileClips->popup(lvFileClipsList->viewport()->mapToGlobal(position)); });
}

void FileClipsPage::CreateFileClipEditMenu()
{
    // Parented to the file pane, the edit menu lives as long as the pane does.
    pmFileClipEdit = new QMenu(FileClipFiles);
    pmFileClipEdit->setObjectName(QStringLiteral("pmFileClipEdit"));
    mFileClipEditPaste =
        AddPageMenuItem(pmFileClipEdit, "mFileClipEditPaste", QStringLiteral("Paste file(s)"),
                        QStringLiteral("Paste files from the clipboard into this File Clip and create a new "
                                       "File Clip from it"));
    // Shown beside the item only: Ctrl+V reaches the paste through the pane's own
    // key handling alone, so that one press pastes once.
    mFileClipEditPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    mFileClipEditPaste->setShortcutContext(Qt::WidgetShortcut);
    mFileClipEditAdd =
        AddPageMenuItem(pmFileClipEdit, "mFileClipEditAdd", QStringLiteral("Add file(s)..."),
                        QStringLiteral("Open the File Dialog to add files to this File Clip and create a new "
                                       "File Clip from it"));
    mFileClipEditRemove = AddPageMenuItem(
        pmFileClipEdit, "mFileClipEditRemove", QStringLiteral("Remove selected file(s)..."),
        QStringLiteral("Remove the selected file(s) from this File Clip and create a new File Clip from it (note that "
                       "this does not remove or affect the original files)"));
    pmFileClipEdit->addSeparator();
    mFileClipEditExploreSelectedFiles =
        AddPageMenuItem(pmFileClipEdit, "mFileClipEditExploreSelectedFiles", QStringLiteral("Explore selected files"),
                        QStringLiteral("Explore the selected files in your File Manager (e.g. Windows Explorer)"));

    connect(mFileClipEditPaste, &QAction::triggered, this, &FileClipsPage::mFileClipEditPasteClick);
    connect(mFileClipEditAdd, &QAction::triggered, this, &FileClipsPage::mFileClipEditAddClick);
    connect(mFileClipEditRemove, &QAction::triggered, this, &FileClipsPage::mFileClipEditRemoveClick);
    connect(mFileClipEditExploreSelectedFiles, &QAction::triggered, this, &FileClipsPage::ExploreSelectedFiles);
    // pmFileClipEditPopup runs each time the edit menu is about to open.
    connect(pmFileClipEdit, &QMenu::aboutToShow, this, &FileClipsPage::pmFileClipEditPopup);
}
