#include "platform/folders/folders.h"

#include "tests/support/privateruntimefolder.h"
#include "tests/support/testfiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class PrivateTempFolder : public PrivateRuntimeFolder {};

TEST_F(PrivateTempFolder, IsCreatedPrivateOnFirstUse)
{
    const QString folder = platform::privateTempFolder();
    ASSERT_EQ(folder, runtime_.path() + "/vostrel/");
    struct stat info{};
    ASSERT_EQ(stat(folder.toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(platform::privateTempFolder(), folder);
}

TEST_F(PrivateTempFolder, OpenModeIsTightened)
{
    const QString folder = runtime_.path() + "/vostrel";
    ASSERT_EQ(mkdir(folder.toLocal8Bit().constData(), 0777), 0);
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
    EXPECT_TRUE(platform::privateTempFolder().isEmpty());
}

// What the history may hold in place of a clip, and what a reader gets of it.
struct ReadCase {
    const char* name;
    std::function<bool(const QString& path)> make;
    std::optional<QByteArray> content;  // nothing when it is refused
    QString reason;
};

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

TEST(WriteToFile, NamesTheCauseWhenTheDiskIsFull)
{
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    errno = 0;
    EXPECT_FALSE(platform::writeToFile(full, QByteArray(100000, 'x')));
    EXPECT_EQ(errno, ENOSPC);
    ::close(full);
}

TEST(Folders, EndWithSlash)
{
    EXPECT_TRUE(platform::programFolder().endsWith('/'));
    EXPECT_TRUE(platform::documentsFolder().endsWith('/'));
}

}  // namespace
