/*
 * Builds the main window's widgets, timers, tray icon and pop-up menu, and lays them out. The
 * constructor makes every component before FormCreate loads settings into them, and the destructor
 * runs FormDestroy. An application-wide key filter sends plain-key shortcuts pressed in this
 * window to TriggerPlainKeyShortcut. LayoutContent places the content, frame lines and indicators
 * on every resize, and after the first show each move or resize goes to the debounced writer of
 * the window state.
 */
#include "clipboard-manager/vostrelmain.h"

#include "clipboard-manager/clipinfoballoon.h"
#include "clipboard-manager/icons.h"
#include "clipboard-manager/jvclipboardmonitor.h"
#include "clipboard-manager/sidebarmenu.h"
#include "widgets/sizegripthemed.h"
#include "clipboard-manager/windowmover.h"
#include "platform/ini/debouncedwriter.h"
#include "platform/windowstate/windowstate.h"
#include "platform/x11/taskbar.h"
#include "richtext/richviewedit.h"
#include "widgets/picturecontrol.h"
#include "widgets/qdhidecomps.h"
#include "widgets/sizegripthemed.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace {

// The window as designed: its stored client size still holds the 500-pixel strip of
// the self-hiding component area, which goes at run time.
constexpr QSize designedClientSize(400, 759);
// Height of the self-hiding component strip, placed along the window's bottom edge in
// CreateComponents.
constexpr int componentAreaHeight = 500;
// The clip type letter's place as designed for its font at 96 dpi; a larger font
// gets the height of its line, so that the letter is drawn whole.
constexpr QSize designedClipTypeLetterSize(31, 11);
// Milliseconds between runs of JvTimerTimer; the timer repeats from construction on.
constexpr int rejoinInterval = 63600;
// Milliseconds JvTimerCursor waits before JvTimerCursorTimer lifts the cursor suppression; it is
// not started here.
constexpr int cursorSuppressionTime = 1000;
// The viewer lays out about what its window can show, so a clip of any size is shown
// at once; the clip itself is always whole.
constexpr int viewerCharacterLimit = 8000;

// A one-pixel blue line for the frame. It stays hidden until ApplyFrame shows it, and
// LayoutContent sets its size.
QWidget* frameLine(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setAutoFillBackground(true);
    QPalette colours = line->palette();
    colours.setColor(QPalette::Window, QColor(0, 0, 255));
    line->setPalette(colours);
    line->hide();
    return line;
}

// Sees every key press of the application before its receiver does; a press the
// handler takes reaches nobody else.
class KeyPressWatcher : public QObject {
public:
    using Handler = std::function<bool(QObject* receiver, QKeyEvent& event)>;
    KeyPressWatcher(QObject* parent, Handler handler) : QObject(parent), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // Only key presses reach the handler. When it takes one, the event is accepted and the
        // filter returns true, so the receiver never gets it; every other event goes on.
        if (event->type() != QEvent::KeyPress || !handler_(receiver, *static_cast<QKeyEvent*>(event)))
            return false;
        event->accept();
        return true;
    }

private:
    Handler handler_;
};

QLabel* pictureLabel(QWidget* parent, const QPixmap& picture)
{
    // The picture is centred in a label that starts at 10 by 10 pixels.
    auto* label = new QLabel(parent);
    label->setPixmap(picture);
    label->setAlignment(Qt::AlignCenter);
    label->resize(10, 10);
    return label;
}

}  // namespace

// The window is a frameless tool window that stays on top. CreateComponents must run before
// FormCreate, which sets shortcuts and loaded settings on the menu items and widgets it made.
TformMain::TformMain(platform::Clipboard& clipboard, BrowserAddressSource& browsers, const QString& programFolder,
                     QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      clipboard_(clipboard),
      browsers_(browsers)
{
    CreateComponents();
    FormCreate(programFolder);
}

TformMain::~TformMain()
{
    // FormDestroy waits for clip writes and flushes the window state before the members go.
    FormDestroy();
}

void TformMain::CreateComponents()
{
    setObjectName(QStringLiteral("formMain"));
    setWindowTitle(QStringLiteral("Vostrel"));
    setWindowIcon(Icons::programIcon());
    setMinimumSize(50, 30);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);
    setAutoFillBackground(true);
    QPalette colours = palette();
    // Window and text views share the tool-tip background colour, which the RichViewEdit palette
    // repeats below.
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
    setPalette(colours);
    // The designed size still holds the component strip: 759 - 500 = 259, so the strip is placed
    // at y 259 below.
    resize(designedClientSize);

    JvClipboardMonitor = new TJvClipboardMonitor(clipboard_, this);
    // The monitor reports clipboard changes through this callback rather than a signal.
    JvClipboardMonitor->OnChange = [this] { JvClipboardMonitorChange(); };
    JvTimer = new QTimer(this);
    JvTimer->setInterval(rejoinInterval);
    connect(JvTimer, &QTimer::timeout, this, &TformMain::JvTimerTimer);
    JvTimer->start();
    JvTimerCursor = new QTimer(this);
    JvTimerCursor->setInterval(cursorSuppressionTime);
    connect(JvTimerCursor, &QTimer::timeout, this, &TformMain::JvTimerCursorTimer);
    TrailingLookTimer = new QTimer(this);
    TrailingLookTimer->setSingleShot(true);
    // A trailing look is a notice of the monitor's own, errors handled alike.
    connect(TrailingLookTimer, &QTimer::timeout, JvClipboardMonitor, &TJvClipboardMonitor::NotifyChange);

    imgImage = new PictureControl(this);
    imgImage->setObjectName(QStringLiteral("imgImage"));
    imgImage->hide();
    imgNotFit = pictureLabel(this, Icons::notFitSign());
    imgNotFit->setObjectName(QStringLiteral("imgNotFit"));
    imgNotFit->hide();
    imgIcon = pictureLabel(this, Icons::inactiveWindowIcon());
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setCursor(Qt::PointingHandCursor);
    imgIcon->setToolTip(QStringLiteral("Rightclick on this window to show the main Vostrel popup menu.\r\n"
                                       "It contains useful clipboard actions, options and information."));
    imgIcon2 = pictureLabel(this, Icons::activeWindowIcon());
    imgIcon2->setObjectName(QStringLiteral("imgIcon2"));
    imgIcon2->setCursor(Qt::PointingHandCursor);
    imgIcon2->setToolTip(imgIcon->toolTip());
    imgIcon2->hide();

    // The clip type letter is right-aligned, so it sits against the window's top-right corner.
    lblClipboardViewType = new QLabel(QStringLiteral("        P"), this);
    lblClipboardViewType->setObjectName(QStringLiteral("lblClipboardViewType"));
    lblClipboardViewType->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblClipboardViewType->setCursor(Qt::WhatsThisCursor);
    QFont bold = tahoma;
    bold.setBold(true);
    lblClipboardViewType->setFont(bold);
    QPalette blue = lblClipboardViewType->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    lblClipboardViewType->setPalette(blue);

    imgFrameBottom = frameLine(this);
    imgFrameLeft = frameLine(this);
    imgFrameTop = frameLine(this);
    imgFrameRight = frameLine(this);

    // The cover is laid over the file list by ShowFileList, where it takes the presses and
    // double-clicks in place of the list.
    imgCover = new QWidget(this);
    imgCover->setObjectName(QStringLiteral("imgCover"));
    imgCover->hide();

    RichViewEdit = new richtext::RichViewEdit(this);
    RichViewEdit->setObjectName(QStringLiteral("RichViewEdit"));
    RichViewEdit->setReadOnly(true);
    RichViewEdit->setDisplayLimit(viewerCharacterLimit);
    RichViewEdit->setFrameShape(QFrame::NoFrame);
    RichViewEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichViewEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without a context menu of its own, the editor leaves right-clicks to its parent, so
    // contextMenuEvent shows the main menu over text too.
    RichViewEdit->setContextMenuPolicy(Qt::NoContextMenu);
    RichViewEdit->viewport()->setCursor(Qt::ArrowCursor);
    RichViewEdit->setPalette(colours);
    RichViewEdit->hide();
    connect(RichViewEdit, &richtext::RichViewEdit::pasting, this, &TformMain::RichViewEditPaste);
    connect(RichViewEdit, &richtext::RichViewEdit::changed, this, &TformMain::RichViewEditChange);

    JvTransparentPanel = new QWidget(this);
    JvTransparentPanel->setObjectName(QStringLiteral("JvTransparentPanel"));

    // Mouse events of these widgets reach eventFilter before the widgets themselves.
    const QList<QWidget*> watched{imgImage, imgIcon, imgIcon2, imgCover, JvTransparentPanel, RichViewEdit->viewport(),
                                  lblClipboardViewType};
    for (QWidget* widget : watched)
        widget->installEventFilter(this);
    // Mouse tracking delivers moves with no button held, which RichViewEditMouseMove needs to show
    // the pointing hand over links.
    RichViewEdit->viewport()->setMouseTracking(true);

    BalloonHintWindow = new ClipInfoBalloon(this);

    CreateMenu();
    // Without a system tray no tray icon is made. A double-click on the tray icon triggers the
    // menu's default action, the history browser item.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        JvTrayIcon = new QSystemTrayIcon(Icons::programIcon(), this);
        JvTrayIcon->setToolTip(QStringLiteral("Vostrel - monitors and display the content of the Windows Clipboard"));
        JvTrayIcon->setContextMenu(MainFormPopupMenu);
        connect(JvTrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::DoubleClick)
                MainFormPopupMenu->defaultAction()->trigger();
        });
        JvTrayIcon->show();
    }

    Mover = new WindowMover(this);
    SizeGripThemed = new TSizeGripThemed(this);
    // The grip's start goes through WMSysCommand as a size command, so FSizing is set and
    // WMExitSizeMove refits the content when sizing ends.
    connect(SizeGripThemed, &TSizeGrip::SizingStarted, this, [this] { WMSysCommand(SC_SIZE, this); });
    connect(SizeGripThemed, &TSizeGrip::SizingFinished, this, &TformMain::WMExitSizeMove);

    QDNonVisualArea1 = new TQDNonVisualArea(this);
    // The strip covers the bottom 500 pixels of the designed window before Loaded runs.
    QDNonVisualArea1->setGeometry(0, height() - componentAreaHeight, width(), componentAreaHeight);
    QDNonVisualArea1->Loaded();
}

// The object name comes from the designed name. Without a handler the item is left unconnected, as
// the hidden Debug item is.
QAction* TformMain::AddMenuItem(QMenu* menu, const char* name, const QString& caption, void (TformMain::*handler)(),
                                bool checkable)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    item->setCheckable(checkable);
    if (handler)
        connect(item, &QAction::triggered, this, handler);
    return item;
}

void TformMain::CreateMenu()
{
    // The side bar of the first menu level reads "Vostrel".
    MainFormPopupMenu = new SideBarMenu(QStringLiteral("Vostrel"), this);
    MainFormPopupMenu->setObjectName(QStringLiteral("MainFormPopupMenu"));
    MainFormPopupMenu->setFont(QFont(QStringLiteral("Segoe UI")));
    // The menu is brought up to date by MainFormPopupMenuPopup just before it shows.
    connect(MainFormPopupMenu, &QMenu::aboutToShow, this, &TformMain::MainFormPopupMenuPopup);

    mOpenClipboardHistoryBrowser = AddMenuItem(MainFormPopupMenu, "mOpenClipboardHistoryBrowser",
                                               QStringLiteral("Open Vostrel History Browser"),
                                               &TformMain::mOpenClipboardHistoryBrowserClick);
    QFont bold = mOpenClipboardHistoryBrowser->font();
    bold.setBold(true);
    mOpenClipboardHistoryBrowser->setFont(bold);
    // The bold default item is also what a tray double-click runs.
    MainFormPopupMenu->setDefaultAction(mOpenClipboardHistoryBrowser);

    mSendthisClipto = MainFormPopupMenu->addMenu(QStringLiteral("Send this Clip to"));
    mSendthisClipto->setObjectName(QStringLiteral("mSendthisClipto"));
    mConfigureSendto = AddMenuItem(mSendthisClipto, "mConfigureSendto", QStringLiteral("Configure..."),
                                   &TformMain::mConfigureSendtoClick);
    // The submenu starts with Configure and a separator; the send-to targets are added after them
    // by BuildSendToMenu.
    mSendthisClipto->addSeparator()->setObjectName(QStringLiteral("N2"));

    mTransformtoPlainText = AddMenuItem(MainFormPopupMenu, "mTransformtoPlainText", QStringLiteral("Transform to Plain Text"),
                                        &TformMain::mTransformtoPlainTextClick);
    mTransformtoPlainText->setIcon(Icons::transformIcon());
    mTransformtoPlainText->setShortcut(QKeySequence(Qt::Key_F4));
    // Transform starts disabled until a clip allows it.
    mTransformtoPlainText->setEnabled(false);
    mOpenInDefApp = AddMenuItem(MainFormPopupMenu, "mOpenInDefApp", QStringLiteral("Open in def. App (doubleclick)"),
                                &TformMain::mOpenInDefAppClick);
    mClearTheClipboard = AddMenuItem(MainFormPopupMenu, "mClearTheClipboard", QStringLiteral("Clear the Clipboard!"),
                                     &TformMain::mClearTheClipboardClick);
    mClipInfo = AddMenuItem(MainFormPopupMenu, "mClipInfo", QStringLiteral("Clip Info..."), &TformMain::mClipInfoClick);
    MainFormPopupMenu->addSeparator()->setObjectName(QStringLiteral("N3"));

    QMenu* history = MainFormPopupMenu->addMenu(QStringLiteral("Clipboard History"));
    history->setObjectName(QStringLiteral("mClipboardHistory"));
    mStartHBWithVostrel = AddMenuItem(history, "mStartHBWithVostrel", QStringLiteral("Start VHB automatically with Vostrel"),
                                      &TformMain::mStartHBWithVostrelClick, true);
    history->addSeparator()->setObjectName(QStringLiteral("N4"));
    mSaveClipboardHistoryForText = AddMenuItem(history, "mSaveClipboardHistoryForText", QStringLiteral("Save Clipboard History for Text"),
                                               &TformMain::mSaveClipboardHistoryForTextClick, true);
    mSaveClipboardHistoryForImages = AddMenuItem(history, "mSaveClipboardHistoryForImages", QStringLiteral("Save Clipboard History for Images"),
                                                 &TformMain::mSaveClipboardHistoryForImagesClick, true);
    mSaveClipboardHistoryForFiles = AddMenuItem(history, "mSaveClipboardHistoryForFiles", QStringLiteral("Save Clipboard History for Files"),
                                                &TformMain::mSaveClipboardHistoryForFilesClick, true);

    mAlwasyontop = AddMenuItem(MainFormPopupMenu, "mAlwasyontop", QStringLiteral("Always on top"), &TformMain::mAlwasyontopClick, true);
    mScaledownpicture = AddMenuItem(MainFormPopupMenu, "mScaledownpicture", QStringLiteral("Scale down picture view"),
                                    &TformMain::mScaledownpictureClick, true);

    QMenu* appearance = MainFormPopupMenu->addMenu(QStringLiteral("Appearance"));
    appearance->setObjectName(QStringLiteral("mAppearance"));
    mFrame = AddMenuItem(appearance, "mFrame", QStringLiteral("Frame"), &TformMain::mFrameClick, true);

    QMenu* transparency = MainFormPopupMenu->addMenu(QStringLiteral("Transparency"));
    transparency->setObjectName(QStringLiteral("mTransparency"));
    mTransparentWindow = AddMenuItem(transparency, "mTransparentWindow", QStringLiteral("Transparent Window"),
                                     &TformMain::mTransparentWindowClick, true);
    mIncTransparency = AddMenuItem(transparency, "mIncTransparency", QStringLiteral("Increase Transparency"),
                                   &TformMain::mIncTransparencyClick);
    mDecTransparency = AddMenuItem(transparency, "mDecTransparency", QStringLiteral("Decrease Transparency"),
                                   &TformMain::mDecTransparencyClick);
    mUseAlphaBlend = AddMenuItem(transparency, "mUseAlphaBlend", QStringLiteral("Use AlphaBlend Transparency"),
                                 &TformMain::mUseAlphaBlendClick, true);

    QMenu* files = MainFormPopupMenu->addMenu(QStringLiteral("Show files as"));
    files->setObjectName(QStringLiteral("mFiles"));
    mvsList = AddMenuItem(files, "mvsList", QStringLiteral("List"), &TformMain::mvsListClick, true);
    mvsIcons = AddMenuItem(files, "mvsIcons", QStringLiteral("Icons"), &TformMain::mvsIconsClick, true);
    mvsThumbnails = AddMenuItem(files, "mvsThumbnails", QStringLiteral("Thumbnails"), &TformMain::mvsThumbnailsClick, true);
    mvsReport = AddMenuItem(files, "mvsReport", QStringLiteral("Report"), &TformMain::mvsReportClick, true);
    // Thumbnails is marked until MarkFilesViewStyle gets a known style name from the settings.
    mvsThumbnails->setChecked(true);

    QMenu* feedback = MainFormPopupMenu->addMenu(QStringLiteral("Feedback"));
    feedback->setObjectName(QStringLiteral("mFeedback"));
    mSound = feedback->addMenu(QStringLiteral("Sound"));
    mSound->setObjectName(QStringLiteral("mSound"));
    // An action group is exclusive by default, so checking one sound item unchecks the others in
    // the group.
    SoundGroup = new QActionGroup(this);
    mSoundOff = AddMenuItem(mSound, "mSoundOff", QStringLiteral("Sound Off"), &TformMain::mSoundOffClick, true);
    SoundGroup->addAction(mSoundOff);
    mBalloonHint = AddMenuItem(feedback, "mBalloonHint", QStringLiteral("Balloon-Hint"), &TformMain::mBalloonHintClick, true);
    mPOPUPDummy = AddMenuItem(feedback, "mPOPUPDummy", QStringLiteral("POPUP!"), &TformMain::mPOPUPDummyClick);
    // These hidden items have only their keys, Y and Escape, set in FormCreate;
    // TriggerPlainKeyShortcut runs them while hidden.
    mPOPUPDummy->setVisible(false);
    mESCDummy = AddMenuItem(feedback, "mESCDummy", QStringLiteral("ESC!"), &TformMain::mESCDummyClick);
    mESCDummy->setVisible(false);

    mAutoRun = AddMenuItem(MainFormPopupMenu, "mAutoRun", QStringLiteral("Auto-Run..."), &TformMain::mAutoRunClick);
    MainFormPopupMenu->addSeparator()->setObjectName(QStringLiteral("N1"));
    mHelp = AddMenuItem(MainFormPopupMenu, "mHelp", QStringLiteral("Help"), &TformMain::mHelpClick);
    mHelp->setShortcut(QKeySequence(Qt::Key_F1));
    mAbout = AddMenuItem(MainFormPopupMenu, "mAbout", QStringLiteral("About..."), &TformMain::mAboutClick);
    mExit = AddMenuItem(MainFormPopupMenu, "mExit", QStringLiteral("Exit"), &TformMain::mExitClick);
    // A hidden item without effect, kept as the menu was designed.
    mDebugReenableCM = AddMenuItem(MainFormPopupMenu, "mDebugReenableCM", QStringLiteral("Debug"), nullptr);
    mDebugReenableCM->setVisible(false);

    // The plain-key shortcuts work while the window has the focus, also with the menu
    // closed. Qt's own shortcut handling misses them (the menu's items are no actions
    // of this window, a hidden item's key counts as disabled, and keypad keys on X11),
    // so the window matches the keys itself, before any child such as the files view
    // takes a letter for its search.
    qApp->installEventFilter(new KeyPressWatcher(this, [this](QObject* receiver, QKeyEvent& event) {
        // Only presses aimed at a widget of this window are matched; those for other windows, such
        // as the menu or dialogs, pass on.
        return receiver->isWidgetType() && static_cast<QWidget*>(receiver)->window() == this
               && TriggerPlainKeyShortcut(event);
    }));
}

// Compares the first key of each listed item's shortcut, modifiers included, with the press, and
// triggers the first item that matches. Keypad plus matches mIncTransparency only with
// KeypadModifier, as FormCreate sets it. Keys of items not in this list are not matched here.
bool TformMain::TriggerPlainKeyShortcut(const QKeyEvent& event)
{
    const QKeyCombination pressed = event.keyCombination();
    for (QAction* item : {mOpenClipboardHistoryBrowser, mTransformtoPlainText, mClipInfo, mTransparentWindow,
                          mIncTransparency, mDecTransparency, mPOPUPDummy, mESCDummy, mHelp}) {
        if (!item->shortcut().isEmpty() && item->shortcut()[0] == pressed) {
            // A disabled item ignores it; a hidden one counts as disabled to Qt, but
            // its key works all the same.
            item->trigger();
            return true;
        }
    }
    return false;
}

void TformMain::LayoutContent()
{
    // For a 400 by 259 window with the frame shown and margin 9, inner is (1, 1, 398 by 257) and
    // content is (10, 10, 380 by 239). The file list gets inner and adds its own margin, and the
    // panel gets (4, 4, 392 by 244).
    const QRect area = rect();
    imgFrameTop->setGeometry(0, 0, area.width(), 1);
    imgFrameBottom->setGeometry(0, area.height() - 1, area.width(), 1);
    imgFrameLeft->setGeometry(0, 1, 1, area.height() - 2);
    imgFrameRight->setGeometry(area.width() - 1, 1, 1, area.height() - 2);
    // The frame lines take their edge first; the content keeps its margin inside.
    const int frame = imgFrameTop->isVisibleTo(this) ? 1 : 0;
    const QRect inner = area.adjusted(frame, frame, -frame, -frame);
    const int margin = S.ContentMargin;
    const QRect content = inner.adjusted(margin, margin, -margin, -margin);
    imgImage->setGeometry(content);
    RichViewEdit->setGeometry(content);
    if (FileList) {
        FileList->setGeometry(inner);
        if (imgCover->parentWidget() == FileList)
            imgCover->setGeometry(FileList->rect());
    }
    JvTransparentPanel->setGeometry(inner.adjusted(3, 3, -3, -10));
    // Not-fit sign at bottom-left, icons at top-left, type letter at top-right.
    imgNotFit->move(0, area.height() - imgNotFit->height());
    imgIcon->move(0, 0);
    imgIcon2->move(0, 0);
    // The letter keeps its designed width; its height is the larger of the designed 11 pixels and
    // the font's line height.
    lblClipboardViewType->setGeometry(
        area.width() - designedClipTypeLetterSize.width(), 0, designedClipTypeLetterSize.width(),
        std::max(designedClipTypeLetterSize.height(), lblClipboardViewType->fontMetrics().height()));
    // The indicators are raised last, so content placed beneath them never covers them.
    RaiseIndicators();
}

void TformMain::RaiseIndicators()
{
    for (QWidget* onTop : QList<QWidget*>{imgNotFit, imgIcon, imgIcon2, lblClipboardViewType})
        onTop->raise();
}

void TformMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutContent();
    // Before the first show, restoring and first layout are not changes; afterwards the writer
    // collects changes and writes them after a delay.
    if (Shown)
        WdwStateWriter->changed();
}

void TformMain::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (Shown)
        WdwStateWriter->changed();
}

void TformMain::setVisible(bool visible)
{
    // The window has no taskbar button; a window manager learns that as it maps it.
    if (visible)
        platform::keepOffTaskbar(platform::WindowId(winId()));
    QWidget::setVisible(visible);
    // Showing makes a new native window after the stay-on-top style changed, which
    // must learn it as well (the widget's own id still names the old one).
    if (visible && windowHandle())
        platform::keepOffTaskbar(platform::WindowId(windowHandle()->winId()));
}

void TformMain::contextMenuEvent(QContextMenuEvent* event)
{
    // Right-clicks anywhere in the window, text view included, open the main menu at the global
    // pointer position.
    MainFormPopupMenu->popup(event->globalPos());
}
