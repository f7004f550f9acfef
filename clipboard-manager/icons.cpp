/*
 * Makes the viewer's pictures in code. Each drawn picture goes onto a transparent square pixmap
 * through one helper that sets up an antialiased painter; the other pictures are taken from the
 * application style's standard icons. The program icon is painted at 16, 32, 48 and 64 pixels,
 * with every measure scaled by a sixteenth of the size, so one shape serves every size. The two
 * window icons share one drawing and differ only in colour.
 */
#include "clipboard-manager/icons.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace Icons {

namespace {

QPixmap drawn(int size, const std::function<void(QPainter&)>& draw)
{
    // The fill makes every pixel that the draw function leaves alone transparent, so the picture
    // can sit on any background.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return pixmap;
}

QPixmap windowIcon(const QColor& colour)
{
    return drawn(10, [&](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(0.5, 1.5, 9, 8), 1.5, 1.5);
        painter.setBrush(Qt::white);
        // The white bar over the top edge cuts a notch into the coloured body.
        painter.drawRect(QRectF(3, 0, 4, 3));
    });
}

}  // namespace

QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64}) {
        icon.addPixmap(drawn(size, [size](QPainter& painter) {
            // Every coordinate is in sixteenths of the size: at 32 pixels the unit is 2.0, so the
            // note's 12 x 13 body becomes 24 x 26 pixels.
            const qreal unit = size / 16.0;
            painter.setPen(QPen(QColor(0, 79, 117), unit));
            painter.setBrush(QColor(255, 255, 225));
            painter.drawRoundedRect(QRectF(2 * unit, 2 * unit, 12 * unit, 13 * unit), unit, unit);
            painter.setBrush(QColor(0, 79, 117));
            painter.drawRect(QRectF(5 * unit, 0.5 * unit, 6 * unit, 3 * unit));
            painter.setPen(QPen(QColor(0, 0, 255), unit));
            for (const int line : {6, 9, 12})
                painter.drawLine(QPointF(4.5 * unit, line * unit), QPointF(11.5 * unit, line * unit));
        }));
    }
    return icon;
}

QPixmap inactiveWindowIcon()
{
    return windowIcon(QColor(128, 128, 128));
}

QPixmap activeWindowIcon()
{
    return windowIcon(QColor(0, 79, 117));
}

QPixmap notFitSign()
{
    return drawn(10, [](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(220, 0, 0));
        painter.drawPolygon(QPolygonF({QPointF(1, 2), QPointF(9, 2), QPointF(5, 9)}));
    });
}

QPixmap clipTypePicture(int index)
{
    static const QStyle::StandardPixmap pictures[] = {QStyle::SP_DesktopIcon, QStyle::SP_DirIcon,
                                                      QStyle::SP_FileDialogDetailedView, QStyle::SP_FileIcon};
    // qBound clamps the index to 0..3, so an index of 7 shows the same picture as 3, and -1 the
    // same picture as 0.
    return QApplication::style()->standardIcon(pictures[qBound(0, index, 3)]).pixmap(48, 48);
}

QIcon sendToIcon(int index)
{
    // Only index 1 takes the style's folder icon; every other index gets the drawn envelope.
    if (index == 1)
        return QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    return QIcon(drawn(32, [](QPainter& painter) {
        painter.setPen(QPen(QColor(0, 79, 117), 2));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(3, 8, 26, 17));
        painter.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(16, 18), QPointF(29, 8)}));
    }));
}

QIcon autoRunIcon(bool on)
{
    return QApplication::style()->standardIcon(on ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton);
}

QIcon transformIcon()
{
    return QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView);
}

}  // namespace Icons
