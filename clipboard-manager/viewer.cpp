// The viewer window: moving and sizing, hyperlink clicks, the appearance options,
// the files view with its four styles, and the sign that a clip does not fit.
#include "clipboard-manager/vostrelmain.h"

#include "common/links.h"
#include "clipboard-manager/options.h"
#include "clipboard-manager/windowmover.h"
#include "common/sendinputhelper.h"
#include "common/vostrelcommon.h"
#include "platform/keyboard/keyboardinput.h"
#include "richtext/richviewedit.h"
#include "widgets/picturecontrol.h"
#include "widgets/screencursor.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace {

// Milliseconds waited after a press before the moving hand is shown; a click released within this
// wait keeps the arrow.
constexpr int moveCursorDelay = 150;
// Pixels added to the file name's text width to give the list style's column width.
constexpr int listColumnExtra = 92;
constexpr Qt::CursorShape movingHand = Qt::ClosedHandCursor;

}  // namespace

// Reads the key's current state from the input helper, so any handler can ask it; the key code is
// narrowed to 16 bits.
bool TformMain::IsKeyDown(int virtualKey) const
{
    return TSendInputHelper::IsVirtualKeyPressed(quint16(virtualKey));
}

void TformMain::StartWindowDrag(QWidget* pressed)
{
    // SC_MOVE plus HTCAPTION is the command for a drag by the caption; WMSysCommand masks the low
    // bits off and treats it as a move.
    WMSysCommand(SC_MOVE + HTCAPTION, pressed);
}

void TformMain::WMSysCommand(int command, QWidget*)
{
    // Control held with the left button down opens the hyperlink under the cursor first, whatever
    // the command.
    if (IsKeyDown(platform::VK_CONTROL) && QApplication::mouseButtons().testFlag(Qt::LeftButton))
        OpenHyperlinkAt(QCursor::pos());
    // The low four bits of a system command carry extra flags, so only the masked value is
    // compared. Sizing only sets FSizing and hides the balloon; the size grip does the work and
    // WMExitSizeMove ends it.
    if ((command & 0xFFF0) == SC_SIZE) {
        FSizing = true;
        HideClipInfoBalloon();
        return;
    }
    if ((command & 0xFFF0) != SC_MOVE)
        return;
    // The position is taken before the wait, so the mover measures from where the button went down
    // even if the mouse moved meanwhile.
    const QPoint pressPosition = QCursor::pos();
    VostrelCommon::Delay(moveCursorDelay);
    if (QApplication::mouseButtons().testFlag(Qt::LeftButton) && !S.CursorSuppressed)
        ScreenCursor::Set(movingHand);
    HideClipInfoBalloon();
    // The mover calls WMExitSizeMove when the drag ends, which restores the arrow.
    Mover->start(pressPosition, [this] { WMExitSizeMove(); });
}

// Runs after both moves and sizes. Only a size, marked by FSizing, rechecks the fit and refits the
// report columns, and the flag is cleared for the next command.
void TformMain::WMExitSizeMove()
{
    ScreenCursor::Set(Qt::ArrowCursor);
    if (FSizing) {
        UpdateNotFitIndicator();
        FSizing = false;
        AutoSizeReportColumns();
    }
}

void TformMain::WMNCActivate(bool active)
{
    // imgIcon2 holds the active-window icon, so exactly one of the two icons shows at a time.
    imgIcon2->setVisible(active);
    imgIcon->setVisible(!active);
    if (!active)
        HideClipInfoBalloon();
}

void TformMain::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // ActivationChange comes on both gaining and losing activation; FormActivate runs only on
    // gaining it.
    if (event->type() == QEvent::ActivationChange) {
        WMNCActivate(isActiveWindow());
        if (isActiveWindow())
            FormActivate();
    }
}

void TformMain::OpenHyperlinkAt(const QPoint& globalPosition)
{
    if (!RichViewEdit->isVisible())
        return;
    // The global point is mapped into the viewport, where the editor's items are placed; the
    // item's tag is the link handed to OpenLink.
    const richtext::ItemAtPoint item = RichViewEdit->itemAt(RichViewEdit->viewport()->mapFromGlobal(globalPosition));
    if (!item.isHyperlink)
        return;
    OpenLink(item.tag);
}

// Routes mouse events of the children watched since CreateComponents to their handlers. Every
// event then goes on to the base filter, which does not stop it, so each child still gets its own
// events.
bool TformMain::eventFilter(QObject* watched, QEvent* event)
{
    // The cast holds only for mouse events, so the lambda is called only in the mouse cases below.
    const auto button = [event] { return static_cast<QMouseEvent*>(event)->button(); };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Only the picture checks the button; a press on the cover, panel, text viewport or icons
        // acts on any button.
        if (watched == imgImage)
            imgImageMouseDown(button());
        else if (watched == imgCover)
            imgCoverMouseDown();
        else if (watched == JvTransparentPanel)
            JvTransparentPanelMouseDown();
        else if (watched == RichViewEdit->viewport())
            RichViewEditRVMouseDown();
        else if (watched == imgIcon || watched == imgIcon2)
            imgIconClick();
        break;
    case QEvent::MouseMove:
        if (watched == RichViewEdit->viewport())
            RichViewEditMouseMove();
        else if (watched == imgImage || ((watched == imgCover || watched == JvTransparentPanel)
                                         && !QApplication::mouseButtons().testFlag(Qt::LeftButton)))
            ScreenCursor::Set(Qt::ArrowCursor);
        break;
    case QEvent::MouseButtonDblClick:
        // Each view opens its clip with its own type: 0 for the picture, 1 for the files (cover
        // and panel), 2 for text, as ClipType counts them in UpdateNotFitIndicator.
        if (watched == imgImage)
            imgImageDblClick();
        else if (watched == imgCover)
            imgCoverDblClick();
        else if (watched == JvTransparentPanel)
            JvTransparentPanelDblClick();
        else if (watched == RichViewEdit->viewport())
            RichViewEditDblClick();
        break;
    case QEvent::MouseButtonRelease:
        if (watched == lblClipboardViewType && button() == Qt::LeftButton)
            lblClipboardViewTypeClick();
        // Releasing on the panel ends what a press on it started: the cursor returns to the arrow
        // and report columns are refitted.
        if (watched == JvTransparentPanel) {
            ScreenCursor::Set(Qt::ArrowCursor);
            AutoSizeReportColumns();
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TformMain::mousePressEvent(QMouseEvent* event)
{
    // A press on the window's own background starts a drag just as one on its children does.
    FormMouseDown(event->button(), this);
}

void TformMain::FormMouseDown(Qt::MouseButton button, QWidget* pressed)
{
    if (button == Qt::LeftButton)
        StartWindowDrag(pressed);
}

void TformMain::imgImageMouseDown(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        StartWindowDrag(imgImage);
}

void TformMain::imgCoverMouseDown()
{
    StartWindowDrag(imgCover);
}

void TformMain::JvTransparentPanelMouseDown()
{
    StartWindowDrag(JvTransparentPanel);
}

void TformMain::RichViewEditRVMouseDown()
{
    StartWindowDrag(RichViewEdit);
}

// Connected to the file list's pressed signal in CreateFileList, since the list itself is not
// watched by eventFilter.
void TformMain::JamFileListMouseDown()
{
    StartWindowDrag(FileList);
}

void TformMain::RichViewEditMouseMove()
{
    const QPoint position = RichViewEdit->viewport()->mapFromGlobal(QCursor::pos());
    // The pointing hand shows only while Control is held over a link, the same condition under
    // which WMSysCommand opens it.
    const bool overLink = IsKeyDown(platform::VK_CONTROL) && RichViewEdit->itemAt(position).isHyperlink;
    ScreenCursor::Set(overLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TformMain::imgImageDblClick()
{
    OpenCurrentClip(0);
}

void TformMain::imgCoverDblClick()
{
    OpenCurrentClip(1);
}

void TformMain::JvTransparentPanelDblClick()
{
    // Before the first file list there is no list to open.
    if (FileList)
        OpenCurrentClip(1);
}

void TformMain::RichViewEditDblClick()
{
    OpenCurrentClip(2);
}

// Ends the cursor suppression and stops its timer, so one start of the timer lifts the suppression
// once.
void TformMain::JvTimerCursorTimer()
{
    S.CursorSuppressed = false;
    JvTimerCursor->stop();
}

void TformMain::imgIconClick()
{
    MainFormPopupMenu->popup(QCursor::pos());
}

void TformMain::ApplyAlwaysOnTop()
{
    // Changing a window flag hides a shown widget in Qt, so the visibility is taken first and the
    // window shown again.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, mAlwasyontop->isChecked());
    if (visible)
        show();
}

void TformMain::mAlwasyontopClick()
{
    ApplyAlwaysOnTop();
    WriteOption(AlwaysOnTopKey, mAlwasyontop->isChecked());
}

void TformMain::mScaledownpictureClick()
{
    // A new scale can make the picture fit or overflow, so the sign is rechecked before the choice
    // is stored.
    imgImage->setScaleDown(mScaledownpicture->isChecked());
    UpdateNotFitIndicator();
    WriteOption(ScaleDownPictureKey, mScaledownpicture->isChecked());
}

// With the frame the margin is 9, without it 10. LayoutContent insets 1 pixel for a shown frame,
// so content sits 10 pixels from the window's edge either way: 1 + 9 or 0 + 10.
void TformMain::ApplyFrame(bool on)
{
    for (QWidget* line : {imgFrameBottom, imgFrameLeft, imgFrameTop, imgFrameRight})
        line->setVisible(on);
    S.ContentMargin = on ? 9 : 10;
    // The file list takes the margin itself, as LayoutContent gives it the inner rectangle without
    // margin; updates are off while it changes.
    if (FileList) {
        SetWindowUpdateLock(FileList, true);
        FileList->setContentMargin(S.ContentMargin);
        SetWindowUpdateLock(FileList, false);
    }
    LayoutContent();
}

void TformMain::mFrameClick()
{
    ApplyFrame(mFrame->isChecked());
    WriteOption(ShowVostrelFrameKey, mFrame->isChecked());
}

// The colour key applies only when transparent without alpha blending. Alpha runs 0 to 255 and
// opacity 0 to 1, so an AlphaValue of 191 gives about 0.75. The choice is stored at once.
void TformMain::SetTransparentWindow(bool on)
{
    ColourKey = on && !mUseAlphaBlend->isChecked();
    setWindowOpacity(on ? AlphaValue / 255.0 : 1.0);
    WriteOption(TransparentWindowKey, on);
}

void TformMain::UpdateTransparencyItems()
{
    // Unlike SetTransparentWindow, this sets opacity only where the state calls for alpha
    // blending, and stores nothing; it is used at load and when the blend option changes.
    const TransparencyState state = transparencyFor(mTransparentWindow->isChecked(), mUseAlphaBlend->isChecked());
    ColourKey = state.colourKey;
    mIncTransparency->setEnabled(state.stepItemsEnabled);
    mDecTransparency->setEnabled(state.stepItemsEnabled);
    setWindowOpacity(state.alphaBlending ? AlphaValue / 255.0 : 1.0);
}

void TformMain::mTransparentWindowClick()
{
    SetTransparentWindow(mTransparentWindow->isChecked());
}

void TformMain::mUseAlphaBlendClick()
{
    UpdateTransparencyItems();
    WriteOption(UseAlphaBlendTransparencyKey, mUseAlphaBlend->isChecked());
}

void TformMain::mIncTransparencyClick()
{
    // Stepping the value forces transparency on and stores both settings. setChecked afterwards
    // emits no triggered signal, so mTransparentWindowClick does not run again.
    AlphaValue = increasedTransparency(AlphaValue);
    SetTransparentWindow(true);
    WriteOption(AlphaBlendValueKey, AlphaValue);
    mTransparentWindow->setChecked(true);
}

void TformMain::mDecTransparencyClick()
{
    AlphaValue = decreasedTransparency(AlphaValue);
    SetTransparentWindow(true);
    WriteOption(AlphaBlendValueKey, AlphaValue);
    mTransparentWindow->setChecked(true);
}

// An unknown name leaves the marks as they are, such as the thumbnails default from CreateMenu. A
// known one checks exactly its item and unchecks the other three, as the four items form no action
// group.
void TformMain::MarkFilesViewStyle(const QString& name)
{
    const std::pair<const char*, QAction*> items[] = {
        {"vsList", mvsList}, {"vsIcon", mvsIcons}, {"vsThumbnails", mvsThumbnails}, {"vsReport", mvsReport}};
    if (std::none_of(std::begin(items), std::end(items), [&](const auto& item) { return name == QLatin1String(item.first); }))
        return;
    for (const auto& [styleName, item] : items)
        item->setChecked(name == QLatin1String(styleName));
}

void TformMain::CreateFileList()
{
    // Each new list starts hidden with the current margin. Its presses start a window drag, and
    // LayoutContent gives it the inner rectangle.
    FileList = new FileListView(this);
    FileList->setObjectName(QStringLiteral("JamFileList"));
    FileList->setContentMargin(S.ContentMargin);
    FileList->hide();
    connect(FileList, &FileListView::pressed, this, [this] { JamFileListMouseDown(); });
    LayoutContent();
}

void TformMain::ShowFileList()
{
    imgImage->hide();
    RichViewEdit->hide();
    SetWindowUpdateLock(this, true);
    if (FileList) {
        FileList->hide();
        // The cover is taken back to the window first, or it would be deleted along with the old
        // list, its parent.
        imgCover->setParent(this);
        // Later, as a handler of the old list may still be on the stack.
        FileList->deleteLater();
    }
    CreateFileList();
    SetWindowUpdateLock(this, false);

    // ApplyStyleFirst chooses whether the style is set before or after the files are added; it
    // holds only for the next list and is then cleared.
    if (S.ApplyStyleFirst)
        ApplyFilesViewStyle();
    FileList->addFiles(S.DroppedFiles);
    if (!S.ApplyStyleFirst)
        ApplyFilesViewStyle();
    S.ApplyStyleFirst = false;
    if (mvsList->isChecked()) {
        SetWindowUpdateLock(this, true);
        // In the list style the single column is sized to the longest dropped path's file name.
        SetListColumnWidth(S.LongestDroppedPath);
        SetWindowUpdateLock(this, false);
    }
    FileList->show();
    FileList->raise();
    // Report columns are fitted once the list is shown.
    if (mvsReport->isChecked())
        FileList->fitColumnsToContents();
    // The cover is laid over the whole list above it, then the indicators are raised above the
    // cover.
    imgCover->setParent(FileList);
    imgCover->setGeometry(FileList->rect());
    imgCover->show();
    imgCover->raise();
    RaiseIndicators();
}

// Icons and thumbnails share the icon style; thumbnails also turns on extra-large icons and
// thumbnail pictures. Each known mark sets its whole style for a new list.
void TformMain::ApplyFilesViewStyle()
{
    if (mvsList->isChecked()) {
        FileList->setViewStyle(FileListView::Style::List);
    } else if (mvsIcons->isChecked()) {
        FileList->setViewStyle(FileListView::Style::Icon);
        FileList->setExtraLargeIcons(false);
        FileList->setThumbnails(false);
    } else if (mvsThumbnails->isChecked()) {
        FileList->setViewStyle(FileListView::Style::Icon);
        FileList->setExtraLargeIcons(true);
        FileList->setThumbnails(true);
    } else if (mvsReport->isChecked()) {
        FileList->setViewStyle(FileListView::Style::Report);
    }
}

void TformMain::ApplyFilesViewStyleCommand(const QString& name)
{
    // The mark goes first, as the branches below read the checked item; the name is stored even
    // when no list exists yet.
    MarkFilesViewStyle(name);
    WriteOption(FilesViewStyleKey, name);
    if (FileList) {
        // Each command changes only its own part of the list's looks; the next file
        // list gets the whole marked style (ApplyFilesViewStyle).
        SetWindowUpdateLock(this, true);
        if (mvsList->isChecked()) {
            FileList->setViewStyle(FileListView::Style::List);
            SetListColumnWidth(S.LongestDroppedPath);
        } else if (mvsIcons->isChecked()) {
            FileList->setViewStyle(FileListView::Style::Icon);
        } else if (mvsThumbnails->isChecked()) {
            FileList->setThumbnails(true);
        } else if (mvsReport->isChecked()) {
            FileList->setViewStyle(FileListView::Style::Report);
            AutoSizeReportColumns();
        }
        SetWindowUpdateLock(this, false);
    }
    UpdateNotFitIndicator();
}

void TformMain::mvsListClick() { ApplyFilesViewStyleCommand(QStringLiteral("vsList")); }
void TformMain::mvsIconsClick() { ApplyFilesViewStyleCommand(QStringLiteral("vsIcon")); }
void TformMain::mvsThumbnailsClick() { ApplyFilesViewStyleCommand(QStringLiteral("vsThumbnails")); }
void TformMain::mvsReportClick() { ApplyFilesViewStyleCommand(QStringLiteral("vsReport")); }

void TformMain::SetListColumnWidth(const QString& path)
{
    // Only the part after the last "/" is measured: "/home/a/notes.txt" gives the width of
    // "notes.txt" plus 92 pixels.
    FileList->setFirstColumnWidth(FileList->textWidth(path.section(u'/', -1)) + listColumnExtra);
}

void TformMain::AutoSizeReportColumns()
{
    // The columns are fitted directly: sending the list's keyboard shortcut for it
    // would reach whichever window has the focus, possibly another program's.
    if (FileList && FileList->isVisible() && S.ClipType == 1 && mvsReport->isChecked())
        FileList->fitColumnsToContents();
}

void TformMain::UpdateNotFitIndicator()
{
    // A hidden or empty file list counts as fitting; ClipType values other than 0, 1 and 2 leave
    // the sign as it is.
    bool fits = true;
    switch (S.ClipType) {
    case 0:
        fits = imgImage->pictureFits();
        break;
    case 1:
        if (FileList && FileList->isVisible() && FileList->count() > 0) {
            const QSize area = FileList->itemArea();
            if (FileList->viewStyle() == FileListView::Style::List) {
                // The list style checks each row's label end against the area's width and stops at
                // the first row that overflows.
                for (int row = 0; row < FileList->count() && fits; ++row)
                    fits = FileList->labelLeft(row) + FileList->textWidth(FileList->caption(row)) + 1 <= area.width();
            } else {
                // Other styles check only the last item, whose bounds lie furthest out.
                const QRect last = FileList->itemBounds(FileList->count() - 1);
                // QRect's right and bottom are inclusive, hence the +1. The bottom may overrun by
                // 2 pixels: with an area height of 200 and a last bottom of 201, 201 + 1 - 2 = 200
                // still fits.
                fits = last.right() + 1 <= area.width() && last.bottom() + 1 - 2 <= area.height();
            }
        }
        break;
    case 2:
        fits = RichViewEdit->showsWholeDocument() && RichViewEdit->height() >= RichViewEdit->documentHeight();
        break;
    default:
        return;
    }
    imgNotFit->setVisible(!fits);
}

void TformMain::SetWindowUpdateLock(QWidget* form, bool on)
{
    // A null widget is ignored; locking turns its updates off and unlocking back on.
    if (form)
        form->setUpdatesEnabled(!on);
}

QStringList TformMain::ShownFilePaths() const
{
    // Before the first file list exists, the dropped files stand for what is shown.
    return FileList ? FileList->paths() : S.DroppedFiles;
}

QString TformMain::LongerText(const QString& first, const QString& second)
{
    // Equal lengths give the second text.
    return second.size() < first.size() ? first : second;
}

void TformMain::ShowPictureView()
{
    imgImage->show();
    if (FileList)
        FileList->hide();
    RichViewEdit->hide();
    // The transparent panel is hidden in both the picture and the text view.
    JvTransparentPanel->hide();
}

void TformMain::ShowTextView()
{
    imgImage->hide();
    if (FileList)
        FileList->hide();
    RichViewEdit->show();
    JvTransparentPanel->hide();
}
