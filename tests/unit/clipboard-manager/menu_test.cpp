// The clipboard manager's menu: its shortcuts, the sound submenu, the feedback and
// the commands that need no other program.
#include "clipboard-manager/aboutvostrel.h"
#include "clipboard-manager/autostart.h"
#include "clipboard-manager/clipinfoballoon.h"
#include "clipboard-manager/soundmenu.h"
#include "clipboard-manager/vostrelmain.h"

#include "common/versioncheck.h"
#include "platform/dialogs/dialogs.h"
#include "platform/folders/folders.h"
#include "tests/support/failingwrites.h"
#include "platform/http/fakehttp.h"
#include "platform/ini/inifile.h"
#include "platform/sound/fakesoundoutput.h"
#include "tests/support/clipboardcontents.h"
#include "tests/support/desktopopener.h"
#include "tests/unit/clipboard-manager/vostreltest.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Each row lists the devices as given, then the names and tags expected in menu order. A tag is
// the device's place in the given list: "Line Out" comes second in the first row, so it carries 1.
// The second row puts "A" before "a", and both before "b". The third row shows "=" shown as "-".
// No devices give no items.
TEST(SoundDeviceItems, SortedByNameWithTheirNumbers)
{
    struct Row {
        QStringList devices;
        QStringList names;
        QList<int> tags;
    };
    for (const Row& row : {Row{{"Speakers", "Line Out"}, {"Line Out", "Speakers"}, {1, 0}},
                           Row{{"b", "A", "a"}, {"A", "a", "b"}, {1, 2, 0}},
                           Row{{"Out=Left", "Out"}, {"Out-Left", "Out"}, {0, 1}},
                           Row{{}, {}, {}}}) {
        QStringList names;
        QList<int> tags;
        for (const SoundDeviceItem& item : SoundDeviceItems(row.devices)) {
            names.append(item.name);
            tags.append(item.tag);
        }
        EXPECT_EQ(names, row.names) << row.devices.join(',').toStdString();
        EXPECT_EQ(tags, row.tags) << row.devices.join(',').toStdString();
    }
}

// The stored name is compared after the same "=" to "-" replacement as the menu names. A blank or
// unknown name falls back to 0, so a device that is gone yields the first device rather than an
// error.
TEST(SoundDeviceNumber, TheStoredNameFindsItsDeviceElseDeviceZero)
{
    const QStringList devices{"Speakers", "HDMI=2", "Line Out"};
    EXPECT_EQ(SoundDeviceNumber(devices, "Line Out"), 2);
    // Stored with "-" in place of "=", and found by the same replacement.
    EXPECT_EQ(SoundDeviceNumber(devices, "HDMI-2"), 1);
    EXPECT_EQ(SoundDeviceNumber(devices, ""), 0);
    EXPECT_EQ(SoundDeviceNumber(devices, "Gone"), 0);
}

// Each case pairs a program path with the Exec value it must become. A plain path stays bare, and
// a space forces quotes. Inside quotes, $, " and ` each get a backslash. Then every backslash is
// doubled once more for the value's own escaping. So $ ends as two backslashes and a $, and a
// backslash ends as four. A % is doubled even without quotes.
TEST(AutostartEntry, ExecIsQuotedAsDesktopEntriesRequire)
{
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/opt/vostrel/Vostrel", "/opt/vostrel/Vostrel"},
        {"/home/a b/Vostrel", "\"/home/a b/Vostrel\""},
        {"/x/$HOME/\"q\"/Vostrel", "\"/x/\\\\$HOME/\\\\\"q\\\\\"/Vostrel\""},
        {"/x/back\\slash/Vostrel", "\"/x/back\\\\\\\\slash/Vostrel\""},
        {"/x/100%/Vostrel", "/x/100%%/Vostrel"},
        {"/x/`id`/Vostrel", "\"/x/\\\\`id\\\\`/Vostrel\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopEntryExecArgument(QString::fromUtf8(c.path)), QString::fromUtf8(c.exec)) << c.path;
    // The quoted Exec line must stand on a line of its own inside the entry, after the header's
    // two lines.
    EXPECT_TRUE(AutostartEntryText("/a b/Vostrel").contains("\nExec=\"/a b/Vostrel\"\n"));
    EXPECT_TRUE(AutostartEntryText("/a/Vostrel").startsWith("[Desktop Entry]\nType=Application\n"));
}

TEST(AboutBox, ShowsTheVersionAndChecksOnlyWhenDueAndAnAddressIsKnown)
{
    platform::FakeHttp http;
    platform::ScriptedDialogs dialogs;
    http.response = {true, "1.0.0.0\nhttp://example.com/\n", {}};
    const QString builtAddress = VersionCheck::VersionFileAddress;
    VersionCheck::VersionFileAddress.clear();
    TformAbout withoutAddress(true);
    VersionCheck::VersionFileAddress = "http://vostrel.test/wu/vostrel_version.txt";
    TformAbout quiet(false);
    EXPECT_TRUE(http.requested.isEmpty());
    EXPECT_EQ(quiet.findChild<QLabel*>("lblVersion")->text(), "VERSION: " + quiet.ownVersion());
    EXPECT_EQ(quiet.ownVersion(), "1.0.0.0");
    TformAbout checking(true);
    VersionCheck::VersionFileAddress = builtAddress;
    // The check runs beside the window; its answer, the running version, says nothing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return http.requested.size() == 1; }, 5000));
    // A short pause after the first request gives a second request or a dialog time to appear
    // before the counts are checked.
    QTest::qWait(50);
    EXPECT_EQ(http.requested, QStringList{"http://vostrel.test/wu/vostrel_version.txt"}) << "the check asked alone";
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// The fixture writes the given option lines into the settings before the program starts. It reads
// single options back from the [Options] section of Vostrel.ini, with "<missing>" when a key is
// absent. Emitting aboutToShow runs the menu's enabling and checking code without showing the
// menu.
class Menu : public VostrelTest {
protected:
    void start(const QByteArray& options = {})
    {
        writeSettings(options);
        VostrelTest::start();
    }
    void copyText(const QString& value) { copy(text(value)); }

    QAction* item(const char* name) const { return form->findChild<QAction*>(name); }
    QMenu* submenu(const char* name) const { return form->findChild<QMenu*>(name); }
    QString option(const char* key) const
    {
        return platform::IniFile(folder.filePath("Vostrel.ini")).readString("Options", key, "<missing>");
    }
    void openMenu() const { emit submenu("MainFormPopupMenu")->aboutToShow(); }
    QList<QAction*> soundItems() const
    {
        // The first action of the sound submenu is dropped, so index 0 is the first device item.
        QList<QAction*> items = submenu("mSound")->actions();
        items.removeFirst();
        return items;
    }

    // Tests fill its devices before start() and read what it played afterwards.
    platform::FakeSoundOutput sound;
};

TEST_F(Menu, EveryShortcutIsPressedInTheWindow)
{
    // The settings start with TransparentWindow off, so the T key turns it on.
    start("TransparentWindow=0\n");
    form->show();
    const struct {
        const char* item;
        QKeyCombination key;
    } shortcuts[] = {
        {"mOpenClipboardHistoryBrowser", Qt::Key_H},
        {"mClipInfo", Qt::Key_I},
        {"mTransparentWindow", Qt::Key_T},
        {"mIncTransparency", Qt::KeypadModifier | Qt::Key_Plus},
        {"mDecTransparency", Qt::KeypadModifier | Qt::Key_Minus},
        {"mPOPUPDummy", Qt::Key_Y},
        {"mESCDummy", Qt::Key_Escape},
        {"mHelp", Qt::Key_F1},
    };
    // Each key must trigger its own action exactly once.
    for (const auto& shortcut : shortcuts) {
        QSignalSpy triggered(item(shortcut.item), &QAction::triggered);
        QTest::keyClick(form.get(), shortcut.key.key(), shortcut.key.keyboardModifiers());
        EXPECT_EQ(triggered.count(), 1) << shortcut.item;
        // The popup is hidden after every key, so a menu one key opened cannot catch the next key
        // press.
        submenu("MainFormPopupMenu")->hide();
    }
    // The plus of the main keyboard is another key.
    QSignalSpy increased(item("mIncTransparency"), &QAction::triggered);
    // Without KeypadModifier this is a different key, which the transparency item must not answer.
    QTest::keyClick(form.get(), Qt::Key_Plus);
    EXPECT_EQ(increased.count(), 0);
}

// A change of the settings that does not reach the disk is told as a clip that
// cannot be written is: once while its message is open, however many other changes
// fail meanwhile, and again once the message has been answered. The settings are
// written once there is room again.
TEST_F(Menu, ASettingThatCannotBeWrittenIsToldOnceWhileItsMessageIsOpen)
{
    // The values are traced below. The keypad plus lowers AlphaBlendValue by 10 and the keypad
    // minus raises it by 10. So 200 becomes 190, then 200, then 190, while T turns
    // TransparentWindow from 0 to 1.
    start("TransparentWindow=0\nAlphaBlendValue=200\n");
    form->show();
    {
        // While this object lives, writes under the data folder fail with "no space left on
        // device". Leaving the block lets writes succeed again.
        const FailingWrites full(folder.path(), ENOSPC);
        int more = 0;
        dialogs.whileShown = [&](const platform::ScriptedDialogs::Shown&) {
            // Another setting than the one told of, and another value than the file's.
            if (more++ == 0)
                QTest::keyClick(form.get(), Qt::Key_Plus, Qt::KeypadModifier);
        };
        // The toggle's failed write shows the first message. During that message, the keypad plus
        // fails as well, but must not add a second one.
        QTest::keyClick(form.get(), Qt::Key_T);
        EXPECT_EQ(dialogs.shown.size(), 1);
        // Once the first message is answered, the next failure is told again, which makes two
        // messages.
        QTest::keyClick(form.get(), Qt::Key_Minus, Qt::KeypadModifier);
        dialogs.whileShown = nullptr;
    }
    ASSERT_EQ(dialogs.shown.size(), 2);
    for (const auto& message : dialogs.shown) {
        EXPECT_EQ(message.kind, platform::DialogKind::Error);
        EXPECT_EQ(message.text, "Cannot create file \"" + folder.filePath("Vostrel.ini") + "\". No space left on device");
    }
    // Nothing failed reached the disk: the file still holds the starting values.
    EXPECT_EQ(option("TransparentWindow"), "0");
    EXPECT_EQ(option("AlphaBlendValue"), "200");
    // The first write that succeeds carries every change made meanwhile: the toggle to 1 and the
    // alpha 190. It brings no new message.
    QTest::keyClick(form.get(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(option("TransparentWindow"), "1");
    EXPECT_EQ(option("AlphaBlendValue"), "190");
    EXPECT_EQ(dialogs.shown.size(), 2);
}

TEST_F(Menu, TransformWorksOnlyForRichTextAndFileListsAndItsKeyFollows)
{
    start();
    QSignalSpy transformed(item("mTransformtoPlainText"), &QAction::triggered);
    form->show();
    // Disabled as designed: F4 does nothing until the menu enables the item.
    QTest::keyClick(form.get(), Qt::Key_F4);
    EXPECT_EQ(transformed.count(), 0);
    copyText("plain");
    // Only the menu's opening decides the enabling: a plain text clip leaves the item disabled,
    // and a file list enables it.
    openMenu();
    EXPECT_FALSE(item("mTransformtoPlainText")->isEnabled());
    platform::ClipboardContent files;
    files.files = QStringList{folder.path()};
    copy(files);
    openMenu();
    ASSERT_TRUE(item("mTransformtoPlainText")->isEnabled());
    QTest::keyClick(form.get(), Qt::Key_F4);
    EXPECT_EQ(transformed.count(), 1);
    // The file list becomes text on the clipboard, one path per line, each ending in CRLF.
    EXPECT_EQ(clipboard.text(), folder.path() + "\r\n");
}

TEST_F(Menu, SoundSubmenuListsTheDevicesAndStoresTheChoice)
{
    sound.devices = {"Speakers", "Line Out", "HDMI=1"};
    start();
    openMenu();
    QStringList captions;
    for (QAction* device : soundItems())
        captions.append(device->text());
    // The captions are sorted, with "=" shown as "-".
    EXPECT_EQ(captions, (QStringList{"HDMI-1", "Line Out", "Speakers"}));
    // No name stored: device 0 is checked and plays.
    EXPECT_TRUE(soundItems()[2]->isChecked());
    // "Speakers" is last in menu order but is device 0, so with no name stored it is the checked
    // one.
    EXPECT_EQ(soundItems()[2]->data().toInt(), 0);

    soundItems()[0]->trigger();
    // The choice is stored under the shown name, "-" included. SoundDeviceNumber maps it back to
    // "HDMI=1", device 2, which is the device the next clip plays on.
    EXPECT_EQ(option("FeedBackSoundDeviceName"), "HDMI-1");
    openMenu();
    EXPECT_TRUE(soundItems()[0]->isChecked());
    copyText("a clip");
    ASSERT_FALSE(sound.played.isEmpty());
    EXPECT_EQ(sound.played.last(), qMakePair(folder.path() + "/Vostrel.wav", 2));

    item("mSoundOff")->trigger();
    // Sound off is stored as this literal name, and no clip plays afterwards.
    EXPECT_EQ(option("FeedBackSoundDeviceName"), "*** Sound Off ***");
    sound.played.clear();
    copyText("another clip");
    EXPECT_TRUE(sound.played.isEmpty());
}

// An installed copy: the marker beside the program puts its data folder into the
// documents folder, which the desktop's user folders name.
class InstalledCopy : public Menu {
protected:
    void SetUp() override
    {
        Menu::SetUp();
        ASSERT_TRUE(writeTestFile(config.filePath("user-dirs.dirs"),
                                  "XDG_DOCUMENTS_DIR=\"" + documents.path().toUtf8() + "\"\n"));
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        ASSERT_TRUE(writeTestFile(programFolder() + "{72A67C62-779A-4E64-B442-4B274B928908}", {}));
    }
    void TearDown() override
    {
        Menu::TearDown();
        // An empty saved value is treated as unset, so the variable is removed rather than set to
        // empty.
        if (savedConfig.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedConfig);
    }
    // The trailing slash lets file names be appended directly.
    QString dataFolder() const { return documents.path() + "/Vostrel/"; }

    QTemporaryDir config;
    QTemporaryDir documents;
    QByteArray savedConfig;
};

TEST_F(InstalledCopy, ItsFirstSettingsGoIntoADataFolderThatWasNotThereYet)
{
    // The data folder must not exist beforehand, so the first settings write has to create it.
    ASSERT_FALSE(QFileInfo::exists(dataFolder()));
    start();
    item("mAlwasyontop")->trigger();
    EXPECT_EQ(platform::IniFile(dataFolder() + "Vostrel.ini").readString("Options", "AlwaysOnTop", "missing"), "0");
}

TEST_F(InstalledCopy, TheSoundIsTheDataFoldersOwnElseTheOneBesideThePrograms)
{
    // A settings file with these two options already at 0 is in place before start.
    ASSERT_TRUE(
        writeTestFile(dataFolder() + "Vostrel.ini", "[Options]\nStartHBAutomWithVostrel=0\nFirstTimeStart=0\n"));
    sound.devices = {"Speakers"};
    start();
    copyText("a clip");
    ASSERT_FALSE(sound.played.isEmpty());
    EXPECT_EQ(sound.played.last().first, programFolder() + "Vostrel.wav");

    // The program's own sound plays until the data folder holds a Vostrel.wav. This file's four
    // bytes only need to exist, since the fake output is not asked to decode them.
    ASSERT_TRUE(writeTestFile(dataFolder() + "Vostrel.wav", "RIFF"));
    copyText("another clip");
    EXPECT_EQ(sound.played.last().first, dataFolder() + "Vostrel.wav");
}

TEST_F(Menu, WithoutDevicesSoundIsOffAndNothingPlays)
{
    // A stored device name that matches no device still leaves the sound off.
    start("FeedBackSoundDeviceName=Speakers\n");
    openMenu();
    EXPECT_TRUE(soundItems().isEmpty());
    EXPECT_TRUE(item("mSoundOff")->isChecked());
    copyText("a clip");
    EXPECT_TRUE(sound.played.isEmpty());
}

TEST_F(Menu, ClearEmptiesTheClipboardAndSaysSo)
{
    start();
    copyText("something");
    // The messages from the copy are cleared, so only the clear's own message is counted.
    dialogs.shown.clear();
    item("mClearTheClipboard")->trigger();
    EXPECT_FALSE(clipboard.hasFormat(platform::ClipboardFormat::Text));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, "The whole content of the clipboard has been erased!");
}

TEST_F(Menu, HistoryBrowserMissingAndHelpFileMissingAreReported)
{
    start();
    item("mOpenClipboardHistoryBrowser")->trigger();
    item("mHelp")->trigger();
    // Both commands report at once, in trigger order.
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0].text, "The Vostrel History Browse program file does not exist.\r\n\r\n"
                                     "Please re-download or re-install Vostrel.");
    EXPECT_EQ(dialogs.shown[1].kind, platform::DialogKind::Error);
    EXPECT_EQ(dialogs.shown[1].text, "Cannot open the file: " + programFolder() + "Vostrel.html.");
}

// A history browser that cannot start says why: one that may not be run, and one
// that ends with an error at once.
TEST_F(Menu, AHistoryBrowserThatCannotStartSaysWhy)
{
    // The browser is looked for as "Orbek" in the program folder.
    const QString browser = programFolder() + "Orbek";
    const struct {
        const char* what;
        std::function<bool()> make;
        QString why;
    } cases[] = {
        {"not executable", [&] { return writeTestFile(browser, "#!/bin/sh\n"); }, "Permission denied"},
        {"ends at once with an error",
         [&] { return writeTestProgram(browser, "#!/bin/sh\necho 'cannot connect to display' >&2\nexit 1\n"); },
         "It ended at once with exit code 1."},
    };
    start();
    for (const auto& example : cases) {
        SCOPED_TRACE(example.what);
        // A file left by the previous case is removed first. In the first case there is none,
        // which the second half of the check allows.
        ASSERT_TRUE(QFile::remove(browser) || !QFile::exists(browser));
        ASSERT_TRUE(example.make());
        dialogs.shown.clear();
        item("mOpenClipboardHistoryBrowser")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.shown.isEmpty(); }, 10000));
        // A short pause lets a second message appear before the count must still be one.
        QTest::qWait(100);
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].kind, platform::DialogKind::Error);
        EXPECT_EQ(dialogs.shown[0].text, "The Vostrel History Browser program:\r\n\r\n" + browser +
                                             "\r\n\r\ncould not be started:\r\n\r\n" + example.why);
    }
}

// "Open in def. App" hands the clip on view to the desktop through a file in the run's
// folder of temporary clips: a desktop without a program for it says so, and the file
// goes; an opener that fails otherwise is named with its code, and the file, which the
// program it ran may still show, stays until the run ends.
TEST_F(Menu, AClipTheDesktopDoesNotOpenIsToldAndItsFileGoesWithTheRun)
{
    start();
    copyText("a clip to show");
    // The opener's first argument is a file URL. It is turned back into a path to check the file's
    // place and whether it exists.
    const auto openedFile = [](const FakeDesktopOpener& opener) {
        return QUrl(opener.opened().value(0)).toLocalFile();
    };
    const auto openAndWaitForTheMessage = [&] {
        dialogs.shown.clear();
        item("mOpenInDefApp")->trigger();
        return QTest::qWaitFor([&] { return !dialogs.shown.isEmpty(); }, 10000);
    };
    QString kept;
    {
        // Exit code 4 counts as a general failure. The message names the code, and the file stays
        // in the run's folder.
        const FakeDesktopOpener failing(4);
        ASSERT_TRUE(openAndWaitForTheMessage());
        kept = openedFile(failing);
        EXPECT_EQ(dialogs.shown[0].kind, platform::DialogKind::Error);
        EXPECT_EQ(dialogs.shown[0].text, "Cannot open the file: " + kept +
                                             ".\r\n\r\nThe desktop's opener xdg-open ended with exit code 4.");
        EXPECT_TRUE(kept.startsWith(platform::privateTempFolder() + "Vostrel/run-")) << kept.toStdString();
        EXPECT_TRUE(QFileInfo::exists(kept));
    }
    {
        // Exit code 3 is read as no program set up for the file's type. That gets its own message,
        // and the file is removed at once.
        const FakeDesktopOpener withoutAProgram(3);
        ASSERT_TRUE(openAndWaitForTheMessage());
        const QString gone = openedFile(withoutAProgram);
        EXPECT_EQ(dialogs.shown[0].text,
                  "Cannot open the file: " + gone + ".\r\n\r\nNo program to show TXT files is set up.");
        EXPECT_FALSE(QFileInfo::exists(gone));
    }
    // The first file outlives the second case, until the window is destroyed. Destroying it
    // removes the whole run folder.
    EXPECT_TRUE(QFileInfo::exists(kept));
    form.reset();
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(kept).path()));
}

TEST_F(Menu, ClipInfoBalloonTogglesAndEscHidesIt)
{
    start();
    form->show();
    copyText("two words");
    QWidget* balloon = form->findChild<QWidget*>("BalloonHint");
    ASSERT_NE(balloon, nullptr);
    item("mClipInfo")->trigger();
    EXPECT_TRUE(balloon->isVisible());
    // A second trigger hides the balloon again, and the Esc item hides it as well.
    item("mClipInfo")->trigger();
    EXPECT_FALSE(balloon->isVisible());
    item("mClipInfo")->trigger();
    item("mESCDummy")->trigger();
    EXPECT_FALSE(balloon->isVisible());
}

TEST(ClipInfoBalloonPlace, IsTheAnchorsCornerMovedBackOntoTheScreen)
{
    // The balloon takes the anchor's top-left corner and is moved back so its 272x120 fits the
    // screen. At x 1112, 1112+272 = 1384 > 1280, so x becomes 1280−272 = 1008. At y 950, y becomes
    // 1024−120 = 904. On the second screen, x is 2560−272 = 2288. When the screen is smaller than
    // the balloon, the left and top edges win.
    const QRect screen(0, 0, 1280, 1024);
    const QSize size(272, 120);
    const struct {
        const char* name;
        QRect anchor;
        QRect onScreen;
        QPoint expected;
    } cases[] = {
        {"well inside", {100, 100, 8, 11}, screen, {100, 100}},
        {"at the right edge", {1112, 723, 8, 11}, screen, {1008, 723}},
        {"at the bottom edge", {400, 950, 8, 11}, screen, {400, 904}},
        {"in the bottom right corner", {1270, 1020, 8, 11}, screen, {1008, 904}},
        {"left of the screen", {-40, -5, 8, 11}, screen, {0, 0}},
        {"exactly fitting", {1008, 904, 8, 11}, screen, {1008, 904}},
        {"a second screen right of the first", {2500, 300, 8, 11}, {1280, 0, 1280, 1024}, {2288, 300}},
        {"a screen smaller than the balloon", {50, 50, 8, 11}, {0, 0, 200, 100}, {0, 0}},
    };
    for (const auto& example : cases)
        EXPECT_EQ(BalloonPlace(example.anchor, size, example.onScreen), example.expected) << example.name;
}

TEST_F(Menu, TheClipInfoBalloonOfAViewerInTheScreensCornerStaysOnTheScreen)
{
    start();
    form->show();
    copyText("a clip with\nsome lines\nof information");
    const QRect screen = form->screen()->availableGeometry();
    // QRect's right() and bottom() are inclusive, hence the +1 that puts the viewer flush in the
    // bottom-right corner.
    form->move(screen.right() + 1 - form->width(), screen.bottom() + 1 - form->height());
    item("mClipInfo")->trigger();
    QWidget* balloon = form->findChild<QWidget*>("BalloonHint");
    ASSERT_TRUE(balloon->isVisible());
    // The balloon's whole frame, border included, must lie within the available screen area.
    EXPECT_TRUE(screen.contains(balloon->frameGeometry())) << ::testing::PrintToString(balloon->frameGeometry())
                                                           << " on " << ::testing::PrintToString(screen);
}

}  // namespace
