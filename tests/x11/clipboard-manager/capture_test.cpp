// Copy something in another program and see the clip file: the clipboard manager's
// main road, end to end, on an X server of the test's own.
#include "tests/support/pngbytes.h"
#include "tests/x11/clipboard-manager/vostrelsession.h"

#include "common/clipfiles.h"
#include "platform/clipboard/clipboard.h"
#include "platform/clipboard/clipboardformats.h"

#include <QImage>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Subfolder names under the session's folder where clips of each kind are written; clips() and
// readClip() take one of them.
const QString textClips = QStringLiteral("textclips");
const QString imageClips = QStringLiteral("imageclips");
const QString fileClips = QStringLiteral("fileclips");

// Each test gets a fresh VostrelSession, so every clip list starts empty.
class Capture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before its body runs, so no test body runs without a
        // server and a started session.
        ASSERT_TRUE(session.server().running());
        ASSERT_TRUE(session.start());
        // The start takes in whatever the clipboard holds, so the first copy waits
        // for the damping window of that.
        VostrelSession::waitPastDampingWindow();
    }

    // Copies a text, waits until its clip is there, and returns its name.
    QString copyTextAndWait(const QString& text, int expectedCount)
    {
        // EXPECT rather than ASSERT, because gtest allows ASSERT only in functions that return
        // void.
        EXPECT_TRUE(session.copyText(text));
        EXPECT_TRUE(session.waitForClips(textClips, expectedCount)) << text.toStdString();
        VostrelSession::waitPastDampingWindow();
        // QList::value gives an empty name when fewer than expectedCount clips exist, for example
        // after the wait times out, so the caller's check fails on the name rather than crashing.
        return session.clips(textClips).value(expectedCount - 1);
    }

    VostrelSession session;
};

// A single colour with a diagonal of distinct, half-transparent pixels, so a stored copy that
// flips the picture or drops alpha no longer compares equal; for example, pixel (3,3) is qRgba(3,
// 3, 7, 200).
QImage testPicture(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x == y ? qRgba(x % 256, y % 256, 7, 200) : colour);
    }
    return image;
}

// The newline becomes a space in the file name, while the file keeps it as \r\n after four source
// header lines.
TEST_F(Capture, TextBecomesATxtClipWithItsSourceAndARepeatWritesNothing)
{
    const QString text = QStringLiteral("Hello from the test\nsecond line");
    ASSERT_TRUE(session.copyText(text));
    ASSERT_TRUE(session.waitForClips(textClips, 1));
    const QStringList clips = session.clips(textClips);
    ASSERT_EQ(clips, QStringList{"Hello from the test second line.txt"});
    EXPECT_EQ(session.readClip(textClips, clips.first()),
              QByteArray("{04F5CF95-A80A-438E-BC15-72B6513180D5}Hello from the test second line\r\n"
                         "{CE57F8C0-A247-4DA7-9A59-43D76FF2D904}[Unknown]\r\n"
                         "{250D56A2-FBA3-4584-AF1B-58098A5F9C91}XCLIP\r\n"
                         "{DD767098-C05D-4726-A981-0818E39634CD}UnknownURL\r\n"
                         "Hello from the test\r\nsecond line"));

    // The same text copied again after the damping window must add no file; the sentinel's clip
    // proves capture went on, so the final list catches any duplicate.
    VostrelSession::waitPastDampingWindow();
    ASSERT_TRUE(session.copyText(text));
    VostrelSession::waitPastDampingWindow();
    copyTextAndWait(QStringLiteral("sentinel"), 2);
    EXPECT_EQ(session.clips(textClips), (QStringList{"Hello from the test second line.txt", "sentinel.txt"}));
}

TEST_F(Capture, MarkedAndBlankTextsWriteNothing)
{
    // The marker target, holding 60 zero bytes, is offered alongside the text; neither this copy
    // nor the blank one below may leave a file.
    ASSERT_TRUE(session.copy({{"text/plain", "copied back by the history browser"},
                              {QString::fromLatin1(platform::markerTargetName), QByteArray(60, '\0')}}));
    VostrelSession::waitPastDampingWindow();
    ASSERT_TRUE(session.copyText(QStringLiteral("  \t \n ")));
    VostrelSession::waitPastDampingWindow();
    copyTextAndWait(QStringLiteral("sentinel"), 1);
    EXPECT_EQ(session.clips(textClips), QStringList{"sentinel.txt"});
}

TEST_F(Capture, APasswordMarkedSecretByItsManagerIsNotKept)
{
    copyTextAndWait(QStringLiteral("before the password"), 1);
    // The secret hint target and its data sit beside the password; only the texts before and after
    // it are expected on disk.
    ASSERT_TRUE(session.copy({{"text/plain", "hunter2-SuperSecret-Password"},
                              {QString::fromLatin1(platform::secretHintTarget), platform::secretHintData}}));
    VostrelSession::waitPastDampingWindow();
    copyTextAndWait(QStringLiteral("after the password"), 2);
    EXPECT_EQ(session.clips(textClips), (QStringList{"after the password.txt", "before the password.txt"}));
}

TEST_F(Capture, LinksDecideBetweenPlainAndRichText)
{
    // The expected names show the choice: the http text stays .txt, while the https one becomes
    // .rtf.
    copyTextAndWait(QStringLiteral("see http://example.com/page for more"), 1);
    copyTextAndWait(QStringLiteral("see https://example.com/secure for more"), 2);
    // File names lose the characters that names cannot hold, such as ":" and "/".
    EXPECT_EQ(session.clips(textClips), (QStringList{"see httpexample.compage for more.txt",
                                                     "see httpsexample.comsecure for more.rtf"}));
}

TEST_F(Capture, RtfBecomesAnRtfClipWithItsSourceOnTheFirstLine)
{
    const QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n"
                           "{\\b Bold} words and {\\i italic} ones.\\par}";
    ASSERT_TRUE(session.copy({{"text/rtf", rtf}}));
    ASSERT_TRUE(session.waitForClips(textClips, 1));
    const QString name = session.clips(textClips).first();
    EXPECT_EQ(name, QString("Bold words and italic ones.rtf"));
    const QByteArray content = session.readClip(textClips, name);
    // Only the first line, up to the first \r\n, carries the source; ClipFiles parses it back into
    // caption, program, document and address.
    const QByteArray firstLine = content.left(content.indexOf("\r\n"));
    EXPECT_TRUE(firstLine.contains("{\\info")) << firstLine.toStdString();
    const ClipFiles::ClipSource source = ClipFiles::RichTextClipSourceFromFirstLine(firstLine, name);
    EXPECT_EQ(source.caption, QString("Bold words and italic ones."));
    EXPECT_EQ(source.program, QString("XCLIP"));
    EXPECT_EQ(source.document, QString("[Unknown]"));
    EXPECT_EQ(source.address, QString("UnknownURL"));
}

TEST_F(Capture, PictureBecomesAPngClipPixelForPixel)
{
    const QImage picture = testPicture(123, 45, qRgba(10, 200, 30, 255));
    ASSERT_TRUE(session.copy({{"image/png", pngOf(picture)}}));
    ASSERT_TRUE(session.waitForClips(imageClips, 1));
    const QString name = session.clips(imageClips).first();
    // The name is the program, the size as 123x45 and 32 uppercase hex digits.
    EXPECT_TRUE(QRegularExpression("^XCLIP 123x45 [0-9A-F]{32}\\.png$").match(name).hasMatch()) << name.toStdString();
    const QImage stored = QImage::fromData(session.readClip(imageClips, name));
    EXPECT_EQ(stored.convertToFormat(QImage::Format_ARGB32), picture);

    VostrelSession::waitPastDampingWindow();
    // The same picture again must not add a clip; the different 20x20 one is what brings the count
    // to 2.
    ASSERT_TRUE(session.copy({{"image/png", pngOf(picture)}}));
    VostrelSession::waitPastDampingWindow();
    ASSERT_TRUE(session.copy({{"image/png", pngOf(testPicture(20, 20, qRgba(1, 2, 3, 255)))}}));
    ASSERT_TRUE(session.waitForClips(imageClips, 2));
    EXPECT_EQ(session.clips(imageClips).size(), 2);
}

TEST_F(Capture, APictureBetweenTwoEqualTextsWritesTheTextAgain)
{
    copyTextAndWait(QStringLiteral("text A"), 1);
    ASSERT_TRUE(session.copy({{"image/png", pngOf(testPicture(8, 8, qRgba(0, 0, 0, 255)))}}));
    ASSERT_TRUE(session.waitForClips(imageClips, 1));
    VostrelSession::waitPastDampingWindow();
    copyTextAndWait(QStringLiteral("text A"), 2);
    // The picture between the two copies makes the second "text A" count as new, and it is stored
    // beside the first with ", Copy 1" in its name.
    EXPECT_EQ(session.clips(textClips), (QStringList{"text A, Copy 1.txt", "text A.txt"}));
}

TEST_F(Capture, FileListBecomesAnFclClip)
{
    session.writeFile("data/b.txt", "12345");
    session.writeFile("data/A.txt", "1");
    session.writeFile("data/folder/sub/one", "22");
    session.writeFile("data/folder/two", "333");
    const QString data = session.folder() + "data/";
    // The list is offered as b.txt, folder, A.txt; the clip file holds the paths as A.txt, b.txt,
    // folder.
    const QByteArray uris = "file://" + (data + "b.txt").toUtf8() + "\r\nfile://" + (data + "folder").toUtf8()
                            + "\r\nfile://" + (data + "A.txt").toUtf8() + "\r\n";
    ASSERT_TRUE(session.copy({{"text/uri-list", uris}}));
    ASSERT_TRUE(session.waitForClips(fileClips, 1));
    const QString name = session.clips(fileClips).first();
    // 3 Items are the two files and the folder; -4-11- matches the four files reached, counting
    // one and two inside the folder, and their 5+1+2+3 = 11 bytes.
    EXPECT_TRUE(QRegularExpression("^3 Items \\(1 Folders, 2 Files\\)-4-11-[a-zA-Z0-9]{8}\\.fcl$").match(name).hasMatch())
        << name.toStdString();
    EXPECT_EQ(session.readClip(fileClips, name),
              (data + "A.txt\r\n" + data + "b.txt\r\n" + data + "folder\r\n").toUtf8());
}

TEST_F(Capture, TwoTextsCopiedCloseTogetherAreBothStored)
{
    ASSERT_TRUE(session.copyText(QStringLiteral("first of two")));
    // 600 ms between the copies, with no wait past the damping window, yet both texts must be
    // stored.
    QThread::msleep(600);
    ASSERT_TRUE(session.copyText(QStringLiteral("second of two")));
    ASSERT_TRUE(session.waitForClips(textClips, 2));
    EXPECT_EQ(session.clips(textClips), (QStringList{"first of two.txt", "second of two.txt"}));
}

}  // namespace
