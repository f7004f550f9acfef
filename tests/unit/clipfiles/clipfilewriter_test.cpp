#include "common/clipfiles.h"
#include "platform/folders/folders.h"

#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ClipFiles;

namespace {

QStringList EverythingIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class WriteClipFileTest : public ::testing::Test {
protected:
    QString Folder() const { return dir_.path() + u'/'; }

    QTemporaryDir dir_;
};

TEST_F(WriteClipFileTest, PutsTheWholeContentUnderTheFreeNameAndLeavesNothingElse)
{
    const QByteArray content(300000, 'c');
    const QString path = WriteClipFile(Folder(), content, [] { return QStringLiteral("clip.txt"); });
    EXPECT_EQ(path, Folder() + "clip.txt");
    EXPECT_EQ(readTestFile(path), content);
    EXPECT_EQ(EverythingIn(Folder()), QStringList{"clip.txt"});
}

TEST_F(WriteClipFileTest, NoListOfClipsSeesTheFileBeforeItIsWhole)
{
    WriteClipFile(Folder(), "content", [&] {
        const QStringList visible = QDir(Folder()).entryList({"*.txt", "*.rtf", "*.png", "*.fcl"}, QDir::Files);
        EXPECT_TRUE(visible.isEmpty()) << visible.join(", ").toStdString();
        return QStringLiteral("clip.txt");
    });
}

TEST_F(WriteClipFileTest, NeverReplacesAClipThatTookTheNameInTheMeantime)
{
    int asked = 0;
    const QString path = WriteClipFile(Folder(), "mine", [&] {
        if (++asked == 1) {
            // Another writer finishes its clip under the same name first.
            EXPECT_TRUE(writeTestFile(Folder() + "clip.txt", "theirs"));
            return QStringLiteral("clip.txt");
        }
        return FirstFreeTextClipName(Folder(), "clip", PlainTextExtension);
    });
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(path, Folder() + "clip, Copy 1.txt");
    EXPECT_EQ(readTestFile(Folder() + "clip.txt"), "theirs");
    EXPECT_EQ(readTestFile(path), "mine");
}

TEST_F(WriteClipFileTest, GivesUpWhenNoNameIsFreeAndCleansUp)
{
    ASSERT_TRUE(writeTestFile(Folder() + "taken.png", "old"));
    EXPECT_THROW(WriteClipFile(Folder(), "new", [] { return QStringLiteral("taken.png"); }), ClipFileError);
    EXPECT_EQ(EverythingIn(Folder()), QStringList{"taken.png"});
    EXPECT_EQ(readTestFile(Folder() + "taken.png"), "old");
}

TEST_F(WriteClipFileTest, AMissingFolderIsAnError)
{
    EXPECT_THROW(WriteClipFile(Folder() + "missing/", "x", [] { return QStringLiteral("a.txt"); }), ClipFileError);
    EXPECT_FALSE(QFileInfo::exists(Folder() + "missing"));
}

TEST_F(WriteClipFileTest, NoFolderIsAnErrorNotTheWorkingFolder)
{
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    EXPECT_THROW(WriteClipFile(QString(), "x", [] { return QStringLiteral("a.txt"); }), ClipFileError);
    QDir::setCurrent(working);
    EXPECT_TRUE(EverythingIn(Folder()).isEmpty());
}

TEST_F(WriteClipFileTest, AFailingNameLeavesNothingBehind)
{
    EXPECT_THROW(WriteClipFile(Folder(), "x", []() -> QString { throw std::runtime_error("no name"); }),
                 std::runtime_error);
    EXPECT_TRUE(EverythingIn(Folder()).isEmpty());
}

TEST_F(WriteClipFileTest, ANameThatCannotBeGivenIsAnErrorAndCleansUp)
{
    EXPECT_THROW(WriteClipFile(Folder(), "x", [] { return QStringLiteral("no/such/folder.txt"); }), ClipFileError);
    EXPECT_TRUE(EverythingIn(Folder()).isEmpty());
}

TEST_F(WriteClipFileTest, GetsTheUsualPermissionsOfANewFile)
{
    ASSERT_TRUE(writeTestFile(Folder() + "reference", "r"));
    const QString path = WriteClipFile(Folder(), "x", [] { return QStringLiteral("a.fcl"); });
    EXPECT_EQ(QFileInfo(path).permissions(), QFileInfo(Folder() + "reference").permissions());
}

TEST(MoveFileWithoutReplacing, MovesOrLeavesBothFilesAlone)
{
    QTemporaryDir dir;
    const QString from = dir.filePath("from");
    const QString to = dir.filePath("to");
    ASSERT_TRUE(writeTestFile(from, "a"));
    ASSERT_TRUE(writeTestFile(to, "b"));
    EXPECT_EQ(platform::moveFileWithoutReplacing(from, to), platform::MoveResult::TargetExists);
    EXPECT_EQ(readTestFile(from), "a");
    EXPECT_EQ(readTestFile(to), "b");

    EXPECT_EQ(platform::moveFileWithoutReplacing(from, dir.filePath("free")), platform::MoveResult::Moved);
    EXPECT_FALSE(QFileInfo::exists(from));
    EXPECT_EQ(readTestFile(dir.filePath("free")), "a");

    EXPECT_EQ(platform::moveFileWithoutReplacing(from, dir.filePath("other")), platform::MoveResult::Failed);
}

}  // namespace
