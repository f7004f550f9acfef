#include "platform/watch/folderwatcher.h"

#include "tests/support/testfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using platform::FolderChange;
using platform::FolderWatcher;
using Kind = platform::FolderChange::Kind;

namespace {

class Watching : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(QDir().mkpath(elsewhere()));
    }

    QString path(const QString& name) const { return folder_.filePath(name); }
    QString elsewhere() const { return folder_.filePath(QStringLiteral("elsewhere")); }

    // Every change reported until the folder has been quiet for a while.
    QList<FolderChange> changesUntilQuiet(QSignalSpy& spy) const
    {
        QList<FolderChange> changes;
        while (spy.wait(4 * FolderWatcher::coalescingMs)) {
        }
        for (const QList<QVariant>& notice : spy)
            changes += notice.at(0).value<QList<FolderChange>>();
        return changes;
    }

    QTemporaryDir folder_;
};

TEST_F(Watching, ReportsWritesMovesAndDeletesOfMatchingFilesOnly)
{
    writeTestFile(elsewhere() + "/moved.TXT", "in");
    writeTestFile(path("leaving.txt"), "out");
    writeTestFile(path("gone.txt"), "x");
    FolderWatcher watcher;
    ASSERT_TRUE(watcher.watch(folder_.path(), {"*.txt", "*.rtf"}));
    QSignalSpy spy(&watcher, &FolderWatcher::changed);

    writeTestFile(path("new.txt"), "a");
    writeTestFile(path("picture.png"), "not a text clip");
    writeTestFile(path(".hidden.txt"), "half written");
    ASSERT_TRUE(QFile::rename(elsewhere() + "/moved.TXT", path("moved.TXT")));
    ASSERT_TRUE(QFile::rename(path("leaving.txt"), elsewhere() + "/leaving.txt"));
    ASSERT_TRUE(QFile::remove(path("gone.txt")));
    ASSERT_TRUE(QDir().mkpath(path("folder.txt")));
    writeTestFile(path("folder.txt/inside.txt"), "in a subfolder");

    QList<FolderChange> changes = changesUntilQuiet(spy);
    // Moves across folders pair with nothing here.
    for (FolderChange& change : changes)
        change.renameCookie = 0;
    EXPECT_EQ(changes, (QList<FolderChange>{{Kind::Written, "new.txt"},
                                            {Kind::MovedIn, "moved.TXT"},
                                            {Kind::MovedOut, "leaving.txt"},
                                            {Kind::Deleted, "gone.txt"}}));
}

TEST_F(Watching, TheTwoHalvesOfARenameWithinTheFolderArePaired)
{
    writeTestFile(path("first.txt"), "a");
    writeTestFile(path("second.txt"), "b");
    FolderWatcher watcher;
    ASSERT_TRUE(watcher.watch(folder_.path(), {"*.txt"}));
    QSignalSpy spy(&watcher, &FolderWatcher::changed);

    ASSERT_TRUE(QFile::rename(path("first.txt"), path("renamed.txt")));
    ASSERT_TRUE(QFile::rename(path("second.txt"), path("second.bak")));
    writeTestFile(path("written.txt"), "c");

    const QList<FolderChange> changes = changesUntilQuiet(spy);
    ASSERT_EQ(changes.size(), 4);
    EXPECT_EQ(changes[0].kind, Kind::MovedOut);
    EXPECT_EQ(changes[1].kind, Kind::MovedIn);
    EXPECT_EQ(platform::renamedTo(changes, changes[0]), "renamed.txt");
    // Renamed to a name that does not count: only the half that left is told.
    EXPECT_EQ(changes[2].kind, Kind::MovedOut);
    EXPECT_EQ(platform::renamedTo(changes, changes[2]), std::nullopt);
    EXPECT_EQ(changes[3], (FolderChange{Kind::Written, "written.txt"}));
    EXPECT_EQ(platform::renamedTo(changes, changes[3]), std::nullopt);
}

TEST_F(Watching, GathersTheChangesOfAShortWhileIntoOneNotice)
{
    FolderWatcher watcher;
    ASSERT_TRUE(watcher.watch(folder_.path()));
    QSignalSpy spy(&watcher, &FolderWatcher::changed);
    QElapsedTimer clock;
    clock.start();
    for (int index = 0; index < 20; ++index)
        writeTestFile(path(QStringLiteral("clip%1.txt").arg(index)), "x");
    ASSERT_LT(clock.elapsed(), FolderWatcher::coalescingMs / 2) << "the machine is too slow for this test";

    ASSERT_TRUE(spy.wait(2000));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<QList<FolderChange>>().size(), 20);
    // Nothing more comes after the one notice.
    EXPECT_FALSE(spy.wait(3 * FolderWatcher::coalescingMs));
}

TEST_F(Watching, HiddenNamesNeverCountWhateverTheMask)
{
    FolderWatcher watcher;
    ASSERT_TRUE(watcher.watch(folder_.path(), {"*"}));
    EXPECT_TRUE(watcher.matches("clip.txt"));
    EXPECT_FALSE(watcher.matches(".Xa81kq2.part"));
    EXPECT_FALSE(watcher.matches(".txt"));
    ASSERT_TRUE(watcher.watch(folder_.path(), {"*.PNG"}));
    EXPECT_TRUE(watcher.matches("UNKNOWN 1x1 00.png"));
    EXPECT_FALSE(watcher.matches("a.png.part"));
}

TEST_F(Watching, AFolderThatCannotBeWatchedIsRefused)
{
    FolderWatcher watcher;
    EXPECT_FALSE(watcher.watch(path("missing")));
    EXPECT_FALSE(watcher.isWatching());
    writeTestFile(path("file"), "no folder");
    EXPECT_FALSE(watcher.watch(path("file")));
    EXPECT_FALSE(watcher.isWatching());
}

TEST_F(Watching, StopsWhenTheFolderGoesAway)
{
    const QString watched = path("watched");
    ASSERT_TRUE(QDir().mkpath(watched));
    FolderWatcher watcher;
    ASSERT_TRUE(watcher.watch(watched));
    QSignalSpy spy(&watcher, &FolderWatcher::changed);
    writeTestFile(watched + "/last.txt", "x");
    ASSERT_TRUE(QDir(watched).removeRecursively());
    const QList<FolderChange> changes = changesUntilQuiet(spy);
    EXPECT_EQ(changes, (QList<FolderChange>{{Kind::Written, "last.txt"}, {Kind::Deleted, "last.txt"}}));
    // A new folder of the same name is not watched.
    ASSERT_TRUE(QDir().mkpath(watched));
    writeTestFile(watched + "/after.txt", "x");
    EXPECT_FALSE(spy.wait(3 * FolderWatcher::coalescingMs));
}

}  // namespace
