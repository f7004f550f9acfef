/*
 * Tests the selection-frame rules. ApplyMarginRule places a picture inside its control and records
 * in a PictureScale how far the picture was reduced. FramePictureRect uses that scale to turn a
 * frame drawn on the shown picture back into picture pixels. The mouse-step functions drive a
 * SelState through press, move and release, clamping to the shown picture's bounds; a move drags
 * while the left button is held and otherwise only finds the square or edge under the mouse. The
 * painting helpers pick the handle size, size readout and cursor from the same state.
 */
#include "widgets/selframerules.h"

#include "tests/unit/widgets/seledgesprinter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A default-constructed SelEdges stands for no frame at all; dropped frames are reset to it.
const SelEdges noFrame{};

// ---- where the control lies over the picture

struct MarginCase {
    const char* name;
    QSize picture;
    QSize pictureControl;
    bool reduced;
    bool hMargins;
    long double factor;  // the fresh one
    QMargins margins;
    QSize bounds;
};

TEST(SelFrameMargins, FollowTheShownPicture)
{
    // Tall picture: 2000 / 800 gives factor 2.5, the width shows as 1000 / 2.5 = 400, and the 600
    // spare pixels split into 300 and 300. In "shown height not whole", 100 / 1.2 = 83.3 shows as
    // 83 rows, and the spare 717 splits into 358 and 358 with the odd row after the picture. A
    // 1-pixel sliver at factor 100 shows 0.01 pixels, which rounds down to nothing.
    const std::vector<MarginCase> cases{
        {"tall picture: margins left and right", {1000, 2000}, {1000, 800}, true, true, 2.5L, {300, 0, 300, 0},
         {400, 800}},
        {"wide picture: margins top and bottom", {2000, 1000}, {1000, 800}, true, false, 2.0L, {0, 150, 0, 150},
         {1000, 500}},
        {"same proportions count as wide", {2000, 1600}, {1000, 800}, true, false, 2.0L, {0, 0, 0, 0}, {1000, 800}},
        // An odd spare leaves its odd pixel after the picture, reduced or not, as the
        // picture control centres it: the control is then a pixel larger than the picture.
        {"odd spare beside a reduced picture", {1000, 2000}, {1001, 800}, true, true, 2.5L, {300, 0, 300, 0},
         {400, 800}},
        {"a whole shown width with a factor that is no binary fraction", {1000, 3000}, {700, 900}, true, true,
         3000.0L / 900.0L, {200, 0, 200, 0}, {300, 900}},
        {"odd spare beside a reduced picture, its width rounded down", {1000, 3000}, {701, 900}, true, true,
         3000.0L / 900.0L, {200, 0, 200, 0}, {300, 900}},
        {"odd spare above and below a reduced picture", {2000, 998}, {1000, 800}, true, false, 2.0L,
         {0, 150, 0, 150}, {1000, 499}},
        {"another odd spare above and below", {2000, 994}, {1000, 800}, true, false, 2.0L, {0, 151, 0, 151},
         {1000, 497}},
        {"shown height not whole", {1200, 100}, {1000, 800}, true, false, 1.2L, {0, 358, 0, 358}, {1000, 83}},
        // Rounded down where rounding to the nearest pixel would go up: 300.67 pixels.
        {"shown width rounded down", {1000, 3000}, {701, 902}, true, true, 3000.0L / 902.0L, {200, 0, 200, 0},
         {300, 902}},
        {"shown height rounded down", {3000, 1000}, {902, 701}, true, false, 3000.0L / 902.0L, {0, 200, 0, 200},
         {902, 300}},
        {"smaller picture at full size", {400, 300}, {1001, 452}, false, false, 0, {300, 76, 300, 76}, {400, 300}},
        {"smaller picture, odd spares both ways", {400, 300}, {1001, 453}, false, false, 0, {300, 76, 300, 76},
         {400, 300}},
        {"picture exactly the control's size", {1000, 800}, {1000, 800}, false, false, 0, {0, 0, 0, 0}, {1000, 800}},
        {"a sliver leaves no room", {1, 10000}, {1, 100}, true, true, 100.0L, {0, 0, 0, 0}, {0, 100}},
    };
    for (const MarginCase& c : cases) {
        PictureScale scale;
        const FrameArea area = ApplyMarginRule(c.picture, c.pictureControl, scale);
        EXPECT_EQ(scale.ImgReduced, c.reduced) << c.name;
        EXPECT_EQ(area.Margins, c.margins) << c.name;
        EXPECT_EQ(area.Bounds, c.bounds) << c.name;
        // Only a reduced picture sets HMargins and a fresh factor, and only the factor of its own
        // case: FactorV when the margins are left and right, FactorH otherwise.
        if (c.reduced) {
            EXPECT_EQ(scale.HMargins, c.hMargins) << c.name;
            EXPECT_EQ(c.hMargins ? scale.FactorV : scale.FactorH, c.factor) << c.name;
        }
    }
}

TEST(SelFrameMargins, NothingShownLeavesNoRoomForAFrame)
{
    const std::vector<std::pair<QSize, QSize>> cases{
        {{0, 0}, {1000, 800}},   // no picture
        {{400, 300}, {1000, 0}},  // control of no height
        {{400, 300}, {0, 800}},   // control of no width
        {{400, 300}, {0, 0}},
    };
    for (const auto& [picture, control] : cases) {
        // The scale starts with made-up values, so the checks show that an empty picture or
        // control clears ImgReduced but leaves both factors as they were.
        PictureScale scale{true, true, 2.5L, 3.0L};
        const FrameArea area = ApplyMarginRule(picture, control, scale);
        EXPECT_TRUE(area.Bounds.isEmpty()) << picture.width() << "x" << picture.height() << " in " << control.width()
                                           << "x" << control.height();
        EXPECT_FALSE(scale.ImgReduced);
        // The margins swallow the whole control, so nothing is left between them.
        EXPECT_EQ(QRect(QPoint(0, 0), control).marginsRemoved(area.Margins).size(), QSize(0, 0));
        EXPECT_EQ(scale.FactorV, 2.5L);
        EXPECT_EQ(scale.FactorH, 3.0L);
    }
}

TEST(SelFrameMargins, TheOtherCaseKeepsItsOlderFactor)
{
    PictureScale scale;
    ApplyMarginRule({1000, 2000}, {1000, 800}, scale);
    // After a tall picture and then a wide one, FactorV keeps the tall picture's 2.5 while FactorH
    // takes 2.0.
    ApplyMarginRule({2000, 1000}, {1000, 800}, scale);
    EXPECT_FALSE(scale.HMargins);
    EXPECT_EQ(scale.FactorH, 2.0L);
    EXPECT_EQ(scale.FactorV, 2.5L);
    ApplyMarginRule({1000, 2000}, {1000, 800}, scale);
    // A picture shown at full size clears ImgReduced but leaves HMargins as the tall picture set
    // it.
    ApplyMarginRule({400, 300}, {1000, 800}, scale);
    EXPECT_FALSE(scale.ImgReduced);
    EXPECT_TRUE(scale.HMargins);
}

// ---- which pixels of the picture a frame stands for

TEST(SelFramePictureRect, ScalesRoundsHalvesToEvenAndStaysInThePicture)
{
    struct Case {
        const char* name;
        QSize picture;
        QSize pictureControl;
        SelEdges frame;
        QRect expected;
    };
    // Frame edges are in shown-picture pixels and are multiplied by the factor. At 2.5, the frame
    // 40..140 by 80..280 becomes 100..350 by 200..700, a 250x500 rectangle. Edges past the picture
    // are cut to it: 401 and 310 on a 400x300 picture become 400 and 300.
    const std::vector<Case> cases{
        {"reduced with margins left and right", {1000, 2000}, {1000, 800}, {40, 80, 140, 280}, {100, 200, 250, 500}},
        // 41 * 2.5 = 102.5 and 43 * 2.5 = 107.5 go to the even neighbours.
        {"halves go to even", {1000, 2000}, {1000, 800}, {41, 80, 43, 280}, {102, 200, 6, 500}},
        {"reduced with margins top and bottom", {2000, 1000}, {1000, 800}, {10, 20, 110, 70}, {20, 40, 200, 100}},
        {"full size", {400, 300}, {1001, 452}, {10, 20, 110, 70}, {10, 20, 100, 50}},
        {"beyond the picture", {400, 300}, {1001, 452}, {390, 290, 401, 310}, {390, 290, 10, 10}},
        {"the whole reduced picture", {2000, 998}, {1000, 800}, {0, 0, 1000, 499}, {0, 0, 2000, 998}},
    };
    for (const Case& c : cases) {
        PictureScale scale;
        // ApplyMarginRule fills in the scale that FramePictureRect reads, so it has to run first.
        ApplyMarginRule(c.picture, c.pictureControl, scale);
        EXPECT_EQ(FramePictureRect(c.frame, scale, c.picture), c.expected) << c.name;
    }
}

// ---- mouse steps

SelState Frame(SelEdges edges, int hitRegion = -1, QPoint hitPoint = {}, QSize old = {})
{
    // Builds a state with the given frame, hit region, press point and size at the press. The size
    // goes into OldSelRectWidth and OldSelRectHeight.
    SelState state;
    state.SelRect = edges;
    state.HitRegion = hitRegion;
    state.HitPoint = hitPoint;
    state.OldSelRectWidth = old.width();
    state.OldSelRectHeight = old.height();
    return state;
}

// A mouse position with, by default, the left button alone and no keys, as seen during a drag.
MouseStep Drag(int x, int y, Qt::KeyboardModifiers keys = Qt::NoModifier, Qt::MouseButtons buttons = Qt::LeftButton)
{
    return {QPoint(x, y), buttons, keys};
}

struct MoveCase {
    const char* name;
    SelState start;
    Qt::CursorShape cursor;
    std::vector<MouseStep> steps;
    SelEdges expected;
    // The shown-picture bounds that move steps clamp to, 400 by 300 unless a case says otherwise.
    QSize bounds = {400, 300};
};

// Feeds each case's steps in order to one state, so later steps see what earlier ones left. Also
// checks that a move never changes the cursor it was given.
void RunMoves(const std::vector<MoveCase>& cases)
{
    for (const MoveCase& c : cases) {
        SelState state = c.start;
        Qt::CursorShape cursor = c.cursor;
        for (const MouseStep& step : c.steps)
            SelMouseMoveStep(state, step, cursor, c.bounds);
        EXPECT_EQ(state.SelRect, c.expected) << c.name;
        EXPECT_EQ(cursor, c.cursor) << c.name;
    }
}

// A frame of no size at 100,100, as a press leaves it when it starts a new frame.
const SelState anchor = Frame({100, 100, 100, 100});
constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;

TEST(SelFrameSteps, DrawingGrowsRightAndDownFromTheAnchor)
{
    // With the arrow cursor the mouse becomes the bottom-right corner, clamped to the bounds, so
    // 500,350 gives 400,300. A mouse left of or above the anchor leaves the frame as it is.
    RunMoves({
        {"follows the mouse", anchor, Qt::ArrowCursor, {Drag(150, 170)}, {100, 100, 150, 170}},
        {"left of the anchor draws nothing", anchor, Qt::ArrowCursor, {Drag(90, 150)}, {100, 100, 100, 100}},
        {"above the anchor draws nothing", anchor, Qt::ArrowCursor, {Drag(150, 90)}, {100, 100, 100, 100}},
        {"stops at the borders", anchor, Qt::ArrowCursor, {Drag(500, 350)}, {100, 100, 400, 300}},
        {"back inside after the border", anchor, Qt::ArrowCursor, {Drag(500, 350), Drag(150, 170)},
         {100, 100, 150, 170}},
        {"inside an old frame, away from squares and edges: its corner goes to the mouse",
         Frame({100, 100, 300, 250}), Qt::ArrowCursor, {Drag(200, 180)}, {100, 100, 200, 180}},
    });
}

TEST(SelFrameSteps, CtrlAndShiftDrawGoldenFrames)
{
    // The ratio 1.618 sets the other side. With Ctrl the height follows the mouse and the width is
    // 100 * 1.618 = 161.8, rounded to 162, so the right edge lands at 262. If that would cross the
    // border, the width stops at the border and the height becomes 100 / 1.618 = 61.8, rounded to
    // 62. Shift swaps the two roles. A mouse at x 400 on a 400-wide picture already counts as past
    // the border here.
    RunMoves({
        {"Ctrl: landscape, the height follows the mouse", anchor, Qt::ArrowCursor, {Drag(120, 200, ctrl)},
         {100, 100, 262, 200}},
        {"Ctrl: the width stops at the border and the height shrinks to keep the ratio", Frame({300, 100, 300, 100}),
         Qt::ArrowCursor, {Drag(310, 200, ctrl)}, {300, 100, 400, 162}},
        {"Ctrl: mouse past the border does nothing", anchor, Qt::ArrowCursor, {Drag(400, 200, ctrl)},
         {100, 100, 100, 100}},
        {"Shift: portrait, the width follows the mouse", anchor, Qt::ArrowCursor, {Drag(200, 150, shift)},
         {100, 100, 200, 262}},
        {"Shift: the bottom is nearer", Frame({100, 200, 100, 200}), Qt::ArrowCursor, {Drag(200, 250, shift)},
         {100, 200, 162, 300}},
        // 250 * 1.618 = 404.5 and 750 * 1.618 = 1213.5 go to the even neighbours.
        {"a half rounds down to even", Frame({10, 10, 10, 10}), Qt::ArrowCursor, {Drag(20, 260, ctrl)},
         {10, 10, 414, 260}, {2000, 1000}},
        {"a half rounds up to even", Frame({10, 10, 10, 10}), Qt::ArrowCursor, {Drag(20, 760, ctrl)},
         {10, 10, 1224, 760}, {2000, 1000}},
        {"Ctrl+Shift is no golden frame", anchor, Qt::ArrowCursor, {Drag(150, 170, ctrl | shift)},
         {100, 100, 150, 170}},
        {"with another button held it is no golden frame", anchor, Qt::ArrowCursor,
         {Drag(150, 170, ctrl, Qt::LeftButton | Qt::RightButton)}, {100, 100, 150, 170}},
        // Ctrl keeps the border rule away; the frame still stays on the picture.
        {"Ctrl+Alt past the border stays on the picture", anchor, Qt::ArrowCursor,
         {Drag(500, 350, ctrl | Qt::AltModifier)}, {100, 100, 400, 300}},
    });
}

TEST(SelFrameSteps, EdgesFollowTheMouseAndSnapToTensWithCtrl)
{
    const SelState square = Frame({100, 100, 200, 200});
    // The cursor tells which edge moves. With the horizontal cursor, the left edge moves when the
    // mouse is in the frame's left half and the right edge otherwise, the middle included. Ctrl
    // cuts the size to a multiple of ten: a left edge at 123 gives width 77, cut to 70, so the
    // edge goes to 130. A right edge dragged to 104 on a frame from 100 to 108 would come within
    // five of the left edge, so the frame stays as it is.
    RunMoves({
        {"left edge", square, Qt::SizeHorCursor, {Drag(120, 150)}, {120, 100, 200, 200}},
        {"left edge with Ctrl: the width a multiple of ten", square, Qt::SizeHorCursor, {Drag(123, 150, ctrl)},
         {130, 100, 200, 200}},
        {"left edge past the border", square, Qt::SizeHorCursor, {Drag(-5, 150, ctrl)}, {0, 100, 200, 200}},
        {"right edge", square, Qt::SizeHorCursor, {Drag(187, 150)}, {100, 100, 187, 200}},
        {"right edge with Ctrl", square, Qt::SizeHorCursor, {Drag(187, 150, ctrl)}, {100, 100, 180, 200}},
        {"right edge past the border with Ctrl", square, Qt::SizeHorCursor, {Drag(450, 150, ctrl)},
         {100, 100, 400, 200}},
        {"the middle belongs to the right edge", square, Qt::SizeHorCursor, {Drag(150, 150)}, {100, 100, 150, 200}},
        {"right edge never closer than five to the left", Frame({100, 100, 108, 200}), Qt::SizeHorCursor,
         {Drag(104, 150)}, {100, 100, 108, 200}},
        {"the edge dragged follows the half the mouse is in", square, Qt::SizeHorCursor,
         {Drag(187, 150), Drag(110, 150)}, {110, 100, 187, 200}},
        {"top edge", square, Qt::SizeVerCursor, {Drag(150, 120)}, {100, 120, 200, 200}},
        {"bottom edge with Ctrl", square, Qt::SizeVerCursor, {Drag(150, 257, ctrl)}, {100, 100, 200, 250}},
        {"bottom edge past the border", square, Qt::SizeVerCursor, {Drag(150, 320)}, {100, 100, 200, 300}},
        {"past the right border the right edge goes there in any mode", square, Qt::SizeVerCursor,
         {Drag(450, 180)}, {100, 100, 400, 180}},
    });
}

TEST(SelFrameSteps, TheTopLeftSquareMovesTheFrameKeepingItsSize)
{
    const SelState held = Frame({100, 100, 200, 200}, 0, {105, 105}, {100, 100});
    // The frame keeps its 100x100 size and follows the mouse's offset from the hit point: 155,125
    // against 105,105 moves it by 50,20. At a border the hold slips. After the stop at 390 the
    // left edge is 300, and a later move to 10 brings it to 0, not the 5 the first offset would
    // give.
    RunMoves({
        {"moves with the mouse", held, Qt::SizeAllCursor, {Drag(155, 125)}, {150, 120, 250, 220}},
        {"stops at the right border", held, Qt::SizeAllCursor, {Drag(350, 105)}, {300, 100, 400, 200}},
        {"stops at the bottom border", held, Qt::SizeAllCursor, {Drag(105, 290)}, {100, 200, 200, 300}},
        {"stops at the left border", held, Qt::SizeAllCursor, {Drag(-10, 105)}, {0, 100, 100, 200}},
        {"stops at the top border", held, Qt::SizeAllCursor, {Drag(105, 0)}, {100, 0, 200, 100}},
        {"after a stop at the right border, back far to the left", held, Qt::SizeAllCursor,
         {Drag(390, 105), Drag(299, 105), Drag(10, 105)}, {0, 100, 100, 200}},
        {"after a stop at the left border, back far to the right", held, Qt::SizeAllCursor,
         {Drag(-50, 105), Drag(299, 105)}, {300, 100, 400, 200}},
    });
}

TEST(SelFrameSteps, TheBottomRightSquareResizes)
{
    const SelState held = Frame({100, 100, 200, 160}, 1, {195, 155});
    // The hit point is 5,5 inside the corner, so the mouse at 215,175 puts the corner at 220,180.
    // With Ctrl the longer side follows the shorter one. A 100x60 frame becomes 60 * 1.618 =
    // 97.08, rounded to 97, wide. A 40x100 frame becomes 40 * 1.618 = 64.72, rounded to 65, high.
    // A golden width that crosses the border is cut there, so 350 + 65 stops at 400.
    RunMoves({
        {"the corner moves with the mouse", held, Qt::PointingHandCursor, {Drag(215, 175)}, {100, 100, 220, 180}},
        {"stops at the borders", held, Qt::PointingHandCursor, {Drag(450, 350)}, {100, 100, 400, 300}},
        {"left of the frame does nothing", held, Qt::PointingHandCursor, {Drag(90, 175)}, {100, 100, 200, 160}},
        // 60 * 1.618 = 97.08
        {"Ctrl: wider than high becomes golden", held, Qt::PointingHandCursor, {Drag(195, 155, ctrl)},
         {100, 100, 197, 160}},
        // 40 * 1.618 = 64.72
        {"Ctrl: higher than wide becomes golden", Frame({100, 100, 140, 200}, 1, {135, 195}), Qt::PointingHandCursor,
         {Drag(135, 195, ctrl)}, {100, 100, 140, 165}},
        {"Ctrl: a golden frame past the border stays on the picture", Frame({350, 100, 395, 140}, 1, {390, 135}),
         Qt::PointingHandCursor, {Drag(390, 135, ctrl)}, {350, 100, 400, 140}},
        {"Ctrl past the border: no golden frame, the corner at the border", held, Qt::PointingHandCursor,
         {Drag(450, 175, ctrl)}, {100, 100, 400, 180}},
    });
}

TEST(SelFrameSteps, ADroppedFrameStaysDroppedWhileTheButtonIsHeld)
{
    // Moves after a dropped frame do nothing, and bounds of no size drop the frame on the first
    // move.
    RunMoves({
        {"no frame", Frame(noFrame), Qt::ArrowCursor, {Drag(150, 170)}, noFrame},
        {"no room", anchor, Qt::ArrowCursor, {Drag(150, 170)}, noFrame, {0, 0}},
    });
}

TEST(SelFrameSteps, HoveringFindsTheSquaresAndEdges)
{
    struct Case {
        QPoint mouse;
        int region;
        Qt::CursorShape cursor;
    };
    const SelEdges frame{100, 100, 200, 200};
    // These are hover results for the frame from 100 to 200. The edge bands reach four pixels
    // outside it: 96 and 204 count, 95 does not. A point in a square reports that square's region
    // and leaves the cursor as it was.
    const std::vector<Case> cases{
        {{105, 105}, 0, Qt::ArrowCursor},  // the squares leave the cursor to painting
        {{195, 195}, 1, Qt::ArrowCursor},
        {{100, 105}, -1, Qt::SizeHorCursor},  // on the edge, not inside the square
        {{102, 150}, -1, Qt::SizeHorCursor},
        {{96, 150}, -1, Qt::SizeHorCursor},
        {{95, 150}, -1, Qt::ArrowCursor},
        {{204, 150}, -1, Qt::SizeHorCursor},
        {{150, 98}, -1, Qt::SizeVerCursor},
        {{150, 204}, -1, Qt::SizeVerCursor},
        {{102, 98}, -1, Qt::ArrowCursor},  // a vertical band outside the frame's height hides the top band
        {{150, 150}, -1, Qt::ArrowCursor},
        {{120, 150}, -1, Qt::ArrowCursor},
    };
    for (const Case& c : cases) {
        // A right button alone counts as hovering, the same as no button.
        for (const Qt::MouseButtons buttons : {Qt::MouseButtons(Qt::NoButton), Qt::MouseButtons(Qt::RightButton)}) {
            // HitRegion starts at 1, so each case shows the step setting it to -1 when no square
            // is under the mouse.
            SelState state = Frame(frame, 1);
            Qt::CursorShape cursor = Qt::ArrowCursor;
            SelMouseMoveStep(state, {c.mouse, buttons, Qt::NoModifier}, cursor, {400, 300});
            EXPECT_EQ(state.HitRegion, c.region) << c.mouse.x() << "," << c.mouse.y();
            EXPECT_EQ(cursor, c.cursor) << c.mouse.x() << "," << c.mouse.y();
            EXPECT_EQ(state.SelRect, frame);
        }
    }
    SelState tiny = Frame({100, 100, 110, 110});
    Qt::CursorShape cursor = Qt::ArrowCursor;
    SelMouseMoveStep(tiny, {{105, 105}, Qt::NoButton, Qt::NoModifier}, cursor, {400, 300});
    EXPECT_EQ(tiny.HitRegion, 0) << "where both squares apply the top-left one wins";
}

TEST(SelFrameSteps, APressArmsASquareKeepsAnArmedEdgeOrStartsAFrame)
{
    const QSize bounds(400, 300);
    SelState state = Frame({100, 100, 200, 200}, 0);
    // A press on an armed square returns false, keeps the frame and records the press point. For
    // the top-left square it also records the size, here a width of 100.
    EXPECT_FALSE(SelMouseDownStep(state, {105, 106}, Qt::SizeAllCursor, bounds));
    EXPECT_EQ(state.HitPoint, QPoint(105, 106));
    EXPECT_EQ(state.OldSelRectWidth, 100);
    EXPECT_EQ(state.SelRect, (SelEdges{100, 100, 200, 200}));

    state = Frame({100, 100, 200, 200}, 1, {0, 0}, {7, 7});
    // For the bottom-right square the press point is taken but the stored old size, 7, is left
    // alone.
    EXPECT_FALSE(SelMouseDownStep(state, {195, 195}, Qt::PointingHandCursor, bounds));
    EXPECT_EQ(state.HitPoint, QPoint(195, 195));
    EXPECT_EQ(state.OldSelRectWidth, 7);

    state = Frame({100, 100, 200, 200}, -1, {3, 3});
    // Inside the frame with nothing armed, the press changes nothing, not even the hit point.
    EXPECT_FALSE(SelMouseDownStep(state, {150, 150}, Qt::ArrowCursor, bounds));
    EXPECT_EQ(state.HitPoint, QPoint(3, 3));

    state = Frame({100, 100, 200, 200}, -1);
    EXPECT_FALSE(SelMouseDownStep(state, {98, 150}, Qt::SizeHorCursor, bounds));
    EXPECT_EQ(state.SelRect, (SelEdges{100, 100, 200, 200}));

    state = Frame({100, 100, 200, 200}, 0);
    // A press away from the armed square starts a new frame of no size at the press, disarms the
    // square and returns true.
    EXPECT_TRUE(SelMouseDownStep(state, {250, 20}, Qt::ArrowCursor, bounds));
    EXPECT_EQ(state.SelRect, (SelEdges{250, 20, 250, 20}));
    EXPECT_EQ(state.HitRegion, -1);

    // The control can be a pixel wider than the picture: a frame starts at its edge.
    state = Frame(noFrame);
    SelMouseDownStep(state, {401, 20}, Qt::ArrowCursor, bounds);
    // The press at 401 is clamped to the 400-wide bounds.
    EXPECT_EQ(state.SelRect, (SelEdges{400, 20, 400, 20}));

    state = Frame({100, 100, 200, 200});
    // With no room to draw in, the press still returns true but leaves no frame.
    EXPECT_TRUE(SelMouseDownStep(state, {10, 10}, Qt::ArrowCursor, {}));
    EXPECT_EQ(state.SelRect, noFrame);
}

TEST(SelFrameSteps, AReleaseDropsFramesSmallerThanTenByTen)
{
    struct Case {
        SelEdges frame;
        bool kept;
    };
    // A frame is kept only if, cut to the 400x300 bounds, it is at least 10 by 10. The frame
    // 395..410 keeps only 5 pixels of width, so it is dropped.
    const std::vector<Case> cases{
        {{100, 100, 110, 110}, true},
        {{100, 100, 109, 140}, false},
        {{100, 100, 140, 109}, false},
        {{100, 100, 100, 100}, false},
        {{100, 100, 90, 140}, false},
        {noFrame, false},
        {{395, 100, 410, 140}, false},  // only five of it on the picture
    };
    for (const Case& c : cases) {
        SelState state = Frame(c.frame);
        EXPECT_EQ(SelMouseUpStep(state, {400, 300}), c.kept);
        if (!c.kept)
            EXPECT_EQ(state.SelRect, noFrame);
        else
            EXPECT_EQ(state.SelRect, c.frame);
    }
}

TEST(SelFramePainting, HandleReadoutAndCursor)
{
    // The handle is the frame's smaller side, but never more than 20.
    EXPECT_EQ(HandleSize({0, 0, 5, 30}), 5);
    EXPECT_EQ(HandleSize({0, 0, 30, 12}), 12);
    EXPECT_EQ(HandleSize({0, 0, 100, 100}), 20);

    const SelEdges frame{10, 10, 130, 60};
    // The readout shows the width for the horizontal sizing cursor and the height for the vertical
    // one. It shows nothing while the top-left square is hit or the cursor is the arrow.
    EXPECT_EQ(SizeReadout(frame, -1, Qt::SizeHorCursor), 120);
    EXPECT_EQ(SizeReadout(frame, 1, Qt::SizeVerCursor), 50);
    EXPECT_EQ(SizeReadout(frame, 0, Qt::SizeHorCursor), std::nullopt);
    EXPECT_EQ(SizeReadout(frame, -1, Qt::ArrowCursor), std::nullopt);

    // Painting picks the cursor belonging to a hit square and otherwise keeps the cursor it was
    // given.
    EXPECT_EQ(PaintCursor(0, Qt::ArrowCursor), Qt::SizeAllCursor);
    EXPECT_EQ(PaintCursor(1, Qt::SizeHorCursor), Qt::PointingHandCursor);
    EXPECT_EQ(PaintCursor(-1, Qt::SizeHorCursor), Qt::SizeHorCursor);
}

}  // namespace
