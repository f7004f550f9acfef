/*
 * Checks the folder and file helpers. It covers the private temp folder under the runtime folder,
 * reading only regular files and no more than their size, and per-run folders that clear what
 * ended runs left behind. It also covers writes that report a full disk, owner-only folders and
 * their permissions, file versions that survive a rename, and the trailing slash on standard
 * folders. The private-folder tests use the fixture's own runtime folder; the rest make their
 * files in temporary folders.
 */
#include "platform/folders/folders.h"

#include "tests/support/privateruntimefolder.h"
#include "tests/support/testfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The fixture gives each test its own runtime folder, so creating and tightening the private
// folder touches nothing else.
class PrivateTempFolder : public PrivateRuntimeFolder {};

TEST_F(PrivateTempFolder, IsCreatedPrivateOnFirstUse)
{
    const QString folder = platform::privateTempFolder();
    // A subfolder of the runtime folder, with a trailing slash.
    ASSERT_EQ(folder, runtime_.path() + "/vostrel/");
    struct stat info{};
    ASSERT_EQ(stat(folder.toLocal8Bit().constData(), &info), 0);
    // Group and others get no rights.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // A second call finds the folder and gives the same path.
    EXPECT_EQ(platform::privateTempFolder(), folder);
}

TEST_F(PrivateTempFolder, OpenModeIsTightened)
{
    const QString folder = runtime_.path() + "/vostrel";
    ASSERT_EQ(mkdir(folder.toLocal8Bit().constData(), 0777), 0);
    // The umask may have trimmed mkdir's mode, so chmod makes sure the folder is open to everyone.
    chmod(folder.toLocal8Bit().constData(), 0777);
    EXPECT_FALSE(platform::privateTempFolder().isEmpty());
    struct stat info{};
    stat(folder.toLocal8Bit().constData(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(PrivateTempFolder, ALinkOrFileInItsPlaceIsRefused)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), runtime_.path() + "/vostrel"));
    // A link in the folder's place gives an empty path, even when it points to a real folder.
    EXPECT_TRUE(platform::privateTempFolder().isEmpty());
}

// What the history may hold in place of a clip, and what a reader gets of it.
struct ReadCase {
    const char* name;
    // Builds the case at the path and reports whether that worked.
    std::function<bool(const QString& path)> make;
    std::optional<QByteArray> content;  // nothing when it is refused
    // The reason readRegularFile gives; it is empty when the read succeeds.
    QString reason;
};

// Makes test output name the case instead of printing its lambda.
void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.name;
}

class RegularFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RegularFileRead, TakesOnlyARegularFileAndNoMoreThanItsSize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("clip.txt");
    ASSERT_TRUE(GetParam().make(path));
    QString reason;
    // readRegularFile and openRegularFile must agree: the file opens exactly when it can be read.
    EXPECT_EQ(platform::readRegularFile(path, &reason), GetParam().content);
    EXPECT_EQ(reason, GetParam().reason);
    QFile file;
    EXPECT_EQ(platform::openRegularFile(file, path), GetParam().content.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegularFileRead,
    ::testing::Values(
        ReadCase{"regular file", [](const QString& path) { return writeTestFile(path, "a clip"); }, "a clip", {}},
        ReadCase{"link to a regular file",
                 [](const QString& path) {
                     // The link leads to a regular file, which is accepted.
                     return writeTestFile(path + ".target", "linked") && QFile::link(path + ".target", path);
                 },
                 "linked", {}},
        ReadCase{"FIFO", makeTestFifo, std::nullopt, "Not a regular file."},
        ReadCase{"link to an endless device", makeEndlessTestFile, std::nullopt, "Not a regular file."},
        ReadCase{"folder", [](const QString& path) { return QDir().mkpath(path); }, std::nullopt, "Not a regular file."},
        ReadCase{"missing file", [](const QString&) { return true; }, std::nullopt, "No such file or directory"},
        ReadCase{"link to nothing", [](const QString& path) { return QFile::link(path + ".gone", path); }, std::nullopt,
                 "No such file or directory"},
        // The system's files give content that their size does not count.
        ReadCase{"system file of size 0", [](const QString& path) { return QFile::link("/proc/self/status", path); },
                 QByteArray(), {}}));

TEST(RegularFileStart, ReadsNoMoreThanAskedAndSaysWhetherThatIsAll)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("clip.txt");
    ASSERT_TRUE(writeTestFile(path, "0123456789"));
    struct Case {
        qint64 maxBytes;
        QByteArray bytes;
        bool wholeFile;
    };
    // Asking for 0 bytes gives nothing and cannot tell where the file ends. Asking for exactly the
    // file's 10 bytes already counts as the whole file, and so does asking for 1000.
    for (const Case& test : {Case{0, "", false}, Case{4, "0123", false}, Case{10, "0123456789", true},
                             Case{1000, "0123456789", true}}) {
        const auto start = platform::readRegularFileStart(path, test.maxBytes);
        ASSERT_TRUE(start) << test.maxBytes;
        EXPECT_EQ(start->bytes, test.bytes) << test.maxBytes;
        EXPECT_EQ(start->wholeFile, test.wholeFile) << test.maxBytes;
    }
    QString reason;
    // A missing file gives no start, and the reason is the system's own text.
    EXPECT_FALSE(platform::readRegularFileStart(dir.filePath("missing"), 4, &reason));
    EXPECT_EQ(reason, "No such file or directory");
}

// A file that claims gigabytes it does not hold costs a reader of its start nothing more.
TEST(RegularFileStart, OfASparseFileOfManyGigabytesTakesOnlyWhatIsAskedFor)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sparse.txt");
    QFile sparse(path);
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    // qint64 keeps 20 << 30, that is 20 GiB, from overflowing int. The test is skipped where the
    // file system refuses this size.
    if (!sparse.resize(qint64(20) << 30))
        GTEST_SKIP() << "the file system here makes no sparse files";
    sparse.close();
    const auto start = platform::readRegularFileStart(path, 1 << 20);
    ASSERT_TRUE(start);
    // The 1 MiB that was asked for reads as zeros.
    EXPECT_EQ(start->bytes, QByteArray(1 << 20, '\0'));
    EXPECT_FALSE(start->wholeFile);
    // No more than 2 MiB is allocated: the buffer follows the request, not the 20 GiB the file
    // claims.
    EXPECT_LE(start->bytes.capacity(), 2 << 20);
}

// Runs side by side keep their folders; what runs that ended left behind goes when the
// next one starts, and a run's own folder goes with it.
TEST(RunFolders, KeepTheirFilesWhileTheRunLivesAndNoLonger)
{
    QTemporaryDir parent;
    const QString copies = parent.filePath("copies/");
    // A folder left by an earlier run that ended, with a file in it.
    ASSERT_TRUE(QDir().mkpath(copies + "run-ended"));
    ASSERT_TRUE(writeTestFile(copies + "run-ended/left copy.txt", "left"));
    ASSERT_TRUE(writeTestFile(copies + "copy of an older version.png", "old"));
    // A link in the folder, pointing at a path that does not exist.
    ASSERT_TRUE(QFile::link(parent.filePath("elsewhere"), copies + "a link"));

    // Held by pointer, so the test can end this run after checking the others.
    auto first = std::make_unique<platform::RunFolder>(copies);
    ASSERT_FALSE(first->path().isEmpty());
    EXPECT_TRUE(first->path().startsWith(copies + "run-"));
    // Each run's folder is for its owner alone.
    EXPECT_EQ(fileModeOf(first->path()), 0700u);
    // Starting a run cleared the ended run's folder and the loose file.
    EXPECT_FALSE(QFileInfo::exists(copies + "run-ended"));
    EXPECT_FALSE(QFileInfo::exists(copies + "copy of an older version.png"));
    EXPECT_TRUE(QFileInfo(copies + "a link").isSymLink()) << "never followed, never removed";
    ASSERT_TRUE(writeTestFile(first->path() + "copy.txt", "in use"));

    {
        // A second run at the same time gets a folder of its own and leaves the first run's files
        // alone.
        const platform::RunFolder beside(copies);
        EXPECT_NE(beside.path(), first->path());
        EXPECT_EQ(readTestFile(first->path() + "copy.txt"), "in use");
    }
    // Only the first run's folder remains, because the second run's folder went when that run
    // ended.
    EXPECT_EQ(QDir(copies).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1) << "the ended run's folder went";

    const QString firstPath = first->path();
    first.reset();
    // Ending the run removed its folder and the file in it.
    EXPECT_FALSE(QFileInfo::exists(firstPath));
    // The parent is not created, so there is no run folder and the path is empty.
    EXPECT_TRUE(platform::RunFolder(parent.filePath("missing parent/copies/")).path().isEmpty());
}

TEST(WriteToFile, NamesTheCauseWhenTheDiskIsFull)
{
    // /dev/full takes no bytes, so every write to it fails with ENOSPC.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    // Cleared so the check sees the errno left by the failed write.
    errno = 0;
    EXPECT_FALSE(platform::writeToFile(full, QByteArray(100000, 'x')));
    EXPECT_EQ(errno, ENOSPC);
    ::close(full);
}

TEST(OwnerOnlyFolders, AreMadeForTheirOwnerAloneWhateverTheUmask)
{
    QTemporaryDir parent;
    // Masks range from none to one that denies the owner write; the result must be 0700 whatever
    // the mask takes away.
    for (const mode_t mask : {0000, 0022, 0077, 0277}) {
        // The mask, written in octal, names the folder, so each case gets its own.
        const QString folder = parent.filePath(QStringLiteral("made with umask %1").arg(mask, 0, 8));
        // The previous mask is put back right after, because the umask holds for the whole
        // process.
        const mode_t saved = ::umask(mask);
        const bool made = platform::makeOwnerOnlyFolder(folder);
        ::umask(saved);
        EXPECT_TRUE(made) << mask;
        EXPECT_EQ(fileModeOf(folder), 0700u) << mask;
    }

    // One that is there stays as it is; where a file is, or the parent is missing, none is made.
    const QString shared = parent.filePath("shared");
    ASSERT_EQ(::mkdir(QFile::encodeName(shared).constData(), 0755), 0);
    ::chmod(QFile::encodeName(shared).constData(), 0755);
    // An existing folder counts as success and keeps its 0755.
    EXPECT_TRUE(platform::makeOwnerOnlyFolder(shared));
    EXPECT_EQ(fileModeOf(shared), 0755u);
    ASSERT_TRUE(QFile(parent.filePath("file")).open(QIODevice::WriteOnly));
    EXPECT_FALSE(platform::makeOwnerOnlyFolder(parent.filePath("file")));
    // The parent is missing, so nothing is made; folders along the way are not created.
    EXPECT_FALSE(platform::makeOwnerOnlyFolder(parent.filePath("missing/folder")));
}

TEST(OwnerOnlyFolders, OthersLoseEveryRightToAFolderOfOurs)
{
    QTemporaryDir parent;
    const struct {
        mode_t before;
        mode_t after;
    } cases[] = {{0755, 0700}, {0750, 0700}, {0707, 0700}, {0555, 0500}, {02775, 02700}, {0700, 0700}};
    for (const auto& example : cases) {
        const QString folder = parent.filePath(QString::number(example.before, 8));
        // Made at 0700, then given the case's mode with chmod, which the umask does not trim.
        ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
        ::chmod(QFile::encodeName(folder).constData(), example.before);
        platform::restrictFolderToOwner(folder);
        EXPECT_EQ(fileModeOf(folder), example.after) << std::oct << example.before;
    }

    // A file, a link and a missing folder stay as they are.
    const QString file = parent.filePath("file");
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    ::chmod(QFile::encodeName(file).constData(), 0644);
    platform::restrictFolderToOwner(file);
    // Only folders are changed, so the file keeps 0644.
    EXPECT_EQ(fileModeOf(file), 0644u);
    const QString shared = parent.filePath("shared");
    ASSERT_EQ(::mkdir(QFile::encodeName(shared).constData(), 0700), 0);
    ::chmod(QFile::encodeName(shared).constData(), 0755);
    ASSERT_TRUE(QFile::link(shared, parent.filePath("link")));
    // Also when its path ends with a slash, which makes the system follow a link.
    for (const QString& link : {parent.filePath("link"), parent.filePath("link") + "/", parent.filePath("link") + "//"})
        platform::restrictFolderToOwner(link);
    // The link is not followed to the folder it names, which stays at 0755.
    EXPECT_EQ(fileModeOf(shared), 0755u);
    platform::restrictFolderToOwner(parent.filePath("missing"));
    // A missing path is left missing, not created.
    EXPECT_FALSE(QFileInfo::exists(parent.filePath("missing")));
}

// A file keeps its version under a new name; a write into it and another file under
// its name are other versions, and a missing file has none.
TEST(FileVersions, TellAWriteAndAnotherFileButNotANewName)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("clip.txt");
    ASSERT_TRUE(writeTestFile(path, "first text"));
    // The file's version, taken through its path.
    const std::optional<platform::FileVersion> first = platform::fileVersion(path);
    ASSERT_TRUE(first);
    QFile open(path);
    ASSERT_TRUE(open.open(QIODevice::ReadOnly));
    // Read through an open handle, the version is the same.
    EXPECT_EQ(platform::fileVersion(open.handle()), first);

    const QString renamed = folder.filePath("renamed.txt");
    ASSERT_TRUE(QFile::rename(path, renamed));
    // A rename keeps the version, and the old name no longer has one.
    EXPECT_EQ(platform::fileVersion(renamed), first);
    EXPECT_FALSE(platform::fileVersion(path));

    ASSERT_TRUE(writeTestFile(renamed, "written in place"));
    // A write in place makes another version.
    EXPECT_NE(platform::fileVersion(renamed), first);
    ASSERT_TRUE(writeTestFile(path, "another file"));
    EXPECT_NE(platform::fileVersion(path), first);
    // A new file under the old name differs both from the first version and from the renamed file.
    EXPECT_NE(platform::fileVersion(path), platform::fileVersion(renamed));
}

TEST(Folders, EndWithSlash)
{
    // Both paths come with a trailing slash.
    EXPECT_TRUE(platform::programFolder().endsWith('/'));
    EXPECT_TRUE(platform::documentsFolder().endsWith('/'));
}

}  // namespace
