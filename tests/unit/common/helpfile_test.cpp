// The help commands open the user guide with the desktop's opener, xdg-open; a guide
// that is missing, a desktop with no program to show it, or an opener that fails, is
// reported.
#include "common/helpfile.h"
#include "platform/dialogs/dialogs.h"
#include "tests/support/testfiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class HelpFileOpening : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(writeTestFile(guide, "<html></html>"));
        savedPath = qgetenv("PATH");
    }
    void TearDown() override { qputenv("PATH", savedPath); }

    // The only programs found are those in the folder.
    void findProgramsIn(const QTemporaryDir& tools) { qputenv("PATH", QFile::encodeName(tools.path())); }

    QTemporaryDir folder;
    const QString guide = folder.filePath("Vostrel.html");
    QByteArray savedPath;
    platform::ScriptedDialogs dialogs;
};

TEST_F(HelpFileOpening, TheOpenerGetsTheGuideAndADesktopWithoutAProgramForItIsToldOf)
{
    const QString noProgram = "Cannot open the file: " + guide + ".\r\n\r\nNo program to show HTML files is set up.";

    // An opener that shows it.
    QTemporaryDir showing;
    const QString record = showing.filePath("opened");
    ASSERT_TRUE(writeTestProgram(showing.filePath("xdg-open"),
                                 "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(record) + "'\n"));
    findProgramsIn(showing);
    OpenHelpFile(guide);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !readTestFile(record).isEmpty(); }, 10000));
    EXPECT_EQ(readTestFile(record), "file://" + QFile::encodeName(guide) + "\n");

    // One that finds no program for HTML files, as xdg-open answers then.
    QTemporaryDir failing;
    ASSERT_TRUE(writeTestProgram(failing.filePath("xdg-open"),
                                 "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n"));
    findProgramsIn(failing);
    OpenHelpFile(guide);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.shown.isEmpty(); }, 10000));
    ASSERT_EQ(dialogs.shown.size(), 1) << "the guide shown is no failure";
    EXPECT_EQ(dialogs.shown[0].kind, platform::DialogKind::Error);
    EXPECT_EQ(dialogs.shown[0].text, noProgram);

    // No opener at all.
    QTemporaryDir empty;
    findProgramsIn(empty);
    OpenHelpFile(guide);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.shown.size() == 2; }, 10000));
    EXPECT_EQ(dialogs.shown[1].text, noProgram);

    // One whose program failed: the opener and its code are named, no missing program.
    QTemporaryDir broken;
    ASSERT_TRUE(writeTestProgram(broken.filePath("xdg-open"), "#!/bin/sh\nexit 4\n"));
    findProgramsIn(broken);
    OpenHelpFile(guide);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.shown.size() == 3; }, 10000));
    EXPECT_EQ(dialogs.shown[2].text, "Cannot open the file: " + guide +
                                         ".\r\n\r\nThe desktop's opener xdg-open ended with exit code 4.");
}

}  // namespace
