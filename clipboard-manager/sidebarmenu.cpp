/*
 * Paints a menu with a coloured strip down its left edge and the caption written upwards on it.
 * The left contents margin equals the strip's width, so the items start clear of it.
 */
#include "clipboard-manager/sidebarmenu.h"

#include <QPainter>

namespace {

constexpr int sideBarWidth = 30;
const QColor sideBarColour(0, 79, 117);

}  // namespace

SideBarMenu::SideBarMenu(const QString& caption, QWidget* parent) : QMenu(parent), caption_(caption)
{
    setContentsMargins(sideBarWidth, 0, 0, 0);
}

void SideBarMenu::paintEvent(QPaintEvent* event)
{
    QMenu::paintEvent(event);
    QPainter painter(this);
    const QRect bar(0, 0, sideBarWidth, height());
    painter.fillRect(bar, sideBarColour);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(19);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // After moving the origin to the bar's bottom-left corner and turning by -90 degrees, x runs
    // up the bar. The text box is therefore as wide as the bar is tall, less 6 pixels at each end.
    painter.translate(bar.left(), bar.bottom());
    painter.rotate(-90);
    painter.drawText(QRect(6, 0, bar.height() - 12, bar.width()), Qt::AlignLeft | Qt::AlignVCenter, caption_);
}
