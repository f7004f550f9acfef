/*
 * Captures a window's pixels and its place on the screen for tests by running X tools on the
 * test's server and parsing what they print. screenshot runs xwd with the server's environment and
 * hands its standard output to fromXwd, which checks the header and turns each 32-bit pixel into
 * an RGB value through the header's colour masks. windowGeometry runs xwininfo through
 * XServer::run and pulls four labelled integers out of its text report. Each returns nothing when
 * the tool fails or its output lacks what is needed.
 */
#include "tests/x11/support/screenshot.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtEndian>

namespace x11test {

namespace {

// The fields of an XWD file header, in their order; all of them 32-bit big-endian.
enum XwdField {
    HeaderSize, FileVersion, PixmapFormat, PixmapDepth, PixmapWidth, PixmapHeight, XOffset, ByteOrder,
    BitmapUnit, BitmapBitOrder, BitmapPad, BitsPerPixel, BytesPerLine, VisualClass, RedMask, GreenMask,
    BlueMask, BitsPerRgb, ColormapEntries, ColourCount, FieldCount = 25
};
constexpr int xwdColourSize = 12;

// Counts the zero bits below the mask's lowest set bit, so a channel can be shifted down to bit 0:
// 0x00FF0000 gives 16, 0x000000FF gives 0, and an empty mask gives 0.
int shiftOf(quint32 mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

std::optional<QImage> fromXwd(const QByteArray& file)
{
    // Any input too short to hold the 25 header fields (100 bytes) is rejected before a field is
    // read.
    if (file.size() < FieldCount * 4)
        return std::nullopt;
    // Field i is the 4 bytes at offset i * 4, read big-endian whatever the pixel byte order is.
    const auto field = [&](int index) { return qFromBigEndian<quint32>(file.constData() + index * 4); };
    // Only one file version, one pixmap format and 32 bits per pixel are decoded; anything else
    // gives nothing.
    if (field(FileVersion) != 7 || field(PixmapFormat) != 2 || field(BitsPerPixel) != 32)
        return std::nullopt;
    const int width = int(field(PixmapWidth));
    const int height = int(field(PixmapHeight));
    const qsizetype bytesPerLine = field(BytesPerLine);
    // Pixel data follows the header and a 12-byte entry per colour: a 100-byte header with 256
    // colours puts the first row at byte 3172.
    const qsizetype pixels = qsizetype(field(HeaderSize)) + qsizetype(field(ColourCount)) * xwdColourSize;
    if (pixels + bytesPerLine * height > file.size())
        return std::nullopt;
    // The header is always big-endian, but the pixel words follow ByteOrder: big-endian when it is
    // 1, little-endian otherwise.
    const bool mostSignificantFirst = field(ByteOrder) == 1;
    const quint32 masks[3] = {field(RedMask), field(GreenMask), field(BlueMask)};
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const char* line = file.constData() + pixels + y * bytesPerLine;
        for (int x = 0; x < width; ++x) {
            const quint32 value = mostSignificantFirst ? qFromBigEndian<quint32>(line + x * 4)
                                                       : qFromLittleEndian<quint32>(line + x * 4);
            int channel[3];
            for (int c = 0; c < 3; ++c)
                channel[c] = int((value & masks[c]) >> shiftOf(masks[c]));
            image.setPixel(x, y, qRgb(channel[0], channel[1], channel[2]));
        }
    }
    return image;
}

}  // namespace

std::optional<QImage> screenshot(const XServer& server, const QString& windowId)
{
    QProcess xwd;
    xwd.setProcessEnvironment(server.environment());
    xwd.start(QStringLiteral("xwd"), {QStringLiteral("-silent"), QStringLiteral("-id"), windowId});
    if (!xwd.waitForFinished(10000) || xwd.exitCode() != 0)
        return std::nullopt;
    return fromXwd(xwd.readAllStandardOutput());
}

std::optional<QRect> windowGeometry(const XServer& server, const QString& windowId)
{
    // xwininfo's place is the window's own on the screen; xdotool counts a window
    // manager's frame twice.
    const auto report = server.run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId});
    if (!report)
        return std::nullopt;
    const auto figure = [&report](const char* name) -> std::optional<int> {
        // The label, a colon, whitespace and a possibly negative integer; the first such match in
        // the report is taken.
        const QRegularExpression pattern(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(name)));
        const auto match = pattern.match(*report);
        return match.hasMatch() ? std::optional(match.captured(1).toInt()) : std::nullopt;
    };
    const auto x = figure("Absolute upper-left X");
    const auto y = figure("Absolute upper-left Y");
    const auto width = figure("Width");
    const auto height = figure("Height");
    if (!x || !y || !width || !height)
        return std::nullopt;
    return QRect(*x, *y, *width, *height);
}

}  // namespace x11test
