// The clip intake driven through a fake clipboard and an injected clock: which
// branch a clip takes, what repeats are dropped, and what reaches the history.
#include "tests/support/clipboardcontents.h"
#include "tests/support/pngbytes.h"
#include "platform/pictures/picturedecoding.h"
#include "richtext/documenttext.h"
#include "richtext/richviewedit.h"
#include "tests/unit/clipboard-manager/vostreltest.h"
#include "widgets/picturecontrol.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

using platform::ClipboardContent;
using platform::ClipboardFormat;

namespace {

class Intake : public VostrelTest {
protected:
    void SetUp() override
    {
        VostrelTest::SetUp();
        start();
    }

    QStringList clips(const char* kind) const
    {
        return QDir(folder.filePath(QStringLiteral("history/") + kind)).entryList(QDir::Files, QDir::Name);
    }

    QString typeLetter() const { return form->findChild<QLabel*>("lblClipboardViewType")->text(); }

    // The look of a big clip goes on beside the window: it has ended, and what it
    // handed to the writers is written.
    bool lookEnded() const
    {
        const bool ended = QTest::qWaitFor([this] { return !form->state().HandlingChange; }, 20000);
        settle();
        return ended;
    }
};

TEST_F(Intake, EachKindTakesItsBranch)
{
    copy(text("plain words"));
    EXPECT_EQ(form->state().ClipType, 2);
    EXPECT_EQ(typeLetter(), "T");
    EXPECT_EQ(clips("textclips"), QStringList{"plain words.txt"});

    copy(image(picture(30, 20, qRgb(1, 2, 3))));
    EXPECT_EQ(form->state().ClipType, 0);
    EXPECT_EQ(typeLetter(), "P");
    ASSERT_EQ(clips("imageclips").size(), 1);
    EXPECT_TRUE(clips("imageclips").first().startsWith("UNKNOWN 30x20 "));

    QTemporaryDir listed;
    copy(files({listed.path()}));
    EXPECT_EQ(form->state().ClipType, 1);
    EXPECT_EQ(typeLetter(), "F");
    EXPECT_EQ(clips("fileclips").size(), 1);

    // Most programs put a picture and its text together: that is a text.
    ClipboardContent both = text("caption of a picture");
    both.image = picture(5, 5, qRgb(9, 9, 9));
    copy(both);
    EXPECT_EQ(form->state().ClipType, 2);
    EXPECT_EQ(clips("textclips").size(), 2);
    EXPECT_EQ(clips("imageclips").size(), 1);
}

// The pixels of a picture clip go once a clip of another kind is on view.
TEST_F(Intake, APictureIsLetGoOfWhenAnotherKindOfClipComes)
{
    auto* viewer = form->findChild<PictureControl*>("imgImage");
    ASSERT_TRUE(viewer);
    QTemporaryDir listed;
    for (const ClipboardContent& next : {text("words after a picture"), files({listed.path()})}) {
        copy(image(picture(300, 200, qRgb(1, 2, 3))));
        ASSERT_EQ(form->state().ClipType, 0);
        EXPECT_EQ(viewer->picture().size(), QSize(300, 200));
        copy(next);
        EXPECT_NE(form->state().ClipType, 0);
        EXPECT_TRUE(viewer->picture().isNull());
    }
}

TEST_F(Intake, APictureWithoutABitmapIsNotTakenIn)
{
    now += 1500;
    clipboard.offerWithoutData({ClipboardFormat::Metafile});
    emit clipboard.changed();
    EXPECT_TRUE(clips("imageclips").isEmpty());
    EXPECT_TRUE(form->state().LastPictureDigest.isEmpty());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(Intake, RepeatsAreDroppedUntilAnotherKindComesBetween)
{
    copy(text("A"));
    copy(text("A"));
    EXPECT_EQ(clips("textclips"), QStringList{"A.txt"});
    copy(image(picture(4, 4, qRgb(0, 0, 0))));
    copy(image(picture(4, 4, qRgb(0, 0, 0))));
    EXPECT_EQ(clips("imageclips").size(), 1);
    copy(text("A"));
    EXPECT_EQ(clips("textclips"), (QStringList{"A, Copy 1.txt", "A.txt"}));
    copy(image(picture(4, 4, qRgb(0, 0, 0))));
    EXPECT_EQ(clips("imageclips").size(), 2);
}

TEST_F(Intake, FileListsCompareTheirPathsExactly)
{
    QTemporaryDir listed;
    const QString a = listed.filePath("a"), b = listed.filePath("b");
    copy(files({a, b}));
    copy(files({a, b}));
    EXPECT_EQ(clips("fileclips").size(), 1);
    copy(files({b, a}));
    EXPECT_EQ(clips("fileclips").size(), 2);
    // Paths that differ in letter case name other files here.
    copy(files({b, a.toUpper()}));
    EXPECT_EQ(clips("fileclips").size(), 3);
}

TEST_F(Intake, MarkedClipsAreShownButNotWritten)
{
    ClipboardContent marked = text("copied back");
    marked.marker = true;
    copy(marked);
    EXPECT_EQ(form->state().ClipType, 2);
    EXPECT_EQ(form->balloonHint().imageIndex, BalloonHint::PlainText);
    EXPECT_TRUE(clips("textclips").isEmpty());
}

TEST_F(Intake, BlankTextIsShownButNotWritten)
{
    copy(text(" \t\r\n "));
    EXPECT_EQ(form->state().ClipType, 2);
    EXPECT_TRUE(clips("textclips").isEmpty());
}

TEST_F(Intake, LinksMakeARichTextButHttpStaysPlain)
{
    copy(text("look at http://example.com now"));
    EXPECT_EQ(typeLetter(), "R");
    copy(text("look at https://example.com now"));
    copy(text("write to someone@example.com"));
    EXPECT_EQ(clips("textclips"), (QStringList{"look at httpexample.com now.txt", "look at httpsexample.com now.rtf",
                                               "write to someone@example.com.rtf"}));
}

TEST_F(Intake, ClipInformationTexts)
{
    copy(text("one, two, three"));
    EXPECT_EQ(form->balloonHint().imageIndex, BalloonHint::PlainText);
    EXPECT_TRUE(form->balloonHint().description.startsWith("Clip-Type: Plain Text\r\n3 Words\r\n13 Characters\r\nCreation: "));
    EXPECT_TRUE(form->balloonHint().description.endsWith("\r\nCreator: "));
    EXPECT_EQ(form->state().Creator, "UNKNOWN");
    EXPECT_EQ(form->state().WindowCaption, "[Unknown]");
    EXPECT_EQ(form->state().PageAddress, "UnknownURL");

    copy(image(picture(8, 6, qRgb(1, 1, 1))));
    EXPECT_EQ(form->balloonHint().imageIndex, BalloonHint::Picture);
    EXPECT_TRUE(form->balloonHint().description.startsWith("Clip-Type: Picture\r\nWidth x Height: 8 x 6\r\nMemory Size: "));
    EXPECT_TRUE(form->balloonHint().description.contains("Color Depth: 32 BPP (16.7 Million Colors + Alpha)"));
}

TEST_F(Intake, DampingSurvivesTheTickWrap)
{
    now = 0xFFFFFE00u;
    change(text("before the wrap"));
    now = 0x00000100u;  // 768 ms later, across the wrap: inside the window
    change(text("after the wrap"));
    EXPECT_EQ(clips("textclips"), QStringList{"before the wrap.txt"});
    // The window's end brings the trailing look at the clipboard's final content.
    now += 1000;
    EXPECT_TRUE(QTest::qWaitFor([&] { return clips("textclips").size() == 2; }, 3000));
    EXPECT_EQ(clips("textclips"), (QStringList{"after the wrap.txt", "before the wrap.txt"}));
}

TEST_F(Intake, ACopyWithinTheWindowIsTakenInWhenItEnds)
{
    copy(text("first of two"));
    now += 600;
    change(text("second of two"));
    EXPECT_EQ(clips("textclips"), QStringList{"first of two.txt"});
    now += 1000;
    EXPECT_TRUE(QTest::qWaitFor([&] { return clips("textclips").size() == 2; }, 3000));
}

TEST_F(Intake, APasteThatCannotOpenTheClipboardFailsAfterFiveTries)
{
    clipboard.failNextOpens(5);
    copy(text("unreachable"));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown.first().kind, platform::DialogKind::Error);
    EXPECT_EQ(dialogs.shown.first().text, "Clipboard Access Error 2");
    EXPECT_TRUE(clips("textclips").isEmpty());

    clipboard.failNextOpens(4);
    copy(text("reachable at the fifth try"));
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(clips("textclips"), QStringList{"reachable at the fifth try.txt"});
}

TEST_F(Intake, AnErrorOfTheTrailingLookIsShownAndTheProgramGoesOn)
{
    copy(text("first"));
    now += 600;
    clipboard.failNextOpens(5);
    change(text("second"));
    now += 1000;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.shown.isEmpty(); }, 3000));
    EXPECT_EQ(dialogs.shown.first().text, "Clipboard Access Error 2");
    copy(text("third"));
    EXPECT_EQ(clips("textclips"), (QStringList{"first.txt", "third.txt"}));
}

TEST_F(Intake, AFileListThatCannotBeReadEndsTheChangeSilently)
{
    QTemporaryDir listed;
    // The paste opens the clipboard; reading the file list then fails ten times.
    clipboard.failNextOpens(10, 1);
    const int opensBefore = clipboard.openCount();
    copy(files({listed.path()}));
    EXPECT_EQ(clipboard.openCount() - opensBefore, 11);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(clips("fileclips").isEmpty());
    EXPECT_EQ(clipboard.openSessions(), 0);
}

TEST_F(Intake, AnEmptyClipboardIsNoClip)
{
    // At start: the start-up sign stays, no view is shown.
    EXPECT_EQ(typeLetter().trimmed(), "P");
    EXPECT_TRUE(form->findChild<QWidget*>("RichViewEdit")->isHidden());
    EXPECT_TRUE(form->state().LastPastedTextDigest.isEmpty());

    copy(text("shown before"));
    copy({});
    EXPECT_EQ(form->state().ClipType, 2);
    EXPECT_FALSE(form->findChild<QWidget*>("RichViewEdit")->isHidden());
    copy(text("shown before"));
    EXPECT_EQ(clips("textclips"), QStringList{"shown before.txt"});
}

// A password manager marks the password it puts on the clipboard as a secret: it is
// neither kept nor shown, and the clip before stays the last one.
TEST_F(Intake, ASecretIsNeitherKeptNorShownNorTheLastClip)
{
    const auto viewerText = [this] {
        return richtext::documentText(form->findChild<richtext::RichViewEdit*>("RichViewEdit")->richDocument().items);
    };
    copy(text("before the password"));
    const QString information = form->balloonHint().description;
    now += 1500;
    clipboard.changeToSecret(text("hunter2-SuperSecret-Password"));
    QCoreApplication::processEvents();
    settle();
    EXPECT_EQ(clips("textclips"), QStringList{"before the password.txt"});
    EXPECT_EQ(viewerText(), "before the password");
    EXPECT_EQ(form->balloonHint().description, information);
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // The clip before it is still the last one: copied again, it is a repeat.
    copy(text("before the password"));
    copy(text("after the password"));
    EXPECT_EQ(clips("textclips"), (QStringList{"after the password.txt", "before the password.txt"}));
    EXPECT_EQ(viewerText(), "after the password");
}

TEST_F(Intake, AReadThatRanOutOfTimeIsReportedAtOnce)
{
    copy(text("before"));
    const int opensBefore = clipboard.openCount();
    now += 1500;
    clipboard.changeWithFailedRead();
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown.first().text, "Clipboard Access Error 2");
    EXPECT_EQ(clipboard.openCount(), opensBefore);
    copy(text("after"));
    EXPECT_EQ(clips("textclips"), (QStringList{"after.txt", "before.txt"}));
}

TEST_F(Intake, APictureThatCannotBeDecodedIsReported)
{
    now += 1500;
    clipboard.offerWithoutData({ClipboardFormat::Bitmap});
    clipboard.setPictureProblem("Image too large");
    emit clipboard.changed();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown.first().kind, platform::DialogKind::Error);
    EXPECT_TRUE(dialogs.shown.first().text.contains("Image too large"));
    EXPECT_TRUE(clips("imageclips").isEmpty());
}

// A picture too big to decode is refused by its header (its pixels would not even
// decode), with its size in the message; the clips after it are taken in as always.
TEST_F(Intake, APictureTooBigToDecodeIsRefusedAndTheClipsAfterItAreTaken)
{
    ClipboardContent huge;
    huge.png = pngClaimingSize(QSize(30000, 30000));
    copy(huge);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown.first().kind, platform::DialogKind::Error);
    EXPECT_EQ(dialogs.shown.first().text,
              "The picture on the clipboard could not be read. " + platform::pictureTooBigText(QSize(30000, 30000), QImage::Format_RGB32));
    EXPECT_TRUE(clips("imageclips").isEmpty());

    copy(text("taken after a huge picture"));
    EXPECT_EQ(clips("textclips"), QStringList{"taken after a huge picture.txt"});
    copy(image(picture(30, 20, qRgb(1, 2, 3))));
    EXPECT_EQ(clips("imageclips").size(), 1);
    EXPECT_EQ(dialogs.shown.size(), 1);
}

// A message about a clip is shown once its look has ended, one of each cause at a
// time: the clips copied while it stands are taken in as usual.
TEST_F(Intake, ClipsCopiedWhileAMessageAboutAClipStandsAreTakenIn)
{
    ClipboardContent huge;
    huge.png = pngClaimingSize(QSize(30000, 30000));
    bool copiedOn = false;
    dialogs.whileShown = [&](const platform::ScriptedDialogs::Shown&) {
        if (std::exchange(copiedOn, true))
            return;
        copy(text("first while it stands"));
        // The same refusal again: its message is open already.
        copy(huge);
        copy(text("second while it stands"));
        copy(image(picture(30, 20, qRgb(1, 2, 3))));
        copy(text("third while it stands"));
    };
    copy(huge);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown.first().text.startsWith("The picture on the clipboard could not be read. "));
    EXPECT_EQ(clips("textclips"), (QStringList{"first while it stands.txt", "second while it stands.txt",
                                               "third while it stands.txt"}));
    EXPECT_EQ(clips("imageclips").size(), 1);

    // Answered, the next refusal has a message of its own.
    copy(huge);
    EXPECT_EQ(dialogs.shown.size(), 2);
}

// A program that ends right after a copy takes the clipboard's content along. A look
// that has read a clip still takes it in, and so does the trailing look of a notice
// that came within the damping window; a change that comes meanwhile gets a look of
// its own afterwards.
TEST_F(Intake, AClipThatWasReadIsTakenInWhateverItsOwnerDoesMeanwhile)
{
    // The look of the owner's end comes once the damping window has passed.
    const auto ownerEndTakenIn = [this] {
        now += 1500;
        return QTest::qWaitFor([this] { return form->state().LastMonitorChangeTick == now; }, 5000);
    };

    QImage big = picture(2000, 1000, qRgb(20, 40, 60));
    big.setPixel(1999, 999, qRgb(1, 2, 3));
    copy(image(big));
    // Its owner ends while the picture is prepared beside the window.
    clipboard.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return clips("imageclips").size() == 1; }, 20000));
    QImage stored(folder.filePath("history/imageclips/" + clips("imageclips").first()));
    EXPECT_EQ(stored.convertToFormat(QImage::Format_RGB32), big);
    ASSERT_TRUE(ownerEndTakenIn());

    QString bigText;
    for (int line = 0; bigText.size() < 400 * 1024; ++line)
        bigText += QStringLiteral("line %1 of a text whose owner went\n").arg(line);
    copy(text(bigText));
    clipboard.setContent(text("copied on at once"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return clips("textclips").size() == 1; }, 20000));
    EXPECT_TRUE(clips("textclips").first().startsWith("line 0 of a text whose owner went"));
    now += 1500;
    ASSERT_TRUE(QTest::qWaitFor([&] { return clips("textclips").size() == 2; }, 20000));
    EXPECT_TRUE(clips("textclips").contains("copied on at once.txt")) << clips("textclips").join(", ").toStdString();

    // Copied within the damping window, by a program that ends before it is over.
    now += 600;
    change(text("copied and gone within the window"));
    clipboard.clear();
    now += 1000;
    ASSERT_TRUE(QTest::qWaitFor([&] { return clips("textclips").size() == 3; }, 5000));
    EXPECT_TRUE(clips("textclips").contains("copied and gone within the window.txt"));
}

TEST_F(Intake, AClipThatCouldNotBeWrittenIsWrittenWhenItComesAgain)
{
    // A file where a folder should be keeps every clip of its kind out.
    const auto block = [this](const char* kind) {
        QDir().mkpath(folder.filePath("history"));
        QFile blocker(folder.filePath(QStringLiteral("history/") + kind));
        return blocker.open(QIODevice::WriteOnly);
    };
    const auto unblock = [this](const char* kind) { return QFile::remove(folder.filePath(QStringLiteral("history/") + kind)); };

    ASSERT_TRUE(block("textclips"));
    copy(text("kept"));
    ASSERT_TRUE(unblock("textclips"));
    EXPECT_TRUE(clips("textclips").isEmpty());
    copy(text("kept"));
    EXPECT_EQ(clips("textclips"), QStringList{"kept.txt"});

    ASSERT_TRUE(block("imageclips"));
    copy(image(picture(3, 3, qRgb(5, 5, 5))));
    ASSERT_TRUE(unblock("imageclips"));
    copy(image(picture(3, 3, qRgb(5, 5, 5))));
    EXPECT_EQ(clips("imageclips").size(), 1);
    // Each refused write was reported, once.
    EXPECT_EQ(dialogs.shown.size(), 2);
}

TEST_F(Intake, ABigTextIsTakenInBesideTheWindowAsASmallOneIs)
{
    QString big;
    for (int line = 0; big.size() < 400 * 1024; ++line)
        big += QStringLiteral("line %1 with a word or two\n").arg(line);
    big += QStringLiteral("and a link http://example.com/at/the/end");
    copy(text(big));
    ASSERT_TRUE(QTest::qWaitFor([&] { return clips("textclips").size() == 1; }, 20000));
    EXPECT_EQ(typeLetter(), "R");
    EXPECT_EQ(form->balloonHint().imageIndex, BalloonHint::RichText);
    const QStringList stored = clips("textclips");
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored.first().startsWith("line 0 with a word or two line 1")) << stored.first().toStdString();
    EXPECT_TRUE(stored.first().endsWith(".txt"));
    QFile file(folder.filePath("history/textclips/" + stored.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().endsWith("\r\nand a link http://example.com/at/the/end"));

    // The same text again is a repeat, found without reading it on the window's thread.
    copy(text(big));
    ASSERT_TRUE(lookEnded());
    EXPECT_EQ(clips("textclips").size(), 1);

    // A secure address makes it a rich text, its source on the first line.
    copy(text(QString(big).replace("http://", "https://")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return clips("textclips").size() == 2; }, 20000));
    const QString rich = clips("textclips").filter(".rtf").value(0);
    QFile rtf(folder.filePath("history/textclips/" + rich));
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    const QByteArray firstLine = rtf.readLine();
    EXPECT_TRUE(firstLine.startsWith("{\\rtf1") && firstLine.contains("<title>") && firstLine.contains("<progr>"))
        << firstLine.left(300).toStdString();
    EXPECT_TRUE(rtf.readAll().contains("https://example.com/at/the/end"));
}

TEST_F(Intake, ABigPictureIsTakenInBesideTheWindowAsASmallOneIs)
{
    QImage big = picture(2000, 1000, qRgb(20, 40, 60));
    big.setPixel(1999, 999, qRgb(1, 2, 3));
    copy(image(big));
    ASSERT_TRUE(QTest::qWaitFor([&] { return clips("imageclips").size() == 1; }, 20000));
    EXPECT_EQ(typeLetter(), "P");
    EXPECT_TRUE(clips("imageclips").first().startsWith("UNKNOWN 2000x1000 "));
    QImage stored(folder.filePath("history/imageclips/" + clips("imageclips").first()));
    EXPECT_EQ(stored.convertToFormat(QImage::Format_RGB32), big);

    copy(image(big));
    ASSERT_TRUE(lookEnded());
    EXPECT_EQ(clips("imageclips").size(), 1);
}

}  // namespace
