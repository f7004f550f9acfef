// Every clip Vostrel has read is kept: one whose owner ends the moment it has handed
// it over (and one that ends before leaves nothing to say), those copied while a
// message of Vostrel's stands, and a rich text whose pictures together would pass the
// bound of one picture. With a window manager and without one.
#include "tests/support/pngbytes.h"
#include "tests/x11/clipboard-manager/vostrelsession.h"
#include "tests/x11/support/bigpng.h"
#include "tests/x11/support/windowmanager.h"

#include "richtext/rtfreader.h"

#include <QImage>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

const QString textClips = QStringLiteral("textclips");
const QString imageClips = QStringLiteral("imageclips");

class KeptClips : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.server().running());
        if (GetParam()) {
            windowManager = std::make_unique<x11test::WindowManager>(session.server());
            ASSERT_TRUE(windowManager->running());
        }
        ASSERT_TRUE(session.start());
        VostrelSession::waitPastDampingWindow();
    }

    // Vostrel's messages: the window of one, when it stands.
    std::optional<QString> message() const { return session.findWindow(QStringLiteral("^Error$")); }

    VostrelSession session;
    std::unique_ptr<x11test::WindowManager> windowManager;
};

QByteArray bigText(qsizetype size)
{
    QByteArray text;
    text.reserve(size + 100);
    for (int line = 0; text.size() < size; ++line)
        text += "line " + QByteArray::number(line) + " of a text whose program ended at once\n";
    return text;
}

// A program that ends right after a copy takes the content along: Vostrel keeps what
// it read, a picture and a text big enough to be prepared beside its window.
TEST_P(KeptClips, AClipWhoseOwnerEndsOnceItHandedItOverIsStored)
{
    QImage picture(1920, 1080, QImage::Format_RGB32);
    QRandomGenerator noise(1920);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = 0xFF000000u | (noise.generate() & 0x00FFFFFFu);
    }
    const auto pictureOwner = session.copyThroughOwnerThatEnds({{"image/png", pngOf(picture)}});
    ASSERT_TRUE(pictureOwner);
    EXPECT_TRUE(pictureOwner->waitForExit(30000).has_value()) << "the owner was never asked for its picture";
    ASSERT_TRUE(session.waitForClips(imageClips, 1, 60000));
    const QString name = session.clips(imageClips).value(0);
    EXPECT_TRUE(name.contains(" 1920x1080 ")) << name.toStdString();
    EXPECT_EQ(QImage::fromData(session.readClip(imageClips, name)).convertToFormat(QImage::Format_RGB32), picture);

    VostrelSession::waitPastDampingWindow();
    const QByteArray text = bigText(2 << 20);
    const auto textOwner = session.copyThroughOwnerThatEnds({{"text/plain", text}});
    ASSERT_TRUE(textOwner);
    EXPECT_TRUE(textOwner->waitForExit(30000).has_value()) << "the owner was never asked for its text";
    ASSERT_TRUE(session.waitForClips(textClips, 1, 60000));
    const QByteArray stored = session.readClip(textClips, session.clips(textClips).value(0));
    // The text's lines end in CR LF in a clip file, and its last line end is trimmed.
    EXPECT_TRUE(stored.endsWith(QByteArray(text).replace("\n", "\r\n").chopped(2))) << stored.size();
}

// An owner that ends after it named its targets and before it handed the content
// over leaves nothing read: nothing is stored, nothing is said, and the next clip is
// taken in as usual.
TEST_P(KeptClips, AnOwnerThatEndsBeforeHandingTheContentOverLeavesNothingToSay)
{
    const auto owner = session.ownClipboardSilently({"data", "UTF8_STRING"});
    ASSERT_TRUE(owner);
    ASSERT_TRUE(x11test::waitUntil([&] { return owner->output().contains("asked"); }));
    owner->stop();

    VostrelSession::waitPastDampingWindow();
    ASSERT_TRUE(session.copyText(QStringLiteral("copied after an owner that went")));
    ASSERT_TRUE(session.waitForClips(textClips, 1));
    EXPECT_EQ(session.clips(textClips), QStringList{"copied after an owner that went.txt"});
    EXPECT_FALSE(message().has_value());
}

// The message about a picture too big to decode stands while the user copies on: the
// clips come in as usual, and the message stays until it is answered.
TEST_P(KeptClips, ClipsCopiedWhileAMessageStandsAreStored)
{
    const QByteArray huge = x11test::bigPng(QSize(30000, 30000), x11test::PngColours::Grey, [](int y, uchar* pixels) {
        for (int x = 0; x < 30000; ++x)
            pixels[x] = uchar(x * 5 + y);
    });
    ASSERT_TRUE(session.copy({{"image/png", huge}}));
    ASSERT_TRUE(x11test::waitUntil([&] { return message().has_value(); }, 60000));
    const QString refusal = *message();

    QStringList copied;
    for (int copy = 1; copy <= 3; ++copy) {
        VostrelSession::waitPastDampingWindow();
        copied.append(QStringLiteral("copied while the message stands %1").arg(copy));
        ASSERT_TRUE(session.copyText(copied.last()));
        EXPECT_TRUE(session.waitForClips(textClips, copy, 20000)) << copied.last().toStdString();
    }
    EXPECT_EQ(session.clips(textClips), QStringList({copied[0] + ".txt", copied[1] + ".txt", copied[2] + ".txt"}));
    EXPECT_EQ(message(), refusal);
    EXPECT_TRUE(session.clips(imageClips).isEmpty());
}

// Four pictures of 11585 x 11585, each within the bound of one picture, would take
// 2.1 GB shown together: the viewer shows the first and boxes for the others, and the
// clip file keeps all four.
TEST_P(KeptClips, ARichTextsPicturesShareTheBoundOfOnePicture)
{
    const int side = 11585;
    const QByteArray png = x11test::bigPng(QSize(side, side), x11test::PngColours::Colour, [side](int y, uchar* pixels) {
        for (int x = 0; x < side * 3; ++x)
            pixels[x] = uchar(y / 64 * 3 + x / 192);
    });
    const QByteArray hex = png.toHex();
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard Four big pictures:\\par\n";
    for (int picture = 0; picture < 4; ++picture)
        rtf += "{\\pict\\pngblip\\picw11585\\pich11585\\picwgoal4500\\pichgoal4500\n" + hex + "}\\par\n";
    rtf += "}";
    ASSERT_TRUE(session.copy({{"text/rtf", rtf}}));
    ASSERT_TRUE(session.waitForClips(textClips, 1, 180000));
    const QString name = session.clips(textClips).value(0);
    EXPECT_TRUE(name.endsWith(".rtf")) << name.toStdString();
    const auto stored = richtext::readRtf(session.readClip(textClips, name));
    ASSERT_TRUE(stored);
    int kept = 0;
    for (const richtext::Item& item : stored->items)
        kept += item.picture() && item.picture()->data == png ? 1 : 0;
    EXPECT_EQ(kept, 4);
    // The viewer laid it out before the clip was written, and has shown it by now.
    VostrelSession::waitPastDampingWindow();
    const qint64 peak = memoryKilobytes(session.pid(), "VmHWM");
    std::printf("[ figures ] a rich text with four %dx%d pictures: Vostrel's peak %lld MB\n", side, side, peak / 1024);
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 1536 * 1024);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAWindowManager, KeptClips, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "openbox" : "none"; });

}  // namespace
