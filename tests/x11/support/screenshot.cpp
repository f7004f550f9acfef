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
    if (file.size() < FieldCount * 4)
        return std::nullopt;
    const auto field = [&](int index) { return qFromBigEndian<quint32>(file.constData() + index * 4); };
    if (field(FileVersion) != 7 || field(PixmapFormat) != 2 || field(BitsPerPixel) != 32)
        return std::nullopt;
    const int width = int(field(PixmapWidth));
    const int height = int(field(PixmapHeight));
    const qsizetype bytesPerLine = field(BytesPerLine);
    const qsizetype pixels = qsizetype(field(HeaderSize)) + qsizetype(field(ColourCount)) * xwdColourSize;
    if (pixels + bytesPerLine * height > file.size())
        return std::nullopt;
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
    const auto report = server.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), windowId});
    if (!report)
        return std::nullopt;
    static const QRegularExpression position(QStringLiteral("Position: (-?\\d+),(-?\\d+)"));
    static const QRegularExpression size(QStringLiteral("Geometry: (\\d+)x(\\d+)"));
    const auto at = position.match(*report);
    const auto extent = size.match(*report);
    if (!at.hasMatch() || !extent.hasMatch())
        return std::nullopt;
    return QRect(at.captured(1).toInt(), at.captured(2).toInt(), extent.captured(1).toInt(), extent.captured(2).toInt());
}

}  // namespace x11test
