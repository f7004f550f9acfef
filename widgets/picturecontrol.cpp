#include "widgets/picturecontrol.h"

#include "widgets/pictureplacement.h"

#include <QPainter>

PictureControl::PictureControl(QWidget* parent) : QWidget(parent) {}

void PictureControl::setPicture(const QImage& picture, QSize pictureSize)
{
    picture_ = picture;
    pictureSize_ = pictureSize.isValid() ? pictureSize : picture.size();
    reduced_ = QImage();
    update();
}

void PictureControl::setScaleDown(bool on)
{
    scaleDown_ = on;
    update();
}

void PictureControl::setCenter(bool on)
{
    center_ = on;
    update();
}

bool PictureControl::pictureFits() const
{
    return scaleDown_ || (pictureSize_.width() <= width() && pictureSize_.height() <= height());
}

QRect PictureControl::shownRect() const
{
    const QSize shown = scaleDown_ ? ReducedPictureSize(pictureSize_, size()) : pictureSize_;
    QPoint topLeft(0, 0);
    if (center_)
        topLeft = QPoint(CentringOffset(width() - shown.width()), CentringOffset(height() - shown.height()));
    return QRect(topLeft, shown);
}

void PictureControl::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    const QRect shown = shownRect();
    QPainter painter(this);
    if (shown.size() == picture_.size()) {
        painter.drawImage(shown.topLeft(), picture_);
        return;
    }
    if (reduced_.size() != shown.size())
        reduced_ = picture_.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(shown.topLeft(), reduced_);
}
