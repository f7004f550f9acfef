/*
 * Tests a folder watcher that reports, in batched notices through its changed signal, files
 * written, moved in, moved out and deleted directly in a folder whose names match a set of masks.
 * Each test gets a temporary folder with a subfolder named elsewhere to move files to and from.
 * changesUntilQuiet drains the signal spy until no notice has come for four coalescing periods,
 * then joins every notice's list in arrival order. A second fixture starts watching a nested clip
 * folder in its SetUp. A parametrised test then removes or moves that folder away and brings it
 * back in four ways, checking that the watch survives and that an empty notice marks changes the
 * watcher could not list one by one.
 */
#include "platform/watch/folderwatcher.h"

#include "tests/support/testfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using platform::FolderChange;
using platform::FolderWatcher;
using Kind = platform::FolderChange::Kind;

namespace {

class Watching : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp stops the test before its body runs, so no test works on a
        // folder that could not be made.
        ASSERT_TRUE(folder_.isValid());
        // elsewhere lies inside the watched folder, so the tests also show that changes one level
        // down are not reported.
        ASSERT_TRUE(QDir().mkpath(elsewhere()));
    }

    QString path(const QString& name) const { return folder_.filePath(name); }
    QString elsewhere() const { return folder_.filePath(QStringLiteral("elsewhere")); }

    // Every change reported until the folder has been quiet for a while.
    QList<FolderChange> changesUntilQuiet(QSignalSpy& spy) const
    {
        QList<FolderChange> changes;
        // Each wait returns true as soon as one more notice arrives, so the empty loop ends only
        // after 4 × coalescingMs pass with none. The spy keeps every notice, including any that
        // came before this call.
        while (spy.wait(4 * FolderWatcher::coalescingMs)) {
        }
        // A notice's first and only argument is its list of changes.
        for (const QList<QVariant>& notice : spy)
            changes += notice.at(0).value<QList<FolderChange>>();
        return changes;
    }

    QTemporaryDir folder_;
};

TEST_F(Watching, ReportsWritesMovesAndDeletesOfMatchingFilesOnly)
{
    // These files exist before watch() is called, so making them is never reported. moved.TXT
    // starts in the subfolder so that its rename below is a move into the folder.
    writeTestFile(elsewhere() + "/moved.TXT", "in");
    writeTestFile(path("leaving.txt"), "out");
    writeTestFile(path("gone.txt"), "x");
    FolderWatcher watcher;
    ASSERT_TRUE(watcher.watch(folder_.path(), {"*.txt", "*.rtf"}));
    QSignalSpy spy(&watcher, &FolderWatcher::changed);

    // Of the writes and moves below, only those of regular files directly in the folder whose
    // names match a mask and do not start with a dot may appear in the result.
    writeTestFile(path("new.txt"), "a");
    writeTestFile(path("picture.png"), "not a text clip");
    writeTestFile(path(".hidden.txt"), "half written");
    // The expected list keeps moved.TXT, so the mask *.txt matches an upper-case extension too.
    ASSERT_TRUE(QFile::rename(elsewhere() + "/moved.TXT", path("moved.TXT")));
    ASSERT_TRUE(QFile::rename(path("leaving.txt"), elsewhere() + "/leaving.txt"));
    ASSERT_TRUE(QFile::remove(path("gone.txt")));
    // A folder whose name matches a mask is not reported, and neither is the file written inside
    // it.
    ASSERT_TRUE(QDir().mkpath(path("folder.txt")));
    writeTestFile(path("folder.txt/inside.txt"), "in a subfolder");

    QList<FolderChange> changes = changesUntilQuiet(spy);
    // Moves across folders pair with nothing here.
    for (FolderChange& change : changes)
        change.renameCookie = 0;
    // The expected changes come in the order the actions were made, one entry for each.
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
    // second.bak matches no mask, so only the half that leaves the old name is reported.
    ASSERT_TRUE(QFile::rename(path("second.txt"), path("second.bak")));
    writeTestFile(path("written.txt"), "c");

    const QList<FolderChange> changes = changesUntilQuiet(spy);
    // Four entries: the two halves of the first rename, the leaving half of the second, and the
    // write.
    ASSERT_EQ(changes.size(), 4);
    EXPECT_EQ(changes[0].kind, Kind::MovedOut);
    EXPECT_EQ(changes[1].kind, Kind::MovedIn);
    // renamedTo finds the new name for a MovedOut by its paired MovedIn in the same list.
    EXPECT_EQ(platform::renamedTo(changes, changes[0]), "renamed.txt");
    // Renamed to a name that does not count: only the half that left is told.
    EXPECT_EQ(changes[2].kind, Kind::MovedOut);
    EXPECT_EQ(platform::renamedTo(changes, changes[2]), std::nullopt);
    EXPECT_EQ(changes[3], (FolderChange{Kind::Written, "written.txt"}));
    // A written file has no partner, so renamedTo gives none.
    EXPECT_EQ(platform::renamedTo(changes, changes[3]), std::nullopt);
}

TEST_F(Watching, GathersTheChangesOfAShortWhileIntoOneNotice)
{
    FolderWatcher watcher;
    // Called without masks; the expected count of 20 shows that these .txt names count under the
    // default.
    ASSERT_TRUE(watcher.watch(folder_.path()));
    QSignalSpy spy(&watcher, &FolderWatcher::changed);
    QElapsedTimer clock;
    clock.start();
    for (int index = 0; index < 20; ++index)
        writeTestFile(path(QStringLiteral("clip%1.txt").arg(index)), "x");
    // If the 20 writes took longer than half the coalescing window, they could fall into two
    // notices. The test stops here rather than fail for that reason.
    ASSERT_LT(clock.elapsed(), FolderWatcher::coalescingMs / 2) << "the machine is too slow for this test";

    // Waits up to 2000 ms for the first notice; the window must end well within that.
    ASSERT_TRUE(spy.wait(2000));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<QList<FolderChange>>().size(), 20);
    // Nothing more comes after the one notice.
    EXPECT_FALSE(spy.wait(3 * FolderWatcher::coalescingMs));
}

TEST_F(Watching, HiddenNamesNeverCountWhateverTheMask)
{
    FolderWatcher watcher;
    // Even the mask * does not count names that start with a dot, whatever follows the dot.
    ASSERT_TRUE(watcher.watch(folder_.path(), {"*"}));
    EXPECT_TRUE(watcher.matches("clip.txt"));
    EXPECT_FALSE(watcher.matches(".Xa81kq2.part"));
    EXPECT_FALSE(watcher.matches(".txt"));
    // A second watch call replaces the masks. The lower-case .png below still matches *.PNG.
    ASSERT_TRUE(watcher.watch(folder_.path(), {"*.PNG"}));
    EXPECT_TRUE(watcher.matches("UNKNOWN 1x1 00.png"));
    // The mask must match the whole name, so a name that only contains .png somewhere does not
    // match.
    EXPECT_FALSE(watcher.matches("a.png.part"));
}

TEST_F(Watching, AFolderThatCannotBeWatchedIsRefused)
{
    FolderWatcher watcher;
    // A path that does not exist is refused, and the watcher is left with no watch.
    EXPECT_FALSE(watcher.watch(path("missing")));
    EXPECT_FALSE(watcher.isWatching());
    writeTestFile(path("file"), "no folder");
    // A regular file is refused in the same way as a missing path.
    EXPECT_FALSE(watcher.watch(path("file")));
    EXPECT_FALSE(watcher.isWatching());
}

// A clip folder as the programs have it: "history/textclips" in the data folder.
class WatchingAClipFolder : public Watching {
protected:
    void SetUp() override
    {
        Watching::SetUp();
        // before.txt is in place before the watch starts, so it is never reported as written. The
        // moving cases later find it where the folder went.
        ASSERT_TRUE(writeTestFile(clips() + "/before.txt", "x"));
        ASSERT_TRUE(watcher_.watch(clips()));
    }

    QString history() const { return path(QStringLiteral("history")); }
    QString clips() const { return history() + QStringLiteral("/textclips"); }

    // An empty list in any notice is the watcher's sign that changes happened which it could not
    // list file by file.
    static bool noticeOfChangesUnknown(const QSignalSpy& spy)
    {
        for (const QList<QVariant>& notice : spy) {
            if (notice.at(0).value<QList<FolderChange>>().isEmpty())
                return true;
        }
        return false;
    }

    // Once the folder has come back, a file written into it is told as such.
    void expectFilesOfTheFolderToBeTold()
    {
        // The spy is made before the write, so the notice for later.txt cannot be missed.
        QSignalSpy spy(&watcher_, &FolderWatcher::changed);
        ASSERT_TRUE(writeTestFile(clips() + "/later.txt", "x"));
        // Exactly one Written entry for later.txt proves the new folder is watched and nothing
        // stale is reported with it.
        EXPECT_EQ(changesUntilQuiet(spy), (QList<FolderChange>{{Kind::Written, "later.txt"}}));
    }

    FolderWatcher watcher_;
};

// One way for the clip folder to disappear and come back. name becomes the test's name through
// PrintTo and the name generator below.
struct GoneAndBack {
    const char* name;
    // Makes the folder disappear, given the paths of history, the clip folder and elsewhere;
    // returns whether it succeeded.
    std::function<bool(const QString& history, const QString& clips, const QString& elsewhere)> go;
    // Where in "elsewhere" the folder went with its files, untold; none when it was removed.
    const char* movedTo;
    // Brings a clip folder back at the old path; returns whether it succeeded.
    std::function<bool(const QString& history, const QString& clips, const QString& elsewhere)> comeBack;
};

void PrintTo(const GoneAndBack& way, std::ostream* out)
{
    *out << way.name;
}

class AFolderGoneAndBack : public WatchingAClipFolder, public ::testing::WithParamInterface<GoneAndBack> {};

TEST_P(AFolderGoneAndBack, IsWatchedAgainAndTheChangesUnknownAreTold)
{
    const GoneAndBack& way = GetParam();
    QSignalSpy going(&watcher_, &FolderWatcher::changed);
    ASSERT_TRUE(way.go(history(), clips(), elsewhere()));
    const QList<FolderChange> whileGoing = changesUntilQuiet(going);
    // When the folder moved away, its files left without a deletion of their own, so only an empty
    // notice can tell of it.
    if (way.movedTo) {
        EXPECT_TRUE(noticeOfChangesUnknown(going));
        // What happens where the folder went is no change of the path's folder.
        QSignalSpy gone(&watcher_, &FolderWatcher::changed);
        const QString away = elsewhere() + u'/' + way.movedTo;
        // before.txt travelled with the folder, which proves the folder was moved and not copied.
        ASSERT_TRUE(QFileInfo::exists(away + "/before.txt"));
        ASSERT_TRUE(writeTestFile(away + "/after.txt", "x"));
        // A write into the moved folder brings no notice: the watcher follows the path, not the
        // folder.
        EXPECT_FALSE(gone.wait(3 * FolderWatcher::coalescingMs));
    } else {
        // Each file's deletion was told: nothing is to be listed anew.
        EXPECT_EQ(whileGoing, (QList<FolderChange>{{Kind::Deleted, "before.txt"}}));
        // The deletions were each reported, so no empty notice is expected.
        EXPECT_FALSE(noticeOfChangesUnknown(going));
    }
    // The watch stays in place even while nothing exists at the path.
    EXPECT_TRUE(watcher_.isWatching());

    // The folder comes back with a clip in it, written at once: maybe before the watch.
    QSignalSpy coming(&watcher_, &FolderWatcher::changed);
    ASSERT_TRUE(way.comeBack(history(), clips(), elsewhere()));
    // The notices are drained and discarded here; only whether one of them is empty matters.
    changesUntilQuiet(coming);
    // arrived.txt may be written before the new folder is watched, so the watcher reports an empty
    // notice rather than a possibly incomplete list.
    EXPECT_TRUE(noticeOfChangesUnknown(coming));
    expectFilesOfTheFolderToBeTold();
}

bool makeClipFolder(const QString& clips)
{
    // mkpath also remakes history when it is gone. The clip is written right after the folder
    // exists.
    return QDir().mkpath(clips) && writeTestFile(clips + "/arrived.txt", "x");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AFolderGoneAndBack,
    ::testing::Values(
        GoneAndBack{"FolderRemovedAndMadeAgain",
                    [](const QString&, const QString& clips, const QString&) { return QDir(clips).removeRecursively(); },
                    nullptr, [](const QString&, const QString& clips, const QString&) { return makeClipFolder(clips); }},
        GoneAndBack{"HistoryRemovedAndBothMadeAgain",
                    [](const QString& history, const QString&, const QString&) {
                        // Removes history together with the clip folder inside it.
                        return QDir(history).removeRecursively();
                    },
                    nullptr, [](const QString&, const QString& clips, const QString&) { return makeClipFolder(clips); }},
        GoneAndBack{"FolderMovedAwayAndAnotherMovedIn",
                    [](const QString&, const QString& clips, const QString& elsewhere) {
                        // Moves the clip folder into elsewhere under the name old, which matches
                        // movedTo.
                        return QFile::rename(clips, elsewhere + "/old");
                    },
                    "old",
                    [](const QString&, const QString& clips, const QString& elsewhere) {
                        // The new folder is filled first and renamed into place afterwards, so it
                        // appears at the path already holding arrived.txt.
                        return makeClipFolder(elsewhere + "/new/textclips")
                               && QFile::rename(elsewhere + "/new/textclips", clips);
                    }},
        GoneAndBack{"HistoryMovedAwayAndMadeAgain",
                    [](const QString& history, const QString&, const QString& elsewhere) {
                        // The clip folder travels inside history, hence movedTo is
                        // history/textclips.
                        return QFile::rename(history, elsewhere + "/history");
                    },
                    "history/textclips",
                    [](const QString&, const QString& clips, const QString&) { return makeClipFolder(clips); }}),
    [](const ::testing::TestParamInfo<GoneAndBack>& info) { return std::string(info.param.name); });

TEST_F(WatchingAClipFolder, WhatIsNoFolderUnderThePathIsNotWatched)
{
    ASSERT_TRUE(QDir(clips()).removeRecursively());
    ASSERT_TRUE(writeTestFile(elsewhere() + "/file", "x"));
    QSignalSpy spy(&watcher_, &FolderWatcher::changed);
    // Drains the notices caused by the removal, and clear drops them, so only what follows counts.
    changesUntilQuiet(spy);
    spy.clear();
    const struct {
        const char* what;
        std::function<bool()> make;
    } noFolders[] = {
        {"a file", [&] { return writeTestFile(clips(), "x"); }},
        {"a link to a file", [&] { return QFile::link(elsewhere() + "/file", clips()); }},
        {"a link to nothing", [&] { return QFile::link(elsewhere() + "/missing", clips()); }},
    };
    for (const auto& noFolder : noFolders) {
        SCOPED_TRACE(noFolder.what);
        ASSERT_TRUE(noFolder.make());
        // Three coalescing periods pass with no notice for each thing that is not a folder.
        EXPECT_FALSE(spy.wait(3 * FolderWatcher::coalescingMs));
        EXPECT_TRUE(watcher_.isWatching());
        // QFile::remove removes the file or the link itself, not a link's target, so the next case
        // starts from an empty path.
        ASSERT_TRUE(QFile::remove(clips()));
    }
    // A link to a folder leads to the folder, as the first watch and the writers take it.
    ASSERT_TRUE(QDir().mkpath(elsewhere() + "/linked"));
    ASSERT_TRUE(QFile::link(elsewhere() + "/linked", clips()));
    changesUntilQuiet(spy);
    // The linked folder is taken as the folder coming back, so the unknown-changes notice is
    // expected as in the other comebacks.
    EXPECT_TRUE(noticeOfChangesUnknown(spy));
    expectFilesOfTheFolderToBeTold();
}

}  // namespace
