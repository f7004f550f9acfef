// The menu's commands with the real Vostrel: the version check at start against a
// local server (in a build that names a version file), the autostart entry, Clear,
// and the send-to targets.
#include "tests/support/pngbytes.h"
#include "tests/support/testfiles.h"
#include "tests/x11/clipboard-manager/vostrelsession.h"
#include "tests/x11/support/localhttpserver.h"
#include "tests/x11/support/responsiveness.h"

#include "platform/clock/dosdatetime.h"
#include "platform/ini/inifile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using x11test::LocalHttpServer;

// Each test starts Vostrel from the build named by VOSTREL_CHECKING_VERSION_PATH with the check
// turned on in its ini, then reads the outcome from the boxes that appear, from the server's count
// of requests and from AutoCheckLastDate in the ini.
class VersionCheckAtStart : public ::testing::Test {
protected:
    // Starts Vostrel with the check due and its requests going to the server.
    void startWith(const LocalHttpServer& server)
    {
        // Emplaced before the launch so that it is in place when Vostrel's request goes out;
        // emplace first ends any ProxyThrough of an earlier start, as when the garbled-answer test
        // starts Vostrel three times.
        proxy.emplace(server);
        session.writeFile("Vostrel.ini", "[Options]\nFirstTimeStart=0\nStartHBAutomWithVostrel=0\n"
                                         "[HistoryBrowserOptions]\nAutoCheckVersion=1\n");
        // launch is used here, not start as in MenuCommands, because a box may stand before the
        // main window; the tests wait for that window themselves with mainWindowShows, after any
        // box is answered.
        ASSERT_TRUE(session.launch());
    }
    // The message box of that caption, answered with the key.
    bool answer(const QString& caption, const QString& key, int timeoutMs = 10000)
    {
        // box is set inside the predicate, so the window found in the last poll is the one
        // pressed; the && keeps pressIn from reading an empty optional when the wait times out.
        std::optional<QString> box;
        return x11test::waitUntil([&] { return (box = session.findWindow('^' + caption + '$')).has_value(); }, timeoutMs)
               && session.pressIn(*box, {key});
    }
    // Polled because the main window may appear only after a box has been answered, as in
    // ANewerVersionIsOfferedAndRecorded.
    bool mainWindowShows() { return x11test::waitUntil([&] { return session.windowId().has_value(); }); }
    int lastCheck() const
    {
        // -1 is the default for a missing key, so -1 means no check date was recorded; the tests
        // expect a date after a readable answer and none after an error.
        return platform::IniFile(session.folder() + "Vostrel.ini").readInteger("HistoryBrowserOptions", "AutoCheckLastDate", -1);
    }

    std::optional<x11test::ProxyThrough> proxy;
    VostrelSession session{QStringLiteral(VOSTREL_CHECKING_VERSION_PATH)};
};

TEST_F(VersionCheckAtStart, ANewerVersionIsOfferedAndRecorded)
{
    LocalHttpServer server(QByteArray("9.9.9.9\r\nhttp://example.com/download\r\n"));
    startWith(server);
    ASSERT_TRUE(answer("Information", "Escape"));
    EXPECT_TRUE(mainWindowShows());
    EXPECT_EQ(server.requests(), 1);
    EXPECT_NE(lastCheck(), -1);
}

TEST_F(VersionCheckAtStart, AnEqualVersionStartsWithoutAWord)
{
    // The same two lines with LF endings only, and the version of this build, so no box may stand.
    LocalHttpServer server(QByteArray("1.0.0.0\nhttp://example.com/\n"));
    startWith(server);
    EXPECT_TRUE(mainWindowShows());
    // The check runs beside the start and is recorded when its answer is in.
    EXPECT_TRUE(x11test::waitUntil([&] { return lastCheck() != -1; }));
    EXPECT_EQ(server.requests(), 1);
    EXPECT_FALSE(session.findWindow("^Information$").has_value());
}

TEST_F(VersionCheckAtStart, AGarbledAnswerAndASilentServerAreErrorsAndTheStartGoesOn)
{
    {
        LocalHttpServer server(QByteArray("no second line"));
        startWith(server);
        ASSERT_TRUE(answer("Error", "Return"));
        EXPECT_TRUE(mainWindowShows());
        EXPECT_EQ(lastCheck(), -1);
        session.stop();
    }
    {
        // An answer far larger than a version file is no version file.
        LocalHttpServer server(QByteArray("1.0.0.0\nhttp://example.com/\n") + QByteArray(200 * 1024, 'x'));
        startWith(server);
        ASSERT_TRUE(answer("Error", "Return"));
        EXPECT_TRUE(mainWindowShows());
        EXPECT_EQ(lastCheck(), -1);
        session.stop();
    }
    // With std::nullopt the server takes the request and never answers.
    LocalHttpServer silent(std::nullopt);
    startWith(silent);
    // The request's time-out ends it.
    ASSERT_TRUE(answer("Error", "Return", 20000));
    EXPECT_TRUE(mainWindowShows());
    EXPECT_EQ(lastCheck(), -1);
}

TEST_F(VersionCheckAtStart, ACheckStillWaitingForTheServerDoesNotHoldUpTheEnd)
{
    // Vostrel is stopped while its request still waits: stop must return 0 within 500 ms, and the
    // cut request must leave no Error box.
    LocalHttpServer silent(std::nullopt);
    startWith(silent);
    ASSERT_TRUE(mainWindowShows());
    QElapsedTimer ending;
    ending.start();
    EXPECT_EQ(session.stop(), 0);
    // The figure is printed before the bound is checked, so it shows even when the check fails.
    std::printf("[ figures ] end of Vostrel with its version check waiting: %lld ms\n", ending.elapsed());
    EXPECT_LT(ending.elapsed(), 500);
    EXPECT_FALSE(session.findWindow("^Error$").has_value());
}

// Points XDG_CONFIG_HOME at a temporary folder before the start, so the autostart entry that
// Vostrel writes lands there; the menu is walked with keys pressed in Vostrel's window.
class MenuCommands : public ::testing::Test {
protected:
    void start(const QByteArray& sendTo = {})
    {
        ASSERT_TRUE(session.server().running());
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        session.writeFile("Vostrel.ini", "[Options]\nFirstTimeStart=0\nStartHBAutomWithVostrel=0\n");
        if (!sendTo.isEmpty())
            session.writeFile("SendTo.ini", sendTo);
        ASSERT_TRUE(session.start());
        VostrelSession::waitPastDampingWindow();
    }
    // Opens the menu with its key and walks it.
    bool menu(const QStringList& keys) { return session.pressIn(*session.windowId(), QStringList{"y"} + keys); }
    // Unlike the answer of VersionCheckAtStart this one also waits until the box is gone, so the
    // keys of the next menu walk do not reach the box.
    bool answer(const QString& caption, const QString& key)
    {
        std::optional<QString> box;
        return x11test::waitUntil([&] { return (box = session.findWindow('^' + caption + '$')).has_value(); })
               && session.pressIn(*box, {key})
               && x11test::waitUntil([&] { return !session.findWindow('^' + caption + '$').has_value(); });
    }

    QTemporaryDir config;
    VostrelSession session;
};

TEST_F(MenuCommands, AutoRunCreatesAndRemovesTheAutostartEntry)
{
    start();
    // Under config, the folder that start puts in XDG_CONFIG_HOME.
    const QString entry = config.path() + "/autostart/Vostrel.desktop";
    // "Auto-Run..." is the fourth item from the bottom; Return answers Yes, Tab Return No.
    ASSERT_TRUE(menu({"Up", "Up", "Up", "Up", "Return"}));
    ASSERT_TRUE(answer("Confirm", "Return"));
    ASSERT_TRUE(answer("Information", "Return"));
    const QByteArray text = readTestFile(entry);
    // The Exec line must be the path of Vostrel in its folder, bounded by line ends so that it is
    // a whole line of the entry.
    EXPECT_TRUE(text.contains("\nExec=" + (session.folder() + "Vostrel").toUtf8() + "\n")) << text.toStdString();

    // The same item a second time; its Confirm box is answered with "n", and afterwards the entry
    // must be gone.
    ASSERT_TRUE(menu({"Up", "Up", "Up", "Up", "Return"}));
    std::optional<QString> box;
    ASSERT_TRUE(x11test::waitUntil([&] { return (box = session.findWindow("^Confirm$")).has_value(); }));
    ASSERT_TRUE(session.pressIn(*box, {"n"}));
    ASSERT_TRUE(answer("Information", "Return"));
    EXPECT_FALSE(QFileInfo::exists(entry));
}

TEST_F(MenuCommands, ClearEmptiesTheClipboard)
{
    start();
    ASSERT_TRUE(session.copyText("to be cleared"));
    VostrelSession::waitPastDampingWindow();
    // Open the history browser, send to, open in its program, clear.
    ASSERT_TRUE(menu({"Down", "Down", "Down", "Down", "Return"}));
    ASSERT_TRUE(answer("Information", "Return"));
    // A failed xclip run and an empty output both count as an empty clipboard.
    const auto left = session.server().run("xclip", {"-o", "-selection", "clipboard"}, 3000);
    EXPECT_TRUE(!left || left->isEmpty()) << left->toStdString();
}

TEST_F(MenuCommands, SigtermWhileAMessageIsOpenEndsItWithinASecondWithItsWindowWritten)
{
    start();
    ASSERT_TRUE(menu({"Down", "Down", "Down", "Down", "Return"}));
    ASSERT_TRUE(x11test::waitUntil([&] { return session.findWindow("^Information$").has_value(); }));
    QElapsedTimer ending;
    ending.start();
    // stop is timed with the Information box still open; the window keys of WdwState must have
    // been written before the end.
    EXPECT_EQ(session.stop(), 0);
    std::printf("[ figures ] end of Vostrel after SIGTERM with a message open: %lld ms\n", ending.elapsed());
    EXPECT_LT(ending.elapsed(), 1000);
    // The keys are compared as a list, so their order counts as well.
    EXPECT_EQ(platform::IniFile(session.folder() + "Vostrel.ini").keys("WdwState"),
              (QStringList{"Left", "Top", "Width", "Height", "State"}));
}

TEST_F(MenuCommands, AFileTargetSavesAPictureWithItsStampAndAFileListAsCopies)
{
    QTemporaryDir target;
    // With Save with Time-Stamp=1 the name is stamped, as "Vostrel 2024-01-02-03-04-05.png" would
    // match the pattern below.
    start(("[Here]\nSendToType=File\nTarget Directory=" + target.path() + "\nSave with Time-Stamp=1\n").toUtf8());
    QImage picture(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 5, 77));
    }
    ASSERT_TRUE(session.copy({{"image/png", pngOf(picture)}}));
    ASSERT_TRUE(session.waitForClips("imageclips", 1));
    // Down Down reaches the send-to item, Right opens its list and Down picks the one target that
    // SendTo.ini holds.
    ASSERT_TRUE(menu({"Down", "Down", "Right", "Down", "Return"}));
    const QRegularExpression stamped("^Vostrel \\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d\\.png$");
    QStringList saved;
    ASSERT_TRUE(x11test::waitUntil([&] {
        saved = QDir(target.path()).entryList(QDir::Files);
        return saved.size() == 1;
    }));
    // Exactly one file must appear in the target folder, so a second copy of the picture would
    // fail the wait.
    EXPECT_TRUE(stamped.match(saved.first()).hasMatch()) << saved.first().toStdString();
    EXPECT_EQ(QImage(target.filePath(saved.first())).convertToFormat(QImage::Format_RGB32), picture);

    QTemporaryDir listed;
    ASSERT_TRUE(writeTestFile(listed.filePath("one.txt"), "one"));
    ASSERT_TRUE(writeTestFile(listed.filePath("folder/two.txt"), "two"));
    VostrelSession::waitPastDampingWindow();
    // A file and a folder, one per line; they must come back as copies in a single new folder, the
    // folder with its own file inside.
    const QByteArray uris = QUrl::fromLocalFile(listed.filePath("one.txt")).toEncoded() + "\r\n"
                            + QUrl::fromLocalFile(listed.filePath("folder")).toEncoded() + "\r\n";
    ASSERT_TRUE(session.copy({{"text/uri-list", uris}}));
    ASSERT_TRUE(session.waitForClips("fileclips", 1));
    // With a file list on view "Transform to Plain Text" takes the keyboard too.
    ASSERT_TRUE(menu({"Down", "Down", "Right", "Down", "Return"}));
    QStringList folders;
    ASSERT_TRUE(x11test::waitUntil([&] {
        folders = QDir(target.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return folders.size() == 1 && QFileInfo::exists(target.filePath(folders.first() + "/folder/two.txt"));
    }));
    EXPECT_EQ(readTestFile(target.filePath(folders.first() + "/one.txt")), "one");
    EXPECT_EQ(readTestFile(target.filePath(folders.first() + "/folder/two.txt")), "two");
}

TEST_F(MenuCommands, AFileTargetSavesABigPictureWhileTheWindowAnswers)
{
    QTemporaryDir target;
    // Without a time stamp the picture is saved as Vostrel.png, the name read back below.
    start(("[Here]\nSendToType=File\nTarget Directory=" + target.path() + "\nPicture File Format=PNG\n").toUtf8());
    // Encoding this as PNG takes seconds.
    QImage picture(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgb(x & 255, y & 255, (x * 7 ^ y * 3) & 255);
    }
    ASSERT_TRUE(session.copy({{"image/png", pngOf(picture)}}));
    ASSERT_TRUE(session.waitForClips("imageclips", 1, 180000));
    VostrelSession::waitPastDampingWindow();
    // The probe starts after the damping window, so its idle gap is measured before the send.
    x11test::ResponsivenessProbe probe(session.server(), *session.windowId());
    ASSERT_TRUE(probe.probing());
    // The bound is derived from the idle gap, so a slow server raises it with the rest.
    const auto limit = x11test::ResponsivenessProbe::stallLimit(probe.idleGap());

    ASSERT_TRUE(menu({"Down", "Down", "Right", "Down", "Return"}));
    // 0 lifts QImageReader's allocation limit in this process, so reading the saved picture back
    // is not refused by it.
    QImageReader::setAllocationLimit(0);
    // The file is written in place: it is whole once it reads as the picture.
    EXPECT_TRUE(x11test::waitUntil(
        [&] { return QImage(target.filePath("Vostrel.png")).convertToFormat(QImage::Format_RGB32) == picture; }, 180000,
        200));
    std::printf("[ figures ] send-to of a 6000x4000 picture as PNG: the window's longest silence %lld ms\n",
                static_cast<long long>(probe.longestGap().count()));
    // The encoding on the window's thread held it for about a second.
    EXPECT_LT(probe.longestGap(), limit);
    // Some answers must have come, or a short longest gap would prove nothing.
    EXPECT_GT(probe.answers(), 0);
}

TEST_F(MenuCommands, AMailTargetHandsTheClipToXdgEmail)
{
    QTemporaryDir bin;
    const QString recorded = bin.filePath("arguments");
    ASSERT_TRUE(writeTestProgram(bin.filePath("xdg-email"),
                                 ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + recorded + "'\n")
                                     .toUtf8()));
    qputenv("PATH", (bin.path() + ':' + qEnvironmentVariable("PATH")).toLocal8Bit());
    start("[Mail]\nSendToType=Mail\nSubject=Look\nRecipient Name=Ann\nRecipient Email=ann@example.com\n"
          "CC Email=cc@example.com\nBCC Name=Bob\nSend directly=1\n");
    QTemporaryDir listed;
    ASSERT_TRUE(writeTestFile(listed.filePath("a.txt"), "a"));
    ASSERT_TRUE(QDir().mkpath(listed.filePath("folder")));
    const QByteArray uris = QUrl::fromLocalFile(listed.filePath("a.txt")).toEncoded() + "\r\n"
                            + QUrl::fromLocalFile(listed.filePath("folder")).toEncoded() + "\r\n";
    ASSERT_TRUE(session.copy({{"text/uri-list", uris}}));
    ASSERT_TRUE(session.waitForClips("fileclips", 1));
    ASSERT_TRUE(menu({"Down", "Down", "Right", "Down", "Return"}));
    ASSERT_TRUE(x11test::waitUntil([&] { return !readTestFile(recorded).isEmpty(); }));
    // The file goes as an attachment but the folder does not, the recipient comes last as "Name
    // <address>", and BCC Name without an address adds nothing.
    EXPECT_EQ(readTestFile(recorded), "--utf8\n--cc\ncc@example.com\n--subject\nLook\n--body\nSent from Vostrel ;-)\n"
                                      "--attach\n" + listed.filePath("a.txt").toUtf8() + "\nAnn <ann@example.com>\n");
}

}  // namespace
