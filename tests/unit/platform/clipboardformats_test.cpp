/*
 * Checks how clipboard formats are parsed and built. It covers text/uri-list and the GNOME
 * copied-files list turned into local paths, which raster targets are chosen, the bit depth of a
 * BMP, the fake clipboard's scripted open failures, and how the system clipboard offers plain and
 * rich text. Paths go through pathsOf, so an absent result and a list of paths compare in a single
 * EXPECT_EQ.
 */
#include "platform/clipboard/clipboardformats.h"
#include "platform/clipboard/fakeclipboard.h"
#include "platform/clipboard/systemclipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace platform;

// Keeps only the file list of a parse. A failed parse stays without a value, so a refused list can
// be told from an empty one.
std::optional<QStringList> pathsOf(const std::optional<FileListEntries>& entries)
{
    return entries ? std::optional(entries->files) : std::nullopt;
}

TEST(ClipboardFormats, UriListIsAFileListWhenItNamesLocalFiles)
{
    EXPECT_EQ(pathsOf(filesFromUriList("file:///home/a%20b.txt\r\nfile:///tmp/dir\r\n")),
              (QStringList{"/home/a b.txt", "/tmp/dir"}));
    // Lines that start with '#' are skipped, and a lone LF ends a line just as CRLF does.
    EXPECT_EQ(pathsOf(filesFromUriList("# comment\nfile:///x\n")), QStringList{"/x"});
    // A list with no local file in it is not a file list. Empty input and bytes that form no list
    // give nothing either.
    EXPECT_FALSE(filesFromUriList("https://example.com/\r\n").has_value());
    EXPECT_FALSE(filesFromUriList("").has_value());
    EXPECT_FALSE(filesFromUriList("\x01\xFF garbage").has_value());
}

TEST(ClipboardFormats, UriListKeepsEveryLocalNameAndCountsWhatIsNoLocalFile)
{
    const std::optional<FileListEntries> mixed = filesFromUriList(
        "https://example.com/a\r\nfile:///tmp/dir\r\nfile:///tmp/two%0Alines\r\nfile:///tmp/caf%E9\r\n"
        "file:///tmp/raw\xE9\r\nfile:///tmp/%C3%A4\r\nmailto:x@y\r\n");
    ASSERT_TRUE(mixed.has_value());
    // Every file: entry is kept as a path, and each one decodes to a name. This holds for a
    // percent-encoded line feed, a percent-encoded byte that is not UTF-8, a raw high byte and
    // percent-encoded UTF-8.
    EXPECT_EQ(mixed->files, (QStringList{"/tmp/dir", "/tmp/two\nlines", "/tmp/café", "/tmp/rawé", "/tmp/ä"}));
    // The https and mailto entries are counted rather than dropped silently.
    EXPECT_EQ(mixed->notLocal, 2);
}

TEST(ClipboardFormats, LocalhostIsThisMachineAndOtherHostsStayAsTheyAre)
{
    const struct {
        const char* entry;
        const char* path;
    } cases[] = {
        {"file://localhost/tmp/a.txt", "/tmp/a.txt"},
        {"file://LocalHost/tmp/b%20c.txt", "/tmp/b c.txt"},
        {"file://localhost/tmp/caf%E9", "/tmp/caf\xC3\xA9"},
        {"file:///tmp/d.txt", "/tmp/d.txt"},
        {"file://server/share/e.txt", "//server/share/e.txt"},
        {"file://localhost.example.com/f.txt", "//localhost.example.com/f.txt"},
    };
    // Each entry is checked in both formats: as a uri-list line, and after a GNOME "copy" line.
    // localhost in any case means this machine. Any other host keeps its name as a //host path,
    // even one whose name begins with localhost.
    for (const auto& example : cases) {
        EXPECT_EQ(pathsOf(filesFromUriList(QByteArray(example.entry) + "\r\n")), QStringList{QString::fromUtf8(example.path)})
            << example.entry;
        EXPECT_EQ(pathsOf(filesFromGnomeCopiedFiles("copy\n" + QByteArray(example.entry))),
                  QStringList{QString::fromUtf8(example.path)})
            << example.entry;
    }
}

TEST(ClipboardFormats, GnomeCopiedFiles)
{
    EXPECT_EQ(pathsOf(filesFromGnomeCopiedFiles("copy\nfile:///a\nfile:///b")), (QStringList{"/a", "/b"}));
    EXPECT_EQ(pathsOf(filesFromGnomeCopiedFiles("cut\nfile:///a")), QStringList{"/a"});
    // The first line must name the operation. Without it, or with no file after it, there is no
    // list.
    EXPECT_FALSE(filesFromGnomeCopiedFiles("file:///a").has_value());
    EXPECT_FALSE(filesFromGnomeCopiedFiles("copy\n").has_value());
}

TEST(ClipboardFormats, UriListRoundTrip)
{
    // A blank, a '#' and a '%' must be escaped on the way out and restored on the way in.
    const QStringList files{"/tmp/with blank", QString::fromUtf8("/tmp/\xC3\xA4#%")};
    EXPECT_EQ(pathsOf(filesFromUriList(uriListOf(files))), files);
}

TEST(ClipboardFormats, AUriListNamesAFileWhoseNameIsNotUtf8ByItsBytes)
{
    QTemporaryDir folder;
    // The file's name on disk ends in a single byte that is not UTF-8. It is made with open(), so
    // no encoding step stands in between.
    const QByteArray name = QFile::encodeName(folder.path()) + "/caf\xE9";
    ASSERT_EQ(::close(::open(name.constData(), O_CREAT | O_WRONLY, 0600)), 0);
    const QString path = folder.path() + "/café";
    // The uri-list carries the bytes that are on disk, percent-encoded with '/' kept, not the
    // UTF-8 form of the QString path.
    EXPECT_EQ(uriListOf({path}), "file://" + name.toPercentEncoding("/") + "\r\n");
    // Reading the list back gives the same QString path.
    EXPECT_EQ(pathsOf(filesFromUriList(uriListOf({path}))), QStringList{path});
}

TEST(ClipboardFormats, RasterTargetsInReadingOrder)
{
    // Only PNG and JPEG count as raster targets here, with PNG first. GIF, TIFF, SVG and text are
    // left out.
    EXPECT_EQ(rasterTargets({"image/jpeg", "image/gif", "image/png", "image/tiff", "image/svg+xml", "text/plain"}),
              (QStringList{"image/png", "image/jpeg"}));
}

TEST(ClipboardFormats, BmpBitDepth)
{
    // "BM" plus twelve zero bytes make the 14-byte file header. The 40-byte info header holds its
    // own size at offset 0 and the bit count, 24, at offset 14.
    QByteArray bmp("BM");
    bmp.append(12, '\0');
    QByteArray info(40, '\0');
    info[0] = 40;
    info[14] = 24;
    EXPECT_EQ(bmpBitDepth(bmp + info), 24);
    // Input too short for the headers, or without the BM signature, gives no depth.
    EXPECT_FALSE(bmpBitDepth("BM").has_value());
    EXPECT_FALSE(bmpBitDepth(QByteArray(60, 'x')).has_value());
}

TEST(FakeClipboard, FailsTheGivenNumberOfOpens)
{
    FakeClipboard clipboard;
    // The two failures still count as opens, so three calls give openCount 3.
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
    // CRLF, a lone CR and LF all come out as LF.
    content.text = QStringLiteral("one\r\ntwo\rthree\nfour\r\n");
    content.richText = QByteArray("{\\rtf1 one\\par\r\ntwo}");
    clipboard.setContent(content);
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->text(), "one\ntwo\nthree\nfour\n");
    // The rich text is a document of its own format, which keeps its line ends.
    EXPECT_EQ(offered->data("text/rtf"), "{\\rtf1 one\\par\r\ntwo}");
}
