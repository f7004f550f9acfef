#include "platform/ini/inifile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(IniFile, MissingFileReadsDefaultsAndFirstWriteCreatesIt)
{
    QTemporaryDir folder;
    platform::IniFile ini(folder.filePath("Vostrel.ini"));
    EXPECT_EQ(ini.readInteger("Options", "AlphaBlendValue", 180), 180);
    ASSERT_TRUE(ini.writeInteger("Options", "AlphaBlendValue", 44));
    EXPECT_EQ(platform::IniFile(ini.path()).readInteger("options", "alphablendvalue", 0), 44);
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

// Two processes write different keys of one file at the same time; every write of
// both must survive.
TEST(IniFile, ConcurrentWritersLoseNothing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("Vostrel.ini");
    constexpr int writes = 150;
    const auto writeKeys = [&](const char* section) {
        platform::IniFile ini(path);
        for (int i = 0; i < writes; ++i)
            ini.writeInteger(section, QString("Key%1").arg(i), i);
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        writeKeys("ChildSection");
        _exit(0);
    }
    writeKeys("ParentSection");
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));

    const platform::IniDocument result = platform::IniFile(path).read();
    EXPECT_EQ(result.keys("ChildSection").size(), writes);
    EXPECT_EQ(result.keys("ParentSection").size(), writes);
    for (int i = 0; i < writes; ++i) {
        EXPECT_EQ(result.readInteger("ChildSection", QString("Key%1").arg(i), -1), i);
        EXPECT_EQ(result.readInteger("ParentSection", QString("Key%1").arg(i), -1), i);
    }
}

}  // namespace
