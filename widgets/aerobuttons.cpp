/*
 * Implements a speed button that draws itself either with a classic frame or through the current
 * QStyle, with a glyph and caption painted on top, and that can be bound to a QAction. The mouse
 * handlers move FState between up, down and exclusive as a press is dragged in and out, and on
 * release toggle FDown for buttons in a group. Buttons with the same non-zero group index under
 * one parent are kept in step by NotifyGroup, which calls ButtonPressed on each direct sibling
 * button so the others come up. TAeroSpeedButtonActionLink follows the action's changed signal and
 * copies its text, enabled state, tool tip, visibility, check state and icon onto the button.
 */
#include "widgets/aerobuttons.h"

#include "widgets/visualstyles.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOption>
#include <qdrawutil.h>

namespace {

// Face and highlight in a checkerboard: the look of a button held down as a toggle.
QBrush DitherBrush(const QPalette& palette)
{
    // An 8 x 8 tile alternating pixel by pixel: (x + y) % 2 puts face at (0, 0) and highlight at
    // (1, 0) and (0, 1).
    QImage pattern(8, 8, QImage::Format_RGB32);
    const QRgb face = ButtonFaceColor(palette).rgb();
    const QRgb highlight = ButtonHighlightColor(palette).rgb();
    for (int y = 0; y < pattern.height(); ++y) {
        for (int x = 0; x < pattern.width(); ++x)
            pattern.setPixel(x, y, (x + y) % 2 ? highlight : face);
    }
    return QBrush(pattern);
}

// The style's element state: disabled, pressed, hot or normal.
void SetElementState(QStyleOption& option, bool enabled, bool pressed, bool hot)
{
    // All the bits this sets are cleared first, so whatever initFrom put there does not survive; a
    // disabled button ends with none of them.
    option.state &= ~(QStyle::State_Enabled | QStyle::State_Sunken | QStyle::State_On | QStyle::State_Raised
                      | QStyle::State_MouseOver);
    if (!enabled)
        return;
    option.state |= QStyle::State_Enabled;
    if (pressed)
        option.state |= QStyle::State_Sunken;
    else
        option.state |= QStyle::State_Raised;
    if (hot)
        option.state |= QStyle::State_MouseOver;
}

}  // namespace

// FChecked starts at the action's current check state, so the first changed signal toggles the
// button only if the check really changed.
TAeroSpeedButtonActionLink::TAeroSpeedButtonActionLink(TAeroSpeedButton* client, QAction* action)
    : FClient(client), FAction(action), FChecked(action->isChecked())
{
    connect(action, &QAction::changed, this, &TAeroSpeedButtonActionLink::ActionChanged);
}

bool TAeroSpeedButtonActionLink::IsCheckedLinked() const
{
    // The action's check moves the button only when the action is checkable, the button is in a
    // group that allows all up, and the last known check still matches the button's down state.
    return FAction && FAction->isCheckable() && FClient->GroupIndex() != 0 && FClient->AllowAllUp()
           && FChecked == FClient->Down();
}

void TAeroSpeedButtonActionLink::ActionChanged()
{
    // changed fires for any change of the action; the down state is touched only when the check
    // differs, but every property is copied again below.
    const bool checked = FAction->isChecked();
    if (checked != FChecked) {
        if (IsCheckedLinked())
            FClient->SetDown(checked);
        FChecked = checked;
    }
    FClient->ActionChange(false);
}

TAeroSpeedButton::TAeroSpeedButton(QWidget* parent) : QWidget(parent), FGlyph(std::make_unique<TButtonGlyph>())
{
    // Any change to the glyph schedules a repaint.
    FGlyph->OnChange = [this] { update(); };
    setGeometry(0, 0, 22, 23);
    // Hover tracking and the hot state follow every move, not only moves with a
    // button held.
    setMouseTracking(true);
}

TAeroSpeedButton::~TAeroSpeedButton() = default;

void TAeroSpeedButton::Loaded()
{
    FGlyph->BuildStateImage(isEnabled() ? TButtonState::bsUp : TButtonState::bsDisabled, palette());
}

void TAeroSpeedButton::SetGroupIndex(int groupIndex)
{
    if (groupIndex == FGroupIndex)
        return;
    FGroupIndex = groupIndex;
    NotifyGroup();
}

void TAeroSpeedButton::SetDown(bool down)
{
    // A button outside any group (index 0) can never be held down, so a request to put it down is
    // treated as a request to put it up.
    if (FGroupIndex == 0)
        down = false;
    // In a group that does not allow all up, a held-down button cannot be raised here; it comes up
    // only when another button of the group goes down.
    if (down == FDown || (FDown && !FAllowAllUp))
        return;
    FDown = down;
    if (down) {
        if (FState == TButtonState::bsUp)
            update();
        FState = TButtonState::bsExclusive;
        // The siblings are told after FDown is set, so ButtonPressed sees this button as down and
        // raises theirs.
        NotifyGroup();
    } else {
        FState = TButtonState::bsUp;
        repaint();
    }
}

void TAeroSpeedButton::SetAllowAllUp(bool allowAllUp)
{
    if (allowAllUp == FAllowAllUp)
        return;
    FAllowAllUp = allowAllUp;
    NotifyGroup();
}

void TAeroSpeedButton::SetLayout(TButtonLayout layout)
{
    if (layout == FLayout)
        return;
    FLayout = layout;
    update();
}

void TAeroSpeedButton::SetSpacing(int spacing)
{
    if (spacing == FSpacing)
        return;
    FSpacing = spacing;
    update();
}

void TAeroSpeedButton::SetMargin(int margin)
{
    // -1 is accepted; anything below it is ignored.
    if (margin == FMargin || margin < -1)
        return;
    FMargin = margin;
    update();
}

void TAeroSpeedButton::SetTransparent(bool transparent)
{
    if (transparent == FTransparent)
        return;
    FTransparent = transparent;
    // An opaque button paints its whole area, so Qt need not clear its background; a transparent
    // one lets the parent show through.
    setAttribute(Qt::WA_OpaquePaintEvent, !transparent);
    update();
}

void TAeroSpeedButton::SetFlat(bool flat)
{
    if (flat == FFlat)
        return;
    FFlat = flat;
    update();
}

void TAeroSpeedButton::SetCaption(const QString& caption)
{
    if (caption == FCaption)
        return;
    FCaption = caption;
    UpdateMnemonic();
    update();
}

void TAeroSpeedButton::SetGlyph(const QImage& glyph)
{
    FGlyph->SetGlyph(glyph);
    update();
}

void TAeroSpeedButton::SetNumGlyphs(int count)
{
    if (count == 0)
        return;
    // Counts above 4 are clamped to 4 and a count of 0 is ignored.
    FGlyph->SetNumGlyphs(qMin(count, 4));
    update();
}

QAction* TAeroSpeedButton::Action() const
{
    return FActionLink ? FActionLink->Action() : nullptr;
}

void TAeroSpeedButton::SetAction(QAction* action)
{
    // The old link goes first, so the button stops following its previous action; a null action
    // just unbinds it.
    FActionLink.reset();
    if (!action)
        return;
    FActionLink = std::make_unique<TAeroSpeedButtonActionLink>(this, action);
    ActionChange(true);
}

void TAeroSpeedButton::Click()
{
    // OnClick takes precedence; the action is triggered only when no OnClick is set.
    if (OnClick)
        OnClick();
    else if (QAction* action = Action())
        action->trigger();
}

bool TAeroSpeedButton::IsInside(const QPoint& position) const
{
    return position.x() >= 0 && position.x() < width() && position.y() >= 0 && position.y() <= height();
}

int TAeroSpeedButton::TextFlags() const
{
    // The text aligns with the layout direction, and mnemonics are underlined only when the style
    // asks for it.
    const int direction = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    const bool showMnemonics = style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this);
    return direction | (showMnemonics ? Qt::TextShowMnemonic : Qt::TextHideMnemonic);
}

void TAeroSpeedButton::paintEvent(QPaintEvent*)
{
    // The state is settled at paint time: a disabled button is drawn disabled and stops tracking a
    // drag, and on re-enabling it returns to exclusive if it is held down in a group, otherwise to
    // up.
    if (!isEnabled()) {
        FState = TButtonState::bsDisabled;
        FDragging = false;
    } else if (FState == TButtonState::bsDisabled) {
        FState = FDown && FGroupIndex != 0 ? TButtonState::bsExclusive : TButtonState::bsUp;
    }
    QPainter painter(this);
    painter.setFont(font());
    QPoint pressOffset(0, 0);
    // Both paths draw the frame, return the rectangle left for glyph and caption, and set the
    // shift for a pressed look.
    const QRect paintRect =
        UsesVisualStyles(*this) ? PaintStyledElement(painter, pressOffset) : PaintClassicFrame(painter, pressOffset);
    FGlyph->Draw(painter, *this, paintRect, pressOffset, FCaption, FLayout, FMargin, FSpacing, FState, FTransparent,
                 TextFlags());
}

QRect TAeroSpeedButton::PaintClassicFrame(QPainter& painter, QPoint& pressOffset)
{
    const bool pressed = IsPressed(FState);
    const QBrush face(ButtonFaceColor(palette()));
    QRect paintRect = rect();
    if (FFlat) {
        // A flat button shows a frame only while pressed or while the mouse is over it and it is
        // enabled; otherwise only the face is filled, and nothing at all when transparent.
        if (pressed || (FMouseInControl && isEnabled()))
            qDrawShadePanel(&painter, paintRect, palette(), pressed, 1, FTransparent ? nullptr : &face);
        else if (!FTransparent)
            painter.fillRect(paintRect, face);
        // The content rectangle is inset by the frame's width: 1 pixel for a flat panel, 2 for a
        // full button.
        paintRect.adjust(1, 1, -1, -1);
    } else {
        qDrawWinButton(&painter, paintRect, palette(), pressed, &face);
        paintRect.adjust(2, 2, -2, -2);
    }
    if (pressed) {
        // A button held down as a toggle gets the checkerboard fill, except a flat one while
        // hovered.
        if (FState == TButtonState::bsExclusive && (!FFlat || !FMouseInControl))
            painter.fillRect(paintRect, DitherBrush(palette()));
        // Pressed content is shifted one pixel right and down.
        pressOffset = QPoint(1, 1);
    }
    return paintRect;
}

QRect TAeroSpeedButton::PaintStyledElement(QPainter& painter, QPoint& pressOffset)
{
    if (!FTransparent)
        painter.fillRect(rect(), palette().window());
    const bool pressed = IsPressed(FState);
    QStyle* style = this->style();
    QRect content;
    if (FFlat) {
        QStyleOptionToolButton option;
        option.initFrom(this);
        SetElementState(option, isEnabled(), pressed, FMouseInControl);
        // AutoRaise makes the style draw a flat tool button that rises only under the mouse.
        option.state |= QStyle::State_AutoRaise;
        option.subControls = QStyle::SC_ToolButton;
        option.activeSubControls = pressed ? QStyle::SC_ToolButton : QStyle::SC_None;
        option.toolButtonStyle = Qt::ToolButtonIconOnly;
        style->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, this);
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
        // The content is the tool button's area less the style's default frame width on every
        // side.
        content = style->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, this)
                      .adjusted(frame, frame, -frame, -frame);
    } else {
        QStyleOptionButton option;
        option.initFrom(this);
        SetElementState(option, isEnabled(), pressed, FMouseInControl);
        style->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
        content = style->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    }
    // Under a style, pressed content shifts only one pixel to the right, and only while enabled.
    pressOffset = pressed && isEnabled() ? QPoint(1, 0) : QPoint(0, 0);
    return content;
}

void TAeroSpeedButton::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(event->button(), event->modifiers(), event->position().toPoint());
    // The mouse-down callback sees every button, but only an enabled left press changes the state.
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    // A button already held down keeps its exclusive look during the press.
    if (!FDown) {
        FState = TButtonState::bsDown;
        update();
    }
    FDragging = true;
}

void TAeroSpeedButton::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(event->modifiers(), event->position().toPoint());
    if (FDragging) {
        // While dragging: a held-down button stays exclusive, otherwise the pointer inside shows
        // down and outside shows up; e.g. leaving an unheld button mid-drag changes bsDown to
        // bsUp.
        TButtonState state = TButtonState::bsUp;
        if (FDown)
            state = TButtonState::bsExclusive;
        else if (IsInside(event->position().toPoint()))
            state = TButtonState::bsDown;
        if (state != FState) {
            FState = state;
            update();
        }
    } else if (!FMouseInControl) {
        // Without a drag, hover is checked on each move until the button counts as hot.
        TrackHover();
    }
}

void TAeroSpeedButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (OnMouseUp)
        OnMouseUp(event->button(), event->modifiers(), event->position().toPoint());
    if (!FDragging)
        return;
    FDragging = false;
    const bool clicked = IsInside(event->position().toPoint());
    // An ungrouped button always comes up; a grouped one toggles when released inside, and returns
    // to its exclusive look when released outside while held down.
    if (FGroupIndex == 0) {
        FState = TButtonState::bsUp;
        FMouseInControl = false;
        if (clicked)
            update();
    } else if (clicked) {
        SetDown(!FDown);
        if (FDown)
            repaint();
    } else if (FDown) {
        FState = TButtonState::bsExclusive;
        repaint();
    }
    // Click comes after the state is settled, so a handler sees the new Down().
    if (clicked)
        Click();
    TrackHover();
}

void TAeroSpeedButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt hands the second press of a double click to the press handling.
    QWidget::mouseDoubleClickEvent(event);
    // The double-click callback runs only for a button that is held down.
    if (event->button() == Qt::LeftButton && FDown && OnDblClick)
        OnDblClick();
}

void TAeroSpeedButton::TrackHover()
{
    // Only flat, enabled buttons track hover here.
    if (!FFlat || !isEnabled())
        return;
    FMouseInControl = QApplication::widgetAt(QCursor::pos()) != this;
    // The enter and leave handling below settles the hot state from there.
    if (FMouseInControl)
        MouseLeft();
    else
        MouseEntered();
}

void TAeroSpeedButton::enterEvent(QEnterEvent*)
{
    MouseEntered();
}

void TAeroSpeedButton::leaveEvent(QEvent*)
{
    MouseLeft();
}

void TAeroSpeedButton::MouseEntered()
{
    if (OnMouseEnter)
        OnMouseEnter();
    // Entering makes a flat button hot only if it is enabled, not hot already and no widget holds
    // the mouse grab; under visual styles it always does.
    const bool needed = FFlat && !FMouseInControl && isEnabled() && !QWidget::mouseGrabber();
    if (needed || UsesVisualStyles(*this)) {
        FMouseInControl = true;
        if (isEnabled())
            repaint();
    }
}

void TAeroSpeedButton::MouseLeft()
{
    if (OnMouseLeave)
        OnMouseLeave();
    // A flat button stays hot while a drag is under way, except under visual styles.
    const bool needed = FFlat && FMouseInControl && isEnabled() && !FDragging;
    if (needed || UsesVisualStyles(*this)) {
        FMouseInControl = false;
        if (isEnabled())
            repaint();
    }
}

void TAeroSpeedButton::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::EnabledChange:
        // The glyph's image is rebuilt for the up or disabled state to match the new enabled
        // state.
        FGlyph->BuildStateImage(isEnabled() ? TButtonState::bsUp : TButtonState::bsDisabled, palette());
        TrackHover();
        update();
        break;
    case QEvent::FontChange:
    case QEvent::LayoutDirectionChange:
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

bool TAeroSpeedButton::event(QEvent* event)
{
    // The application's palette reaches the button as a change of its own palette.
    if (event->type() == QEvent::PaletteChange) {
        // Cached state images are dropped and rebuilt for the current state, so the glyph follows
        // the new colours.
        FGlyph->ReleaseStateImages();
        FGlyph->BuildStateImage(FState, palette());
    } else if (event->type() == QEvent::Shortcut
               && static_cast<QShortcutEvent*>(event)->shortcutId() == FMnemonicId) {
        // A shortcut event for the caption's mnemonic clicks the button only when it is enabled
        // and visible, and is always consumed.
        if (isEnabled() && isVisible())
            Click();
        return true;
    }
    return QWidget::event(event);
}

void TAeroSpeedButton::UpdateMnemonic()
{
    // Any previous mnemonic is released before grabbing the new one, so at most one is held; an id
    // of 0 means none.
    if (FMnemonicId != 0)
        releaseShortcut(FMnemonicId);
    const QKeySequence mnemonic = QKeySequence::mnemonic(FCaption);
    // e.g. the caption "&Open" grabs Alt+O, while a caption without an ampersand grabs nothing.
    FMnemonicId = mnemonic.isEmpty() ? 0 : grabShortcut(mnemonic);
}

void TAeroSpeedButton::NotifyGroup()
{
    // A button outside a group or without a parent has no siblings to tell.
    if (FGroupIndex == 0 || !parentWidget())
        return;
    // A group is the direct child buttons of one parent with the same index; this button is in the
    // list too, and ButtonPressed skips it.
    const auto siblings = parentWidget()->findChildren<TAeroSpeedButton*>(Qt::FindDirectChildrenOnly);
    for (TAeroSpeedButton* sibling : siblings)
        sibling->ButtonPressed(FGroupIndex, this);
}

void TAeroSpeedButton::ButtonPressed(int groupIndex, TAeroSpeedButton* sender)
{
    if (groupIndex != FGroupIndex || sender == this)
        return;
    // This button comes up and unchecks its checkable action only when the sender is down and this
    // one is too.
    if (sender->Down() && FDown) {
        FDown = false;
        FState = TButtonState::bsUp;
        if (QAction* action = Action(); action && action->isCheckable())
            action->setChecked(false);
        update();
    }
    // Every sibling of the group takes the sender's AllowAllUp, so setting it on one button
    // spreads it to the group.
    FAllowAllUp = sender->AllowAllUp();
}

void TAeroSpeedButton::ActionChange(bool checkDefaults)
{
    QAction* action = Action();
    if (!action)
        return;
    // On binding (checkDefaults true) a property is taken from the action only where the button
    // still has its default: an empty caption, enabled, an empty tool tip, not hidden; on later
    // changes all of them are copied.
    if (!checkDefaults || FCaption.isEmpty())
        SetCaption(action->text());
    if (!checkDefaults || isEnabled())
        setEnabled(action->isEnabled());
    if (!checkDefaults || toolTip().isEmpty())
        setToolTip(action->toolTip());
    if (!checkDefaults || !isHidden())
        setHidden(!action->isVisible());

    // The icon is tracked by its cache key, with -1 standing for no icon.
    const qint64 imageIndex = action->icon().isNull() ? -1 : action->icon().cacheKey();
    // On later changes the stored key is updated unless both old and new are iconless, and a new
    // icon clears the glyph so that it is copied again below.
    if (!checkDefaults && !(FActionLink->ImageIndex() == -1 && imageIndex == -1)) {
        FActionLink->SetImageIndex(imageIndex);
        if (imageIndex != -1)
            SetGlyph(QImage());
    }
    // The action's icon becomes the glyph only when the button has no glyph of its own.
    if (Glyph().isNull() && imageIndex != -1)
        CopyActionImage();
}

// The action's icon on magenta, which the glyph then takes as its transparent colour.
void TAeroSpeedButton::CopyActionImage()
{
    const QIcon icon = Action()->icon();
    // The icon's first available size is used, or 16 x 16 when it lists none.
    const QSize size = icon.availableSizes().value(0, QSize(16, 16));
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 255));
    QPainter painter(&image);
    painter.drawPixmap(0, 0, icon.pixmap(size));
    painter.end();
    SetGlyph(image);
}
