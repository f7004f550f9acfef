/*
 * Keeps a selection frame over a picture control and turns mouse events into frame changes. Press,
 * move and release go to SelMouseDownStep, SelMouseMoveStep and SelMouseUpStep, which work on the
 * shared FSel inside FFrameBounds. ApplyMarginRule refreshes those bounds and lays this control
 * over the picture as shown; it runs on press, on release and whenever the watched picture control
 * is resized or moved. Painting draws the frame, the optional size readout and the handle for the
 * hit region, then sets the cursor.
 */
#include "widgets/qdbselframe.h"

#include "widgets/picturecontrol.h"
#include "widgets/screencursor.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace {

const QColor frameColour(255, 0, 255);
const QColor resizeSquareColour(0, 0, 255);

// A pen that sets every other pixel.
QPen AlternatePen()
{
    QPen pen(frameColour, 1);
    // Cosmetic keeps the line one device pixel wide under any painter transform.
    pen.setCosmetic(true);
    pen.setDashPattern({1, 1});
    return pen;
}

}  // namespace

TQDBSelection::TQDBSelection(QWidget* owner) : QWidget(owner)
{
    // A fresh control has a frame of nothing at its top-left corner, not "no frame".
    FSel.SelRect = {0, 0, 0, 0};
    FSelFrameRect = {0, 0, 0, 0};
    // Moves with no button held also reach mouseMoveEvent, so SelMouseMove gets them with empty
    // buttons.
    setMouseTracking(true);
    if (owner)
        setGeometry(owner->rect());
    ScreenCursor::Set(Qt::ArrowCursor);
}

void TQDBSelection::SetTheImage(PictureControl* image)
{
    // The filter moves to the new control, so only its resizes and moves reach eventFilter.
    if (FTheImage)
        FTheImage->removeEventFilter(this);
    FTheImage = image;
    if (FTheImage)
        FTheImage->installEventFilter(this);
}

void TQDBSelection::SetSelFrameVisible(bool visible)
{
    if (visible)
        return;
    ClearSelRect();
    // Paints at once rather than queueing, so the dropped frame disappears before this returns.
    repaint();
}

void TQDBSelection::Initialize()
{
    // Bounds are renewed before the frame is cleared; HitRegion -1 makes paintEvent draw no
    // handle.
    ApplyMarginRule();
    ClearSelRect();
    FSel.HitRegion = -1;
    ScreenCursor::Set(Qt::ArrowCursor);
}

void TQDBSelection::ClearSelRect()
{
    FSel.SelRect = SelEdges{};
    FSelFrameRect = SelEdges{};
    FSelFrameVisible = false;
}

void TQDBSelection::ApplyMarginRule()
{
    if (!FTheImage) {
        FFrameBounds = QSize();
        return;
    }
    const FrameArea area = ::ApplyMarginRule(FTheImage->pictureSize(), FTheImage->size(), FScale);
    FFrameBounds = area.Bounds;
    // The picture control shares this control's parent.
    const QRect placed = FTheImage->geometry().marginsRemoved(area.Margins);
    // marginsRemoved can yield a negative size when the margins exceed the control; it is clamped
    // to zero.
    setGeometry(QRect(placed.topLeft(), placed.size().expandedTo(QSize(0, 0))));
}

void TQDBSelection::SelResize()
{
    if (FTheImage)
        ApplyMarginRule();
}

bool TQDBSelection::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: while the picture control is destroyed it still sends events,
    // and comparing it with FTheImage then would take it for a control it no longer is.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) && watched == FTheImage)
        SelResize();
    return QWidget::eventFilter(watched, event);
}

void TQDBSelection::mousePressEvent(QMouseEvent* event)
{
    // Other buttons leave the frame alone: the right one opens the host's menu, whose
    // copy takes the frame.
    if (event->button() == Qt::LeftButton)
        SelMouseDown(event->position().toPoint());
}

void TQDBSelection::mouseMoveEvent(QMouseEvent* event)
{
    SelMouseMove({event->position().toPoint(), event->buttons(), event->modifiers()});
}

void TQDBSelection::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        SelMouseUp();
    if (OnQDBMouseUp)
        OnQDBMouseUp(this);
}

void TQDBSelection::SelMouseDown(QPoint position)
{
    // The press is judged against the picture as shown now, not as it was at the last event.
    ApplyMarginRule();
    if (SelMouseDownStep(FSel, position, ScreenCursor::Get(), FFrameBounds))
        update();
}

void TQDBSelection::SelMouseMove(const MouseStep& step)
{
    if (!FActive)
        return;
    Qt::CursorShape cursor = ScreenCursor::Get();
    SelMouseMoveStep(FSel, step, cursor, FFrameBounds);
    ScreenCursor::Set(cursor);
    update();
}

void TQDBSelection::SelMouseUp()
{
    ApplyMarginRule();
    ScreenCursor::Set(Qt::ArrowCursor);
    // FSelFrameRect is copied only here, so during a drag SelFrameRect still gives the last
    // finished frame.
    FSelFrameVisible = SelMouseUpStep(FSel, FFrameBounds);
    FSelFrameRect = FSel.SelRect;
}

void TQDBSelection::paintEvent(QPaintEvent*)
{
    const SelEdges& frame = FSel.SelRect;
    QPainter painter(this);
    // Right and Bottom lie past the frame; for Left 10 and Right 20 the outline spans pixels 10 to
    // 19. Normalising keeps a frame dragged up or left positive.
    const QRect outline = QRect(QPoint(frame.Left, frame.Top), QPoint(frame.Right - 1, frame.Bottom - 1)).normalized();
    if (frame.Width() != 0 && frame.Height() != 0) {
        // The pen inverted over the picture, so the frame shows on any colour.
        painter.setCompositionMode(QPainter::RasterOp_SourceOrNotDestination);
        painter.setPen(AlternatePen());
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen over drawRect covers one pixel more than the rect, hence the shrink by
        // one.
        painter.drawRect(outline.adjusted(0, 0, -1, -1));
        // The handles and the readout are painted normally, not inverted.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    const Qt::CursorShape cursor = ScreenCursor::Get();
    if (const std::optional<int> readout = SizeReadout(frame, FSel.HitRegion, cursor); readout && FShowSize) {
        const QString text = QString::number(*readout);
        const QRect box(QPoint(frame.Left + 2, frame.Top + 1), painter.fontMetrics().size(Qt::TextSingleLine, text));
        painter.fillRect(box, Qt::black);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    const int side = HandleSize(frame);
    painter.setPen(AlternatePen());
    // Only HitRegion 0 (top-left, black) or 1 (bottom-right) gets a triangle of side HandleSize.
    if (FSel.HitRegion == 0) {
        painter.setBrush(Qt::black);
        painter.drawPolygon(QPolygon({QPoint(frame.Left, frame.Top), QPoint(frame.Left + side, frame.Top),
                                      QPoint(frame.Left, frame.Top + side)}));
    } else if (FSel.HitRegion == 1) {
        const QPoint corner(frame.Right - 1, frame.Bottom - 1);
        painter.setBrush(resizeSquareColour);
        painter.drawPolygon(
            QPolygon({corner, corner - QPoint(side, 0), corner - QPoint(0, side)}));
    }
    ScreenCursor::Set(PaintCursor(FSel.HitRegion, cursor));
}
