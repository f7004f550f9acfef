/*
 * Checks TButtonGlyph, which cuts a bitmap of square cells laid side by side into one face per
 * button state, masks out a transparent colour, recolours disabled faces with palette colours, and
 * keeps built faces in a glyph list shared by glyphs of one cell size. Tests build bitmaps with
 * Cells, build a single face through StateImage and read a few pixels; because each cell is a
 * solid colour, a pixel shows which cell a face came from. The free function PlaceGlyphAndCaption,
 * which lays a glyph and a caption out in a client rectangle, is checked by a table of hand-worked
 * positions. Two further tests cover the press offset and the glyph's own overload, which measures
 * the caption with a painter's font and a widget's style.
 */
#include "widgets/buttonglyph.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Button colours that no glyph pixel below has by chance.
const QPalette& Colours()
{
    // Built once, on the first call, so every call returns the same palette; the disabled tests
    // rely on this by comparing faces built from it with ButtonHighlightColor and
    // ButtonShadowColor of the same object.
    static const QPalette palette = [] {
        QPalette distinct;
        distinct.setColor(QPalette::Button, QColor(0xC0, 0xC8, 0xD0));
        distinct.setColor(QPalette::Light, QColor(0xF0, 0xF0, 0xA0));
        distinct.setColor(QPalette::Dark, QColor(0x40, 0x50, 0x60));
        return distinct;
    }();
    return palette;
}

// Cells puts this colour at each cell's bottom-left pixel. The tests expect pixels of it to come
// out transparent, and a cell filled with it to act as empty background.
constexpr QRgb Olive = 0xFF008080;
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Green = 0xFF00FF00;
constexpr QRgb Yellow = 0xFFFFFF00;
// The value pixel() is expected to return for a masked pixel once a face is converted to ARGB32.
constexpr QRgb Transparent = 0;

// Cells of the given colours side by side, each with an olive bottom-left pixel.
QImage Cells(std::initializer_list<QRgb> colours, int side = 16)
{
    // RGB32 carries no alpha, so any transparency in a built face comes from the glyph's masking
    // and not from the bitmap; two cells of side 16 give a 32 by 16 image.
    QImage image(side * int(colours.size()), side, QImage::Format_RGB32);
    int cell = 0;
    for (const QRgb colour : colours) {
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x)
                image.setPixel(cell * side + x, y, colour);
        }
        // Set after the fill so it is not overwritten; with two cells of side 16 the olive pixels
        // are (0, 15) and (16, 15).
        image.setPixel(cell * side, side - 1, Olive);
        ++cell;
    }
    return image;
}

// Builds one state's face and records a failure if no slot came back, then returns that slot's
// image from the glyph list in ARGB32, so pixel() includes alpha.
QImage StateImage(TButtonGlyph& glyph, TButtonState state)
{
    const int slot = glyph.BuildStateImage(state, Colours());
    EXPECT_NE(slot, -1);
    return glyph.GlyphList()->Image(slot).convertToFormat(QImage::Format_ARGB32);
}

TEST(ButtonGlyph, CellCountFollowsTheBitmapShape)
{
    struct Case {
        int width;
        int expected;
    };
    // The count becomes width / height when that is 2 to 4; width 16 gives 1, and width 80 (five
    // cells) also gives 1, so the earlier SetNumGlyphs(3) survives none of these bitmaps.
    for (const Case c : {Case{32, 2}, Case{48, 3}, Case{64, 4}, Case{80, 1}, Case{16, 1}}) {
        TButtonGlyph glyph;
        glyph.SetNumGlyphs(3);
        glyph.SetGlyph(QImage(c.width, 16, QImage::Format_RGB32));
        EXPECT_EQ(glyph.NumGlyphs(), c.expected) << c.width;
    }
    TButtonGlyph glyph;
    glyph.SetGlyph(QImage(32, 16, QImage::Format_RGB32));
    // 30 is not a multiple of the height 16, so the count of 2 taken from the previous bitmap
    // stays.
    glyph.SetGlyph(QImage(30, 16, QImage::Format_RGB32));
    EXPECT_EQ(glyph.NumGlyphs(), 2);
}

TEST(ButtonGlyph, ChangesAreAnnouncedAndDropTheBuiltImages)
{
    TButtonGlyph glyph;
    int changes = 0;
    // Captures changes by reference; the glyph is local, so the handler cannot outlive the
    // counter.
    glyph.OnChange = [&] { ++changes; };
    glyph.SetGlyph(Cells({Red, Blue}));
    EXPECT_EQ(changes, 2);  // the bitmap, then its cell count
    EXPECT_EQ(StateImage(glyph, TButtonState::bsUp).pixel(5, 5), Red);
    // Changing the count announces once and drops every built face, which leaves no glyph list.
    glyph.SetNumGlyphs(1);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(glyph.GlyphList(), nullptr);
    // Repeating the current count and setting 0 announce nothing, so the total stays at 3.
    glyph.SetNumGlyphs(1);
    glyph.SetNumGlyphs(0);
    EXPECT_EQ(changes, 3);
}

TEST(ButtonGlyph, EachFaceShowsItsCellOrTheUpCell)
{
    struct Case {
        std::initializer_list<QRgb> cells;
        TButtonState state;
        QRgb expected;
    };
    // The cells serve up, disabled, down and exclusive in that order; a face whose cell the bitmap
    // lacks uses cell 0, so down and exclusive fall back to Red with two cells, and exclusive does
    // with three.
    const Case cases[] = {
        {{Red, Blue, Green, Yellow}, TButtonState::bsUp, Red},
        {{Red, Blue, Green, Yellow}, TButtonState::bsDown, Green},
        {{Red, Blue, Green, Yellow}, TButtonState::bsExclusive, Yellow},
        {{Red, Blue}, TButtonState::bsDown, Red},
        {{Red, Blue}, TButtonState::bsExclusive, Red},
        {{Red, Blue, Green}, TButtonState::bsExclusive, Red},
        {{Red, Blue, Green}, TButtonState::bsDown, Green},
    };
    for (const Case& c : cases) {
        TButtonGlyph glyph;
        glyph.SetGlyph(Cells(c.cells));
        const QImage image = StateImage(glyph, c.state);
        // (5, 5) lies inside the face and away from the olive corner, so it shows the cell's own
        // colour.
        EXPECT_EQ(image.pixel(5, 5), c.expected) << int(c.state) << " of " << c.cells.size();
        // (0, 15) is the face's bottom-left pixel, the olive one of whichever cell was used.
        EXPECT_EQ(image.pixel(0, 15), Transparent) << "the transparent colour is masked";
    }
    TButtonGlyph glyph;
    glyph.SetGlyph(Cells({Red, Blue}));
    // With two cells down uses the up cell, and both states are expected to return the same slot
    // rather than two copies of one image.
    EXPECT_EQ(glyph.BuildStateImage(TButtonState::bsDown, Colours()), glyph.BuildStateImage(TButtonState::bsUp, Colours()));
}

TEST(ButtonGlyph, ADisabledCellIsRecolouredToTheSystemColours)
{
    QImage bitmap = Cells({Red, Olive});
    // These pixels sit in the second, disabled cell, which starts at x = 16; in the built face
    // they appear at (2, 2), (3, 3) and (4, 4).
    bitmap.setPixel(16 + 2, 2, 0xFFFFFFFF);
    bitmap.setPixel(16 + 3, 3, 0xFF808080);
    bitmap.setPixel(16 + 4, 4, Red);
    TButtonGlyph glyph;
    glyph.SetGlyph(bitmap);
    const QImage disabled = StateImage(glyph, TButtonState::bsDisabled);
    // The face holds only the disabled cell, so its coordinates drop the 16.
    EXPECT_EQ(disabled.pixel(2, 2), ButtonHighlightColor(Colours()).rgb());
    EXPECT_EQ(disabled.pixel(3, 3), ButtonShadowColor(Colours()).rgb());
    EXPECT_EQ(disabled.pixel(4, 4), Red);
    // (8, 8) is the cell's olive background.
    EXPECT_EQ(disabled.pixel(8, 8), Transparent) << "transparent colour to face, and the face is masked";
}

// With a single cell there is no disabled cell, so the disabled face is made from the up cell:
// each black pixel gives the shadow colour in place and the highlight colour one pixel down and
// right, and every other colour is expected to vanish.
TEST(ButtonGlyph, ADisabledSingleCellEmbossesItsBlackPixels)
{
    QImage bitmap = Cells({Olive});
    bitmap.setPixel(3, 3, 0xFF000000);
    bitmap.setPixel(8, 8, Red);
    bitmap.setPixel(15, 15, 0xFF000000);
    TButtonGlyph glyph;
    glyph.SetGlyph(bitmap);
    const QImage disabled = StateImage(glyph, TButtonState::bsDisabled);
    EXPECT_EQ(disabled.pixel(3, 3), ButtonShadowColor(Colours()).rgb());
    EXPECT_EQ(disabled.pixel(4, 4), ButtonHighlightColor(Colours()).rgb());
    // (15, 15) is the last pixel of the cell, so its highlight would fall at (16, 16), outside the
    // face; only the shadow is checked there.
    EXPECT_EQ(disabled.pixel(15, 15), ButtonShadowColor(Colours()).rgb());
    EXPECT_EQ(disabled.pixel(8, 8), Transparent);
    EXPECT_EQ(disabled.pixel(0, 15), Transparent);
}

TEST(ButtonGlyph, AnEmptyGlyphBuildsNothing)
{
    // Both a null image and a zero-width image are treated as empty: building returns -1, meaning
    // no slot, and no list is created.
    for (const QImage& bitmap : {QImage(), QImage(0, 16, QImage::Format_RGB32)}) {
        TButtonGlyph glyph;
        glyph.SetGlyph(bitmap);
        EXPECT_EQ(glyph.BuildStateImage(TButtonState::bsUp, Colours()), -1);
        EXPECT_EQ(glyph.GlyphList(), nullptr);
    }
}

TEST(ButtonGlyph, GlyphsOfOneCellSizeShareAListThatGoesWithTheLastOfThem)
{
    {
        TButtonGlyph first;
        TButtonGlyph second;
        TButtonGlyph larger;
        // Sharing goes by cell size, not cell count: first and second both have 16-pixel cells,
        // while larger has one 20-pixel cell.
        first.SetGlyph(Cells({Red}));
        second.SetGlyph(Cells({Blue, Green}));
        larger.SetGlyph(Cells({Red}, 20));
        first.BuildStateImage(TButtonState::bsUp, Colours());
        second.BuildStateImage(TButtonState::bsUp, Colours());
        second.BuildStateImage(TButtonState::bsDisabled, Colours());
        larger.BuildStateImage(TButtonState::bsUp, Colours());
        ASSERT_NE(first.GlyphList(), nullptr);
        EXPECT_EQ(first.GlyphList(), second.GlyphList());
        EXPECT_NE(first.GlyphList(), larger.GlyphList());
        // Three slots: first's up face, and second's up and disabled faces; larger's face is in
        // its own list.
        EXPECT_EQ(first.GlyphList()->Count(), 3);

        // A released slot is taken by the next image.
        const int secondUp = second.BuildStateImage(TButtonState::bsUp, Colours());
        // Replacing second's bitmap releases both its faces, leaving only first's face in the
        // list.
        second.SetGlyph(Cells({Yellow}));
        EXPECT_EQ(first.GlyphList()->Count(), 1);
        // The new face takes the freed slot that second's up face had, rather than a new one at
        // the end.
        EXPECT_EQ(second.BuildStateImage(TButtonState::bsUp, Colours()), secondUp);
        EXPECT_EQ(second.GlyphList(), first.GlyphList());
        // While any glyph is alive the shared cache exists.
        ASSERT_NE(GlyphCache(), nullptr);
    }
    // Once the block's three glyphs are destroyed the cache is gone, so the list lives only as
    // long as the last glyph using it.
    EXPECT_EQ(GlyphCache(), nullptr);
}

// One table row: the client rectangle, glyph and caption sizes, layout, margin and spacing (-1
// lets the function derive them), direction, and the expected glyph top-left and caption
// rectangle.
struct PlacementCase {
    const char* name;
    QRect client;
    QSize glyph;
    QSize caption;
    TButtonLayout layout;
    int margin;
    int spacing;
    bool rightToLeft;
    QPoint glyphPos;
    QRect captionRect;
};

// gtest calls this to print a parameter, so a failing row is reported by its name instead of its
// bytes.
void PrintTo(const PlacementCase& c, std::ostream* out)
{
    *out << c.name;
}

class GlyphPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(GlyphPlacement, PlacesGlyphAndCaption)
{
    const PlacementCase& c = GetParam();
    // Every row passes a zero press offset, so the final argument, which allows the caption to
    // move, has no effect here.
    const TGlyphPlacement placement =
        PlaceGlyphAndCaption(c.client, QPoint(0, 0), c.glyph, c.caption, c.layout, c.margin, c.spacing,
                             c.rightToLeft, true);
    EXPECT_EQ(placement.GlyphPos, c.glyphPos);
    EXPECT_EQ(placement.CaptionRect, c.captionRect);
}

// Wide is for layouts along x and Tall for layouts along y; the other axis is centred, as in glyph
// y (24 - 16) div 2 = 4 and caption y (24 - 10 + 1) div 2 = 7.
const QRect Wide(0, 0, 100, 24);
const QRect Tall(0, 0, 40, 60);
const QSize Glyph(16, 16);
const QSize Caption(12, 10);
using enum TButtonLayout;

// With a fixed margin a right layout counts from the far edge: glyph x = 100 - 2 - 16 = 82,
// caption x = 82 - 4 - 12 = 66; bottom likewise gives 60 - 3 - 16 = 41 and 41 - 4 - 10 = 27. Right
// to left swaps the left and right layouts and leaves top as it is.
INSTANTIATE_TEST_SUITE_P(
    Table, GlyphPlacement,
    ::testing::Values(
        // margin (100 - (16 + 4 + 12) + 1) div 2 = 34
        PlacementCase{"left, centred", Wide, Glyph, Caption, blGlyphLeft, -1, 4, false, {34, 4}, {54, 7, 12, 10}},
        // margin = spacing = (100 - 28) div 3 = 24
        PlacementCase{"left, thirds", Wide, Glyph, Caption, blGlyphLeft, -1, -1, false, {24, 4}, {64, 7, 12, 10}},
        // spacing (100 - 18 - 12) div 2 = 35
        PlacementCase{"left, margin 2", Wide, Glyph, Caption, blGlyphLeft, 2, -1, false, {2, 4}, {53, 7, 12, 10}},
        PlacementCase{"left, both fixed", Wide, Glyph, Caption, blGlyphLeft, 2, 4, false, {2, 4}, {22, 7, 12, 10}},
        PlacementCase{"right, centred", Wide, Glyph, Caption, blGlyphRight, -1, 4, false, {50, 4}, {34, 7, 12, 10}},
        PlacementCase{"right, thirds", Wide, Glyph, Caption, blGlyphRight, -1, -1, false, {60, 4}, {24, 7, 12, 10}},
        PlacementCase{"right, both fixed", Wide, Glyph, Caption, blGlyphRight, 2, 4, false, {82, 4}, {66, 7, 12, 10}},
        // margin (60 - 30 + 1) div 2 = 15
        PlacementCase{"top, centred", Tall, Glyph, Caption, blGlyphTop, -1, 4, false, {12, 15}, {14, 35, 12, 10}},
        // margin = spacing = (60 - 26) div 3 = 11
        PlacementCase{"top, thirds", Tall, Glyph, Caption, blGlyphTop, -1, -1, false, {12, 11}, {14, 38, 12, 10}},
        // spacing (60 - 19 - 10) div 2 = 15
        PlacementCase{"top, margin 3", Tall, Glyph, Caption, blGlyphTop, 3, -1, false, {12, 3}, {14, 34, 12, 10}},
        PlacementCase{"bottom, centred", Tall, Glyph, Caption, blGlyphBottom, -1, 4, false, {12, 29},
                      {14, 15, 12, 10}},
        PlacementCase{"bottom, both fixed", Tall, Glyph, Caption, blGlyphBottom, 3, 4, false, {12, 41},
                      {14, 27, 12, 10}},
        PlacementCase{"left, right to left", Wide, Glyph, Caption, blGlyphLeft, -1, 4, true, {50, 4},
                      {34, 7, 12, 10}},
        PlacementCase{"right, right to left", Wide, Glyph, Caption, blGlyphRight, 2, 4, true, {2, 4},
                      {22, 7, 12, 10}},
        PlacementCase{"top, right to left", Tall, Glyph, Caption, blGlyphTop, -1, 4, true, {12, 15},
                      {14, 35, 12, 10}},
        // no spacing without a caption: margin (100 - 16 + 1) div 2 = 42
        PlacementCase{"no caption", Wide, Glyph, QSize(0, 0), blGlyphLeft, -1, 4, false, {42, 4}, {58, 12, 0, 0}},
        // no spacing without a glyph: margin (100 - 12 + 1) div 2 = 44
        PlacementCase{"no glyph", Wide, QSize(0, 0), Caption, blGlyphLeft, -1, 4, false, {44, 12}, {44, 7, 12, 10}},
        // (49 - 116) div 3 truncates to -22
        PlacementCase{"caption wider than the client", QRect(0, 0, 49, 24), Glyph, QSize(100, 10), blGlyphLeft,
                      -1, -1, false, {-22, 4}, {-28, 7, 100, 10}},
        PlacementCase{"client away from the corner", QRect(5, 6, 100, 24), Glyph, Caption, blGlyphLeft, 2, 4, false,
                      {7, 10}, {27, 13, 12, 10}}));

TEST(GlyphPlacement, ThePressOffsetMovesOnlyTheCaptionAndOnlyWhenAsked)
{
    for (const bool moves : {true, false}) {
        // With a fixed margin of 2 and spacing of 4 the caption starts at 2 + 16 + 4 = 22; the
        // offset (1, 1) moves it to (23, 8) only when moving is allowed, and the glyph stays at
        // (2, 4) either way.
        const TGlyphPlacement placement = PlaceGlyphAndCaption(Wide, QPoint(1, 1), Glyph, Caption, blGlyphLeft, 2, 4,
                                                               false, moves);
        EXPECT_EQ(placement.GlyphPos, QPoint(2, 4));
        EXPECT_EQ(placement.CaptionRect, QRect(moves ? QPoint(23, 8) : QPoint(22, 7), Caption));
    }
}

// The glyph measures the caption with the painter's font, mnemonic marker left out, and
// moves it by the press offset only without visual styles.
TEST(GlyphPlacement, MeasuresTheCaptionWithThePaintersFont)
{
    TButtonGlyph glyph;
    glyph.SetGlyph(Cells({Red}));
    QImage canvas(100, 24, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    // TextShowMnemonic leaves the ampersand out of the measured size, so the caption's size is
    // that of "Ab" in the painter's current font.
    const QSize caption = QFontMetrics(painter.font()).size(Qt::TextShowMnemonic, QStringLiteral("Ab"));
    // Same derivation as the "left, centred" row, with the measured caption width instead of 12.
    const int margin = (100 - (16 + 4 + caption.width()) + 1) / 2;

    // QWidget::setStyle does not take ownership, so the styles are held here; declared before
    // control, they are destroyed after it.
    std::unique_ptr<QStyle> classic(QStyleFactory::create(QStringLiteral("Windows")));
    std::unique_ptr<QStyle> styled(QStyleFactory::create(QStringLiteral("Fusion")));
    QWidget control;
    for (QStyle* style : {classic.get(), styled.get()}) {
        control.setStyle(style);
        const TGlyphPlacement placement =
            glyph.PlaceGlyphAndCaption(painter, control, Wide, QPoint(1, 1), QStringLiteral("&Ab"), blGlyphLeft, -1,
                                       4, Qt::AlignLeft | Qt::TextShowMnemonic);
        // The classic style applies the press offset and the styled one does not.
        const QPoint pressOffset = style == classic.get() ? QPoint(1, 1) : QPoint(0, 0);
        EXPECT_EQ(placement.GlyphPos, QPoint(margin, 4));
        EXPECT_EQ(placement.CaptionRect,
                  QRect(QPoint(margin + 20, (24 - caption.height() + 1) / 2) + pressOffset, caption));
    }
}

}  // namespace
