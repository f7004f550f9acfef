/*
 * Tests TSizeGrip and TSizeGripThemed. A grip attached to a target widget takes a square in the
 * target's bottom corner (bottom-left for right-to-left layout) and claims presses on that square.
 * It resizes the window while dragging, sets the sizing cursor on hover and paints over the
 * target's own painting. The fixture's target uses the Windows style, which gives the classic
 * 15-pixel grip, and sits at 300,200 so that mapped global positions are fixed. Disabling the grip
 * or moving it to another target gives the old target its own handling back, and a destroyed
 * target is let go of.
 */
#include "widgets/sizegrip.h"
#include "widgets/sizegripthemed.h"

#include <QApplication>
#include <QHoverEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A rectangle given by its edges, right and bottom exclusive.
QRect edges(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// A window that paints itself red and counts the presses that reach it.
class Target : public QWidget {
public:
    Target()
    {
        setWindowFlag(Qt::FramelessWindowHint);
        resize(200, 100);
    }
    int presses = 0;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
    // This counter only grows when the grip lets a press through to the target.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

class SizeGrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        target_.setStyle(windowsStyle_.get());
        target_.move(300, 200);
    }

    void send(QEvent::Type type, const QPoint& position, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        // A move carries no button of its own, only the held buttons; a press or release names the
        // left button.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, position, target_.mapToGlobal(position), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&target_, &event);
    }

    void hover(const QPoint& position)
    {
        QHoverEvent event(QEvent::HoverMove, position, target_.mapToGlobal(position), position);
        QApplication::sendEvent(&target_, &event);
    }

    // Presses the grip at `from` in the target and drags the mouse by `by`.
    void drag(const QPoint& from, const QPoint& by)
    {
        send(QEvent::MouseButtonPress, from);
        send(QEvent::MouseMove, from + by);
        send(QEvent::MouseButtonRelease, from + by, Qt::NoButton);
    }

    // Declared before target_, so the style is destroyed after the widget that uses it.
    std::unique_ptr<QStyle> windowsStyle_{QStyleFactory::create(QStringLiteral("Windows"))};
    Target target_;
};

TEST_F(SizeGrip, SitsInTheBottomRightCornerAndFollowsTheSize)
{
    TSizeGrip grip(&target_);
    EXPECT_EQ(grip.TargetControl(), &target_);
    // Edges 185..200 and 85..100 make a 15-pixel square in the corner of the 200x100 target. After
    // the resize to 300x50 it sits in the new corner.
    EXPECT_EQ(grip.SizeGripRect(), edges(185, 85, 200, 100));
    target_.show();
    target_.resize(300, 50);
    EXPECT_EQ(grip.SizeGripRect(), edges(285, 35, 300, 50));
}

TEST_F(SizeGrip, SitsInTheBottomLeftCornerOfARightToLeftTarget)
{
    target_.setLayoutDirection(Qt::RightToLeft);
    TSizeGrip grip(&target_);
    EXPECT_EQ(grip.SizeGripRect(), edges(0, 85, 15, 100));
}

TEST_F(SizeGrip, APressOnTheGripIsTheGripsAndOneBesideItIsTheTargets)
{
    TSizeGrip grip(&target_);
    // 199,99 is the target's last pixel and lies inside the grip. 184,99 is one pixel left of the
    // grip, so that press reaches the target.
    send(QEvent::MouseButtonPress, {199, 99});
    send(QEvent::MouseButtonRelease, {199, 99}, Qt::NoButton);
    EXPECT_EQ(target_.presses, 0);
    send(QEvent::MouseButtonPress, {184, 99});
    EXPECT_EQ(target_.presses, 1);
}

// Without a window manager (as here) the grip sizes the window itself.
TEST_F(SizeGrip, DraggingTheGripSizesTheWindowFromItsCorner)
{
    TSizeGrip grip(&target_);
    QSignalSpy started(&grip, &TSizeGrip::SizingStarted);
    QSignalSpy finished(&grip, &TSizeGrip::SizingFinished);
    target_.show();
    send(QEvent::MouseButtonPress, {199, 99});
    EXPECT_EQ(started.count(), 1);
    send(QEvent::MouseMove, {249, 129});
    // The press at 199,99 and the move to 249,129 add 50 and 30. The 200x100 window becomes
    // 250x130 and keeps its top-left at 300,200.
    EXPECT_EQ(target_.geometry(), QRect(300, 200, 250, 130));
    EXPECT_EQ(finished.count(), 0);
    send(QEvent::MouseButtonRelease, {249, 129}, Qt::NoButton);
    EXPECT_EQ(finished.count(), 1);
    send(QEvent::MouseMove, {260, 140}, Qt::NoButton);  // released: no longer sizing
    EXPECT_EQ(target_.size(), QSize(250, 130));
}

TEST_F(SizeGrip, DraggingTheGripOfARightToLeftWindowMovesItsLeftEdge)
{
    target_.setLayoutDirection(Qt::RightToLeft);
    TSizeGrip grip(&target_);
    target_.show();
    drag({0, 99}, {-40, 10});
    // In right-to-left layout the grip is at the bottom left. Moving by -40,+10 shifts the left
    // edge from 300 to 260 while the right edge stays at 500, giving a width of 240 and a height
    // of 110.
    EXPECT_EQ(target_.geometry(), QRect(260, 200, 240, 110));
}

TEST_F(SizeGrip, SizingKeepsTheWindowsMinimumSize)
{
    target_.setMinimumSize(50, 30);
    TSizeGrip grip(&target_);
    target_.show();
    drag({199, 99}, {-500, -500});
    // Dragging by -500,-500 would give a negative size, so it stops at the 50x30 minimum.
    EXPECT_EQ(target_.geometry(), QRect(300, 200, 50, 30));
}

TEST_F(SizeGrip, ShowsTheSizingCursorOverTheGripOnly)
{
    TSizeGrip grip(&target_);
    hover({199, 99});
    EXPECT_EQ(target_.cursor().shape(), Qt::SizeFDiagCursor);
    hover({10, 10});
    EXPECT_EQ(target_.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(SizeGrip, PaintsOverTheTargetsOwnPainting)
{
    QPalette palette = target_.palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 255));
    palette.setColor(QPalette::Dark, QColor(129, 129, 129));
    palette.setColor(QPalette::Light, QColor(0, 0, 255));
    target_.setPalette(palette);
    TSizeGrip grip(&target_);
    const QImage image = target_.grab().toImage();
    // The grip paints with the palette's Dark and Light colours over the target's red. The very
    // corner pixel and the pixels outside the grip stay red.
    EXPECT_EQ(image.pixelColor(198, 99), QColor(129, 129, 129));  // shadow
    EXPECT_EQ(image.pixelColor(197, 99), QColor(191, 191, 191));  // window and shadow mixed, halves rounded down
    EXPECT_EQ(image.pixelColor(196, 99), QColor(0, 0, 255));      // highlight
    EXPECT_EQ(image.pixelColor(199, 99), QColor(Qt::red));        // the corner pixel stays the target's
    EXPECT_EQ(image.pixelColor(184, 99), QColor(Qt::red));
}

TEST_F(SizeGrip, DisablingGivesTheTargetBackItsOwnHandling)
{
    TSizeGrip grip(&target_);
    grip.SetEnabled(false);
    EXPECT_TRUE(grip.SizeGripRect().isEmpty());
    // Disabled, the grip empties its rectangle and turns hover off on the target, so presses and
    // painting belong to the target again.
    EXPECT_FALSE(target_.testAttribute(Qt::WA_Hover));
    send(QEvent::MouseButtonPress, {199, 99});
    EXPECT_EQ(target_.presses, 1);
    EXPECT_EQ(target_.grab().toImage().pixelColor(198, 99), QColor(Qt::red));
    grip.SetEnabled(true);
    EXPECT_EQ(grip.SizeGripRect(), edges(185, 85, 200, 100));
}

TEST_F(SizeGrip, ANewTargetGetsTheGripAndTheOldOneIsLeftAlone)
{
    TSizeGrip grip(&target_);
    Target other;
    other.resize(60, 40);
    // Moving the grip to another target puts it in that target's corner and lets presses on the
    // old target through.
    grip.SetTargetControl(&other);
    EXPECT_EQ(grip.SizeGripRect(), edges(45, 25, 60, 40));
    send(QEvent::MouseButtonPress, {199, 99});
    EXPECT_EQ(target_.presses, 1);
}

TEST(SizeGripTarget, DestroyedFirstIsLetGoOf)
{
    auto target = std::make_unique<Target>();
    TSizeGrip grip(nullptr);
    grip.SetTargetControl(target.get());
    target->show();
    // Deleting the target first clears the grip's target and empties its rectangle. Toggling
    // SetEnabled must still run with no target.
    target.reset();
    EXPECT_EQ(grip.TargetControl(), nullptr);
    EXPECT_TRUE(grip.SizeGripRect().isEmpty());
    grip.SetEnabled(false);
    grip.SetEnabled(true);
}

TEST(SizeGripTarget, OwningTheGripTakesItAlong)
{
    auto* target = new Target;
    const QPointer<TSizeGripThemed> grip = new TSizeGripThemed(target);
    target->show();
    // Owned by a widget, the grip takes that widget as its target.
    EXPECT_EQ(grip->TargetControl(), target);
    EXPECT_FALSE(grip->SizeGripRect().isEmpty());
    delete target;
    // The grip is a child of its target, so deleting the target deletes the grip and the QPointer
    // becomes null.
    EXPECT_TRUE(grip.isNull());
}

TEST_F(SizeGrip, ThemedUsesTheStylesGripUnlessTheStyleIsTheClassicOne)
{
    TSizeGripThemed grip(&target_);
    EXPECT_EQ(grip.SizeGripRect(), edges(185, 85, 200, 100));

    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    target_.setStyle(fusion.get());
    // The toggle comes after the style change, so the rectangle read next reflects the Fusion
    // style.
    grip.SetThemed(false);
    grip.SetThemed(true);
    const QRect themed = grip.SizeGripRect();
    EXPECT_EQ(themed.bottomRight(), QPoint(199, 99));
    EXPECT_EQ(themed.width(), themed.height());
    // A themed grip is a square in the corner, at least the style's PM_SizeGripSize wide.
    EXPECT_GE(themed.width(), fusion->pixelMetric(QStyle::PM_SizeGripSize));

    grip.SetThemed(false);
    EXPECT_EQ(grip.SizeGripRect(), edges(185, 85, 200, 100));
    // Restores the fixture's style before fusion goes out of scope at the end of the test.
    target_.setStyle(windowsStyle_.get());
}

}  // namespace
