/*
 * Tests TQDBSelection, a frame control laid over a PictureControl, on which the user drags a
 * selection frame across the picture as shown; the test reads back which picture pixels the frame
 * covers. The fixture puts both controls on one window, shows a picture, then calls Initialize and
 * SetActive, and drives the window with synthetic mouse events at points of the frame control,
 * while OnQDBMouseUp records each release the control reports. The tests compare the control's
 * geometry with the picture's shown rectangle, and check frame edges after drags with each button
 * and modifier. They also cover cursors set while painting, pixels painted on screen, and pictures
 * or picture controls without area.
 */
#include "widgets/picturecontrol.h"
#include "widgets/qdbselframe.h"
#include "widgets/screencursor.h"

#include "tests/unit/widgets/seledgesprinter.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The edges reported while no frame is shown; tests compare SelFrameRect with this default-built
// value after a frame is dropped.
const SelEdges noFrame{};

// A picture whose every pixel tells where it lies.
QImage Pattern(int width, int height)
{
    // Red is x mod 256, green y mod 256, and blue packs x / 256 and y / 256, so every pixel of
    // pictures up to 4095 wide and tall differs; for example (300, 1000) is qRgb(44, 232, 19).
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
    }
    return picture;
}

// A preview as the image clip page lays it out: the picture control and the frame
// control over it on one parent, in a window with room around them.
class SelectionFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(1300, 1000);
        image = new PictureControl(&window);
        // Centring leaves margins around a picture that does not fill the control, which the frame
        // control must skip.
        image->setCenter(true);
        image->setGeometry(0, 0, 1000, 800);
        selection = new TQDBSelection(&window);
        // Links the frame control to the picture control; from then on the frame control is
        // expected to sit over the picture as shown and to follow the picture control's changes.
        selection->SetTheImage(image);
        // Keeps every sender so tests can count releases and check who reported them.
        selection->OnQDBMouseUp = [this](QObject* sender) { mouseUps.push_back(sender); };
        window.show();
        // Input goes through the window and tests grab its pixels, so it must be on screen;
        // failing here stops the test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // ScreenCursor is shared by every test, and several tests expect the arrow before they move,
    // so it is put back after each test.
    void TearDown() override { ScreenCursor::Set(Qt::ArrowCursor); }

    // The picture control is sized before the picture is set, and Initialize comes after both so
    // it lays out for them; Initialize also drops any frame. Raising keeps the frame control above
    // its sibling so input at its points reaches it.
    void Show(const QImage& picture, QSize pictureControl = {1000, 800})
    {
        image->resize(pictureControl);
        image->setPicture(picture);
        selection->Initialize();
        selection->SetActive(true);
        selection->raise();
    }

    // Mouse input as the window gets it, at a point of the frame control.
    void Mouse(QTest::MouseAction action, QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        // Events go to the window at the point mapped from the frame control, so they reach
        // whichever widget lies there; moves carry no button, as real moves do. While a button is
        // held Qt keeps sending moves to the widget that took the press, so a drag can end outside
        // the control.
        QTest::mouseEvent(action, window.windowHandle(), action == QTest::MouseMove ? Qt::NoButton : button, keys,
                          selection->mapTo(&window, at));
    }
    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton) { Mouse(QTest::MousePress, at, button); }
    void Release(QPoint at, Qt::MouseButton button = Qt::LeftButton) { Mouse(QTest::MouseRelease, at, button); }
    void MoveTo(QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        Mouse(QTest::MouseMove, at, Qt::NoButton, keys);
    }
    void Draw(QPoint from, QPoint to, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        // A drag is one press, one move carrying the modifiers, and one release; the modifiers are
        // sent only with the move.
        Press(from);
        MoveTo(to, keys);
        Release(to);
    }
    // Lets the frame control paint, which sets the cursor over a corner square.
    void Paint() { selection->repaint(); }

    // Grabs the whole window, so the picture control under the frame control is in the image.
    QImage Screen() { return window.grab().toImage(); }
    QPoint OnScreen(QPoint at) const { return selection->mapTo(&window, at); }

    QWidget window;
    PictureControl* image = nullptr;
    TQDBSelection* selection = nullptr;
    std::vector<QObject*> mouseUps;
};

TEST_F(SelectionFrame, LiesOverThePictureAsShownAndReadsItsPixels)
{
    struct Case {
        const char* name;
        QSize picture;
        QSize pictureControl;
        // The frame control's expected geometry in window coordinates: the picture as shown,
        // possibly a pixel larger.
        QRect placed;
        QPoint from;
        QPoint to;
        SelEdges frame;
        // The picture pixels the frame covers. In the first row the picture is reduced 2.5 times,
        // from 2000 to 800, so frame (40, 80, 140, 280) reads (100, 200, 250, 500). In the last
        // row the factor is 2, the shown height 499 stops the frame at 499, and (900, 400) to
        // (1000, 499) reads (1800, 800, 200, 198).
        QRect read;
    };
    const std::vector<Case> cases{
        {"reduced, margins left and right", {1000, 2000}, {1000, 800}, {300, 0, 400, 800}, {40, 80}, {140, 280},
         {40, 80, 140, 280}, {100, 200, 250, 500}},
        {"reduced, margins top and bottom", {2000, 1000}, {1000, 800}, {0, 150, 1000, 500}, {10, 20}, {110, 70},
         {10, 20, 110, 70}, {20, 40, 200, 100}},
        {"full size", {400, 300}, {1001, 452}, {300, 76, 401, 300}, {10, 20}, {110, 70}, {10, 20, 110, 70},
         {10, 20, 100, 50}},
        // The control is a pixel wider than the picture; the frame stops with the picture.
        {"full size, dragged past the corner", {400, 300}, {1001, 452}, {300, 76, 401, 300}, {350, 250}, {420, 350},
         {350, 250, 400, 300}, {350, 250, 50, 50}},
        {"reduced, dragged past the corner", {2000, 998}, {1000, 800}, {0, 150, 1000, 500}, {900, 400}, {1100, 600},
         {900, 400, 1000, 499}, {1800, 800, 200, 198}},
    };
    for (const Case& c : cases) {
        const QImage picture = Pattern(c.picture.width(), c.picture.height());
        Show(picture, c.pictureControl);
        EXPECT_EQ(selection->geometry(), c.placed) << c.name;
        // Margins rounded another way than the picture's size may add a pixel.
        EXPECT_EQ(c.placed.topLeft(), image->shownRect().topLeft()) << c.name;
        EXPECT_TRUE(c.placed.contains(image->shownRect())) << c.name;
        Draw(c.from, c.to);
        ASSERT_TRUE(selection->SelFrameVisible()) << c.name;
        EXPECT_EQ(selection->SelFrameRect(), c.frame) << c.name;
        // Built from the control's own values, so the read depends only on what the control
        // computed.
        PictureScale scale{selection->ImgReduced(), selection->HMargins(), selection->FactorV(), selection->FactorH()};
        const QRect read = FramePictureRect(selection->SelFrameRect(), scale, picture.size());
        EXPECT_EQ(read, c.read) << c.name;
        const QImage copy = picture.copy(read);
        // Pattern pixels are unique, so matching both corners proves the copy starts and ends at
        // the expected picture pixels.
        EXPECT_EQ(copy.pixel(0, 0), picture.pixel(c.read.topLeft())) << c.name;
        EXPECT_EQ(copy.pixel(copy.width() - 1, copy.height() - 1), picture.pixel(c.read.bottomRight())) << c.name;
    }
}

// The frame's (0, 0) is the first pixel of the picture on screen, and its bounds end
// with the picture's last, whether the pixels left over around the picture are odd or
// even.
TEST_F(SelectionFrame, StartsAndEndsWithThePictureOnScreenWhateverTheSpare)
{
    struct Case {
        const char* name;
        QSize picture;
        QSize pictureControl;
    };
    const std::vector<Case> cases{
        {"reduced, odd spare left and right", {1000, 2000}, {1001, 800}},
        {"reduced, odd spare left and right, width rounded down", {1000, 3000}, {701, 900}},
        {"reduced, odd spare above and below", {2000, 994}, {1000, 800}},
        {"reduced, another odd spare above and below", {2000, 998}, {1000, 800}},
        {"full size, odd spares both ways", {400, 300}, {1001, 453}},
        {"reduced, even spares", {1000, 2000}, {1000, 800}},
    };
    // Differs from the red picture, so the pixels just outside the shown picture can be told apart
    // from it.
    const QColor background(40, 40, 40);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, background);
    window.setPalette(palette);
    for (const Case& c : cases) {
        QImage picture(c.picture, QImage::Format_RGB32);
        picture.fill(Qt::red);
        Show(picture, c.pictureControl);
        const QRect shown = image->shownRect();
        // The frame control's top-left is the shown picture's top-left, mapped into the window.
        EXPECT_EQ(selection->pos(), image->mapTo(&window, shown.topLeft())) << c.name;
        // A drag to a point far past the picture stops at its last pixel, so the frame's size
        // equals the shown size.
        Draw({0, 0}, {5000, 5000});
        ASSERT_TRUE(selection->SelFrameVisible()) << c.name;
        const SelEdges frame = selection->SelFrameRect();
        EXPECT_EQ(QSize(frame.Width(), frame.Height()), shown.size()) << c.name;
        // Hidden before grabbing so the frame's painting does not cover the picture's corners.
        selection->SetSelFrameVisible(false);
        const QImage screen = Screen();
        const QPoint first = OnScreen({0, 0});
        // Right and Bottom are one past the last covered pixel, since the frame starts at 0 and
        // its width equals the shown width.
        const QPoint last = OnScreen({frame.Right - 1, frame.Bottom - 1});
        EXPECT_EQ(QColor(screen.pixel(first)), QColor(Qt::red)) << c.name;
        EXPECT_EQ(QColor(screen.pixel(last)), QColor(Qt::red)) << c.name;
        // The pixels just outside the frame's reach are no longer the picture.
        const QPoint before = first - QPoint(shown.left() > 0 ? 1 : 0, shown.top() > 0 ? 1 : 0);
        if (before != first) {
            EXPECT_EQ(QColor(screen.pixel(before)), background) << c.name;
        }
        const QPoint after = last + QPoint(shown.left() > 0 ? 1 : 0, shown.top() > 0 ? 1 : 0);
        if (after != last) {
            EXPECT_EQ(QColor(screen.pixel(after)), background) << c.name;
        }
    }
}

TEST_F(SelectionFrame, FollowsThePictureControlAndKeepsTheFrame)
{
    Show(Pattern(1000, 2000));
    Draw({40, 80}, {140, 280});
    // At 400 high the 2000-high picture is reduced 5 times to 200 by 400 and centred at x = (1000
    // - 200) / 2 = 400; the frame keeps its edges in the frame control's coordinates.
    image->resize(1000, 400);
    EXPECT_EQ(selection->geometry(), QRect(400, 0, 200, 400));
    EXPECT_EQ(selection->FactorV(), 5.0L);
    EXPECT_EQ(selection->SelFrameRect(), (SelEdges{40, 80, 140, 280}));
    // Initialize drops the frame.
    selection->Initialize();
    EXPECT_FALSE(selection->SelFrameVisible());
    EXPECT_EQ(selection->SelFrameRect(), noFrame);
}

TEST_F(SelectionFrame, AClickBesideTheFrameDropsIt)
{
    Show(Pattern(400, 300));
    Draw({10, 10}, {20, 20});
    EXPECT_TRUE(selection->SelFrameVisible());
    EXPECT_EQ(selection->SelFrameRect(), (SelEdges{10, 10, 20, 20}));
    mouseUps.clear();
    // A drag that does not move drops the frame, and its release is reported once, with the frame
    // control as sender.
    Draw({100, 100}, {100, 100});
    EXPECT_FALSE(selection->SelFrameVisible());
    EXPECT_EQ(selection->SelFrameRect(), noFrame);
    ASSERT_EQ(mouseUps.size(), 1u);
    EXPECT_EQ(mouseUps[0], selection);
    // These expectations show that a 9 by 40 drag, and a drag up and to the left, leave no frame.
    Draw({100, 100}, {109, 140});
    EXPECT_FALSE(selection->SelFrameVisible());
    Draw({100, 100}, {50, 50});
    EXPECT_FALSE(selection->SelFrameVisible());
}

TEST_F(SelectionFrame, OnlyTheLeftButtonDrawsOrChangesTheFrame)
{
    Show(Pattern(400, 300));
    Draw({10, 10}, {110, 110});
    const SelEdges drawn{10, 10, 110, 110};
    mouseUps.clear();
    // Right and middle clicks inside and outside the frame leave it as it is, yet each of the four
    // releases is still reported.
    for (const QPoint at : {QPoint(50, 50), QPoint(200, 200)}) {
        Press(at, Qt::RightButton);
        Release(at, Qt::RightButton);
        Press(at, Qt::MiddleButton);
        Release(at, Qt::MiddleButton);
    }
    EXPECT_TRUE(selection->SelFrameVisible());
    EXPECT_EQ(selection->SelFrameRect(), drawn);
    EXPECT_EQ(mouseUps.size(), 4u);

    // A right click in the middle of a drag does not finish it.
    Press({200, 200});
    MoveTo({205, 205});
    Press({205, 205}, Qt::RightButton);
    Release({205, 205}, Qt::RightButton);
    EXPECT_EQ(selection->SelFrameRect(), drawn);
    MoveTo({260, 250});
    Release({260, 250});
    EXPECT_EQ(selection->SelFrameRect(), (SelEdges{200, 200, 260, 250}));
}

TEST_F(SelectionFrame, InactiveItIgnoresMovesButAClickStillDropsTheFrame)
{
    Show(Pattern(400, 300));
    Draw({100, 100}, {200, 200});
    selection->SetActive(false);
    // Over the top-left corner square, where an active control shows the move cursor once painted.
    MoveTo({105, 105});
    Paint();
    EXPECT_EQ(ScreenCursor::Get(), Qt::ArrowCursor);
    // On the left edge, where an active control shows the horizontal resize cursor.
    MoveTo({100, 150});
    EXPECT_EQ(ScreenCursor::Get(), Qt::ArrowCursor);
    mouseUps.clear();
    // Even inactive, a click outside the frame drops it, and the release is reported once.
    Draw({250, 250}, {300, 290});
    EXPECT_FALSE(selection->SelFrameVisible());
    EXPECT_EQ(selection->SelFrameRect(), noFrame);
    EXPECT_EQ(mouseUps.size(), 1u);
}

TEST_F(SelectionFrame, CtrlAndShiftDrawGoldenFrames)
{
    Show(Pattern(400, 300));
    // With Ctrl the width follows the height: a drag 100 high gives a width of 162.
    Draw({100, 100}, {120, 200}, Qt::ControlModifier);
    EXPECT_EQ(selection->SelFrameRect(), (SelEdges{100, 100, 262, 200}));
    // With Shift the height follows the width: a drag 100 wide gives a height of 162.
    Draw({50, 50}, {150, 100}, Qt::ShiftModifier);
    EXPECT_EQ(selection->SelFrameRect(), (SelEdges{50, 50, 150, 212}));
}

TEST_F(SelectionFrame, TheSquaresMoveAndResizeTheFrame)
{
    Show(Pattern(400, 300));
    Draw({100, 100}, {200, 200});

    // The cursor over a square is set when the control paints, hence the Paint call before
    // checking it.
    MoveTo({105, 105});
    Paint();
    EXPECT_EQ(ScreenCursor::Get(), Qt::SizeAllCursor);
    Press({105, 105});
    MoveTo({155, 125});
    // The drag is 395 right and 20 down, but the 100-wide frame stops at the picture's right edge
    // of 400, so it spans 300 to 400.
    MoveTo({500, 125});
    Release({500, 125});
    EXPECT_EQ(selection->SelFrameRect(), (SelEdges{300, 120, 400, 220}));
    EXPECT_EQ(ScreenCursor::Get(), Qt::ArrowCursor);

    MoveTo({395, 215});
    Paint();
    EXPECT_EQ(ScreenCursor::Get(), Qt::PointingHandCursor);
    Press({395, 215});
    // Dragging the bottom-right square by (-15, -10) moves only that corner, from (400, 220) to
    // (385, 210).
    MoveTo({380, 205});
    Release({380, 205});
    EXPECT_EQ(selection->SelFrameRect(), (SelEdges{300, 120, 385, 210}));
}

TEST_F(SelectionFrame, EdgesAreDraggedAndSnapToTensWithCtrl)
{
    Show(Pattern(400, 300));
    Draw({100, 100}, {200, 200});
    // Two pixels left of the left edge at 100 already counts as the edge, and no paint is needed
    // for this cursor.
    MoveTo({98, 150});
    EXPECT_EQ(ScreenCursor::Get(), Qt::SizeHorCursor);
    Press({98, 150});
    // The move of 25 would put the edge at 125; with Ctrl it lands on 130.
    MoveTo({123, 150}, Qt::ControlModifier);
    Release({123, 150});
    EXPECT_EQ(selection->SelFrameRect(), (SelEdges{130, 100, 200, 200}));

    MoveTo({150, 202});
    EXPECT_EQ(ScreenCursor::Get(), Qt::SizeVerCursor);
    Press({150, 202});
    MoveTo({150, 257}, Qt::ControlModifier);
    // The bottom edge goes past the picture's height of 300 and stops there.
    MoveTo({150, 400}, Qt::ControlModifier);
    Release({150, 400});
    EXPECT_EQ(selection->SelFrameRect(), (SelEdges{130, 100, 200, 300}));
}

TEST_F(SelectionFrame, PaintsTheFrameInvertedTheSquaresAndTheSize)
{
    const QRgb grey = qRgb(128, 128, 128);
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(grey);
    Show(picture);
    // Magenta combined with the inverted grey.
    const QRgb frameColour = qRgb(255, 127, 255);
    Draw({50, 50}, {150, 120});
    MoveTo({100, 100});
    QImage screen = Screen();
    int set = 0;
    // Along the top edge, between the corner squares, pixels alternate between the frame colour
    // and the picture, 48 of the 96 checked.
    for (int x = 52; x < 148; ++x) {
        const QRgb here = screen.pixel(OnScreen({x, 50}));
        EXPECT_TRUE(here == frameColour || here == grey) << x;
        EXPECT_NE(here, screen.pixel(OnScreen({x + 1, 50}))) << "every other pixel, at " << x;
        set += here == frameColour;
    }
    EXPECT_EQ(set, 48);
    // Inside the frame the picture stays untouched.
    EXPECT_EQ(screen.pixel(OnScreen({100, 80})), grey);

    MoveTo({55, 55});
    screen = Screen();
    // Near the top-left corner its square is painted there.
    EXPECT_EQ(screen.pixel(OnScreen({53, 53})), qRgb(0, 0, 0));
    MoveTo({145, 115});
    screen = Screen();
    EXPECT_EQ(screen.pixel(OnScreen({147, 117})), qRgb(0, 0, 255));
    // Moving to the bottom-right corner paints that square and no longer the top-left one.
    EXPECT_EQ(screen.pixel(OnScreen({53, 53})), grey);

    MoveTo({52, 100});
    screen = Screen();
    EXPECT_EQ(screen.pixel(OnScreen({52, 51})), qRgb(0, 0, 0)) << "the width's readout";
    // Grabbing renders the widgets again, so the readout's removal shows without an explicit
    // repaint.
    selection->SetShowSize(false);
    screen = Screen();
    EXPECT_EQ(screen.pixel(OnScreen({52, 51})), grey);
}

TEST_F(SelectionFrame, HiddenOnlyOnRequest)
{
    Show(Pattern(400, 300));
    Draw({10, 10}, {110, 110});
    // Making visible an already shown frame keeps its edges; hiding it also resets them.
    selection->SetSelFrameVisible(true);
    EXPECT_TRUE(selection->SelFrameVisible());
    EXPECT_EQ(selection->SelFrameRect(), (SelEdges{10, 10, 110, 110}));
    selection->SetSelFrameVisible(false);
    EXPECT_FALSE(selection->SelFrameVisible());
    EXPECT_EQ(selection->SelFrameRect(), noFrame);
}

// Input sent straight to the control: with nothing shown it has no area to click on.
void ClickStraight(TQDBSelection* selection, QPoint from, QPoint to)
{
    // Sent straight to the control rather than through the window, because a control with no area
    // cannot be reached at a window point.
    QTest::mousePress(selection, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(selection, to);
    QTest::mouseRelease(selection, Qt::LeftButton, Qt::NoModifier, to);
}

TEST_F(SelectionFrame, WithoutAPictureThereIsNoFrame)
{
    Show(QImage());
    EXPECT_EQ(selection->size(), QSize(0, 0));
    EXPECT_FALSE(selection->ImgReduced());
    ClickStraight(selection, {10, 10}, {100, 100});
    EXPECT_FALSE(selection->SelFrameVisible());
    EXPECT_EQ(selection->SelFrameRect(), noFrame);

    // The picture goes while a frame is shown.
    Show(Pattern(400, 300));
    Draw({10, 10}, {110, 110});
    // The picture is removed without Initialize; the next click is expected to leave no frame.
    image->setPicture(QImage());
    ClickStraight(selection, {50, 50}, {100, 100});
    EXPECT_FALSE(selection->SelFrameVisible());
    EXPECT_EQ(selection->SelFrameRect(), noFrame);
}

TEST_F(SelectionFrame, APictureControlWithoutAreaLeavesNoFrame)
{
    Show(Pattern(1000, 2000));
    const long double factor = selection->FactorV();
    // Each size with no area in one or both dimensions leaves the frame control with no area, and
    // FactorV keeps the value computed for the last picture shown.
    for (const QSize size : {QSize(1000, 0), QSize(0, 800), QSize(0, 0)}) {
        image->resize(size);
        selection->Initialize();
        EXPECT_EQ(selection->size(), QSize(0, 0));
        ClickStraight(selection, {10, 10}, {100, 100});
        EXPECT_FALSE(selection->SelFrameVisible());
        EXPECT_EQ(selection->FactorV(), factor);
    }
}

}  // namespace
