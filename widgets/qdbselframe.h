#pragma once

#include "widgets/selframerules.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class PictureControl;

// A see-through control over a picture control on which the user draws, moves and
// resizes a frame on the picture as shown: drawn with the left button from its
// top-left corner, moved by its top-left square, resized by its bottom-right square
// and by its edges. Ctrl and Shift make golden frames, Ctrl snaps a dragged edge to
// tens. The control keeps itself over exactly the shown picture, so its coordinates
// are those of the shown picture; it publishes the finished frame and the factors
// that turn it into the picture's own pixels (see FramePictureRect). It copies
// nothing itself.
//
// The picture control and this control share a parent. The host calls Initialize
// after it loads a picture and after its window was moved or sized, and keeps the
// control inactive (mouse moves ignored) while a picture is being brought up.
class TQDBSelection : public QWidget {
    Q_OBJECT
public:
    explicit TQDBSelection(QWidget* owner);

    bool Active() const { return FActive; }
    void SetActive(bool active) { FActive = active; }
    bool ShowSize() const { return FShowSize; }
    void SetShowSize(bool showSize) { FShowSize = showSize; }
    PictureControl* TheImage() const { return FTheImage; }
    // Neither places nor repaints the control: Initialize does.
    void SetTheImage(PictureControl* image);

    // Raised at the end of every mouse release, whatever the button.
    std::function<void(QObject* sender)> OnQDBMouseUp;

    // The finished frame in pixels of the shown picture, -100 in all four when there
    // is none.
    SelEdges SelFrameRect() const { return FSelFrameRect; }
    // Whether a finished frame of at least 10 x 10 exists.
    bool SelFrameVisible() const { return FSelFrameVisible; }
    // False drops the frame and repaints at once; true does nothing.
    void SetSelFrameVisible(bool visible);
    bool ImgReduced() const { return FScale.ImgReduced; }
    bool HMargins() const { return FScale.HMargins; }
    long double FactorV() const { return FScale.FactorV; }
    long double FactorH() const { return FScale.FactorH; }

    // Lays the control over the picture as now shown and drops the frame; does not
    // repaint.
    void Initialize();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelMouseDown(QPoint position);
    void SelMouseMove(const MouseStep& step);
    void SelMouseUp();
    void SelResize();
    void ApplyMarginRule();
    void ClearSelRect();

    bool FActive = false;
    SelState FSel;
    PictureScale FScale;
    // The part of the control a frame may cover; empty while no picture is shown.
    QSize FFrameBounds;
    SelEdges FSelFrameRect;
    bool FShowSize = true;
    QPointer<PictureControl> FTheImage;
    bool FSelFrameVisible = false;
};
