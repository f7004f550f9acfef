// How the picture control shows a picture shrunk to fit: a big one is shown at once,
// and smoothly once its smooth copy, made beside the window, is there.
#include "widgets/picturecontrol.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Black with a white line every tenth column: shrunk ten times smoothly it is a dark
// grey, a tenth of white; sampled, each pixel shown is black or white.
QImage Lines(int side)
{
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(Qt::black);
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < side; x += 10)
            line[x] = qRgb(255, 255, 255);
    }
    return picture;
}

bool SmoothGrey(const QImage& shown)
{
    const int grey = qGray(shown.pixel(shown.width() / 2, shown.height() / 2));
    return grey > 15 && grey < 40;
}

TEST(PictureControl, ABigPictureIsShownAtOnceAndSmoothlyOnceItsCopyIsMadeBeside)
{
    PictureControl control;
    control.resize(400, 400);
    control.setPicture(Lines(4000));
    EXPECT_FALSE(SmoothGrey(control.grab().toImage())) << "reduced smoothly on the window's thread";
    EXPECT_TRUE(QTest::qWaitFor([&] { return SmoothGrey(control.grab().toImage()); }, 10000));

    // Another size, another copy.
    control.resize(200, 200);
    EXPECT_FALSE(SmoothGrey(control.grab().toImage()));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QImage shown = control.grab().toImage();
        return shown.size() == QSize(200, 200) && SmoothGrey(shown);
    }, 10000));

    // A small picture is reduced at once.
    control.setPicture(Lines(1000));
    control.resize(100, 100);
    EXPECT_TRUE(SmoothGrey(control.grab().toImage()));
}

}  // namespace
