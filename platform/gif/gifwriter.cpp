#include "platform/gif/gifwriter.h"

#include <QFile>

#include <gif_lib.h>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace platform {

namespace {

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

struct MapFreer {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

}  // namespace

bool writeGif(const QImage& picture, const QString& path)
{
    if (picture.isNull())
        return false;
    const QImage indexed = picture.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8);
    const QList<QRgb> colours = indexed.colorTable();
    // A colour map holds a power of two of entries.
    int mapSize = 2;
    while (mapSize < colours.size())
        mapSize *= 2;
    std::unique_ptr<ColorMapObject, MapFreer> map(GifMakeMapObject(mapSize, nullptr));
    if (!map)
        return false;
    for (int i = 0; i < mapSize; ++i) {
        const QRgb colour = i < colours.size() ? colours[i] : 0;
        map->Colors[i] = GifColorType{GifByteType(qRed(colour)), GifByteType(qGreen(colour)), GifByteType(qBlue(colour))};
    }
    // Opened here rather than by the library, which makes the file readable by its
    // owner alone: a picture saved by the user follows the umask like any other file.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return false;
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpenFileHandle(descriptor, &error));
    if (!gif) {
        ::close(descriptor);
        return false;
    }
    if (EGifPutScreenDesc(gif.get(), indexed.width(), indexed.height(), 8, 0, map.get()) == GIF_ERROR
        || EGifPutImageDesc(gif.get(), 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_ERROR)
        return false;
    std::vector<GifByteType> line(size_t(indexed.width()));
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* row = indexed.constScanLine(y);
        std::copy(row, row + indexed.width(), line.begin());
        if (EGifPutLine(gif.get(), line.data(), indexed.width()) == GIF_ERROR)
            return false;
    }
    return EGifCloseFile(gif.release(), &error) == GIF_OK;
}

}  // namespace platform
