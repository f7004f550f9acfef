#include "platform/pictures/picturedecoding.h"

#include <QImageReader>

#include <algorithm>
#include <condition_variable>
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

}  // namespace

qint64 decodedPictureBytes(QSize size)
{
    return qint64(qMax(0, size.width())) * qMax(0, size.height()) * decodedPictureBytesPerPixel;
}

bool pictureDecodable(QSize size)
{
    return decodedPictureBytes(size) <= pictureDecodeLimitBytes;
}

QString pictureTooBigText(QSize size)
{
    // Rounded up: a picture over the limit never reads as taking no more than it.
    const qint64 needed = (decodedPictureBytes(size) + megabyte - 1) / megabyte;
    return QStringLiteral("It is %1x%2 pixels, which would take %3 MB decoded; at most %4 MB are decoded.")
        .arg(size.width())
        .arg(size.height())
        .arg(needed)
        .arg(pictureDecodeLimitBytes / megabyte);
}

void limitPictureDecoding()
{
    QImageReader::setAllocationLimit(int(pictureDecodeLimitBytes / megabyte));
}

QImage readBoundedPicture(QImageReader& reader, QString* problem)
{
    const QSize size = reader.size();
    if (size.isValid() && !pictureDecodable(size)) {
        if (problem)
            *problem = pictureTooBigText(size);
        return {};
    }
    // A picture whose size is not known may take as much as the limit lets Qt decode.
    QImage picture;
    {
        const Reservation decoding(size.isValid() ? decodedPictureBytes(size) : pictureDecodeLimitBytes);
        picture = reader.read();
    }
    if (picture.isNull() && problem)
        *problem = reader.errorString();
    return picture;
}

}  // namespace platform
