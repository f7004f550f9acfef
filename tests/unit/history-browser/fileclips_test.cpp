// The logic of the File Clips page: rows from clip names, their orders, the search
// inside clip files, the pane's texts, the paths a new clip gets and folder sizes.
#include "common/clipfiles.h"
#include "common/vostrelcommon.h"
#include "history-browser/fileclipmodel.h"
#include "history-browser/fileclipwork.h"
#include "history-browser/filepanetexts.h"
#include "tests/support/filemodes.h"
#include "tests/support/testfiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QDateTime noon(QDate(2024, 5, 6), QTime(12, 30));

// Each dash-separated part of the name fills one field of the row: the caption, the file count,
// the byte size and a final part before ".fcl"; the item count is the caption's leading number, so
// "3 Items (…)" gives 3.
TEST(FileClipRows, ComeFromTheClipNamesParts)
{
    const auto row = FileClipRowOf("3 Items (1 Folders, 2 Files)-7-12345-Ab3dE9xZ.fcl", noon);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->caption, "3 Items (1 Folders, 2 Files)");
    EXPECT_EQ(row->fileCount, "7");
    EXPECT_EQ(row->sizeText, VostrelCommon::FormatSize(12345));
    EXPECT_EQ(row->fileName, "3 Items (1 Folders, 2 Files)-7-12345-Ab3dE9xZ.fcl");
    EXPECT_EQ(row->modifiedText, FileClipTimeText(noon));
    EXPECT_EQ(row->itemCount, 3);
    EXPECT_EQ(row->totalSize, 12345);

    // A name needs three or four dash parts to give a row; two or five give none, even when they
    // are otherwise well formed.
    EXPECT_TRUE(FileClipRowOf("2 Items (0 Folders, 2 Files)-7-12.fcl", noon)) << "three parts";
    EXPECT_FALSE(FileClipRowOf("2 Items (0 Folders, 2 Files)-7.fcl", noon)) << "two parts";
    EXPECT_FALSE(FileClipRowOf("2 Items-7-12-abc-def.fcl", noon)) << "five parts";

    // A size that is no whole number: the row names no clip file, so nothing reads
    // or edits it.
    const auto sizeless = FileClipRowOf("2 Items (0 Folders, 2 Files)-7-12x-abcdefgh.fcl", noon);
    // The row still exists and keeps the caption and count; only the size, time and file name are
    // left empty.
    ASSERT_TRUE(sizeless);
    EXPECT_EQ(sizeless->caption, "2 Items (0 Folders, 2 Files)");
    EXPECT_EQ(sizeless->fileCount, "7");
    EXPECT_TRUE(sizeless->sizeText.isEmpty());
    EXPECT_TRUE(sizeless->modifiedText.isEmpty());
    EXPECT_TRUE(sizeless->fileName.isEmpty());
}

// A time of exactly 00:00 is shown as the locale's short date alone, while noon on the same day
// gets more text than the date.
TEST(FileClipRows, ShowMidnightAsTheDateAlone)
{
    const QDateTime midnight(QDate(2024, 5, 6), QTime(0, 0));
    EXPECT_EQ(FileClipTimeText(midnight), QLocale().toString(midnight.date(), QLocale::ShortFormat));
    EXPECT_NE(FileClipTimeText(noon), QLocale().toString(noon.date(), QLocale::ShortFormat));
}

// Names of clips and their times, in the order they are added.
struct Clip {
    const char* name;
    int minute;
};

// Builds a model from the clips, sorts it by one column and returns each row's fourth name part
// without its extension, e.g. "a" from "…-10240-a.fcl", so expectations can be written as short
// letters.
QStringList SortedNames(const QList<Clip>& clips, int column, Qt::SortOrder order)
{
    FileClipListModel model;
    QList<FileClipRow> rows;
    for (const Clip& clip : clips)
        rows.append(*FileClipRowOf(QString::fromLatin1(clip.name), noon.addSecs(60 * clip.minute)));
    model.appendRows(rows);
    model.sort(column, order);
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.append(model.row(row).fileName.section(u'-', 3, 3).section(u'.', 0, 0));
    return names;
}

struct SortCase {
    const char* name;
    int column;
    Qt::SortOrder order;
    QStringList expected;
};

// Gives gtest the case's own name to print for a failing parameter.
void PrintTo(const SortCase& c, std::ostream* out)
{
    *out << c.name;
}

class FileClipSorting : public ::testing::TestWithParam<SortCase> {};

// Equal keys among the rows: they keep the order in which they were listed.
const QList<Clip> clipsWithEqualKeys{
    {"10 Items (0 Folders, 10 Files)-10-10240-a.fcl", 3}, {"9 Items (0 Folders, 9 Files)-9-9216-b.fcl", 1},
    {"10 Items (0 Folders, 10 Files)-10-10240-c.fcl", 3}, {"2 Items (1 Folders, 1 Files)-40-99999-d.fcl", 2},
    {"9 Items (0 Folders, 9 Files)-9-9216-e.fcl", 1},
};

TEST_P(FileClipSorting, OrdersByTheColumnsValue)
{
    EXPECT_EQ(SortedNames(clipsWithEqualKeys, GetParam().column, GetParam().order), GetParam().expected);
}

// Worked: by content, d (2 items) < b, e (9) < a, c (10); by files, b, e (9) < a, c (10) < d (40);
// newest first, a, c (minute 3) then d (2) then b, e (1). Descending content still lists a before
// c and b before e, so equal rows keep their listed order rather than being reversed.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileClipSorting,
    ::testing::Values(
        SortCase{"content by its item count", FileClipListModel::ContentColumn, Qt::AscendingOrder, {"d", "b", "e", "a", "c"}},
        SortCase{"files as numbers", FileClipListModel::FilesColumn, Qt::AscendingOrder, {"b", "e", "a", "c", "d"}},
        SortCase{"size in bytes, 9 KB below 10 KB", FileClipListModel::SizeColumn, Qt::AscendingOrder, {"b", "e", "a", "c", "d"}},
        SortCase{"newest first", FileClipListModel::ModifiedColumn, Qt::DescendingOrder, {"a", "c", "d", "b", "e"}},
        SortCase{"content descending", FileClipListModel::ContentColumn, Qt::DescendingOrder, {"a", "c", "b", "e", "d"}}));

// For rows that differ only in the last name part, every comparator answers false both ways, and
// false for a row against itself.
TEST(FileClipOrders, AreStrictWeakOrders)
{
    const auto a = *FileClipRowOf("3 Items (0 Folders, 3 Files)-3-300-a.fcl", noon);
    const auto b = *FileClipRowOf("3 Items (0 Folders, 3 Files)-3-300-b.fcl", noon);
    // The size part "x" is no number, yet this name still gives a row.
    const auto sizeless = *FileClipRowOf("3 Items (0 Folders, 3 Files)-3-x-c.fcl", noon);
    for (const auto less : {FileClipOrder::ContentLess, FileClipOrder::FilesLess, FileClipOrder::SizeLess,
                            FileClipOrder::ModifiedLess}) {
        EXPECT_FALSE(less(a, a));
        EXPECT_FALSE(less(a, b));
        EXPECT_FALSE(less(b, a));
    }
    // A row without a size counts 0.
    EXPECT_TRUE(FileClipOrder::SizeLess(sizeless, a));
    EXPECT_FALSE(FileClipOrder::SizeLess(a, sizeless));
}

TEST(FileClipSortingOfManyEqualRows, NeitherCrashesNorLosesRows)
{
    // Thousands of equal keys are where an order that never answers "equal" runs
    // past the ends of the rows.
    QList<Clip> clips;
    for (int i = 0; i < 3000; ++i)
        clips.append({"1 Items (0 Folders, 1 Files)-1-5-x.fcl", 0});
    // Covers every column index from 0 up to ColumnCount minus one.
    for (int column = 0; column < FileClipListModel::ColumnCount; ++column)
        EXPECT_EQ(SortedNames(clips, column, Qt::DescendingOrder).size(), 3000);
}

// ---- The search inside clip files ----

class ClipSearch : public ::testing::Test {
protected:
    // Writes the content into the temporary folder under the given name and returns the full path.
    QString clip(const char* name, const QByteArray& content)
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        writeTestFile(path, content);
        return path;
    }
    QTemporaryDir folder;
    // Passed to the search as false, the search runs to its end; a flag holding true makes it give
    // up, as the test below shows.
    std::atomic_bool running{false};
};

// The same path is written three ways: with the UTF-8 mark, as UTF-8 without it, and with é as the
// single byte of the form named windows1252.
TEST_F(ClipSearch, FindsTermsOutsideAsciiInEveryEncodingOfClips)
{
    const QString utf8WithMark = clip("a.fcl", "\xEF\xBB\xBF/home/u/Caf\xC3\xA9.txt\r\n");
    const QString utf8 = clip("b.fcl", "/home/u/Caf\xC3\xA9.txt\r\n");
    const QString windows1252 = clip("c.fcl", "/home/u/Caf\xE9.txt\r\n");
    for (const QString& path : {utf8WithMark, utf8, windows1252}) {
        EXPECT_TRUE(FileClipWork::ClipFileContains(path, QStringLiteral("café"))) << path.toStdString();
        // Matching ignores case for letters outside ASCII too, so "CAFÉ" matches "Café".
        EXPECT_TRUE(FileClipWork::ClipFileContains(path, QStringLiteral("CAFÉ"))) << "without regard to case";
        // An accented letter does not match its plain form.
        EXPECT_FALSE(FileClipWork::ClipFileContains(path, QStringLiteral("cafe")));
    }
}

TEST_F(ClipSearch, GoesFromTheStartRowAndPassesOverRowsWithoutAFile)
{
    // Indexes: 0 holds apple, 1 is an empty path, 2 names a file never written, 3 holds pear, and
    // 4 holds "apple pie".
    const QStringList clips{clip("1.fcl", "/x/apple\r\n"), QString(), folder.filePath("gone.fcl"),
                            clip("2.fcl", "/x/pear\r\n"), clip("3.fcl", "/x/apple pie\r\n")};
    EXPECT_EQ(FileClipWork::FirstClipContaining(clips, 0, "apple", running), 0);
    // Starting at 1, the empty path and the missing file are passed over without error, and index
    // 4 is the first match.
    EXPECT_EQ(FileClipWork::FirstClipContaining(clips, 1, "apple", running), 4);
    // A start past the last index finds nothing and gives -1.
    EXPECT_EQ(FileClipWork::FirstClipContaining(clips, 5, "apple", running), -1);
    EXPECT_EQ(FileClipWork::FirstClipContaining(clips, 0, "plum", running), -1);
    std::atomic_bool cancelled{true};
    // A flag holding true stops the search at once, so even the match at index 0 is not reported.
    EXPECT_EQ(FileClipWork::FirstClipContaining(clips, 0, "apple", cancelled), -1);
}

// ---- Damaged clip files ----

struct DamagedCase {
    const char* name;
    QByteArray content;
    QString term;
    bool found;
};

void PrintTo(const DamagedCase& c, std::ostream* out)
{
    *out << c.name;
}

class DamagedFileClips : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedFileClips, AreSearchedForWhatCanBeRead)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("damaged.fcl");
    writeTestFile(path, GetParam().content);
    EXPECT_EQ(FileClipWork::ClipFileContains(path, GetParam().term), GetParam().found);
}

// Expected: an empty file and one holding only the mark contain nothing; text before a character
// cut off at the end is still found; a zero byte does not end the line; and an invalid byte after
// the mark does not hide the é that follows. The zero-byte case gives its length because a plain C
// string would end at the zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFileClips,
    ::testing::Values(
        DamagedCase{"empty", "", "a", false},
        DamagedCase{"only a byte-order mark", "\xEF\xBB\xBF", "a", false},
        DamagedCase{"cut inside a character", "\xEF\xBB\xBF/a\r\n/b\xC3", "/b", true},
        DamagedCase{"zero bytes", QByteArray("/a\0b\r\n", 6), "b", true},
        DamagedCase{"bytes that are no UTF-8 after the mark", "\xEF\xBB\xBF/x\xFF/\xC3\xA9", "\u00E9", true}));

TEST(DamagedFileClipFiles, ThatCannotBeReadAreReportedOrHoldNothing)
{
    QTemporaryDir folder;
    // Reading the paths of a missing clip throws FileIoError, but the search turns that into "not
    // found", and treats a folder the same way.
    EXPECT_THROW(ClipFiles::ReadFileClipPaths(folder.filePath("gone.fcl")), VostrelCommon::FileIoError);
    EXPECT_FALSE(FileClipWork::ClipFileContains(folder.filePath("gone.fcl"), "a"));
    EXPECT_FALSE(FileClipWork::ClipFileContains(folder.path(), "a")) << "a folder";
}

// ---- The pane's texts ----

TEST(FilePaneTexts, CountFilesAndTheirFolders)
{
    // Worked: "/data/a.txt" and "/data/b.txt" share "/data/", and "/x" lies in "/", so three files
    // are in two folders. Each text starts with a blank.
    EXPECT_EQ(FilePaneTexts::Summary({"/data/a.txt", "/data/b.txt", "/x"}), " 3 files in 2 directories");
    EXPECT_EQ(FilePaneTexts::Summary({"/data/a.txt"}), " 1 file in 1 directory");
    EXPECT_EQ(FilePaneTexts::Summary({"/Data/a.txt", "/data/b.txt"}), " 2 files in 1 directory")
        << "folders compared without regard to case";
    // The plural "File-Objects" stays even for a count of 1.
    EXPECT_EQ(FilePaneTexts::MissingFilesText(1), " 1 File-Objects not existing anymore!");
}

TEST(FilePaneTexts, TellTheSelectionsSizeAndFolder)
{
    // The text joins the count, FormatSize of the given byte total and, for one shared folder,
    // that folder with its trailing slash.
    EXPECT_EQ(FilePaneTexts::SelectionText({"/data/a.txt", "/data/b.txt"}, 2100),
              " 2 files selected (" + VostrelCommon::FormatSize(2100) + ") from one directory: /data/");
    EXPECT_EQ(FilePaneTexts::SelectionFolderText({"/data/a.txt", "/x/b"}), " from different directories");
    // No paths give an empty folder text.
    EXPECT_EQ(FilePaneTexts::SelectionFolderText({}), "");
    // Folders are compared without regard to case here, so "/d/" and "/D/" count as one.
    EXPECT_TRUE(FilePaneTexts::InOneFolder({"/d/a", "/D/b"}));
    EXPECT_FALSE(FilePaneTexts::InOneFolder({"/d/a", "/e/b"}));
    // A file at the root has "/" as its folder part.
    EXPECT_EQ(FilePaneTexts::FolderPart("/a.txt"), "/");
}

struct AddCase {
    const char* name;
    QStringList existing;
    QStringList added;
    QStringList expected;
};

void PrintTo(const AddCase& c, std::ostream* out)
{
    *out << c.name;
}

class PathsToAdd : public ::testing::TestWithParam<AddCase> {};

TEST_P(PathsToAdd, AreThoseNoWholeLineHolds)
{
    // Returns, in their order, the added paths that no existing path equals as a whole line.
    EXPECT_EQ(FilePaneTexts::PathsToAdd(GetParam().existing, GetParam().added), GetParam().expected);
}

// The cases show that a held name that merely contains the new one does not block it, a held
// file's folder is still added, case is significant, trailing blanks are part of the path, blank
// or all-space paths are dropped, and the added order is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathsToAdd,
    ::testing::Values(
        AddCase{"a name inside a longer one", {"/d/a.txt.bak"}, {"/d/a.txt"}, {"/d/a.txt"}},
        AddCase{"a folder of a held file", {"/data/a.txt"}, {"/data"}, {"/data"}},
        AddCase{"case counts", {"/data/a.txt"}, {"/DATA/a.txt"}, {"/DATA/a.txt"}},
        AddCase{"a held path", {"/data/a.txt", "/b"}, {"/b", "/c"}, {"/c"}},
        AddCase{"trailing blanks belong to the name", {"/data/a.txt"}, {"/data/a.txt "}, {"/data/a.txt "}},
        AddCase{"blank paths name nothing", {"/a"}, {"", "  "}, {}},
        AddCase{"order kept", {}, {"/z", "/a"}, {"/z", "/a"}}));

// Each removed path takes out one line equal to it; with "/a", "/b", "/a" the first "/a" goes,
// leaving "/b", "/a".
TEST(PathsLeftAfterRemoving, TakeOutOneEqualLineForEachRemovedPath)
{
    const struct {
        const char* name;
        QStringList paths, removed, expected;
    } cases[] = {
        {"order kept", {"/c", "/a", "/b"}, {"/a"}, {"/c", "/b"}},
        {"a path listed twice and removed once stays once", {"/a", "/b", "/a"}, {"/a"}, {"/b", "/a"}},
        {"case counts", {"/a", "/A"}, {"/A"}, {"/a"}},
        {"a path not held changes nothing", {"/a"}, {"/z"}, {"/a"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilePaneTexts::PathsLeftAfterRemoving(c.paths, c.removed), c.expected) << c.name;
}

// ---- Sizes of a selection ----

TEST(SelectionSizes, FollowNoLinks)
{
    // Worked: the selection holds 100 bytes in a.bin and 2000 in sub/b.bin, so 2100 is expected;
    // the 100000-byte file outside is reachable only through the two links and must not count.
    QTemporaryDir folder;
    const QString root = folder.filePath("sel");
    writeTestFile(root + "/a.bin", QByteArray(100, 'a'));
    writeTestFile(root + "/sub/b.bin", QByteArray(2000, 'b'));
    writeTestFile(folder.filePath("outside/big.bin"), QByteArray(100000, 'x'));
    // QFile::link makes symbolic links here, one to a folder and one to a file.
    QFile::link(folder.filePath("outside"), root + "/linked-folder");
    QFile::link(folder.filePath("outside/big.bin"), root + "/linked-file");
    std::atomic_bool running{false};

    EXPECT_EQ(FileClipWork::PathSize(root, running), 2100);
    EXPECT_EQ(FileClipWork::PathSize(root + "/a.bin", running), 100);
    // A path that does not exist counts 0 bytes.
    EXPECT_EQ(FileClipWork::PathSize(folder.filePath("gone"), running), 0);
    std::atomic_bool cancelled{true};
    // A flag holding true stops the walk early, so less than the full total is returned.
    EXPECT_LT(FileClipWork::PathSize(root, cancelled), 2100);
}

TEST(SelectionSizes, PassOverWhatCannotBeRead)
{
    // When passesFileModes() reports true, the test hands over to runBoundByFileModes() instead of
    // running the steps below.
    if (passesFileModes())
        return runBoundByFileModes();
    QTemporaryDir folder;
    const QString root = folder.filePath("sel");
    writeTestFile(root + "/a.bin", QByteArray(100, 'a'));
    writeTestFile(root + "/locked/c.bin", QByteArray(50, 'c'));
    // Taking every permission from "locked" makes its 50 bytes unreadable, so only a.bin's 100
    // count.
    QFile(root + "/locked").setPermissions({});
    std::atomic_bool running{false};
    EXPECT_EQ(FileClipWork::PathSize(root, running), 100);
    // Restored so that QTemporaryDir can remove the folder and its contents at the end.
    QFile(root + "/locked").setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// ---- Writing ----

TEST(EditedFileClips, KeepTheirOrderInUtf8WithAMarkAndCrLf)
{
    // The content starts with the UTF-8 mark, encodes é as UTF-8, ends every path with CR LF, and
    // keeps the given order, so "/z/é" stays before "/a".
    EXPECT_EQ(ClipFiles::EditedFileClipContent({"/z/é", "/a"}), "\xEF\xBB\xBF/z/\xC3\xA9\r\n/a\r\n");
    // Parsing the written content gives back the same paths, trailing blank included.
    EXPECT_EQ(ClipFiles::FileClipPaths(ClipFiles::EditedFileClipContent({"/z/é", "/a "})), (QStringList{"/z/é", "/a "}));
}

}  // namespace
