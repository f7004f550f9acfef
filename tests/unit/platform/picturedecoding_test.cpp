// How big a picture may be decoded, what is said of a bigger one, and what the
// decoders make of pictures that are damaged or only claim to be big.
#include "platform/clipboard/clipboardsnapshot.h"
#include "platform/pictures/picturedecoding.h"
#include "tests/support/pngbytes.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

using namespace platform;

namespace {

QImage smallPicture()
{
    QImage picture(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 6, y * 8, (x * y) % 256));
    }
    return picture;
}

// The largest picture of that width that may be decoded.
QSize atTheLimit(int width)
{
    return QSize(width, int(pictureDecodeLimitBytes / decodedBytesPerPixel(QImage::Format_RGB32) / width));
}

TEST(PictureDecoding, APictureBeyondTheLimitIsKnownByItsHeaderAndNamedWithItsSize)
{
    EXPECT_EQ(pictureTooBigText(QSize(30000, 30000), QImage::Format_RGB32),
              "It is 30000x30000 pixels, which would take 3434 MB decoded; at most 512 MB are decoded.");
    EXPECT_TRUE(pictureDecodable(atTheLimit(8192), QImage::Format_RGB32));
    EXPECT_FALSE(pictureDecodable(atTheLimit(8192) + QSize(1, 0), QImage::Format_RGB32));
    // Sizes whose count of bytes does not fit in 32 bits.
    EXPECT_FALSE(pictureDecodable(QSize(65535, 65535), QImage::Format_Grayscale8));
    EXPECT_FALSE(pictureDecodable(QSize(2, 1 << 30), QImage::Format_Mono));

    // Its pixels would not decode: the header alone refused it.
    QString problem;
    EXPECT_TRUE(decodePicture(pngClaimingSize(QSize(30000, 30000)), &problem).isNull());
    EXPECT_EQ(problem, pictureTooBigText(QSize(30000, 30000), QImage::Format_RGB32));
}

// A picture is counted at the bytes a pixel it takes decoded, and at least at those
// of the form it is worked in: 32 bits, 64 for more than 8 bits a channel.
TEST(PictureDecoding, APictureIsCountedAtTheBytesOfItsDepthAndChannels)
{
    const struct {
        QImage::Format format;
        qint64 bytes;
    } forms[] = {
        {QImage::Format_Mono, 4},        {QImage::Format_Indexed8, 4},   {QImage::Format_Grayscale8, 4},
        {QImage::Format_RGB888, 4},      {QImage::Format_RGB32, 4},      {QImage::Format_ARGB32, 4},
        {QImage::Format_Grayscale16, 8}, {QImage::Format_RGBX64, 8},     {QImage::Format_RGBA64, 8},
        {QImage::Format_RGBA32FPx4, 16}, {QImage::Format_Invalid, 4},
    };
    for (const auto& form : forms)
        EXPECT_EQ(decodedBytesPerPixel(form.format), form.bytes) << form.format;

    // The form comes from the file's header, before anything is decoded.
    const struct {
        const char* what;
        QImage::Format written;
        QImage::Format decoded;
        QSize size;
        bool decodable;
    } pictures[] = {
        {"16-bit colour at the limit", QImage::Format_RGBA64, QImage::Format_RGBA64, QSize(8190, 8190), true},
        {"16-bit colour beyond it", QImage::Format_RGBA64, QImage::Format_RGBA64, QSize(11585, 11585), false},
        {"16-bit grey beyond it", QImage::Format_Grayscale16, QImage::Format_Grayscale16, QSize(11585, 11585), false},
        {"8-bit colour of that size", QImage::Format_RGB32, QImage::Format_RGB32, QSize(11585, 11585), true},
        {"8-bit grey a little bigger", QImage::Format_Grayscale8, QImage::Format_Grayscale8, QSize(11586, 11586), false},
    };
    for (const auto& picture : pictures) {
        QString problem;
        EXPECT_TRUE(decodePicture(pngClaimingSize(picture.size, picture.written), &problem).isNull()) << picture.what;
        EXPECT_EQ(pictureDecodable(picture.size, picture.decoded), picture.decodable) << picture.what;
        if (picture.decodable) {
            // Decoded, and its pixels are not there: the reason names its size.
            const QString size = QStringLiteral("It is %1x%1 pixels, which would take 512 MB decoded.").arg(picture.size.width());
            EXPECT_TRUE(problem.endsWith(". " + size)) << picture.what << ": " << problem.toStdString();
        } else {
            EXPECT_EQ(problem, pictureTooBigText(picture.size, picture.decoded)) << picture.what;
        }
    }
    EXPECT_EQ(pictureTooBigText(QSize(11585, 11585), QImage::Format_RGBA64),
              "It is 11585x11585 pixels, which would take 1024 MB decoded; at most 512 MB are decoded.");
}

// A bitmap whose header claims that size, with the file and info headers of a small
// one and no pixels.
QByteArray bmpClaimingSize(QSize claimed)
{
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    smallPicture().save(&buffer, "BMP");
    qToLittleEndian<qint32>(claimed.width(), bmp.data() + 18);
    qToLittleEndian<qint32>(claimed.height(), bmp.data() + 22);
    return bmp.left(54);
}

// Qt's reader takes no bitmap header beyond 16384 x 16384 pixels and then knows no
// size; the header itself gives it all the same.
TEST(PictureDecoding, ABitmapBeyondWhatQtReadsIsNamedWithTheSizeItsHeaderGives)
{
    QString problem;
    EXPECT_TRUE(decodePicture(bmpClaimingSize(QSize(30000, 30000)), &problem).isNull());
    EXPECT_EQ(problem, pictureTooBigText(QSize(30000, 30000), QImage::Format_RGB32));
    // Stored bottom up or top down, the height is the same.
    EXPECT_TRUE(decodePicture(bmpClaimingSize(QSize(30000, -30000)), &problem).isNull());
    EXPECT_EQ(problem, pictureTooBigText(QSize(30000, 30000), QImage::Format_RGB32));
    // Within the limit, and no pixels: the reason names the size too.
    EXPECT_TRUE(decodePicture(bmpClaimingSize(QSize(2000, 1000)), &problem).isNull());
    EXPECT_TRUE(problem.endsWith(". It is 2000x1000 pixels, which would take 8 MB decoded.")) << problem.toStdString();
    // Headers cut short, or claiming no width, name no size.
    for (const QByteArray& damaged : {bmpClaimingSize(QSize(30000, 30000)).left(20), bmpClaimingSize(QSize(0, 30000)),
                                      bmpClaimingSize(QSize(-5, 30000))}) {
        EXPECT_TRUE(decodePicture(damaged, &problem).isNull());
        EXPECT_FALSE(problem.isEmpty());
        EXPECT_FALSE(problem.contains("pixels")) << problem.toStdString();
    }
}

TEST(PictureDecoding, DamagedOrForeignBytesGiveNoPictureAndAReason)
{
    const QByteArray whole = pngOf(smallPicture());
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"a header cut short", whole.left(20)},
        {"a picture cut short", whole.left(whole.size() / 2)},
        // The signature and the header chunk, and nothing after them.
        {"a huge size and no pixels", pngClaimingSize(QSize(30000, 30000)).left(33)},
        {"no picture", "just some words, no picture at all"},
    };
    for (const auto& example : cases) {
        QString problem;
        EXPECT_TRUE(decodePicture(example.bytes, &problem).isNull()) << example.what;
        EXPECT_FALSE(problem.isEmpty()) << example.what;
    }
    QString problem;
    EXPECT_EQ(decodePicture(whole, &problem).convertToFormat(QImage::Format_RGB32), smallPicture());
    EXPECT_TRUE(problem.isEmpty());
}

TEST(PictureDecoding, TheClipboardOffersATooBigPictureWithoutIt)
{
    ClipboardTransfer transfer;
    transfer.hasOwner = true;
    transfer.offered = {"TARGETS", "image/png"};
    transfer.fetched.insert("image/png", pngClaimingSize(QSize(30000, 30000)));
    const ClipboardSnapshot snapshot = snapshotOf(transfer);
    EXPECT_TRUE(snapshot.offered.contains(ClipboardFormat::Bitmap));
    EXPECT_FALSE(snapshot.content.image.has_value());
    EXPECT_EQ(snapshot.pictureProblem, pictureTooBigText(QSize(30000, 30000), QImage::Format_RGB32));
}

// Each decode holds its share of the limit only while it decodes, whether it succeeds
// or fails: many threads decoding pictures as big as the limit, one after another and
// all at once, all come to an end.
TEST(PictureDecoding, DecodesAtTheLimitOnManyThreadsAllEnd)
{
    const QByteArray atLimit = pngClaimingSize(atTheLimit(8192));
    const QByteArray small = pngOf(smallPicture());
    auto finished = std::make_shared<std::promise<int>>();
    std::future<int> decoded = finished->get_future();
    std::thread([atLimit, small, finished] {
        std::vector<std::future<int>> threads;
        for (int thread = 0; thread < 8; ++thread) {
            threads.push_back(std::async(std::launch::async, [&] {
                int pictures = 0;
                for (int round = 0; round < 4; ++round) {
                    for (const QByteArray& bytes : {atLimit, small}) {
                        QBuffer buffer;
                        buffer.setData(bytes);
                        QImageReader reader(&buffer);
                        pictures += readBoundedPicture(reader).isNull() ? 0 : 1;
                    }
                }
                return pictures;
            }));
        }
        int pictures = 0;
        for (auto& thread : threads)
            pictures += thread.get();
        finished->set_value(pictures);
    }).detach();
    ASSERT_EQ(decoded.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(decoded.get(), 8 * 4);
}

// Holds the pixels of the PNG files below back until it lets them go.
struct PixelGate {
    std::mutex mutex;
    std::condition_variable opened;
    bool held = true;

    void letGo()
    {
        {
            const std::lock_guard lock(mutex);
            held = false;
        }
        opened.notify_all();
    }
};

// The bytes of a PNG file whose header is read at once, and whose pixels a read waits
// for until the gate lets them go.
class HeldPixels : public QIODevice {
public:
    HeldPixels(QByteArray png, PixelGate& gate) : png_(std::move(png)), pixelsAt_(png_.indexOf("IDAT") + 4), gate_(gate)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool headerAskedFor() const { return asked(headerAskedFor_); }
    // Whether a decode asked for the pixels while they were held back.
    bool pixelsAskedFor() const { return asked(pixelsAskedFor_); }

    bool isSequential() const override { return false; }
    qint64 size() const override { return png_.size(); }

protected:
    qint64 readData(char* data, qint64 most) override
    {
        std::unique_lock lock(gate_.mutex);
        headerAskedFor_ = true;
        qint64 end = png_.size();
        if (gate_.held && pos() >= pixelsAt_) {
            pixelsAskedFor_ = true;
            gate_.opened.wait(lock, [this] { return !gate_.held; });
        } else if (gate_.held) {
            end = pixelsAt_;
        }
        const qint64 count = qMax<qint64>(0, qMin(most, end - pos()));
        std::memcpy(data, png_.constData() + pos(), size_t(count));
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    bool asked(const bool& flag) const
    {
        const std::lock_guard lock(gate_.mutex);
        return flag;
    }

    const QByteArray png_;
    const qint64 pixelsAt_;
    PixelGate& gate_;
    bool headerAskedFor_ = false;
    bool pixelsAskedFor_ = false;
};

bool waitFor(const std::function<bool()>& condition, int ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The program's threads together decode no more than the limit at once: a picture as
// big as the limit waits while another one is decoded, however small that one is.
TEST(PictureDecoding, ThreadsDecodeNoMoreThanTheLimitAtOnce)
{
    // Qt's own limit would refuse the big one before it asks for its pixels.
    const int allocationLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(0);
    PixelGate gate;
    HeldPixels small(pngOf(smallPicture()), gate);
    HeldPixels big(pngClaimingSize(atTheLimit(8192)), gate);
    const auto decode = [](HeldPixels& device) {
        return std::async(std::launch::async, [&device] {
            QImageReader reader(&device, "png");
            return readBoundedPicture(reader);
        });
    };
    std::future<QImage> smallDecoded = decode(small);
    const bool smallDecoding = waitFor([&] { return small.pixelsAskedFor(); }, 10000);
    std::future<QImage> bigDecoded = decode(big);
    const bool bigStarted = waitFor([&] { return big.headerAskedFor(); }, 10000);
    // A decode that went on without its share would ask for its pixels at once.
    const bool bigWentOn = waitFor([&] { return big.pixelsAskedFor(); }, 1000);
    gate.letGo();
    const QImage smallShown = smallDecoded.get();
    bigDecoded.get();
    QImageReader::setAllocationLimit(allocationLimit);
    EXPECT_TRUE(smallDecoding);
    EXPECT_TRUE(bigStarted);
    EXPECT_FALSE(bigWentOn);
    EXPECT_EQ(smallShown.convertToFormat(QImage::Format_RGB32), smallPicture());
}

}  // namespace
