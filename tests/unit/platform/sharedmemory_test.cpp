// The shared memory of the text scripts: private, exclusive and short-lived.
#include "platform/sharedmemory/sharedmemory.h"

#include "tests/support/testfiles.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class SharedMemoryBlock : public ::testing::Test {
protected:
    // The process id in the name keeps test runs going at the same time from sharing one block.
    const QString name_ = QStringLiteral("VostrelTest%1").arg(QCoreApplication::applicationPid());
    // The block is expected to show up as a file under /dev/shm, which is where the test checks
    // its permissions and whether it exists.
    QString path() const { return "/dev/shm/" + name_; }
};

TEST_F(SharedMemoryBlock, IsPrivateExclusiveAndGoneAfterUse)
{
    platform::SharedMemory block;
    ASSERT_TRUE(block.create(name_, 1 << 20));
    // Masking with 0x7777 keeps only the permission bits, and only read and write for the owner
    // may remain: group and others get nothing.
    EXPECT_EQ(QFileInfo(path()).permissions() & 0x7777,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    // Writing the last byte of the 1 MiB block checks that the whole requested size is usable.
    static_cast<char*>(block.data())[(1 << 20) - 1] = 'x';

    platform::SharedMemory second;
    EXPECT_FALSE(second.create(name_, 1 << 20)) << "a block in use is never taken over";
    EXPECT_TRUE(QFileInfo::exists(path()));
    block.release();
    EXPECT_FALSE(QFileInfo::exists(path()));
    EXPECT_FALSE(block.isCreated());
}

TEST_F(SharedMemoryBlock, ABlockLeftBehindByAnEndedRunIsReplaced)
{
    // The file written first is like one an ended run leaves behind. Unlike a live block, create
    // must replace it rather than fail.
    ASSERT_TRUE(writeTestFile(path(), "left behind"));
    platform::SharedMemory block;
    ASSERT_TRUE(block.create(name_, 4096));
    // The old contents are gone: the size is exactly the requested 4096 and the first byte is
    // zero.
    EXPECT_EQ(QFileInfo(path()).size(), 4096);
    EXPECT_EQ(static_cast<const char*>(block.data())[0], '\0');
}

}  // namespace
