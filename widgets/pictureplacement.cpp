#include "widgets/pictureplacement.h"

QSize ReducedPictureSize(QSize picture, QSize control)
{
    const qint64 pw = picture.width();
    const qint64 ph = picture.height();
    const qint64 cw = control.width();
    const qint64 ch = control.height();
    if (pw <= cw && ph <= ch)
        return picture;
    // Compared and divided as integers, so that no rounding of a factor moves a side
    // by a pixel.
    if (cw * ph > pw * ch)
        return QSize(int(pw * ch / ph), int(ch));
    return QSize(int(cw), int(ph * cw / pw));
}

int CentringOffset(int spare)
{
    return spare / 2;
}
