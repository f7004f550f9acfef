/*
 * Tests the shared helpers of VostrelCommon and ClipFileText one behaviour at a time. Several
 * helpers leave their results in process-wide globals, such as TotalFileCount, TotalSize,
 * SizeText, Summary and IniFileName, and later calls read them: FilesClipName builds its name from
 * the statistics. So tests either set those globals directly or fill them through
 * FileListStatistics before reading. Whatever a test changes for the whole process (the default
 * QLocale, HOME, XDG_CONFIG_HOME, DISPLAY, the terminating flag) it puts back afterwards.
 */
#include "common/clipfiletext.h"
#include "common/vostrelcommon.h"

#include "platform/app/terminating.h"
#include "platform/processes/processes.h"

#include "tests/support/testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

using namespace VostrelCommon;

namespace {

struct SizeCase {
    qint64 bytes;
    const char* text;
};

void PrintTo(const SizeCase& c, std::ostream* out)
{
    *out << c.bytes;
}

// Pins US English so the expected texts use a decimal point; the system locale comes back after
// each case.
class FormatSizeTest : public ::testing::TestWithParam<SizeCase> {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_P(FormatSizeTest, FollowsTheTable)
{
    EXPECT_EQ(FormatSize(GetParam().bytes), QString::fromLatin1(GetParam().text));
}

// Units step by 1024, at most three digits show, and a unit is left once the rounded figure would
// reach 1000. Traced: 999 stays bytes; 1000/1024 = 0.977 gives 0.98 KB; 10234/1024 = 9.994 gives
// 9.99 KB, but 10235/1024 = 9.995 rounds to 10.0 KB. 1023488/1024 = 999.5 would round to 1000 KB,
// so it becomes 0.98 MB. The qint64 extremes, about 2^63 bytes over 2^60, show as 8.00 EB with
// their sign.
INSTANTIATE_TEST_SUITE_P(
    Bounds, FormatSizeTest,
    ::testing::Values(SizeCase{0, "0 B"}, SizeCase{999, "999 B"}, SizeCase{1000, "0.98 KB"},
                      SizeCase{10234, "9.99 KB"}, SizeCase{10235, "10.0 KB"}, SizeCase{102348, "99.9 KB"},
                      SizeCase{102349, "100 KB"}, SizeCase{1023487, "999 KB"}, SizeCase{1023488, "0.98 MB"},
                      SizeCase{10480517, "9.99 MB"}, SizeCase{10480518, "10.0 MB"},
                      SizeCase{1048051711, "999 MB"}, SizeCase{1048051712, "0.98 GB"},
                      SizeCase{1073204953087, "999 GB"}, SizeCase{1073204953088, "0.98 TB"},
                      SizeCase{1125336956889202687, "999 PB"}, SizeCase{1125336956889202688, "0.98 EB"},
                      SizeCase{-5000, "-4.88 KB"}, SizeCase{-999, "-999 B"},
                      SizeCase{std::numeric_limits<qint64>::max(), "8.00 EB"},
                      SizeCase{std::numeric_limits<qint64>::min(), "-8.00 EB"}));

TEST(FormatSize, UsesTheLocalesSeparators)
{
    // The German locale writes a decimal comma; the system locale is restored at the end for the
    // tests after this one.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatSize(1000), "0,98 KB");
    QLocale::setDefault(QLocale::system());
}

// Builds one.txt of 5 bytes and folder/sub holding a, b and .hidden of 1, 2 and 3 bytes, so every
// sum below can be traced.
class FileListStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(writeTestFile(dir_.filePath("one.txt"), "12345"));
        ASSERT_TRUE(writeTestFile(dir_.filePath("folder/sub/a"), "a"));
        ASSERT_TRUE(writeTestFile(dir_.filePath("folder/sub/b"), "bb"));
        ASSERT_TRUE(writeTestFile(dir_.filePath("folder/sub/.hidden"), "ccc"));
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    QTemporaryDir dir_;
};

TEST_F(FileListStatisticsTest, EmptyList)
{
    // The count passed in starts at -1 to show that an empty list overwrites it rather than
    // leaving it alone.
    qint32 count = -1;
    FileListStatistics({}, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(TotalFileCount, 0);
    EXPECT_EQ(TotalSize, 0);
    EXPECT_EQ(SizeText, "0 B");
    EXPECT_EQ(Summary, "0 Items (0 Folders, 0 Files)");
}

// The hidden file counts too: 3 files of 1 + 2 + 3 = 6 bytes, while the summary counts only the
// one listed folder as an item.
TEST_F(FileListStatisticsTest, FolderCountsItsFilesAtAnyDepth)
{
    qint32 count = 0;
    FileListStatistics({dir_.filePath("folder")}, count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(TotalSize, 6);
    EXPECT_EQ(Summary, "1 Items (1 Folders, 0 Files)");
}

// A missing path is still an item in the summary but adds no file, and one.txt listed twice counts
// twice: 2 files of 5 + 5 = 10 bytes.
TEST_F(FileListStatisticsTest, MissingAndTwiceListedPaths)
{
    qint32 count = 0;
    FileListStatistics({dir_.filePath("one.txt"), dir_.filePath("missing"), dir_.filePath("one.txt")}, count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(TotalSize, 10);
    EXPECT_EQ(SizeText, "10 B");
    EXPECT_EQ(Summary, "3 Items (0 Folders, 2 Files)");
}

TEST_F(FileListStatisticsTest, LinkLoopsAreNotFollowed)
{
    // The link points from inside folder back at folder itself; the count stays at the three real
    // files.
    ASSERT_TRUE(QFile::link(dir_.filePath("folder"), dir_.filePath("folder/sub/loop")));
    qint32 count = 0;
    FileListStatistics({dir_.filePath("folder")}, count);
    EXPECT_EQ(count, 3);
}

// The name is Summary, file count, total size and an 8-character tail joined by dashes: with empty
// statistics that is "-0-0-" plus 8, 13 characters.
TEST(FilesClipName, BeforeAnyStatistics)
{
    Summary.clear();
    TotalFileCount = 0;
    TotalSize = 0;
    const QString name = FilesClipName();
    EXPECT_TRUE(name.startsWith("-0-0-")) << name.toStdString();
    EXPECT_EQ(name.size(), 13);
}

TEST(FilesClipName, AfterStatistics)
{
    Summary = "3 Items (1 Folders, 2 Files)";
    TotalFileCount = 57;
    TotalSize = 12345678901;
    const QString name = FilesClipName();
    EXPECT_TRUE(name.startsWith("3 Items (1 Folders, 2 Files)-57-12345678901-"));
    // The summary holds no dash, so section 3 is exactly the tail after the third dash.
    EXPECT_EQ(name.section('-', 3).size(), 8);
}

TEST(RandomString, DrawsFromTheAlphabetAndNeverRepeatsQuickly)
{
    // A length of zero or less gives an empty string and a one-letter alphabet repeats its letter;
    // 1000 draws of 8 letters must all differ and use only the alphabet.
    EXPECT_EQ(RandomString(0, RandomAlphabet), "");
    EXPECT_EQ(RandomString(-3, RandomAlphabet), "");
    EXPECT_EQ(RandomString(5, "x"), "xxxxx");
    QSet<QString> seen;
    for (int i = 0; i < 1000; ++i) {
        const QString value = RandomString(8, RandomAlphabet);
        for (const QChar c : value)
            EXPECT_TRUE(RandomAlphabet.contains(c));
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 1000);
}

TEST(DataDir, MarkerFileMovesTheDataToTheDocuments)
{
    // A home of the test's own whose documents folder has a name of the user's choice.
    QTemporaryDir home;
    // user-dirs.dirs names the documents folder relative to $HOME, so DataDir has to expand it
    // against the test's own home.
    ASSERT_TRUE(writeTestFile(home.filePath(".config/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/My Papers\"\n"));
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(".config").toLocal8Bit());

    QTemporaryDir program;
    const QString folder = program.path() + '/';
    EXPECT_EQ(DataDir(folder), folder);
    ASSERT_TRUE(writeTestFile(folder + InstalledMarkerFileName, ""));
    const QString data = DataDir(folder);
    EXPECT_EQ(data, home.path() + "/My Papers/Vostrel/");
    // Only a name: nothing is created.
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/My Papers"));

    qputenv("HOME", savedHome);
    qputenv("XDG_CONFIG_HOME", savedConfig);
    // qgetenv gives an empty value for an unset variable, so one that was unset before is removed
    // again rather than left set and empty.
    if (savedConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
}

// IniPath also stores its result in the global IniFileName, which other code reads as the settings
// file.
TEST(IniPath, NamesTheSettingsFileAndRemembersIt)
{
    EXPECT_EQ(IniPath("/data/"), "/data/Vostrel.ini");
    EXPECT_EQ(IniFileName, "/data/Vostrel.ini");
}

TEST(ExeDir, IsTheProgramFolderWithSlash)
{
    EXPECT_EQ(ExeDir(), QCoreApplication::applicationDirPath() + '/');
}

TEST(FileVersionText, ReadsTheEmbeddedVersion)
{
    // A blank name asks for this program's own version, four dotted numbers; a file without an
    // embedded version, such as /bin/sh, and a missing file both give V. Error.
    const QString own = FileVersionText("  ");
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(own).hasMatch()) << own.toStdString();
    EXPECT_EQ(FileVersionText(QCoreApplication::applicationFilePath()), own);
    EXPECT_EQ(FileVersionText("/bin/sh"), "V. Error");
    EXPECT_EQ(FileVersionText("/no/such/file"), "V. Error");
}

TEST(FileSize64, SizesAndMissingEntries)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeTestFile(dir.filePath("f"), QByteArray(1234, 'x')));
    EXPECT_EQ(FileSize64(dir.filePath("f")), 1234);
    EXPECT_EQ(FileSize64(dir.filePath("missing")), -1);
    EXPECT_EQ(FileSize64(dir.path()), 0);
}

TEST(ReadMatchingLines, TestsEveryLineUpToTheMaximum)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("clip.txt");
    ASSERT_TRUE(writeTestFile(path, "\xEF\xBB\xBF{A}first\r\nno marker\r\n{B}caf\xE9\n{A}{B}fourth\r{A}fifth\r\n"));
    QList<QByteArray> lines{"stale"};
    ReadMatchingLines(path, lines, 4, {"{A}", "{B}"});
    EXPECT_EQ(lines, (QList<QByteArray>{"\xEF\xBB\xBF{A}first", "{B}caf\xE9", "{A}{B}fourth"}));
}

TEST(ReadMatchingLines, UnreadableFileThrows)
{
    QList<QByteArray> lines;
    EXPECT_THROW(ReadMatchingLines("/no/such/file", lines, 4, {"x"}), FileIoError);
    // Neither waited for nor read without end.
    QTemporaryDir dir;
    // The helper must return both paths, or the loop below would check fewer files than it names.
    const QStringList odd = makeOddTestFiles(dir.path(), "waiting.txt", "endless.txt");
    ASSERT_EQ(odd.size(), 2);
    for (const QString& path : odd)
        EXPECT_THROW(ReadMatchingLines(path, lines, 4, {"x"}), FileIoError);
}

// A sleeping program of a name of its own (so that programs of tests running at the
// same time do not count), in this test program's folder and in another one.
class IsProcessRunningProbe : public ::testing::Test {
protected:
    // Copies /bin/sleep under the probe name into this program's folder and into another one, and
    // gives this process the display :4242.0 that the children are compared with.
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy("/bin/sleep", ours));
        ASSERT_TRUE(QFile::copy("/bin/sleep", elsewhere.filePath(name)));
        savedDisplay = qgetenv("DISPLAY");
        qputenv("DISPLAY", ":4242.0");
    }
    void TearDown() override
    {
        qputenv("DISPLAY", savedDisplay);
        QFile::remove(ours);
    }

    const QString name = QString("VOSTRELPROBE%1").arg(QCoreApplication::applicationPid());
    const QString ours = QCoreApplication::applicationDirPath() + "/" + name;
    QTemporaryDir elsewhere;
    QByteArray savedDisplay;
};

TEST_F(IsProcessRunningProbe, CountsOnlyLiveProgramsOfThisUserDisplayAndFolderInAnyLetterCase)
{
    const struct {
        const char* what;
        QString program;
        QString display;
        bool running;
    } cases[] = {
        {"ours, on our display written another way", ours, ":4242", true},
        {"ours, on another display", ours, ":4243", false},
        {"ours, without a display", ours, QString(), false},
        {"from another folder, on our display", elsewhere.filePath(name), ":4242.0", false},
    };
    for (const auto& example : cases) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The inherited DISPLAY is removed first so that the case without a display really has
        // none.
        environment.remove("DISPLAY");
        if (!example.display.isNull())
            environment.insert("DISPLAY", example.display);
        child.setProcessEnvironment(environment);
        child.start(example.program, {"30"});
        ASSERT_TRUE(child.waitForStarted()) << example.what;
        // The name matches in any letter case, with or without .exe, but not by prefix: a name one
        // digit short never finds the child.
        EXPECT_EQ(IsProcessRunning(QString("VostrelProbe%1.exe").arg(QCoreApplication::applicationPid())),
                  example.running)
            << example.what;
        EXPECT_EQ(IsProcessRunning(name.toLower()), example.running) << example.what;
        EXPECT_FALSE(IsProcessRunning(name.chopped(1) + ".exe")) << example.what;
        child.kill();
        child.waitForFinished();
        EXPECT_FALSE(IsProcessRunning(name + ".exe")) << example.what;
    }
}

TEST_F(IsProcessRunningProbe, AnEndedProgramNotYetReapedDoesNotRun)
{
    // Not through QProcess, which reaps its children at once.
    const QByteArray program = QFile::encodeName(ours);
    // The child gets only this environment; its display :4242 counts as the same display as
    // :4242.0.
    char display[] = "DISPLAY=:4242";
    char* const environment[] = {display, nullptr};
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Should execle fail, the child ends with 127 instead of running on as a copy of the test.
    if (child == 0) {
        ::execle(program.constData(), program.constData(), "30", static_cast<char*>(nullptr), environment);
        ::_exit(127);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return IsProcessRunning(name); }, 10000));
    ::kill(child, SIGKILL);
    const QString stat = QString("/proc/%1/stat").arg(child);
    // In /proc/<pid>/stat the state follows the closing parenthesis of the name, so ") Z " marks a
    // killed child not yet reaped; such a zombie must not count as running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return readTestFile(stat).contains(") Z "); }, 10000)) << "a zombie";
    EXPECT_FALSE(IsProcessRunning(name));
    ::waitpid(child, nullptr, 0);
}

TEST(Delay, ZeroReturnsAtOnceWithoutRunningEvents)
{
    // Delay of zero or less must return without handling events, so the zero-time timer stays
    // pending; processEvents then runs it while ran still exists, and not during a later test.
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    Delay(0);
    Delay(-5);
    EXPECT_FALSE(ran);
    QCoreApplication::processEvents();
}

TEST(Delay, KeepsEventsFlowingForTheWholeWait)
{
    bool ran = false;
    QTimer::singleShot(20, [&] { ran = true; });
    QElapsedTimer clock;
    clock.start();
    Delay(150);
    EXPECT_TRUE(ran);
    EXPECT_GE(clock.elapsed(), 140);
}

TEST(Delay, EndsEarlyWhenTheProgramTerminates)
{
    // The flag is set from a timer while Delay waits, so Delay must be handling events to see it;
    // it is cleared again before the check so that later tests are not cut short.
    QTimer::singleShot(50, [] { platform::setTerminating(true); });
    QElapsedTimer clock;
    clock.start();
    Delay(5000);
    platform::setTerminating(false);
    EXPECT_LT(clock.elapsed(), 2000);
}

}  // namespace

TEST(TrimBlanksAndControls, TakesBlanksAndControlCharactersOffBothEndsOnly)
{
    // Tab, \x01, \r\n and \x1f go from both ends, while controls inside stay; the no-break space
    // is not taken as a blank here.
    EXPECT_EQ(ClipFileText::TrimBlanksAndControls(QString::fromUtf8(" \t\x01-files -hide\r\n\x1f ")), "-files -hide");
    EXPECT_EQ(ClipFileText::TrimBlanksAndControls(QStringLiteral("a \x01 b")), "a \x01 b");
    EXPECT_EQ(ClipFileText::TrimBlanksAndControls(QString::fromUtf8("\xc2\xa0name\xc2\xa0")), QString::fromUtf8("\xc2\xa0name\xc2\xa0"));
    EXPECT_EQ(ClipFileText::TrimBlanksAndControls(QStringLiteral(" \r\n")), "");
}

namespace {

// What the user is told when the desktop's opener did not open a file or an address:
// no program for its kind only when the opener says it found none or is not there;
// else the opener and how it failed.
TEST(DesktopOpenerMessages, NameTheMissingProgramOnlyWhenTheOpenerFoundNone)
{
    // The kind in the message comes from the file's extension and the address's scheme, in
    // capitals: TXT and HTTPS.
    const QString file = "/run/x/{A}.txt";
    const QString address = "https://example.com/a";
    const QString fileStart = "Cannot open the file: " + file + ".\r\n\r\n";
    const QString addressStart = "Cannot open the address: " + address + ".\r\n\r\n";
    // With the second field of OpenerFailure true, the exit code makes no difference and the
    // missing program is named. Otherwise an error text, an exit code, or -1 without a text each
    // give their own opener message.
    const struct {
        const char* what;
        platform::OpenerFailure failure;
        QString why;        // after the file's start
        QString addressWhy;  // after the address's start
    } cases[] = {
        {"no program found", {"xdg-open", true, 3, {}}, "No program to show TXT files is set up.",
         "No program to open HTTPS addresses is set up."},
        {"no opener", {"xdg-open", true, -1, {}}, "No program to show TXT files is set up.",
         "No program to open HTTPS addresses is set up."},
        {"its program failed", {"xdg-open", false, 1, {}}, "The desktop's opener xdg-open ended with exit code 1.",
         "The desktop's opener xdg-open ended with exit code 1."},
        {"it crashed", {"xdg-open", false, -1, {}}, "The desktop's opener xdg-open did not end normally.",
         "The desktop's opener xdg-open did not end normally."},
        {"it cannot start", {"xdg-open", false, -1, "Permission denied"},
         "The desktop's opener xdg-open could not be started: Permission denied.",
         "The desktop's opener xdg-open could not be started: Permission denied."},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(FileNotOpenedText(file, example.failure), fileStart + example.why) << example.what;
        EXPECT_EQ(AddressNotOpenedText(address, example.failure), addressStart + example.addressWhy) << example.what;
    }
}

// One of our programs that cannot start, or ends with an error at once, is heard with
// why; one that starts, or ends well, is not.
TEST(StartOurProgram, TellsWhyAProgramCannotStartOrEndsWithAnErrorAtOnce)
{
    QTemporaryDir folder;
    const QString notExecutable = folder.filePath("plain");
    // Written without execute permission, so starting it fails with Permission denied.
    ASSERT_TRUE(writeTestFile(notExecutable, "#!/bin/sh\n"));
    const QString failing = folder.filePath("failing");
    ASSERT_TRUE(writeTestProgram(failing, "#!/bin/sh\nexit 2\n"));
    const QString crashing = folder.filePath("crashing");
    // The script kills itself with SIGKILL, so it ends without an exit code.
    ASSERT_TRUE(writeTestProgram(crashing, "#!/bin/sh\nkill -KILL $$\n"));
    const QString fine = folder.filePath("fine");
    ASSERT_TRUE(writeTestProgram(fine, "#!/bin/sh\nexit 0\n"));
    const struct {
        QString program;
        std::optional<QString> why;
    } cases[] = {
        {folder.filePath("missing"), "No such file or directory"},
        {notExecutable, "Permission denied"},
        {failing, "It ended at once with exit code 2."},
        {crashing, "It ended at once without an exit code."},
        {fine, std::nullopt},
    };
    for (const auto& example : cases) {
        std::optional<QString> heard;
        StartOurProgram(example.program, {}, [&heard](const QString& why) { heard = why; });
        // A failure is waited for up to ten seconds; a good start gives no callback at all, so
        // half a second without one has to do.
        if (example.why) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return heard.has_value(); }, 10000)) << example.program.toStdString();
        } else {
            QTest::qWait(500);
        }
        EXPECT_EQ(heard, example.why) << example.program.toStdString();
    }
}

}  // namespace
