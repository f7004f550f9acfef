#include "platform/pictures/picturedecoding.h"

#include <QBuffer>
#include <QImageReader>
#include <QPixelFormat>
#include <QtEndian>

#include <algorithm>
#include <condition_variable>
#include <limits>
#include <mutex>

namespace platform {

namespace {

constexpr qint64 megabyte = 1024 * 1024;

// The decoded bytes the program's threads hold while they decode.
class DecodeBudget {
public:
    void take(qint64 bytes)
    {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return held_ + bytes <= pictureDecodeLimitBytes; });
        held_ += bytes;
    }

    void give(qint64 bytes)
    {
        {
            const std::lock_guard lock(mutex_);
            held_ -= bytes;
        }
        freed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable freed_;
    qint64 held_ = 0;
};

DecodeBudget& budget()
{
    static DecodeBudget shared;
    return shared;
}

// A share of the budget, held while one picture is decoded.
class Reservation {
public:
    explicit Reservation(qint64 bytes) : bytes_(bytes) { budget().take(bytes_); }
    ~Reservation() { budget().give(bytes_); }
    Reservation(const Reservation&) = delete;
    Reservation& operator=(const Reservation&) = delete;

private:
    qint64 bytes_;
};

// The size a bitmap file's header gives: width and height of its info header, or of
// the old OS/2 core header; the height is negative for rows stored top down.
QSize bitmapHeaderSize(const QByteArray& file)
{
    constexpr int fileHeader = 14;
    if (file.size() < fileHeader + 12 || !file.startsWith("BM"))
        return {};
    const auto* header = reinterpret_cast<const uchar*>(file.constData()) + fileHeader;
    if (qFromLittleEndian<quint32>(header) == 12)
        return QSize(qFromLittleEndian<quint16>(header + 4), qFromLittleEndian<quint16>(header + 6));
    const qint32 width = qFromLittleEndian<qint32>(header + 4);
    const qint64 height = qAbs(qint64(qFromLittleEndian<qint32>(header + 8)));
    if (width <= 0 || height > std::numeric_limits<int>::max())
        return {};
    return QSize(width, int(height));
}

// What a picture of that size takes, in the words of the messages.
QString sizeText(QSize size, QImage::Format format)
{
    // Rounded up: a picture over the limit never reads as taking no more than it.
    const qint64 needed = (decodedPictureBytes(size, format) + megabyte - 1) / megabyte;
    return QStringLiteral("It is %1x%2 pixels, which would take %3 MB decoded").arg(size.width()).arg(size.height()).arg(needed);
}

// The picture, when its header gives a size (declared) of no more than room, or
// gives none.
QImage readWithin(QImageReader& reader, QSize declared, qint64 room, QString* problem)
{
    const QImage::Format format = reader.imageFormat();
    if (declared.isValid() && decodedPictureBytes(declared, format) > room) {
        if (problem)
            *problem = pictureTooBigText(declared, format);
        return {};
    }
    // A picture whose size is not known may take as much as the limit lets Qt decode.
    QImage picture;
    {
        const Reservation decoding(declared.isValid() ? decodedPictureBytes(declared, format) : pictureDecodeLimitBytes);
        picture = reader.read();
    }
    if (picture.isNull() && problem) {
        *problem = reader.errorString();
        if (declared.isValid()) {
            if (!problem->endsWith(u'.'))
                *problem += u'.';
            *problem += u' ' + sizeText(declared, format) + u'.';
        }
    }
    return picture;
}

// The same for a picture's file image; a bitmap whose header Qt's reader refuses is
// judged by the size its header gives.
QImage readFileWithin(const QByteArray& file, qint64 room, QString* problem)
{
    QByteArray bytes = file;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    return readWithin(reader, size.isValid() ? size : bitmapHeaderSize(file), room, problem);
}

}  // namespace

qint64 decodedBytesPerPixel(QImage::Format format)
{
    if (format == QImage::Format_Invalid)
        return 4;
    const QPixelFormat pixel = QImage::toPixelFormat(format);
    const bool wideChannels = pixel.typeInterpretation() == QPixelFormat::UnsignedShort
                              || pixel.typeInterpretation() == QPixelFormat::FloatingPoint;
    return qMax<qint64>(wideChannels ? 8 : 4, pixel.bitsPerPixel() / 8);
}

qint64 decodedPictureBytes(QSize size, QImage::Format format)
{
    return qint64(qMax(0, size.width())) * qMax(0, size.height()) * decodedBytesPerPixel(format);
}

bool pictureDecodable(QSize size, QImage::Format format)
{
    return decodedPictureBytes(size, format) <= pictureDecodeLimitBytes;
}

QString pictureTooBigText(QSize size, QImage::Format format)
{
    return sizeText(size, format) + QStringLiteral("; at most %1 MB are decoded.").arg(pictureDecodeLimitBytes / megabyte);
}

void limitPictureDecoding()
{
    QImageReader::setAllocationLimit(int(pictureDecodeLimitBytes / megabyte));
}

QImage readBoundedPicture(QImageReader& reader, QString* problem)
{
    return readWithin(reader, reader.size(), pictureDecodeLimitBytes, problem);
}

QImage readBoundedPicture(const QByteArray& file, QString* problem)
{
    return readFileWithin(file, pictureDecodeLimitBytes, problem);
}

QImage SharedPictureBound::read(const QByteArray& file)
{
    QImage picture = readFileWithin(file, pictureDecodeLimitBytes - taken_, nullptr);
    // A picture whose header gave no size is known only now.
    const qint64 takes = decodedPictureBytes(picture.size(), picture.format());
    if (takes > pictureDecodeLimitBytes - taken_)
        return {};
    taken_ += takes;
    return picture;
}

}  // namespace platform
