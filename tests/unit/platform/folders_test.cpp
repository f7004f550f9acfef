#include "platform/folders/folders.h"

#include "tests/support/privateruntimefolder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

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

TEST(Folders, EndWithSlash)
{
    EXPECT_TRUE(platform::programFolder().endsWith('/'));
    EXPECT_TRUE(platform::documentsFolder().endsWith('/'));
}

}  // namespace
