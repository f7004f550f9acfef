#include "platform/clipboard/clipboardformats.h"
#include "platform/clipboard/fakeclipboard.h"
#include "platform/clipboard/systemclipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace platform;

TEST(ClipboardFormats, UriListIsAFileListOnlyWhenAllEntriesAreFiles)
{
    EXPECT_EQ(filesFromUriList("file:///home/a%20b.txt\r\nfile:///tmp/dir\r\n"),
              (QStringList{"/home/a b.txt", "/tmp/dir"}));
    EXPECT_EQ(filesFromUriList("# comment\nfile:///x\n"), QStringList{"/x"});
    EXPECT_FALSE(filesFromUriList("https://example.com/\r\n").has_value());
    EXPECT_FALSE(filesFromUriList("file:///x\nhttp://y/\n").has_value());
    EXPECT_FALSE(filesFromUriList("").has_value());
    EXPECT_FALSE(filesFromUriList("\x01\xFF garbage").has_value());
}

TEST(ClipboardFormats, GnomeCopiedFiles)
{
    EXPECT_EQ(filesFromGnomeCopiedFiles("copy\nfile:///a\nfile:///b"), (QStringList{"/a", "/b"}));
    EXPECT_EQ(filesFromGnomeCopiedFiles("cut\nfile:///a"), QStringList{"/a"});
    EXPECT_FALSE(filesFromGnomeCopiedFiles("file:///a").has_value());
    EXPECT_FALSE(filesFromGnomeCopiedFiles("copy\n").has_value());
}

TEST(ClipboardFormats, UriListRoundTrip)
{
    const QStringList files{"/tmp/with blank", QString::fromUtf8("/tmp/\xC3\xA4#%")};
    EXPECT_EQ(filesFromUriList(uriListOf(files)), files);
}

TEST(ClipboardFormats, RasterTargetsInReadingOrder)
{
    EXPECT_EQ(rasterTargets({"image/jpeg", "image/gif", "image/png", "image/tiff", "image/svg+xml", "text/plain"}),
              (QStringList{"image/png", "image/jpeg"}));
}

TEST(ClipboardFormats, BmpBitDepth)
{
    QByteArray bmp("BM");
    bmp.append(12, '\0');
    QByteArray info(40, '\0');
    info[0] = 40;
    info[14] = 24;
    EXPECT_EQ(bmpBitDepth(bmp + info), 24);
    EXPECT_FALSE(bmpBitDepth("BM").has_value());
    EXPECT_FALSE(bmpBitDepth(QByteArray(60, 'x')).has_value());
}

TEST(FakeClipboard, FailsTheGivenNumberOfOpens)
{
    FakeClipboard clipboard;
    clipboard.failNextOpens(2);
    EXPECT_FALSE(clipboard.open());
    EXPECT_FALSE(clipboard.open());
    EXPECT_TRUE(clipboard.open());
    EXPECT_EQ(clipboard.openCount(), 3);
}

TEST(SystemClipboardText, EndsEveryLineWithLfAloneAsX11ProgramsPasteIt)
{
    SystemClipboard clipboard;
    ClipboardContent content;
    content.text = QStringLiteral("one\r\ntwo\rthree\nfour\r\n");
    content.richText = QByteArray("{\\rtf1 one\\par\r\ntwo}");
    clipboard.setContent(content);
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->text(), "one\ntwo\nthree\nfour\n");
    // The rich text is a document of its own format, which keeps its line ends.
    EXPECT_EQ(offered->data("text/rtf"), "{\\rtf1 one\\par\r\ntwo}");
}
