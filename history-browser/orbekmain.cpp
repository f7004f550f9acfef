// The main window as designed: its pages, status bars, tray icon and actions.
#include "history-browser/orbekmain.h"

#include "history-browser/ownkeys.h"

#include "common/serialworker.h"
#include "history-browser/aboutpage.h"
#include "history-browser/boldtabbar.h"
#include "history-browser/dummy.h"
#include "history-browser/fileclipspage.h"
#include "history-browser/optionspage.h"
#include "history-browser/panelwidth.h"
#include "history-browser/pictureclipspage.h"
#include "history-browser/quickhelppage.h"
#include "history-browser/textclipeditor.h"
#include "history-browser/textclipspage.h"
#include "platform/hotkeys/globalhotkeys.h"
#include "platform/messaging/messaging.h"
#include "platform/windowstate/windowstate.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Both the window title and the tray icon's tooltip use this caption.
const QString Caption = QStringLiteral("Vostrel History Browser");
constexpr QSize minimumWindowSize(870, 525);
// Each progress bar and the status-bar panel that holds it share this width, so the bar fills its
// panel exactly.
constexpr int progressPanelWidth = 211;
constexpr int lastPanelWidth = 50;
// Intervals in milliseconds. Neither timer is started here; PurgeTimer is started through the
// picture page's StartPurgeTimer callback.
constexpr int tabTimerInterval = 1000;
constexpr int purgeTimerInterval = 2000;

// The browser's icon: three stacked notes.
QIcon historyIcon()
{
    // The icon is drawn at four sizes, so the platform can take the nearest size instead of
    // scaling one picture. Coordinates lie on a 16-unit grid scaled by unit, so at 32 pixels one
    // unit is 2 pixels.
    QIcon icon;
    for (const int size : {16, 32, 48, 64}) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal unit = size / 16.0;
        painter.setPen(QPen(QColor(0, 79, 117), unit));
        // The back note is drawn first, so each later note covers the one behind it. Step 2 starts
        // at (5, 1) units, step 1 at (3, 2.5) and step 0 at (1, 4), each 10 by 11 units. Only the
        // front note, step 0, is light yellow.
        for (const int step : {2, 1, 0}) {
            painter.setBrush(step == 0 ? QColor(255, 255, 225) : QColor(200, 220, 235));
            painter.drawRoundedRect(QRectF((1 + 2 * step) * unit, (4 - 1.5 * step) * unit, 10 * unit, 11 * unit), unit,
                                    unit);
        }
        painter.setPen(QPen(QColor(0, 0, 255), unit));
        // Three blue strokes from x 3 to 9 at heights 7, 10 and 13 fall inside the front note,
        // which spans x 1 to 11 and y 4 to 15.
        for (const int line : {7, 10, 13})
            painter.drawLine(QPointF(3 * unit, line * unit), QPointF(9 * unit, line * unit));
        // Ends the painter before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

// Returns a hidden bar of panel width with no text; its parent is replaced when CreateStatusBars
// moves it into its own panel.
QProgressBar* progressBar(const char* name, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setFixedWidth(progressPanelWidth);
    // An empty format keeps the percentage text off the bar.
    bar->setFormat(QString());
    // An empty range would make the bar a busy indicator.
    bar->setRange(0, 1);
    bar->hide();
    return bar;
}

}  // namespace

// historyUpkeep_ is made in the initializer list, so it exists before the body runs. The
// components are built first, then FormCreate starts up; main checks CreationFailed right after
// construction.
TformOrbek::TformOrbek(platform::Clipboard& clipboard, const QString& programFolder, const QStringList& parameters,
                       QWidget* parent)
    : TMyForm(parent), clipboard_(clipboard), historyUpkeep_(std::make_unique<SerialWorker>())
{
    CreateComponents();
    FormCreate(programFolder, parameters);
}

TformOrbek::~TformOrbek()
{
    // A new caption or a delete asked for while a big clip was saved waits for that
    // save: it is done before the window goes.
    pageTextClips->textEditor->FinishSave();
    // The base class would close the window and delete its controls after this
    // object's members went: the pages would hide and the focus move on to handlers
    // that write into those members (the focus trackers' shared counts among them).
    // Hidden here, the window hides while it is whole, and it hears no more of the
    // focus while its controls go.
    hide();
    disconnect(qApp, nullptr, this, nullptr);
    // Deleted by hand here, after the window is hidden and cut off from the application's signals.
    delete formDummy;
}

void TformOrbek::CreateComponents()
{
    setObjectName(QStringLiteral("formOrbek"));
    setWindowTitle(Caption);
    setWindowIcon(historyIcon());
    setMinimumSize(minimumWindowSize);
    // Child widgets take this font unless they set their own.
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    pagerHistory = new TPageControl(this);
    pagerHistory->setObjectName(QStringLiteral("pagerHistory"));
    // S, as a member, is fully built before the body runs, so the text page can hold on to its
    // zoom setting.
    pageTextClips = new TextClipsPage(clipboard_, S.TextEditorZoom);
    pagePicClips = new PictureClipsPage;
    pageFileClips = new FileClipsPage;
    pageOptions = new OptionsPage;
    pageHelp = new QuickHelpPage;
    pageAbout = new AboutPage;
    // Tabs appear in the order added; Options is current only until another page is made current.
    pagerHistory->addTab(pageTextClips, QStringLiteral("Text Clips"));
    pagerHistory->addTab(pagePicClips, QStringLiteral("Picture Clips"));
    pagerHistory->addTab(pageFileClips, QStringLiteral("File Clips"));
    pagerHistory->addTab(pageOptions, QStringLiteral("Options"));
    pagerHistory->addTab(pageHelp, QStringLiteral("QuickHelp"));
    pagerHistory->addTab(pageAbout, QStringLiteral("About"));
    pagerHistory->setCurrentWidget(pageOptions);
    textClipsWidth_ = new SplitterPanelWidth(pageTextClips->pnlRVE);
    fileClipsWidth_ = new SplitterPanelWidth(pageFileClips->pnlFileClipsLeft);

    CreateStatusBars();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stretch factor 1 gives the pager all spare height, and the two status bars keep their own
    // heights.
    layout->addWidget(pagerHistory, 1);
    layout->addWidget(JvStatusBarMain);
    layout->addWidget(HTMLStatusBar);

    // CreateActions needs pageHelp's button and BindOptionsPage needs pageOptions, so both follow
    // the creation of the pages.
    CreateActions();
    new OwnShortcuts(this);
    CreateTray();
    BindOptionsPage();
    CreateTextClipList();
    pagePicClips->Bind(this, &S, &clipboard_);
    // The picture page calls back into the window through these function objects, each capturing
    // this. PurgeTimer is read only when a callback runs, so it need only exist by then, not when
    // the lambda is made.
    pagePicClips->PurgeImageClips = [this] { return PurgeImageClips(); };
    pagePicClips->StartPurgeTimer = [this] { PurgeTimer->start(); };
    pagePicClips->DeleteSelectedImageClips = [this] { DeleteSelectedImageClips(); };
    pagePicClips->ClearImageClips = [this] { mClearImageClipsClick(); };

    TabTimer = new QTimer(this);
    TabTimer->setObjectName(QStringLiteral("TabTimer"));
    TabTimer->setInterval(tabTimerInterval);
    connect(TabTimer, &QTimer::timeout, this, &TformOrbek::TabTimerTimer);
    PurgeTimer = new QTimer(this);
    PurgeTimer->setObjectName(QStringLiteral("PurgeTimer"));
    PurgeTimer->setInterval(purgeTimerInterval);
    connect(PurgeTimer, &QTimer::timeout, this, &TformOrbek::PurgeTimerTimer);

    // Owned by the window; this only connects presses to the handler, and the hotkeys themselves
    // are not registered here.
    HotKeyManager = new platform::GlobalHotkeys(this);
    connect(HotKeyManager, &platform::GlobalHotkeys::hotkeyPressed, this, &TformOrbek::HotKeyManagerHotKeyPressed);
    CreateTextClipPopup();
}

void TformOrbek::CreateStatusBars()
{
    JvStatusBarMain = new QStatusBar(this);
    JvStatusBarMain->setObjectName(QStringLiteral("JvStatusBarMain"));
    JvStatusBarMain->setSizeGripEnabled(false);
    // The bars start as children of the status bar and are moved into their own panels in the loop
    // below.
    JvSpecialProgressTextClips = progressBar("JvSpecialProgressTextClips", JvStatusBarMain);
    JvSpecialProgressImageClips = progressBar("JvSpecialProgressImageClips", JvStatusBarMain);
    JvSpecialProgressFileClips = progressBar("JvSpecialProgressFileClips", JvStatusBarMain);
    // Panels are added in the order text, image, file, then the last panel, and a hidden bar still
    // leaves its panel's width, so the panels never shift.
    for (QProgressBar* bar : {JvSpecialProgressTextClips, JvSpecialProgressImageClips, JvSpecialProgressFileClips}) {
        // Each bar has its panel, shown also while the bar is hidden.
        auto* panel = new QWidget(JvStatusBarMain);
        panel->setFixedWidth(progressPanelWidth);
        auto* panelLayout = new QVBoxLayout(panel);
        panelLayout->setContentsMargins(0, 0, 0, 0);
        bar->setParent(panel);
        panelLayout->addWidget(bar);
        JvStatusBarMain->addWidget(panel);
    }
    auto* lastPanel = new QWidget(JvStatusBarMain);
    lastPanel->setFixedWidth(lastPanelWidth);
    JvStatusBarMain->addWidget(lastPanel);

    // The second status bar holds one rich-text label that stretches across it; the bar starts
    // hidden.
    HTMLStatusBar = new QStatusBar(this);
    HTMLStatusBar->setObjectName(QStringLiteral("HTMLStatusBar"));
    HTMLStatusBar->setSizeGripEnabled(false);
    HTMLStatusText = new QLabel(HTMLStatusBar);
    HTMLStatusText->setObjectName(QStringLiteral("HTMLStatusText"));
    HTMLStatusText->setTextFormat(Qt::RichText);
    HTMLStatusBar->addWidget(HTMLStatusText, 1);
    HTMLStatusBar->hide();
}

// The action is owned by the window and its triggered signal goes straight to the member handler;
// the action is returned so the caller can give it a shortcut.
QAction* TformOrbek::AddAction(const char* name, const QString& caption, void (TformOrbek::*handler)())
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    // On the window itself, so that the shortcut works wherever the focus is in it,
    // although no menu or button shows the action.
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    connect(action, &QAction::triggered, this, handler);
    return action;
}

void TformOrbek::CreateActions()
{
    actCopyZoomedImageClipBitmap = AddAction("actCopyZoomedImageClipBitmap", QStringLiteral("Copy Bitmap"),
                                             &TformOrbek::actCopyZoomedImageClipBitmapExecute);
    actCopyZoomedImageClipBitmap->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    actHideZoomedImage = AddAction("actHideZoomedImage", QStringLiteral("Hide Zoomed Image"),
                                   &TformOrbek::actHideZoomedImageExecute);
    actShowHelp = AddAction("actShowHelp", QStringLiteral("Show Help Content"), &TformOrbek::actShowHelpExecute);
    actShowHelp->setShortcut(QKeySequence(Qt::Key_F1));
    actTextFind = AddAction("actTextFind", QStringLiteral("Search Inside Clips"), &TformOrbek::actTextFindExecute);
    actTextFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    actTextFindNext =
        AddAction("actTextFindNext", QStringLiteral("Find next Inside Clips"), &TformOrbek::actTextFindNextExecute);
    actTextFindNext->setShortcut(QKeySequence(Qt::Key_F3));
    actTextSearchFilter = AddAction("actTextSearchFilter", QStringLiteral("SearchFilter Clip Names"),
                                    &TformOrbek::actTextSearchFilterExecute);
    actTextSearchFilter->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    // actHideZoomedImage and actTextResetSearchFilter get no shortcut here.
    actTextResetSearchFilter = AddAction("actTextResetSearchFilter", QStringLiteral("Reset the Clip Names List Filter"),
                                         &TformOrbek::actTextResetSearchFilterExecute);
    // The help page's button triggers the same action as F1, so both end in actShowHelpExecute.
    connect(pageHelp->btnShowHelp, &QPushButton::clicked, actShowHelp, &QAction::trigger);
}

void TformOrbek::CreateTray()
{
    pmnTray = new QMenu(this);
    pmnTray->setObjectName(QStringLiteral("pmnTray"));
    mShowHB = pmnTray->addAction(QStringLiteral("Open Vostrel History Browser"));
    mShowHB->setObjectName(QStringLiteral("mShowHB"));
    // Marks "Open" as the menu's default entry.
    pmnTray->setDefaultAction(mShowHB);
    mTerminateHistoryBrowser = pmnTray->addAction(QStringLiteral("Terminate Vostrel History Browser"));
    mTerminateHistoryBrowser->setObjectName(QStringLiteral("mTerminateHistoryBrowser"));
    connect(mShowHB, &QAction::triggered, this, &TformOrbek::mShowHBClick);
    connect(mTerminateHistoryBrowser, &QAction::triggered, this, &TformOrbek::mTerminateHistoryBrowserClick);

    // The tray takes the window icon, so CreateTray must run after CreateComponents has set that
    // icon.
    CoolTrayIcon = new QSystemTrayIcon(windowIcon(), this);
    CoolTrayIcon->setObjectName(QStringLiteral("CoolTrayIcon"));
    CoolTrayIcon->setToolTip(Caption);
    CoolTrayIcon->setContextMenu(pmnTray);
    // Only a single click or a double click opens the window. A context click shows pmnTray
    // through the context menu set above, and other reasons do nothing.
    connect(CoolTrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            CoolTrayIconClick();
    });
    CoolTrayIcon->show();
}
