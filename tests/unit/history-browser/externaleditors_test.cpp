// Clips handed to other programs through copies, and the changes that come back.
#include "history-browser/externalcopies.h"
#include "history-browser/externaleditors.h"
#include "history-browser/textclipeditor.h"

#include "common/clipfiles.h"
#include "platform/clipboard/fakeclipboard.h"
#include "platform/dialogs/dialogs.h"
#include "platform/folders/folders.h"
#include "tests/support/pngbytes.h"
#include "tests/support/privateruntimefolder.h"
#include "tests/support/testfiles.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using ExternalCopies::CopyBackOutcome;

QImage Picture(QRgb colour, int width = 40, int height = 30)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// ---- names and content of the copies ----

TEST(ExternalCopyNames, CopiesScriptInputsAndReadBacksAreNamedAsOtherProgramsExpect)
{
    EXPECT_TRUE(QRegularExpression("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$")
                    .match(ExternalCopies::NewGuidText())
                    .hasMatch());
    EXPECT_NE(ExternalCopies::NewGuidText(), ExternalCopies::NewGuidText());
    EXPECT_TRUE(ExternalCopies::CopyName("/h/Some Clip.PNG").endsWith("}.png"));
    EXPECT_EQ(ExternalCopies::CopyName("/h/clip.Rtf").size(), 38 + 4);
    EXPECT_TRUE(QRegularExpression("^VostrelSelTextTemp[0-9A-F]{32}\\.txt$")
                    .match(ExternalCopies::ScriptInputName())
                    .hasMatch());
    EXPECT_TRUE(QRegularExpression("^/t/\\{X\\}\\.rtf[0-9A-F]{32}\\.rtf$").match(ExternalCopies::ReadBackPath("/t/{X}.rtf")).hasMatch());
    EXPECT_TRUE(QRegularExpression("^/t/in\\.txt[0-9A-F]{32}\\.txt$").match(ExternalCopies::ReadBackPath("/t/in.txt")).hasMatch());
    EXPECT_EQ(ExternalCopies::PlainCopyContent(QString::fromUtf8("é\r\nx")), QByteArray("\xEF\xBB\xBF\xC3\xA9\r\nx"));
    EXPECT_EQ(ExternalCopies::ScriptInputContent(QString::fromUtf8("é")), QByteArray("\xC3\xA9"));
}

TEST(ExternalCopyNames, TextReadBackFollowsItsByteOrderMarkOrElseTheAnsiCodePage)
{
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
        EXPECT_EQ(ExternalCopies::DecodeReadBackText(example.bytes), example.text) << example.bytes.toHex().toStdString();
}

// ---- a picture copied back over its clip ----

class PictureCopyBack : public ::testing::Test {
protected:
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
    for (const auto& example : notTaken) {
        ASSERT_TRUE(writeTestFile(copy(), example.copy));
        EXPECT_EQ(ExternalCopies::CopyPictureBack(copy(), clip()), example.outcome) << example.what;
        EXPECT_EQ(readTestFile(clip()), original) << example.what;
    }
    EXPECT_EQ(ExternalCopies::CopyPictureBack(folder_.filePath("none.png"), clip()), CopyBackOutcome::Failed);

    ASSERT_TRUE(writeTestFile(copy(), edited));
    EXPECT_EQ(ExternalCopies::CopyPictureBack(copy(), clip()), CopyBackOutcome::Replaced);
    EXPECT_EQ(readTestFile(clip()), edited);
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no part file stays";

    ASSERT_TRUE(QFile::remove(clip()));
    EXPECT_EQ(ExternalCopies::CopyPictureBack(copy(), clip()), CopyBackOutcome::ClipGone);
    EXPECT_FALSE(QFileInfo::exists(clip()));
}

// ---- the program a clip opens in ----

TEST(ExternalProgramStarts, ProgramsAndDesktopEntriesGetTheCopyAsOneArgument)
{
    QTemporaryDir folder;
    const QString program = folder.filePath("paint program");
    ASSERT_TRUE(writeTestFile(program, "#!/bin/sh\n"));
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString copy = "/run/x/{A B}.png";

    using Starts = QList<DesktopEntries::LaunchCommand>;
    EXPECT_EQ(ExternalCopies::ProgramStarts(program, copy), Starts({{program, {copy}}}));

    const QString entry = folder.filePath("paint.desktop");
    ASSERT_TRUE(writeTestFile(entry, "[Desktop Entry]\nType=Application\nName=Paint\nExec=\"" +
                                         program.toUtf8() + "\" --new-window %U\n"));
    EXPECT_EQ(ExternalCopies::ProgramStarts(entry, copy), Starts({{program, {"--new-window", copy}}}));

    const QString notInstalled = folder.filePath("gone.desktop");
    ASSERT_TRUE(writeTestFile(notInstalled, "[Desktop Entry]\nType=Application\nName=Gone\nExec=/nowhere/gone %f\n"));
    const QString damaged = folder.filePath("damaged.desktop");
    ASSERT_TRUE(writeTestFile(damaged, "\x00\xff[Desktop Ent"));
    const QString plainFile = folder.filePath("not a program");
    ASSERT_TRUE(writeTestFile(plainFile, "data"));
    for (const QString& missing : {folder.filePath("missing"), notInstalled, damaged, plainFile, folder.path()})
        EXPECT_FALSE(ExternalCopies::ProgramStarts(missing, copy)) << missing.toStdString();
}

// ---- the whole road, with the editor ----

class ExternalEditorsTest : public PrivateRuntimeFolder {
protected:
    void SetUp() override
    {
        PrivateRuntimeFolder::SetUp();
        editor_.show();
        externals_.PropagationOn = [this] { return propagate_; };
        externals_.TextPageActive = [] { return true; };
        externals_.PicturePageActive = [] { return true; };
        externals_.ReloadPictureList = [this] { ++reloads_; };
        externals_.StartProgram = [this](const QString& program, const QStringList& arguments) {
            started_.append({program, arguments});
            return true;
        };
        externals_.OpenWithDesktop = [this](const QString& file) {
            opened_.append(file);
            return true;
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
    TextClipEditor editor_{clipboard_, zoom_};
    ExternalEditors externals_{editor_};
    bool propagate_ = true;
    int reloads_ = 0;
    QList<DesktopEntries::LaunchCommand> started_;
    QStringList opened_;
    QTemporaryDir clips_;
};

TEST_F(ExternalEditorsTest, APictureOpensInTheGivenProgramThroughAPrivateCopy)
{
    const QByteArray picture = pngOf(Picture(qRgb(1, 2, 3)));
    ASSERT_TRUE(writeTestFile(clipPath("Paint 40x30 A.png"), picture));
    const QString program = clips_.filePath("editor");
    ASSERT_TRUE(writeTestFile(program, "#!/bin/sh\n"));
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));

    externals_.OpenClipInExternalProgram(clipPath("Paint 40x30 A.png"), program);
    ASSERT_EQ(started_.size(), 1);
    EXPECT_EQ(started_[0].program, program);
    ASSERT_EQ(started_[0].arguments.size(), 1);
    const QString copy = started_[0].arguments[0];
    EXPECT_EQ(copy, externals_.LastCopy());
    EXPECT_EQ(QFileInfo(copy).absolutePath() + u'/', platform::privateTempFolder() + "Vostrel/");
    EXPECT_TRUE(copy.endsWith("}.png"));
    EXPECT_EQ(readTestFile(copy), picture);
    EXPECT_TRUE(externals_.IsWatching());
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_TRUE(dialogs_.shown.isEmpty());

    // Without a program the desktop opens it.
    externals_.OpenClipInExternalProgram(clipPath("Paint 40x30 A.png"), QString());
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
    externals_.OpenClipInExternalProgram(clipPath("here.png"), "/nowhere/editor");
    ASSERT_EQ(dialogs_.shown.size(), 2);
    EXPECT_EQ(dialogs_.shown[1].kind, platform::DialogKind::Information);
    EXPECT_EQ(dialogs_.shown[1].text,
              "This custom editor program:\r\n\r\n/nowhere/editor\r\n\r\ndoes not exist anymore.");
    EXPECT_TRUE(started_.isEmpty());
    EXPECT_FALSE(externals_.IsWatching());
}

TEST_F(ExternalEditorsTest, ASlowSaveInSeveralWritesLeavesTheClipEqualToTheFinalPicture)
{
    const QString clip = clipPath("Paint 40x30 B.png");
    ASSERT_TRUE(writeTestFile(clip, pngOf(Picture(qRgb(255, 0, 0)))));
    externals_.OpenClipInExternalProgram(clip, QString());
    ASSERT_EQ(opened_.size(), 1);
    QSignalSpy ended(&externals_, &ExternalEditors::pictureCopyBackEnded);

    const QByteArray first = pngOf(Picture(qRgb(0, 255, 0), 300, 200));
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
    WriteSlowly(opened_[0], first, 1);
    ASSERT_TRUE(ended.wait(5000));
    EXPECT_EQ(ended.last().at(1).value<CopyBackOutcome>(), CopyBackOutcome::ClipGone);
    EXPECT_FALSE(QFileInfo::exists(clip));
}

TEST_F(ExternalEditorsTest, WithoutPropagationNothingComesBack)
{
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
    ASSERT_TRUE(writeTestFile(clip, ClipFiles::TextClipContent({"Note", "D", "P", ""}, "first\r\nsecond")));
    editor_.ShowTextClip(clip);
    externals_.OpenClipInExternalProgram(clip, QString());
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_EQ(readTestFile(opened_[0]), "\xEF\xBB\xBF" "first\r\nsecond");

    ASSERT_TRUE(writeTestFile(opened_[0], "\xEF\xBB\xBF" "changed \xC3\xA9\r\nlines"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor_.DocumentText() == QString::fromUtf8("changed é\r\nlines"); }, 5000))
        << editor_.DocumentText().toStdString();
    EXPECT_TRUE(editor_.IsModified());
    EXPECT_EQ(readTestFile(clip), ClipFiles::TextClipContent({"Note", "D", "P", ""}, "first\r\nsecond")) << "saved only by the user";

    // The watch goes on: a later save comes back as well.
    ASSERT_TRUE(writeTestFile(opened_[0], "third"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor_.DocumentText() == "third"; }, 5000));

    // Another clip on show ends it.
    ASSERT_TRUE(writeTestFile(clipPath("other.txt"), ClipFiles::TextClipContent({"O", "D", "P", ""}, "other")));
    editor_.ShowTextClip(clipPath("other.txt"));
    EXPECT_FALSE(externals_.IsWatching());
}

}  // namespace
