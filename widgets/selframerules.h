#pragma once

// The rules of the selection frame, apart from any widget: where the frame control
// lies over a picture, how mouse steps change the frame, what the painting shows and
// which pixels of the picture a finished frame stands for.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

#include <optional>

// A frame by its edges in the frame control's coordinates; Right and Bottom lie just
// outside it. All four are -100 while there is no frame.
struct SelEdges {
    int Left = -100;
    int Top = -100;
    int Right = -100;
    int Bottom = -100;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Contains(QPoint point) const;
    bool IsCleared() const { return *this == SelEdges{}; }
    bool operator==(const SelEdges&) const = default;
};

// How the shown picture relates to the picture itself. Of the two factors only the one
// of the current case is fresh; the other keeps an older value.
struct PictureScale {
    bool ImgReduced = false;
    bool HMargins = false;
    long double FactorV = 0;  // picture height / picture control height
    long double FactorH = 0;  // picture width / picture control width
};

// Where the frame control lies inside the picture control, and the part of it in
// which a frame may lie: (0, 0) to the bounds. Where the margins leave the control a
// pixel larger than the shown picture, the bounds end with the picture. Empty bounds:
// no picture is shown, so there can be no frame.
struct FrameArea {
    QMargins Margins;
    QSize Bounds;
};

// The margin rule, for a picture of that size in a picture control of that size that
// shows it centred and reduced in proportion when it is larger. Updates the scale.
FrameArea ApplyMarginRule(QSize picture, QSize pictureControl, PictureScale& scale);

// The pixels of the picture that a finished frame stands for, never outside the
// picture.
QRect FramePictureRect(const SelEdges& frame, const PictureScale& scale, QSize picture);

// The working frame and the state of a drag on it.
struct SelState {
    SelEdges SelRect;
    int HitRegion = 0;  // -1 none, 0 the move square (top left), 1 the resize square (bottom right)
    QPoint HitPoint;
    int OldSelRectWidth = 0;
    int OldSelRectHeight = 0;
};

// One mouse event as the frame sees it.
struct MouseStep {
    QPoint Position;
    Qt::MouseButtons Buttons;
    Qt::KeyboardModifiers Modifiers;
};

// A left press: arms a move or resize on a corner square, keeps an armed edge drag,
// or starts a new frame at the mouse; with no picture shown it drops the frame. True
// when the frame must be repainted.
bool SelMouseDownStep(SelState& state, QPoint position, Qt::CursorShape screenCursor, QSize bounds);

// A mouse move while the control is active: with the left button up it finds the
// square or edge under the mouse (and the cursor for an edge); with it down it drags
// what the cursor and the hit region say. The frame never leaves the bounds.
void SelMouseMoveStep(SelState& state, const MouseStep& step, Qt::CursorShape& screenCursor, QSize bounds);

// A left release: a frame smaller than 10 x 10 is dropped. Returns whether a frame
// remains.
bool SelMouseUpStep(SelState& state, QSize bounds);

// Keeps a frame within the bounds; with empty bounds there is no frame.
void ClampToBounds(SelEdges& frame, QSize bounds);

// What painting shows beyond the frame itself.
int HandleSize(const SelEdges& frame);
std::optional<int> SizeReadout(const SelEdges& frame, int hitRegion, Qt::CursorShape screenCursor);
// The cursor that painting leaves: the squares set their own.
Qt::CursorShape PaintCursor(int hitRegion, Qt::CursorShape screenCursor);
