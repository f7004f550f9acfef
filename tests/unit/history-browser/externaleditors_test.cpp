// Clips handed to other programs through copies, and the changes that come back.
#include "tests/unit/history-browser/browserfixture.h"

#include "history-browser/boldtabbar.h"
#include "history-browser/externalcopies.h"
#include "history-browser/externaleditors.h"
#include "history-browser/imageeditortoolbar.h"
#include "history-browser/jamfilelist.h"
#include "history-browser/optionspage.h"
#include "history-browser/pictureclipmodel.h"
#include "history-browser/pictureclipspage.h"
#include "history-browser/textclipcontent.h"
#include "history-browser/textclipeditor.h"
#include "history-browser/textclipmodel.h"
#include "history-browser/textclipspage.h"

#include "common/clipfiles.h"
#include "platform/clipboard/fakeclipboard.h"
#include "platform/dialogs/dialogs.h"
#include "platform/folders/folders.h"
#include "platform/processes/processes.h"
#include "tests/support/filemodes.h"
#include "tests/support/pngbytes.h"
#include "tests/support/privateruntimefolder.h"
#include "tests/support/testfiles.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using ExternalCopies::CopyBackOutcome;

// A solid-colour RGB32 picture. Different colours and sizes keep each PNG's bytes apart.
QImage Picture(QRgb colour, int width = 40, int height = 30)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// ---- names and content of the copies ----

TEST(ExternalCopyNames, CopiesScriptInputsAndReadBacksAreNamedAsOtherProgramsExpect)
{
    // A braced, upper-case GUID. Two calls must differ, so each copy gets a fresh name.
    EXPECT_TRUE(QRegularExpression("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$")
                    .match(ExternalCopies::NewGuidText())
                    .hasMatch());
    EXPECT_NE(ExternalCopies::NewGuidText(), ExternalCopies::NewGuidText());
    EXPECT_TRUE(ExternalCopies::CopyName("/h/Some Clip.PNG").endsWith("}.png"));
    // A braced GUID is 38 characters and ".rtf" adds 4. The extension is lower-cased, as the
    // ".PNG" case above shows.
    EXPECT_EQ(ExternalCopies::CopyName("/h/clip.Rtf").size(), 38 + 4);
    EXPECT_TRUE(QRegularExpression("^VostrelSelTextTemp[0-9A-F]{32}\\.txt$")
                    .match(ExternalCopies::ScriptInputName())
                    .hasMatch());
    // ReadBackPath appends 32 hex digits and an extension to the changed file's path. The
    // extension is ".rtf" for an RTF copy and ".txt" otherwise, even for a ".png".
    const auto readBack = [](const QString& pattern, const QString& changed) {
        return QRegularExpression(pattern).match(ExternalCopies::ReadBackPath(changed)).hasMatch();
    };
    EXPECT_TRUE(readBack("^/t/\\{X\\}\\.rtf[0-9A-F]{32}\\.rtf$", "/t/{X}.rtf"));
    EXPECT_TRUE(readBack("^/t/in\\.txt[0-9A-F]{32}\\.txt$", "/t/in.txt"));
    EXPECT_TRUE(readBack("^/t/in\\.png[0-9A-F]{32}\\.txt$", "/t/in.png"));
    // A plain copy starts with the UTF-8 byte order mark and keeps CR LF line ends. A script input
    // holds the bare UTF-8 bytes.
    EXPECT_EQ(ExternalCopies::PlainCopyContent(QString::fromUtf8("é\r\nx")), QByteArray("\xEF\xBB\xBF\xC3\xA9\r\nx"));
    EXPECT_EQ(ExternalCopies::ScriptInputContent(QString::fromUtf8("é")), QByteArray("\xC3\xA9"));
}

TEST(ExternalCopyNames, TextReadBackFollowsItsByteOrderMarkOrElseTheAnsiCodePage)
{
    // A UTF-8, UTF-16 LE or UTF-16 BE byte order mark selects its decoding. Both empty input and a
    // bare UTF-8 mark give empty text.
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"\xEF\xBB\xBF\xC3\xA9t\xC3\xA9", QString::fromUtf8("été")},
        {QByteArray("\xFF\xFE\xE9\x00t\x00", 6), QString::fromUtf8("ét")},
        {QByteArray("\xFE\xFF\x00\xE9\x00t", 6), QString::fromUtf8("ét")},
        {"caf\xC3\xA9", QString::fromUtf8("café")},
        {"caf\xE9", QString::fromUtf8("café")},  // not UTF-8: Windows-1252
        {"", ""},
        {"\xEF\xBB\xBF", ""},
        {QByteArray("\xFF\xFEx\x00\x41", 5), QStringLiteral("x\uFFFD")},  // a half character at the end
    };
    for (const auto& example : cases)
        EXPECT_EQ(ExternalCopies::DecodeReadBackText(example.bytes), example.text)
            << example.bytes.toHex().toStdString();
}

// ---- a picture copied back over its clip ----

class PictureCopyBack : public ::testing::Test {
protected:
    // Both files live in one temporary folder, so a leftover file is visible in its listing.
    QString clip() const { return folder_.filePath("clip.png"); }
    QString copy() const { return folder_.filePath("copy.png"); }
    QTemporaryDir folder_;
};

TEST_F(PictureCopyBack, OnlyAWholePictureReplacesAClipThatStillExists)
{
    const QByteArray original = pngOf(Picture(qRgb(255, 0, 0)));
    const QByteArray edited = pngOf(Picture(qRgb(0, 0, 255), 50, 20));
    ASSERT_TRUE(writeTestFile(clip(), original));

    const struct {
        const char* what;
        QByteArray copy;
        CopyBackOutcome outcome;
    } notTaken[] = {
        {"half written", edited.left(edited.size() / 2), CopyBackOutcome::NotAPicture},
        {"empty", QByteArray(), CopyBackOutcome::NotAPicture},
        {"text", "no picture at all", CopyBackOutcome::NotAPicture},
    };
    // None of the copies that are not taken may change a byte of the clip.
    for (const auto& example : notTaken) {
        ASSERT_TRUE(writeTestFile(copy(), example.copy));
        EXPECT_EQ(ExternalCopies::CopyPictureBack(copy(), clip()).outcome, example.outcome) << example.what;
        EXPECT_EQ(readTestFile(clip()), original) << example.what;
    }
    // A copy file that is not there at all is Failed, not NotAPicture.
    EXPECT_EQ(ExternalCopies::CopyPictureBack(folder_.filePath("none.png"), clip()).outcome, CopyBackOutcome::Failed);

    ASSERT_TRUE(writeTestFile(copy(), edited));
    EXPECT_EQ(ExternalCopies::CopyPictureBack(copy(), clip()).outcome, CopyBackOutcome::Replaced);
    EXPECT_EQ(readTestFile(clip()), edited);
    // The count includes hidden files, so a dot-named part file left by the replacement would be
    // caught.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no part file stays";

    ASSERT_TRUE(QFile::remove(clip()));
    // Once the clip is gone, a copy-back reports ClipGone and does not recreate the file.
    EXPECT_EQ(ExternalCopies::CopyPictureBack(copy(), clip()).outcome, CopyBackOutcome::ClipGone);
    EXPECT_FALSE(QFileInfo::exists(clip()));
}

// A picture too big to decode is never decoded to see that it is one: a whole PNG
// file is taken as it is (this one's pixels would not even decode), a damaged one not.
TEST_F(PictureCopyBack, APictureTooBigToDecodeIsJudgedByItsFile)
{
    const QByteArray original = pngOf(Picture(qRgb(255, 0, 0)));
    // A PNG whose header claims 30000 by 30000 pixels. Dropping its last 12 bytes makes the file
    // no longer whole.
    const QByteArray huge = pngClaimingSize(QSize(30000, 30000));
    const struct {
        const char* what;
        QByteArray copy;
        CopyBackOutcome outcome;
    } cases[] = {
        {"cut short", huge.left(huge.size() - 12), CopyBackOutcome::NotAPicture},
        {"whole", huge, CopyBackOutcome::Replaced},
    };
    for (const auto& example : cases) {
        // Each case starts from the original clip, so the "cut short" case cannot see the result
        // of another case.
        ASSERT_TRUE(writeTestFile(clip(), original));
        ASSERT_TRUE(writeTestFile(copy(), example.copy));
        EXPECT_EQ(ExternalCopies::CopyPictureBack(copy(), clip()).outcome, example.outcome) << example.what;
        EXPECT_EQ(readTestFile(clip()), example.outcome == CopyBackOutcome::Replaced ? huge : original) << example.what;
    }
}

TEST_F(PictureCopyBack, AFolderThatTakesNoNewFileKeepsTheClipAndTellsWhy)
{
    // Where passesFileModes holds, the test hands over to runBoundByFileModes instead of running
    // here.
    if (passesFileModes())
        return runBoundByFileModes();
    const QByteArray kept = pngOf(Picture(qRgb(0, 0, 255), 50, 20));
    ASSERT_TRUE(writeTestFile(clip(), kept));
    ASSERT_TRUE(writeTestFile(copy(), pngOf(Picture(qRgb(9, 9, 9)))));
    // Read and search only, so no new file can be created in the folder. The write permission
    // comes back right after the call, before any assertion could end the test and leave the
    // folder unremovable.
    ASSERT_TRUE(QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::ExeOwner));
    const ExternalCopies::CopyBackResult refused = ExternalCopies::CopyPictureBack(copy(), clip());
    ASSERT_TRUE(QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_EQ(refused.outcome, CopyBackOutcome::Failed);
    EXPECT_TRUE(refused.error.contains("clip.png")) << refused.error.toStdString();
    EXPECT_EQ(readTestFile(clip()), kept);
}

// ---- the program a clip opens in ----

// A program file is started with the copy, whether it can run or not: starting it
// tells why not. A program that is not there, and a desktop entry that starts
// nothing, are told apart.
TEST(ExternalProgramStarts, ProgramsAndDesktopEntriesGetTheCopyAsOneArgument)
{
    QTemporaryDir folder;
    const QString program = folder.filePath("paint program");
    ASSERT_TRUE(writeTestProgram(program, "#!/bin/sh\n"));
    const QString copy = "/run/x/{A B}.png";
    const QString entry = folder.filePath("paint.desktop");
    // The Exec line quotes the program path and ends in %U. The expected start puts the copy in
    // place of %U, after "--new-window".
    ASSERT_TRUE(writeTestFile(entry, "[Desktop Entry]\nType=Application\nName=Paint\nExec=\"" +
                                         program.toUtf8() + "\" --new-window %U\n"));
    const QString notInstalled = folder.filePath("gone.desktop");
    ASSERT_TRUE(writeTestFile(notInstalled, "[Desktop Entry]\nType=Application\nName=Gone\nExec=/nowhere/gone %f\n"));
    const QString damaged = folder.filePath("damaged.desktop");
    ASSERT_TRUE(writeTestFile(damaged, "\x00\xff[Desktop Ent"));
    const QString noExec = folder.filePath("no exec.desktop");
    ASSERT_TRUE(writeTestFile(noExec, "[Desktop Entry]\nType=Application\nName=None\n"));
    const QString plainFile = folder.filePath("not a program");
    ASSERT_TRUE(writeTestFile(plainFile, "data"));

    using Starts = QList<DesktopEntries::LaunchCommand>;
    const struct {
        QString program;
        Starts starts;
        bool missing;
        QString whyNot;
    } cases[] = {
        {program, {{program, {copy}}}, false, {}},
        {entry, {{program, {"--new-window", copy}}}, false, {}},
        {plainFile, {{plainFile, {copy}}}, false, {}},
        {folder.filePath("missing"), {}, true, {}},
        {folder.path(), {}, true, {}},
        {notInstalled, {}, false, "The program \"/nowhere/gone\" that it starts cannot be found."},
        {damaged, {}, false, "It is no desktop entry that can be read."},
        {noExec, {}, false, "Its Exec line names no program."},
    };
    for (const auto& example : cases) {
        const ExternalCopies::ProgramStarts planned = ExternalCopies::StartsOf(example.program, copy);
        EXPECT_EQ(planned.starts, example.starts) << example.program.toStdString();
        EXPECT_EQ(planned.programMissing, example.missing) << example.program.toStdString();
        EXPECT_EQ(planned.whyNot, example.whyNot) << example.program.toStdString();
    }
}

TEST(ExternalProgramStarts, OnlyTheCodesOfAProgramThatDidNotRunTellWhy)
{
    // Only 126 and 127 give a reason. Other codes, zero and negative included, give none.
    EXPECT_EQ(ExternalCopies::NotRunReason(127), "It ended with exit code 127: a program it runs was not found.");
    EXPECT_EQ(ExternalCopies::NotRunReason(126), "It ended with exit code 126: a program it runs cannot be executed.");
    for (const int exitCode : {0, 1, 2, 125, 128, -1})
        EXPECT_EQ(ExternalCopies::NotRunReason(exitCode), std::nullopt) << exitCode;
}

// ---- the whole road, with the editor ----

class ExternalEditorsTest : public PrivateRuntimeFolder {
protected:
    // The hooks are replaced with recorders. A start is recorded, keeps its end callback and
    // returns startFailure_. A desktop open is recorded and keeps its failure callback. Tests then
    // end programs themselves by calling the stored callbacks.
    void SetUp() override
    {
        PrivateRuntimeFolder::SetUp();
        editor_.show();
        // Read at every call, so a test can turn propagation off before opening a clip.
        externals_.PropagationOn = [this] { return propagate_; };
        externals_.TextPageActive = [] { return true; };
        externals_.PicturePageActive = [] { return true; };
        externals_.ReloadPictureList = [this] { ++reloads_; };
        externals_.StartProgram = [this](const QString& program, const QStringList& arguments,
                                         ExternalEditors::ProgramEnded ended) {
            started_.append({program, arguments});
            programEnded_ = std::move(ended);
            return startFailure_;
        };
        externals_.OpenWithDesktop = [this](const QString& file, ExternalEditors::OpenerFailed failed) {
            opened_.append(file);
            openerFailed_ = std::move(failed);
        };
    }

    QString clipPath(const QString& name) const { return clips_.filePath(name); }

    // Writes the file in pieces, each after a pause shorter than the quiet time.
    static void WriteSlowly(const QString& path, const QByteArray& content, int pieces)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const qsizetype piece = content.size() / pieces + 1;
        for (qsizetype at = 0; at < content.size(); at += piece) {
            file.write(content.mid(at, piece));
            file.flush();
            // Another open and close, as programs that write in several goes do.
            file.close();
            QTest::qWait(150);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
        }
        file.close();
    }

    platform::ScriptedDialogs dialogs_;
    platform::FakeClipboard clipboard_;
    int zoom_ = 0;
    // Members are built in declaration order. The clipboard and zoom exist before the editor that
    // takes them, and the editor exists before ExternalEditors, which takes it.
    TextClipEditor editor_{clipboard_, zoom_};
    ExternalEditors externals_{editor_};
    bool propagate_ = true;
    int reloads_ = 0;
    // Each program start the hooks received, in order.
    QList<DesktopEntries::LaunchCommand> started_;
    std::optional<QString> startFailure_;  // why the programs do not start
    ExternalEditors::ProgramEnded programEnded_;  // what hears the end of the program started last
    // Each file handed to the desktop opener, in order.
    QStringList opened_;
    ExternalEditors::OpenerFailed openerFailed_;  // what hears the desktop's opener end with an error
    QTemporaryDir clips_;
};

TEST_F(ExternalEditorsTest, APictureOpensInTheGivenProgramThroughAPrivateCopy)
{
    const QByteArray picture = pngOf(Picture(qRgb(1, 2, 3)));
    ASSERT_TRUE(writeTestFile(clipPath("Paint 40x30 A.png"), picture));
    const QString program = clips_.filePath("editor");
    ASSERT_TRUE(writeTestFile(program, "#!/bin/sh\n"));
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));

    // A program that exists gets one start with the copy as its only argument. The copy sits in a
    // run folder under the private temporary folder, with a braced GUID name and the clip's bytes.
    // It is watched, and the desktop opener is not used.
    externals_.OpenClipInExternalProgram(clipPath("Paint 40x30 A.png"), program);
    ASSERT_EQ(started_.size(), 1);
    EXPECT_EQ(started_[0].program, program);
    ASSERT_EQ(started_[0].arguments.size(), 1);
    const QString copy = started_[0].arguments[0];
    EXPECT_TRUE(QFileInfo(copy).absolutePath().startsWith(platform::privateTempFolder() + "Vostrel/run-"));
    EXPECT_TRUE(copy.endsWith("}.png"));
    EXPECT_EQ(readTestFile(copy), picture);
    EXPECT_TRUE(externals_.IsWatching());
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_TRUE(dialogs_.shown.isEmpty());

    // Without a program the desktop opens it.
    externals_.OpenClipInExternalProgram(clipPath("Paint 40x30 A.png"), QString());
    // Opening with no program goes to the desktop opener with a second, newly named copy.
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_NE(opened_[0], copy);
    EXPECT_EQ(readTestFile(opened_[0]), picture);
}

TEST_F(ExternalEditorsTest, MissingClipsAndProgramsAreReportedWithTheSystemsMessages)
{
    externals_.OpenClipInExternalProgram(clipPath("gone.png"), QString());
    ASSERT_EQ(dialogs_.shown.size(), 1);
    EXPECT_EQ(dialogs_.shown[0].kind, platform::DialogKind::Error);
    EXPECT_EQ(dialogs_.shown[0].text, "This Clip file does not exist anymore!");

    ASSERT_TRUE(writeTestFile(clipPath("here.png"), pngOf(Picture(qRgb(0, 0, 0)))));
    // An editor path that does not exist gets an information dialog, not an error. Nothing is
    // started and nothing is watched.
    externals_.OpenClipInExternalProgram(clipPath("here.png"), "/nowhere/editor");
    ASSERT_EQ(dialogs_.shown.size(), 2);
    EXPECT_EQ(dialogs_.shown[1].kind, platform::DialogKind::Information);
    EXPECT_EQ(dialogs_.shown[1].text,
              "This custom editor program:\r\n\r\n/nowhere/editor\r\n\r\ndoes not exist anymore.");
    EXPECT_TRUE(started_.isEmpty());
    EXPECT_FALSE(externals_.IsWatching());
}

// A clip that cannot be read is not told as gone: the message says why.
TEST_F(ExternalEditorsTest, AClipThatCannotBeReadSaysWhy)
{
    // A link to a device, a link that leads nowhere, a link to itself, and a FIFO. Each must give
    // one dialog naming the clip and ending with its reason, and nothing may be opened.
    ASSERT_TRUE(QFile::link("/dev/zero", clipPath("UNKNOWN 8x6 zero.png")));
    ASSERT_TRUE(QFile::link(clipPath("gone"), clipPath("nowhere.txt")));
    ASSERT_TRUE(QFile::link(clipPath("loop.rtf"), clipPath("loop.rtf")));
    ASSERT_TRUE(makeTestFifo(clipPath("waiting.txt")));
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"UNKNOWN 8x6 zero.png", "Not a regular file."},
        {"nowhere.txt", "No such file or directory"},
        {"loop.rtf", "Too many levels of symbolic links"},
        {"waiting.txt", "Not a regular file."},
    };
    for (const auto& odd : cases) {
        dialogs_.shown.clear();
        externals_.OpenClipInExternalProgram(clipPath(odd.name), QString());
        ASSERT_EQ(dialogs_.shown.size(), 1) << odd.name;
        EXPECT_TRUE(dialogs_.shown[0].text.contains(odd.name) && dialogs_.shown[0].text.endsWith(odd.reason))
            << dialogs_.shown[0].text.toStdString();
    }
    EXPECT_TRUE(opened_.isEmpty());
}

// A copy that no program took is told of once, as the file it is, and goes from the
// run's folder before the message shows; nothing follows it. A copy that a program may
// still hold stays and is followed: the desktop's opener that failed otherwise than by
// finding no program (it may have run one, and ended with that program's code), and a
// copy saved into, which was opened whatever the end says.
TEST_F(ExternalEditorsTest, ACopyThatNoProgramTookIsToldOfOnceAndGoesAndOneAProgramMayHoldStays)
{
    const QString clip = clipPath("Paint 40x30 E.png");
    ASSERT_TRUE(writeTestFile(clip, pngOf(Picture(qRgb(7, 7, 7)))));
    const QString program = clips_.filePath("editor");
    ASSERT_TRUE(writeTestProgram(program, "#!/bin/sh\n"));
    const auto noProgram = [](const QString& copy) {
        return "Cannot open the file: " + copy + ".\r\n\r\nNo program to show PNG files is set up.";
    };
    const auto openerEnded = [](const QString& copy) {
        return "Cannot open the file: " + copy + ".\r\n\r\nThe desktop's opener xdg-open ended with exit code 1.";
    };
    const auto notStarted = [&](const char* reason) {
        return [&program, reason](const QString&) {
            return "This custom editor program:\r\n\r\n" + program + "\r\n\r\ncould not be started:\r\n\r\n" + reason;
        };
    };
    // The cases show that the flag set with code 3 or -1 is told as no program for the copy. The
    // flag clear with code 1 is told by its exit code, and the copy stays.
    const platform::OpenerFailure foundNoProgram{"xdg-open", true, 3, {}};
    const platform::OpenerFailure missing{"xdg-open", true, -1, {}};
    const platform::OpenerFailure programFailed{"xdg-open", false, 1, {}};
    const struct {
        const char* what;
        QString program;  // none: the desktop opens it
        std::optional<QString> startFailure;
        bool savedBeforeTheEnd;
        std::optional<platform::OpenerFailure> openerEnd;
        std::optional<int> programEnd;
        std::function<QString(const QString& copy)> message;  // none: nothing is told
        bool copyGoes;
    } cases[] = {
        {"the desktop has no program for it", {}, std::nullopt, false, foundNoProgram, std::nullopt, noProgram, true},
        {"there is no opener", {}, std::nullopt, false, missing, std::nullopt, noProgram, true},
        {"the program saved, then the opener found none", {}, std::nullopt, true, foundNoProgram, std::nullopt,
         nullptr, false},
        {"the opener ended with its program's error", {}, std::nullopt, false, programFailed, std::nullopt,
         openerEnded, false},
        {"the chosen program cannot start", program, QStringLiteral("Permission denied"), false, std::nullopt,
         std::nullopt, notStarted("Permission denied"), true},
        {"the chosen program found no program to run", program, std::nullopt, false, std::nullopt, 127,
         notStarted("It ended with exit code 127: a program it runs was not found."), true},
        {"the chosen program ended with an error of its own", program, std::nullopt, false, std::nullopt, 1, nullptr,
         false},
        {"the chosen program saved, then ended as one that did not run", program, std::nullopt, true, std::nullopt,
         127, nullptr, false},
    };
    // Every case opens the same clip. The copy is the last desktop file or the last start's
    // argument, depending on whether a program was given.
    for (const auto& example : cases) {
        SCOPED_TRACE(example.what);
        dialogs_.shown.clear();
        startFailure_ = example.startFailure;
        externals_.OpenClipInExternalProgram(clip, example.program);
        const QString copy = example.program.isEmpty() ? opened_.last() : started_.last().arguments.first();
        // A start that failed hands out no end callback, so only cases that started anything are
        // ended below.
        if (!example.startFailure) {
            ASSERT_TRUE(QFileInfo::exists(copy));
            // The copy is rewritten, and its modification time is moved 5 seconds ahead. This way
            // it differs from the time the copy was made, even within the same second.
            if (example.savedBeforeTheEnd) {
                ASSERT_TRUE(writeTestFile(copy, pngOf(Picture(qRgb(8, 8, 8)))));
                QFile saved(copy);
                ASSERT_TRUE(saved.open(QIODevice::ReadWrite));
                ASSERT_TRUE(
                    saved.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
            }
            // The stored callbacks are called as the opener or the program would call them when it
            // ends.
            if (example.openerEnd)
                openerFailed_(*example.openerEnd);
            if (example.programEnd)
                programEnded_(*example.programEnd);
        }
        if (example.message) {
            ASSERT_EQ(dialogs_.shown.size(), 1);
            EXPECT_EQ(dialogs_.shown[0].kind, platform::DialogKind::Error);
            EXPECT_EQ(dialogs_.shown[0].text, example.message(copy));
        } else {
            EXPECT_TRUE(dialogs_.shown.isEmpty());
        }
        // A copy that goes is also no longer watched. One that stays is still watched.
        EXPECT_EQ(QFileInfo::exists(copy), !example.copyGoes);
        EXPECT_EQ(externals_.IsWatching(), !example.copyGoes);
    }
}

// The desktop's opener may end with an error while the program it ran goes on: the
// copy stays with that program, and its saves still come back to the clip.
TEST_F(ExternalEditorsTest, APictureSavedAfterTheOpenerFailedComesBackToTheClip)
{
    const QString clip = clipPath("Paint 40x30 F.png");
    ASSERT_TRUE(writeTestFile(clip, pngOf(Picture(qRgb(1, 1, 1)))));
    externals_.OpenClipInExternalProgram(clip, QString());
    ASSERT_EQ(opened_.size(), 1);
    // The opener ends with the flag clear and code 4. That is told by its code, while the copy
    // stays and is still watched.
    openerFailed_({"xdg-open", false, 4, {}});
    ASSERT_EQ(dialogs_.shown.size(), 1);
    EXPECT_TRUE(dialogs_.shown[0].text.endsWith("The desktop's opener xdg-open ended with exit code 4."))
        << dialogs_.shown[0].text.toStdString();

    const QByteArray edited = pngOf(Picture(qRgb(0, 200, 0), 30, 20));
    ASSERT_TRUE(writeTestFile(opened_[0], edited));
    EXPECT_TRUE(QTest::qWaitFor([&] { return readTestFile(clip) == edited; }, 5000));
    EXPECT_TRUE(QFileInfo::exists(opened_[0]));
}

TEST_F(ExternalEditorsTest, ASlowSaveInSeveralWritesLeavesTheClipEqualToTheFinalPicture)
{
    const QString clip = clipPath("Paint 40x30 B.png");
    ASSERT_TRUE(writeTestFile(clip, pngOf(Picture(qRgb(255, 0, 0)))));
    externals_.OpenClipInExternalProgram(clip, QString());
    ASSERT_EQ(opened_.size(), 1);
    // The second argument of each emission is the copy-back outcome.
    QSignalSpy ended(&externals_, &ExternalEditors::pictureCopyBackEnded);

    const QByteArray first = pngOf(Picture(qRgb(0, 255, 0), 300, 200));
    // Four pieces with pauses in between must give exactly one copy-back and one reload of the
    // picture list, after the last piece.
    WriteSlowly(opened_[0], first, 4);
    ASSERT_TRUE(ended.wait(5000));
    EXPECT_EQ(ended.size(), 1) << "a save in several writes is carried back once";
    EXPECT_EQ(readTestFile(clip), first);
    EXPECT_EQ(reloads_, 1);

    // A second save, soon after, comes back too.
    const QByteArray second = pngOf(Picture(qRgb(0, 0, 255), 120, 90));
    WriteSlowly(opened_[0], second, 3);
    ASSERT_TRUE(ended.wait(5000));
    EXPECT_EQ(readTestFile(clip), second);

    // A clip deleted meanwhile stays deleted.
    ASSERT_TRUE(QFile::remove(clip));
    // One write, after the clip was removed, ends as ClipGone without recreating the clip.
    WriteSlowly(opened_[0], first, 1);
    ASSERT_TRUE(ended.wait(5000));
    EXPECT_EQ(ended.last().at(1).value<CopyBackOutcome>(), CopyBackOutcome::ClipGone);
    EXPECT_FALSE(QFileInfo::exists(clip));
}

TEST_F(ExternalEditorsTest, WithoutPropagationNothingComesBack)
{
    // With propagation off, the copy is not watched from the start. A save is still ignored after
    // more than the quiet time.
    propagate_ = false;
    const QByteArray original = pngOf(Picture(qRgb(255, 0, 0)));
    const QString clip = clipPath("Paint 40x30 C.png");
    ASSERT_TRUE(writeTestFile(clip, original));
    externals_.OpenClipInExternalProgram(clip, QString());
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_FALSE(externals_.IsWatching());
    ASSERT_TRUE(writeTestFile(opened_[0], pngOf(Picture(qRgb(0, 255, 0)))));
    QTest::qWait(ExternalEditors::QuietMs + 400);
    EXPECT_EQ(readTestFile(clip), original);
}

TEST_F(ExternalEditorsTest, APlainClipGoesOutAsShownAndItsSavesComeBackIntoTheEditor)
{
    const QString clip = clipPath("note.txt");
    // The clip file holds header fields and a body. The copy holds only the byte order mark and
    // the body, as the editor shows it.
    ASSERT_TRUE(writeTestFile(clip, ClipFiles::TextClipContent({"Note", "D", "P", ""}, "first\r\nsecond")));
    editor_.ShowTextClip(clip);
    externals_.OpenClipInExternalProgram(clip, QString());
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_EQ(readTestFile(opened_[0]), "\xEF\xBB\xBF" "first\r\nsecond");

    // The save comes back, decoded through its byte order mark, into the editor, which marks
    // itself modified. The clip file changes only when the user saves.
    ASSERT_TRUE(writeTestFile(opened_[0], "\xEF\xBB\xBF" "changed \xC3\xA9\r\nlines"));
    const QString changed = QString::fromUtf8("changed é\r\nlines");
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor_.DocumentText() == changed; }, 5000))
        << editor_.DocumentText().toStdString();
    EXPECT_TRUE(editor_.IsModified());
    EXPECT_EQ(readTestFile(clip), ClipFiles::TextClipContent({"Note", "D", "P", ""}, "first\r\nsecond"))
        << "saved only by the user";

    // The watch goes on: a later save comes back as well.
    ASSERT_TRUE(writeTestFile(opened_[0], "third"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor_.DocumentText() == "third"; }, 5000));

    // Another clip on show ends it.
    ASSERT_TRUE(writeTestFile(clipPath("other.txt"), ClipFiles::TextClipContent({"O", "D", "P", ""}, "other")));
    // Showing another clip stops the watch on the first one's copy.
    editor_.ShowTextClip(clipPath("other.txt"));
    EXPECT_FALSE(externals_.IsWatching());
}

// What the editor does not hold whole goes out whole from the clip's file: a clip
// shown only in part, one still waiting to be read, one that is not on show.
TEST_F(ExternalEditorsTest, APlainClipNotHeldWholeByTheEditorGoesOutWholeFromItsFile)
{
    const QString clip = clipPath("long.txt");
    ASSERT_TRUE(writeTestFile(clip, ClipFiles::TextClipContent({"L", "D", "P", ""}, "one\r\ntwo\r\nthree\r\nfour")));
    const QByteArray whole = "\xEF\xBB\xBF" "one\r\ntwo\r\nthree\r\nfour";
    // The editor shows only the first two lines, yet the copy receives all four from the file.
    editor_.ShownLinesAtMost = 2;
    editor_.ShowTextClip(clip);
    ASSERT_TRUE(editor_.ShowsClipInPart());
    dialogs_.shown.clear();
    externals_.OpenClipInExternalProgram(clip, QString());
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_EQ(readTestFile(opened_[0]), whole);

    // Its saves are not taken into the part the editor shows, and the user is told.
    ASSERT_TRUE(writeTestFile(opened_[0], "changed outside"));
    // The outside save is not merged into the partial view. A dialog explains this, and the editor
    // keeps its two lines unmodified.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs_.shown.isEmpty(); }, 5000));
    EXPECT_TRUE(dialogs_.shown[0].text.contains("shows only the start")) << dialogs_.shown[0].text.toStdString();
    EXPECT_EQ(editor_.DocumentText(), "one\r\ntwo");
    EXPECT_FALSE(editor_.IsModified());

    editor_.hide();
    // A hidden, cleared editor shows the clip without holding all of it, so the copy is again
    // taken whole from the file.
    editor_.ClearTextEditor();
    editor_.ShowTextClip(clip);
    ASSERT_FALSE(editor_.HoldsWholeClip());
    externals_.OpenClipInExternalProgram(clip, QString());
    ASSERT_EQ(opened_.size(), 2);
    EXPECT_EQ(readTestFile(opened_[1]), whole);
}

// A clip file is copied in pieces: what stands where two pieces meet, or a line longer
// than a piece, comes out as from the whole file.
TEST(ClipCopies, APlainClipOfManyPiecesIsCopiedAsItsWholeText)
{
    QTemporaryDir folder;
    // Pieces of 16 MiB. The padding puts the CR at index piece - 1 and the LF at index piece, so
    // the pair straddles the first boundary. It is followed by a line of piece + 10 characters, a
    // lone CR, a blank line and a last line without an ending.
    constexpr qsizetype piece = 16 * 1024 * 1024;
    QByteArray content = "\xEF\xBB\xBF" + ClipFiles::TextClipContent({"Big", "D", "P", ""}, "caf\xC3\xA9\r\nold caf\xE9\r\n");
    content.reserve(3 * piece);
    while (content.size() < piece - 40)
        content += "a line of words\r\n";
    // A CR LF across the end of the first piece, then a line longer than a piece.
    content += QByteArray(piece - 1 - content.size(), 'x') + "\r\n" + QByteArray(piece + 10, 'y') + "\rlone\r\n\r\nend";
    const QString clip = folder.filePath("big.txt");
    ASSERT_TRUE(writeTestFile(clip, content));
    const QString copy = folder.filePath("copy.txt");
    // WriteClipCopy returns an error text only on failure, so an empty result means the copy was
    // written.
    EXPECT_FALSE(ExternalCopies::WriteClipCopy(clip, copy));
    // The expected copy is the body lines read from the whole content, joined with CR LF and given
    // the byte order mark.
    const QByteArray expected =
        ExternalCopies::PlainCopyContent(TextClipContent::PlainClipBodyLines(content).join(QStringLiteral("\r\n")));
    const QByteArray written = readTestFile(copy);
    // The sizes are compared first, and the bytes are then compared as one truth value, so a
    // failure does not print both arrays of over 32 MiB.
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
    // The copy is readable and writable by its owner alone.
    EXPECT_EQ(fileModeOf(copy), 0600u);
}

TEST(ClipCopies, AFileThatIsNoPictureIsRefusedAtItsFirstBytesAndLeavesNoCopy)
{
    QTemporaryDir folder;
    const QString clip = folder.filePath("PAINT 40x30 0123.png");
    // 100000 bytes under a picture name are refused with "Not a PNG file", and no copy file is
    // left behind. A missing RTF clip also returns an error text and leaves no copy.
    ASSERT_TRUE(writeTestFile(clip, QByteArray(100000, 'z')));
    const QString copy = folder.filePath("copy.png");
    EXPECT_EQ(ExternalCopies::WriteClipCopy(clip, copy), QStringLiteral("Not a PNG file"));
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(ExternalCopies::WriteClipCopy(folder.filePath("missing.rtf"), copy).has_value());
    EXPECT_FALSE(QFileInfo::exists(copy));
}

// The copies of a run go when it ends, and those a run left go when the next starts.
TEST_F(ExternalEditorsTest, TheCopiesOfARunGoWhenItEnds)
{
    ASSERT_TRUE(writeTestFile(clipPath("Paint 40x30 D.png"), pngOf(Picture(qRgb(5, 5, 5)))));
    QString copy;
    {
        // An ExternalEditors of its own in an inner scope. Destroying it at the brace must remove
        // the copy and its run folder.
        ExternalEditors run(editor_);
        run.OpenWithDesktop = [&copy](const QString& file, ExternalEditors::OpenerFailed) { copy = file; };
        run.OpenClipInExternalProgram(clipPath("Paint 40x30 D.png"), QString());
        ASSERT_TRUE(QFileInfo::exists(copy));
    }
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(copy).path()));
}

TEST_F(ExternalEditorsTest, ARichClipGoesOutAsItsFileAndComesBackAsRichText)
{
    // An RTF clip with a title tag in its info group. The copy must be byte-identical to the
    // stored file.
    const QByteArray stored =
        "{\\rtf1\\ansi{\\info{\\title " + ClipFiles::RtfTitleTag("R").toLatin1() + "}}\r\n plain\\par}";
    const QString clip = clipPath("rich.rtf");
    ASSERT_TRUE(writeTestFile(clip, stored));
    editor_.ShowTextClip(clip);
    externals_.OpenClipInExternalProgram(clip, QString());
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_TRUE(opened_[0].endsWith("}.rtf"));
    EXPECT_EQ(readTestFile(opened_[0]), stored);

    // The save comes back as rich text. The editor shows its plain text and is modified, while the
    // clip file stays as stored.
    ASSERT_TRUE(writeTestFile(opened_[0], "{\\rtf1\\ansi {\\b bold} words\\par}"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor_.DocumentText() == "bold words"; }, 5000))
        << editor_.DocumentText().toStdString();
    EXPECT_TRUE(editor_.IsModified());
    EXPECT_EQ(readTestFile(clip), stored);
}

TEST_F(ExternalEditorsTest, TheSameTextTwiceOnTheSameSelectionChangesNothingTheSecondTime)
{
    const QString clip = clipPath("sel.txt");
    ASSERT_TRUE(writeTestFile(clip, ClipFiles::TextClipContent({"S", "D", "P", ""}, "one two three")));
    editor_.ShowTextClip(clip);
    // The script input is written in the private temporary folder under its generated name.
    // ScriptInputWritten ties it to the current selection, "two" at offset 4 with length 3.
    const QString input = platform::privateTempFolder() + ExternalCopies::ScriptInputName();
    ASSERT_TRUE(writeTestFile(input, "two"));
    editor_.SelectText(4, 3);
    externals_.ScriptInputWritten(input);

    ASSERT_TRUE(writeTestFile(input, "2"));
    // The answer replaces the selection, and the selection then covers the new text: offset 4,
    // length 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor_.DocumentText() == "one 2 three"; }, 5000));
    EXPECT_EQ(editor_.SelectionStart(), 4);
    EXPECT_EQ(editor_.SelectionLength(), 1);
    // Saved meanwhile: the same answer again is not put in, so nothing is changed.
    editor_.SetTextClipModified(false);
    ASSERT_TRUE(externals_.IsWatching());
    ASSERT_TRUE(writeTestFile(input, "2"));
    // Waits longer than the quiet time, so a copy-back of the same "2" would have happened by now.
    QTest::qWait(ExternalEditors::QuietMs + 400);
    EXPECT_FALSE(editor_.IsModified());
    // Another answer is.
    ASSERT_TRUE(writeTestFile(input, "II"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor_.DocumentText() == "one II three"; }, 5000));
    EXPECT_TRUE(editor_.IsModified());
}

// ---- in the window ----

// Records the files the desktop is asked to open: a desktop opener of the test's own,
// first on the path.
class OpenedFiles {
public:
    // A script named xdg-open, placed first on PATH, appends its first argument as one line to the
    // record file. The destructor puts the old PATH back.
    OpenedFiles() : path_(qgetenv("PATH"))
    {
        EXPECT_TRUE(writeTestProgram(tools_.filePath("xdg-open"),
                                     "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(record()) + "'\n"));
        qputenv("PATH", QFile::encodeName(tools_.path()) + ":" + path_);
    }
    ~OpenedFiles() { qputenv("PATH", path_); }

    QStringList files() const
    {
        QStringList opened;
        // Each recorded argument is read as an encoded URL and turned into a local path.
        for (const QByteArray& line : readTestFile(record()).split('\n')) {
            if (!line.isEmpty())
                opened.append(QUrl::fromEncoded(line).toLocalFile());
        }
        return opened;
    }
    // Waits until the desktop was asked to open so many files.
    bool opened(qsizetype count) const
    {
        // Waits until at least count files are recorded, then requires exactly count, so an extra
        // open fails the check.
        return QTest::qWaitFor([&] { return files().size() >= count; }, 5000) && files().size() == count;
    }

private:
    QString record() const { return tools_.filePath("opened"); }
    QTemporaryDir tools_;
    QByteArray path_;
};

class ExternalEditorsInTheWindow : public BrowserTest {
protected:
    QString textClip(const QString& name) const { return programFolder() + "history/textclips/" + name; }
};

TEST_F(ExternalEditorsInTheWindow, ReturnOnATextClipOpensItsCopyAndTheOptionDecidesWhetherSavesComeBack)
{
    ASSERT_TRUE(writeTestFile(textClip("note.txt"), ClipFiles::TextClipContent({"Note", "D", "P", ""}, "as stored")));
    OpenedFiles opened;
    auto form = start();
    // The text listing must be done before a row can be selected.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->state().TextListingDone; }, 5000));
    form->show();
    form->pagerHistory->setCurrentWidget(form->pageTextClips);
    TJamFileList* const list = form->pageTextClips->JamFileListTextClips;
    // The listing selects the first row without showing it.
    list->clearSelection();
    // Making the first row current shows its clip in the editor. Return then opens that clip.
    list->selectionModel()->setCurrentIndex(form->TextClips().index(0, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    TextClipEditor* const editor = form->pageTextClips->textEditor;
    ASSERT_EQ(editor->DocumentText(), "as stored");

    list->setFocus();
    // Return on the list opens the copy through the desktop. The copy holds the byte order mark
    // and the text, and a save to it comes back into the editor.
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(opened.opened(1));
    EXPECT_EQ(readTestFile(opened.files()[0]), "\xEF\xBB\xBF" "as stored");
    ASSERT_TRUE(writeTestFile(opened.files()[0], "changed outside"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->DocumentText() == "changed outside"; }, 5000));

    // With the option off the copy goes out, and nothing comes back.
    form->pageOptions->chkPropagateExternalChanges->setChecked(false);
    // The menu action opens a second copy. With propagation unchecked, its save is still ignored
    // after more than the quiet time.
    form->pageTextClips->mOpenInDefEditor->trigger();
    ASSERT_TRUE(opened.opened(2));
    ASSERT_TRUE(writeTestFile(opened.files()[1], "not taken"));
    QTest::qWait(ExternalEditors::QuietMs + 400);
    EXPECT_EQ(editor->DocumentText(), "changed outside");
}

// The desktop's opener of the test's own, alone on the path: a script, or none at all.
class DesktopOpener {
public:
    // PATH holds only the tools folder. With an empty script no xdg-open exists there, so the case
    // without an opener has none at all.
    explicit DesktopOpener(const QByteArray& script) : path_(qgetenv("PATH"))
    {
        if (!script.isEmpty()) {
            EXPECT_TRUE(writeTestProgram(tools_.filePath("xdg-open"), script));
        }
        qputenv("PATH", QFile::encodeName(tools_.path()));
    }
    ~DesktopOpener() { qputenv("PATH", path_); }

private:
    QTemporaryDir tools_;
    QByteArray path_;
};

// An opener that ends at once with success and opens nothing.
const QByteArray OpenerThatShows = "#!/bin/sh\n";
// As xdg-open ends when no program for the file's kind is set up.
const QByteArray OpenerWithoutAProgram =
    "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n";

// The files left in the folders of copies.
QStringList LeftCopies()
{
    // Walks the copies folder recursively, hidden and system entries included, so any file left by
    // a run is found.
    QStringList left;
    QDirIterator files(platform::privateTempFolder() + ClipFiles::CopiesSubfolder,
                       QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext())
        left.append(files.next());
    return left;
}

// What a copy that the desktop found no program for is told as: a pattern, for the
// copy's name is new each time.
QString NoProgramForTheCopy(const QString& extension)
{
    // For "PNG", the pattern expects a run folder, a braced GUID name ending in ".png", and a
    // message naming "PNG files".
    return "^" + QRegularExpression::escape("Cannot open the file: " + platform::privateTempFolder() + "Vostrel/run-") +
           "[^/]+/\\{[-0-9A-F]{36}\\}\\." + extension.toLower() +
           QRegularExpression::escape(".\r\n\r\nNo program to show " + extension + " files is set up.") + "$";
}

// Return on a text clip that cannot be handed to a program, or whose copy no program
// takes: one message says why, the window stays where it was, and no copy is left.
TEST_F(ExternalEditorsInTheWindow, ReturnOnATextClipThatNoProgramGetsSaysWhyOnceAndLeavesNoCopy)
{
    if (passesFileModes())
        return runBoundByFileModes();
    const auto note = [](const QString& path) {
        return writeTestFile(path, ClipFiles::TextClipContent({"Note", "D", "P", ""}, "a note"));
    };
    // Builds an exact pattern for the read error, naming the clip and the system's reason.
    const auto cannotOpen = [](const char* reason) {
        return [reason](const QString& clip) {
            return "^" + QRegularExpression::escape("Cannot open file \"" + clip + "\". " + reason) + "$";
        };
    };
    const auto noProgram = [](const QString&) { return NoProgramForTheCopy("TXT"); };
    const struct {
        const char* what;
        std::function<bool(const QString& clip)> make;
        bool removedBeforeReturn;
        QByteArray opener;
        std::function<QString(const QString& clip)> message;  // a pattern
    } cases[] = {
        {"a link that leads nowhere", [](const QString& path) { return QFile::link(path + ".gone", path); }, false,
         OpenerThatShows, cannotOpen("No such file or directory")},
        {"a link to itself", [](const QString& path) { return QFile::link(path, path); }, false, OpenerThatShows,
         cannotOpen("Too many levels of symbolic links")},
        {"a clip nobody may read", [&](const QString& path) { return note(path) && QFile::setPermissions(path, {}); },
         false, OpenerThatShows, cannotOpen("Permission denied")},
        {"a clip removed a moment before", note, true, OpenerThatShows,
         [](const QString&) { return QStringLiteral("^This Clip file does not exist anymore!$"); }},
        {"an opener that finds no program", note, false, OpenerWithoutAProgram, noProgram},
        {"no opener", note, false, QByteArray(), noProgram},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.what);
        const QString clip = textClip("clip.txt");
        // The folder is rebuilt for each case, so the previous case's clip or link is gone before
        // the next browser starts.
        QDir(QFileInfo(clip).path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(clip).path()));
        ASSERT_TRUE(example.make(clip));
        const DesktopOpener opener(example.opener);
        dialogs.shown.clear();
        auto form = start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->state().TextListingDone; }, 5000));
        form->show();
        form->pagerHistory->setCurrentWidget(form->pageTextClips);
        TJamFileList* const list = form->pageTextClips->JamFileListTextClips;
        ASSERT_EQ(form->TextClips().rowCount(), 1);
        // The listing shows the clip it selects: one that cannot be read says so.
        if (QFile(clip).open(QIODevice::ReadOnly)) {
            TextClipEditor* const editor = form->pageTextClips->textEditor;
            ASSERT_TRUE(QTest::qWaitFor([&] { return editor->DocumentText() == "a note"; }, 5000));
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.shown.size() == 1; }, 5000));
        }
        if (example.removedBeforeReturn) {
            ASSERT_TRUE(QFile::remove(clip));
        }
        const qsizetype before = dialogs.shown.size();

        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        // After the first new message, a further 100 ms lets any second message arrive before the
        // count must be one more.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.shown.size() > before; }, 10000));
        QTest::qWait(100);
        ASSERT_EQ(dialogs.shown.size(), before + 1);
        EXPECT_EQ(dialogs.shown.last().kind, platform::DialogKind::Error);
        EXPECT_TRUE(QRegularExpression(example.message(clip)).match(dialogs.shown.last().text).hasMatch())
            << dialogs.shown.last().text.toStdString();
        // The failure must not hide or minimize the window or change its page, and no copy may be
        // left.
        EXPECT_TRUE(form->isVisible() && !form->isMinimized());
        EXPECT_EQ(form->pagerHistory->currentWidget(), form->pageTextClips);
        EXPECT_EQ(LeftCopies(), QStringList());
        terminate(*form);
    }
}

// On the picture page the same holds for Return and for an image-editor button whose
// program cannot start, each told by its real reason: an interpreter that is not
// there, a program file that may not be run, a desktop entry whose program is gone,
// and a program that ends at once because what it runs is not there.
TEST_F(ExternalEditorsInTheWindow, APictureThatNoProgramTakesIsToldOfOnceAndLeavesNoCopy)
{
    const QString clip = programFolder() + "history/imageclips/PAINT 40x30 0123456789ABCDEF0123456789ABCDEF.png";
    ASSERT_TRUE(writeTestFile(clip, pngOf(Picture(qRgb(255, 0, 0)))));
    const QString broken = programFolder() + "broken editor";
    ASSERT_TRUE(writeTestProgram(broken, "#!/nowhere/interpreter\n"));
    const QString notExecutable = programFolder() + "plain editor";
    ASSERT_TRUE(writeTestFile(notExecutable, "#!/bin/sh\n"));
    const QString entry = programFolder() + "gone.desktop";
    ASSERT_TRUE(writeTestFile(entry, "[Desktop Entry]\nType=Application\nName=Gone\nExec=/nowhere/paint %f\n"));
    const QString wrapper = programFolder() + "wrapper editor";
    ASSERT_TRUE(writeTestProgram(wrapper, "#!/bin/sh\nexec /nowhere/paint \"$1\"\n"));
    // The settings list four image editors as "index=Editor|path". Buttons are expected in the
    // same order.
    QByteArray editors = "[ImageEditors]\r\nCount=4\r\n";
    int key = 0;
    for (const QString& program : {broken, notExecutable, entry, wrapper})
        editors += QByteArray::number(key++) + "=Editor|" + QFile::encodeName(program) + "\r\n";
    writeSettings("[HistoryBrowserOptions]\r\nPelkAutoStart=1\r\n" + editors);
    const DesktopOpener opener(OpenerWithoutAProgram);
    auto form = start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->state().ImageClipsListed; }, 5000));
    form->show();
    PictureClipsPage* const page = form->pagePicClips;
    form->pagerHistory->setCurrentWidget(page);
    page->JamFileListImageClips->selectionModel()->select(page->ImageClips->index(0),
                                                          QItemSelectionModel::ClearAndSelect);
    QList<QToolButton*> editorButtons;
    // Editor buttons are told apart from the toolbar's other buttons by their Tag property.
    for (QToolButton* button : page->W7ToolBarImageClips->findChildren<QToolButton*>()) {
        if (button->property("Tag").toInt() == ImageEditorButtonTag)
            editorButtons.append(button);
    }
    ASSERT_EQ(editorButtons.size(), 4);
    const auto notStarted = [](const QString& program, const QString& why) {
        return "^" + QRegularExpression::escape("This custom editor program:\r\n\r\n" + program +
                                                "\r\n\r\ncould not be started:\r\n\r\n" + why) + "$";
    };

    const struct {
        const char* what;
        std::function<void()> open;
        QString message;  // a pattern
    } cases[] = {
        {"Return", [&] { QTest::keyClick(page->JamFileListImageClips, Qt::Key_Return); }, NoProgramForTheCopy("PNG")},
        {"an editor whose interpreter is not there", [&] { editorButtons[0]->click(); },
         notStarted(broken, "No such file or directory")},
        {"an editor that may not be run", [&] { editorButtons[1]->click(); },
         notStarted(notExecutable, "Permission denied")},
        {"a desktop entry whose program is gone", [&] { editorButtons[2]->click(); },
         notStarted(entry, "The program \"/nowhere/paint\" that it starts cannot be found.")},
        {"an editor that ends at once", [&] { editorButtons[3]->click(); },
         notStarted(wrapper, "It ended with exit code 127: a program it runs was not found.")},
    };
    // Each case must show exactly one error matching its pattern, keep the window and page, and
    // leave no copy.
    for (const auto& example : cases) {
        SCOPED_TRACE(example.what);
        dialogs.shown.clear();
        page->JamFileListImageClips->setFocus();
        example.open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.shown.isEmpty(); }, 10000));
        QTest::qWait(100);
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].kind, platform::DialogKind::Error);
        EXPECT_TRUE(QRegularExpression(example.message).match(dialogs.shown[0].text).hasMatch())
            << dialogs.shown[0].text.toStdString();
        EXPECT_TRUE(form->isVisible() && !form->isMinimized());
        EXPECT_EQ(form->pagerHistory->currentWidget(), page);
        EXPECT_EQ(LeftCopies(), QStringList());
    }
    terminate(*form);
}

class PictureEditedInTheWindow : public ExternalEditorsInTheWindow {
protected:
    // The browser on the picture page with its one clip opened outside.
    void OpenThePicture()
    {
        ASSERT_TRUE(writeTestFile(clip_, pngOf(Picture(qRgb(255, 0, 0)))));
        // The graphics helper, which a listing of one clip would start, has run.
        writeSettings("[HistoryBrowserOptions]\r\nPelkAutoStart=1\r\n");
        form_ = start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form_->state().ImageClipsListed; }, 5000));
        form_->show();
        form_->pagerHistory->setCurrentWidget(form_->pagePicClips);
        PictureClipsPage* const page = form_->pagePicClips;
        page->JamFileListImageClips->selectionModel()->select(page->ImageClips->index(0),
                                                              QItemSelectionModel::ClearAndSelect);
        // The menu action opens the picture through the recording desktop opener, which must see
        // exactly one file.
        page->mOpenindefImageEditor->trigger();
        ASSERT_TRUE(opened_.opened(1));
    }

    // Initialised after the base class is built, so programFolder() already refers to the
    // fixture's folder.
    const QString clip_ = programFolder() + "history/imageclips/PAINT 40x30 0123456789ABCDEF0123456789ABCDEF.png";
    // A different colour and size than the clip, so equal bytes can only come from a copy-back.
    const QByteArray edited_ = pngOf(Picture(qRgb(0, 0, 255), 60, 20));
    OpenedFiles opened_;
    std::unique_ptr<TformOrbek> form_;
};

TEST_F(PictureEditedInTheWindow, ComesBackWhileTheWindowIsInTheTray)
{
    ASSERT_NO_FATAL_FAILURE(OpenThePicture());
    // Hidden into the tray, the window still brings a saved picture back to its clip.
    form_->HideMainWindowIntoTray();
    ASSERT_TRUE(writeTestFile(opened_.files()[0], edited_));
    EXPECT_TRUE(QTest::qWaitFor([&] { return readTestFile(clip_) == edited_; }, 5000));
}

TEST_F(PictureEditedInTheWindow, DoesNotComeBackOnceAnotherPageIsInFront)
{
    ASSERT_NO_FATAL_FAILURE(OpenThePicture());
    // With the text page in front, the picture page is no longer active, and a save of the copy is
    // ignored.
    form_->pagerHistory->setCurrentWidget(form_->pageTextClips);
    ASSERT_TRUE(writeTestFile(opened_.files()[0], edited_));
    QTest::qWait(ExternalEditors::QuietMs + 400);
    EXPECT_NE(readTestFile(clip_), edited_);
}

TEST_F(ExternalEditorsInTheWindow, TheScriptsFolderFillsTheScriptsMenuAtStart)
{
    // A script file in the scripts folder appears as the first menu item, with the name from its
    // file name. The menu holds three items in all.
    ASSERT_TRUE(writeTestFile(programFolder() + "scripts/TextScript_Sort_Lines.sh", "sort\n"));
    auto form = start();
    const QList<QAction*> items = form->pageTextClips->textEditor->advpmnTextScripts->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), "Sort Lines");
}

}  // namespace
