#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

// Shows a picture: shrunk to fit, keeping its proportions, while scaling down is on
// (a smaller picture keeps its size), else at its own size and cut at the edges. It
// stands at the top-left corner, or centred while centring is on.
class PictureControl : public QWidget {
    Q_OBJECT
public:
    explicit PictureControl(QWidget* parent = nullptr);

    // The picture may be a smaller copy of one of pictureSize, decoded at the size it
    // is shown at: it is laid out as the picture of that size would be.
    void setPicture(const QImage& picture, QSize pictureSize = {});
    const QImage& picture() const { return picture_; }
    QSize pictureSize() const { return pictureSize_; }

    void setScaleDown(bool on);
    bool scaleDown() const { return scaleDown_; }

    void setCenter(bool on);
    bool center() const { return center_; }

    // Whether the picture fits the control as it is shown now.
    bool pictureFits() const;

    // Where the picture is drawn, in the control's coordinates.
    QRect shownRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Has the picture reduced to that size beside the window; the control shows the
    // copy once it is there.
    void reduceBeside(QSize size);
    void takeReduced(qint64 pictureKey, const QImage& reduced);

    QImage picture_;
    QSize pictureSize_;
    bool scaleDown_ = true;
    bool center_ = false;
    // The picture reduced to the size it was last shown at: a large picture is
    // scaled once per size, not on every repaint.
    QImage reduced_;
    // A reduced copy is being made beside the window, and the size wanted now.
    bool reducing_ = false;
    QSize wantedSize_;
};
