// The File Clips page as the user meets it: clips that Vostrel made, listed newest
// first and copied back as files a file manager can paste; the search; the file
// manager on the session bus; the pane's marks; the edits that make new clips.
#include "tests/x11/history-browser/browsersession.h"

#include "tests/support/privateruntimefolder.h"
#include "tests/support/testfiles.h"
#include "common/browsercommands.h"
#include "tests/x11/support/responsiveness.h"
#include "tests/x11/support/screenshot.h"

#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>
#include <QUrl>

#include <csignal>

#include <gtest/gtest.h>

namespace {

class FileClips : public PrivateRuntimeFolder {
protected:
    void SetUp() override
    {
        PrivateRuntimeFolder::SetUp();
        ASSERT_TRUE(session.server().running());
        session.vostrel().writeFile("Vostrel.ini", "[Options]\nFirstTimeStart=0\nStartHBAutomWithVostrel=0\n");
    }

    QString file(const QString& name) const { return session.folder() + "files/" + name; }
    QString clipFolder() const { return session.folder() + "history/fileclips/"; }
    QStringList clipFiles() const { return QDir(clipFolder()).entryList({"*.fcl"}, QDir::Files, QDir::Name); }

    static QByteArray uriList(const QStringList& paths)
    {
        QByteArray list;
        for (const QString& path : paths)
            list += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
        return list;
    }

    void writeFiles(const QStringList& names)
    {
        for (const QString& name : names)
            writeTestFile(file(name), name.toUtf8());
    }

    // A clip file of the paths, as Vostrel writes it, dated the given minutes after
    // a fixed time.
    void writeClip(const QString& name, const QByteArray& content, int minute)
    {
        writeTestFile(clipFolder() + name, content);
        QFile clip(clipFolder() + name);
        clip.open(QIODevice::ReadWrite);
        clip.setFileTime(QDateTime(QDate(2024, 1, 1), QTime(9, minute)), QFileDevice::FileModificationTime);
    }

    // Orbek on its File Clips page, in front, with the focus in the clip list. The
    // list is filled away from the window's thread: a test that needs its rows waits
    // for them with a copy of the newest clip, which the listing selects.
    void openOnTheList()
    {
        ASSERT_TRUE(session.startBrowser({"-files"}));
        ASSERT_TRUE(x11test::waitUntil([&] { return session.browserWindowMapped(); }));
        // No window manager gives it the focus.
        session.server().run("xdotool", {"windowfocus", "--sync", session.browserWindow().value_or("")});
        ASSERT_TRUE(x11test::waitUntil([&] { return session.focusedWindow() == session.browserWindow(); }));
        keys({"ctrl+f", "Tab"});
    }

    void keys(const QStringList& keys) const
    {
        for (const QString& key : keys) {
            session.server().run("xdotool", {"key", "--clearmodifiers", key});
            QThread::msleep(100);
        }
    }

    // Types the term into the search box, anew, and starts the search. A character
    // outside the keyboard's map is typed with a key mapped to it for the moment, which
    // a busy program may read with the old map: the box is copied until it holds the
    // term.
    bool search(const QString& term) const
    {
        const bool typed = x11test::waitUntil(
            [&] {
                keys({"ctrl+f", "ctrl+a", "BackSpace"});
                session.server().run("xdotool", {"type", "--delay", "50", term});
                keys({"ctrl+a", "ctrl+c"});
                return clipboard("UTF8_STRING") == term;
            },
            10000, 0);
        keys({"Return"});
        return typed;
    }

    std::optional<QString> clipboard(const QString& target) const
    {
        return session.server().run("xclip", {"-o", "-selection", "clipboard", "-t", target}, 3000);
    }

    // Copies the selected clip (with the given key) until the clipboard offers these
    // files: the listing and the search that select the clip run beside the window.
    testing::AssertionResult copiedClipOffers(const QStringList& paths, const QString& copyKey = "ctrl+c") const
    {
        std::optional<QString> offered;
        if (x11test::waitUntil(
                [&] {
                    keys({copyKey});
                    return (offered = clipboard("text/uri-list")) == QString::fromUtf8(uriList(paths));
                },
                10000, 0))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the clipboard offers " << offered.value_or("nothing").toStdString();
    }

    BrowserSession session;
};

TEST_F(FileClips, VostrelsClipsAreListedNewestFirstAndF5PutsTheFilesBackWithoutANewClip)
{
    writeFiles({"a.txt", "b.txt", "c.txt"});
    ASSERT_TRUE(session.vostrel().start());
    ASSERT_TRUE(session.vostrel().copy({{"text/uri-list", uriList({file("a.txt")})}}));
    ASSERT_TRUE(session.vostrel().waitForClips("fileclips", 1));
    VostrelSession::waitPastDampingWindow();
    ASSERT_TRUE(session.vostrel().copy({{"text/uri-list", uriList({file("c.txt"), file("gone.txt"), file("b.txt")})}}));
    ASSERT_TRUE(session.vostrel().waitForClips("fileclips", 2));
    VostrelSession::waitPastDampingWindow();

    openOnTheList();
    ASSERT_TRUE(copiedClipOffers({file("b.txt"), file("c.txt")}, "F5"));
    const QString targets = clipboard("TARGETS").value_or("");
    EXPECT_TRUE(targets.contains("x-special/gnome-copied-files")) << targets.toStdString();
    EXPECT_TRUE(targets.contains("Vostrel Message")) << targets.toStdString();
    EXPECT_EQ(clipboard("x-special/gnome-copied-files").value_or("").section(u'\n', 0, 0), "copy");
    // Vostrel sees the change and stores nothing.
    QThread::msleep(2000);
    EXPECT_EQ(session.vostrel().clips("fileclips").size(), 2);
}

TEST_F(FileClips, ATermOutsideAsciiIsFoundInUtf8ClipsAndF3FindsTheNext)
{
    writeFiles({"café.txt", "tea.txt", "CAFÉ.doc"});
    writeClip("1 Items (0 Folders, 1 Files)-1-8-aaaaaaaa.fcl", "\xEF\xBB\xBF" + (file("café.txt") + "\r\n").toUtf8(), 9);
    writeClip("1 Items (0 Folders, 1 Files)-1-7-bbbbbbbb.fcl", (file("tea.txt") + "\r\n").toUtf8(), 8);
    writeClip("1 Items (0 Folders, 1 Files)-1-8-cccccccc.fcl", "\xEF\xBB\xBF" + (file("CAFÉ.doc") + "\r\n").toUtf8(), 7);
    openOnTheList();
    ASSERT_TRUE(copiedClipOffers({file("café.txt")})) << "listed";
    keys({"Down"});
    ASSERT_TRUE(search(QStringLiteral("é")));
    keys({"Tab"});
    ASSERT_TRUE(copiedClipOffers({file("CAFÉ.doc")})) << "found from the selected row on";
    keys({"Home"});
    ASSERT_TRUE(search(QStringLiteral("é")));
    keys({"Tab"});
    ASSERT_TRUE(copiedClipOffers({file("café.txt")}));
    keys({"F3"});
    EXPECT_TRUE(copiedClipOffers({file("CAFÉ.doc")}));
}

TEST_F(FileClips, ExploreShowsTheClipsFilesInTheFileManagerOnTheSessionBus)
{
    writeFiles({"a.txt", "b.txt"});
    writeClip("3 Items (0 Folders, 3 Files)-2-4-aaaaaaaa.fcl",
              (file("b.txt") + "\r\n" + file("gone.txt") + "\r\n" + file("a.txt") + "\r\n").toUtf8(), 1);
    const QString record = session.folder() + "shown";
    const QString started = session.folder() + "bus";
    // The bus lives as long as the file manager it was started for.
    x11test::Program bus(session.server(), "dbus-run-session", {"--", FAKE_FILE_MANAGER_PATH, record, started});
    ASSERT_TRUE(bus.started());
    ASSERT_TRUE(x11test::waitUntil([&] { return readTestFile(started).contains('\n'); })) << bus.output().toStdString();
    const QList<QByteArray> busAndManager = readTestFile(started).split('\n');
    const pid_t manager = pid_t(busAndManager.value(1).toLongLong());
    ASSERT_GT(manager, 0) << readTestFile(started).toStdString();
    {
        // The file manager, and with it the bus, ends also when an assertion fails.
        const auto endManager = qScopeGuard([manager] { ::kill(manager, SIGTERM); });
        const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", busAndManager.at(0));
        openOnTheList();
        qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
        ASSERT_TRUE(copiedClipOffers({file("a.txt"), file("b.txt")})) << "listed";
        keys({"Return"});
        EXPECT_TRUE(x11test::waitUntil([&] { return readTestFile(record) == uriList({file("a.txt"), file("b.txt")}).replace("\r\n", "\n"); }))
            << readTestFile(record).toStdString();
        session.stopBrowser();
    }
    EXPECT_TRUE(bus.waitForExit(5000).has_value());
}

int redPixelsOf(const BrowserSession& session)
{
    const auto window = session.browserWindow();
    const auto picture = window ? x11test::screenshot(session.server(), *window) : std::nullopt;
    int red = 0;
    if (picture) {
        for (int y = 0; y < picture->height(); ++y) {
            for (int x = 0; x < picture->width(); ++x) {
                const QColor colour = picture->pixelColor(x, y);
                red += colour.red() > 200 && colour.green() < 80 && colour.blue() < 80;
            }
        }
    }
    return red;
}

TEST_F(FileClips, AMissingFileIsDrawnInRed)
{
    writeFiles({"here.txt"});
    writeClip("2 Items (0 Folders, 2 Files)-1-8-aaaaaaaa.fcl",
              (file("here.txt") + "\r\n" + file("gone.txt") + "\r\n").toUtf8(), 2);
    writeClip("1 Items (0 Folders, 1 Files)-1-8-bbbbbbbb.fcl", (file("here.txt") + "\r\n").toUtf8(), 1);
    openOnTheList();
    const auto redPixels = [&] { return redPixelsOf(session); };
    EXPECT_TRUE(x11test::waitUntil([&] { return redPixels() > 10; }, 5000, 200));
    keys({"Down"});
    EXPECT_TRUE(x11test::waitUntil([&] { return redPixels() == 0; }, 5000, 200));
}

TEST_F(FileClips, ATemporaryListOf60000FilesIsShownWhileTheWindowAnswers)
{
    openOnTheList();
    const auto window = session.browserWindow();
    ASSERT_TRUE(window);
    QByteArray lines;
    for (int number = 0; number < 60000; ++number)
        lines += (file(QStringLiteral("gone %1.txt").arg(number))).toUtf8() + "\r\n";
    const QString list = session.folder() + "temporary.fcl";
    writeTestFile(list, lines);
    x11test::ResponsivenessProbe probe(session.server(), *window);
    ASSERT_TRUE(probe.probing());
    const auto limit = x11test::ResponsivenessProbe::stallLimit(probe.idleGap());
    QElapsedTimer answered;
    answered.start();
    EXPECT_TRUE(session.sendCommand(BrowserCommands::ShowTempFilesClipText(list)).has_value());
    const qint64 answerMs = answered.elapsed();
    // Missing files are drawn in red once the list is shown.
    EXPECT_TRUE(x11test::waitUntil([&] { return redPixelsOf(session) > 10; }, 30000, 200));
    std::printf("[ figures ] answered after %lld ms; the window's longest silence %lld ms\n",
                static_cast<long long>(answerMs), static_cast<long long>(probe.longestGap().count()));
    EXPECT_LT(answerMs, limit.count());
    EXPECT_LT(probe.longestGap(), limit);
    EXPECT_GT(probe.answers(), 0);
}

TEST_F(FileClips, RemoveWithYesWritesExactlyOneNewClipAndKeepsTheOld)
{
    writeFiles({"a", "b", "c"});
    writeClip("3 Items (0 Folders, 3 Files)-3-3-aaaaaaaa.fcl", (file("c") + "\r\n" + file("a") + "\r\n" + file("b") + "\r\n").toUtf8(), 1);
    openOnTheList();
    ASSERT_TRUE(copiedClipOffers({file("a"), file("b"), file("c")})) << "listed";
    // The first file of the pane, then its edit menu from the empty space below the
    // files.
    keys({"Tab", "End", "Home"});
    const auto window = session.browserWindow();
    ASSERT_TRUE(window);
    const QStringList geometry = session.server().run("xdotool", {"getwindowgeometry", "--shell", *window}).value_or("").split(u'\n');
    const auto value = [&](const QString& key) {
        for (const QString& line : geometry) {
            if (line.startsWith(key + u'='))
                return line.section(u'=', 1).toInt();
        }
        return 0;
    };
    const int x = value("X") + value("WIDTH") * 3 / 4;
    const int y = value("Y") + value("HEIGHT") * 3 / 4;
    session.server().run("xdotool", {"mousemove", QString::number(x), QString::number(y), "click", "3"});
    QThread::msleep(300);
    // From the end: the items before Remove may be disabled, and the style may
    // stop on a disabled item.
    keys({"Up", "Up", "Return"});
    ASSERT_TRUE(x11test::waitUntil([&] { return session.browserWindowNamed("Confirm").has_value(); }));
    keys({"Return"});
    ASSERT_TRUE(x11test::waitUntil([&] { return clipFiles().size() == 2; }));
    QThread::msleep(1000);
    const QStringList clips = clipFiles();
    ASSERT_EQ(clips.size(), 2);
    EXPECT_TRUE(clips.contains("3 Items (0 Folders, 3 Files)-3-3-aaaaaaaa.fcl"));
    const QString written = clips.at(clips.indexOf("3 Items (0 Folders, 3 Files)-3-3-aaaaaaaa.fcl") == 0 ? 1 : 0);
    EXPECT_EQ(readTestFile(clipFolder() + written), "\xEF\xBB\xBF" + (file("b") + "\r\n" + file("c") + "\r\n").toUtf8());
}

TEST_F(FileClips, TwoFilesPastedWithCtrlVMakeExactlyOneNewClip)
{
    writeFiles({"old.txt", "new1.txt", "new2.txt"});
    writeClip("1 Items (0 Folders, 1 Files)-1-7-aaaaaaaa.fcl", (file("old.txt") + "\r\n").toUtf8(), 1);
    openOnTheList();
    ASSERT_TRUE(copiedClipOffers({file("old.txt")})) << "listed";
    ASSERT_TRUE(session.vostrel().copy({{"text/uri-list", uriList({file("new1.txt"), file("new2.txt")})}}));
    keys({"Tab", "ctrl+v"});
    ASSERT_TRUE(x11test::waitUntil([&] { return clipFiles().size() == 2; }));
    QThread::msleep(1500);
    const QStringList clips = clipFiles();
    ASSERT_EQ(clips.size(), 2);
    const QString written = clips.first().startsWith("3 Items") ? clips.first() : clips.last();
    EXPECT_TRUE(written.startsWith("3 Items (0 Folders, 3 Files)-3-")) << written.toStdString();
    EXPECT_EQ(readTestFile(clipFolder() + written),
              "\xEF\xBB\xBF" + (file("old.txt") + "\r\n" + file("new1.txt") + "\r\n" + file("new2.txt") + "\r\n").toUtf8());
}

}  // namespace
