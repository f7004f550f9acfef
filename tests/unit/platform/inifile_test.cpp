#include "platform/ini/inifile.h"

#include "tests/support/filemodes.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <vector>

namespace {

// While it lives, no file of this process may grow beyond the size, as on a disk that
// has filled up: a write past it fails.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, saved_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST(IniFile, MissingFileReadsDefaultsAndFirstWriteCreatesIt)
{
    QTemporaryDir folder;
    platform::IniFile ini(folder.filePath("Vostrel.ini"));
    EXPECT_EQ(ini.readInteger("Options", "AlphaBlendValue", 180), 180);
    ASSERT_TRUE(ini.writeInteger("Options", "AlphaBlendValue", 44));
    EXPECT_EQ(platform::IniFile(ini.path()).readInteger("options", "alphablendvalue", 0), 44);
}

// Settings name the programs the other programs start, and may hold a password: a
// settings file is its owner's alone, whatever the umask and whoever made it first.
TEST(IniFile, IsItsOwnersAloneWhateverTheUmask)
{
    QTemporaryDir folder;
    const QString made = folder.filePath("made.ini");
    const QString shared = folder.filePath("shared.ini");
    ASSERT_TRUE(writeTestFile(shared, "[Options]\r\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0666), 0);
    const mode_t saved = ::umask(0);
    for (const QString& path : {made, shared})
        EXPECT_TRUE(platform::IniFile(path).writeInteger("Options", "Key", 1));
    ::umask(saved);
    EXPECT_EQ(fileModeOf(made), 0600u);
    EXPECT_EQ(fileModeOf(shared), 0600u);
}

TEST(IniFile, AWriteThatFailsOnTheWayLeavesTheOldFileWhole)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("Vostrel.ini");
    const QByteArray before = "[Options]\nAlwaysOnTop=1\n";
    ASSERT_TRUE(writeTestFile(path, before));
    {
        const FileSizeLimit fullDisk(64);
        EXPECT_FALSE(platform::IniFile(path).writeString("Options", "Long", QString(500, u'x')));
    }
    EXPECT_EQ(readTestFile(path), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Vostrel.ini"});
    // With room again, the same write goes through whole.
    EXPECT_TRUE(platform::IniFile(path).writeString("Options", "Long", QString(500, u'x')));
    EXPECT_EQ(platform::IniFile(path).readString("Options", "Long", ""), QString(500, u'x'));
}

TEST(IniFile, WriteIntoAMissingFolderFails)
{
    QTemporaryDir folder;
    platform::IniFile ini(folder.filePath("missing/Vostrel.ini"));
    EXPECT_FALSE(ini.writeBool("S", "K", true));
}

TEST(IniFile, LeavesNoTemporaryFilesBehind)
{
    QTemporaryDir folder;
    platform::IniFile ini(folder.filePath("Vostrel.ini"));
    for (int i = 0; i < 5; ++i)
        ini.writeInteger("S", QString("K%1").arg(i), i);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"Vostrel.ini"});
}

// One line in Windows-1252 among UTF-8 ones: a write elsewhere in the file changes
// neither, and both read as they were meant.
TEST(IniFile, UntouchedLinesKeepTheirBytes)
{
    QTemporaryDir folder;
    platform::IniFile ini(folder.filePath("Vostrel.ini"));
    const QByteArray original = "[S]\nA=\xC3\xA4pfel\nB=caf\xE9\n";
    ASSERT_TRUE(writeTestFile(ini.path(), original));

    ASSERT_TRUE(ini.writeString("S", "C", QString::fromUtf8("\xC3\xBC")));
    EXPECT_EQ(readTestFile(ini.path()), original + "C=\xC3\xBC\n");
    EXPECT_EQ(ini.readString("S", "A", {}), QString::fromUtf8("\xC3\xA4pfel"));
    EXPECT_EQ(ini.readString("S", "B", {}), QString::fromUtf8("caf\xC3\xA9"));
}

// A file that is there but cannot be read must not be replaced by one that holds
// only the new key, whether or not it could be written.
class UnreadableIniFile : public testing::TestWithParam<QFileDevice::Permissions> {};

TEST_P(UnreadableIniFile, IsNotReplaced)
{
    if (passesFileModes())
        return runBoundByFileModes();
    QTemporaryDir folder;
    platform::IniFile ini(folder.filePath("Vostrel.ini"));
    ASSERT_TRUE(writeTestFile(ini.path(), "[S]\nA=1\n"));
    ASSERT_TRUE(QFile::setPermissions(ini.path(), GetParam()));

    EXPECT_FALSE(ini.writeInteger("S", "B", 2));
    ASSERT_TRUE(QFile::setPermissions(ini.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(readTestFile(ini.path()), QByteArray("[S]\nA=1\n"));
}

INSTANTIATE_TEST_SUITE_P(Modes, UnreadableIniFile,
                         testing::Values(QFileDevice::Permissions(), QFileDevice::Permissions(QFileDevice::WriteOwner)),
                         [](const auto& info) {
                             return std::string(info.param ? "WriteOnly" : "NoAccess");
                         });

// A folder that cannot be opened stands in for one on a file system that refuses to
// lock folders: the lock file beside the settings file takes its place.
TEST(IniFile, FolderThatCannotBeLockedIsReplacedByALockFile)
{
    if (passesFileModes())
        return runBoundByFileModes();
    QTemporaryDir folder;
    const QString settings = folder.filePath("settings");
    ASSERT_TRUE(QDir(folder.path()).mkdir("settings"));
    ASSERT_TRUE(QFile::setPermissions(settings, QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    platform::IniFile ini(settings + "/Vostrel.ini");

    const bool written = ini.writeInteger("S", "K", 7);
    ASSERT_TRUE(QFile::setPermissions(settings, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ExeOwner));
    ASSERT_TRUE(written);
    EXPECT_EQ(ini.readInteger("S", "K", 0), 7);
    EXPECT_EQ(QFile::permissions(ini.path() + ".lock"), QFileDevice::ReadOwner | QFileDevice::ReadUser
                                                            | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

// Two processes write different keys of one file at the same time; every write of
// both must survive.
TEST(IniFile, ConcurrentWritersLoseNothing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("Vostrel.ini");
    constexpr int writes = 150;
    const QStringList sections{"FirstSection", "SecondSection"};
    std::vector<std::unique_ptr<QProcess>> writers;
    for (const QString& section : sections) {
        writers.push_back(std::make_unique<QProcess>());
        writers.back()->setProcessChannelMode(QProcess::ForwardedChannels);
        writers.back()->start(INI_WRITER_PATH, {path, section, QString::number(writes)});
    }
    for (const auto& writer : writers) {
        ASSERT_TRUE(writer->waitForFinished(60000));
        ASSERT_EQ(writer->exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(writer->exitCode(), 0);
    }

    const platform::IniDocument result = platform::IniFile(path).read();
    for (const QString& section : sections) {
        EXPECT_EQ(result.keys(section).size(), writes);
        for (int i = 0; i < writes; ++i)
            EXPECT_EQ(result.readInteger(section, QString("Key%1").arg(i), -1), i);
    }
}

}  // namespace
