#include "widgets/sizegripthemed.h"

#include "widgets/visualstyles.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

TSizeGripThemed::TSizeGripThemed(QObject* owner) : TSizeGrip(owner)
{
    // Hooked by the plain grip's constructor, which could only measure the plain size.
    if (IsHooked())
        UpdateGripRect();
}

void TSizeGripThemed::SetThemed(bool themed)
{
    if (themed == FThemed)
        return;
    InvalidateGrip();
    FThemed = themed;
    if (IsHooked())
        UpdateGripRect();
}

bool TSizeGripThemed::DrawsThemed() const
{
    return FThemed && TargetControl() && UsesVisualStyles(*TargetControl());
}

// As large as a scroll bar is thick, or as the style's grip when that is larger.
QRect TSizeGripThemed::GetGripRect() const
{
    if (!DrawsThemed())
        return TSizeGrip::GetGripRect();
    const QStyle* style = TargetControl()->style();
    const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, TargetControl());
    const int gripper = style->pixelMetric(QStyle::PM_SizeGripSize, nullptr, TargetControl());
    const int side = qMax(scrollBar, gripper);
    return PlaceGripRect(QSize(side, side));
}

void TSizeGripThemed::PaintGrip(QPainter& painter, const QRect& rect)
{
    if (!DrawsThemed()) {
        TSizeGrip::PaintGrip(painter, rect);
        return;
    }
    QWidget* target = TargetControl();
    QStyleOptionSizeGrip option;
    option.initFrom(target);
    option.rect = rect;
    option.corner = target->layoutDirection() == Qt::RightToLeft ? Qt::BottomLeftCorner : Qt::BottomRightCorner;
    target->style()->drawControl(QStyle::CE_SizeGrip, &option, &painter, target);
}
