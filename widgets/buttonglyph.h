#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QWidget;

// The face a button shows, in the order of the cells of its glyph bitmap.
enum class TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

// Down while the mouse holds it, or held down as a toggle.
inline bool IsPressed(TButtonState state)
{
    return state == TButtonState::bsDown || state == TButtonState::bsExclusive;
}

// Where the glyph stands beside the caption.
enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// The button colours of a palette: face, the light edge and the dark edge.
QColor ButtonFaceColor(const QPalette& palette);
QColor ButtonHighlightColor(const QPalette& palette);
QColor ButtonShadowColor(const QPalette& palette);

// Equal-sized images in numbered slots. A deleted slot keeps its image until a later
// image takes the slot over.
class TGlyphList {
public:
    TGlyphList(int width, int height);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // The number of live images.
    int Count() const { return FCount; }

    // Stores the image with every pixel of the mask colour made transparent, in the
    // first free slot, and gives that slot.
    int AddMasked(const QImage& image, QRgb maskColor);
    void Delete(int index);
    const QImage& Image(int index) const { return FImages[std::size_t(index)]; }

private:
    int FWidth;
    int FHeight;
    std::vector<QImage> FImages;
    std::vector<bool> Used;
    int FCount = 0;
};

// The glyph lists of all buttons, one per cell size, so that buttons whose glyph
// cells have the same size share one list.
class TGlyphCache {
public:
    // The list for cells of that size, made when there is none yet.
    TGlyphList* GetList(int width, int height);
    // A list that holds no live image any more is dropped.
    void ReturnList(TGlyphList* list);
    bool Empty() const { return GlyphLists.empty(); }

private:
    std::vector<std::unique_ptr<TGlyphList>> GlyphLists;
};

// The program-wide cache while any glyph needs it; none otherwise.
TGlyphCache* GlyphCache();

struct TGlyphPlacement {
    QPoint GlyphPos;
    QRect CaptionRect;
};

// Places a glyph and a caption of the given sizes inside the client rectangle.
// Margin is the room between the edge and the glyph, -1 to centre glyph and caption
// together; spacing the room between them, -1 to share the free room evenly. For a
// right-to-left caption the glyph's left and right swap. The press offset moves the
// caption only, and only when pressOffsetMovesCaption is set.
TGlyphPlacement PlaceGlyphAndCaption(const QRect& client, const QPoint& pressOffset, const QSize& glyphSize,
                                     const QSize& captionSize, TButtonLayout layout, int margin, int spacing,
                                     bool rightToLeft, bool pressOffsetMovesCaption);

// A button's glyph bitmap: one to four equal cells side by side for the faces up,
// disabled, down and exclusive. Keeps one image per face, built on first use in the
// shared glyph list, and draws glyph and caption for a button.
class TButtonGlyph {
public:
    TButtonGlyph();
    ~TButtonGlyph();
    TButtonGlyph(const TButtonGlyph&) = delete;
    TButtonGlyph& operator=(const TButtonGlyph&) = delete;

    const QImage& Glyph() const { return FOriginal; }
    // A bitmap whose width is a whole multiple of its height gives the cell count.
    void SetGlyph(const QImage& glyph);
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int count);

    // Raised after the glyph bitmap or its cell count changed.
    std::function<void()> OnChange;

    // Builds the image for that face, in the palette's button colours, unless it is
    // built already, and gives its slot in GlyphList(); -1 for an empty glyph.
    int BuildStateImage(TButtonState state, const QPalette& palette);
    // Drops the built images; they are built again as they are needed.
    void ReleaseStateImages();
    const TGlyphList* GlyphList() const { return FGlyphList; }

    // The glyph position and caption rectangle for drawing into the client rectangle
    // of the control with the painter's font. Text flags are Qt's alignment and text
    // flags; right alignment stands for a right-to-left caption.
    TGlyphPlacement PlaceGlyphAndCaption(const QPainter& painter, const QWidget& control, const QRect& client,
                                         const QPoint& pressOffset, const QString& caption, TButtonLayout layout,
                                         int margin, int spacing, int textFlags) const;
    // Draws glyph and caption for the face, in the control's style and palette, and
    // gives the caption's rectangle.
    QRect Draw(QPainter& painter, const QWidget& control, const QRect& client, const QPoint& pressOffset,
               const QString& caption, TButtonLayout layout, int margin, int spacing, TButtonState state,
               bool transparent, int textFlags);

private:
    QSize CellSize() const;
    void GlyphBitmapChanged();
    void PaintGlyph(QPainter& painter, const QWidget& control, const QPoint& position, TButtonState state,
                    bool transparent);
    void PaintCaption(QPainter& painter, const QWidget& control, const QString& caption, int textFlags,
                      TButtonState state, const QRect& captionRect) const;
    QImage RecolouredDisabledCell(const QImage& cell, const QPalette& palette) const;
    QImage EmbossedDisabledCell(const QImage& cell, const QPalette& palette) const;

    QImage FOriginal;
    TGlyphList* FGlyphList = nullptr;
    std::array<int, 4> FIndexs{-1, -1, -1, -1};
    QRgb FTransparentColor;
    int FNumGlyphs = 1;
};
