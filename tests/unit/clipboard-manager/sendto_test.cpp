// The send-to targets: the configuration dialog against the exact file it writes,
// the helpers of the actions, and the actions on the clip on view.
#include "clipboard-manager/queryclipfilename.h"
#include "clipboard-manager/sendtoactions.h"
#include "clipboard-manager/sendtoform.h"
#include "clipboard-manager/sendtoitems.h"
#include "clipboard-manager/vostrelmain.h"

#include "platform/dialogs/dialogs.h"
#include "platform/folders/folders.h"
#include "platform/ini/inifile.h"
#include "platform/mail/mail.h"
#include "tests/support/testfiles.h"
#include "tests/unit/clipboard-manager/vostreltest.h"
#include "richtext/documenttext.h"
#include "richtext/richviewedit.h"
#include "richtext/rtfwriter.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(SendToFilters, IndexOfFormatAndFormatOfIndex)
{
    // Filter indexes count from 1 in filter order: GIF 1, PNG 2, BMP 3. Formats match regardless
    // of case.
    EXPECT_EQ(FilterIndexOfFormat(PictureFileFilter, "PNG"), 2);
    EXPECT_EQ(FilterIndexOfFormat(PictureFileFilter, "GIF"), 1);
    EXPECT_EQ(FilterIndexOfFormat(PictureFileFilter, "BMP"), 3);
    EXPECT_EQ(FilterIndexOfFormat(PictureFileFilter, "bmp"), 3);
    EXPECT_EQ(FilterIndexOfFormat(TextFileFilter, "RTF"), 2);
    EXPECT_EQ(FilterIndexOfFormat(TextFileFilter, "Automatic"), 1);
    // An empty format picks the first text entry, the same one that "Automatic" picks.
    EXPECT_EQ(FilterIndexOfFormat(TextFileFilter, ""), 1);
    EXPECT_EQ(FormatOfFilterIndex(PictureFileFilter, 1), "*.gif");
    EXPECT_EQ(FormatOfFilterIndex(PictureFileFilter, 3), "*.bmp");
    // Index 0 and any index past the last entry give an empty format instead of failing.
    EXPECT_EQ(FormatOfFilterIndex(PictureFileFilter, 4), "");
    EXPECT_EQ(FormatOfFilterIndex(PictureFileFilter, 0), "");
    // Trailing blanks after the extension are ignored. An extension that the filter does not list
    // gives an empty format.
    EXPECT_EQ(FormatOfChosenExtension(TextFileFilter, "/a/name.RTF "), "RTF");
    EXPECT_EQ(FormatOfChosenExtension(TextFileFilter, "/a/name.doc"), "");
    // The timestamp is year, month, day, hour, minute and second, each zero-padded and joined by
    // hyphens.
    EXPECT_EQ(TimeStampText(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))), "2026-03-04-05-06-07");
}

TEST(SendToMail, AddressTextsAndArguments)
{
    // A named address becomes "Name <address>". Without a name, only the address is kept. Without
    // an address, the result is empty even when a name is given.
    EXPECT_EQ(MailAddressText("Ann", "ann@example.com"), "Ann <ann@example.com>");
    EXPECT_EQ(MailAddressText("", "ann@example.com"), "ann@example.com");
    EXPECT_EQ(MailAddressText("Ann", ""), "");
    platform::MailMessage mail{"Ann <a@example.com>", "c@example.com", "", "Subj", "Body", {"/f 1", "/f2"}};
    // "--utf8" comes first, each option is followed by its own value, every attachment gets its
    // own "--attach", and the recipient is the final positional argument. The empty third field of
    // the message adds no option.
    EXPECT_EQ(platform::xdgEmailArguments(mail),
              (QStringList{"--utf8", "--cc", "c@example.com", "--subject", "Subj", "--body", "Body", "--attach", "/f 1",
                           "--attach", "/f2", "Ann <a@example.com>"}));
    // An empty recipient must be left out rather than passed as an empty argument.
    mail.recipient.clear();
    EXPECT_FALSE(platform::xdgEmailArguments(mail).contains(""));
}

TEST(SendToMail, BodiesUnder128KiBOfUtf8FitTheMailProgram)
{
    // The limit is measured in UTF-8 bytes: 131071 ASCII characters fit, and 131072 do not.
    EXPECT_TRUE(platform::fitsMailBody(""));
    EXPECT_TRUE(platform::fitsMailBody(QString(128 * 1024 - 1, u'a')));
    EXPECT_FALSE(platform::fitsMailBody(QString(128 * 1024, u'a')));
    // Three bytes each in UTF-8.
    EXPECT_TRUE(platform::fitsMailBody(QString(43690, QChar(0x20AC))));
    // 43690 euro signs make 131070 bytes, which is under 131072. One more sign makes 131073.
    EXPECT_FALSE(platform::fitsMailBody(QString(43691, QChar(0x20AC))));
}

TEST(SendToFolders, ATildeAtTheStartIsTheHomeFolder)
{
    const QString home = "/home/ann";
    // Only a bare "~" or a leading "~/" is expanded. The rest of the path is appended unchanged,
    // so "~/" keeps its trailing slash.
    EXPECT_EQ(ExpandHomeFolder("~", home), "/home/ann");
    EXPECT_EQ(ExpandHomeFolder("~/Clips", home), "/home/ann/Clips");
    EXPECT_EQ(ExpandHomeFolder("~/", home), "/home/ann/");
    for (const char* kept : {"/data/~/x", "~ann/Clips", "~Clips", "relative/~", ""})
        EXPECT_EQ(ExpandHomeFolder(kept, home), kept) << kept;
    // The field's help says so.
    const SendToField& targetDirectory = SendToPanels()[1].fields[0];
    // Panel 1 is the File panel, and its first field is the target directory.
    ASSERT_EQ(targetDirectory.key, "Target Directory");
    EXPECT_TRUE(targetDirectory.help.endsWith("\r\n\"~/\" at the start stands for your home folder, e.g. \"~/Clips\"."));
}

TEST(SendToFilters, TheProposedNameEndsWithTheExtensionOfAListedFormat)
{
    // The lowercase extension of a listed format is appended to the base name as given, with
    // brackets and dots kept.
    EXPECT_EQ(ProposedSaveName(TextFileFilter, "Vostrel (Hello...)", "TXT"), "Vostrel (Hello...).txt");
    EXPECT_EQ(ProposedSaveName(TextFileFilter, "Vostrel", "RTF"), "Vostrel.rtf");
    EXPECT_EQ(ProposedSaveName(PictureFileFilter, "Vostrel 2026-03-04-05-06-07", "GIF"),
              "Vostrel 2026-03-04-05-06-07.gif");
    // An unlisted or empty format proposes the name alone.
    EXPECT_EQ(ProposedSaveName(PictureFileFilter, "Vostrel", ""), "Vostrel");
    // JPG is not in the picture filter, so no extension is added.
    EXPECT_EQ(ProposedSaveName(PictureFileFilter, "Vostrel", "JPG"), "Vostrel");
}

TEST(ClipFileName, ValidFolderNames)
{
    for (const char* valid : {"Vostrel 2026-01-01-10-00-00", "a.b", "...", " x"})
        EXPECT_TRUE(TformClipFileName::IsValidFolderName(valid)) << valid;
    for (const char* invalid : {"", ".", "..", "a/b", "a\\b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b"})
        EXPECT_FALSE(TformClipFileName::IsValidFolderName(invalid)) << invalid;
}

TEST(ClipFileName, OkRefusesAnInvalidNameAndTrimsAValidOne)
{
    // The scripted dialogs collect every message in shown and answer from answers, so a test can
    // check what the user would have been told.
    platform::ScriptedDialogs dialogs;
    TformClipFileName form;
    form.setFolderName("..");
    form.btnOKClick();
    // An invalid name leaves the dialog unaccepted and shows exactly one message.
    EXPECT_EQ(form.result(), QDialog::Rejected);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, "Make sure the folder name is valid!");
    // A valid name is accepted, and its surrounding blanks are trimmed before it is stored.
    form.setFolderName("  name ");
    form.btnOKClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.folderName(), "name");
}

TEST(CopyFileList, NeverIntoItselfNorOntoItselfNorThroughLinks)
{
    QTemporaryDir root;
    const QString base = root.path();
    ASSERT_TRUE(writeTestFile(base + "/tree/a.txt", "a"));
    ASSERT_TRUE(writeTestFile(base + "/tree/sub/b.txt", "b"));
    ASSERT_TRUE(writeTestFile(base + "/outside/secret.txt", "s"));
    ASSERT_TRUE(QFile::link(base + "/outside", base + "/tree/link"));
    // The target lies inside the copied folder.
    const QString target = base + "/tree/Vostrel";
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_TRUE(writeTestFile(target + "/a.txt", "old"));

    // The list holds the folder that contains the target, a file already in that folder, the
    // target's own copy of that file, and a path that does not exist. failed stays empty, so the
    // missing path is not reported.
    const QStringList failed = CopyFileListInto({base + "/tree", base + "/tree/a.txt", target + "/a.txt", base + "/gone"},
                                                target);
    EXPECT_TRUE(failed.isEmpty()) << failed.join(',').toStdString();
    EXPECT_EQ(readTestFile(target + "/tree/a.txt"), "a");
    EXPECT_EQ(readTestFile(target + "/tree/sub/b.txt"), "b");
    // The target inside the copied tree is skipped, so the copy does not recurse into its own
    // output.
    EXPECT_FALSE(QFileInfo::exists(target + "/tree/Vostrel"));
    // The link is copied as a link, not followed.
    EXPECT_TRUE(QFileInfo(target + "/tree/link").isSymLink());
    EXPECT_EQ(QFileInfo(target + "/tree/link").symLinkTarget(), base + "/outside");
    EXPECT_FALSE(QFileInfo::exists(target + "/tree/secret.txt"));
    // Replaced by the list's a.txt, which is not the file itself.
    EXPECT_EQ(readTestFile(target + "/a.txt"), "a");
    // The target's own a.txt listed again is the same file: it stays.
    EXPECT_EQ(readTestFile(base + "/tree/a.txt"), "a");
}

// Each link is copied with its stored text. Relative links stay relative, links to folders are not
// entered, and dangling links are copied too. A link whose name is taken by an existing folder in
// the target is the only failure.
TEST(CopyFileList, LinksAreCopiedAsLinksAndWhatFailsIsReported)
{
    QTemporaryDir root;
    const QString base = root.path();
    ASSERT_TRUE(writeTestFile(base + "/files/a.txt", "a"));
    ASSERT_TRUE(writeTestFile(base + "/files/folder/inner.txt", "i"));
    ASSERT_TRUE(QFile::link("a.txt", base + "/files/relative"));
    ASSERT_TRUE(QFile::link(base + "/files/folder", base + "/files/to folder"));
    ASSERT_TRUE(QFile::link(base + "/files/gone.txt", base + "/files/dangling"));
    ASSERT_TRUE(QFile::link("../a.txt", base + "/files/folder/up"));
    const QString target = base + "/target";
    // A folder of the link's name cannot be replaced by the link.
    ASSERT_TRUE(writeTestFile(target + "/blocked/x", "x"));
    ASSERT_TRUE(QFile::link("a.txt", base + "/files/blocked"));

    const QStringList failed =
        CopyFileListInto({base + "/files/relative", base + "/files/to folder", base + "/files/dangling",
                          base + "/files/folder", base + "/files/blocked"},
                         target);
    EXPECT_EQ(failed, QStringList{base + "/files/blocked"});
    // readlink returns the link's stored text without resolving it, which is what distinguishes a
    // relative link from an absolute one. It writes no terminating zero, so only the returned
    // length is kept.
    const auto linkText = [](const QString& path) {
        QByteArray text(4096, 0);
        const ssize_t length = ::readlink(QFile::encodeName(path).constData(), text.data(), size_t(text.size()));
        return length < 0 ? QString() : QFile::decodeName(text.left(length));
    };
    for (const char* link : {"relative", "to folder", "dangling", "folder/up"})
        EXPECT_TRUE(QFileInfo(target + '/' + link).isSymLink()) << link;
    EXPECT_EQ(linkText(target + "/relative"), "a.txt");
    EXPECT_EQ(linkText(target + "/to folder"), base + "/files/folder");
    EXPECT_EQ(linkText(target + "/dangling"), base + "/files/gone.txt");
    EXPECT_EQ(linkText(target + "/folder/up"), "../a.txt");
    EXPECT_EQ(readTestFile(target + "/folder/inner.txt"), "i");
    EXPECT_FALSE(QFileInfo(target + "/blocked").isSymLink());

    // One failure gives a single sentence. Twelve failures give the count, the first ten paths one
    // per line, and "... and 2 more." for the remaining 12 - 10.
    EXPECT_EQ(CopyFailureMessage({"/a"}), "Cannot copy /a.");
    QStringList many;
    for (int i = 0; i < 12; ++i)
        many.append(QStringLiteral("/f%1").arg(i));
    EXPECT_EQ(CopyFailureMessage(many), "Cannot copy these 12 files and folders:\n/f0\n/f1\n/f2\n/f3\n/f4\n/f5\n/f6\n"
                                        "/f7\n/f8\n/f9\n... and 2 more.");
}

// folder is declared before form because form's initializer uses folder's paths. Members are built
// in order of declaration.
class SendToDialog : public ::testing::Test {
protected:
    QString file() const { return folder.filePath("SendTo.ini"); }
    QByteArray text() const { return readTestFile(file()); }
    void select(int row) { form.list()->setCurrentRow(row); }

    QTemporaryDir folder;
    platform::ScriptedDialogs dialogs;
    TformSendTo form{folder.filePath("SendTo.ini"), folder.filePath("Vostrel.html")};
};

TEST_F(SendToDialog, CreateSaveRenameAndDeleteWriteTheExactFile)
{
    // An empty file that an older version left readable by all.
    ASSERT_TRUE(writeTestFile(file(), ""));
    // The file starts out readable by group and others, so the check below shows that writing a
    // target narrows it to its owner.
    ASSERT_TRUE(QFile::setPermissions(file(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                                                  | QFile::ReadGroup | QFile::ReadOther));
    // The File panel is open at first, with its initial values.
    form.setCaptionText("  Save here ");
    // A new File target writes every field of the File panel in panel order, with the panel's
    // initial values, under the caption with its blanks trimmed.
    form.btnItemCreateClick();
    EXPECT_EQ(text(), "[Save here]\nSendToType=File\nTarget Directory=\nPicture File Format=PNG\n"
                      "Text File Format=Automatic\nSave with Time-Stamp=1\nAppend first chars=0\n"
                      "Request Target Name=0\n");
    // 0x0077 covers the group and other permission bits, and all of them must be cleared.
    EXPECT_EQ(QFile::permissions(file()) & 0x0077, 0) << "only its owner may read it";

    form.setOpenPanel(0);
    form.setCaptionText("Mail Ann");
    // On the Mail panel, index 0 is Subject, 2 is Recipient Email and 12 is Password. The subject
    // is trimmed when written, but the password keeps its blanks.
    SendToValues mail = form.panelValues();
    mail[0] = " Hello ";
    mail[2] = "ann@example.com";
    mail[12] = " secret ";
    form.setPanelValues(mail);
    form.btnItemCreateClick();
    EXPECT_TRUE(text().endsWith("[Mail Ann]\nSendToType=Mail\nSubject=Hello\nRecipient Name=\n"
                                "Recipient Email=ann@example.com\nSender Name=\nSender Email=\nCC Name=\nCC Email=\n"
                                "BCC Name=\nBCC Email=\nSend as Attachment=0\nSend directly=0\nUser Name=\n"
                                "Password= secret \nAsk for Confirmation=0\n"))
        << text().toStdString();

    // A caption that differs only in case is refused when creating.
    form.setCaptionText("SAVE HERE");
    // Captions are compared without regard to case, so "SAVE HERE" clashes with "Save here". The
    // refusal is the first and only message so far.
    form.btnItemCreateClick();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, "This Menu-Item Caption already exists;\r\nyou must create a unique Menu-Item Caption.");

    // Selecting reads the target into its panel; saving under another case keeps its section.
    select(0);
    // Selecting a File target switches the dialog to panel 1 and shows the stored caption.
    EXPECT_EQ(form.openPanel(), 1);
    EXPECT_EQ(form.captionText(), "Save here");
    form.setCaptionText("SAVE HERE");
    // A case-only change on modify keeps the existing section name and its place at the top of the
    // file.
    form.btnItemModifyClick();
    EXPECT_TRUE(text().startsWith("[Save here]\nSendToType=File\n"));

    // A value the user changes shows in bold until the panel is filled again.
    auto* directory = form.findChild<QLineEdit*>("File.Target Directory");
    ASSERT_NE(directory, nullptr);
    EXPECT_FALSE(directory->font().bold());
    directory->setText("/elsewhere");
    EXPECT_TRUE(directory->font().bold());
    // Selecting the same row again would not change the current row, so the list is deselected
    // first to make the panel fill again.
    select(-1);
    select(0);
    EXPECT_FALSE(directory->font().bold());

    // Renaming moves the target to the end.
    select(0);
    form.setCaptionText("Renamed");
    // A change of caption removes the section and appends it under the new name, so the target
    // moves to the end of the file. The list still holds two items.
    form.btnItemModifyClick();
    EXPECT_EQ(platform::IniFile(file()).sections(), (QStringList{"Mail Ann", "Renamed"}));
    EXPECT_EQ(form.list()->count(), 2);

    select(0);
    // Deleting asks first, and the scripted Yes lets the deletion go ahead.
    dialogs.answers = {platform::DialogButton::Yes};
    form.btnItemDeleteClick();
    EXPECT_EQ(platform::IniFile(file()).sections(), QStringList{"Renamed"});
}

TEST_F(SendToDialog, RefusedCaptionsAndClear)
{
    // A blank caption, one containing "]", and one containing a line break are each refused with a
    // message, and the file is never created.
    for (const char* caption : {"   ", "a]b", "two\nlines"}) {
        form.setCaptionText(caption);
        form.btnItemCreateClick();
    }
    ASSERT_EQ(dialogs.shown.size(), 3);
    EXPECT_EQ(dialogs.shown[0].text, "The Send-To Menu-Item caption must not be empty.");
    EXPECT_EQ(dialogs.shown[1].text, "The Send-To Menu-Item caption must not contain \"]\" or a line break.");
    EXPECT_FALSE(QFileInfo::exists(file()));

    // Modify with nothing selected is refused. The last message is checked because the previous
    // loop already added three.
    form.btnItemModifyClick();
    EXPECT_EQ(dialogs.shown.last().text, "You must select a Send-To Item in the list above.");

    // Clear empties every field, so the formats are written empty and the flags as 0, unlike the
    // panel's initial values.
    form.btnClearClick();
    form.setCaptionText("After clear");
    form.btnItemCreateClick();
    EXPECT_EQ(text(), "[After clear]\nSendToType=File\nTarget Directory=\nPicture File Format=\n"
                      "Text File Format=\nSave with Time-Stamp=0\nAppend first chars=0\nRequest Target Name=0\n");
}

TEST_F(SendToDialog, DamagedSectionsReadAsWellAsTheyCan)
{
    writeTestFile(file(), "[No type]\nSubject=x\n[Odd]\nSendToType=mail\nSubject=Hi\nSend directly=yes\n"
                          "[Unknown]\nSendToType=Fax\nTarget Directory=/t\n");
    // All three sections are listed, including the one without a type and the one with an unknown
    // type.
    form.LoadSendToItems();
    ASSERT_EQ(form.list()->count(), 3);
    select(0);
    EXPECT_EQ(form.captionText(), "");
    select(1);
    // Both a lowercase type and an unknown type leave the Mail panel, 0, open. A non-numeric "yes"
    // for Send directly (index 10) is read as "0".
    EXPECT_EQ(form.openPanel(), 0);
    EXPECT_EQ(form.captionText(), "Odd");
    EXPECT_EQ(form.panelValues()[0], "Hi");
    EXPECT_EQ(form.panelValues()[10], "0");
    select(2);
    EXPECT_EQ(form.openPanel(), 0);
    EXPECT_EQ(form.captionText(), "Unknown");
}

class SendToActions : public VostrelTest {
protected:
    void SetUp() override
    {
        VostrelTest::SetUp();
        // Version check 3 is never due, so starting the program shows no check that would disturb
        // the dialogs these tests count.
        writeSettings("[HistoryBrowserOptions]\nAutoCheckVersion=3\n");
    }
    void start(const QByteArray& sendTo)
    {
        // SendTo.ini is written before the program starts, and CreateForms then builds the menu
        // that targets() reads.
        writeTestFile(folder.filePath("SendTo.ini"), sendTo);
        VostrelTest::start();
        form->CreateForms();
    }
    // A big text is taken in beside the window: it is on view once its clip is stored.
    void copyBigText(const QString& text)
    {
        platform::ClipboardContent content;
        content.text = text;
        copy(content);
        // The wait ends once any file appears in history/textclips, allowing up to 20 seconds for
        // the clip to be stored.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !QDir(folder.filePath("history/textclips")).isEmpty(); }, 20000));
        settle();
    }
    QList<QAction*> targets() const
    {
        QList<QAction*> items = form->findChild<QMenu*>("mSendthisClipto")->actions();
        // The menu's first two actions are not send-to targets, so the targets begin at index 2.
        return items.mid(2);
    }

    QTemporaryDir target;
};

TEST_F(SendToActions, MenuHasOneEntryATargetWithItsIcon)
{
    // There is one menu entry per section, in file order. Only the Mail and File types get an
    // icon.
    start("[Mail]\nSendToType=Mail\n[Save]\nSendToType=File\n[None]\nSubject=x\n[Lower]\nSendToType=file\n");
    ASSERT_EQ(targets().size(), 4);
    EXPECT_EQ(targets()[0]->text(), "Mail");
    EXPECT_FALSE(targets()[0]->icon().isNull());
    EXPECT_FALSE(targets()[1]->icon().isNull());
    EXPECT_TRUE(targets()[2]->icon().isNull());
    EXPECT_TRUE(targets()[3]->icon().isNull());

    // A section with no type reports the error when triggered. A lowercase type, checked next,
    // shows nothing at all.
    targets()[2]->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, "Error: Send-To Type not defined.");
    // A type in other letter case does nothing.
    targets()[3]->trigger();
    EXPECT_EQ(dialogs.shown.size(), 1);
}

TEST_F(SendToActions, FileTargetWritesEachPictureFormatAndAsksBeforeOverwriting)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 30));
    // Sections without "Save with Time-Stamp" also write a bare "Vostrel" name. Targets whose
    // folders do not exist yet, such as bmp and gif, still receive their files.
    start(("[PNG]\nSendToType=File\nTarget Directory=" + target.path() + "\nSave with Time-Stamp=0\n"
           "[BMP]\nSendToType=File\nTarget Directory=" + target.path() + "/bmp\nPicture File Format=BMP\n"
           "[GIF]\nSendToType=File\nTarget Directory=" + target.path() + "/gif\nPicture File Format=GIF\n"
           "[Empty]\nSendToType=File\nTarget Directory=" + target.path() + "/empty\nPicture File Format=\n")
              .toUtf8());
    platform::ClipboardContent content;
    content.image = picture;
    copy(content);
    for (QAction* item : targets())
        item->trigger();
    settle();
    // Each image is read back and converted to RGB32 before comparison, so the saved format's own
    // pixel layout does not matter.
    EXPECT_EQ(QImage(target.filePath("Vostrel.png")).convertToFormat(QImage::Format_RGB32), picture);
    EXPECT_EQ(QImage(target.filePath("bmp/Vostrel.bmp")).convertToFormat(QImage::Format_RGB32), picture);
    EXPECT_EQ(QImage(target.filePath("gif/Vostrel.gif")).convertToFormat(QImage::Format_RGB32), picture);
    EXPECT_TRUE(QDir(target.filePath("empty")).isEmpty());
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // The existing file is replaced with non-image content so that a later overwrite would show.
    // Cancel on the overwrite question must leave it untouched.
    dialogs.answers = {platform::DialogButton::Cancel};
    QFile::remove(target.filePath("Vostrel.png"));
    writeTestFile(target.filePath("Vostrel.png"), "kept");
    targets()[0]->trigger();
    settle();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, "This Clip File already exists.\r\nDo you want to overwrite it?");
    EXPECT_EQ(readTestFile(target.filePath("Vostrel.png")), "kept");
}

TEST_F(SendToActions, MailTargetsComposeTheirMailForEachKind)
{
    platform::FakeMail mail;
    start("[Ask]\nSendToType=Mail\nSubject=S\nRecipient Name=Ann\nAsk for Confirmation=1\n"
          "[Plain]\nSendToType=Mail\nRecipient Email=a@example.com\nBCC Name=B\nBCC Email=b@example.com\n");
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    platform::ClipboardContent content;
    content.image = picture;
    copy(content);

    // Abort on the confirmation composes nothing. The question names the target's caption.
    dialogs.answers = {platform::DialogButton::Abort};
    targets()[0]->trigger();
    EXPECT_TRUE(mail.composed.isEmpty());
    EXPECT_EQ(dialogs.shown.last().text, "Are you sure to send this clip to Ask?");
    dialogs.answers = {platform::DialogButton::Yes};
    targets()[0]->trigger();
    settle();
    ASSERT_EQ(mail.composed.size(), 1);
    // A name without an address gives an empty recipient.
    EXPECT_EQ(mail.composed[0].recipient, "");
    EXPECT_EQ(mail.composed[0].subject, "S");
    EXPECT_EQ(mail.composed[0].body, "Sent from Vostrel ;-)");
    ASSERT_EQ(mail.composed[0].attachments.size(), 1);
    const QString attached = mail.composed[0].attachments[0];
    EXPECT_TRUE(attached.endsWith("/Vostrel.png"));
    // privateTempFolder ends with a slash, so one is added to the attachment's folder before
    // comparing.
    EXPECT_EQ(QFileInfo(attached).absolutePath() + '/', platform::privateTempFolder());
    EXPECT_EQ(QImage(attached).convertToFormat(QImage::Format_RGB32), picture);

    // A text clip goes into the body with no attachment, and the BCC name and address are joined
    // as "Name <address>".
    content = {};
    content.text = QStringLiteral("the text");
    copy(content);
    targets()[1]->trigger();
    settle();
    ASSERT_EQ(mail.composed.size(), 2);
    EXPECT_EQ(mail.composed[1].recipient, "a@example.com");
    EXPECT_EQ(mail.composed[1].blindCopyRecipient, "B <b@example.com>");
    EXPECT_EQ(mail.composed[1].body, "the text");
    EXPECT_TRUE(mail.composed[1].attachments.isEmpty());
}

TEST_F(SendToActions, SavedPicturesFollowTheUmask)
{
    // With umask 027 the saved files must come out as 0640: owner read and write, group read. The
    // old umask is restored before the checks so that a failure does not leak it.
    const mode_t saved = ::umask(027);
    start(("[PNG]\nSendToType=File\nTarget Directory=" + target.path() + "\n"
           "[BMP]\nSendToType=File\nTarget Directory=" + target.path() + "\nPicture File Format=BMP\n"
           "[GIF]\nSendToType=File\nTarget Directory=" + target.path() + "\nPicture File Format=GIF\n")
              .toUtf8());
    platform::ClipboardContent content;
    content.image = QImage(20, 10, QImage::Format_RGB32);
    content.image->fill(Qt::red);
    copy(content);
    for (QAction* item : targets())
        item->trigger();
    settle();
    ::umask(saved);
    const QFile::Permissions readWriteOwnerReadGroup =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup;
    for (const char* name : {"Vostrel.png", "Vostrel.bmp", "Vostrel.gif"})
        EXPECT_EQ(QFile::permissions(target.filePath(name)), readWriteOwnerReadGroup) << name;
}

TEST_F(SendToActions, ATargetFolderStartingWithATildeLiesInTheHomeFolder)
{
    QTemporaryDir home;
    QTemporaryDir working;
    const QByteArray savedHome = qgetenv("HOME");
    const QString savedWorking = QDir::currentPath();
    // HOME points to an empty folder and the working folder is another one. An unexpanded "~"
    // would create a "~" folder in the working folder, which must stay empty, hidden entries
    // included.
    qputenv("HOME", QFile::encodeName(home.path()));
    QDir::setCurrent(working.path());
    start("[Home]\nSendToType=File\nTarget Directory=~/sent clips\n");
    platform::ClipboardContent content;
    content.text = QStringLiteral("to the home folder");
    copy(content);
    targets()[0]->trigger();
    settle();
    qputenv("HOME", savedHome);
    QDir::setCurrent(savedWorking);
    EXPECT_EQ(readTestFile(home.filePath("sent clips/Vostrel.txt")), "to the home folder");
    EXPECT_TRUE(QDir(working.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST_F(SendToActions, TheProposedTextNameKeepsItsClosingBracket)
{
    start(("[Ask]\nSendToType=File\nTarget Directory=" + target.path() + "\nSave with Time-Stamp=0\n"
           "Append first chars=10\nText File Format=TXT\nRequest Target Name=1\n")
              .toUtf8());
    platform::ClipboardContent content;
    content.text = QStringLiteral("Hello wonderful world");
    copy(content);
    QString proposed;
    QTimer answer;
    // Every 10 milliseconds the timer looks for the modal file dialog, reads the name it proposes,
    // and accepts it, because trigger does not return while that dialog is open.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        answer.stop();
        proposed = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
        static_cast<QDialog*>(dialog)->accept();
    });
    answer.start(10);
    targets()[0]->trigger();
    settle();
    // With 10 first characters, "Hello wond" is taken from the text, followed by "..." and the
    // closing bracket.
    EXPECT_EQ(proposed, "Vostrel (Hello wond...).txt");
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files), QStringList{"Vostrel (Hello wond...).txt"});
}

TEST_F(SendToActions, FileTargetCopiesLinksAsLinksAndReportsWhatItCouldNotCopy)
{
    QTemporaryDir source;
    ASSERT_TRUE(writeTestFile(source.filePath("a.txt"), "a"));
    ASSERT_TRUE(QFile::link("a.txt", source.filePath("b link")));
    ASSERT_TRUE(QFile::link("a.txt", source.filePath("c link")));
    // The sub-folder holds a folder of the second link's name, which no link replaces.
    ASSERT_TRUE(writeTestFile(target.filePath("Vostrel/c link/kept.txt"), "kept"));
    start(("[Files]\nSendToType=File\nTarget Directory=" + target.path() + "\nSave with Time-Stamp=0\n").toUtf8());
    platform::ClipboardContent content;
    // A list of files is copied into a "Vostrel" subfolder of the target directory.
    content.files = QStringList{source.filePath("a.txt"), source.filePath("b link"), source.filePath("c link")};
    copy(content);
    targets()[0]->trigger();
    settle();
    EXPECT_EQ(readTestFile(target.filePath("Vostrel/a.txt")), "a");
    EXPECT_TRUE(QFileInfo(target.filePath("Vostrel/b link")).isSymLink());
    EXPECT_EQ(readTestFile(target.filePath("Vostrel/b link")), "a");
    ASSERT_EQ(dialogs.shown.size(), 1);
    // Only the blocked link is reported, in the single-path form of the message.
    EXPECT_EQ(dialogs.shown[0].text, "Cannot copy " + source.filePath("c link") + '.');
}

TEST_F(SendToActions, ALongTextGoesToTheMailAsAnAttachment)
{
    platform::FakeMail mail;
    start("[Mail]\nSendToType=Mail\nRecipient Email=a@example.com\n");
    // 200 KiB of "x" plus a euro sign exceeds the 128 KiB body limit, so the text is sent as a
    // file instead.
    const QString text = QString(200 * 1024, u'x') + QStringLiteral(" \u20ac end");
    copyBigText(text);
    targets()[0]->trigger();
    settle();
    ASSERT_EQ(mail.composed.size(), 1);
    EXPECT_EQ(mail.composed[0].body, "Sent from Vostrel ;-)");
    // The attachment is Vostrel.txt in the private temp folder, and the body is replaced by the
    // fixed line.
    ASSERT_EQ(mail.composed[0].attachments, QStringList{platform::privateTempFolder() + "Vostrel.txt"});
    EXPECT_EQ(readTestFile(mail.composed[0].attachments[0]), text.toUtf8());
}

TEST_F(SendToActions, AMailProgramThatCannotBeStartedIsReported)
{
    platform::FakeMail mail;
    // The fake mail program reports that it could not start, which must reach the user as one
    // message.
    mail.starts = false;
    start("[Mail]\nSendToType=Mail\nRecipient Email=a@example.com\n");
    platform::ClipboardContent content;
    content.text = QStringLiteral("short");
    copy(content);
    targets()[0]->trigger();
    settle();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, "The mail program could not be started.");
}

// The desktop's mail program gets a long text as a file: a body of that size would
// keep it from starting at all.
TEST_F(SendToActions, TheMailProgramStartsWithALongText)
{
    QTemporaryDir programs;
    const QString record = programs.filePath("arguments");
    // The script writes its arguments one per line into a ".part" file and then renames it. The
    // wait below therefore sees only a complete record. Placed first in PATH, it replaces the
    // desktop's xdg-email.
    ASSERT_TRUE(writeTestProgram(programs.filePath("xdg-email"),
                                 "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.toUtf8() + ".part'\n"
                                 "mv '" + record.toUtf8() + ".part' '" + record.toUtf8() + "'\n"));
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(programs.path()) + ':' + savedPath);
    start("[Mail]\nSendToType=Mail\nRecipient Email=a@example.com\n");
    copyBigText(QString(300 * 1024, u'y'));
    targets()[0]->trigger();
    settle();
    qputenv("PATH", savedPath);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(record); }, 10000));
    const QStringList arguments = QString::fromUtf8(readTestFile(record)).split(u'\n');
    // The 300 KiB text arrives as the attached file, and the recipient as an argument.
    EXPECT_TRUE(arguments.contains(platform::privateTempFolder() + "Vostrel.txt"));
    EXPECT_TRUE(arguments.contains("a@example.com"));
}

TEST_F(SendToActions, FileTargetSavesTextWithItsFirstChars)
{
    // Automatic, for a clip with no rich text, gives a .txt file named with the first 10
    // characters.
    start(("[Text]\nSendToType=File\nTarget Directory=" + target.path() + "\nSave with Time-Stamp=0\n"
           "Append first chars=10\nText File Format=Automatic\n")
              .toUtf8());
    platform::ClipboardContent content;
    content.text = QStringLiteral("Hello wonderful world");
    copy(content);
    targets()[0]->trigger();
    settle();
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files), QStringList{"Vostrel (Hello wond...).txt"});
    EXPECT_EQ(readTestFile(target.filePath("Vostrel (Hello wond...).txt")), "Hello wonderful world");
}

// The text, format and RTF of a send are made beside the window: the menu returns at
// once with a busy cursor, and the file is the viewer's document as before.
TEST_F(SendToActions, FileTargetMakesTheTextBesideTheWindowAndWritesTheSameFile)
{
    start(("[Auto]\nSendToType=File\nTarget Directory=" + target.path() + "\nSave with Time-Stamp=0\n"
           "Text File Format=Automatic\n"
           "[Plain]\nSendToType=File\nTarget Directory=" + target.path() + "/plain\nSave with Time-Stamp=0\n"
           "Text File Format=TXT\n")
              .toUtf8());
    platform::ClipboardContent content;
    content.text = QStringLiteral("bold and plain");
    content.richText = QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b bold} and plain\\par}");
    copy(content);
    auto* viewer = form->findChild<richtext::RichViewEdit*>("RichViewEdit");
    ASSERT_TRUE(viewer);
    // The expected RTF and plain text are derived from the viewer's document before sending, so
    // the files must match what the viewer shows.
    const QByteArray expectedRtf = richtext::writeRtf(viewer->richDocument(), false);
    const QString expectedText = richtext::documentText(viewer->richDocument().items);

    targets()[0]->trigger();
    // Right after trigger, before any events run, the window shows the busy cursor and the work is
    // still running beside it.
    EXPECT_EQ(form->cursor().shape(), Qt::BusyCursor);
    EXPECT_TRUE(form->busyBeside());
    // A second target triggered while the first is busy must still write its file, as both results
    // below show.
    targets()[1]->trigger();
    settle();
    EXPECT_NE(form->cursor().shape(), Qt::BusyCursor);
    EXPECT_EQ(readTestFile(target.filePath("Vostrel.rtf")), expectedRtf);
    EXPECT_EQ(readTestFile(target.filePath("plain/Vostrel.txt")), expectedText.toUtf8());
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // An existing file is still asked about, once the text is made.
    dialogs.answers = {platform::DialogButton::Cancel};
    targets()[0]->trigger();
    // The overwrite question waits until the text is made, so no message shows before settle.
    EXPECT_TRUE(dialogs.shown.isEmpty());
    settle();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, "This Clip File already exists.\r\nDo you want to overwrite it?");
}

}  // namespace
