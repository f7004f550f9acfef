/*
 * Checks TAeroSpeedButton's click and state handling, its group behaviour, accelerators, action
 * binding and painting. The SpeedButtons fixture puts three buttons on one parent form, each using
 * the Windows style and an OnClick that records its index in clicks_. Helpers group the buttons,
 * click, double click and send mouse moves without moving the real cursor. Painting tests render a
 * button over a magenta canvas and compare pixels with the palette colour helpers. RecordingStyle
 * wraps Fusion to note which button element is drawn. A few tests show the form and wait for it,
 * so they need a window system.
 */
#include "widgets/aerobuttons.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using enum TButtonState;

// Colour of the pixel at the point when the button is drawn over a known background.
QRgb PaintedPixel(TAeroSpeedButton& target, QPoint point)
{
    // Magenta is filled first, so any pixel the button leaves unpainted reads as magenta; the
    // transparency checks depend on this.
    QImage canvas(target.size(), QImage::Format_RGB32);
    canvas.fill(Qt::magenta);
    // An empty region renders the whole widget. Empty flags skip the parent's background and the
    // children.
    target.render(&canvas, QPoint(), QRegion(), QWidget::RenderFlags());
    return canvas.pixel(point);
}

class SpeedButtons : public ::testing::Test {
protected:
    SpeedButtons()
    {
        form_.resize(200, 100);
        for (int i = 0; i < 3; ++i) {
            // form_ owns each button as its parent, and buttons_ keeps plain pointers only.
            auto* button = new TAeroSpeedButton(&form_);
            // classic_ is declared before form_, so the style is destroyed after the buttons that
            // use it.
            button->setStyle(classic_.get());
            button->move(10 + 30 * i, 10);
            // The handler captures this and i, so clicks_ lists button indices in click order.
            button->OnClick = [this, i] { clicks_.push_back(i); };
            buttons_.push_back(button);
        }
    }

    TAeroSpeedButton& button(int i) { return *buttons_[std::size_t(i)]; }

    // AllowAllUp is set on button 0 alone, which relies on the group sharing the setting, as
    // TheGroupTakesAllUpFromItsPressedMember shows.
    void Group(int groupIndex, bool allowAllUp = false)
    {
        for (TAeroSpeedButton* member : buttons_) {
            member->SetGroupIndex(groupIndex);
        }
        button(0).SetAllowAllUp(allowAllUp);
    }

    void ClickAt(TAeroSpeedButton& target, QPoint position = QPoint(5, 5))
    {
        QTest::mousePress(&target, Qt::LeftButton, Qt::NoModifier, position);
        QTest::mouseRelease(&target, Qt::LeftButton, Qt::NoModifier, position);
    }

    // As the window system delivers it: the second press comes as a double click.
    void DoubleClick(TAeroSpeedButton& target)
    {
        const QPoint position(5, 5);
        ClickAt(target, position);
        // Both the button and the buttons field hold LeftButton, as a real second press would.
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, position, target.mapToGlobal(position), Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &doubleClick);
        QTest::mouseRelease(&target, Qt::LeftButton, Qt::NoModifier, position);
    }

    void Move(TAeroSpeedButton& target, QPoint position)
    {
        // LeftButton is in the buttons field, so while a button is held the move counts as a drag.
        QMouseEvent event(QEvent::MouseMove, position, target.mapToGlobal(position), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&target, &event);
    }

    std::unique_ptr<QStyle> classic_{QStyleFactory::create(QStringLiteral("Windows"))};
    QWidget form_;
    std::vector<TAeroSpeedButton*> buttons_;
    std::vector<int> clicks_;
};

TEST_F(SpeedButtons, CreatedWithTheirDefaults)
{
    TAeroSpeedButton& fresh = button(0);
    EXPECT_EQ(fresh.size(), QSize(22, 23));
    EXPECT_TRUE(fresh.Flat());
    EXPECT_TRUE(fresh.Transparent());
    EXPECT_EQ(fresh.Spacing(), 4);
    EXPECT_EQ(fresh.Margin(), -1);
    EXPECT_EQ(fresh.Layout(), TButtonLayout::blGlyphLeft);
    EXPECT_EQ(fresh.NumGlyphs(), 1);
    EXPECT_FALSE(fresh.Down());
    EXPECT_FALSE(fresh.AllowAllUp());
    EXPECT_EQ(fresh.GroupIndex(), 0);
}

TEST_F(SpeedButtons, SettersIgnoreValuesOutOfRange)
{
    // -1 is the lowest margin accepted, so -2 leaves the margin at -1.
    button(0).SetMargin(-2);
    EXPECT_EQ(button(0).Margin(), -1);
    button(0).SetMargin(3);
    EXPECT_EQ(button(0).Margin(), 3);
    // A count of 7 is capped at 4, while 0 is ignored and leaves that 4 in place.
    button(0).SetNumGlyphs(7);
    EXPECT_EQ(button(0).NumGlyphs(), 4);
    button(0).SetNumGlyphs(0);
    EXPECT_EQ(button(0).NumGlyphs(), 4);
}

TEST_F(SpeedButtons, ALoneButtonSpringsBackAndCannotBeSetDown)
{
    // With group index 0, SetDown(true) has no effect.
    button(0).SetDown(true);
    EXPECT_FALSE(button(0).Down());
    QTest::mousePress(&button(0), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(button(0).State(), bsDown);
    QTest::mouseRelease(&button(0), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(button(0).State(), bsUp);
    EXPECT_FALSE(button(0).Down());
    EXPECT_EQ(clicks_, std::vector<int>{0});
}

TEST_F(SpeedButtons, DraggingOutAndReleasingOutsideIsNoClick)
{
    QTest::mousePress(&button(0), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Dragging out shows the button up, and dragging back in shows it down again. The release at y
    // -1 is outside, so no click is recorded.
    Move(button(0), QPoint(40, 5));
    EXPECT_EQ(button(0).State(), bsUp);
    Move(button(0), QPoint(6, 6));
    EXPECT_EQ(button(0).State(), bsDown);
    Move(button(0), QPoint(6, -1));
    QTest::mouseRelease(&button(0), Qt::LeftButton, Qt::NoModifier, QPoint(6, -1));
    EXPECT_EQ(button(0).State(), bsUp);
    EXPECT_TRUE(clicks_.empty());
}

// The row just below the button still counts as inside, the column to its right not.
TEST_F(SpeedButtons, TheInsideTestTakesTheBottomRowButNotTheRightColumn)
{
    struct Case {
        QPoint release;
        bool clicks;
    };
    const QSize size = button(0).size();
    // For the 22 x 23 button, (21,23) counts as inside while (22,22) does not. The other three
    // release points lie outside on the left, the top and below the extra row.
    for (const Case c : {Case{{0, 0}, true}, Case{{size.width() - 1, size.height()}, true},
                         Case{{size.width(), size.height() - 1}, false}, Case{{-1, 3}, false},
                         Case{{3, -1}, false}, Case{{3, size.height() + 1}, false}}) {
        clicks_.clear();
        QTest::mousePress(&button(0), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(&button(0), Qt::LeftButton, Qt::NoModifier, c.release);
        EXPECT_EQ(!clicks_.empty(), c.clicks) << c.release.x() << "," << c.release.y();
    }
}

TEST_F(SpeedButtons, PressingAGroupMemberReleasesTheOneThatWasDown)
{
    Group(1);
    ClickAt(button(0));
    EXPECT_TRUE(button(0).Down());
    // A clicked group member stays down in the bsExclusive state until another member is clicked,
    // which returns it to bsUp.
    EXPECT_EQ(button(0).State(), bsExclusive);
    ClickAt(button(1));
    EXPECT_FALSE(button(0).Down());
    EXPECT_EQ(button(0).State(), bsUp);
    EXPECT_TRUE(button(1).Down());
    EXPECT_FALSE(button(2).Down());
    EXPECT_EQ(clicks_, (std::vector<int>{0, 1}));
}

TEST_F(SpeedButtons, WithoutAllUpTheDownButtonStaysDown)
{
    Group(1);
    ClickAt(button(0));
    // The second click still fires OnClick but leaves the button down, and SetDown(false) is
    // refused.
    ClickAt(button(0));
    EXPECT_TRUE(button(0).Down());
    button(0).SetDown(false);
    EXPECT_TRUE(button(0).Down());
    EXPECT_EQ(clicks_, (std::vector<int>{0, 0}));
}

TEST_F(SpeedButtons, WithAllUpTheDownButtonComesUp)
{
    Group(1, true);
    ClickAt(button(0));
    // With AllowAllUp set, a second click raises the button. SetDown(false) on a down member also
    // takes effect.
    ClickAt(button(0));
    EXPECT_FALSE(button(0).Down());
    EXPECT_EQ(button(0).State(), bsUp);
    button(1).SetDown(true);
    button(1).SetDown(false);
    EXPECT_FALSE(button(1).Down());
}

TEST_F(SpeedButtons, TheGroupTakesAllUpFromItsPressedMember)
{
    Group(1);
    // Button 2 leaves for group 2 before any AllowAllUp change, so its own setting never reaches
    // group 1.
    button(2).SetGroupIndex(2);
    button(2).SetAllowAllUp(true);
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(button(i).AllowAllUp());
    // Setting AllowAllUp on any member of group 1 shows on button 0 as well.
    button(1).SetAllowAllUp(true);
    EXPECT_TRUE(button(0).AllowAllUp());
    button(2).SetAllowAllUp(false);
    EXPECT_TRUE(button(0).AllowAllUp()) << "another group";
}

TEST_F(SpeedButtons, ReleasingOutsideKeepsAGroupMemberAsItWas)
{
    Group(1);
    ClickAt(button(0));
    // Pressing a member that is already down shows bsExclusive. Releasing outside leaves it down
    // and records no click.
    QTest::mousePress(&button(0), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(button(0).State(), bsExclusive);
    QTest::mouseRelease(&button(0), Qt::LeftButton, Qt::NoModifier, QPoint(50, 5));
    EXPECT_EQ(button(0).State(), bsExclusive);
    EXPECT_TRUE(button(0).Down());

    // An up member that is pressed, dragged out and released outside stays up.
    QTest::mousePress(&button(1), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    Move(button(1), QPoint(50, 5));
    QTest::mouseRelease(&button(1), Qt::LeftButton, Qt::NoModifier, QPoint(50, 5));
    EXPECT_EQ(button(1).State(), bsUp);
    EXPECT_FALSE(button(1).Down());
    EXPECT_EQ(clicks_, std::vector<int>{0});
}

TEST_F(SpeedButtons, OnlyADownButtonRaisesItsDoubleClick)
{
    Group(1);
    int doubleClicks = 0;
    for (TAeroSpeedButton* member : buttons_)
        member->OnDblClick = [&] { ++doubleClicks; };
    // The first click of the pair puts button 0 down, so the double click that follows is raised.
    DoubleClick(button(0));
    EXPECT_EQ(doubleClicks, 1) << "the first click put it down";
    EXPECT_TRUE(button(0).Down());
    // Outside any group, button 2 is never down, so its double click is not raised.
    button(2).SetGroupIndex(0);
    DoubleClick(button(2));
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(SpeedButtons, TheCaptionsAcceleratorClicksAnEnabledVisibleButton)
{
    button(0).SetCaption(QStringLiteral("&Search"));
    // The Alt accelerator needs a shown, active window, so the test waits for activation.
    form_.show();
    form_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
    QTest::keyClick(&form_, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(clicks_, std::vector<int>{0});
    button(0).setEnabled(false);
    // The Alt+S presses while the button is disabled, and then while it is hidden, record nothing.
    QTest::keyClick(&form_, Qt::Key_S, Qt::AltModifier);
    button(0).setEnabled(true);
    button(0).hide();
    QTest::keyClick(&form_, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(clicks_, std::vector<int>{0});
}

TEST_F(SpeedButtons, TheFaceFollowsTheEnabledStateAtThePaint)
{
    Group(1);
    ClickAt(button(0));
    button(0).setEnabled(false);
    // grab() paints the button, and painting reads the enabled state. The disabled button shows
    // bsDisabled. Once enabled again, the down member returns to bsExclusive and the up member to
    // bsUp.
    button(0).grab();
    EXPECT_EQ(button(0).State(), bsDisabled);
    button(0).setEnabled(true);
    button(0).grab();
    EXPECT_EQ(button(0).State(), bsExclusive);
    button(1).setEnabled(false);
    button(1).grab();
    button(1).setEnabled(true);
    button(1).grab();
    EXPECT_EQ(button(1).State(), bsUp);
}

TEST_F(SpeedButtons, AFlatButtonIsHotWhileTheMouseIsOverIt)
{
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    // Hover tracking needs a shown window. Moving to the form's far corner leaves the button.
    QTest::mouseMove(&button(0), QPoint(5, 5));
    EXPECT_TRUE(button(0).MouseInControl());
    QTest::mouseMove(&form_, QPoint(190, 90));
    EXPECT_FALSE(button(0).MouseInControl());
}

// A disabled 16 x 16 glyph without caption stands at (3, 4) of the flat button: the
// frame takes one pixel, and the glyph is centred in the 20 x 21 left inside it.
TEST_F(SpeedButtons, ANewPaletteRebuildsTheGlyphsImages)
{
    QImage glyph(16, 16, QImage::Format_RGB32);
    glyph.fill(Qt::white);
    glyph.setPixel(3, 3, qRgb(0, 0, 0));
    TAeroSpeedButton& target = button(0);
    target.SetGlyph(glyph);
    target.setEnabled(false);
    // The glyph's black pixel at (3,3) must show in the palette's shadow colour in the disabled
    // image.
    const QPoint shadowPixel(3 + 3, 4 + 3);
    EXPECT_EQ(PaintedPixel(target, shadowPixel), ButtonShadowColor(target.palette()).rgb());

    QPalette changed = target.palette();
    // Changing QPalette::Dark must change the pixel on the next paint, so the disabled image
    // cannot stay as built for the old palette.
    changed.setColor(QPalette::Dark, QColor(0x12, 0x34, 0x56));
    target.setPalette(changed);
    EXPECT_EQ(PaintedPixel(target, shadowPixel), qRgb(0x12, 0x34, 0x56));
}

// A right-to-left button puts the glyph on the other side of the caption.
TEST_F(SpeedButtons, RightToLeftSwapsTheGlyphsSide)
{
    QImage glyph(16, 16, QImage::Format_RGB32);
    glyph.fill(Qt::blue);
    // With one white pixel, the 16 x 16 glyph keeps 255 blue pixels, the count expected on one
    // half.
    glyph.setPixel(0, 15, qRgb(255, 255, 255));
    TAeroSpeedButton& target = button(0);
    // At 100 pixels wide, the glyph and the caption can fall in different halves, split at x = 50.
    target.resize(100, 23);
    target.SetGlyph(glyph);
    target.SetCaption(QStringLiteral("Ab"));
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        target.setLayoutDirection(direction);
        QImage canvas(target.size(), QImage::Format_RGB32);
        canvas.fill(Qt::magenta);
        target.render(&canvas, QPoint(), QRegion(), QWidget::RenderFlags());
        int left = 0;
        int right = 0;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                if (canvas.pixel(x, y) == QColor(Qt::blue).rgb())
                    ++(x < canvas.width() / 2 ? left : right);
            }
        }
        EXPECT_EQ(left, direction == Qt::LeftToRight ? 255 : 0);
        EXPECT_EQ(right, direction == Qt::LeftToRight ? 0 : 255);
    }
}

TEST_F(SpeedButtons, WithoutVisualStylesAFlatButtonShowsAnEdgeOnlyWhileHotOrPressed)
{
    const QRgb background = QColor(Qt::magenta).rgb();
    TAeroSpeedButton& flat = button(0);
    // A flat, transparent button that is neither hot nor pressed paints nothing at its corner.
    EXPECT_EQ(PaintedPixel(flat, QPoint(0, 0)), background);
    // An enter event on its own makes the button hot, without a shown window.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&flat, &enter);
    EXPECT_TRUE(flat.MouseInControl());
    // While hot, the corner shows the highlight edge; while pressed, it shows the shadow edge.
    EXPECT_EQ(PaintedPixel(flat, QPoint(0, 0)), ButtonHighlightColor(flat.palette()).rgb());
    EXPECT_EQ(PaintedPixel(flat, QPoint(5, 5)), background) << "transparent inside";
    QTest::mousePress(&flat, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(PaintedPixel(flat, QPoint(0, 0)), ButtonShadowColor(flat.palette()).rgb());
    QTest::mouseRelease(&flat, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));

    // With transparency off, the corner shows the face colour.
    flat.SetTransparent(false);
    EXPECT_EQ(PaintedPixel(flat, QPoint(0, 0)), ButtonFaceColor(flat.palette()).rgb());
    button(1).SetFlat(false);
    EXPECT_NE(PaintedPixel(button(1), QPoint(0, 0)), background) << "a push button always has its frame";
}

// Records which button element the style is asked for, and in what state.
class RecordingStyle : public QProxyStyle {
public:
    // QProxyStyle takes ownership of the Fusion base style passed to it.
    RecordingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // Only the push button bevel and the tool button control are recorded, each with the
        // option's state. Drawing then goes on to Fusion.
        if (element == CE_PushButtonBevel)
            drawn.push_back({QStringLiteral("push button"), option->state});
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (control == CC_ToolButton)
            drawn.push_back({QStringLiteral("tool button"), option->state});
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    struct Element {
        QString name;
        State state;
    };
    // It is mutable because the draw overrides are const.
    mutable std::vector<Element> drawn;
};

TEST_F(SpeedButtons, WithVisualStylesTheStyleDrawsAPushOrAToolButton)
{
    // Parenting the style to form_ ties its lifetime to the form.
    auto* style = new RecordingStyle;
    style->setParent(&form_);
    button(0).setStyle(style);
    struct Case {
        bool flat;
        bool pressed;
        const char* element;
    };
    // A flat button is drawn as a tool button and a non-flat one as a push button, with
    // State_Sunken exactly while pressed. Each grab must draw exactly one such element.
    for (const Case c : {Case{false, false, "push button"}, Case{false, true, "push button"},
                         Case{true, false, "tool button"}, Case{true, true, "tool button"}}) {
        TAeroSpeedButton& target = button(0);
        target.SetFlat(c.flat);
        if (c.pressed)
            QTest::mousePress(&target, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        style->drawn.clear();
        target.grab();
        ASSERT_EQ(style->drawn.size(), 1u);
        EXPECT_EQ(style->drawn[0].name, QString::fromLatin1(c.element));
        EXPECT_EQ(bool(style->drawn[0].state & QStyle::State_Sunken), c.pressed);
        // Releasing here lets the next case start with the button up.
        if (c.pressed)
            QTest::mouseRelease(&target, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }
}

TEST_F(SpeedButtons, ADisabledCaptionIsDrawnInHighlightAndShadow)
{
    TAeroSpeedButton& target = button(0);
    target.resize(80, 30);
    QFont font = target.font();
    font.setPixelSize(20);
    // The 20-pixel unantialiased font keeps caption pixels at exact palette colours, so they can
    // be counted.
    font.setStyleStrategy(QFont::NoAntialias);
    target.setFont(font);
    target.SetCaption(QStringLiteral("MW"));
    target.setEnabled(false);
    QImage canvas(target.size(), QImage::Format_RGB32);
    canvas.fill(Qt::magenta);
    target.render(&canvas, QPoint(), QRegion(), QWidget::RenderFlags());
    int highlight = 0;
    int shadow = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            highlight += canvas.pixel(x, y) == ButtonHighlightColor(target.palette()).rgb();
            shadow += canvas.pixel(x, y) == ButtonShadowColor(target.palette()).rgb();
        }
    }
    // More than 10 pixels in each colour show that the disabled caption appears in both highlight
    // and shadow.
    EXPECT_GT(highlight, 10);
    EXPECT_GT(shadow, 10);
}

TEST_F(SpeedButtons, AnActionGivesCaptionStateAndGlyphAndRunsOnClick)
{
    QAction action(QStringLiteral("&Filter"));
    action.setToolTip(QStringLiteral("Filter the list"));
    QPixmap icon(16, 16);
    icon.fill(Qt::blue);
    action.setIcon(QIcon(icon));
    int triggered = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });

    TAeroSpeedButton& target = button(0);
    // Clearing OnClick leaves the action's trigger as the only effect of the click that is
    // counted.
    target.OnClick = nullptr;
    // The button takes its caption, tool tip and glyph from the action. The later checks show that
    // the action's enabled state and text changes also reach the button.
    target.SetAction(&action);
    EXPECT_EQ(target.Caption(), QStringLiteral("&Filter"));
    EXPECT_EQ(target.toolTip(), QStringLiteral("Filter the list"));
    ASSERT_EQ(target.Glyph().size(), QSize(16, 16));
    EXPECT_EQ(target.Glyph().pixel(3, 3), QColor(Qt::blue).rgb());

    ClickAt(target);
    EXPECT_EQ(triggered, 1);
    action.setEnabled(false);
    EXPECT_FALSE(target.isEnabled());
    action.setText(QStringLiteral("Other"));
    EXPECT_EQ(target.Caption(), QStringLiteral("Other"));
}

TEST_F(SpeedButtons, TheActionsCheckedStateMovesAGroupMemberThatAllowsAllUp)
{
    QAction action;
    action.setCheckable(true);
    TAeroSpeedButton& target = button(0);
    Group(1, true);
    target.SetAction(&action);
    // Checking the action puts the grouped button down. Clicking another member releases it and
    // unchecks the action, so the link works both ways.
    action.setChecked(true);
    EXPECT_TRUE(target.Down());
    ClickAt(button(1));
    EXPECT_FALSE(target.Down());
    EXPECT_FALSE(action.isChecked()) << "released by the group, the action is unchecked";
}

}  // namespace
