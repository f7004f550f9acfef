// The history browser's text clips with the real clipboard manager beside it, on an
// X server of their own: clips that arrive, the copy back, deleting and the purge.
#include "tests/support/testfiles.h"
#include "tests/x11/history-browser/browsersession.h"

#include <QDateTime>
#include <QThread>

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

// What the clipboard offers now in a target.
std::optional<QString> clipboard(const BrowserSession& session, const QString& target)
{
    return session.server().run(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                                          QStringLiteral("clipboard"), QStringLiteral("-t"), target});
}

// Neither a first start nor a welcome clip: only what the tests copy.
const QByteArray settings = "[Options]\r\nFirstTimeStart=0\r\n[General]\r\nMaxTextClips=100\r\n";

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

    // A new clip is listed on top and selected within a second: F5 copies it back.
    ASSERT_TRUE(session.copyText("beta clip"));
    ASSERT_TRUE(session.waitForClips(textClips, 2));
    QThread::msleep(1000);
    ASSERT_TRUE(key(browser, "F5"));
    EXPECT_TRUE(x11test::waitUntil([&] { return clipboard(browser, "UTF8_STRING") == QString("beta clip"); }, 5000))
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
    QThread::msleep(1000);
    ASSERT_TRUE(clickFirstRow(browser));
    ASSERT_TRUE(key(browser, "F5"));
    EXPECT_TRUE(x11test::waitUntil([&] { return clipboard(browser, "text/rtf").value_or("").contains("bold"); }, 5000));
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

}  // namespace
