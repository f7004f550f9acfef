#pragma once

// Where a picture control shows a picture, apart from the widget: the control draws
// by these rules, and the selection frame lies over the picture by them too, so the
// two meet to the pixel.
#include <QSize>

// The size a picture is shown at in a control of that size: reduced in proportion
// when it is larger (each side rounded down), never enlarged. It keeps the control's
// full height when the control is wider in proportion than the picture, else its
// full width.
QSize ReducedPictureSize(QSize picture, QSize control);

// Where a centred picture starts, given the pixels left over beside it along one
// side (fewer than none when it is larger and not reduced): half of them before it,
// the odd pixel of an odd spare after it.
int CentringOffset(int spare);
