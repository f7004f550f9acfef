// How big a picture may be decoded, what is said of a bigger one, and what the
// decoders make of pictures that are damaged or only claim to be big.
#include "platform/clipboard/clipboardsnapshot.h"
#include "platform/pictures/picturedecoding.h"
#include "tests/support/pngbytes.h"

#include <QBuffer>
#include <QImageReader>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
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
    return QSize(width, int(pictureDecodeLimitBytes / decodedPictureBytesPerPixel / width));
}

TEST(PictureDecoding, APictureBeyondTheLimitIsKnownByItsHeaderAndNamedWithItsSize)
{
    EXPECT_EQ(pictureTooBigText(QSize(30000, 30000)),
              "It is 30000x30000 pixels, which would take 3434 MB decoded; at most 512 MB are decoded.");
    EXPECT_TRUE(pictureDecodable(atTheLimit(8192)));
    EXPECT_FALSE(pictureDecodable(atTheLimit(8192) + QSize(1, 0)));
    // Sizes whose count of bytes does not fit in 32 bits.
    EXPECT_FALSE(pictureDecodable(QSize(65535, 65535)));
    EXPECT_FALSE(pictureDecodable(QSize(2, 1 << 30)));

    // Its pixels would not decode: the header alone refused it.
    QString problem;
    EXPECT_TRUE(decodePicture(pngClaimingSize(QSize(30000, 30000)), &problem).isNull());
    EXPECT_EQ(problem, pictureTooBigText(QSize(30000, 30000)));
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
    EXPECT_EQ(snapshot.pictureProblem, pictureTooBigText(QSize(30000, 30000)));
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

}  // namespace
