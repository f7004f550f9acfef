/*
 * Builds, caches and draws the faces of button glyphs: a glyph bitmap is cut into equal cells,
 * each face's image is made once on first use and stored in a glyph list that every glyph with the
 * same cell size shares. The program-wide cache is created when the first glyph is built and
 * dropped when a glyph's destruction leaves it without lists. PlaceGlyphAndCaption does the layout
 * arithmetic on its own, and TButtonGlyph::Draw runs placement, glyph painting and caption
 * painting in that order. Styled and classic painting differ in where the press offset goes and in
 * how the glyph is drawn.
 */
#include "widgets/buttonglyph.h"

#include "widgets/visualstyles.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>

namespace {

// Null while no glyph needs it. Created by EnsureGlyphCache and reset by the destructor of the
// glyph that finds it empty.
std::unique_ptr<TGlyphCache> TheGlyphCache;

TGlyphCache& EnsureGlyphCache()
{
    if (!TheGlyphCache)
        TheGlyphCache = std::make_unique<TGlyphCache>();
    return *TheGlyphCache;
}

// Exact opaque ARGB values. Recolouring and embossing compare pixels against them with ==, so near
// matches are left as they are.
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Grey = 0xFF808080;
constexpr QRgb Black = 0xFF000000;

// The colour a bitmap is transparent in: that of its bottom-left pixel.
QRgb BottomLeftColor(const QImage& image)
{
    // The image must not be null, because the pixel is read from its last row.
    return image.pixel(0, image.height() - 1);
}

// Images added without a mask colour of their own are keyed on their bottom-left
// pixel, as the glyph bitmap itself is.
int AddWithDefaultMask(TGlyphList& list, const QImage& image)
{
    return list.AddMasked(image, BottomLeftColor(image));
}

}  // namespace

QColor ButtonFaceColor(const QPalette& palette)
{
    return palette.color(QPalette::Active, QPalette::Button);
}

QColor ButtonHighlightColor(const QPalette& palette)
{
    return palette.color(QPalette::Active, QPalette::Light);
}

QColor ButtonShadowColor(const QPalette& palette)
{
    return palette.color(QPalette::Active, QPalette::Dark);
}

TGlyphList::TGlyphList(int width, int height) : FWidth(width), FHeight(height) {}

int TGlyphList::AddMasked(const QImage& image, QRgb maskColor)
{
    // Reuses the first freed slot before growing. With slots {used, free, used}, the next image
    // goes to slot 1.
    const auto freeSlot = std::find(Used.begin(), Used.end(), false);
    const int index = int(freeSlot - Used.begin());
    if (freeSlot == Used.end()) {
        Used.push_back(false);
        FImages.emplace_back();
    }
    Used[std::size_t(index)] = true;
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        // The match includes alpha, so only pixels equal to the mask in all four channels become
        // fully transparent.
        std::replace(line, line + masked.width(), maskColor, QRgb(0));
    }
    // The stored slot is overwritten, so a freed slot's old image is replaced here.
    FImages[std::size_t(index)] = masked.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ++FCount;
    return index;
}

void TGlyphList::Delete(int index)
{
    // Out-of-range or already freed indexes are ignored, so deleting twice does not lower the
    // count twice.
    if (index < 0 || index >= int(Used.size()) || !Used[std::size_t(index)])
        return;
    Used[std::size_t(index)] = false;
    --FCount;
}

TGlyphList* TGlyphCache::GetList(int width, int height)
{
    // Searches from the newest list. Each list is found by its exact width and height, and a miss
    // creates a new list.
    for (auto list = GlyphLists.rbegin(); list != GlyphLists.rend(); ++list) {
        if ((*list)->Width() == width && (*list)->Height() == height)
            return list->get();
    }
    GlyphLists.push_back(std::make_unique<TGlyphList>(width, height));
    return GlyphLists.back().get();
}

void TGlyphCache::ReturnList(TGlyphList* list)
{
    // A null list, or one still holding live images of any glyph, is kept. Erasing destroys the
    // list, so callers must forget their pointer.
    if (!list || list->Count() != 0)
        return;
    std::erase_if(GlyphLists, [list](const std::unique_ptr<TGlyphList>& held) { return held.get() == list; });
}

TGlyphCache* GlyphCache()
{
    return TheGlyphCache.get();
}

TGlyphPlacement PlaceGlyphAndCaption(const QRect& client, const QPoint& pressOffset, const QSize& glyphSize,
                                     const QSize& captionSize, TButtonLayout layout, int margin, int spacing,
                                     bool rightToLeft, bool pressOffsetMovesCaption)
{
    if (rightToLeft) {
        if (layout == TButtonLayout::blGlyphLeft)
            layout = TButtonLayout::blGlyphRight;
        else if (layout == TButtonLayout::blGlyphRight)
            layout = TButtonLayout::blGlyphLeft;
    }
    const bool horizontal = layout == TButtonLayout::blGlyphLeft || layout == TButtonLayout::blGlyphRight;
    QPoint glyphPos;
    QPoint captionPos;
    if (horizontal) {
        // Centred across the layout direction. The +1 rounds odd leftovers to the far side: with a
        // client 24 high, a glyph 16 high sits at 4 and a caption 14 high at 5.
        glyphPos.setY((client.height() - glyphSize.height() + 1) / 2);
        captionPos.setY((client.height() - captionSize.height() + 1) / 2);
    } else {
        glyphPos.setX((client.width() - glyphSize.width() + 1) / 2);
        captionPos.setX((client.width() - captionSize.width() + 1) / 2);
    }
    // Only widths are checked, for vertical layouts too. An absent glyph or caption gets no gap.
    if (captionSize.width() == 0 || glyphSize.width() == 0)
        spacing = 0;

    const int room = horizontal ? client.width() : client.height();
    const int glyph = horizontal ? glyphSize.width() : glyphSize.height();
    const int caption = horizontal ? captionSize.width() : captionSize.height();
    // Example, horizontal, room 100, glyph 16, caption 40, spacing 4: margin is (100-60+1)/2 = 20,
    // the glyph at 20 and the caption at 40. With spacing -1 as well, margin and spacing are both
    // (100-56)/3 = 14.
    if (margin == -1) {
        if (spacing < 0) {
            margin = (room - (glyph + caption)) / 3;
            spacing = margin;
        } else {
            margin = (room - (glyph + spacing + caption) + 1) / 2;
        }
    } else if (spacing < 0) {
        // With a given margin of 4, room 100, glyph 16 and caption 40, spacing becomes
        // (100-20-40)/2 = 20.
        spacing = (room - (margin + glyph) - caption) / 2;
    }

    int glyphAlong = 0;
    int captionAlong = 0;
    switch (layout) {
    case TButtonLayout::blGlyphLeft:
    case TButtonLayout::blGlyphTop:
        glyphAlong = margin;
        captionAlong = glyphAlong + glyph + spacing;
        break;
    case TButtonLayout::blGlyphRight:
    case TButtonLayout::blGlyphBottom:
        // The margin counts from the far edge. The caption is placed before the glyph, spacing
        // away from it.
        glyphAlong = room - margin - glyph;
        captionAlong = glyphAlong - spacing - caption;
        break;
    }
    if (horizontal) {
        glyphPos.setX(glyphAlong);
        captionPos.setX(captionAlong);
    } else {
        glyphPos.setY(glyphAlong);
        captionPos.setY(captionAlong);
    }

    TGlyphPlacement placement;
    placement.GlyphPos = glyphPos + client.topLeft();
    QPoint captionShift = captionPos + client.topLeft();
    // The glyph position never takes the press offset here.
    if (pressOffsetMovesCaption)
        captionShift += pressOffset;
    // An empty caption gets a zero-sized rectangle at its computed spot.
    placement.CaptionRect = captionSize.isEmpty() ? QRect(captionShift, QSize(0, 0)) : QRect(captionShift, captionSize);
    return placement;
}

// The teal colour holds only until a glyph bitmap gives its bottom-left pixel. Building the cache
// here ensures that GlyphCache() is non-null while any glyph lives.
TButtonGlyph::TButtonGlyph() : FTransparentColor(qRgb(0, 128, 128))
{
    EnsureGlyphCache();
}

TButtonGlyph::~TButtonGlyph()
{
    ReleaseStateImages();
    // Only an empty cache is dropped. Another glyph still holding a list keeps it alive.
    if (TheGlyphCache && TheGlyphCache->Empty())
        TheGlyphCache.reset();
}

void TButtonGlyph::SetGlyph(const QImage& glyph)
{
    FOriginal = glyph;
    GlyphBitmapChanged();
    // Example: 64×16 gives 4 cells, 48×16 gives 3 cells and 80×16 gives 5, which falls back to 1.
    // A width that is not a multiple of the height keeps the current count.
    if (glyph.height() > 0 && glyph.width() % glyph.height() == 0) {
        const int cells = glyph.width() / glyph.height();
        SetNumGlyphs(cells > 4 ? 1 : cells);
    }
}

void TButtonGlyph::SetNumGlyphs(int count)
{
    // Zero, negative or unchanged counts do nothing. Larger counts are capped at 4.
    if (count == FNumGlyphs || count <= 0)
        return;
    ReleaseStateImages();
    FNumGlyphs = std::min(count, 4);
    GlyphBitmapChanged();
}

void TButtonGlyph::GlyphBitmapChanged()
{
    if (!FOriginal.isNull())
        FTransparentColor = BottomLeftColor(FOriginal);
    ReleaseStateImages();
    if (OnChange)
        OnChange();
}

void TButtonGlyph::ReleaseStateImages()
{
    // Frees this glyph's slots in the shared list, then lets the cache drop the list if no other
    // glyph uses it.
    for (int& index : FIndexs) {
        if (index != -1 && FGlyphList)
            FGlyphList->Delete(index);
        index = -1;
    }
    if (FGlyphList && TheGlyphCache)
        TheGlyphCache->ReturnList(FGlyphList);
    FGlyphList = nullptr;
}

QSize TButtonGlyph::CellSize() const
{
    if (FOriginal.isNull())
        return QSize(0, 0);
    // Integer division drops any leftover columns: a 50-wide bitmap with 3 cells gives 16-wide
    // cells.
    return QSize(FOriginal.width() / FNumGlyphs, FOriginal.height());
}

int TButtonGlyph::BuildStateImage(TButtonState state, const QPalette& palette)
{
    // With fewer than three cells, the down face is the up face and shares its slot.
    if (state == TButtonState::bsDown && FNumGlyphs < 3)
        state = TButtonState::bsUp;
    int& slot = FIndexs[std::size_t(state)];
    // Returns the slot already built, or -1 for a null bitmap.
    if (slot != -1 || FOriginal.isNull())
        return slot;
    const QSize cell = CellSize();
    // A bitmap narrower than its cell count gives zero-width cells and no image.
    if (cell.isEmpty())
        return slot;
    if (!FGlyphList)
        FGlyphList = EnsureGlyphCache().GetList(cell.width(), cell.height());

    // A face without a cell of its own uses cell 0. Exclusive with three cells draws the up cell
    // but stores it in its own slot.
    const int position = int(state) < FNumGlyphs ? int(state) : 0;
    const QImage source = FOriginal.copy(position * cell.width(), 0, cell.width(), cell.height())
                              .convertToFormat(QImage::Format_ARGB32);
    // Disabled uses cell 1 when there are at least two cells, recoloured, and otherwise embosses
    // cell 0.
    if (state != TButtonState::bsDisabled)
        slot = AddWithDefaultMask(*FGlyphList, source);
    else if (FNumGlyphs > 1)
        slot = AddWithDefaultMask(*FGlyphList, RecolouredDisabledCell(source, palette));
    else
        slot = AddWithDefaultMask(*FGlyphList, EmbossedDisabledCell(source, palette));
    return slot;
}

// A disabled cell of its own is shown in the system's colours: its white, grey and
// transparent pixels take the highlight, shadow and face colours.
QImage TButtonGlyph::RecolouredDisabledCell(const QImage& cell, const QPalette& palette) const
{
    const std::array<std::pair<QRgb, QRgb>, 3> recolours{{
        {White, ButtonHighlightColor(palette).rgb()},
        {Grey, ButtonShadowColor(palette).rgb()},
        {FTransparentColor, ButtonFaceColor(palette).rgb()},
    }};
    QImage result = cell;
    for (const auto& [from, to] : recolours) {
        for (int y = 0; y < cell.height(); ++y) {
            const QRgb* original = reinterpret_cast<const QRgb*>(cell.constScanLine(y));
            QRgb* line = reinterpret_cast<QRgb*>(result.scanLine(y));
            for (int x = 0; x < cell.width(); ++x) {
                // Tests the original pixel, so a pixel already recoloured to a value equal to a
                // later "from" colour is not changed twice.
                if (original[x] == from)
                    line[x] = to;
            }
        }
    }
    return result;
}

// Without a disabled cell, the black pixels of the glyph are embossed into the face:
// in the highlight colour one pixel down and right, in the shadow colour in place.
QImage TButtonGlyph::EmbossedDisabledCell(const QImage& cell, const QPalette& palette) const
{
    QImage result(cell.size(), QImage::Format_ARGB32);
    // The face fill is opaque. The highlight pass never writes column 0, so the bottom-left pixel
    // stays face-coloured unless the cell's own bottom-left pixel is black. When it stays
    // face-coloured, AddWithDefaultMask then makes every face-coloured pixel transparent.
    result.fill(ButtonFaceColor(palette));
    const QRgb highlight = ButtonHighlightColor(palette).rgb();
    const QRgb shadow = ButtonShadowColor(palette).rgb();
    // Highlight first, then shadow in place, so the shadow wins wherever both fall. Pixels pushed
    // past the edge are skipped by the loop bounds.
    for (const auto& [offset, colour] : {std::pair{1, highlight}, std::pair{0, shadow}}) {
        for (int y = 0; y + offset < cell.height(); ++y) {
            const QRgb* mask = reinterpret_cast<const QRgb*>(cell.constScanLine(y));
            QRgb* line = reinterpret_cast<QRgb*>(result.scanLine(y + offset));
            for (int x = 0; x + offset < cell.width(); ++x) {
                if (mask[x] == Black)
                    line[x + offset] = colour;
            }
        }
    }
    return result;
}

TGlyphPlacement TButtonGlyph::PlaceGlyphAndCaption(const QPainter& painter, const QWidget& control,
                                                   const QRect& client, const QPoint& pressOffset,
                                                   const QString& caption, TButtonLayout layout, int margin,
                                                   int spacing, int textFlags) const
{
    // The caption is measured with the painter's current font and the given text flags, so the
    // font must be set before this call.
    const QSize captionSize = caption.isEmpty() ? QSize(0, 0) : QFontMetrics(painter.font()).size(textFlags, caption);
    return ::PlaceGlyphAndCaption(client, pressOffset, CellSize(), captionSize, layout, margin, spacing,
                                  textFlags & Qt::AlignRight, !UsesVisualStyles(control));
}

QRect TButtonGlyph::Draw(QPainter& painter, const QWidget& control, const QRect& client, const QPoint& pressOffset,
                         const QString& caption, TButtonLayout layout, int margin, int spacing, TButtonState state,
                         bool transparent, int textFlags)
{
    const TGlyphPlacement placement =
        PlaceGlyphAndCaption(painter, control, client, pressOffset, caption, layout, margin, spacing, textFlags);
    PaintGlyph(painter, control, placement.GlyphPos, state, transparent);
    PaintCaption(painter, control, caption, textFlags, state, placement.CaptionRect);
    return placement.CaptionRect;
}

void TButtonGlyph::PaintGlyph(QPainter& painter, const QWidget& control, const QPoint& position,
                              TButtonState state, bool transparent)
{
    const QSize cell = CellSize();
    if (cell.isEmpty())
        return;
    const int slot = BuildStateImage(state, control.palette());
    if (slot == -1)
        return;
    const QImage& image = FGlyphList->Image(slot);
    const QRect target(position, cell);
    if (!UsesVisualStyles(control)) {
        // Without styles, an opaque button gets a face-coloured cell behind its glyph. The
        // exclusive face shows whatever lies beneath.
        if (!transparent && state != TButtonState::bsExclusive)
            painter.fillRect(target, ButtonFaceColor(control.palette()));
        painter.drawImage(position, image);
        return;
    }
    // The disabled image has its disabled look already; the style's own disabled
    // effect would fade it a second time.
    const QIcon::Mode mode = IsPressed(state) ? QIcon::Active : QIcon::Normal;
    QStyleOption option;
    option.initFrom(&control);
    QStyle* style = control.style();
    style->drawItemPixmap(&painter, target, Qt::AlignCenter,
                          style->generatedIconPixmap(mode, QPixmap::fromImage(image), &option));
}

void TButtonGlyph::PaintCaption(QPainter& painter, const QWidget& control, const QString& caption, int textFlags,
                                TButtonState state, const QRect& captionRect) const
{
    if (caption.isEmpty())
        return;
    painter.setBrush(Qt::NoBrush);
    // Alignment inside the rectangle is always centred. The layout already decided where the
    // caption goes.
    const int flags = (textFlags & ~Qt::AlignHorizontal_Mask & ~Qt::AlignVertical_Mask) | Qt::AlignCenter;
    if (state == TButtonState::bsDisabled) {
        painter.setPen(ButtonHighlightColor(control.palette()));
        // The disabled caption is drawn twice: in the highlight colour one pixel down and right,
        // then in the shadow colour on top.
        painter.drawText(captionRect.translated(1, 1), flags, caption);
        painter.setPen(ButtonShadowColor(control.palette()));
        painter.drawText(captionRect, flags, caption);
        return;
    }
    painter.setPen(control.palette().color(QPalette::Active, QPalette::ButtonText));
    painter.drawText(captionRect, flags, caption);
}
