#include "widgets/selframerules.h"

#include "widgets/pictureplacement.h"

#include <algorithm>
#include <cmath>

namespace {

// The proportion of a golden frame is 1.618 exactly, so it is worked out in integers:
// no binary fraction decides which way a half rounds.
constexpr qint64 goldenThousandths = 1618;
// Pixels a drag along an edge snaps to while Ctrl is held.
constexpr int edgeSnap = 10;
// Half the thickness of the band along an edge in which the edge can be dragged.
constexpr int edgeBand = 5;
// A corner square's side.
constexpr int cornerSquare = 20;
constexpr int largestHandle = 20;
// A finished frame is at least this wide and high.
constexpr int smallestFrame = 10;

// numerator / denominator to the nearest integer, halves to the even neighbour.
qint64 RoundHalfEven(qint64 numerator, qint64 denominator)
{
    qint64 quotient = numerator / denominator;
    qint64 remainder = numerator % denominator;
    if (remainder < 0) {
        remainder += denominator;
        --quotient;
    }
    if (2 * remainder > denominator || (2 * remainder == denominator && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

int Golden(int side)
{
    return int(RoundHalfEven(qint64(side) * goldenThousandths, 1000));
}

int InverseGolden(int side)
{
    return int(RoundHalfEven(qint64(side) * 1000, goldenThousandths));
}

bool Within(int value, int low, int high)
{
    return low < value && value < high;
}

bool InEdgeBand(int value, int edge)
{
    return Within(value, edge - edgeBand, edge + edgeBand);
}

int HoverHitRegion(const SelEdges& frame, QPoint mouse)
{
    if (Within(mouse.x() - frame.Left, 0, cornerSquare) && Within(mouse.y() - frame.Top, 0, cornerSquare))
        return 0;
    if (Within(frame.Right - mouse.x(), 0, cornerSquare) && Within(frame.Bottom - mouse.y(), 0, cornerSquare))
        return 1;
    return -1;
}

Qt::CursorShape HoverCursor(const SelEdges& frame, QPoint mouse)
{
    const int x = mouse.x();
    const int y = mouse.y();
    if (InEdgeBand(x, frame.Left) || InEdgeBand(x, frame.Right))
        return Within(y, frame.Top, frame.Bottom) ? Qt::SizeHorCursor : Qt::ArrowCursor;
    if (InEdgeBand(y, frame.Top) || InEdgeBand(y, frame.Bottom))
        return Within(x, frame.Left, frame.Right) ? Qt::SizeVerCursor : Qt::ArrowCursor;
    return Qt::ArrowCursor;
}

// Drags the edge of the half of the frame in which the mouse lies, along one axis.
void DragEdge(int& low, int& high, int mouse, int limit, bool snap)
{
    const int half = (high - low) / 2;
    if (mouse < high - half) {
        if (mouse < 0)
            low = 0;
        else if (snap)
            low = mouse + (high - mouse) % edgeSnap;
        else
            low = mouse;
    } else if (mouse > low + edgeBand) {
        if (mouse > limit)
            high = limit;
        else if (snap)
            high = mouse - (mouse - low) % edgeSnap;
        else
            high = mouse;
    }
}

// Moves the frame along one axis with the mouse; at either border it stops with the
// size it had when the move began.
void MoveAlong(int& low, int& high, int mouse, int lastMouse, int limit, int extent)
{
    if (mouse <= 0) {
        low = 0;
        high = extent;
    } else if (mouse < limit - extent) {
        low += mouse - lastMouse;
        high += mouse - lastMouse;
    } else {
        low = limit - extent;
        high = limit;
    }
    // Earlier stops at a border leave the mouse off the square it holds, so a step
    // can still carry the frame past a border.
    if (low < 0) {
        high -= low;
        low = 0;
    }
    if (high > limit) {
        low -= high - limit;
        high = limit;
    }
}

// A golden frame grown from its top-left corner: `follows` is the side the mouse
// sets, `derived` the one 1.618 times as long, which must stay within `room`.
void GrowGolden(int& follows, int& derived, int room)
{
    derived = std::min(Golden(follows), room);
    follows = std::min(follows, InverseGolden(derived));
}

}  // namespace

bool SelEdges::Contains(QPoint point) const
{
    return Left <= point.x() && point.x() < Right && Top <= point.y() && point.y() < Bottom;
}

FrameArea ApplyMarginRule(QSize picture, QSize pictureControl, PictureScale& scale)
{
    const qint64 pw = picture.width();
    const qint64 ph = picture.height();
    const qint64 cw = pictureControl.width();
    const qint64 ch = pictureControl.height();
    if (pw <= 0 || ph <= 0 || cw <= 0 || ch <= 0) {
        scale.ImgReduced = false;
        return {QMargins(0, 0, int(std::max<qint64>(cw, 0)), int(std::max<qint64>(ch, 0))), QSize()};
    }
    scale.ImgReduced = ph > ch || pw > cw;
    if (scale.ImgReduced) {
        // Compared as integers, so that no rounding of a ratio decides the case.
        scale.HMargins = cw * ph > pw * ch;
        if (scale.HMargins)
            scale.FactorV = static_cast<long double>(ph) / static_cast<long double>(ch);
        else
            scale.FactorH = static_cast<long double>(pw) / static_cast<long double>(cw);
    }
    // The margins centre the control as the picture control centres the picture, so
    // the frame's (0, 0) is the shown picture's top-left pixel. With an odd spare the
    // equal margins leave the control a pixel larger than the picture.
    const QSize shown = ReducedPictureSize(picture, pictureControl);
    const int horizontal = CentringOffset(int(cw) - shown.width());
    const int vertical = CentringOffset(int(ch) - shown.height());
    return {QMargins(horizontal, vertical, horizontal, vertical), shown};
}

QRect FramePictureRect(const SelEdges& frame, const PictureScale& scale, QSize picture)
{
    const QRect wholePicture(QPoint(0, 0), picture);
    if (!scale.ImgReduced)
        return QRect(QPoint(frame.Left, frame.Top), QPoint(frame.Right - 1, frame.Bottom - 1)) & wholePicture;
    const long double factor = scale.HMargins ? scale.FactorV : scale.FactorH;
    // The default rounding mode takes halves to the even neighbour.
    const auto toPicture = [factor](int edge, int extent) {
        return int(std::nearbyint(std::clamp(edge * factor, -1.0L, extent + 1.0L)));
    };
    const QPoint topLeft(toPicture(frame.Left, picture.width()), toPicture(frame.Top, picture.height()));
    const QPoint bottomRight(toPicture(frame.Right, picture.width()), toPicture(frame.Bottom, picture.height()));
    return QRect(topLeft, bottomRight - QPoint(1, 1)) & wholePicture;
}

void ClampToBounds(SelEdges& frame, QSize bounds)
{
    if (frame.IsCleared())
        return;
    if (bounds.isEmpty()) {
        frame = SelEdges{};
        return;
    }
    frame.Left = std::clamp(frame.Left, 0, bounds.width());
    frame.Right = std::clamp(frame.Right, 0, bounds.width());
    frame.Top = std::clamp(frame.Top, 0, bounds.height());
    frame.Bottom = std::clamp(frame.Bottom, 0, bounds.height());
}

bool SelMouseDownStep(SelState& state, QPoint position, Qt::CursorShape screenCursor, QSize bounds)
{
    if (bounds.isEmpty()) {
        const bool hadFrame = !state.SelRect.IsCleared();
        state.SelRect = SelEdges{};
        return hadFrame;
    }
    if (screenCursor == Qt::SizeHorCursor || screenCursor == Qt::SizeVerCursor)
        return false;
    if (state.SelRect.Contains(position)) {
        if (state.HitRegion >= 0)
            state.HitPoint = position;
        if (state.HitRegion == 0) {
            state.OldSelRectWidth = state.SelRect.Width();
            state.OldSelRectHeight = state.SelRect.Height();
        }
        return false;
    }
    state.SelRect = {position.x(), position.y(), position.x(), position.y()};
    state.HitRegion = -1;
    ClampToBounds(state.SelRect, bounds);
    return true;
}

void SelMouseMoveStep(SelState& state, const MouseStep& step, Qt::CursorShape& screenCursor, QSize bounds)
{
    SelEdges& frame = state.SelRect;
    const int x = step.Position.x();
    const int y = step.Position.y();
    if (!step.Buttons.testFlag(Qt::LeftButton)) {
        state.HitRegion = HoverHitRegion(frame, step.Position);
        if (state.HitRegion == -1)
            screenCursor = HoverCursor(frame, step.Position);
        return;
    }
    // A frame dropped while the button is held stays dropped until the next press.
    if (frame.IsCleared() || bounds.isEmpty()) {
        ClampToBounds(frame, bounds);
        return;
    }
    const int w = bounds.width();
    const int h = bounds.height();
    const bool ctrl = step.Modifiers.testFlag(Qt::ControlModifier);
    const bool shift = step.Modifiers.testFlag(Qt::ShiftModifier);
    const Qt::KeyboardModifiers keys = step.Modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool leftOnly = step.Buttons == Qt::LeftButton;
    if (screenCursor == Qt::SizeHorCursor) {
        DragEdge(frame.Left, frame.Right, x, w, ctrl);
    } else if (screenCursor == Qt::SizeVerCursor) {
        DragEdge(frame.Top, frame.Bottom, y, h, ctrl);
    } else if (state.HitRegion == 0) {
        MoveAlong(frame.Left, frame.Right, x, state.HitPoint.x(), w, state.OldSelRectWidth);
        MoveAlong(frame.Top, frame.Bottom, y, state.HitPoint.y(), h, state.OldSelRectHeight);
        state.HitPoint = step.Position;
    } else if (state.HitRegion == 1) {
        if (ctrl && y < h && x < w) {
            if (frame.Width() > frame.Height())
                frame.Right = frame.Left + Golden(frame.Height());
            else
                frame.Bottom = frame.Top + Golden(frame.Width());
        }
        if (x > frame.Left && y > frame.Top) {
            frame.Bottom = y < h ? frame.Bottom + y - state.HitPoint.y() : h;
            frame.Right = x < w ? frame.Right + x - state.HitPoint.x() : w;
            state.HitPoint = step.Position;
        }
    } else if (x > frame.Left && y > frame.Top) {
        // Drawn from the corner where the button went down, so only to the right and down.
        const bool inside = y < h && x < w;
        if (leftOnly && keys == Qt::ControlModifier) {
            if (inside) {
                int width = 0;
                int height = y - frame.Top;
                GrowGolden(height, width, w - frame.Left);
                frame.Right = frame.Left + width;
                frame.Bottom = frame.Top + height;
            }
        } else if (leftOnly && keys == Qt::ShiftModifier) {
            if (inside) {
                int width = x - frame.Left;
                int height = 0;
                GrowGolden(width, height, h - frame.Top);
                frame.Right = frame.Left + width;
                frame.Bottom = frame.Top + height;
            }
        } else {
            frame.Right = x;
            frame.Bottom = y;
        }
    }
    if (!ctrl && !shift) {
        if (x > w)
            frame.Right = w;
        if (y > h)
            frame.Bottom = h;
    }
    ClampToBounds(frame, bounds);
}

bool SelMouseUpStep(SelState& state, QSize bounds)
{
    ClampToBounds(state.SelRect, bounds);
    if (state.SelRect.Width() < smallestFrame || state.SelRect.Height() < smallestFrame)
        state.SelRect = SelEdges{};
    return state.SelRect.Width() > 0 && state.SelRect.Height() > 0;
}

int HandleSize(const SelEdges& frame)
{
    return std::min({frame.Width(), frame.Height(), largestHandle});
}

std::optional<int> SizeReadout(const SelEdges& frame, int hitRegion, Qt::CursorShape screenCursor)
{
    if (hitRegion == 0)
        return std::nullopt;
    if (screenCursor == Qt::SizeHorCursor)
        return frame.Width();
    if (screenCursor == Qt::SizeVerCursor)
        return frame.Height();
    return std::nullopt;
}

Qt::CursorShape PaintCursor(int hitRegion, Qt::CursorShape screenCursor)
{
    if (hitRegion == 0)
        return Qt::SizeAllCursor;
    if (hitRegion == 1)
        return Qt::PointingHandCursor;
    return screenCursor;
}
