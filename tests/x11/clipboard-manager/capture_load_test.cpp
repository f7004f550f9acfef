// Clips that are big, pictures too big to decode, owners that never answer and
// folders that refuse a file: the window keeps answering and no clip is lost.
#include "tests/x11/clipboard-manager/vostrelsession.h"
#include "tests/x11/support/bigpng.h"
#include "tests/x11/support/responsiveness.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

const QString textClips = QStringLiteral("textclips");
const QString imageClips = QStringLiteral("imageclips");

class CaptureUnderLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.server().running());
        ASSERT_TRUE(session.start());
        VostrelSession::waitPastDampingWindow();
        const auto window = session.windowId();
        ASSERT_TRUE(window);
        probe = std::make_unique<x11test::ResponsivenessProbe>(session.server(), *window);
        ASSERT_TRUE(probe->probing());
        // The freezes this guards against lasted seconds; a machine loaded with other
        // tests gets room.
        silenceAllowed = x11test::ResponsivenessProbe::stallLimit(probe->idleGap());
    }

    // Copies, waits for the clip file and a moment more for the viewer; the clip's name.
    QString copyAndWait(const QList<QPair<QString, QByteArray>>& targets, const QString& kind, int count,
                        const char* what)
    {
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(session.copy(targets)) << what;
        EXPECT_TRUE(session.waitForClips(kind, count, 180000)) << what;
        std::printf("[ figures ] %s: stored after %lld ms\n", what, qint64(timer.elapsed()));
        VostrelSession::waitPastDampingWindow();
        return session.clips(kind).value(count - 1);
    }

    void expectAnswering(const char* what)
    {
        const qint64 longest = probe->longestGap().count();
        std::printf("[ figures ] %s: the window's longest silence %lld ms (%d answers)\n", what, longest, probe->answers());
        EXPECT_LT(longest, silenceAllowed.count()) << what;
        EXPECT_GT(probe->answers(), 0) << what;
    }

    VostrelSession session;
    std::unique_ptr<x11test::ResponsivenessProbe> probe;
    std::chrono::milliseconds silenceAllowed{0};
};

QByteArray bigText(qsizetype size)
{
    QByteArray text;
    text.reserve(size + 100);
    for (int line = 0; text.size() < size; ++line)
        text += "line " + QByteArray::number(line) + " of a big clip, with words and numbers 0123456789\n";
    return text;
}

QByteArray bigRtf(qsizetype size)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}"
                     "{\\colortbl;\\red255\\green0\\blue0;}\n";
    for (int part = 0; rtf.size() < size; ++part) {
        const QByteArray number = QByteArray::number(part);
        rtf += "\\pard{\\b Part " + number + "} of a big document with {\\i italic}, {\\cf1 red} and {\\f1 Arial} words.\\par\n";
        if (part % 10 == 0)
            rtf += "\\trowd\\cellx2000\\cellx4000\\cellx6000 cell " + number + "a\\cell cell b\\cell cell c\\cell\\row\n";
    }
    return rtf + "}";
}

TEST_F(CaptureUnderLoad, BigTextsAreStoredWhileTheWindowAnswers)
{
    const QByteArray text = bigText(20 << 20);
    const QString name = copyAndWait({{"UTF8_STRING", text}}, textClips, 1, "20 MB text");
    EXPECT_TRUE(name.startsWith("line 0 of a big clip") && name.endsWith(".txt")) << name.toStdString();
    const QByteArray stored = session.readClip(textClips, name);
    EXPECT_TRUE(stored.endsWith(QByteArray(text).replace("\n", "\r\n").chopped(2))) << stored.size();

    copyAndWait({{"text/rtf", bigRtf(5 << 20)}}, textClips, 2, "5 MB RTF");
    EXPECT_TRUE(session.clips(textClips).value(0).endsWith(".rtf")) << session.clips(textClips).join(", ").toStdString();
    expectAnswering("20 MB text and 5 MB RTF");
}

TEST_F(CaptureUnderLoad, OwnersThatNeverAnswerLeaveTheWindowAnswering)
{
    int stored = 0;
    for (const QStringList& silence : {QStringList{"targets"}, QStringList{"data", "UTF8_STRING"}}) {
        ASSERT_TRUE(session.ownClipboardSilently(silence));
        // Longer than the reader waits for an owner.
        QThread::msleep(4000);
        const QString text = "copied after a silent owner " + silence.first();
        copyAndWait({{"UTF8_STRING", text.toUtf8()}}, textClips, ++stored, "a copy after a silent owner");
        EXPECT_TRUE(session.clips(textClips).contains(text + ".txt")) << session.clips(textClips).join(", ").toStdString();
    }
    expectAnswering("owners that never answer");
}

TEST_F(CaptureUnderLoad, AHugePictureIsStoredPixelForPixel)
{
    QImage picture(10000, 4000, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgba(x & 255, y & 255, (x ^ y) & 255, 128 + ((x + y) & 127));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG", 80));
    QElapsedTimer work;
    work.start();
    const QString name = copyAndWait({{"image/png", png}}, imageClips, 1, "10000x4000 RGBA PNG");
    EXPECT_TRUE(name.startsWith("XCLIP 10000x4000 ")) << name.toStdString();
    // Decoding, digesting, encoding and reducing the picture for the viewer all
    // happen beside the window: it is silent no longer than when left alone as long,
    // in the same run, give or take what the machine's load makes of that.
    const std::chrono::milliseconds busy = probe->longestGap();
    const int answers = probe->answers();
    const std::chrono::milliseconds idle = probe->idleGap(std::chrono::milliseconds(std::min<qint64>(work.elapsed(), 10000)));
    std::printf("[ figures ] 10000x4000 RGBA PNG: the window's longest silence %lld ms (%d answers), left alone as long %lld ms\n",
                qint64(busy.count()), answers, qint64(idle.count()));
    EXPECT_LT(busy, 4 * idle);
    EXPECT_GT(answers, 0);

    QImageReader::setAllocationLimit(0);
    const QImage stored = QImage::fromData(session.readClip(imageClips, name));
    ASSERT_FALSE(stored.isNull());
    EXPECT_TRUE(stored.convertToFormat(QImage::Format_ARGB32) == picture);
}

// 30000 x 30000 grey pixels in a PNG file of a megabyte: decoded at four bytes a
// pixel they would take 3.4 GB. The picture is refused from its header with a
// message, nothing of it is stored, and the next clip is taken in.
TEST_F(CaptureUnderLoad, APictureTooBigToDecodeIsRefusedAndTheNextClipIsTaken)
{
    const QByteArray png = x11test::bigPng(QSize(30000, 30000), x11test::PngColours::Grey, [](int y, uchar* pixels) {
        for (int x = 0; x < 30000; ++x)
            pixels[x] = uchar(x * 7 + y * 3);
    });
    ASSERT_TRUE(session.copy({{"image/png", png}}));
    std::optional<QString> message;
    ASSERT_TRUE(x11test::waitUntil(
        [&] { return (message = session.findWindow(QStringLiteral("^Error$"))).has_value(); }, 60000));
    ASSERT_TRUE(session.pressIn(*message, {QStringLiteral("Return")}));
    ASSERT_TRUE(x11test::waitUntil([&] { return !session.findWindow(QStringLiteral("^Error$")).has_value(); }));
    VostrelSession::waitPastDampingWindow();

    copyAndWait({{"UTF8_STRING", "taken after a huge picture"}}, textClips, 1, "a text after a huge picture");
    EXPECT_EQ(session.clips(textClips), QStringList{"taken after a huge picture.txt"});
    EXPECT_TRUE(session.clips(imageClips).isEmpty()) << session.clips(imageClips).join(", ").toStdString();
    // Only a guard against decoding it: a healthy Vostrel stays near its idle size.
    const qint64 peak = memoryKilobytes(session.pid(), "VmHWM");
    std::printf("[ figures ] a 30000x30000 picture refused: Vostrel's peak %lld MB\n", peak / 1024);
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 1536 * 1024);
}

TEST_F(CaptureUnderLoad, AClipTheFolderRefusedIsStoredWhenItComesAgain)
{
    // A file where the folder should be: no clip can be written there, not even by root.
    session.writeFile("history/textclips", "in the way");
    ASSERT_TRUE(session.copyText(QStringLiteral("kept until it can be stored")));
    // The refusal is reported; the clip waits until the message is answered.
    std::optional<QString> message;
    ASSERT_TRUE(x11test::waitUntil([&] { return (message = session.findWindow(QStringLiteral("^Error$"))).has_value(); }));
    ASSERT_TRUE(session.pressIn(*message, {QStringLiteral("Return")}));
    ASSERT_TRUE(x11test::waitUntil([&] { return !session.findWindow(QStringLiteral("^Error$")).has_value(); }));
    VostrelSession::waitPastDampingWindow();
    ASSERT_TRUE(QFile::remove(session.folder() + "history/textclips"));

    copyAndWait({{"UTF8_STRING", "kept until it can be stored"}}, textClips, 1, "a text once refused");
    EXPECT_EQ(session.clips(textClips), QStringList{"kept until it can be stored.txt"});
}

}  // namespace
