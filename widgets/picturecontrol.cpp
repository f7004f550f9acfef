#include "widgets/picturecontrol.h"

#include "widgets/pictureplacement.h"

#include <QPainter>

PictureControl::PictureControl(QWidget* parent) : QWidget(parent) {}

void PictureControl::setPicture(const QImage& picture)
{
    picture_ = picture;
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
    return scaleDown_ || (picture_.width() <= width() && picture_.height() <= height());
}

QRect PictureControl::shownRect() const
{
    const QSize shown = scaleDown_ ? ReducedPictureSize(picture_.size(), size()) : picture_.size();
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
