/*
 * Paints a size grip over a target widget's bottom corner and lets a left press on it resize the
 * target's top-level window. While it has a target and is enabled the grip is hooked: it filters
 * the target's events and turns hover on, and GripWindowProc repaints, hit-tests and drives
 * sizing. Sizing is first offered to the window manager through startSystemResize; only when that
 * is refused does the grip follow the mouse itself from a stored start position and geometry.
 * SetEnabled and SetTargetControl unhook before changing state and hook again after, so each
 * change sees a clean target.
 */
#include "widgets/sizegrip.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

constexpr int classicGripSize = 15;

// Each of red, green and blue: the sum of the two values halved.
QColor MixColors(const QColor& first, const QColor& second)
{
    // Each channel is halved before adding, so the sum never passes 255: 255 and 255 give 127 +
    // 127 = 254.
    return QColor((first.red() >> 1) + (second.red() >> 1), (first.green() >> 1) + (second.green() >> 1),
                  (first.blue() >> 1) + (second.blue() >> 1));
}

// Three diagonal lines towards the corner (right, bottom), the first `offset` pixels
// long, the others 4 and 8 pixels longer.
void DrawGripLines(QPainter& painter, const QColor& colour, int offset, int right, int bottom)
{
    painter.setPen(colour);
    for (const int longer : {0, 4, 8})
        painter.drawLine(right - offset - longer, bottom - 1, right - 1, bottom - offset - longer);
}

void DrawGripDot(QPainter& painter, const QPoint& at, const QColor& shadow, const QColor& mid,
                 const QColor& highlight)
{
    const int x = at.x();
    const int y = at.y();
    painter.setPen(shadow);
    painter.drawPoints(QPolygon({{x, y}, {x + 1, y}, {x, y + 1}}));
    painter.setPen(mid);
    painter.drawPoint(x + 1, y + 1);
    painter.setPen(highlight);
    painter.drawPoints(QPolygon({{x + 2, y + 1}, {x + 1, y + 2}, {x + 2, y + 2}}));
}

}  // namespace

// qobject_cast gives null for an owner that is not a widget, so such a grip starts without a
// target.
TSizeGrip::TSizeGrip(QObject* owner) : QObject(owner)
{
    SetTargetControl(qobject_cast<QWidget*>(owner));
}

TSizeGrip::~TSizeGrip()
{
    // Going through the setter unhooks while the target still exists, removing the filter and
    // restoring its hover attribute and cursor.
    SetTargetControl(nullptr);
}

void TSizeGrip::SetEnabled(bool enabled)
{
    if (enabled == FEnabled)
        return;
    // HookTarget checks FEnabled, so disabling leaves the grip unhooked and enabling hooks it
    // again.
    UnhookTarget();
    FEnabled = enabled;
    HookTarget();
}

void TSizeGrip::SetTargetControl(QWidget* target)
{
    if (target == FTargetControl)
        return;
    // The old target's destroyed connection goes first, so that target's later destruction cannot
    // clear the new one.
    disconnect(FTargetNotification);
    UnhookTarget();
    FTargetControl = target;
    HookTarget();
    if (FTargetControl)
        FTargetNotification = connect(FTargetControl, &QObject::destroyed, this, &TSizeGrip::TargetDestroyed);
}

void TSizeGrip::SetStyle(TSizeGripStyle style)
{
    if (style == FStyle)
        return;
    FStyle = style;
    InvalidateGrip();
}

void TSizeGrip::HookTarget()
{
    // FHooked keeps the filter from being installed twice and the saved hover state from being
    // overwritten.
    if (FHooked || !FTargetControl || !FEnabled)
        return;
    // Hover events tell where the mouse is, so the grip can show the sizing cursor.
    FTargetHadHover = FTargetControl->testAttribute(Qt::WA_Hover);
    FTargetControl->setAttribute(Qt::WA_Hover);
    FTargetControl->installEventFilter(this);
    FHooked = true;
    UpdateGripRect();
}

void TSizeGrip::UnhookTarget()
{
    if (!FHooked)
        return;
    // The cursor is restored and any sizing dropped while FTargetControl is still valid and the
    // filter is still in place.
    ShowSizingCursor(false);
    FMouseSizing.reset();
    FSizingByWindowManager = false;
    FTargetControl->removeEventFilter(this);
    FTargetControl->setAttribute(Qt::WA_Hover, FTargetHadHover);
    FHooked = false;
    // Invalidated before the rectangle is cleared, so the old grip area repaints, now without the
    // grip because the filter is gone.
    InvalidateGrip();
    FSizeGripRect = QRect();
}

// The target is half gone when it says so: let go of it without touching it.
void TSizeGrip::TargetDestroyed()
{
    // Only fields are reset: the target is not touched, and with FSizingCursorShown false a later
    // target gets its cursor saved afresh.
    FTargetControl = nullptr;
    FHooked = false;
    FMouseSizing.reset();
    FSizingByWindowManager = false;
    FSizingCursorShown = false;
    FSizeGripRect = QRect();
}

void TSizeGrip::InvalidateGrip()
{
    if (FTargetControl && !FSizeGripRect.isEmpty())
        FTargetControl->update(FSizeGripRect);
}

void TSizeGrip::UpdateGripRect()
{
    FSizeGripRect = GetGripRect();
    InvalidateGrip();
}

QRect TSizeGrip::GetGripRect() const
{
    return PlaceGripRect(QSize(classicGripSize, classicGripSize));
}

QRect TSizeGrip::PlaceGripRect(const QSize& size) const
{
    if (!FTargetControl)
        return {};
    const QRect area = FTargetControl->rect();
    // For a 200 x 100 target and a 15 x 15 grip, top is 85 and, left to right, the grip spans x
    // 185 to 199.
    const int top = area.y() + area.height() - size.height();
    if (FTargetControl->layoutDirection() == Qt::RightToLeft)
        return QRect(area.x(), top, size.width(), size.height());
    return QRect(area.x() + area.width() - size.width(), top, size.width(), size.height());
}

void TSizeGrip::PaintGrip(QPainter& painter, const QRect& rect)
{
    const QPalette& palette = FTargetControl->palette();
    const QColor highlight = palette.color(QPalette::Light);
    const QColor shadow = palette.color(QPalette::Dark);
    const QColor mid = MixColors(palette.color(FTargetControl->backgroundRole()), shadow);
    // One past the last pixel: a rectangle at x 185, 15 wide, gives right 200.
    const int right = rect.x() + rect.width();
    const int bottom = rect.y() + rect.height();

    painter.save();
    // Without antialiasing the lines and dots land on whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    switch (FStyle) {
    case TSizeGripStyle::sgsWinXP:
        // Dots 4, 8 and 12 pixels in from the corner form a stepped triangle: one dot in the top
        // row, two in the middle, three at the bottom.
        for (const QPoint& dot : {QPoint(right - 4, bottom - 12), QPoint(right - 8, bottom - 8),
                                  QPoint(right - 4, bottom - 8), QPoint(right - 12, bottom - 4),
                                  QPoint(right - 8, bottom - 4), QPoint(right - 4, bottom - 4)})
            DrawGripDot(painter, dot, shadow, mid, highlight);
        break;
    case TSizeGripStyle::sgsClassic:
        // The three calls give bands reaching 2, 6 and 10 pixels from the corner in shadow, then
        // 3, 7, 11 in mid, then 4, 8, 12 in highlight.
        DrawGripLines(painter, shadow, 2, right, bottom);
        DrawGripLines(painter, mid, 3, right, bottom);
        DrawGripLines(painter, highlight, 4, right, bottom);
        break;
    }
    painter.restore();
}

bool TSizeGrip::eventFilter(QObject* watched, QEvent* event)
{
    if (FHooked && watched == FTargetControl)
        return GripWindowProc(event);
    return QObject::eventFilter(watched, event);
}

bool TSizeGrip::GripWindowProc(QEvent* event)
{
    switch (event->type()) {
    // The old rectangle is invalidated first so the grip drawn there is repainted away, then the
    // new one is placed and invalidated.
    case QEvent::Resize:
        // The target's area has its new size already; the target and anyone else
        // watching it still get the event.
        InvalidateGrip();
        UpdateGripRect();
        return false;
    case QEvent::Paint:
        // The grip goes over the target's own painting.
        PassToTarget(event);
        if (FHooked) {
            QPainter painter(FTargetControl);
            PaintGrip(painter, FSizeGripRect);
        }
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Presses of other buttons, and presses outside the grip, reach the target untouched.
        if (mouse->button() != Qt::LeftButton)
            return false;
        const std::optional<Qt::Edges> corner = GripHitTest(mouse->position().toPoint());
        if (!corner)
            return false;
        // A double-click on the grip is swallowed but starts no sizing.
        if (event->type() == QEvent::MouseButtonPress)
            StartSizing(*corner, mouse->globalPosition().toPoint());
        return true;
    }
    case QEvent::MouseMove:
        // While the window manager sizes, FMouseSizing is empty and moves reach the target.
        if (!FMouseSizing)
            return false;
        FollowSizing(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    case QEvent::MouseButtonRelease:
        if (!FMouseSizing || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        FinishSizing();
        return true;
    case QEvent::HoverEnter:
    case QEvent::HoverMove: {
        // The window manager lets go of the mouse when its sizing ends; the first
        // hover after that tells us.
        if (FSizingByWindowManager && QGuiApplication::mouseButtons() == Qt::NoButton)
            FinishSizing();
        const QPoint position = static_cast<QHoverEvent*>(event)->position().toPoint();
        // The sizing cursor shows only where no child widget lies under the mouse.
        ShowSizingCursor(GripHitTest(position) && !FTargetControl->childAt(position));
        return false;
    }
    case QEvent::HoverLeave:
        ShowSizingCursor(false);
        return false;
    default:
        return false;
    }
}

void TSizeGrip::PassToTarget(QEvent* event)
{
    // Calling event() directly skips event filters, so the grip's filter does not run again on
    // this event; the cast reaches the protected override through QObject's public one.
    static_cast<QObject*>(FTargetControl.data())->event(event);
}

std::optional<Qt::Edges> TSizeGrip::GripHitTest(const QPoint& position) const
{
    if (!FSizeGripRect.contains(position))
        return std::nullopt;
    // The left corner for a right-to-left layout, matching PlaceGripRect.
    if (FTargetControl->layoutDirection() == Qt::RightToLeft)
        return Qt::BottomEdge | Qt::LeftEdge;
    return Qt::BottomEdge | Qt::RightEdge;
}

void TSizeGrip::StartSizing(Qt::Edges corner, const QPoint& globalPosition)
{
    // A slot may unhook the grip; the check after the signal then stops the sizing.
    emit SizingStarted();
    if (!FHooked)
        return;
    QWidget* window = FTargetControl->window();
    // A window manager sizes the window best; without one the grip follows the mouse.
    if (QWindow* handle = window->windowHandle(); handle && handle->startSystemResize(corner)) {
        FSizingByWindowManager = true;
        return;
    }
    // Later moves are measured from this start, not step by step, so rounding never adds up.
    FMouseSizing = MouseSizing{corner, globalPosition, window->geometry()};
}

void TSizeGrip::FollowSizing(const QPoint& globalPosition)
{
    QWidget* window = FTargetControl->window();
    // A 300 x 200 window, mouse moved by (20, -10) from the bottom-right corner: width 320, height
    // 190; from the bottom-left, width 280.
    const QPoint moved = globalPosition - FMouseSizing->startPosition;
    const bool fromLeft = FMouseSizing->corner.testFlag(Qt::LeftEdge);
    // The lower bound is at least 1, so the window never collapses to nothing even without a
    // minimum size.
    const int width = qBound(qMax(1, window->minimumWidth()),
                             FMouseSizing->startGeometry.width() + (fromLeft ? -moved.x() : moved.x()),
                             window->maximumWidth());
    const int height = qBound(qMax(1, window->minimumHeight()), FMouseSizing->startGeometry.height() + moved.y(),
                              window->maximumHeight());
    QRect geometry = FMouseSizing->startGeometry;
    if (fromLeft)
        geometry.setLeft(geometry.right() + 1 - width);
    else
        geometry.setWidth(width);
    geometry.setHeight(height);
    window->setGeometry(geometry);
}

void TSizeGrip::FinishSizing()
{
    FMouseSizing.reset();
    FSizingByWindowManager = false;
    emit SizingFinished();
}

void TSizeGrip::ShowSizingCursor(bool show)
{
    // The early return keeps a second show from saving the sizing cursor as the target's own.
    if (show == FSizingCursorShown)
        return;
    FSizingCursorShown = show;
    if (show) {
        // WA_SetCursor tells whether the target had its own cursor; without one, unsetCursor later
        // brings back the inherited cursor.
        FTargetHadCursor = FTargetControl->testAttribute(Qt::WA_SetCursor);
        FTargetCursor = FTargetControl->cursor();
        // A bottom-right grip takes the top-left-to-bottom-right diagonal cursor, a bottom-left
        // grip the other diagonal.
        FTargetControl->setCursor(FTargetControl->layoutDirection() == Qt::RightToLeft ? Qt::SizeBDiagCursor
                                                                                       : Qt::SizeFDiagCursor);
    } else if (FTargetHadCursor) {
        FTargetControl->setCursor(FTargetCursor);
    } else {
        FTargetControl->unsetCursor();
    }
}
