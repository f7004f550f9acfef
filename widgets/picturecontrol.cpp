#include "widgets/picturecontrol.h"

#include "widgets/pictureplacement.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>

namespace {

// Pictures up to this many pixels are reduced at once, in a moment; the smooth
// reduction of a bigger one takes long, and grows with it.
constexpr qint64 reducedAtOncePixels = 1024 * 1024;

}  // namespace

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
    const QRect shown = shownRect();
    if (picture_.isNull() || shown.isEmpty())
        return;
    QPainter painter(this);
    if (shown.size() == picture_.size()) {
        painter.drawImage(shown.topLeft(), picture_);
        return;
    }
    if (reduced_.size() != shown.size()) {
        if (qint64(picture_.width()) * picture_.height() > reducedAtOncePixels) {
            // Until the smooth copy is there, the picture is drawn sampled, which
            // costs only the pixels shown.
            reduceBeside(shown.size());
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(shown, picture_);
            return;
        }
        reduced_ = picture_.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    painter.drawImage(shown.topLeft(), reduced_);
}

void PictureControl::reduceBeside(QSize size)
{
    wantedSize_ = size;
    // One copy at a time: a window resized by the mouse asks for a size at every step.
    if (reducing_)
        return;
    reducing_ = true;
    const QPointer<PictureControl> control(this);
    QThreadPool::globalInstance()->start([control, picture = picture_, size] {
        QImage reduced = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QMetaObject::invokeMethod(
            qApp,
            [control, pictureKey = picture.cacheKey(), reduced = std::move(reduced)] {
                if (control)
                    control->takeReduced(pictureKey, reduced);
            },
            Qt::QueuedConnection);
    });
}

void PictureControl::takeReduced(qint64 pictureKey, const QImage& reduced)
{
    reducing_ = false;
    if (pictureKey == picture_.cacheKey() && reduced.size() == wantedSize_)
        reduced_ = reduced;
    // Another picture or another size is asked for by the next paint.
    update();
}
