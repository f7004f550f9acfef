// Who counts as one of our programs' partners: the rule, and the readers of /proc
// it rests on.
#include "platform/processes/partners.h"

#include "tests/support/testfiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using platform::PartnerScope;
using platform::ProcessIdentity;

TEST(Partners, DisplaysAreComparedWithoutTheirScreenNumber)
{
    // Normalising trims blanks, drops the screen number after the dot, drops the unix host and
    // lowers the host's case. An empty string or one with no colon passes through unchanged.
    const struct {
        const char* display;
        const char* normalised;
    } cases[] = {
        {":1", ":1"},
        {":1.0", ":1"},
        {"unix:1.0", ":1"},
        {" :12.3 ", ":12"},
        {"LocalHost:10.2", "localhost:10"},
        {"localhost:10", "localhost:10"},
        {"", ""},
        {"nocolon", "nocolon"},
    };
    for (const auto& example : cases)
        EXPECT_EQ(platform::normalisedDisplay(example.display), example.normalised) << example.display;
    // Only what follows the dot is dropped, so display 1 and display 10 stay distinct.
    EXPECT_NE(platform::normalisedDisplay(":1"), platform::normalisedDisplay(":10"));
}

TEST(Partners, OnlyALiveProcessOfTheSameUserDisplayAndFolderIsAPartner)
{
    // The scope is a user, a display and a program folder.
    const PartnerScope scope{1000, ":1", "/opt/vostrel"};
    const ProcessIdentity partner{1000, ":1", "/opt/vostrel", true};
    const struct {
        const char* what;
        ProcessIdentity process;
        bool isPartner;
    } cases[] = {
        {"the same user, display and folder", partner, true},
        {"another user", {1001, ":1", "/opt/vostrel", true}, false},
        {"another display", {1000, ":2", "/opt/vostrel", true}, false},
        {"no display", {1000, "", "/opt/vostrel", true}, false},
        {"another folder", {1000, ":1", "/home/me/vostrel", true}, false},
        {"a folder inside ours", {1000, ":1", "/opt/vostrel/bin", true}, false},
        {"a zombie", {1000, ":1", "/opt/vostrel", false}, false},
    };
    // A folder inside ours does not match, so folders are compared as equal paths, not by prefix.
    // A process with no display never matches.
    for (const auto& example : cases)
        EXPECT_EQ(platform::isPartner(example.process, scope), example.isPartner) << example.what;
}

TEST(Partners, AScopeIsKeyedByAllThreeParts)
{
    const PartnerScope scope{1000, ":1", "/opt/vostrel"};
    EXPECT_EQ(scope.key(), (PartnerScope{1000, ":1", "/opt/vostrel"}).key());
    // The key has a fixed size of 12 for this scope, and differs when any one of the three parts
    // changes.
    EXPECT_EQ(scope.key().size(), 12);
    EXPECT_NE(scope.key(), (PartnerScope{1001, ":1", "/opt/vostrel"}).key());
    EXPECT_NE(scope.key(), (PartnerScope{1000, ":2", "/opt/vostrel"}).key());
    EXPECT_NE(scope.key(), (PartnerScope{1000, ":1", "/opt/vostrel2"}).key());
}

TEST(Partners, AScopeOfAFolderTakesItsCanonicalPathAndTheNormalisedDisplay)
{
    QTemporaryDir folder;
    QTemporaryDir links;
    const QString link = links.filePath("link");
    ASSERT_TRUE(QFile::link(folder.path(), link));
    // of() resolves the link and the trailing slash to the canonical folder, normalises the
    // display and takes the calling process's user.
    const PartnerScope scope = PartnerScope::of(link + "/", ":5.0");
    EXPECT_EQ(scope, (PartnerScope{::getuid(), ":5", QFileInfo(folder.path()).canonicalFilePath()}));
}

TEST(ProcessFiles, TheRealUserIsTheFirstNumberOfTheUidLine)
{
    const struct {
        QByteArray status;
        std::optional<unsigned int> user;
    } cases[] = {
        {"Name:\tOrbek\nState:\tS (sleeping)\nUid:\t1000\t1001\t1001\t1001\nGid:\t5\n", 1000u},
        {"Uid:\t0\t0\t0\t0", 0u},
        {"Name:\tOrbek\nGid:\t5\n", std::nullopt},
        {"Uid:\t\n", std::nullopt},
        {"Uid:\tabc\t1\n", std::nullopt},
        {"Ui", std::nullopt},
        {"", std::nullopt},
    };
    // The user is the first number after Uid:. A missing line, an empty or non-numeric field, or a
    // cut-off text gives none.
    for (const auto& example : cases)
        EXPECT_EQ(platform::realUserFromStatus(example.status), example.user) << example.status.constData();
}

TEST(ProcessFiles, TheDisplayIsTheFirstDisplayEntryOfTheEnvironment)
{
    using namespace Qt::StringLiterals;
    const struct {
        QByteArray environment;
        const char* display;
    } cases[] = {
        {"HOME=/root\0DISPLAY=:3.0\0PATH=/bin\0"_ba, ":3"},
        {"DISPLAY=:3\0DISPLAY=:4\0"_ba, ":3"},
        {"HOME=/root\0PATH=/bin\0"_ba, ""},
        {"DISPLAY\0XDISPLAY=:1\0"_ba, ""},
        {"PATH=/bin\0DISPLAY=:7"_ba, ":7"},
        {"PATH=/bin\0DISP"_ba, ""},
        {"DISPLAY=\0"_ba, ""},
        {""_ba, ""},
    };
    // Entries are separated by NUL bytes. Only an entry starting with DISPLAY= counts, and the
    // first one wins. The last entry is read even without a closing NUL. The value comes back
    // normalised, so :3.0 gives :3.
    for (const auto& example : cases)
        EXPECT_EQ(platform::displayFromEnvironment(example.environment), example.display)
            << example.environment.toHex().constData();
}

TEST(ProcessFiles, TheStateFollowsTheLastParenthesisOfTheCommand)
{
    const struct {
        QByteArray stat;
        std::optional<char> state;
    } cases[] = {
        {"4242 (Orbek) S 1 4242 4242 0 -1", 'S'},
        {"4242 (a) b) (c) Z 1 4242", 'Z'},
        {"4242 (Orbek) R", 'R'},
        {"4242 (Orbek)", std::nullopt},
        {"4242 (Orbek) ", std::nullopt},
        {"4242 (Orb", std::nullopt},
        {"", std::nullopt},
    };
    // The command in parentheses may itself contain parentheses, so the state is the character
    // after the last closing parenthesis and a space. Nothing after it gives none.
    for (const auto& example : cases)
        EXPECT_EQ(platform::stateFromStat(example.stat), example.state) << example.stat.constData();
}

// A folder standing for /proc: process folders with a link to their program file
// and the files a partner test reads.
class FakeProcesses : public ::testing::Test {
protected:
    struct Process {
        QString program;  // the program file the "exe" link points at; none when empty
        // By default a process folder describes a live process of this user on display :9,
        // matching scope().
        QByteArray status = "Name:\tx\nUid:\t" + QByteArray::number(::getuid()) + "\t0\t0\t0\n";
        QByteArray stat = "1 (x) S 1";
        // The length 13 keeps the closing NUL, which a plain C string would cut off.
        QByteArray environment = QByteArray("DISPLAY=:9.0\0", 13);
    };

    void SetUp() override
    {
        // Two programs share the folder ours; a third has the same name as one of them but lives
        // in another folder.
        ASSERT_TRUE(writeTestProgram(programs.filePath("ours/Orbek"), "#!/bin/sh\n"));
        ASSERT_TRUE(writeTestProgram(programs.filePath("ours/other-program"), "#!/bin/sh\n"));
        ASSERT_TRUE(writeTestProgram(programs.filePath("elsewhere/Orbek"), "#!/bin/sh\n"));
    }

    // Writes the process's folder; a file whose content is null is left out.
    QString add(const QString& pid, const Process& process)
    {
        const QString folder = root.filePath(pid);
        QDir().mkpath(folder);
        // A process with an empty program gets no exe link.
        if (!process.program.isEmpty())
            QFile::link(process.program, folder + "/exe");
        if (!process.status.isNull())
            writeTestFile(folder + "/status", process.status);
        if (!process.stat.isNull())
            writeTestFile(folder + "/stat", process.stat);
        if (!process.environment.isNull())
            writeTestFile(folder + "/environ", process.environment);
        return folder;
    }

    // Canonical, as PartnerScope::of gives it, so it can equal the folder read through the exe
    // link.
    PartnerScope scope() const { return {::getuid(), ":9", QFileInfo(programs.filePath("ours")).canonicalFilePath()}; }
    QString ours() const { return programs.filePath("ours/Orbek"); }

    QTemporaryDir programs;
    QTemporaryDir root;
};

TEST_F(FakeProcesses, AWholeProcessFolderGivesItsIdentityAndAnyMissingPartGivesNone)
{
    const ProcessIdentity expected{::getuid(), ":9", scope().programFolder, true};
    // With every file in place, the identity carries this user, display :9 and the folder of the
    // linked program.
    EXPECT_EQ(platform::readProcessIdentity(add("1", {ours()})), expected);

    Process noLink{};
    Process noStatus{ours()};
    noStatus.status = QByteArray();
    Process noStat{ours()};
    noStat.stat = QByteArray();
    Process noEnvironment{ours()};
    noEnvironment.environment = QByteArray();
    Process truncatedStat{ours()};
    truncatedStat.stat = "1 (Orb";
    Process statusWithoutUser{ours()};
    statusWithoutUser.status = "Name:\tOrbek\n";
    const struct {
        const char* what;
        Process process;
    } cases[] = {
        {"no program link", noLink},
        {"no status", noStatus},
        {"no stat", noStat},
        {"no environment", noEnvironment},
        {"a truncated stat", truncatedStat},
        {"a status without its user", statusWithoutUser},
    };
    // Each case gets a process folder of its own, so no case reads another's files.
    int pid = 10;
    for (const auto& example : cases)
        EXPECT_EQ(platform::readProcessIdentity(add(QString::number(pid++), example.process)), std::nullopt)
            << example.what;
}

TEST_F(FakeProcesses, OnlyAPartnersProcessOfOurProgramsIsAPartnerAndRunsAProgramOfItsName)
{
    Process zombie{ours()};
    zombie.stat = "3 (Orbek) Z 1";
    Process otherDisplay{ours()};
    otherDisplay.environment = QByteArray("DISPLAY=:8\0", 11);
    Process otherUser{ours()};
    otherUser.status = "Uid:\t" + QByteArray::number(::getuid() + 1) + "\t0\t0\t0\n";
    Process unreadable{ours()};
    unreadable.environment = QByteArray();

    const struct {
        const char* what;
        Process process;
        const char* pid;
        bool running;
    } cases[] = {
        {"a partner", {ours()}, "1", true},
        {"a zombie", zombie, "2", false},
        {"on another display", otherDisplay, "3", false},
        {"of another user", otherUser, "4", false},
        {"from another folder", {programs.filePath("elsewhere/Orbek")}, "5", false},
        {"with an unreadable environment", unreadable, "6", false},
        {"in a folder that is no process's", {ours()}, "self", false},
        // A program folder may hold other programs too: they are no partners.
        {"of another program of our folder", {programs.filePath("ours/other-program")}, "7", false},
    };
    // The list spells the program name in another letter case than its file, and the case of the
    // expected partner passes, so names are compared regardless of case.
    const QStringList ourPrograms = {"Vostrel", "orbek", "pelk"};
    for (const auto& example : cases) {
        const QString folder = add(example.pid, example.process);
        // toLongLong gives 0 for self, so that case's folder is never the one looked up.
        EXPECT_EQ(platform::isPartnerProcess(QString(example.pid).toLongLong(), ourPrograms, scope(), root.path()),
                  example.running)
            << example.what;
        // partnerRunning takes the program name asked for, not the list above. other-program is
        // found only while its own process is in place.
        EXPECT_EQ(platform::partnerRunning("other-program", scope(), root.path()),
                  QString(example.what) == "of another program of our folder")
            << example.what;
        // The name is found regardless of letter case, and only for a process that is a partner.
        EXPECT_EQ(platform::partnerRunning("ORBEK", scope(), root.path()), example.running) << example.what;
        // No process runs the program named pelk in any case.
        EXPECT_FALSE(platform::partnerRunning("pelk", scope(), root.path())) << example.what;
        // The folder is removed after each case, so one fake process at most exists under root at
        // a time.
        QDir(folder).removeRecursively();
    }
}

TEST(Partners, ThisProcessIsItsOwnPartner)
{
    // Reads the real process folder of the running test, not a fake one.
    const auto self = platform::readProcessIdentity("/proc/self");
    ASSERT_TRUE(self.has_value());
    EXPECT_EQ(self->user, ::getuid());
    EXPECT_EQ(self->programFolder, QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath());
    EXPECT_TRUE(self->alive);
    // The scope from PartnerScope::ours() takes in the running test process itself.
    EXPECT_TRUE(platform::isPartner(*self, PartnerScope::ours()));
}

}  // namespace
