/*
 * Tests how clip files are written, replaced, cleaned up and given folders, by watching what
 * reaches the disk. Extern "C" definitions of renameat2, flock and fsync take the place of the C
 * library's; each one may run a hook, then makes the real system call through syscall. The hooks
 * fire only while a test has set the globals watch, cleanedBeforeTheMark or beforeTheExchange.
 * fsync records each sync and can fail a chosen one. flock runs a clean-up of stale part files
 * once, before a writer marks its new file. renameat2 lets a foreign write happen just before two
 * files are exchanged.
 */
#include "common/clipfiles.h"
#include "platform/folders/folders.h"

#include "tests/support/failingwrites.h"
#include "tests/support/filemodes.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <ostream>
#include <utility>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace ClipFiles;

namespace {

// What the writer put on the disk, and when: each sync names the file or folder it
// was asked for and what that folder held at the time. A sync can be made to fail.
struct SyncWatch {
    // One record per fsync call: the resolved path, the file size (-1 when the descriptor is a
    // folder) and the folder listing at that moment.
    struct Sync {
        QString path;
        qint64 size;
        QStringList folderEntries;
    };
    QString folder;
    QList<Sync> syncs;
    int failAt = -1;  // the number of the sync that fails, counted from 0
};

// Stays null outside the tests that set it, so fsync then just syncs.
SyncWatch* watch = nullptr;

// The folder whose clean-up runs once just before a writer there marks its new file.
QString cleanedBeforeTheMark;

// What another program does once just before a writer exchanges two files.
std::function<void()> beforeTheExchange;

}  // namespace

// Stands in for the system's renameat2 in this test program.
extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags)
{
    // std::exchange clears the hook before calling it, so it runs once and a rename made inside it
    // does not run it again.
    if (beforeTheExchange)
        std::exchange(beforeTheExchange, nullptr)();
    return int(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
}

// Stands in for the system's flock in this test program.
extern "C" int flock(int descriptor, int operation)
{
    if (!cleanedBeforeTheMark.isEmpty()) {
        // The clean-up's own marks go through.
        const QString folder = std::exchange(cleanedBeforeTheMark, QString());
        RemoveStalePartFiles(folder);
    }
    return int(::syscall(SYS_flock, descriptor, operation));
}

// Stands in for the system's fsync in this test program.
extern "C" int fsync(int descriptor)
{
    if (watch) {
        // /proc/self/fd links resolve the descriptor to the file or folder being synced.
        const QFileInfo synced(QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(descriptor)));
        watch->syncs.append({synced.absoluteFilePath(), synced.isFile() ? synced.size() : -1,
                             QDir(watch->folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)});
        // syncs.size() - 1 is the number of this sync. The failure sets EIO and skips the real
        // sync, which is why the error texts below end in "Input/output error".
        if (watch->syncs.size() - 1 == watch->failAt) {
            errno = EIO;
            return -1;
        }
    }
    return int(::syscall(SYS_fsync, descriptor));
}

namespace {

QStringList EverythingIn(const QString& folder)
{
    // Hidden and system entries, folders and links are all listed, so nothing a writer leaves
    // behind escapes the check.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class WriteClipFileTest : public ::testing::Test {
protected:
    // Ends with a slash; tests append names to it directly and pass it as the folder.
    QString Folder() const { return dir_.path() + u'/'; }

    QTemporaryDir dir_;
};

TEST_F(WriteClipFileTest, PutsTheWholeContentUnderTheFreeNameAndLeavesNothingElse)
{
    // 300000 bytes is a large content, which is written at once rather than held in a buffer.
    const QByteArray content(300000, 'c');
    const QString path = WriteClipFile(Folder(), content, [] { return QStringLiteral("clip.txt"); });
    EXPECT_EQ(path, Folder() + "clip.txt");
    EXPECT_EQ(readTestFile(path), content);
    EXPECT_EQ(EverythingIn(Folder()), QStringList{"clip.txt"});
}

TEST_F(WriteClipFileTest, NoListOfClipsSeesTheFileBeforeItIsWhole)
{
    // The name is asked for only after the content is in a hidden file, so no clip extension may
    // be visible yet.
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
        // The first name offered gets taken by another writer before the move, so the writer asks
        // a second time and takes ", Copy 1".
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
    // The callback only ever offers the taken name; the writer throws and removes its hidden file.
    EXPECT_THROW(WriteClipFile(Folder(), "new", [] { return QStringLiteral("taken.png"); }), ClipFileError);
    EXPECT_EQ(EverythingIn(Folder()), QStringList{"taken.png"});
    EXPECT_EQ(readTestFile(Folder() + "taken.png"), "old");
}

TEST_F(WriteClipFileTest, AMissingFolderIsTheFileCreationErrorOfTheClip)
{
    try {
        WriteClipFile(Folder() + "missing/", "x", [] { return QStringLiteral("a.txt"); });
        ADD_FAILURE() << "no error";
    } catch (const ClipFileError& error) {
        // The error text has the form: Cannot create file "<folder><name>". <system reason>.
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  "Cannot create file \"" + Folder() + "missing/a.txt\". No such file or directory");
    }
    EXPECT_FALSE(QFileInfo::exists(Folder() + "missing"));
}

TEST_F(WriteClipFileTest, TheWholeContentIsOnTheDiskBeforeItsNameAndTheNameAfterwards)
{
    // The first sync must be the hidden part file with all 5000 bytes while clip.txt is absent;
    // the second is the folder, after the name is there.
    SyncWatch syncs{Folder(), {}, -1};
    watch = &syncs;
    const QString path = WriteClipFile(Folder(), QByteArray(5000, 'c'), [] { return QStringLiteral("clip.txt"); });
    watch = nullptr;
    ASSERT_EQ(syncs.syncs.size(), 2);
    const SyncWatch::Sync& content = syncs.syncs[0];
    EXPECT_TRUE(QFileInfo(content.path).fileName().endsWith(".part")) << content.path.toStdString();
    EXPECT_EQ(content.size, 5000);
    EXPECT_FALSE(content.folderEntries.contains("clip.txt"));
    const SyncWatch::Sync& name = syncs.syncs[1];
    EXPECT_EQ(QDir(name.path), QDir(Folder()));
    EXPECT_EQ(name.folderEntries, QStringList{"clip.txt"});
    EXPECT_EQ(path, Folder() + "clip.txt");
}

TEST_F(WriteClipFileTest, AClipThatCannotBeSyncedIsAnErrorAndLeavesNothing)
{
    // Failing the content sync (0) and the folder sync (1) both end in the same error, and the
    // folder is empty even though at sync 1 the clip was already under its name.
    for (const int failing : {0, 1}) {
        SyncWatch syncs{Folder(), {}, failing};
        watch = &syncs;
        try {
            WriteClipFile(Folder(), "content", [] { return QStringLiteral("clip.txt"); });
            ADD_FAILURE() << "no error at sync " << failing;
        } catch (const ClipFileError& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()),
                      "Cannot create file \"" + Folder() + "clip.txt\". Input/output error");
        }
        watch = nullptr;
        EXPECT_TRUE(EverythingIn(Folder()).isEmpty()) << "sync " << failing;
    }
}

// A write refused by the system, at once or after a part of the content went.
struct RefusedWrite {
    const char* name;
    int error;
    QString reason;
};

void PrintTo(const RefusedWrite& write, std::ostream* out)
{
    *out << write.name;
}

class RefusedWriteTest : public WriteClipFileTest, public ::testing::WithParamInterface<RefusedWrite> {};

TEST_P(RefusedWriteTest, NamesTheSystemsCauseAndLeavesTheOldClipAlone)
{
    const QString old = Folder() + "old.txt";
    ASSERT_TRUE(writeTestFile(old, "old content"));
    // FailingWrites makes writes in the folder fail with the given error, either at once or after
    // part of the content was written.
    for (const bool stopsShortFirst : {false, true}) {
        const FailingWrites refused(Folder(), GetParam().error, stopsShortFirst);
        const std::function<void()> writes[] = {
            [&] { WriteClipFile(Folder(), QByteArray(300000, 'n'), [] { return QStringLiteral("new.txt"); }); },
            [&] { ReplaceClipFile(old, QByteArray(300000, 'n')); }};
        for (const auto& write : writes) {
            try {
                write();
                ADD_FAILURE() << "written, stopping short first: " << stopsShortFirst;
            } catch (const ClipFileError& error) {
                // The full message ends with the reason, and reason() gives the reason alone.
                EXPECT_TRUE(QString::fromUtf8(error.what()).endsWith("\". " + GetParam().reason)) << error.what();
                EXPECT_EQ(error.reason(), GetParam().reason);
            }
        }
    }
    EXPECT_EQ(EverythingIn(Folder()), QStringList{"old.txt"});
    EXPECT_EQ(readTestFile(old), "old content");
}

INSTANTIATE_TEST_SUITE_P(Causes, RefusedWriteTest,
                         ::testing::Values(RefusedWrite{"full disk", ENOSPC, "No space left on device"},
                                           RefusedWrite{"quota", EDQUOT, "Disk quota exceeded"},
                                           RefusedWrite{"read-only", EROFS, "Read-only file system"}));

TEST_F(WriteClipFileTest, NoFolderIsAnErrorNotTheWorkingFolder)
{
    const QString working = QDir::currentPath();
    // The working folder is set to the test folder, so a file written there by mistake would show
    // in the check below.
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    EXPECT_THROW(WriteClipFile(QString(), "x", [] { return QStringLiteral("a.txt"); }), ClipFileError);
    QDir::setCurrent(working);
    EXPECT_TRUE(EverythingIn(Folder()).isEmpty());
}
TEST_F(WriteClipFileTest, AFailingNameLeavesNothingBehind)
{
    // The callback's own exception comes through unchanged, and the hidden file is removed anyway.
    EXPECT_THROW(WriteClipFile(Folder(), "x", []() -> QString { throw std::runtime_error("no name"); }),
                 std::runtime_error);
    EXPECT_TRUE(EverythingIn(Folder()).isEmpty());
}
TEST_F(WriteClipFileTest, ANameThatCannotBeGivenIsAnErrorAndCleansUp)
{
    // This name points into folders that do not exist, so giving it fails and the writer cleans
    // up.
    EXPECT_THROW(WriteClipFile(Folder(), "x", [] { return QStringLiteral("no/such/folder.txt"); }), ClipFileError);
    EXPECT_TRUE(EverythingIn(Folder()).isEmpty());
}
TEST_F(WriteClipFileTest, IsItsOwnersAloneWhateverTheUmask)
{
    // The names come out as decimal: 0.fcl, 18.fcl and 63.fcl, one per mask, and each must end up
    // mode 0600.
    for (const mode_t mask : {0000, 0022, 0077}) {
        const mode_t saved = ::umask(mask);
        const QString path = WriteClipFile(Folder(), "x", [mask] { return QStringLiteral("%1.fcl").arg(mask); });
        ::umask(saved);
        EXPECT_EQ(fileModeOf(path), 0600u) << mask;
    }
}

TEST(RemoveStalePartFiles, RemovesOnlyWhatDeadWritersLeft)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    // Each kept name misses the stale pattern in one way: the leading dot, exactly twelve letters
    // or digits, or the exact lower-case ".part" ending. Only the two names added below match it.
    const QStringList kept{"Ab3dE9xZ12cd.part", ".Ab3dE9xZ12c.part", ".Ab3dE9xZ12cde.part", ".Ab3dE9xZ12c-.part",
                           ".Ab3dE9xZ12cd.part.png", ".Ab3dE9xZ12cd.PART", "clip.txt", ".hidden"};
    for (const QString& name : kept + QStringList{".Ab3dE9xZ12cd.part", ".000000000000.part"})
        ASSERT_TRUE(writeTestFile(folder + name, "x"));
    // Neither a folder nor a link of that name is a writer's file, nor what the link points to.
    ASSERT_TRUE(QDir().mkpath(folder + ".aaaaaaaaaaaa.part"));
    ASSERT_TRUE(QFile::link(folder + "clip.txt", folder + ".bbbbbbbbbbbb.part"));
    // A live writer's file stays.
    QFile writing(folder + ".cccccccccccc.part");
    ASSERT_TRUE(writing.open(QIODevice::WriteOnly));
    // Once its file is marked as being written, the live writer's file stays until it is closed.
    ASSERT_TRUE(platform::markBeingWritten(writing.handle()));

    RemoveStalePartFiles(folder);
    QStringList expected = kept + QStringList{".aaaaaaaaaaaa.part", ".bbbbbbbbbbbb.part", ".cccccccccccc.part"};
    expected.sort();
    QStringList remaining = EverythingIn(folder);
    remaining.sort();
    EXPECT_EQ(remaining, expected);

    writing.close();
    RemoveStalePartFiles(folder);
    EXPECT_FALSE(QFileInfo::exists(folder + ".cccccccccccc.part"));
    EXPECT_EQ(readTestFile(folder + "clip.txt"), "x");
    // A folder that does not exist must not be an error.
    RemoveStalePartFiles(folder + "missing/");

    // No folder is not the working folder.
    ASSERT_TRUE(writeTestFile(folder + ".dddddddddddd.part", "x"));
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    // An empty folder must not mean the working folder, so the .part file there stays.
    RemoveStalePartFiles(QString());
    QDir::setCurrent(working);
    EXPECT_TRUE(QFileInfo::exists(folder + ".dddddddddddd.part"));
}

TEST_F(WriteClipFileTest, AClipIsWrittenAlsoWhenAnotherProgramsCleanUpTakesItsNewFileBeforeTheMark)
{
    // The flock hook removes the writer's new hidden file before the writer marks it, and the clip
    // must still be written whole.
    cleanedBeforeTheMark = Folder();
    const QString path = WriteClipFile(Folder(), "content", [] { return QStringLiteral("clip.txt"); });
    EXPECT_TRUE(cleanedBeforeTheMark.isEmpty());
    EXPECT_EQ(readTestFile(path), "content");
    EXPECT_EQ(EverythingIn(Folder()), QStringList{"clip.txt"});
}

// A clip folder that went with the history is made as the programs make it at their
// start: the history and the kind's folder their owner's alone, whatever the umask.
TEST(MakeClipFolder, MakesAKindsFolderWithTheHistoryForTheirOwnerAlone)
{
    QTemporaryDir dir;
    const QString data = dir.path() + "/data/";
    const mode_t saved = ::umask(0022);
    // Made under umask 022, yet both the history and the kind's folder must be 0700.
    const bool made = MakeClipFolder(data + TextClipsFolder);
    ::umask(saved);
    EXPECT_TRUE(made);
    EXPECT_EQ(fileModeOf(data + HistoryFolder), 0700u);
    EXPECT_EQ(fileModeOf(data + TextClipsFolder), 0700u);
    // A kind's folder without its trailing slash is accepted too.
    EXPECT_TRUE(MakeClipFolder(data + ImageClipsFolder.chopped(1)));
    EXPECT_TRUE(QFileInfo(data + ImageClipsFolder).isDir());

    // No folder where a file stands, and none that is no kind's folder.
    ASSERT_TRUE(writeTestFile(dir.path() + "/other/history", "a file"));
    // A file named history blocks the folder, so this fails.
    EXPECT_FALSE(MakeClipFolder(dir.path() + "/other/" + FileClipsFolder));
    // A path that is no kind's folder is refused before anything is created.
    EXPECT_FALSE(MakeClipFolder(dir.path() + "/elsewhere/clips/"));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/elsewhere"));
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

    // The source has already moved away, so this move fails.
    EXPECT_EQ(platform::moveFileWithoutReplacing(from, dir.filePath("other")), platform::MoveResult::Failed);
}

}  // namespace

namespace {

class ReplaceClipFileTest : public WriteClipFileTest {};

TEST_F(ReplaceClipFileTest, PutsTheNewContentInPlaceAndLeavesNothingElse)
{
    const QString path = Folder() + "clip.txt";
    ASSERT_TRUE(writeTestFile(path, "old content"));
    ReplaceClipFile(path, "new");
    EXPECT_EQ(readTestFile(path), "new");
    EXPECT_EQ(EverythingIn(Folder()), QStringList{"clip.txt"});
}

TEST_F(ReplaceClipFileTest, AClipDeletedMeanwhileIsNotBroughtBack)
{
    const QString path = Folder() + "gone.txt";
    // The missing clip is not created again; the rewrite throws instead.
    EXPECT_THROW(ReplaceClipFile(path, "new"), ClipFileError);
    EXPECT_TRUE(EverythingIn(Folder()).isEmpty());
}

TEST_F(ReplaceClipFileTest, WritesOverTheVersionExpectedAndTellsTheVersionWritten)
{
    const QString path = Folder() + "clip.txt";
    ASSERT_TRUE(writeTestFile(path, "as read"));
    // The version returned is the one the file has once written.
    const platform::FileVersion written = ReplaceClipFile(path, "edited", platform::fileVersion(path));
    EXPECT_EQ(readTestFile(path), "edited");
    EXPECT_EQ(platform::fileVersion(path), written);
    // So is a new clip's.
    platform::FileVersion made;
    // WriteClipFile fills the optional version pointer with the new clip's version.
    const QString other = WriteClipFile(Folder(), "new", [] { return QStringLiteral("other.txt"); }, &made);
    EXPECT_EQ(platform::fileVersion(other), made);
}

// Another program's text is never written over: a rewrite that expects the version
// of the clip it last read leaves the file that another program wrote since, or put
// under the name, as it is, also when that program writes between the rewrite's look
// at the file and its exchange of the two files.
struct ForeignWrite {
    const char* name;
    // Returns whether the foreign write succeeded.
    std::function<bool(const QString& path)> write;
    // When set, the write runs from the renameat2 hook, between the rewrite's check and its
    // exchange.
    bool duringTheExchange;
};

void PrintTo(const ForeignWrite& write, std::ostream* out)
{
    *out << write.name;
}

class ForeignWriteTest : public ReplaceClipFileTest, public ::testing::WithParamInterface<ForeignWrite> {};

TEST_P(ForeignWriteTest, StaysByteForByte)
{
    const QString path = Folder() + "clip.txt";
    ASSERT_TRUE(writeTestFile(path, "as read"));
    const std::optional<platform::FileVersion> read = platform::fileVersion(path);
    ASSERT_TRUE(read);
    const auto write = [&] { ASSERT_TRUE(GetParam().write(path)); };
    if (GetParam().duringTheExchange)
        beforeTheExchange = write;
    else
        write();
    // Must match the text the write lambdas put on the disk.
    const QByteArray foreign = "IMPORTANT TEXT FROM THE OTHER PROGRAM";
    EXPECT_THROW(ReplaceClipFile(path, "edited", read), ClipChangedError);
    // Cleared in case the exchange never ran the hook, so no later test sees it.
    beforeTheExchange = nullptr;
    EXPECT_EQ(readTestFile(path), foreign);
    // Also checks that the rewrite leaves no hidden file behind.
    EXPECT_EQ(EverythingIn(Folder()), QStringList{"clip.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Writes, ForeignWriteTest,
    ::testing::Values(
        ForeignWrite{"InPlace",
                     [](const QString& path) { return writeTestFile(path, "IMPORTANT TEXT FROM THE OTHER PROGRAM"); },
                     false},
        ForeignWrite{"AnotherFileUnderTheName",
                     [](const QString& path) {
                         return QFile::remove(path) && writeTestFile(path, "IMPORTANT TEXT FROM THE OTHER PROGRAM");
                     },
                     false},
        ForeignWrite{"InPlaceWhileTheFilesAreExchanged",
                     [](const QString& path) { return writeTestFile(path, "IMPORTANT TEXT FROM THE OTHER PROGRAM"); },
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

// Files of this process can grow no further while it lives, as on a full disk.
class NoRoomForMore {
public:
    NoRoomForMore()
    {
        // With the limit at 0, writes that would grow a file fail. SIGXFSZ is ignored so that such
        // a write returns an error instead of ending the process.
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        struct rlimit none = previous_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoRoomForMore()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }

private:
    struct rlimit previous_{};
    void (*previousSignal_)(int) = nullptr;
};

TEST_F(ReplaceClipFileTest, AWriteThatFailsKeepsTheOldClipAndLeavesNoHiddenFile)
{
    const QString path = Folder() + "clip.txt";
    ASSERT_TRUE(writeTestFile(path, "old content"));
    // Small contents wait in a buffer until they are flushed, large ones are written at once.
    for (const QByteArray& content : {QByteArray("new"), QByteArray(300000, 'n')}) {
        {
            const NoRoomForMore full;
            EXPECT_THROW(ReplaceClipFile(path, content), ClipFileError) << content.size();
            EXPECT_THROW(WriteClipFile(Folder(), content, [] { return QStringLiteral("other.txt"); }), ClipFileError)
                << content.size();
        }
        // Checked after the limit is lifted at the end of the block.
        EXPECT_EQ(readTestFile(path), "old content");
        EXPECT_EQ(EverythingIn(Folder()), QStringList{"clip.txt"}) << content.size();
    }
}

}  // namespace
