/*
 * A hatched placeholder strip that lies along the bottom or right edge of its top-level form and,
 * once loaded, hides itself and shrinks the form by its own thickness; AlignToEdge does all the
 * placing.
 */
#include "widgets/qdhidecomps.h"

#include <QPainter>

namespace {

constexpr int defaultHeight = 100;

}  // namespace

// Parented to the top-level window, not to parent itself, so the edges it aligns to are the
// form's.
TQDNonVisualArea::TQDNonVisualArea(QWidget* parent) : QWidget(parent ? parent->window() : nullptr)
{
    AlignToEdge(defaultHeight);
}

void TQDNonVisualArea::SetRight(bool right)
{
    if (right == FRight)
        return;
    // Read before FRight changes: a right strip's thickness is its width, a bottom strip's its
    // height.
    const int thickness = FRight ? width() : height();
    FRight = right;
    AlignToEdge(thickness);
}

void TQDNonVisualArea::AlignToEdge(int thickness)
{
    QWidget* form = parentWidget();
    if (!form) {
        resize(FRight ? thickness : width(), FRight ? height() : thickness);
        return;
    }
    const QRect area = form->rect();
    if (FRight)
        setGeometry(area.width() - thickness, 0, thickness, area.height());
    else
        setGeometry(0, area.height() - thickness, area.width(), thickness);
}

void TQDNonVisualArea::Loaded()
{
    // A second call returns here, so the form shrinks only once.
    if (isHidden())
        return;
    hide();
    if (QWidget* form = parentWidget()) {
        if (FRight)
            form->resize(form->width() - width(), form->height());
        else
            form->resize(form->width(), form->height() - height());
    }
}

void TQDNonVisualArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, palette().color(QPalette::Button));
    painter.fillRect(area, QBrush(Qt::white, Qt::FDiagPattern));
    painter.setPen(QColor(Qt::blue));
    // Shrunk by one so the one-pixel frame's right and bottom lines fall inside the widget.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    // The shadow line just inside the frame, along the edge that faces the form.
    painter.setPen(palette().color(QPalette::Dark));
    if (FRight)
        painter.drawLine(1, 1, 1, area.height() - 2);
    else
        painter.drawLine(1, 1, area.width() - 2, 1);
    painter.setPen(QColor(192, 192, 192));
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("QD Non Client Area"));
}
