/*
 * Tests the dated-entry helpers. SortOldestFirst orders entries by their packed DOS date-time and
 * then by name without regard to case. ListDatedEntries lists the files matching name masks, or
 * the subfolders of a folder, each with its modification time in that packed form. dosTime builds
 * the packed values from local dates. namesOldestFirst sorts a copy and returns just the names, so
 * an order can be compared as a list.
 */
#include "common/datedentries.h"

#include "platform/clock/dosdatetime.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using DatedEntries::DatedEntry;

namespace {

// Packs a local date and time, noon by default, and narrows it to the quint32 that DatedEntry
// holds.
quint32 dosTime(int year, int month, int day, int hour = 12, int minute = 0, int second = 0)
{
    return quint32(platform::dosDateTimeFromLocal(QDateTime(QDate(year, month, day), QTime(hour, minute, second))));
}

// The list is taken by value, so SortOldestFirst reorders a copy.
QStringList namesOldestFirst(QList<DatedEntry> entries)
{
    DatedEntries::SortOldestFirst(entries);
    QStringList names;
    for (const DatedEntry& entry : entries)
        names.append(entry.name);
    return names;
}

// Each case lists its entries out of order, so only the sort can produce the expected names.
TEST(DatedEntries, OrderByTheMomentThenByNameWithoutRegardToCase)
{
    // Within 2010 to 2043 the order is that of the times.
    EXPECT_EQ(namesOldestFirst({{dosTime(2043, 12, 31), "c"}, {dosTime(2010, 1, 1), "b"}, {dosTime(2026, 6, 1), "a"}}),
              (QStringList{"b", "a", "c"}));
    // Written in the same two seconds: the name that sorts last counts as the newer.
    EXPECT_EQ(namesOldestFirst({{dosTime(2026, 6, 1, 10, 0, 0), "textclips"},
                                {dosTime(2026, 6, 1, 10, 0, 1), "imageclips"},
                                {dosTime(2026, 6, 1, 10, 0, 0), "FileClips"}}),
              (QStringList{"FileClips", "imageclips", "textclips"}));
}

// 1980 and 2107 bound the range a DOS date can hold, so the whole span is covered. The expected
// order shows that the values compare as times, not as text or as signed numbers.
TEST(DatedEntries, DatesOutsideTenDigitsKeepTheirPlace)
{
    // 2005 has a nine-digit value and 2044 on a negative one: as text they would
    // sort after 2043 and before 2010.
    EXPECT_EQ(namesOldestFirst({{dosTime(2044, 1, 1), "2044"},
                                {dosTime(2005, 3, 1), "2005"},
                                {dosTime(2107, 12, 31), "2107"},
                                {dosTime(2026, 1, 1), "2026"},
                                {dosTime(1980, 1, 1), "1980"}}),
              (QStringList{"1980", "2005", "2026", "2044", "2107"}));
}

// Sets up matching and non-matching files, a hidden partial file, plain and hidden subfolders, and
// a symbolic link to a folder, then checks what each listing kind returns.
TEST(DatedEntries, ListsFilesByMaskOrPlainFolders)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    writeTestFile(folder.filePath("a.txt"), "x");
    writeTestFile(folder.filePath("B.TXT"), "x");
    writeTestFile(folder.filePath("c.rtf"), "x");
    writeTestFile(folder.filePath("d.png"), "x");
    // Hidden, and ending in .part, so neither mask matches it.
    writeTestFile(folder.filePath(".e.txt.part"), "x");
    ASSERT_TRUE(QDir().mkpath(folder.filePath("textclips")));
    // A folder named like a text file must not turn up among the *.txt files.
    ASSERT_TRUE(QDir().mkpath(folder.filePath("sub.txt")));
    ASSERT_TRUE(QDir().mkpath(folder.filePath(".hidden")));
    // The link points at textclips, yet the folder listing below holds only sub.txt and textclips.
    // Links and .hidden are thus left out.
    ASSERT_TRUE(QFile::link(folder.filePath("textclips"), folder.filePath("link")));
    const QDateTime written(QDate(2030, 5, 4), QTime(3, 2, 1));
    QFile touched(folder.filePath("a.txt"));
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    // A known modification time lets a.txt's whole DatedEntry, time included, be compared.
    ASSERT_TRUE(touched.setFileTime(written, QFileDevice::FileModificationTime));
    touched.close();

    QList<DatedEntry> files =
        DatedEntries::ListDatedEntries(folder.path(), DatedEntries::EntryKind::Files, {"*.txt", "*.rtf"});
    // The listing order is not relied on. QString's case-sensitive operator< puts B.TXT before
    // a.txt.
    std::sort(files.begin(), files.end(), [](const DatedEntry& a, const DatedEntry& b) { return a.name < b.name; });
    ASSERT_EQ(files.size(), 3);
    // B.TXT matches *.txt, so masks ignore case.
    EXPECT_EQ(files[0].name, "B.TXT");
    EXPECT_EQ(files[1], (DatedEntry{quint32(platform::dosDateTimeFromLocal(written)), "a.txt"}));
    EXPECT_EQ(files[2].name, "c.rtf");

    QStringList folders;
    for (const DatedEntry& entry : DatedEntries::ListDatedEntries(folder.path(), DatedEntries::EntryKind::Folders))
        folders.append(entry.name);
    folders.sort();
    EXPECT_EQ(folders, (QStringList{"sub.txt", "textclips"}));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(DatedEntries::ListDatedEntries(folder.filePath("missing"), DatedEntries::EntryKind::Files).isEmpty());
}

}  // namespace
