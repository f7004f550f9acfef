// The history writers driven through the intake with a fake clipboard: what a clip
// that cannot be stored tells the user, and what the clip files hold.
#include "clipboard-manager/picturefiles.h"

#include "platform/folders/folders.h"
#include "tests/support/clipboardcontents.h"
#include "tests/support/failingwrites.h"
#include "tests/unit/clipboard-manager/vostreltest.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>

using platform::ClipboardContent;

namespace {

class ClipWriters : public VostrelTest {
protected:
    QString historyFolder(const QString& kind) const { return programFolder() + "history/" + kind + u'/'; }

    QStringList everythingIn(const QString& kind) const
    {
        return QDir(historyFolder(kind)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                   QDir::Name);
    }

    // The folder of a kind of clip becomes one where no file can be created, even
    // by a process that may write anywhere else.
    void makeUnwritable(const QString& kind)
    {
        ASSERT_TRUE(QDir().mkpath(programFolder() + "history"));
        ASSERT_TRUE(QFile::link("/proc", programFolder() + "history/" + kind));
    }
};

struct FailedWrite {
    const char* kind;
    ClipboardContent content;
    const char* name;  // pattern of the clip file's name
};

void PrintTo(const FailedWrite& write, std::ostream* out)
{
    *out << write.kind;
}

class WriteFailure : public ClipWriters, public ::testing::WithParamInterface<FailedWrite> {};

TEST_P(WriteFailure, IsShownAsTheFileCreationErrorAndNothingCountsAsWritten)
{
    makeUnwritable(GetParam().kind);
    start();
    copy(GetParam().content);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown.first().kind, platform::DialogKind::Error);
    const QRegularExpression message(QStringLiteral("^Cannot create file \"%1%2\"\\. \\S.*$")
                                         .arg(QRegularExpression::escape(historyFolder(GetParam().kind)),
                                              QString::fromUtf8(GetParam().name)));
    EXPECT_TRUE(message.match(dialogs.shown.first().text).hasMatch()) << dialogs.shown.first().text.toStdString();
    EXPECT_TRUE(form->state().LastClipFile.isEmpty());
    EXPECT_TRUE(form->state().LastWrittenTextDigest.isEmpty());
    EXPECT_TRUE(form->state().LastWrittenPictureDigest.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, WriteFailure,
    ::testing::Values(FailedWrite{"textclips", text("a clip with no place"), "a clip with no place\\.txt"},
                      FailedWrite{"imageclips", image(picture(30, 20, qRgb(40, 80, 120))), "UNKNOWN 30x20 [0-9A-F]{32}\\.png"},
                      FailedWrite{"fileclips", files({"/no/such/path"}), "1 Items \\(0 Folders, 0 Files\\)-0-0-[a-zA-Z0-9]{8}\\.fcl"}));

// The history is the user's alone: the folders a clip is written into are readable
// by their owner only, whatever the umask, and those an older version made with the
// umask become so at the start.
TEST_F(ClipWriters, TheHistoryFoldersAreTheirOwnersAlone)
{
    ASSERT_TRUE(QDir().mkpath(historyFolder("textclips")));
    for (const QString& made : {programFolder() + "history", historyFolder("textclips")})
        ASSERT_EQ(::chmod(QFile::encodeName(made).constData(), 0755), 0);
    const mode_t saved = ::umask(0022);
    start();
    EXPECT_EQ(fileModeOf(programFolder() + "history"), 0700u);
    EXPECT_EQ(fileModeOf(historyFolder("textclips")), 0700u);
    EXPECT_FALSE(QFileInfo::exists(historyFolder("imageclips"))) << "made only for a clip";
    copy(image(picture(3, 2, qRgb(1, 2, 3))));
    ::umask(saved);
    ASSERT_EQ(everythingIn("imageclips").size(), 1);
    EXPECT_EQ(fileModeOf(historyFolder("imageclips")), 0700u);
}

// Under a umask of 000 every file would be open to all: a clip is its owner's alone
// all the same.
TEST_F(ClipWriters, AClipIsItsOwnersAloneWhateverTheUmask)
{
    const mode_t saved = ::umask(0);
    start();
    copy(text("open to nobody"));
    ::umask(saved);
    ASSERT_EQ(everythingIn("textclips").size(), 1);
    EXPECT_EQ(fileModeOf(historyFolder("textclips") + everythingIn("textclips").first()), 0600u);
}

// A history folder that is a link leads where its owner put it: neither the link nor
// what it leads to is changed, and clips go there.
TEST_F(ClipWriters, ALinkedHistoryIsLeftAsItsOwnerMadeIt)
{
    QTemporaryDir elsewhere;
    const QString real = elsewhere.filePath("realhist");
    const QStringList behindTheLink = makeLinkedHistory(programFolder(), real);
    ASSERT_FALSE(behindTheLink.isEmpty());
    start();
    copy(text("through the link"));
    for (const QString& made : behindTheLink)
        EXPECT_EQ(fileModeOf(made), 0755u) << made.toStdString();
    EXPECT_EQ(QDir(real + "/textclips").entryList(QDir::Files).size(), 1);
}

TEST_F(ClipWriters, AFolderThatCannotBeCreatedIsShownAndTheNextClipIsWrittenOnceItCanBe)
{
    ASSERT_TRUE(writeTestFile(programFolder() + "history", "a file where the folder belongs"));
    start();
    copy(text("first"));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown.first().text.startsWith("Cannot create file \"" + historyFolder("textclips") + "\". "))
        << dialogs.shown.first().text.toStdString();

    ASSERT_TRUE(QFile::remove(programFolder() + "history"));
    copy(text("second"));
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(everythingIn("textclips"), QStringList{"second.txt"});
    EXPECT_EQ(form->state().LastClipFile, historyFolder("textclips") + "second.txt");
}

TEST_F(ClipWriters, AFullDiskIsNamedInOneMessageThatTheClipsComingMeanwhileDoNotStackOn)
{
    ASSERT_TRUE(QDir().mkpath(historyFolder("textclips")));
    const FailingWrites full(historyFolder("textclips"), ENOSPC, true);
    start();
    bool clipsCame = false;
    dialogs.whileShown = [&](const platform::ScriptedDialogs::Shown&) {
        if (std::exchange(clipsCame, true))
            return;
        // The message waits for its answer while more clips come and fail alike.
        copy(text("second"));
        copy(text("third"));
    };
    copy(text("first"));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown.first().text,
              "Cannot create file \"" + historyFolder("textclips") + "first.txt\". No space left on device");
    // Once it is answered, the next failure has a message of its own.
    copy(text("fourth"));
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown.last().text,
              "Cannot create file \"" + historyFolder("textclips") + "fourth.txt\". No space left on device");
    EXPECT_TRUE(everythingIn("textclips").isEmpty());
}

TEST_F(ClipWriters, APictureThatCannotBeEncodedLeavesNoFileAndIsShown)
{
    // The PNG format cannot hold a picture this wide; the bitmap format can.
    start();
    copy(image(picture(1000001, 1, qRgb(40, 80, 120))));
    // A picture of this size is prepared beside the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.shown.isEmpty(); }, 5000));
    ASSERT_EQ(dialogs.shown.size(), 1);
    const QRegularExpression message(
        QStringLiteral("^Cannot create file \"%1UNKNOWN 1000001x1 [0-9A-F]{32}\\.png\"\\. The picture cannot be "
                       "encoded as PNG\\.$")
            .arg(QRegularExpression::escape(historyFolder("imageclips"))));
    EXPECT_TRUE(message.match(dialogs.shown.first().text).hasMatch()) << dialogs.shown.first().text.toStdString();
    EXPECT_TRUE(everythingIn("imageclips").isEmpty());
    EXPECT_TRUE(form->state().LastClipFile.isEmpty());
}

TEST_F(ClipWriters, ClipsComingFasterThanTheDiskTakesThemAreAllWrittenInTheOrderTheyCame)
{
    // The three texts share the beginning that names them: their copy numbers tell
    // the order of the writes.
    const QString beginning(60, u'x');
    start();
    for (const char* ending : {"one", "two", "three"}) {
        now += 1500;
        clipboard.setContent(text(beginning + u' ' + QString::fromLatin1(ending)));
        QCoreApplication::processEvents();
    }
    settle();
    EXPECT_EQ(everythingIn("textclips"),
              (QStringList{beginning + ", Copy 1.txt", beginning + ", Copy 2.txt", beginning + ".txt"}));
    EXPECT_TRUE(readTestFile(historyFolder("textclips") + beginning + ".txt").endsWith(" one"));
    EXPECT_TRUE(readTestFile(historyFolder("textclips") + beginning + ", Copy 1.txt").endsWith(" two"));
    EXPECT_TRUE(readTestFile(historyFolder("textclips") + beginning + ", Copy 2.txt").endsWith(" three"));
    EXPECT_EQ(form->state().LastClipFile, historyFolder("textclips") + beginning + ", Copy 2.txt");
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// Two texts come faster than the disk takes them; the first one copied again later is
// no repeat of the clip written last, so it is written again.
TEST_F(ClipWriters, ATextCopiedAgainAfterANewerOneThatWasOnItsWayTogetherIsWrittenAgain)
{
    const QString beginning(60, u'y');
    start();
    for (const char* ending : {"one", "two"}) {
        now += 1500;
        clipboard.setContent(text(beginning + u' ' + QString::fromLatin1(ending)));
        QCoreApplication::processEvents();
    }
    settle();
    copy(text(beginning + " one"));
    settle();
    EXPECT_EQ(everythingIn("textclips"),
              (QStringList{beginning + ", Copy 1.txt", beginning + ", Copy 2.txt", beginning + ".txt"}));
    EXPECT_TRUE(readTestFile(historyFolder("textclips") + beginning + ", Copy 2.txt").endsWith(" one"));
}

TEST_F(ClipWriters, AFailureThatComesAfterANewerClipIsShownAndLosesNeitherClip)
{
    makeUnwritable("imageclips");
    start();
    const platform::ClipboardContent refused = image(picture(30, 20, qRgb(40, 80, 120)));
    now += 1500;
    clipboard.setContent(refused);
    QCoreApplication::processEvents();
    copy(text("taken in while the picture was on its way"));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown.first().text.startsWith("Cannot create file \"" + historyFolder("imageclips")))
        << dialogs.shown.first().text.toStdString();
    EXPECT_EQ(everythingIn("textclips"), QStringList{"taken in while the picture was on its way.txt"});
    EXPECT_EQ(form->state().LastClipFile, historyFolder("textclips") + "taken in while the picture was on its way.txt");

    // The text stays written: copied again it is a repeat.
    copy(text("taken in while the picture was on its way"));
    EXPECT_EQ(everythingIn("textclips"), QStringList{"taken in while the picture was on its way.txt"});
    // The picture was never written: it is tried each time it comes.
    copy(refused);
    EXPECT_EQ(dialogs.shown.size(), 2);
}

TEST(PictureFiles, APictureThatCannotBeEncodedHasNoFileForm)
{
    // An empty form would give every such picture the same digest.
    EXPECT_THROW(bitmapFileImage(QImage()), PictureEncodingError);
    EXPECT_THROW(pngFileImage(QImage()), PictureEncodingError);
    EXPECT_THROW(pngFileImage(QImage(1000001, 1, QImage::Format_Mono)), PictureEncodingError);
    EXPECT_FALSE(bitmapFileImage(QImage(1000001, 1, QImage::Format_Mono)).isEmpty());
}

TEST_F(ClipWriters, AFileClipsNameCountsExactlyThePathsItHolds)
{
    QTemporaryDir listed;
    const QString a = listed.filePath("a.txt");
    const QString b = listed.filePath("b.txt");
    const QString broken = listed.filePath("line\nbreak.txt");
    ASSERT_TRUE(writeTestFile(a, "1"));
    ASSERT_TRUE(writeTestFile(b, "22"));
    ASSERT_TRUE(writeTestFile(broken, "4444"));
    start();
    copy(files({b, broken, a}));
    const QStringList written = everythingIn("fileclips");
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(QRegularExpression("^2 Items \\(0 Folders, 2 Files\\)-2-3-[a-zA-Z0-9]{8}\\.fcl$").match(written.first()).hasMatch())
        << written.first().toStdString();
    EXPECT_EQ(readTestFile(historyFolder("fileclips") + written.first()), (a + "\r\n" + b + "\r\n").toUtf8());
    // What was left out is told in the clip's information.
    EXPECT_TRUE(form->balloonHint().description.contains(
        "\r\nLeft out: 1 names with a line break, which a File-Clip cannot hold\r\n"))
        << form->balloonHint().description.toStdString();

    // A list of nothing but such paths makes no clip.
    copy(files({broken}));
    EXPECT_EQ(everythingIn("fileclips"), written);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(ClipWriters, AFileListBesideWebAddressesKeepsItsFilesAndTellsWhatWasLeftOut)
{
    QTemporaryDir listed;
    const QString folder = listed.filePath("folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    start();
    clipboard.setFileEntriesNotLocal(1);
    copy(files({folder}));
    const QStringList written = everythingIn("fileclips");
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written.first().startsWith("1 Items (1 Folders, 0 Files)-0-0-")) << written.first().toStdString();
    EXPECT_TRUE(form->balloonHint().description.contains("\r\nLeft out: 1 entries that are no local files\r\n"))
        << form->balloonHint().description.toStdString();
}

TEST_F(ClipWriters, AFileWhoseNameIsNotUtf8IsStoredUnderItsOwnBytes)
{
    QTemporaryDir listed;
    const QByteArray name = QFile::encodeName(listed.path()) + "/caf\xE9.txt";
    QFile file;
    ASSERT_TRUE(file.open(::fopen(name.constData(), "w"), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    file.write("x");
    file.close();
    start();
    // As the clipboard reader gives the name: its Windows-1252 reading.
    copy(files({listed.path() + "/café.txt"}));
    const QStringList written = everythingIn("fileclips");
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written.first().startsWith("1 Items (0 Folders, 1 Files)-1-1-")) << written.first().toStdString();
    EXPECT_EQ(readTestFile(historyFolder("fileclips") + written.first()), name + "\r\n");
}

TEST_F(ClipWriters, TheStartRemovesWhatDeadWritersLeftInTheHistoryAndTemporaryFolders)
{
    for (const QString kind : {"textclips", "imageclips", "fileclips"})
        ASSERT_TRUE(writeTestFile(historyFolder(kind) + ".Ab3dE9xZ12cd.part", QByteArray(1000, 'x')));
    ASSERT_TRUE(writeTestFile(historyFolder("imageclips") + "kept.png", "png"));
    const QString temporary = platform::privateTempFolder();
    ASSERT_TRUE(writeTestFile(temporary + ".Ab3dE9xZ12cd.part", QByteArray(1000, 'x')));
    start();
    EXPECT_TRUE(everythingIn("textclips").isEmpty());
    EXPECT_EQ(everythingIn("imageclips"), QStringList{"kept.png"});
    EXPECT_TRUE(everythingIn("fileclips").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(temporary + ".Ab3dE9xZ12cd.part"));
}

}  // namespace
