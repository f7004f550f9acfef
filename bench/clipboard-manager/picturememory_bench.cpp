// Vostrel's memory at its peak (VmHWM) for one picture on the clipboard, each in a
// Vostrel of its own: the largest pictures it takes in (grey, colour, colour with
// alpha), whose decoded pixels, bitmap file and PNG file it holds at once, and a
// picture too big to decode, which it refuses from its header. Content that varies
// from pixel to pixel, so that every page of every copy is touched.
//
// Run: build/bench/picturememory_bench
#include "platform/pictures/picturedecoding.h"
#include "tests/x11/clipboard-manager/vostrelsession.h"
#include "tests/x11/support/bigpng.h"

#include <QElapsedTimer>

#include <cmath>
#include <cstdio>

namespace {

struct Case {
    const char* name;
    QSize size;
    x11test::PngColours colours;
    bool taken;
};

void fillRow(const Case& what, int y, uchar* pixels)
{
    const int width = what.size.width();
    if (what.colours == x11test::PngColours::Grey) {
        for (int x = 0; x < width; ++x)
            pixels[x] = uchar(x * 7 + y * 3);
        return;
    }
    const int channels = what.colours == x11test::PngColours::Colour ? 3 : 4;
    for (int x = 0; x < width; ++x) {
        uchar* pixel = pixels + qsizetype(x) * channels;
        pixel[0] = uchar(x);
        pixel[1] = uchar(y);
        pixel[2] = uchar(x ^ y);
        if (channels == 4)
            pixel[3] = uchar(128 + ((x + y) & 127));
    }
}

void measure(const Case& what)
{
    const QByteArray png = x11test::bigPng(what.size, what.colours, [&](int y, uchar* pixels) { fillRow(what, y, pixels); });
    VostrelSession session;
    session.writeFile(QStringLiteral("Vostrel.ini"), "[Options]\nFirstTimeStart=0\nStartHBAutomWithVostrel=0\n");
    if (!session.start()) {
        std::printf("%-34s Vostrel did not start\n", what.name);
        return;
    }
    VostrelSession::waitPastDampingWindow();
    const qint64 idle = memoryKilobytes(session.pid(), "VmHWM");
    QElapsedTimer clock;
    clock.start();
    if (!session.copy({{QStringLiteral("image/png"), png}})) {
        std::printf("%-34s the picture could not be put on the clipboard\n", what.name);
        return;
    }
    const bool done = x11test::waitUntil(
        [&] {
            return what.taken ? session.waitForClips(QStringLiteral("imageclips"), 1, 0)
                              : session.findWindow(QStringLiteral("^Error$")).has_value();
        },
        600000, 100);
    const qint64 elapsed = clock.elapsed();
    // The viewer scales the picture once it is shown.
    VostrelSession::waitPastDampingWindow();
    const qint64 peak = memoryKilobytes(session.pid(), "VmHWM");
    std::printf("%-34s %s after %6.1f s   peak %7.1f MB   (%5.1f MB before it; PNG of %.1f MB)\n", what.name,
                done ? (what.taken ? "stored " : "refused") : "neither stored nor refused", double(elapsed) / 1000.0,
                double(peak) / 1024.0, double(idle) / 1024.0, double(png.size()) / 1e6);
    std::fflush(stdout);
}

}  // namespace

int main()
{
    // The largest square that the limit lets be decoded.
    const int side = int(std::sqrt(double(platform::pictureDecodeLimitBytes / platform::decodedBytesPerPixel(QImage::Format_RGB32))));
    const QList<Case> cases{
        {"largest grey picture taken", QSize(side, side), x11test::PngColours::Grey, true},
        {"largest colour picture taken", QSize(side, side), x11test::PngColours::Colour, true},
        {"largest translucent picture taken", QSize(side, side), x11test::PngColours::ColourAndAlpha, true},
        {"30000 x 30000 grey, refused", QSize(30000, 30000), x11test::PngColours::Grey, false},
    };
    std::printf("limit: %lld MB decoded, %d x %d pixels at most\n",
                static_cast<long long>(platform::pictureDecodeLimitBytes >> 20), side, side);
    for (const Case& what : cases)
        measure(what);
    return 0;
}
