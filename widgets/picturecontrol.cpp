#include "widgets/picturecontrol.h"

#include <QPainter>

PictureControl::PictureControl(QWidget* parent) : QWidget(parent) {}

void PictureControl::setPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void PictureControl::setScaleDown(bool on)
{
    scaleDown_ = on;
    update();
}

bool PictureControl::pictureFits() const
{
    return scaleDown_ || (picture_.width() <= width() && picture_.height() <= height());
}

void PictureControl::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    QSize shown = picture_.size();
    if (scaleDown_ && (shown.width() > width() || shown.height() > height()))
        shown.scale(size(), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), shown), picture_);
}
