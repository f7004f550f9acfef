// The image-editor toolbar of the picture page: a button per image program dropped
// on it, kept in the settings file; the drop panel that starts the graphics helper;
// the notice that tells the helper about each change; and the states of the list's
// pop-up menu.
#include "history-browser/pictureclipspage.h"

#include "common/imageeditors.h"
#include "common/serialworker.h"
#include "common/vostrelcommon.h"
#include "history-browser/imageeditortoolbar.h"
#include "history-browser/orbekstate.h"
#include "history-browser/pagemenuitem.h"
#include "history-browser/pictureclipmodel.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ini/inifile.h"
#include "platform/messaging/messaging.h"
#include "platform/processes/processes.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QToolButton>
#include <QUrl>

namespace {

// Every editor button carries these properties: its hint (display name, "|", program), the tag
// that tells it apart from other widgets in the layout, and the index of its picture in
// ilImageEditors and ilImageEditorsDisabled. The index is set only when the hint is not empty.
const char* const HintProperty = "Hint";
const char* const TagProperty = "Tag";
const char* const ImageIndexProperty = "ImageIndex";

// A button's name is this prefix plus imageEditorButtonCount_. This file's code only raises that
// count, so a name is not used twice after a removal.
const QString EditorButtonName = QStringLiteral("btnImageEditor");
const QString RemoveQuestion = QStringLiteral("Do you really want to remove the Image Editor button:\r\n\r\n");
const QString ClickMe = QStringLiteral("Click me!");
const QColor HoverColour(128, 0, 0);  // maroon

// The helper answers at once; this only bounds a wedged one.
constexpr int NoticeTimeoutMs = 2000;

// The program's small icon: a desktop entry's own, else the desktop's icon for the
// file; an empty one when there is none (a program that has since gone).
QPixmap ProgramIcon(const QString& program)
{
    // An absolute icon path in a desktop entry is loaded as a file; any other value is looked up
    // as a theme icon name. An executable, or an entry whose icon is missing or fails to load,
    // falls back to the desktop's icon for the file itself.
    const ImageEditorProgram editor = ImageEditorProgram::of(program);
    QIcon icon;
    if (editor.kind == ImageEditorProgram::Kind::DesktopEntry && !editor.entry.icon.isEmpty()) {
        icon = QFileInfo(editor.entry.icon).isAbsolute() ? QIcon(editor.entry.icon)
                                                          : QIcon::fromTheme(editor.entry.icon);
    }
    if (icon.isNull() && editor.kind != ImageEditorProgram::Kind::None)
        icon = QFileIconProvider().icon(QFileInfo(program));
    // The result is always a 16 by 16 pixmap, transparent where nothing is painted, so every
    // picture in the lists has the same size.
    QPixmap pixmap(ImageEditorIconSize, ImageEditorIconSize);
    pixmap.fill(Qt::transparent);
    if (!icon.isNull()) {
        QPainter painter(&pixmap);
        icon.paint(&painter, pixmap.rect());
    }
    return pixmap;
}

// The system's grey-text colour.
QColor DropAreaTextColour()
{
    return QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
}

QString ButtonHint(const QToolButton* button)
{
    return button->property(HintProperty).toString();
}

// Starts the graphics helper, or says why it cannot be started.
void StartHelperOrTellWhyNot(const QString& program)
{
    // The file's existence is checked first so that this case gets its own message;
    // StartOurProgram reports any other failure through the callback, with its reason.
    if (!QFileInfo::exists(program)) {
        platform::showError(QStringLiteral("The graphics program helper file does not exist:\r\n\r\n") + program
                            + QStringLiteral("\r\n\r\nPlease re-download or re-install Vostrel."));
        return;
    }
    VostrelCommon::StartOurProgram(program, {}, [program](const QString& why) {
        platform::showError(QStringLiteral("The graphics program helper:\r\n\r\n") + program
                            + QStringLiteral("\r\n\r\ncould not be started:\r\n\r\n") + why);
    });
}

}  // namespace

void PictureClipsPage::CreateImageEditorMenu()
{
    // The page reaches the helper only through these two members, which get their actions here.
    // The writer is the single worker that runs both the settings rewrite and the helper notice;
    // see NotifyGraphicsHelper for why they share it.
    GraphicsHelperRunning = [] { return VostrelCommon::IsProcessRunning(ImageEditors::HelperProgram); };
    StartGraphicsHelper = StartHelperOrTellWhyNot;
    imageEditorsWriter_ = std::make_unique<SerialWorker>();
    // The panel's text starts grey, the same look ShowDropAreaHover(false) gives back.
    QPalette palette = pnlImageEditors->palette();
    palette.setColor(QPalette::WindowText, DropAreaTextColour());
    pnlImageEditors->setPalette(palette);
    // This is the pop-up menu of an editor button; its one item removes the button that was
    // right-clicked.
    advpmnImageEditorButtons = new QMenu(this);
    advpmnImageEditorButtons->setObjectName(QStringLiteral("advpmnImageEditorButtons"));
    mRemoveThisImageEditorButton =
        AddPageMenuItem(advpmnImageEditorButtons, "mRemoveThisImageEditorButton",
                        QStringLiteral("Remove this Image-Editor button..."), QString());
    connect(mRemoveThisImageEditorButton, &QAction::triggered, this,
            &PictureClipsPage::mRemoveThisImageEditorButtonClick);
}

void PictureClipsPage::DoAddImageEditorButton(const QString& value)
{
    // The count rises before the name is built, so the first button is named "btnImageEditor1".
    ++imageEditorButtonCount_;
    auto* button = new QToolButton(W7ToolBarImageClips);
    button->setObjectName(EditorButtonName + QString::number(imageEditorButtonCount_));
    button->setProperty(TagProperty, ImageEditorButtonTag);
    button->setFixedWidth(ImageEditorButtonWidth);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setIconSize(QSize(ImageEditorIconSize, ImageEditorIconSize));
    button->setContextMenuPolicy(Qt::CustomContextMenu);

    // The value may be a stored hint or a bare path. With an empty hint no picture is appended and
    // ImageIndex stays unset, so the button never gets an icon.
    const QString hint = StoredImageEditorHint(value);
    button->setProperty(HintProperty, hint);
    button->setToolTip(ImageEditorToolTip(hint));
    if (!hint.isEmpty()) {
        // Only the colour list grows here. Until DoBuildGreyImageList runs, the grey list is
        // short, so a disabled new button gets an empty icon. The drop handler calls that rebuild
        // after adding buttons. The index is the new last entry: the third picture gets index 2.
        ilImageEditors.append(ProgramIcon(ImageEditors::StoredProgram(hint)));
        button->setProperty(ImageIndexProperty, int(ilImageEditors.size() - 1));
    }
    // The buttons stand left of the drop panel, in the order they were made.
    imageEditorsLayout_->insertWidget(imageEditorsLayout_->indexOf(pnlImageEditors), button, 0, Qt::AlignTop);
    // The same rule as DoUpdateImageEditorButtons: a button works only on exactly one selected
    // clip.
    button->setEnabled(SelectedCount() == 1);
    SetImageEditorButtonIcon(button);

    // The lambdas capture the button itself. Qt drops these connections when the button is
    // deleted.
    connect(button, &QToolButton::clicked, this, [this, button] { ImageEditorButtonClick(button); });
    connect(button, &QWidget::customContextMenuRequested, this,
            [this, button](const QPoint& position) { ImageEditorButtonContextPopup(button, position); });
}

// The layout is walked in order, so the list runs left to right, which is also the order
// SaveImageEditors stores. Items without a widget, and tool buttons without the tag, are skipped.
QList<QToolButton*> PictureClipsPage::ImageEditorButtons() const
{
    QList<QToolButton*> buttons;
    for (int index = 0; index < imageEditorsLayout_->count(); ++index) {
        auto* button = qobject_cast<QToolButton*>(imageEditorsLayout_->itemAt(index)->widget());
        if (button && button->property(TagProperty).toInt() == ImageEditorButtonTag)
            buttons.append(button);
    }
    return buttons;
}

void PictureClipsPage::SetImageEditorButtonIcon(QToolButton* button)
{
    // A button without ImageIndex keeps its icon. An index beyond the chosen list gives an empty
    // icon.
    const QVariant index = button->property(ImageIndexProperty);
    if (!index.isValid())
        return;
    // An enabled button shows its colour picture and a disabled one its grey picture, both at the
    // same index.
    const QList<QPixmap>& icons = button->isEnabled() ? ilImageEditors : ilImageEditorsDisabled;
    const int at = index.toInt();
    QIcon icon;
    if (at >= 0 && at < icons.size()) {
        // The list's picture for either state, so the style adds no look of its own.
        icon.addPixmap(icons[at], QIcon::Normal);
        icon.addPixmap(icons[at], QIcon::Disabled);
    }
    button->setIcon(icon);
}

void PictureClipsPage::DoBuildGreyImageList()
{
    // The grey list is rebuilt whole, index for index, from the colour list. Every button's icon
    // is then set again, since its picture may only now exist.
    ilImageEditorsDisabled.clear();
    for (const QPixmap& icon : std::as_const(ilImageEditors))
        ilImageEditorsDisabled.append(QPixmap::fromImage(GreyImageEditorIcon(icon.toImage())));
    for (QToolButton* button : ImageEditorButtons())
        SetImageEditorButtonIcon(button);
}

void PictureClipsPage::DoUpdateImageEditorButtons()
{
    // No button has been made yet, so there is nothing to update.
    if (imageEditorButtonCount_ == 0)
        return;
    const bool one = SelectedCount() == 1;
    for (QToolButton* button : ImageEditorButtons()) {
        button->setEnabled(one);
        SetImageEditorButtonIcon(button);
    }
}

void PictureClipsPage::SaveImageEditors()
{
    // The hints are taken in layout order; a hint's position becomes its key in the section. The
    // worker lambda captures copies of the file name and hints. An empty failure text means the
    // file was written.
    QStringList hints;
    for (const QToolButton* button : ImageEditorButtons())
        hints.append(ButtonHint(button));
    const QString file = S->SettingsFile;
    imageEditorsWriter_->run<QString>(
        this, [file, hints] { return SaveImageEditorsSection(file, hints); },
        [file](const QString& failure) {
            if (!failure.isEmpty())
                platform::tellUnwrittenSettings(file, failure);
        });
}

void PictureClipsPage::NotifyGraphicsHelper()
{
    // After the section's rewrite, beside the window: the helper may be slow to answer.
    imageEditorsWriter_->run([] {
        // The helper is found by its window class. When it is not running, nothing is sent. The
        // wait for its answer is bounded by NoticeTimeoutMs.
        const platform::WindowEndpoint helper = platform::findWindow(ImageEditors::HelperWindowClass);
        if (helper.isNull())
            return;
        platform::sendMessage(helper,
                              {ImageEditors::WM_IMAGEEDITORSCHANGED, ImageEditors::NoticeParameter,
                               ImageEditors::NoticeParameter, {}},
                              NoticeTimeoutMs);
    });
}

void PictureClipsPage::ShowDropAreaHover(bool hover)
{
    QPalette palette = pnlImageEditors->palette();
    QFont font = pnlImageEditors->font();
    font.setBold(hover);
    // Hovering always makes the text bold and maroon. The "Click me!" text, raised frame and
    // pointing cursor appear only while the helper is not running, because only then does a click
    // start it.
    const bool invite = hover && !GraphicsHelperRunning();
    pnlImageEditors->setText(invite ? ClickMe : S->ImageEditorsCaption);
    pnlImageEditors->setFrameStyle(invite ? QFrame::Panel | QFrame::Raised : QFrame::NoFrame);
    pnlImageEditors->setCursor(invite ? Qt::PointingHandCursor : Qt::ArrowCursor);
    palette.setColor(QPalette::WindowText, hover ? HoverColour : DropAreaTextColour());
    pnlImageEditors->setPalette(palette);
    pnlImageEditors->setFont(font);
}

void PictureClipsPage::DropFileTargetImageEditorsDragOver(QDragMoveEvent* event)
{
    // A drag is taken only when its source offers a link or a copy and carries URLs; anything else
    // is ignored, so no drop follows.
    const std::optional<Qt::DropAction> action = ImageEditorDropAction(event->possibleActions());
    if (!action || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    // DragEnter and DragMove both reach this handler. The hover look is set on DragEnter alone, so
    // the process test runs once per drag, not on every move.
    event->setDropAction(*action);
    event->accept();
    // The helper's test looks at every process: once when the drag comes in.
    if (event->type() == QEvent::DragEnter)
        ShowDropAreaHover(true);
}

void PictureClipsPage::DropFileTargetImageEditorsLeave()
{
    ShowDropAreaHover(false);
}

void PictureClipsPage::DropFileTargetImageEditorsDrop(QDropEvent* event)
{
    // The panel's normal look is restored before anything else, whether or not the drop is taken.
    ShowDropAreaHover(false);
    const std::optional<Qt::DropAction> action = ImageEditorDropAction(event->possibleActions());
    if (!action) {
        event->ignore();
        return;
    }
    event->setDropAction(*action);
    event->accept();
    // Each local file becomes a button in URL order. A file that ImageEditorHintOf refuses is
    // skipped without a message. The section is still rewritten and the helper still notified when
    // no button was added.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        if (const std::optional<QString> hint = ImageEditorHintOf(url.toLocalFile()))
            DoAddImageEditorButton(*hint);
    }
    // The grey list must exist before the button states and icons are set; otherwise a disabled
    // new button would keep its empty icon.
    DoBuildGreyImageList();
    DoUpdateImageEditorButtons();
    SaveImageEditors();
    NotifyGraphicsHelper();
}

void PictureClipsPage::pnlImageEditorsMouseEnter()
{
    ShowDropAreaHover(true);
}

void PictureClipsPage::pnlImageEditorsMouseLeave()
{
    ShowDropAreaHover(false);
}

void PictureClipsPage::pnlImageEditorsClick()
{
    // A click does something only while the invitation is shown, that is, while the helper is not
    // running.
    if (GraphicsHelperRunning())
        return;
    StartGraphicsHelperProgram();
}

void PictureClipsPage::StartGraphicsHelperProgram()
{
    // The helper's path is the program folder plus the platform's file name for the helper
    // program.
    StartGraphicsHelper(S->ProgramFolder + platform::programFileName(ImageEditors::HelperProgram));
}

void PictureClipsPage::ImageEditorButtonClick(QToolButton* button)
{
    // Nothing happens without exactly one selected clip, without an opener set, or when the hint
    // gives no program.
    if (SelectedCount() != 1 || !OpenClipInExternalProgram)
        return;
    const QString program = ImageEditors::StoredProgram(ButtonHint(button));
    if (program.isEmpty())
        return;
    OpenClipInExternalProgram(SelectedPath(), program);
}

void PictureClipsPage::ImageEditorButtonContextPopup(QToolButton* button, const QPoint& position)
{
    // The button is remembered so that the menu's remove item knows which button it acts on. The
    // menu opens at the click point, mapped to screen coordinates.
    rememberedEditorButton_ = button;
    advpmnImageEditorButtons->popup(button->mapToGlobal(position));
}

void PictureClipsPage::mRemoveThisImageEditorButtonClick()
{
    // This is null before any pop-up and after a removal; a Cancel leaves it set.
    QToolButton* const button = rememberedEditorButton_;
    if (!button)
        return;
    if (platform::showMessage(platform::DialogKind::Confirmation, RemoveQuestion + ImageEditorToolTip(ButtonHint(button)),
                              {platform::DialogButton::Yes, platform::DialogButton::Cancel})
        != platform::DialogButton::Yes)
        return;
    rememberedEditorButton_ = nullptr;
    // The buttons right of it and the drop panel close up.
    imageEditorsLayout_->removeWidget(button);
    delete button;
    SaveImageEditors();
    DoBuildGreyImageList();
    NotifyGraphicsHelper();
}

void PictureClipsPage::DoAdvpmnPicturesPopup()
{
    // Copying, opening in the editor and zooming need exactly one selected clip; deleting needs at
    // least one; clearing needs any clip in the list.
    const int selected = SelectedCount();
    for (QAction* item : {mCopyPictureClip, mCopyPictureClipMinimize, mOpenindefImageEditor, mZoomPreviewHere})
        item->setEnabled(selected == 1);
    mDeleteSelectedImageClips->setEnabled(selected > 0);
    mClearImageClips->setEnabled(ImageClips->rowCount() > 0);
}
