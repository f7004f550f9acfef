/*
 * Builds the graphics helper's window and fills it in two steps. The constructor lays out the
 * hint, icon list, footer and status bar, wires the signals, and only then calls FormCreate, which
 * derives the data folder and settings file and starts the program search on a worker thread under
 * the wait cursor. When the watcher reports the end, ShowPrograms keeps the shortcuts in
 * shortcuts_, adds one icon per shortcut tagged with its index there, greys those already on the
 * toolbar, sorts the list and starts taking the browser's notices. Selection and later notices
 * find each row's shortcut through that index.
 */
#include "graphics-helper/pelkmain.h"

#include "common/imageeditors.h"
#include "common/vostrelcommon.h"
#include "graphics-helper/shortcuticonlist.h"
#include "platform/messaging/messaging.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString HintText = QStringLiteral(
    "For your convenience, you can DRAG AND DROP any of the Image Editor or Graphics Program icons listed below to "
    "the Image-Clips toolbar in Vostrel History Browser. (Icons with a gray caption are already on the "
    "toolbar)\r\nThen in Vostrel History Browser, select a single Image Clip and then click on that toolbar icon to "
    "open the Image Clip in that Image Editor or Graphics program. (Some of the programs listed here may not be "
    "able to open the Image Clip file)");

// The window's caption until the search has counted the programs.
const QString ApplicationTitle = QStringLiteral("Graphics Program Helper for Vostrel");

const QColor OnToolbarColour(128, 128, 128);
// Rows carry their shortcut's index in shortcuts_ under this role, one above the list's path role
// so the two never share a slot; the index still finds the right shortcut after sortItems has
// reordered the rows.
constexpr int ItemIndexRole = ShortcutIconList::PathRole + 1;

constexpr int NormalIconSize = 32;
constexpr int LargeIconSize = 48;

// Room for a caption of two or three lines below each icon.
QSize GridFor(int iconSize)
{
    // For 32-pixel icons the cell is 104 by 84, for 48-pixel icons 120 by 100.
    return {iconSize + 72, iconSize + 52};
}

// An empty name gives the fallback; a name starting with a slash is a file, used only when it
// yields a 32-pixel image; any other name is looked up in the icon theme, with the same fallback.
QIcon ShortcutIcon(const QString& icon, const QIcon& fallback)
{
    if (icon.isEmpty())
        return fallback;
    if (icon.startsWith(u'/')) {
        const QIcon file(icon);
        return file.pixmap(NormalIconSize).isNull() ? fallback : file;
    }
    return QIcon::fromTheme(icon, fallback);
}

}  // namespace

TformPelk::TformPelk(const QString& programFolder, const QStringList& applicationFolders, QWidget* parent)
    : QWidget(parent), ApplicationFolders(applicationFolders)
{
    setObjectName(QStringLiteral("formPelk"));
    setWindowTitle(ApplicationTitle);
    resize(681, 447);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    setPalette(colours);
    setAutoFillBackground(true);

    // A label breaks lines at a line feed alone.
    lblHint = new QLabel(QString(HintText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setWordWrap(true);
    lblHint->setContentsMargins(10, 8, 10, 0);

    JamFileList = new ShortcutIconList(this);
    JamFileList->setObjectName(QStringLiteral("JamFileList"));
    JamFileList->setIconSize(QSize(NormalIconSize, NormalIconSize));
    JamFileList->setGridSize(GridFor(NormalIconSize));

    auto* footer = new QWidget(this);
    footer->setFixedHeight(37);
    chkLargeIcons = new QCheckBox(QStringLiteral(" Larger Icons"), footer);
    chkLargeIcons->setObjectName(QStringLiteral("chkLargeIcons"));
    btnClosePelk = new QPushButton(QStringLiteral("&Close"), footer);
    btnClosePelk->setObjectName(QStringLiteral("btnClosePelk"));
    auto* footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(8, 0, 8, 0);
    footerLayout->addWidget(chkLargeIcons);
    footerLayout->addStretch();
    footerLayout->addWidget(btnClosePelk);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(lblHint);
    layout->addSpacing(8);
    layout->addWidget(JamFileList, 1);
    layout->addWidget(footer);
    layout->addWidget(StatusBar);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(JamFileList, &QListWidget::itemSelectionChanged, this, &TformPelk::JamFileListChange);
    connect(chkLargeIcons, &QCheckBox::clicked, this, &TformPelk::chkLargeIconsClick);
    connect(btnClosePelk, &QPushButton::clicked, this, &TformPelk::btnClosePelkClick);
    // The watcher fires only after LoadPrograms has given it a future; its result then goes to
    // ShowPrograms on the window's thread.
    connect(&search_, &QFutureWatcher<QList<ProgramShortcut>>::finished, this,
            [this] { ShowPrograms(search_.result()); });

    // Runs last, so that the finished connection exists before the search begins.
    FormCreate(programFolder);
}

TformPelk::~TformPelk()
{
    // The search only reads files: waiting for its end keeps its result from
    // arriving at a window that is gone.
    search_.waitForFinished();
    // searching_ is still set only while the search was under way, so the cursor pushed in
    // LoadPrograms is popped exactly once.
    if (searching_)
        QApplication::restoreOverrideCursor();
}

void TformPelk::FormCreate(const QString& programFolder)
{
    ExeDir = programFolder;
    DataDir = VostrelCommon::DataDir(ExeDir);
    IniPath = VostrelCommon::IniPath(DataDir);
    LoadPrograms(KnownProgramNames());
}

void TformPelk::LoadPrograms(const QStringList& names)
{
    // The search reads every desktop entry of the machine: it runs beside the
    // window, which shows the hourglass until the list is there.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    searching_ = true;
    // QtConcurrent::run keeps its own copies of the names and folders, so the worker never reads
    // the window's members; an empty string goes as the search path.
    search_.setFuture(QtConcurrent::run(FindProgramShortcuts, names, ApplicationFolders, QString()));
}

void TformPelk::ShowPrograms(const QList<ProgramShortcut>& shortcuts)
{
    // Pops the cursor pushed in LoadPrograms and clears searching_, so the destructor does not pop
    // it again.
    QApplication::restoreOverrideCursor();
    searching_ = false;
    shortcuts_ = shortcuts;
    // Set before the endpoint below is made, which takes the window's title at that moment.
    setWindowTitle(QStringLiteral("Vostrel has found ") + QString::number(shortcuts_.size())
                   + QStringLiteral(" known Graphics Programs on your system"));
    for (qsizetype index = 0; index < shortcuts_.size(); ++index) {
        // AddShortcut can return no item; such a shortcut gets no row, though the title still
        // counts it.
        if (QListWidgetItem* item = JamFileList->AddShortcut(shortcuts_.at(index).path)) {
            item->setData(ItemIndexRole, int(index));
            JamFileListAddItem(item, shortcuts_.at(index));
        }
    }
    MarkProgramsOnToolbar();
    JamFileList->sortItems();

    // From now on the browser's notices reach the window, for as long as it lives.
    new platform::MessageEndpoint(
        ImageEditors::HelperWindowClass, windowTitle(),
        [this](const platform::WindowMessage& message) { return WMImageEditorsChanged(message); }, this);
    // Emitted after the endpoint exists, so a listener may rely on notices reaching the window.
    emit ProgramsLoaded();
}

void TformPelk::JamFileListAddItem(QListWidgetItem* item, const ProgramShortcut& shortcut)
{
    item->setText(shortcut.caption);
    item->setIcon(ShortcutIcon(shortcut.icon, style()->standardIcon(QStyle::SP_FileIcon)));
}

void TformPelk::MarkProgramsOnToolbar()
{
    // The settings file is read anew on each call, so a notice shows the toolbar as it stands now;
    // a missing file leaves every caption normal.
    const QStringList onToolbar = ProgramsOnToolbar(IniPath);
    const QColor normal = palette().color(QPalette::WindowText);
    for (int row = 0; row < JamFileList->count(); ++row) {
        QListWidgetItem* item = JamFileList->item(row);
        const ProgramShortcut& shortcut = shortcuts_.at(item->data(ItemIndexRole).toInt());
        // A shortcut whose program or entry file is on the toolbar turns grey; the rest take the
        // palette's text colour, so a program taken off the toolbar turns back.
        item->setForeground(IsOnToolbar(shortcut, onToolbar) ? OnToolbarColour : normal);
    }
}

qint64 TformPelk::WMImageEditorsChanged(const platform::WindowMessage& message)
{
    // Other messages get 0; the notice itself is answered with NoticeAnswer whatever its
    // parameters, but only both parameters equal to NoticeParameter re-colour the list.
    if (message.message != ImageEditors::WM_IMAGEEDITORSCHANGED)
        return 0;
    if (message.wParam == ImageEditors::NoticeParameter && message.lParam == ImageEditors::NoticeParameter)
        MarkProgramsOnToolbar();
    return ImageEditors::NoticeAnswer;
}

QString TformPelk::StatusText() const
{
    return StatusBar->currentMessage();
}

void TformPelk::JamFileListChange()
{
    const QList<QListWidgetItem*> selected = JamFileList->selectedItems();
    // No selection or several selected rows leave the status bar empty; a single row shows its
    // command, the program and its arguments joined by spaces.
    if (selected.size() != 1) {
        StatusBar->clearMessage();
        return;
    }
    StatusBar->showMessage(shortcuts_.at(selected.first()->data(ItemIndexRole).toInt()).CommandText());
}

void TformPelk::chkLargeIconsClick()
{
    const int size = chkLargeIcons->isChecked() ? LargeIconSize : NormalIconSize;
    JamFileList->setIconSize(QSize(size, size));
    JamFileList->setGridSize(GridFor(size));
}

void TformPelk::btnClosePelkClick()
{
    close();
}
