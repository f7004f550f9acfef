// The upkeep of the history folders: which clips a purge deletes, what a folder
// holds, and the purge, the deletes and the clearing in the window.
#include "tests/unit/history-browser/browserfixture.h"
#include "tests/unit/history-browser/datedentrytime.h"

#include "history-browser/boldtabbar.h"
#include "history-browser/historypurge.h"
#include "history-browser/jamfilelist.h"
#include "history-browser/pictureclipspage.h"
#include "history-browser/fileclipspage.h"
#include "history-browser/aboutpage.h"
#include "history-browser/textclipmodel.h"
#include "history-browser/textclipspage.h"
#include "platform/folders/folders.h"

#include <QDateTime>
#include <QStandardItemModel>
#include <QTreeView>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using DatedEntries::DatedEntry;

// One row of the table PurgeVictims is checked against: the clips with their dates, how many of
// them may stay, and the names the purge must return.
struct PurgeCase {
    const char* name;
    QList<DatedEntry> entries;
    // The count of clips allowed to remain; the last case uses zero to show that the spared clip
    // outlives even that.
    int maximum;
    QStringList expected;  // in the order of deletion
    QString spared = {};    // the clip on show with unsaved edits
};

// Lets gtest name a failing case by its text, not its raw bytes; gtest finds this overload by
// argument-dependent lookup in the same namespace as PurgeCase.
void PrintTo(const PurgeCase& c, std::ostream* out)
{
    *out << c.name;
}

// A value-parameterised fixture: each PurgeCase in the table below runs as a test of its own.
class PurgeOrder : public ::testing::TestWithParam<PurgeCase> {};

TEST_P(PurgeOrder, DeletesTheOldestBeyondTheMaximumNewestOfThemFirst)
{
    // The entries go in unsorted, and the expected list is compared in order, so the test fixes
    // both which names go and the order they go in.
    EXPECT_EQ(HistoryPurge::PurgeVictims(GetParam().entries, GetParam().maximum, GetParam().spared),
              GetParam().expected);
}

// Worked example, second case: d, c, b and a with maximum 2 keep the two newest, d and c; b and a
// go, b first as the newer of them. In the spared case, a would go but stays, so c takes its place
// and c, b are returned, leaving d and a. With maximum 0 and a spared, only b is returned and one
// clip remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, PurgeOrder,
    ::testing::Values(
        PurgeCase{"within the maximum", {{at(2026), "a"}, {at(2026, 4), "b"}}, 2, {}},
        PurgeCase{"the oldest go, newest of them first",
                  {{at(2026, 8), "d"}, {at(2026, 2), "b"}, {at(2026, 6), "c"}, {at(2026, 0), "a"}},
                  2,
                  {"b", "a"}},
        // The text of the packed date would sort a nine-digit 2005 after the rest.
        PurgeCase{"a clip of 2005 is older than those of 2010 to 2043",
                  {{at(2010), "2010"}, {at(2005), "2005"}, {at(2043), "2043"}, {at(2026), "2026"}},
                  3,
                  {"2005"}},
        // From 2044 on the packed value is negative; as text it would sort first.
        PurgeCase{"a clip of 2044 is the newest, not the oldest",
                  {{at(2044), "2044"}, {at(2026), "2026"}, {at(2043), "2043"}, {at(2045), "2045"}},
                  2,
                  {"2043", "2026"}},
        PurgeCase{"the same two seconds: the name that sorts first goes",
                  {{at(2026, 1), "B.txt"}, {at(2026, 0), "a.rtf"}, {at(2030), "c.txt"}},
                  2,
                  {"a.rtf"}},
        PurgeCase{"equal entries are all counted", {{at(2026), "a"}, {at(2026), "a"}, {at(2027), "b"}}, 1, {"a", "a"}},
        PurgeCase{"the spared clip stays and the next oldest goes in its place",
                  {{at(2026, 8), "d"}, {at(2026, 2), "b"}, {at(2026, 6), "c"}, {at(2026, 0), "a"}},
                  2,
                  {"c", "b"},
                  "a"},
        PurgeCase{"a spared clip among the newest changes nothing",
                  {{at(2026, 8), "d"}, {at(2026, 2), "b"}, {at(2026, 6), "c"}, {at(2026, 0), "a"}},
                  3,
                  {"a"},
                  "d"},
        PurgeCase{"within the maximum the spared clip changes nothing", {{at(2026), "a"}, {at(2027), "b"}}, 2, {}, "a"},
        PurgeCase{"the spared clip stays even when nothing else may", {{at(2026), "a"}, {at(2027), "b"}}, 0, {"b"}, "a"}));

// One folder layout to create and the exact text FolderSummary must give for it, its lines joined
// by CR LF.
struct SummaryCase {
    const char* name;
    QStringList files;
    QStringList folders;
    QString expected;
};

void PrintTo(const SummaryCase& c, std::ostream* out)
{
    *out << c.name;
}

class FolderSummaryOf : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(FolderSummaryOf, CountsFoldersFilesAndExtensions)
{
    // Each case gets its own empty temporary folder, so the counts see only what the case makes;
    // the folder goes when the test ends.
    QTemporaryDir dir;
    for (const QString& file : GetParam().files)
        ASSERT_TRUE(writeTestFile(dir.filePath(file), "x"));
    for (const QString& folder : GetParam().folders)
        ASSERT_TRUE(QDir(dir.path()).mkdir(folder));
    EXPECT_EQ(HistoryPurge::FolderSummary(dir.path()), GetParam().expected);
}

// Worked example: a.txt, b.TXT and c give 3 files and 2 extensions; .txt and .TXT count once,
// upper-cased, and c, which has no extension, adds to the count but shows nothing in the list.
// w.tar.gz counts only by its last suffix, .GZ, and the list is sorted.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderSummaryOf,
    ::testing::Values(
        SummaryCase{"empty", {}, {}, "0 Subdirectories\r\n0 Files (0 File Extensions: )"},
        SummaryCase{"an extension counts once in any case; none shows nothing",
                    {"a.txt", "b.TXT", "c"},
                    {},
                    "0 Subdirectories\r\n3 Files (2 File Extensions: .TXT)"},
        SummaryCase{"sorted, with a subfolder",
                    {"x.rtf", "y.txt", "z.Png", "w.tar.gz"},
                    {"sub"},
                    "1 Subdirectories\r\n4 Files (4 File Extensions: .GZ, .PNG, .RTF, .TXT)"}));

// A history in a throwaway portable folder whose clips have set dates.
class HistoryInTheWindow : public BrowserTest {
protected:
    // The path ends in a slash, so a clip name can be appended directly; all kinds live under the
    // portable program folder.
    QString folder(const char* kind) const { return programFolder() + "history/" + kind + "/"; }

    // Makes the kind's folder, writes a clip whose content names it, then dates it. A failed
    // ASSERT here only leaves this helper, and the test goes on.
    void writeClip(const char* kind, const QString& name, const QDateTime& written)
    {
        ASSERT_TRUE(QDir().mkpath(folder(kind)));
        const QString path = folder(kind) + name;
        ASSERT_TRUE(writeTestFile(path, "clip " + name.toUtf8()));
        // Dating must come after the write, since writing sets the modification time to now; the
        // purge order in these tests follows this date.
        ASSERT_TRUE(setModificationTime(path, written));
    }

    QStringList clips(const char* kind) const
    {
        // Files only, sorted by name, so subfolders are left out and expectations can be written
        // in name order.
        return QDir(folder(kind)).entryList(QDir::Files, QDir::Name);
    }
};

// A fixed noon; the tests add whole minutes to it, so each numbered clip is one minute newer than
// the one before.
const QDateTime Day(QDate(2026, 3, 1), QTime(12, 0));

// The history is the user's alone: the folders the browser makes are readable by
// their owner only, whatever the umask, and those an older version made with the
// umask become so.
TEST_F(HistoryInTheWindow, ItsFoldersAreTheirOwnersAlone)
{
    // The clip is written first so that the history folders exist before their modes are widened.
    writeClip("textclips", "older.txt", Day);
    // Widening both folders to 0755 stands for folders left open by an ordinary umask.
    for (const QString& made : {programFolder() + "history", folder("textclips")})
        ASSERT_EQ(::chmod(QFile::encodeName(made).constData(), 0755), 0);
    // The umask is set only around the start, so that only the browser's own choice of mode can
    // give 0700, and it is restored at once for the tests that follow.
    const mode_t saved = ::umask(0022);
    auto form = start();
    ::umask(saved);
    EXPECT_EQ(fileModeOf(programFolder() + "history"), 0700u);
    for (const char* kind : {"textclips", "imageclips", "fileclips"})
        EXPECT_EQ(fileModeOf(folder(kind)), 0700u) << kind;
    // Tightening the modes must leave the clip that was already there.
    EXPECT_EQ(clips("textclips"), QStringList{"older.txt"});
}

// A history folder that is a link leads where its owner put it: neither the link nor
// what it leads to is changed.
TEST_F(HistoryInTheWindow, ALinkedHistoryIsLeftAsItsOwnerMadeIt)
{
    QTemporaryDir elsewhere;
    // Returns the folders behind the link; an empty list means the link could not be set up.
    const QStringList behindTheLink = makeLinkedHistory(programFolder(), elsewhere.filePath("realhist"));
    ASSERT_FALSE(behindTheLink.isEmpty());
    writeClip("textclips", "linked.txt", Day);
    // With umask 0, any folder the browser made or remade would show a mode other than the 0755
    // the check below expects.
    const mode_t saved = ::umask(0);
    auto form = start();
    ::umask(saved);
    for (const QString& made : behindTheLink)
        EXPECT_EQ(fileModeOf(made), 0755u) << made.toStdString();
    // The text listing ends asynchronously; qWaitFor keeps processing events and polls for up to
    // 5000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->state().TextListingDone; }, 5000));
    // The one clip written through the link is listed, so the link is followed rather than
    // replaced.
    EXPECT_EQ(form->TextClips().rowCount(), 1);
}

TEST_F(HistoryInTheWindow, StartPurgesEachKindToItsMaximumOldestFirst)
{
    writeSettings("[General]\r\nMaxTextClips=10\r\nMaxImageClips=10\r\nMaxFileClips=10\r\n");
    // A clip of 2005 and one of 2044 bring in the packed date edges of the PurgeOrder cases. With
    // the eleven numbered clips that makes 13 text clips against a maximum of 10, so 3 go: from
    // 2005, clip 00 and clip 01.
    writeClip("textclips", "from 2005.txt", QDateTime(QDate(2005, 5, 5), QTime(5, 5)));
    writeClip("textclips", "from 2044.rtf", QDateTime(QDate(2044, 1, 2), QTime(3, 4)));
    for (int i = 0; i < 11; ++i)
        writeClip("textclips", QString("clip %1.%2").arg(i, 2, 10, QChar('0')).arg(i % 2 ? "rtf" : "txt"),
                  Day.addSecs(60 * i));
    for (int i = 0; i < 11; ++i)
        writeClip("imageclips", QString("P 1x1 %1.png").arg(i), Day.addSecs(60 * i));
    writeClip("fileclips", "only.fcl", Day);
    auto form = start();
    // The folder is checked as soon as start returns, so the purge at start has already finished
    // by then.
    EXPECT_EQ(clips("textclips"), (QStringList{"clip 02.txt", "clip 03.rtf", "clip 04.txt", "clip 05.rtf", "clip 06.txt",
                                               "clip 07.rtf", "clip 08.txt", "clip 09.rtf", "clip 10.txt",
                                               "from 2044.rtf"}));
    EXPECT_EQ(clips("imageclips").size(), 10);
    EXPECT_FALSE(clips("imageclips").contains("P 1x1 0.png"));
    EXPECT_EQ(clips("fileclips").size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->state().TextListingDone; }, 5000));
    // The list shows exactly the ten survivors.
    EXPECT_EQ(form->TextClips().rowCount(), 10);
}

// Another program that writes the file now: a process of its own that holds the
// writers' mark on it until it is killed, as a writer killed during a save.
class LiveWriter {
public:
    // Forks a child that creates the file, marks it with platform::markBeingWritten and sends one
    // byte over a pipe saying whether that worked. The parent blocks on the pipe, so Writing() is
    // true only once the mark is in place.
    explicit LiveWriter(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        int ready[2];
        // If the pipe cannot be made, pid_ stays 0 and writing_ stays false, so Kill does nothing.
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // O_EXCL makes an existing file fail instead of being taken over; the child then
            // reports 0.
            const int file = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            const char marked = file >= 0 && platform::markBeingWritten(file) ? 1 : 0;
            // _exit leaves the forked copy of the test without running the parent's exit handlers.
            if (::write(ready[1], &marked, 1) != 1 || !marked)
                ::_exit(1);
            // The child sleeps until it is killed, keeping the descriptor and its mark open for as
            // long as it lives.
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char marked = 0;
        // The short circuit skips the read when fork failed and pid_ is -1; Kill then returns at
        // once.
        writing_ = pid_ > 0 && ::read(ready[0], &marked, 1) == 1 && marked == 1;
        ::close(ready[0]);
    }
    // Killing in the destructor keeps the child from outliving the test.
    ~LiveWriter() { Kill(); }

    bool Writing() const { return writing_; }
    void Kill()
    {
        // Covers both a failed fork, with pid_ at -1, and a second call after an explicit Kill.
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
    bool writing_ = false;
};

TEST_F(HistoryInTheWindow, TheStartRemovesTheHiddenFilesOfDeadWritersAndNotThoseOfLiveOnes)
{
    QStringList stale;
    for (const char* kind : {"textclips", "imageclips", "fileclips"}) {
        // A hidden .part file in each kind's folder that no process holds: what a save that died
        // would leave.
        stale.append(folder(kind) + ".Ab3dE9xZ12cd.part");
        ASSERT_TRUE(writeTestFile(stale.last(), "left by a save that died"));
    }
    const QString written = folder("textclips") + ".LiveWriter00.part";
    // This file is held open and marked by a live child for as long as the first window runs.
    LiveWriter writer(written);
    ASSERT_TRUE(writer.Writing());
    {
        auto form = start();
        for (const QString& path : stale)
            EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
        EXPECT_TRUE(QFileInfo::exists(written));
    }
    // Killed during its save, it leaves the file to the next start.
    writer.Kill();
    auto form = start();
    EXPECT_FALSE(QFileInfo::exists(written));
}

// Counts the rows a list ever took in: a clip listed and then purged counts too.
int* CountInsertedRows(const QAbstractItemModel* model)
{
    // The counter lives on the heap so it outlives this function; it is deleted when the model is
    // destroyed, so the returned pointer may be read only while the model exists.
    auto* const inserted = new int(0);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, model,
                     [inserted](const QModelIndex&, int first, int last) { *inserted += last - first + 1; });
    QObject::connect(model, &QObject::destroyed, [inserted] { delete inserted; });
    return inserted;
}

TEST_F(HistoryInTheWindow, ThePurgeRunsBesideTheNewWindowAndEndsBeforeAnyListShowsAClip)
{
    writeSettings("[General]\r\nMaxTextClips=10\r\nMaxImageClips=10\r\nMaxFileClips=10\r\n");
    // Forty clips of each kind against a maximum of 10, so thirty of each must go.
    for (int i = 0; i < 40; ++i) {
        writeClip("textclips", QString("clip %1.txt").arg(i, 2, 10, QChar('0')), Day.addSecs(60 * i));
        writeClip("imageclips", QString("P 1x1 %1.png").arg(i, 2, 10, QChar('0')), Day.addSecs(60 * i));
        writeClip("fileclips", QString("1 Items (0 Folders, 1 Files)-1-5-%1abc.fcl").arg(i, 2, 10, QChar('0')),
                  Day.addSecs(60 * i));
    }
    auto form = create();
    // The creation leaves the purge to the upkeep thread: nothing is watched or
    // listed yet.
    EXPECT_FALSE(form->state().StartupDone);
    EXPECT_EQ(form->TextClips().rowCount(), 0);
    // The counters are connected before any row arrives, so every insertion is counted, including
    // that of a clip listed and later purged.
    const int* const textRows = CountInsertedRows(&form->TextClips());
    const int* const imageRows = CountInsertedRows(form->pagePicClips->JamFileListImageClips->model());
    const int* const fileRows = CountInsertedRows(form->pageFileClips->lvFileClipsList->model());
    // All three lists must report done; the wait allows up to 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return form->state().TextListingDone && form->state().ImageClipsListed && form->state().FileListComplete;
        },
        10000));
    EXPECT_EQ(clips("textclips").size(), 10);
    // Exactly ten rows were ever inserted into each list, so no clip that was purged was ever
    // listed.
    EXPECT_EQ(*textRows, 10);
    EXPECT_EQ(*imageRows, 10);
    EXPECT_EQ(*fileRows, 10);
    // With two-digit names, name order is age order: every listed clip is one of clip 30 to clip
    // 39.
    for (int row = 0; row < form->TextClips().rowCount(); ++row)
        EXPECT_GE(QFileInfo(form->TextClips().Row(row).path).fileName(), "clip 30.txt");
}

TEST_F(HistoryInTheWindow, AWindowClosedWhileThePurgeRunsStillLeavesThePurgedHistory)
{
    writeSettings("[General]\r\nMaxTextClips=10\r\n");
    for (int i = 0; i < 40; ++i)
        writeClip("textclips", QString("clip %1.txt").arg(i, 2, 10, QChar('0')), Day.addSecs(60 * i));
    // The window is destroyed straight after creation, while the purge may still be running.
    create().reset();
    const QStringList left = clips("textclips");
    ASSERT_EQ(left.size(), 10);
    // The purge still completes: ten clips remain, and the oldest of them is clip 30.
    EXPECT_EQ(left.first(), "clip 30.txt");
}

TEST_F(HistoryInTheWindow, AnArrivingTextClipIsPurgedToTheMaximum)
{
    writeSettings("[General]\r\nMaxTextClips=10\r\n");
    for (int i = 0; i < 10; ++i)
        writeClip("textclips", QString("clip %1.txt").arg(i), Day.addSecs(60 * i));
    auto form = start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->state().TextListingDone; }, 5000));
    // Dated now, this clip is newer than every clip dated from Day, and it brings the count to 11.
    writeClip("textclips", "new.txt", QDateTime::currentDateTime());
    // Watching the folder and purging take time, so the test polls for the oldest clip to vanish.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(folder("textclips") + "clip 0.txt"); }, 3000));
    EXPECT_EQ(clips("textclips").size(), 10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->TextClips().rowCount() == 10; }, 3000));
    // The newest clip comes first in the list.
    EXPECT_EQ(form->TextClips().Row(0).path, folder("textclips") + "new.txt");
}

TEST_F(HistoryInTheWindow, ANewFileClipPurgesThatKind)
{
    writeSettings("[General]\r\nMaxFileClips=10\r\n");
    for (int i = 0; i < 10; ++i)
        writeClip("fileclips", QString("f%1.fcl").arg(i), Day.addSecs(60 * i));
    auto form = start();
    writeClip("fileclips", "new.fcl", QDateTime::currentDateTime());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(folder("fileclips") + "f0.fcl"); }, 3000));
    EXPECT_EQ(clips("fileclips").size(), 10);
    // A file clip arriving brings the file clips page to the front.
    EXPECT_EQ(form->pagerHistory->currentWidget(), form->pageFileClips);
}

TEST_F(HistoryInTheWindow, ClearingAsksTwiceAndDeletesOnlyTheKind)
{
    writeClip("textclips", "a.txt", Day);
    writeClip("textclips", "b.RTF", Day);
    // A .png file in the text folder and a subfolder show what clearing leaves in place.
    writeClip("textclips", "keep.png", Day);
    ASSERT_TRUE(QDir().mkpath(folder("textclips") + "sub"));
    auto form = start();
    // The answers are used in order: Yes to the first question, then Abort to the second, so the
    // first click deletes nothing.
    dialogs.answers = {platform::DialogButton::Yes, platform::DialogButton::Abort};
    form->mClearTextClipsClick();
    // The three files remain; the subfolder is not a file and is not counted.
    EXPECT_EQ(clips("textclips").size(), 3);
    dialogs.answers = {platform::DialogButton::Yes, platform::DialogButton::Yes};
    form->mClearTextClipsClick();
    EXPECT_EQ(clips("textclips"), QStringList{"keep.png"});
    EXPECT_TRUE(QDir(folder("textclips") + "sub").exists());
    // Four dialogs in all, two for each click.
    ASSERT_EQ(dialogs.shown.size(), 4);
    EXPECT_EQ(dialogs.shown.at(0).text, "Do you REALLY want to delete ALL Text Clips?");
    EXPECT_EQ(dialogs.shown.at(0).buttons, (platform::DialogButtons{platform::DialogButton::Yes, platform::DialogButton::Abort}));
    // The second question embeds the folder summary: one subfolder and three files with extensions
    // .PNG, .RTF and .TXT, the last two upper-cased from b.RTF and a.txt.
    EXPECT_EQ(dialogs.shown.at(3).text,
              "The Text Clips directory contains:\r\n\r\n1 Subdirectories\r\n3 Files (3 File Extensions: .PNG, .RTF, "
              ".TXT)\r\n\r\nREALLY delete ALL these Text Clips (and NO subdirectories)??");
}

TEST_F(HistoryInTheWindow, ClearingFileClipsSaysTheFilesStay)
{
    writeClip("fileclips", "a.fcl", Day);
    auto form = start();
    dialogs.answers = {platform::DialogButton::Yes, platform::DialogButton::Yes};
    form->mClearFileClipsClick();
    EXPECT_TRUE(clips("fileclips").isEmpty());
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_TRUE(dialogs.shown.at(1).text.endsWith(
        "(and NO subdirectories)??\r\n(The original files associated with these File Clips will NOT be deleted!)"));
}

TEST_F(HistoryInTheWindow, AnEmptiedTextListListsTheFolderAgainWhenAClipArrives)
{
    auto form = start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->state().TextListingDone; }, 5000));
    // Moving to the About page first shows that an arriving clip brings the text page back to the
    // front.
    form->pagerHistory->setCurrentWidget(form->pageAbout);
    writeClip("textclips", "first.txt", QDateTime::currentDateTime());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->TextClips().rowCount() == 1; }, 3000));
    EXPECT_EQ(form->pagerHistory->currentWidget(), form->pageTextClips);
}

TEST_F(HistoryInTheWindow, ImageCreatorsAreTheProgramsOfTheListedClipsEachOnce)
{
    auto form = start();
    int builds = 0;
    // Replacing the menu builder lets the test count how often it runs.
    form->pagePicClips->BuildCreatorMenu = [&] { ++builds; };
    QStandardItemModel images;
    // The creator is the first word of each caption: FIREFOX and firefox give a single entry, and
    // the result is sorted.
    for (const char* caption : {"GIMP 5x5", "FIREFOX 10x10", "firefox 1x1", "UNKNOWN"})
        images.appendRow(new QStandardItem(caption));
    // The stack model replaces the one filled from the folder, so only these captions are read.
    form->pagePicClips->JamFileListImageClips->setModel(&images);
    form->RebuildImageCreators();
    EXPECT_EQ(form->state().ImageCreators, (QStringList{"FIREFOX", "GIMP", "UNKNOWN"}));
    EXPECT_EQ(builds, 1);
    // The view is detached before the stack model is destroyed at the end of the test, so it no
    // longer refers to it.
    form->pagePicClips->JamFileListImageClips->setModel(nullptr);
}

}  // namespace
