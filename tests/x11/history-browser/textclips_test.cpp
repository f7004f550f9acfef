// The history browser's text clips with the real clipboard manager beside it, on an
// X server of their own: clips that arrive, the copy back, deleting and the purge.
#include "tests/support/filemodes.h"
#include "tests/support/testfiles.h"
#include "tests/x11/history-browser/browsersession.h"
#include "tests/x11/support/screenshot.h"
#include "tests/x11/support/windowmanager.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <optional>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

const QString textClips = QStringLiteral("textclips");

bool xdotool(const BrowserSession& session, const QStringList& arguments)
{
    return session.server().run(QStringLiteral("xdotool"), arguments).has_value();
}

bool startBrowser(BrowserSession& session)
{
    return session.startBrowser() && x11test::waitUntil([&] { return session.browserWindowMapped(); });
}

// A second start brings the window of the first back.
bool showBrowserAgain(const BrowserSession& session)
{
    return session.startAnotherBrowser(10000) == 0 && x11test::waitUntil([&] { return session.browserWindowMapped(); });
}

// Clicks the first row of the text clip list, which gives the list the focus.
bool clickFirstRow(const BrowserSession& session)
{
    const auto id = session.browserWindow();
    const auto place = id ? x11test::windowGeometry(session.server(), *id) : std::nullopt;
    if (!place)
        return false;
    // Below the tabs, the search box and the column header.
    const QPoint row = place->topLeft() + QPoint(60, 84);
    return xdotool(session, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), *id, QStringLiteral("mousemove"),
                             QString::number(row.x()), QString::number(row.y()), QStringLiteral("click"),
                             QStringLiteral("1")});
}

bool key(const BrowserSession& session, const QString& keys)
{
    return xdotool(session, {QStringLiteral("key"), keys});
}

// Clicks a point of the browser's window, from its top left corner.
bool clickInWindow(const BrowserSession& session, const QPoint& offset, int clicks = 1)
{
    const auto id = session.browserWindow();
    const auto place = id ? x11test::windowGeometry(session.server(), *id) : std::nullopt;
    if (!place)
        return false;
    const QPoint point = place->topLeft() + offset;
    return xdotool(session, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), *id, QStringLiteral("mousemove"),
                             QString::number(point.x()), QString::number(point.y()), QStringLiteral("click"),
                             QStringLiteral("--repeat"), QString::number(clicks), QStringLiteral("1")});
}

// The middle of the editor, the right part of the page.
bool clickEditor(const BrowserSession& session)
{
    const auto id = session.browserWindow();
    const auto place = id ? x11test::windowGeometry(session.server(), *id) : std::nullopt;
    return place && clickInWindow(session, QPoint(place->width() * 3 / 4, place->height() * 55 / 100));
}

bool type(const BrowserSession& session, const QString& text)
{
    return xdotool(session, {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

// Opens the caption dialog of the first row with a double click and focuses it.
std::optional<QString> openCaptionDialog(const BrowserSession& session)
{
    if (!clickInWindow(session, QPoint(60, 84), 2))
        return std::nullopt;
    std::optional<QString> dialog;
    if (!x11test::waitUntil([&] { return (dialog = session.browserWindowNamed("Vostrel - Edit TextClip Caption")).has_value(); })
        || !xdotool(session, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), *dialog}))
        return std::nullopt;
    return dialog;
}

// What the caption dialog shows below its caption field (the clip's source, size,
// time and counts), once it has settled: two looks in a row alike.
std::optional<QImage> captionDialogDetails(const BrowserSession& session, const QString& dialog)
{
    std::optional<QImage> last;
    std::optional<QImage> settled;
    x11test::waitUntil(
        [&] {
            std::optional<QImage> shot = x11test::screenshot(session.server(), dialog);
            if (shot)
                *shot = shot->copy(0, shot->height() / 3, shot->width(), shot->height() - shot->height() / 3);
            if (shot && last && *shot == *last)
                settled = shot;
            last = shot;
            return settled.has_value();
        },
        5000, 100);
    return settled;
}

// Closes the caption dialog without a change.
bool closeCaptionDialog(const BrowserSession& session)
{
    return key(session, QStringLiteral("Escape")) && x11test::waitUntil([&] {
               return !session.browserWindowNamed(QStringLiteral("Vostrel - Edit TextClip Caption")).has_value();
           });
}

// Opens the caption dialog of the first row again and again until what it shows
// below the caption differs from the details given.
bool waitForCaptionDialogDetailsOtherThan(const BrowserSession& session, const QImage& details)
{
    return x11test::waitUntil(
        [&] {
            const auto dialog = openCaptionDialog(session);
            const auto shown = dialog ? captionDialogDetails(session, *dialog) : std::nullopt;
            return closeCaptionDialog(session) && shown && *shown != details;
        },
        15000, 200);
}

std::optional<QString> clipboard(const BrowserSession& session, const QString& target);

// Copies the selected clip from the list (which has the keys) until the clipboard
// holds the text: the clip is then listed, selected and shown in the editor.
bool waitForSelectedClip(const BrowserSession& session, const QString& text)
{
    // The page the browser starts on depends on the times of the history's folders:
    // the first tab brings the text clips, and a click on the first row gives the
    // list the keys. The window is looked for at each try: one search of a busy X
    // server can come back empty.
    return x11test::waitUntil(
        [&] {
            return clickInWindow(session, {40, 12}) && clickFirstRow(session) && key(session, QStringLiteral("ctrl+c"))
                   && clipboard(session, QStringLiteral("UTF8_STRING")).value_or("").contains(text);
        },
        10000, 300);
}

// What the clipboard offers now in a target.
std::optional<QString> clipboard(const BrowserSession& session, const QString& target)
{
    return session.server().run(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                                          QStringLiteral("clipboard"), QStringLiteral("-t"), target});
}

// Neither a first start nor a welcome clip: only what the tests copy.
const QByteArray settings = "[Options]\r\nFirstTimeStart=0\r\n[General]\r\nMaxTextClips=100\r\n";

// Whether the list shows the clip on top: F5 copies the top row back, with the
// marker that tells the browser's copy from the test's own.
bool listedOnTop(const BrowserSession& session, const QString& text)
{
    return x11test::waitUntil(
        [&] {
            return clickInWindow(session, {40, 12}) && clickFirstRow(session) && key(session, QStringLiteral("F5"))
                   && clipboard(session, QStringLiteral("UTF8_STRING")) == text
                   && clipboard(session, QStringLiteral("TARGETS")).value_or("").contains("Vostrel Message");
        },
        10000, 300);
}

TEST(TextClipsBesideTheClipboardManager, ArriveOnTopAndGoBackWithTheMarker)
{
    BrowserSession browser;
    VostrelSession& session = browser.vostrel();
    ASSERT_TRUE(session.server().running());
    session.writeFile("Vostrel.ini", settings);
    ASSERT_TRUE(session.start());
    ASSERT_TRUE(startBrowser(browser));

    ASSERT_TRUE(session.copyText("alpha clip"));
    ASSERT_TRUE(session.waitForClips(textClips, 1));
    VostrelSession::waitPastDampingWindow();
    ASSERT_TRUE(clickFirstRow(browser));

    // A new clip is listed on top and selected: F5 copies it back, with the marker
    // that keeps it from being stored again, once it is there.
    ASSERT_TRUE(session.copyText("beta clip"));
    ASSERT_TRUE(session.waitForClips(textClips, 2));
    EXPECT_TRUE(x11test::waitUntil(
        [&] { return key(browser, "F5") && clipboard(browser, "UTF8_STRING") == QString("beta clip"); }, 10000, 300))
        << clipboard(browser, "UTF8_STRING").value_or("(none)").toStdString();
    const auto targets = clipboard(browser, "TARGETS");
    ASSERT_TRUE(targets.has_value());
    EXPECT_TRUE(targets->contains("Vostrel Message")) << targets->toStdString();
    // The clipboard manager saw the copy but stored nothing.
    VostrelSession::waitPastDampingWindow();
    VostrelSession::waitPastDampingWindow();
    EXPECT_EQ(session.clips(textClips).size(), 2);

    // A rich-text clip goes back as RTF.
    const QByteArray rtf = "{\\rtf1\\ansi {\\b bold} words}";
    ASSERT_TRUE(session.copy({{QStringLiteral("text/rtf"), rtf}}));
    ASSERT_TRUE(session.waitForClips(textClips, 3));
    ASSERT_TRUE(showBrowserAgain(browser));
    EXPECT_TRUE(x11test::waitUntil(
        [&] {
            return clickFirstRow(browser) && key(browser, "F5")
                   && clipboard(browser, "text/rtf").value_or("").contains("bold");
        },
        10000, 300));
    EXPECT_TRUE(clipboard(browser, "TARGETS").value_or("").contains("Vostrel Message"));
    VostrelSession::waitPastDampingWindow();
    VostrelSession::waitPastDampingWindow();
    EXPECT_EQ(session.clips(textClips).size(), 3);

    // Delete, answered with Yes, removes the file of the selected clip.
    ASSERT_TRUE(showBrowserAgain(browser));
    ASSERT_TRUE(clickFirstRow(browser));
    ASSERT_TRUE(key(browser, "Delete"));
    std::optional<QString> question;
    ASSERT_TRUE(x11test::waitUntil([&] { return (question = browser.browserWindowNamed("Confirm")).has_value(); }));
    ASSERT_TRUE(xdotool(browser, {"windowfocus", "--sync", *question}));
    ASSERT_TRUE(key(browser, "Return"));
    EXPECT_TRUE(x11test::waitUntil([&] { return session.clips(textClips).size() == 2; }, 5000));
    for (const QString& name : session.clips(textClips))
        EXPECT_TRUE(name.endsWith(".txt")) << name.toStdString();
}

// The whole history removed while the browser runs: the clipboard manager makes it
// again for its next clip, and the browser lists that clip without a new start.
TEST(TextClipsBesideTheClipboardManager, ArriveAgainAfterTheWholeHistoryWent)
{
    BrowserSession browser;
    VostrelSession& session = browser.vostrel();
    ASSERT_TRUE(session.server().running());
    session.writeFile("Vostrel.ini", settings);
    ASSERT_TRUE(session.start());
    ASSERT_TRUE(startBrowser(browser));
    ASSERT_TRUE(session.copyText("clip before"));
    ASSERT_TRUE(session.waitForClips(textClips, 1));
    ASSERT_TRUE(listedOnTop(browser, "clip before"));

    ASSERT_TRUE(QDir(session.folder() + "history").removeRecursively());
    VostrelSession::waitPastDampingWindow();
    ASSERT_TRUE(session.copyText("clip after the history went"));
    ASSERT_TRUE(session.waitForClips(textClips, 1));
    EXPECT_TRUE(listedOnTop(browser, "clip after the history went"))
        << clipboard(browser, "UTF8_STRING").value_or("(none)").toStdString();
    EXPECT_FALSE(browser.browserWindowNamed("Error").has_value());
}

TEST(TextClipsBesideTheClipboardManager, AreKeptAtTheMaximum)
{
    BrowserSession browser;
    VostrelSession& session = browser.vostrel();
    ASSERT_TRUE(session.server().running());
    session.writeFile("Vostrel.ini", settings);
    const QDateTime first(QDate(2026, 1, 10), QTime(8, 0));
    for (int i = 0; i < 103; ++i) {
        const QString name = QStringLiteral("history/textclips/clip %1.txt").arg(i, 3, 10, QChar(u'0'));
        session.writeFile(name, "text " + QByteArray::number(i));
        ASSERT_TRUE(setModificationTime(session.folder() + name, first.addSecs(60 * i)));
    }
    ASSERT_TRUE(startBrowser(browser));
    const QStringList kept = session.clips(textClips);
    EXPECT_EQ(kept.size(), 100);
    for (const char* gone : {"clip 000.txt", "clip 001.txt", "clip 002.txt"})
        EXPECT_FALSE(kept.contains(gone)) << gone;

    ASSERT_TRUE(session.start());
    ASSERT_TRUE(session.copyText("one more"));
    EXPECT_TRUE(x11test::waitUntil([&] { return !session.clips(textClips).contains("clip 003.txt"); }, 5000));
    EXPECT_EQ(session.clips(textClips).size(), 100);
}

// The keys work as soon as the window is there, the copy back is what the editor
// shows, and its plain text has the line ends of X11.
TEST(TextClipsBesideTheClipboardManager, F5WorksAtOnceAndCopyTakesTheUnsavedEditAlsoAfterANewCaption)
{
    BrowserSession browser;
    VostrelSession& session = browser.vostrel();
    ASSERT_TRUE(session.server().running());
    session.writeFile("Vostrel.ini", settings);
    session.writeFile("history/textclips/rich.rtf", "{\\rtf1\\ansi first line\\par second line\\par}");
    ASSERT_TRUE(session.start());
    ASSERT_TRUE(startBrowser(browser));

    // No click: the window takes the keys, its list of the newest clips too. The
    // listing may still run when the first F5 comes.
    std::optional<QString> window;
    ASSERT_TRUE(x11test::waitUntil([&] { return (window = browser.browserWindow()).has_value(); }));
    ASSERT_TRUE(xdotool(browser, {"windowfocus", "--sync", *window}));
    EXPECT_TRUE(x11test::waitUntil(
        [&] {
            if (clipboard(browser, "UTF8_STRING").value_or("").contains("first line"))
                return true;
            if (browser.browserWindowMapped())
                key(browser, "F5");
            return false;
        },
        10000, 500));
    const QString copied = clipboard(browser, "UTF8_STRING").value_or("");
    EXPECT_TRUE(copied.startsWith("first line\nsecond line")) << copied.toStdString();
    EXPECT_FALSE(copied.contains(u'\r')) << copied.toStdString();
    EXPECT_FALSE(clipboard(browser, "text/plain").value_or("").contains(u'\r'));
    EXPECT_TRUE(clipboard(browser, "TARGETS").value_or("").contains("Vostrel Message"));

    // A clip that arrives is shown; an edit that is not saved is what Copy takes,
    // also after the clip got a new caption.
    VostrelSession::waitPastDampingWindow();
    ASSERT_TRUE(session.copyText("typo tekst"));
    ASSERT_TRUE(session.waitForClips(textClips, 2));
    ASSERT_TRUE(showBrowserAgain(browser));
    ASSERT_TRUE(waitForSelectedClip(browser, "typo tekst"));
    ASSERT_TRUE(clickEditor(browser));
    ASSERT_TRUE(key(browser, "ctrl+End"));
    ASSERT_TRUE(type(browser, " fixed"));
    const auto dialog = openCaptionDialog(browser);
    ASSERT_TRUE(dialog);
    const auto detailsBefore = captionDialogDetails(browser, *dialog);
    ASSERT_TRUE(detailsBefore);
    ASSERT_TRUE(key(browser, "ctrl+a"));
    ASSERT_TRUE(type(browser, "New caption"));
    ASSERT_TRUE(key(browser, "Return"));
    QString clipName;
    ASSERT_TRUE(x11test::waitUntil([&] {
        for (const QString& name : session.clips(textClips)) {
            if (session.readClip(textClips, name).contains("New caption"))
                clipName = name;
        }
        return !clipName.isEmpty();
    }));
    // The folder watcher has seen the rewrite once the list shows the clip's new size.
    // The list kept the keys.
    ASSERT_TRUE(waitForCaptionDialogDetailsOtherThan(browser, *detailsBefore));
    ASSERT_TRUE(xdotool(browser, {"windowfocus", "--sync", *window}));
    ASSERT_TRUE(key(browser, "ctrl+c"));
    EXPECT_TRUE(x11test::waitUntil([&] { return clipboard(browser, "UTF8_STRING") == QString("typo tekst fixed"); }, 5000))
        << clipboard(browser, "UTF8_STRING").value_or("(none)").toStdString();
    EXPECT_FALSE(session.readClip(textClips, clipName).contains("fixed"));
}

// A clip of an older history, in the single-byte code page, keeps its caption when
// its text is edited and saved.
TEST(TextClipsBesideTheClipboardManager, AnOldCodePageClipKeepsAReadableCaptionWhenItsTextIsSaved)
{
    BrowserSession browser;
    VostrelSession& session = browser.vostrel();
    ASSERT_TRUE(session.server().running());
    session.writeFile("Vostrel.ini", settings);
    const QByteArray header = "{04F5CF95-A80A-438E-BC15-72B6513180D5}Caf\xE9 cr\xE8me\r\n"
                              "{CE57F8C0-A247-4DA7-9A59-43D76FF2D904}Men\xFC.txt\r\n"
                              "{250D56A2-FBA3-4584-AF1B-58098A5F9C91}EDITOR\r\n"
                              "{DD767098-C05D-4726-A981-0818E39634CD}UnknownURL\r\n";
    session.writeFile("history/textclips/old.txt", header + "caf\xE9");
    ASSERT_TRUE(session.start());
    ASSERT_TRUE(startBrowser(browser));
    ASSERT_TRUE(waitForSelectedClip(browser, QString::fromUtf8("caf\xC3\xA9")));

    ASSERT_TRUE(clickEditor(browser));
    ASSERT_TRUE(key(browser, "ctrl+End"));
    ASSERT_TRUE(type(browser, " au lait"));
    ASSERT_TRUE(key(browser, "ctrl+s"));
    QByteArray saved;
    ASSERT_TRUE(x11test::waitUntil([&] { return (saved = session.readClip(textClips, "old.txt")).contains("au lait"); }))
        << saved.toStdString();
    EXPECT_EQ(saved, "\xEF\xBB\xBF" + header + "caf\xC3\xA9 au lait\r\n");

    // The caption dialog shows the caption as it was.
    ASSERT_TRUE(openCaptionDialog(browser));
    ASSERT_TRUE(key(browser, "ctrl+a"));
    ASSERT_TRUE(key(browser, "ctrl+c"));
    EXPECT_TRUE(x11test::waitUntil(
        [&] { return clipboard(browser, "UTF8_STRING") == QString::fromUtf8("Caf\xC3\xA9 cr\xC3\xA8me"); }, 5000))
        << clipboard(browser, "UTF8_STRING").value_or("(none)").toStdString();
    ASSERT_TRUE(key(browser, "Escape"));
}

// A FIFO, which waits for a writer when it is opened, and a link to a file without
// end among the clips: the other clips are listed, an odd one selected says why it
// is not shown, and the end of the session ends the browser as quickly as ever.
TEST(TextClipsBesideOddFiles, AreListedAndLetSigtermEndTheBrowserWithinASecond)
{
    BrowserSession browser;
    ASSERT_TRUE(browser.server().running());
    browser.vostrel().writeFile("Vostrel.ini", settings);
    const QString folder = browser.folder() + "history/textclips/";
    ASSERT_TRUE(writeTestFile(folder + "readable.txt", "a clip beside odd files"));
    ASSERT_TRUE(setModificationTime(folder + "readable.txt", QDateTime::currentDateTime().addSecs(3600)));
    ASSERT_EQ(makeOddTestFiles(folder, "waiting.txt", "endless.txt").size(), 2);
    ASSERT_TRUE(startBrowser(browser));

    // The newest clip is listed on top, selected and copied.
    ASSERT_TRUE(waitForSelectedClip(browser, "a clip beside odd files"));
    // The next is the FIFO, made after the device that the link names.
    ASSERT_TRUE(key(browser, "Down"));
    EXPECT_TRUE(x11test::waitUntil([&] { return browser.browserWindowNamed("Error").has_value(); }));
    EXPECT_NE(browser.browserPid(), 0);

    QElapsedTimer ending;
    ending.start();
    EXPECT_EQ(browser.terminateStartedBrowser(), 0);
    std::printf("[ figures ] end of Orbek after SIGTERM beside odd clip files: %lld ms\n", ending.elapsed());
    EXPECT_LT(ending.elapsed(), 1000);
}

// Made under a umask of 000, with the history a link to a folder of its owner's and
// links to a device among the clips: the folder behind the link keeps its modes, the
// settings are their owner's alone, and F5 on a clip that cannot be read says why and
// leaves the window where it is.
class HistoryAsItsOwnerMadeIt : public ::testing::TestWithParam<bool> {};

TEST_P(HistoryAsItsOwnerMadeIt, IsLeftSoAndAFailedCopyLeavesTheWindowInFront)
{
    BrowserSession browser;
    ASSERT_TRUE(browser.server().running());
    std::optional<x11test::WindowManager> manager;
    if (GetParam()) {
        manager.emplace(browser.server());
        ASSERT_TRUE(manager->running());
    }
    // The graphics helper, which the listing of its one picture would start, has run.
    browser.vostrel().writeFile("Vostrel.ini", settings + "[HistoryBrowserOptions]\r\nPelkAutoStart=1\r\n");
    QTemporaryDir elsewhere;
    const QString real = elsewhere.filePath("realhist");
    const QStringList behindTheLink = makeLinkedHistory(browser.folder(), real);
    ASSERT_FALSE(behindTheLink.isEmpty());
    ASSERT_TRUE(writeTestFile(real + "/textclips/readable.txt", "a readable clip"));
    ASSERT_TRUE(QFile::link("/dev/zero", real + "/textclips/zero.txt"));
    ASSERT_TRUE(QFile::link("/dev/zero", real + "/imageclips/UNKNOWN 8x6 00000000000000000000000000000000.png"));

    const mode_t saved = ::umask(0);
    const bool started = startBrowser(browser);
    ::umask(saved);
    ASSERT_TRUE(started);
    for (const QString& made : behindTheLink)
        EXPECT_EQ(fileModeOf(made), 0755u) << made.toStdString();

    // The link to the device, listed by the time of the device below the readable clip:
    // selected, it says why it shows nothing.
    ASSERT_TRUE(waitForSelectedClip(browser, "a readable clip"));
    ASSERT_TRUE(key(browser, "Down"));
    std::optional<QString> message;
    ASSERT_TRUE(x11test::waitUntil([&] { return (message = browser.browserWindowNamed("Error")).has_value(); }));
    ASSERT_TRUE(xdotool(browser, {"windowfocus", "--sync", *message}) && key(browser, "Escape"));
    ASSERT_TRUE(x11test::waitUntil([&] { return !browser.browserWindowNamed("Error").has_value(); }));

    // F5 copies nothing, says why, and the window stays.
    ASSERT_TRUE(xdotool(browser, {"windowfocus", "--sync", *browser.browserWindow()}) && key(browser, "F5"));
    EXPECT_TRUE(x11test::waitUntil([&] { return (message = browser.browserWindowNamed("Error")).has_value(); }));
    ASSERT_TRUE(message);
    ASSERT_TRUE(xdotool(browser, {"windowfocus", "--sync", *message}) && key(browser, "Escape"));
    ASSERT_TRUE(x11test::waitUntil([&] { return !browser.browserWindowNamed("Error").has_value(); }));
    QThread::msleep(500);
    EXPECT_TRUE(browser.browserWindowMapped());

    // The settings written as the browser ends are its owner's alone.
    EXPECT_EQ(browser.terminateStartedBrowser(), 0);
    EXPECT_EQ(fileModeOf(browser.folder() + "Vostrel.ini") & 0077, 0u);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, HistoryAsItsOwnerMadeIt, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Openbox" : "None"; });

}  // namespace
