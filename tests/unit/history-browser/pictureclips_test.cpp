/*
 * Tests how picture clip files are read, how their thumbnails, names and creators are made, and
 * how clips are ordered, and then the Image Clips page inside the window that BrowserTest builds.
 * The file tests write PNGs from testPicture, whose pixels follow their coordinates so that any
 * cropped area can be compared exactly. They also write damaged files, odd files and files that
 * claim huge sizes, and check that each read gives either a picture or an error naming the path.
 * The page tests write clips named by clipName with set modification times and wait for the
 * listing through startListed. They then drive the sort buttons, the creator menu, the zoom
 * preview with its frame, and copies to the fixture's clipboard, waiting on CopyBusy after each
 * copy.
 */
#include "tests/support/pngbytes.h"
#include "tests/unit/history-browser/browserfixture.h"

#include "common/vostrelcommon.h"
#include "history-browser/boldtabbar.h"
#include "history-browser/pictureclipmodel.h"
#include "history-browser/pictureclipspage.h"
#include "history-browser/picturefile.h"
#include "history-browser/picturethumbnails.h"
#include "platform/pictures/picturedecoding.h"
#include "widgets/picturecontrol.h"
#include "widgets/qdbselframe.h"

#include <QMenu>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Red follows x, green follows y and blue follows x*y, each modulo 256, so a wrong crop, offset or
// scale gives pixels that no longer compare equal.
QImage testPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    }
    return picture;
}

void writeWithTime(const QString& path, const QByteArray& content, const QDateTime& written)
{
    // The time is set after the content is written, since the write itself would move it.
    ASSERT_TRUE(writeTestFile(path, content));
    ASSERT_TRUE(setModificationTime(path, written));
}

QString clipName(const QString& creator, int number)
{
    // The arg pads the number to 32 hex digits. toUpper applies only to this literal part, so the
    // creator keeps its case while 8x6 becomes 8X6, and the extension is then turned back to lower
    // case. Example: clipName("ABC", 9) gives ABC 8X6, then 31 zeros, then 9.png.
    return creator + QStringLiteral(" 8x6 %1.png").arg(number, 32, 16, QChar(u'0')).toUpper().replace(".PNG", ".png");
}

// ---- Reading clip files ----

TEST(PictureClipFiles, DamagedOrEmptyFilesGiveNoPictureAndAReason)
{
    QTemporaryDir folder;
    const QByteArray whole = pngOf(testPicture(64, 48));
    QByteArray flipped = whole;
    // XOR with 0x40 flips one bit of the middle byte; the chunk layout stays intact, so only a
    // checksum can reveal the damage.
    flipped[whole.size() / 2] = char(flipped[whole.size() / 2] ^ 0x40);
    // no end.png drops the last 12 bytes, which in PNG is the whole IEND chunk (length, type and
    // CRC). header only keeps 40 bytes: the 8-byte signature, the 25-byte IHDR chunk and 7 bytes
    // more.
    const struct {
        const char* name;
        QByteArray content;
        bool decodes;  // a damage that only the checksums tell
    } cases[] = {
        {"empty.png", QByteArray(), false},
        {"truncated.png", whole.left(whole.size() / 2), false},
        {"header only.png", whole.left(40), false},
        {"not a picture.png", "just some text, not a PNG at all", false},
        {"no end.png", whole.left(whole.size() - 12), true},
        {"flipped bit.png", flipped, true},
    };
    // Every damaged file must give empty bytes from ReadPictureClipFile, an error naming its path,
    // and a problem from PngFileProblem. Files a decoder would still accept skip the decoding
    // checks.
    for (const auto& damaged : cases) {
        const QString path = folder.filePath(damaged.name);
        ASSERT_TRUE(writeTestFile(path, damaged.content));
        QString error;
        EXPECT_TRUE(ReadPictureClipFile(path, error).isEmpty()) << damaged.name;
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_FALSE(PngFileProblem(damaged.content).isEmpty()) << damaged.name;
        if (damaged.decodes)
            continue;
        error.clear();
        EXPECT_TRUE(ReadShownPicture(path, QSize(100, 100), error).shown.isNull()) << damaged.name;
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_TRUE(PictureThumbnails::Make(path, QSize(96, 96)).isNull()) << damaged.name;
    }
    // The untouched bytes come back unchanged, and with no error.
    const QString good = folder.filePath("good.png");
    ASSERT_TRUE(writeTestFile(good, whole));
    QString error;
    EXPECT_EQ(ReadPictureClipFile(good, error), whole);
    // The 100x100 box is larger than 64x48, so the picture comes back at its own size and not as a
    // placeholder.
    const ShownPicture shown = ReadShownPicture(good, QSize(100, 100), error);
    EXPECT_EQ(shown.shown, testPicture(64, 48));
    EXPECT_EQ(shown.size, QSize(64, 48));
    EXPECT_FALSE(shown.placeholder);
    EXPECT_TRUE(error.isEmpty());
}

// A file named like a picture clip that holds gigabytes of something else is known
// by its first bytes: it is not read whole before it is refused.
TEST(PictureClipFiles, AHugeFileThatIsNoPictureIsRefusedAtItsFirstBytes)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("UNKNOWN 8x6 huge.png");
    QFile huge(path);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_EQ(huge.write("not a picture"), 13);
    // qint64(64) << 30 is 64 GiB; resize grows the file past the 13 bytes written without writing
    // the rest, which needs sparse file support.
    if (!huge.resize(qint64(64) << 30))
        GTEST_SKIP() << "the file system here makes no sparse files";
    huge.close();
    QString error;
    EXPECT_TRUE(ReadPictureClipFile(path, error).isEmpty());
    // The error is the one for content that is not PNG, not a size or read failure.
    EXPECT_TRUE(error.endsWith("Not a PNG file")) << error.toStdString();
}

TEST(PictureClipFiles, OddFilesAreNeitherWaitedForNorReadWithoutEnd)
{
    QTemporaryDir folder;
    // Both paths carry clip-like names, so any refusal comes from the kind of file and not from
    // its name.
    const QStringList odd = makeOddTestFiles(folder.path(), "UNKNOWN 8x6 waiting.png", "UNKNOWN 8x6 endless.png");
    ASSERT_EQ(odd.size(), 2);
    // Each reader, including the area encoder and the thumbnail maker, must return nothing for
    // each path, and where an error is reported it gives the same reason.
    for (const QString& path : odd) {
        QString error;
        EXPECT_TRUE(ReadPictureClipFile(path, error).isEmpty());
        EXPECT_TRUE(error.contains(path) && error.endsWith("Not a regular file.")) << error.toStdString();
        error.clear();
        EXPECT_TRUE(ReadShownPicture(path, QSize(100, 100), error).shown.isNull());
        EXPECT_TRUE(error.endsWith("Not a regular file.")) << error.toStdString();
        error.clear();
        EXPECT_TRUE(EncodePictureArea(path, QRect(0, 0, 4, 4), error).isEmpty());
        EXPECT_TRUE(error.endsWith("Not a regular file.")) << error.toStdString();
        EXPECT_TRUE(PictureThumbnails::Make(path, QSize(96, 96)).isNull());
    }
}

TEST(PictureClipFiles, PicturesAreDecodedAtTheSizeShownAndHugeOnesNotAtAll)
{
    QTemporaryDir folder;
    const QString wide = folder.filePath("wide.png");
    ASSERT_TRUE(writeTestFile(wide, pngOf(testPicture(1600, 900))));
    QString error;
    // 1600x900 fitted into 800x800: the width limits, the factor is 0.5, so 800x450 is decoded
    // while size keeps the file's 1600x900.
    const ShownPicture reduced = ReadShownPicture(wide, QSize(800, 800), error);
    EXPECT_EQ(reduced.shown.size(), QSize(800, 450));
    EXPECT_EQ(reduced.size, QSize(1600, 900));
    EXPECT_FALSE(reduced.placeholder);

    const QString huge = folder.filePath("huge.png");
    // The header claims 20000x20000 pixels, past the decode limit. The reader then returns a
    // placeholder at the 640x480 box with no error, and the thumbnail fills its whole 96x96 box.
    ASSERT_TRUE(writeTestFile(huge, pngClaimingSize(QSize(20000, 20000))));
    const ShownPicture placeholder = ReadShownPicture(huge, QSize(640, 480), error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(placeholder.placeholder);
    EXPECT_EQ(placeholder.size, QSize(20000, 20000));
    EXPECT_EQ(placeholder.shown.size(), QSize(640, 480));
    EXPECT_EQ(PictureThumbnails::Make(huge, QSize(96, 96)).size(), QSize(96, 96));
    // Nor is an area of it copied: that would decode it whole.
    EXPECT_TRUE(EncodePictureArea(huge, QRect(0, 0, 4, 4), error).isEmpty());
    EXPECT_TRUE(error.contains(huge) && error.contains("20000x20000 pixels")) << error.toStdString();
    // At the limit the picture is decoded (and this one then fails).
    const QSize atLimit(8192, int(platform::pictureDecodeLimitBytes / platform::decodedBytesPerPixel(QImage::Format_RGB32) / 8192));
    ASSERT_TRUE(writeTestFile(huge, pngClaimingSize(atLimit)));
    // Within the limit a decode is tried and fails, so shown is null rather than a placeholder.
    EXPECT_TRUE(ReadShownPicture(huge, QSize(640, 480), error).shown.isNull());
    ASSERT_TRUE(writeTestFile(huge, pngClaimingSize(atLimit + QSize(1, 0))));
    EXPECT_TRUE(ReadShownPicture(huge, QSize(640, 480), error).placeholder);
}

TEST(PictureClipFiles, ThumbnailsFitTheBoxAndSmallPicturesKeepTheirSize)
{
    QTemporaryDir folder;
    const QString wide = folder.filePath("wide.png");
    const QString small = folder.filePath("small.png");
    ASSERT_TRUE(writeTestFile(wide, pngOf(testPicture(1920, 1080))));
    ASSERT_TRUE(writeTestFile(small, pngOf(testPicture(40, 30))));
    // 1920x1080 fitted into 96x96 uses the factor 96/1920 = 0.05, which gives 96x54. 40x30 fits
    // already and is not enlarged.
    EXPECT_EQ(PictureThumbnails::Make(wide, QSize(96, 96)).size(), QSize(96, 54));
    EXPECT_EQ(PictureThumbnails::Make(small, QSize(96, 96)).size(), QSize(40, 30));

    // Asked for, a thumbnail is made on the pool and kept until the file changes.
    PictureThumbnails thumbnails;
    // Thumbnail gives null at first while it starts the work. WaitForDone waits for the pool, and
    // qWait lets pending events run before the thumbnail is asked for again.
    thumbnails.SetBox(QSize(96, 96));
    EXPECT_TRUE(thumbnails.Thumbnail(wide, 1, 2).isNull());
    thumbnails.WaitForDone();
    QTest::qWait(1);
    EXPECT_EQ(thumbnails.Thumbnail(wide, 1, 2).size(), QSize(96, 54));
    // The same path with a different last argument finds nothing kept, as happens after the file
    // changes.
    EXPECT_TRUE(thumbnails.Thumbnail(wide, 1, 3).isNull());
}

TEST(PictureClipFiles, ItemsCarryTheCaptionDateSizeAndTip)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("PAINT 800x600 0123456789ABCDEF0123456789ABCDEF.png");
    writeWithTime(path, QByteArray(2048, 'x'), QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
    // The caption keeps the creator and the pixel size and drops the hex part and the extension;
    // the creator is the first word.
    const PictureClipRow row = ReadPictureClipRow(QFileInfo(path));
    EXPECT_EQ(row.caption, "PAINT 800x600");
    EXPECT_EQ(PictureClipCreator(row), "PAINT");
    EXPECT_EQ(row.size, 2048);
    // writeTime uses the DOS date-time layout: 2026 - 1980 = 46 in the top seven bits, then month
    // 3, day 4, hour 10, minute 20, and 30 seconds stored as 15 two-second units.
    EXPECT_EQ(row.writeTime, quint32((46 << 25) | (3 << 21) | (4 << 16) | (10 << 11) | (20 << 5) | 15));
    // A missing file still gives a row, with size -1.
    const PictureClipRow unreadable = ReadPictureClipRow(QFileInfo(folder.filePath("gone.png")));
    EXPECT_EQ(unreadable.size, -1);
    const QString emptyPath = folder.filePath("EMPTY 1x1 0123456789ABCDEF0123456789ABCDEF.png");
    ASSERT_TRUE(writeTestFile(emptyPath, {}));

    // Only a file with content shows its size; the others keep the list's own tip.
    PictureThumbnails thumbnails;
    PictureClipModel model(thumbnails);
    model.AddRows({row, unreadable, ReadPictureClipRow(QFileInfo(emptyPath))});
    // Row 0 has content and shows its size; the missing file (size -1) and the empty one fall back
    // to the file name.
    const auto tip = [&](int index) { return model.index(index).data(Qt::ToolTipRole).toString(); };
    EXPECT_EQ(tip(0), "File Size: " + VostrelCommon::FormatSize(2048));
    EXPECT_EQ(tip(1), "gone.png");
    EXPECT_EQ(tip(2), QFileInfo(emptyPath).fileName());
}

// ---- The creator filter ----

TEST(PictureClipCreators, AreComparedAsNamesNotAsPatterns)
{
    // The creator must equal the name's first word, without regard to case. ?, [ and * are plain
    // characters, and an empty creator lists everything. The name with no blank is listed under
    // NOBLANK, which it begins with.
    const struct {
        const char* fileName;
        const char* creator;
        bool listed;
    } cases[] = {
        {"ABC 8x6 0123456789ABCDEF0123456789ABCDEF.png", "ABC", true},
        {"ABCDE 8x6 0123456789ABCDEF0123456789ABCDEF.png", "ABC", false},
        {"ABC 8x6 0123456789ABCDEF0123456789ABCDEF.png", "ABCDE", false},
        {"abc 8x6 0123456789ABCDEF0123456789ABCDEF.png", "ABC", true},
        {"A[B 8x6 0123456789ABCDEF0123456789ABCDEF.png", "A[B", true},
        {"AXB 8x6 0123456789ABCDEF0123456789ABCDEF.png", "A?B", false},
        {"A?B 8x6 0123456789ABCDEF0123456789ABCDEF.png", "A?B", true},
        {"ANYTHING 8x6 0123456789ABCDEF0123456789ABCDEF.png", "*", false},
        {"ANYTHING 8x6 0123456789ABCDEF0123456789ABCDEF.png", "", true},
        {"NOBLANK0123456789ABCDEF0123456789ABCDEF0.png", "NOBLANK", true},
    };
    for (const auto& example : cases)
        EXPECT_EQ(CreatorMatches(example.fileName, example.creator), example.listed)
            << example.fileName << " / " << example.creator;
}

TEST(PictureClipCreators, AreKeptSortedOnceWithoutRegardToCase)
{
    // Names that differ only in case count once, and the list keeps PAINT and GIMP, the spellings
    // added first. Order ignores case.
    QStringList creators;
    for (const char* creator : {"PAINT", "GIMP", "paint", "UNKNOWN", "Gimp", "ABC"})
        AddCreator(creators, creator);
    EXPECT_EQ(creators, (QStringList{"ABC", "GIMP", "PAINT", "UNKNOWN"}));
}

// ---- Order ----

TEST(PictureClipOrder, DatesCompareAsNumbersThenNames)
{
    // Only the fields the comparison reads are filled.
    const auto row = [](quint32 time, const char* name, qint64 size) {
        PictureClipRow clip;
        clip.writeTime = time;
        clip.name = name;
        clip.size = size;
        return clip;
    };
    // 2005 has nine digits, 2044 turns the signed value negative: neither may move.
    const PictureClipRow of2005 = row(0x32000000u, "b", 10);
    const PictureClipRow of2026 = row(0x5C000000u, "a", 30);
    const PictureClipRow of2044 = row(0x88000000u, "c", 20);
    const PictureClipRow sameTime = row(0x5C000000u, "B", 30);
    EXPECT_TRUE(PictureClipBefore(of2005, of2026, PictureSort::Date));
    EXPECT_TRUE(PictureClipBefore(of2026, of2044, PictureSort::Date));
    // Equal times fall back to the names, where a goes before B, so character codes alone do not
    // decide.
    EXPECT_TRUE(PictureClipBefore(of2026, sameTime, PictureSort::Date));
    EXPECT_FALSE(PictureClipBefore(sameTime, of2026, PictureSort::Date));
    EXPECT_FALSE(PictureClipBefore(of2026, of2026, PictureSort::Date));
    // By size the rows stand 10, 20, 30, and the tie at 30 again goes to the name.
    EXPECT_TRUE(PictureClipBefore(of2005, of2044, PictureSort::Size));
    EXPECT_TRUE(PictureClipBefore(of2044, of2026, PictureSort::Size));
    EXPECT_TRUE(PictureClipBefore(of2026, sameTime, PictureSort::Size));
}

// ---- The page in the window ----

class PicturePage : public BrowserTest {
protected:
    QString imageFolder() const { return programFolder() + "history/imageclips/"; }

    // Three clips of three creators, written a minute apart: the first oldest.
    void writeThreeClips()
    {
        // The clips are written at 9:00, 9:01 and 9:02, far more than the two-second resolution
        // apart. Their pictures are 8x6, 300x200 and 20x10, so names[0] is the smallest file and
        // names[1] the largest.
        const QDateTime first(QDate(2026, 5, 1), QTime(9, 0));
        const char* creators[] = {"ABC", "ABCDE", "PAINT"};
        const QSize sizes[] = {{8, 6}, {300, 200}, {20, 10}};
        for (int clip = 0; clip < 3; ++clip) {
            const QString name = clipName(creators[clip], clip);
            writeWithTime(imageFolder() + name, pngOf(testPicture(sizes[clip].width(), sizes[clip].height())),
                          first.addSecs(60 * clip));
            names.append(name);
        }
    }

    // Waits up to 5 seconds for the listing started by start(); page is set for the helpers below.
    std::unique_ptr<TformOrbek> startListed()
    {
        auto form = start();
        page = form->pagePicClips;
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->state().ImageClipsListed; }, 5000));
        return form;
    }

    // Reads the names in the model's row order, which is the order shown.
    QStringList listedNames() const
    {
        QStringList listed;
        for (int row = 0; row < page->ImageClips->rowCount(); ++row)
            listed.append(page->ImageClips->Row(row).name);
        return listed;
    }

    // ClearAndSelect makes the given row the only one selected.
    void select(int row)
    {
        page->JamFileListImageClips->selectionModel()->select(page->ImageClips->index(row),
                                                              QItemSelectionModel::ClearAndSelect);
    }

    QStringList names;
    PictureClipsPage* page = nullptr;
};

TEST_F(PicturePage, ListsNewestFirstWithTheCountAndTheCreators)
{
    writeThreeClips();
    auto form = startListed();
    // Newest first: the clip written at 9:02 leads.
    EXPECT_EQ(listedNames(), (QStringList{names[2], names[1], names[0]}));
    EXPECT_EQ(form->pagerHistory->tabText(1), "3 Image Clips");
    EXPECT_EQ(form->state().ImageCreators, (QStringList{"ABC", "ABCDE", "PAINT"}));
    QStringList menu;
    for (const QAction* item : page->advpmnImageClipsCreators->actions())
        menu.append(item->text());
    // None stands first in the menu, then each creator in case-blind order.
    EXPECT_EQ(menu, (QStringList{"None", "ABC", "ABCDE", "PAINT"}));
    EXPECT_EQ(page->ImageClips->index(0).data(Qt::ToolTipRole).toString().left(11), "File Size: ");

    // A clip that arrives later stands on top, selected, with the page in front.
    const QString later = clipName("GIMP", 9);
    writeTestFile(imageFolder() + later, pngOf(testPicture(5, 5)));
    // The page picks up the new file without being asked; the wait allows up to 5 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->ImageClips->rowCount() == 4; }, 5000));
    EXPECT_EQ(listedNames().first(), later);
    EXPECT_EQ(page->JamFileListImageClips->selectedPaths(), QStringList{imageFolder() + later});
    EXPECT_EQ(form->pagerHistory->currentWidget(), page);
    EXPECT_EQ(form->pagerHistory->tabText(1), "4 Image Clips");
    terminate(*form);
}

TEST_F(PicturePage, SortButtonsReverseOnTheSecondClickAndKeepTheDirectionAcross)
{
    writeThreeClips();
    auto form = startListed();
    // The default order is newest first, so the first click on Date turns it around to oldest
    // first.
    page->btnSortImageClipsByDate->click();
    EXPECT_EQ(listedNames(), (QStringList{names[0], names[1], names[2]}));
    EXPECT_TRUE(page->btnSortImageClipsByDate->font().bold());
    // Switching to Size keeps the ascending direction; only the active button is bold.
    page->btnSortImageClipsBySize->click();
    EXPECT_EQ(page->btnSortImageClipsBySize->text(), "Sort by Size");
    EXPECT_EQ(page->btnSortImageClipsByDate->text(), "Sort by Date       ");
    EXPECT_FALSE(page->btnSortImageClipsByDate->font().bold());
    // Still ascending: the smallest file first.
    EXPECT_EQ(listedNames().first(), names[0]);
    EXPECT_EQ(listedNames().last(), names[1]);
    // A second click on the active button reverses it, and the 300x200 clip, the largest file, now
    // leads.
    page->btnSortImageClipsBySize->click();
    EXPECT_EQ(listedNames().first(), names[1]);
    terminate(*form);
}

TEST_F(PicturePage, TheCreatorFilterListsOnlyThatCreatorsClips)
{
    writeThreeClips();
    auto form = startListed();
    // Item 0 is None, so item 1 is ABC; the ABCDE clip is not listed with it, which shows the
    // match is exact.
    QAction* abc = page->advpmnImageClipsCreators->actions().at(1);
    abc->trigger();
    // Triggering the filter starts a new listing, so the test waits for ImageClipsListed again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->state().ImageClipsListed; }, 5000));
    EXPECT_EQ(listedNames(), QStringList{names[0]});
    EXPECT_EQ(page->btnFilterImagsClipsByCreator->text(), "Filter by Creator: ABC");
    // The menu keeps the creators of the last listing without a filter.
    EXPECT_EQ(page->advpmnImageClipsCreators->actions().size(), 4);
    EXPECT_TRUE(form->state().ImageCreators.isEmpty());
    // mNone lifts the filter, and all three clips come back after the next listing.
    page->mNone->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->state().ImageClipsListed; }, 5000));
    EXPECT_EQ(listedNames().size(), 3);
    EXPECT_EQ(page->btnFilterImagsClipsByCreator->text(), "Filter by Creator: None");
    terminate(*form);
}

TEST_F(PicturePage, CopyBackPutsThePictureWithTheMarker)
{
    writeThreeClips();
    auto form = startListed();
    // With nothing selected, the copy does nothing and never becomes busy.
    page->CopyImageClipToClipboard();
    EXPECT_FALSE(clipboard.hasFormat(platform::ClipboardFormat::Bitmap));
    EXPECT_FALSE(page->CopyBusy());
    // Row 1 in newest-first order is names[1], the 300x200 clip.
    select(1);
    page->CopyImageClipToClipboard();
    // The copy can end after the call returns; CopyBusy turns false when it does.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->CopyBusy(); }, 5000));
    // The file's own bytes, neither decoded nor encoded again.
    EXPECT_EQ(clipboard.png(), readTestFile(page->ImageClips->Row(1).path));
    EXPECT_EQ(clipboard.image().convertToFormat(QImage::Format_RGB32), testPicture(300, 200));
    EXPECT_TRUE(clipboard.hasFormat(platform::ClipboardFormat::Marker));
    // Every open was closed again.
    EXPECT_EQ(clipboard.openSessions(), 0);

    // Five failures use up the five tries; the error reaches a dialog instead of leaving the call.
    clipboard.failNextOpens(5);
    page->CopyImageClipToClipboard();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->CopyBusy(); }, 5000));
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogs.shown.last().text, "Clipboard Access Error 3");
    terminate(*form);
}

TEST_F(PicturePage, ADamagedClipOpensNoPreview)
{
    writeThreeClips();
    const QByteArray whole = pngOf(testPicture(50, 50));
    writeTestFile(imageFolder() + clipName("BROKEN", 7), whole.left(whole.size() / 2));
    auto form = startListed();
    form->resize(900, 600);
    form->show();
    // The broken clip is picked by its path, wherever the order puts it.
    select(page->ImageClips->RowOfPath(imageFolder() + clipName("BROKEN", 7)));
    emit page->JamFileListImageClips->doubleClicked(page->ImageClips->index(0));
    // Once loading ends, one dialog names the file, neither preview nor layer is shown, and the
    // controls a preview disables stay enabled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->PreviewLoading(); }, 5000));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown.first().text.contains("BROKEN"));
    EXPECT_FALSE(page->ZoomPreviewShown());
    EXPECT_FALSE(page->imgLayer->isVisible());
    EXPECT_TRUE(page->btnSortImageClipsByDate->isEnabled());
    EXPECT_TRUE(page->atbThumbnailSize->isEnabled());
    terminate(*form);
}

TEST_F(PicturePage, ThePreviewCopiesTheFramedAreaWithoutTheMarker)
{
    writeThreeClips();
    auto form = startListed();
    form->resize(900, 600);
    form->show();
    form->pagerHistory->setCurrentWidget(page);
    select(page->ImageClips->RowOfPath(imageFolder() + names[1]));
    emit page->JamFileListImageClips->doubleClicked(page->ImageClips->index(0));
    // The preview opens without blocking; the frame selection becomes active only some time after
    // it shows, within 2 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->ZoomPreviewShown(); }, 5000));
    EXPECT_TRUE(page->imgLayer->isVisible());
    EXPECT_FALSE(page->btnSortImageClipsBySize->isEnabled());
    EXPECT_FALSE(page->QDBSelection->Active());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->QDBSelection->Active(); }, 2000));

    // No frame: the whole picture, as the file holds it.
    page->CopyZoomedPicture();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->CopyBusy(); }, 5000));
    EXPECT_EQ(clipboard.png(), readTestFile(imageFolder() + names[1]));
    EXPECT_FALSE(clipboard.hasFormat(platform::ClipboardFormat::Marker));

    // A frame drawn with the left button; the picture is shown at its own size.
    TQDBSelection* frame = page->QDBSelection;
    // The press is at (10,20), and the hand-made move reports the left button as held. The release
    // at (70,60) closes a frame of 60x40.
    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseMove(frame, QPoint(60, 50));
    QMouseEvent move(QEvent::MouseMove, QPointF(70, 60), frame->mapToGlobal(QPointF(70, 60)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &move);
    QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(70, 60));
    ASSERT_TRUE(frame->SelFrameVisible());
    page->CopyZoomedPicture();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->CopyBusy(); }, 5000));
    // 300x200 fits the 900x600 window without reduction, so frame pixels are file pixels: the
    // 60x40 area at (10,20).
    EXPECT_EQ(clipboard.image().convertToFormat(QImage::Format_RGB32), testPicture(300, 200).copy(10, 20, 60, 40));

    // Hiding the preview gives the list its controls back.
    page->HideZoomPreview();
    EXPECT_FALSE(page->ZoomPreviewShown());
    EXPECT_FALSE(page->imgLayer->isVisible());
    EXPECT_TRUE(page->btnSortImageClipsBySize->isEnabled());
    terminate(*form);
}

TEST_F(PicturePage, APreviewDecodedAtItsShownSizeStillCopiesTheFramedPixelsOfTheFile)
{
    const QString big = imageFolder() + clipName("BIG", 5);
    writeTestFile(big, pngOf(testPicture(1200, 600)));
    const QString huge = imageFolder() + clipName("HUGE", 6);
    writeTestFile(huge, pngClaimingSize(QSize(20000, 20000)));
    auto form = startListed();
    form->resize(900, 600);
    form->show();
    form->pagerHistory->setCurrentWidget(page);
    select(page->ImageClips->RowOfPath(big));
    emit page->JamFileListImageClips->doubleClicked(page->ImageClips->index(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->ZoomPreviewShown(); }, 5000));
    // In a 900x600 window the 1200-wide picture is decoded smaller, while pictureSize keeps the
    // file's 1200x600.
    EXPECT_LT(page->imgTop->picture().width(), 1200);
    EXPECT_EQ(page->imgTop->pictureSize(), QSize(1200, 600));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->QDBSelection->Active(); }, 2000));

    TQDBSelection* frame = page->QDBSelection;
    // The frame must be on a reduced picture for this test to mean anything.
    ASSERT_TRUE(frame->ImgReduced());
    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(30, 40));
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 120), frame->mapToGlobal(QPointF(150, 120)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &move);
    QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(150, 120));
    ASSERT_TRUE(frame->SelFrameVisible());
    // FramePictureRect maps the frame on screen back to file pixels through the margins and the
    // two factors. Because of the reduction, a frame 120 screen pixels wide, from 30 to 150,
    // covers more than 120 file pixels.
    const QRect area = FramePictureRect(
        frame->SelFrameRect(), PictureScale{frame->ImgReduced(), frame->HMargins(), frame->FactorV(), frame->FactorH()},
        QSize(1200, 600));
    ASSERT_GT(area.width(), 120);
    page->CopyZoomedPicture();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->CopyBusy(); }, 5000));
    // The copy holds the file's own pixels of that area, not those of the reduced display.
    EXPECT_EQ(clipboard.image().convertToFormat(QImage::Format_RGB32), testPicture(1200, 600).copy(area));

    // Too big to decode: a placeholder with nothing to frame, and the copy is the file.
    page->HideZoomPreview();
    // The 20000x20000 clip opens as a placeholder: no error dialog and no frame, and the copy is
    // the file's bytes.
    select(page->ImageClips->RowOfPath(huge));
    emit page->JamFileListImageClips->doubleClicked(page->ImageClips->index(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->ZoomPreviewShown(); }, 5000));
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(page->imgTop->pictureSize(), QSize(20000, 20000));
    EXPECT_FALSE(page->QDBSelection->isVisible());
    page->CopyZoomedPicture();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->CopyBusy(); }, 5000));
    EXPECT_EQ(clipboard.png(), readTestFile(huge));
    terminate(*form);
}

// F5 and "Copy Image-Clip and Minimize" put the window away once the picture is on
// the clipboard; a copy that failed leaves it where it was, with the reason in front.
TEST_F(PicturePage, CopyAndMinimizeKeepsTheWindowWhenTheCopyFails)
{
    writeThreeClips();
    const QByteArray whole = pngOf(testPicture(50, 50));
    const QString damaged = imageFolder() + clipName("BROKEN", 7);
    writeTestFile(damaged, whole.left(whole.size() / 2));
    // Both ways of giving the command go through the same three copies.
    const struct {
        const char* how;
        std::function<void()> copyAndMinimize;
    } commands[] = {
        {"F5", [&] { QTest::keyClick(page->JamFileListImageClips, Qt::Key_F5); }},
        {"the menu",
         [&] {
             // The popup handler is called so that the menu's items are set up before one is
             // triggered.
             page->advpmnPicturesPopup();
             page->mCopyPictureClipMinimize->trigger();
         }},
    };
    auto form = startListed();
    form->pagerHistory->setCurrentWidget(page);
    const auto shown = [&] { return form->isVisible() && !form->isMinimized(); };
    // Each copy starts from a normal window, a fresh selection, focus on the list and an empty
    // clipboard. It returns whether the copy ended within 5 seconds.
    const auto copy = [&](const auto& command, const QString& path) {
        form->showNormal();
        select(page->ImageClips->RowOfPath(path));
        page->JamFileListImageClips->setFocus();
        clipboard.clear();
        command.copyAndMinimize();
        return QTest::qWaitFor([&] { return !page->CopyBusy(); }, 5000);
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.how);
        dialogs.shown.clear();
        // A damaged file gives one dialog, which names it.
        ASSERT_TRUE(copy(command, damaged));
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_TRUE(dialogs.shown[0].text.contains("BROKEN")) << dialogs.shown[0].text.toStdString();
        // The 50 ms wait gives a minimize, were one coming, time to happen before the window is
        // checked.
        QTest::qWait(50);
        EXPECT_TRUE(shown());

        // All five opens fail: a second dialog appears, and the window still stays.
        clipboard.failNextOpens(5);
        ASSERT_TRUE(copy(command, imageFolder() + names[1]));
        ASSERT_EQ(dialogs.shown.size(), 2);
        EXPECT_EQ(dialogs.shown[1].text, "Clipboard Access Error 3");
        QTest::qWait(50);
        EXPECT_TRUE(shown());

        // A good copy puts the file's bytes on the clipboard, and the window goes away within 2
        // seconds with no further dialog.
        ASSERT_TRUE(copy(command, imageFolder() + names[1]));
        EXPECT_EQ(clipboard.png(), readTestFile(imageFolder() + names[1]));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown(); }, 2000));
        EXPECT_EQ(dialogs.shown.size(), 2);
    }
    terminate(*form);
}

// The Return that closed a message in front of the list opens nothing behind it.
TEST_F(PicturePage, AKeyReleasedAfterGoingDownElsewhereStartsNothing)
{
    writeThreeClips();
    auto form = startListed();
    form->show();
    form->pagerHistory->setCurrentWidget(page);
    select(0);
    int opened = 0;
    // The external program call is replaced by a counter, so the test sees only whether an opening
    // was started.
    page->OpenClipInExternalProgram = [&opened](const QString&, const QString&) { ++opened; };
    // A release without its press, as after a message closed by Return.
    QKeyEvent released(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(page->JamFileListImageClips, &released);
    EXPECT_EQ(opened, 0);
    // A whole press and release opens the clip once.
    QTest::keyClick(page->JamFileListImageClips, Qt::Key_Return);
    EXPECT_EQ(opened, 1);
}

TEST_F(PicturePage, SpaceAndBackSpaceStepThroughTheListAndThePreview)
{
    writeThreeClips();
    auto form = startListed();
    form->resize(900, 600);
    form->show();
    form->pagerHistory->setCurrentWidget(page);
    const auto keyUp = [&](Qt::Key key) { QTest::keyClick(page->JamFileListImageClips, key); };
    const auto selected = [&] { return page->JamFileListImageClips->selectedPaths(); };
    select(0);
    // From row 0 (names[2]), Space moves to row 1. Backspace goes back to row 0, and a second
    // Backspace stays there.
    keyUp(Qt::Key_Space);
    EXPECT_EQ(selected(), QStringList{imageFolder() + names[1]});
    keyUp(Qt::Key_Backspace);
    keyUp(Qt::Key_Backspace);
    EXPECT_EQ(selected(), QStringList{imageFolder() + names[2]});

    // In the preview each step shows the next picture; F5 copies nothing there.
    emit page->JamFileListImageClips->doubleClicked(page->ImageClips->index(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->ZoomPreviewShown(); }, 5000));
    EXPECT_EQ(page->imgTop->picture().size(), QSize(20, 10));
    keyUp(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->imgTop->picture().size() == QSize(300, 200); }, 5000));
    // Right after a step, the frame selection is not active yet.
    EXPECT_FALSE(page->QDBSelection->Active());
    // F5 in the preview puts no bitmap on the clipboard and leaves the window visible.
    keyUp(Qt::Key_F5);
    EXPECT_FALSE(clipboard.hasFormat(platform::ClipboardFormat::Bitmap));
    EXPECT_TRUE(form->isVisible());
    terminate(*form);
}

TEST_F(PicturePage, TheListMenuShowsAPictureForEachItemGreyedWhileDisabled)
{
    auto form = startListed();
    page->advpmnPicturesPopup();
    const QList<QAction*> items = page->advpmnPictures->actions();
    // There are six items, and each icon's disabled look must differ from its normal look.
    ASSERT_EQ(items.size(), 6);
    for (const QAction* item : items) {
        ASSERT_FALSE(item->icon().isNull()) << item->text().toStdString();
        EXPECT_NE(item->icon().pixmap(16, QIcon::Normal).toImage(), item->icon().pixmap(16, QIcon::Disabled).toImage())
            << item->text().toStdString();
    }
    // The copy items share their picture; every command has its own.
    EXPECT_EQ(items[0]->icon().pixmap(16).toImage(), items[1]->icon().pixmap(16).toImage());
    // Pairs start at item 1, since item 0 shares item 1's picture; every other pair must differ.
    for (int a = 1; a < items.size(); ++a) {
        for (int b = a + 1; b < items.size(); ++b)
            EXPECT_NE(items[a]->icon().pixmap(16).toImage(), items[b]->icon().pixmap(16).toImage()) << a << " " << b;
    }
    terminate(*form);
}

}  // namespace
