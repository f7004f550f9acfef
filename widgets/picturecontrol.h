#pragma once

#include <QImage>
#include <QWidget>

// Shows a picture from its top-left corner: shrunk to fit, keeping its proportions,
// while scaling down is on (a smaller picture keeps its size), else at its own size
// and cut at the edges.
class PictureControl : public QWidget {
    Q_OBJECT
public:
    explicit PictureControl(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

    void setScaleDown(bool on);
    bool scaleDown() const { return scaleDown_; }

    // Whether the picture fits the control as it is shown now.
    bool pictureFits() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    bool scaleDown_ = true;
};
