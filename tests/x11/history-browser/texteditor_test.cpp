// The text clip editor of the real history browser, on an X server of its own: what
// its saves write, what a link starts, where a search inside clips leads, and what
// the caption dialog writes.
#include "common/clipfiles.h"
#include "platform/folders/folders.h"
#include "tests/support/testfiles.h"
#include "tests/x11/history-browser/browsersession.h"
#include "tests/x11/support/responsiveness.h"
#include "tests/x11/support/screenshot.h"
#include "tests/x11/support/windowmanager.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>
#include <optional>
#include <ostream>

#include <sys/inotify.h>
#include <unistd.h>
#include <utime.h>

namespace {

using ClipFiles::TextClipContent;

// The folder of copies that a running Orbek holds open for its run.
QString runFolderOf(qint64 pid)
{
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& descriptor : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(descriptors.filePath(descriptor));
        if (target.contains(QLatin1String("/Vostrel/run-")))
            return target + u'/';
    }
    return {};
}

// Hears the files removed from a folder, however briefly they were there.
class FolderDeletions {
public:
    explicit FolderDeletions(const QString& folder) : descriptor_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (descriptor_ >= 0)
            ::inotify_add_watch(descriptor_, QFile::encodeName(folder).constData(), IN_DELETE);
    }
    ~FolderDeletions()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    FolderDeletions(const FolderDeletions&) = delete;
    FolderDeletions& operator=(const FolderDeletions&) = delete;

    // The names removed since the last call.
    QStringList removed()
    {
        QStringList names;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t length; (length = ::read(descriptor_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0)
                    names.append(QFile::decodeName(event->name));
                at += sizeof(inotify_event) + event->len;
            }
        }
        return names;
    }

private:
    int descriptor_;
};

const QByteArray settings = "[Options]\r\nFirstTimeStart=0\r\n[General]\r\nMaxTextClips=100\r\n";
const QDateTime Day(QDate(2026, 3, 1), QTime(12, 0));
const QByteArray Bom = "\xEF\xBB\xBF";

class TextEditorOfTheBrowser : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(browser_.server().running());
        browser_.vostrel().writeFile("Vostrel.ini", settings);
    }

    QString clipPath(const QString& name) const { return browser_.folder() + "history/textclips/" + name; }

    // Clips written later are listed higher.
    void writeClip(const QString& name, const QByteArray& content, int minutesAfter)
    {
        browser_.vostrel().writeFile("history/textclips/" + name, content);
        const qint64 seconds = Day.addSecs(60 * minutesAfter).toSecsSinceEpoch();
        const struct utimbuf times{seconds, seconds};
        ASSERT_EQ(::utime(QFile::encodeName(clipPath(name)).constData(), &times), 0);
    }

    QByteArray readClip(const QString& name) const { return readTestFile(clipPath(name)); }

    // Started with the page "Text Clips" in front (its tab is the first one).
    bool startBrowser()
    {
        if (!browser_.startBrowser() || !x11test::waitUntil([&] { return browser_.browserWindowMapped(); }))
            return false;
        QThread::msleep(500);
        const auto tab = pointOfWindow(0, 0);
        return tab && clickAt(*tab + QPoint(40, 12));
    }

    // Below the tabs, the search box and the column header.
    std::optional<QPoint> firstRowPoint() const
    {
        const auto window = pointOfWindow(0, 0);
        return window ? std::optional<QPoint>(*window + QPoint(60, 84)) : std::nullopt;
    }

    // The listing selects the newest clip without showing it; a clip that arrives
    // afterwards is selected and shown, once the editor holds its text.
    bool startBrowserShowing(const QString& name, const QByteArray& content, const QString& text)
    {
        writeClip("older.txt", TextClipContent({"Older", "D", "P", ""}, "older"), -100);
        if (!startBrowser())
            return false;
        writeClip(name, content, 0);
        return showsText(text);
    }

    bool showsText(const QString& text)
    {
        return x11test::waitUntil([&] { return textOnShow().value_or("").contains(text); }, 5000, 0);
    }

    bool xdotool(const QStringList& arguments) const
    {
        return browser_.server().run(QStringLiteral("xdotool"), arguments).has_value();
    }

    bool key(const QString& keys) const { return xdotool({QStringLiteral("key"), QStringLiteral("--delay"), "50", keys}); }
    bool type(const QString& text) const { return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), "30", text}); }

    // A point of the window, from its top left corner; fractions of its size.
    std::optional<QPoint> pointOfWindow(double across, double down) const
    {
        const auto id = browser_.browserWindow();
        const auto place = id ? x11test::windowGeometry(browser_.server(), *id) : std::nullopt;
        if (!place)
            return std::nullopt;
        return place->topLeft() + QPoint(int(place->width() * across), int(place->height() * down));
    }

    // The middle of the editor, the right part of the page.
    std::optional<QPoint> editorPoint() const { return pointOfWindow(0.75, 0.55); }

    // Clicks a point of the window, with keys held down while it clicks.
    bool clickAt(const QPoint& point, const QString& heldKey = {}, int clicks = 1) const
    {
        const auto id = browser_.browserWindow();
        if (!id)
            return false;
        QStringList arguments{"windowfocus", "--sync", *id, "mousemove", QString::number(point.x()),
                              QString::number(point.y())};
        if (!heldKey.isEmpty())
            arguments << "keydown" << heldKey;
        arguments << "click" << "--repeat" << QString::number(clicks) << "1";
        if (!heldKey.isEmpty())
            arguments << "keyup" << heldKey;
        return xdotool(arguments);
    }

    bool clickEditor() const
    {
        const auto point = editorPoint();
        return point && clickAt(*point);
    }

    // A probe of the browser's window; none when it has no window that answers pings.
    std::unique_ptr<x11test::ResponsivenessProbe> probeBrowserWindow() const
    {
        const auto window = browser_.browserWindow();
        if (!window)
            return nullptr;
        auto probe = std::make_unique<x11test::ResponsivenessProbe>(browser_.server(), *window);
        return probe->probing() ? std::move(probe) : nullptr;
    }

    // Prints the longest unanswered ping of each step and expects each within what a
    // loaded machine makes of the window's idle gap.
    static void expectAnswered(std::chrono::milliseconds idle,
                               std::initializer_list<std::pair<const char*, std::chrono::milliseconds>> steps)
    {
        std::string figures = "longest unanswered ping: idle " + std::to_string(idle.count()) + " ms";
        for (const auto& [what, gap] : steps) {
            figures += std::string(", ") + what + " " + std::to_string(gap.count()) + " ms";
            EXPECT_LT(gap, x11test::ResponsivenessProbe::stallLimit(idle)) << what;
        }
        std::printf("[ figures ] %s\n", figures.c_str());
    }

    // The list is there once its Ctrl+C copies the newest clip; then Down goes from
    // it to older ones.
    bool listedWithNewest(const QString& text)
    {
        const auto firstRow = firstRowPoint();
        return firstRow && x11test::waitUntil(
                               [&] {
                                   return clickAt(*firstRow) && key("ctrl+c")
                                          && browser_.clipboardText().value_or(QString()).contains(text);
                               },
                               10000, 300);
    }

    bool firstLineShows(const QString& line);
    bool arrives(const QString& name, const QByteArray& content);

    // The text of the clip on show in the editor, through its Select All and Copy.
    std::optional<QString> textOnShow()
    {
        if (!clickEditor() || !key("ctrl+a") || !key("ctrl+c"))
            return std::nullopt;
        QThread::msleep(300);
        return browser_.server().run(QStringLiteral("xclip"), {"-o", "-selection", "clipboard", "-t", "UTF8_STRING"});
    }

    BrowserSession browser_;
};

// The editor with openbox running, and without a window manager: without one, nobody
// tells the browser what became of its window.
class TextEditorUnderWindowManagers : public TextEditorOfTheBrowser, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        TextEditorOfTheBrowser::SetUp();
        if (GetParam()) {
            manager_.emplace(browser_.server());
            ASSERT_TRUE(manager_->running());
        }
    }

    std::optional<x11test::WindowManager> manager_;
};

std::string WindowManagerName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "Openbox" : "None";
}

// The header lines of a plain clip, exactly as they stand in its file.
QByteArray headerOf(const QByteArray& content)
{
    int end = 0;
    for (int line = 0; line < 4; ++line)
        end = content.indexOf("\r\n", end) + 2;
    return content.left(end);
}

TEST_F(TextEditorOfTheBrowser, SavingAPlainClipKeepsItsHeaderAndWritesCrLfLinesWithOneBom)
{
    const QByteArray original = TextClipContent({"Note", "Notes.odt", "WRITER", "http://n.example/"}, "first line\r\nsecond line");
    ASSERT_TRUE(startBrowserShowing("note.txt", original, "second line"));
    ASSERT_TRUE(clickEditor());
    ASSERT_TRUE(key("ctrl+End"));
    ASSERT_TRUE(key("Return"));
    ASSERT_TRUE(type("typed words"));
    ASSERT_TRUE(key("ctrl+s"));

    QByteArray saved;
    ASSERT_TRUE(x11test::waitUntil([&] { return (saved = readClip("note.txt")).contains("typed words"); }, 5000))
        << saved.toStdString();
    ASSERT_TRUE(saved.startsWith(Bom));
    EXPECT_EQ(saved.count(Bom), 1);
    EXPECT_EQ(saved.mid(Bom.size(), headerOf(original).size()), headerOf(original));
    EXPECT_TRUE(saved.contains("first line\r\nsecond line\r\ntyped words"));
    EXPECT_EQ(saved.count('\n'), saved.count("\r\n"));
}

TEST_F(TextEditorOfTheBrowser, BoldInARichClipIsSavedWithItsFirstLine)
{
    const QByteArray firstLine = "{\\rtf1\\ansi{\\info{\\title " + ClipFiles::RtfTitleTag("Rich caption").toLatin1() + "}}";
    ASSERT_TRUE(startBrowserShowing("rich.rtf", firstLine + "\r\n plain words\\par}", "plain words"));
    ASSERT_TRUE(clickEditor());
    ASSERT_TRUE(key("ctrl+a"));
    ASSERT_TRUE(key("ctrl+b"));
    ASSERT_TRUE(key("ctrl+s"));

    QByteArray saved;
    ASSERT_TRUE(x11test::waitUntil([&] { return (saved = readClip("rich.rtf")).contains("\\b"); }, 5000))
        << saved.toStdString();
    EXPECT_TRUE(saved.left(saved.indexOf('\n')).contains(ClipFiles::RtfTitleTag("Rich caption").toLatin1()))
        << saved.toStdString();
    EXPECT_TRUE(saved.contains("plain words"));
}

TEST_F(TextEditorOfTheBrowser, CtrlClickOpensWebLinksWithTheDesktopAndNeverFileLinks)
{
    // A desktop opener of the test's own, first in the path, that records what it is asked.
    QTemporaryDir tools;
    ASSERT_TRUE(tools.isValid());
    const QString record = tools.filePath("opened");
    ASSERT_TRUE(writeTestProgram(tools.filePath("xdg-open"), "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" +
                                                                 QFile::encodeName(record) + "'\n"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(tools.path()) + ":" + path);

    // A link on every line, short enough to fit in the editor's width, so that the
    // left part of the editor is over one wherever it is clicked.
    const auto linkLines = [](const QByteArray& link) {
        QByteArray text;
        for (int line = 0; line < 120; ++line)
            text += link + QByteArray(30, 'a') + "\r\n";
        return text;
    };
    const bool started = startBrowserShowing(
        "file link.txt", TextClipContent({"File", "D", "P", ""}, QString::fromLatin1(linkLines("file:///etc/"))),
        "file:///etc/");
    qputenv("PATH", path);
    ASSERT_TRUE(started);
    const auto point = pointOfWindow(0.6, 0.55);
    ASSERT_TRUE(point);
    ASSERT_TRUE(clickAt(*point, "ctrl"));

    // A newer clip is shown in its place; its link opens.
    writeClip("web link.txt", TextClipContent({"Web", "D", "P", ""}, QString::fromLatin1(linkLines("http://w.example/"))),
              1);
    ASSERT_TRUE(showsText("http://w.example/"));
    ASSERT_TRUE(clickAt(*point, "ctrl"));
    QByteArray opened;
    EXPECT_TRUE(x11test::waitUntil([&] { return !(opened = readTestFile(record)).isEmpty(); }, 5000));
    EXPECT_TRUE(opened.startsWith("http://w.example/")) << opened.toStdString();
    EXPECT_FALSE(opened.contains("file:")) << opened.toStdString();
    EXPECT_EQ(opened.count('\n'), 1) << opened.toStdString();
}

// A plain clip of about this many bytes whose text starts with the line given.
QByteArray bigPlainClip(const QString& caption, qsizetype size, const QByteArray& firstLine)
{
    QByteArray content = TextClipContent({caption, "D", "P", ""}, QString());
    content.reserve(size + 100);
    content += firstLine + "\r\n";
    while (content.size() < size)
        content += "a line of a big clip, with words and an address http://example.com/page\r\n";
    return content;
}

// Words in lines of about this length (0: all in one line), none of them the word
// given first.
QByteArray wordLines(const QByteArray& firstWord, qsizetype size, qsizetype lineLength)
{
    QByteArray text = firstWord;
    text.reserve(size + 100);
    qsizetype lineStart = 0;
    for (int word = 0; text.size() < size; ++word) {
        text += lineLength > 0 && text.size() - lineStart >= lineLength ? "\r\n" : " ";
        if (text.endsWith('\n'))
            lineStart = text.size();
        text += "w" + QByteArray::number(word % 997);
    }
    return text + "\r\n";
}

// The editor keeps keys while it reads a clip; once the clip is shown, they copy its
// first line.
bool TextEditorOfTheBrowser::firstLineShows(const QString& line)
{
    return x11test::waitUntil(
        [&] {
            return clickEditor() && key("ctrl+Home") && key("shift+End") && key("ctrl+c")
                   && browser_.clipboardText().value_or(QString()).startsWith(line);
        },
        120000, 300);
}

// A clip arrives as the clipboard manager writes one: beside, then renamed into the folder.
bool TextEditorOfTheBrowser::arrives(const QString& name, const QByteArray& content)
{
    const QString beside = browser_.folder() + "arriving.part";
    return writeTestFile(beside, content) && QFile::rename(beside, clipPath(name));
}

TEST_F(TextEditorOfTheBrowser, BigClipsArriveShowAndAreSavedWhileTheWindowAnswers)
{
    constexpr qsizetype megabyte = 1024 * 1024;
    writeClip("older.txt", TextClipContent({"Older", "D", "P", ""}, "older"), -100);
    writeClip("ten.txt", bigPlainClip("Ten", 10 * megabyte, "marimba"), -50);
    ASSERT_TRUE(startBrowser());
    const auto probed = probeBrowserWindow();
    ASSERT_TRUE(probed);
    x11test::ResponsivenessProbe& probe = *probed;
    const auto idle = probe.idleGap();

    ASSERT_TRUE(arrives("twenty.txt", bigPlainClip("Twenty", 20 * megabyte, "vibraphone")));
    EXPECT_TRUE(firstLineShows("vibraphone"));
    const auto arrival = probe.longestGap();

    // The 10 MB clip is the second row.
    probe.restart();
    const auto firstRow = firstRowPoint();
    ASSERT_TRUE(firstRow && clickAt(*firstRow) && key("Down"));
    EXPECT_TRUE(firstLineShows("marimba"));
    const auto selection = probe.longestGap();

    probe.restart();
    ASSERT_TRUE(clickEditor() && key("ctrl+End") && type("Z") && key("ctrl+s"));
    QByteArray saved;
    EXPECT_TRUE(x11test::waitUntil([&] { return (saved = readClip("ten.txt")).endsWith("/pageZ\r\n"); }, 60000, 200))
        << saved.right(200).toStdString();
    const auto save = probe.longestGap();

    expectAnswered(idle, {{"20 MB clip arriving", arrival}, {"10 MB clip selected", selection},
                          {"typed at its end and saved", save}});

    // SIGTERM ends the program within a second, also while it reads a big clip.
    ASSERT_TRUE(clickAt(*firstRow));
    QElapsedTimer ending;
    ending.start();
    EXPECT_EQ(browser_.terminateStartedBrowser(), 0);
    EXPECT_LT(ending.elapsed(), 1000);
}

TEST_F(TextEditorOfTheBrowser, AClipOfOneLineOfTenMegabytesIsEditedAtItsEndAndSavedWhileTheWindowAnswers)
{
    writeClip("older.txt", TextClipContent({"Older", "D", "P", ""}, "older"), -100);
    ASSERT_TRUE(startBrowser());
    const auto probed = probeBrowserWindow();
    ASSERT_TRUE(probed);
    x11test::ResponsivenessProbe& probe = *probed;
    const auto idle = probe.idleGap();

    const QByteArray clip = TextClipContent({"One line", "D", "P", ""}, QString())
                            + wordLines("glockenspiel", 10 * 1024 * 1024, 0);
    ASSERT_TRUE(arrives("line.txt", clip));
    EXPECT_TRUE(firstLineShows("glockenspiel"));
    const auto arrival = probe.longestGap();

    probe.restart();
    ASSERT_TRUE(clickEditor() && key("ctrl+End") && type("Z") && key("ctrl+s"));
    QByteArray saved;
    EXPECT_TRUE(x11test::waitUntil([&] { return (saved = readClip("line.txt")).endsWith("Z\r\n"); }, 60000, 200));
    const auto save = probe.longestGap();
    // The line is what it was, with the key at its end: no line end added or lost.
    EXPECT_TRUE(saved == Bom + clip.chopped(2) + "Z\r\n") << saved.size() << " bytes instead of " << clip.size() + 4;

    // Moved through, selected whole (which offers the selection to other programs) and
    // copied.
    probe.restart();
    ASSERT_TRUE(clickEditor() && key("ctrl+Home") && key("Next") && key("Next") && key("ctrl+End") && key("ctrl+a")
                && key("ctrl+c"));
    EXPECT_TRUE(x11test::waitUntil([&] { return browser_.clipboardText().value_or(QString()).endsWith("Z"); }, 30000, 200));
    const auto keys = probe.longestGap();

    expectAnswered(idle, {{"10 MB line arriving", arrival}, {"typed at its end and saved", save},
                          {"moved through, selected and copied", keys}});
}

// Vostrel starts the browser hidden: a big clip that arrives meanwhile costs it next to
// nothing, and its window comes at once when asked for, then reads the clip.
TEST_F(TextEditorOfTheBrowser, TheHiddenBrowserLeavesABigClipUnreadUntilItsWindowIsAskedFor)
{
    writeClip("older.txt", TextClipContent({"Older", "D", "P", ""}, "older"), -100);
    ASSERT_TRUE(browser_.vostrel().start());
    ASSERT_TRUE(x11test::waitUntil([&] { return browser_.browserWindow() && !browser_.browserWindowMapped(); }, 20000));
    const auto probed = probeBrowserWindow();
    ASSERT_TRUE(probed);
    x11test::ResponsivenessProbe& probe = *probed;
    const auto idle = probe.idleGap();
    const qint64 browser = browser_.browserPid();

    const double processorBefore = processorTime(browser);
    ASSERT_TRUE(arrives("long lines.txt", TextClipContent({"Long lines", "D", "P", ""}, QString())
                                              + wordLines("celesta", 10 * 1024 * 1024, 120 * 1024)));
    // Listed, and nothing more: reading and laying the clip out takes seconds.
    QThread::msleep(2000);
    const double processor = processorTime(browser) - processorBefore;

    QElapsedTimer asked;
    asked.start();
    ASSERT_TRUE(browser_.startAnotherBrowser(20000).has_value());
    const qint64 handedOver = asked.elapsed();
    EXPECT_TRUE(x11test::waitUntil([&] { return browser_.browserWindowMapped(); }, 20000, 10));
    const qint64 mapped = asked.elapsed();
    probe.restart();
    ASSERT_TRUE(browser_.vostrel().stop().has_value());  // its window is no longer in the way
    EXPECT_TRUE(firstLineShows("celesta"));
    std::printf("[ figures ] hidden browser: %.0f ms of processor time for a 10 MB arrival; window mapped %lld ms "
                "after \"Orbek\" (which ran %lld ms)\n",
                processor, mapped, handedOver);
    EXPECT_LT(processor, 1000);
    EXPECT_LT(mapped - handedOver, 2000);
    expectAnswered(idle, {{"reading the clip for the window", probe.longestGap()}});
}

// How a big clip is visited: how often, how long each visit stays once the clip is
// shown whole, and whether a window manager runs.
struct BigClipVisits {
    const char* name;
    int visits;
    int stayMs;
    bool windowManager;
};

void PrintTo(const BigClipVisits& visits, std::ostream* out)
{
    *out << visits.name;
}

// Browsing big clips holds only the one on show: leaving one gives its memory back. The
// browser also trims its heap once it has been quiet for a while after showing a big
// clip: a visit shorter than that has this trim come after the clip is gone, while after
// a longer one only the trim that follows the freeing of the clip's view gives it back.
class VisitsOfABigClip : public TextEditorOfTheBrowser, public ::testing::WithParamInterface<BigClipVisits> {};

TEST_P(VisitsOfABigClip, GiveItsMemoryBackWithinSecondsOfLeavingIt)
{
    const BigClipVisits& visits = GetParam();
    std::optional<x11test::WindowManager> manager;
    if (visits.windowManager) {
        manager.emplace(browser_.server());
        ASSERT_TRUE(manager->running());
    }
    writeClip("big.txt", bigPlainClip("Big", 10 * 1024 * 1024, "marimba"), -50);
    writeClip("small.txt", TextClipContent({"Small", "D", "P", ""}, "small text"), 0);
    ASSERT_TRUE(startBrowser());
    const auto firstRow = firstRowPoint();
    ASSERT_TRUE(firstRow && clickAt(*firstRow));
    ASSERT_TRUE(showsText("small text"));
    const qint64 browser = browser_.browserPid();
    const qint64 before = memoryKilobytes(browser);
    for (int visit = 1; visit <= visits.visits; ++visit) {
        ASSERT_TRUE(clickAt(*firstRow) && key("Down"));
        ASSERT_TRUE(firstLineShows("marimba")) << visit;
        QThread::msleep(visits.stayMs);  // the visit itself
        ASSERT_TRUE(clickAt(*firstRow));
        ASSERT_TRUE(showsText("small text")) << visit;
    }
    // A program that kept what it left would hold a hundred megabytes and more by now.
    constexpr qint64 allowance = 60 * 1024;
    EXPECT_TRUE(x11test::waitUntil([&] { return memoryKilobytes(browser) < before + allowance; }, 15000, 200))
        << memoryKilobytes(browser) / 1024 << " MB after the visits, " << before / 1024 << " MB before";
    std::printf("[ figures ] resident memory with the small clip on show: %lld MB before, %lld MB after %d visits "
                "of the 10 MB clip (%s)\n",
                before / 1024, memoryKilobytes(browser) / 1024, visits.visits, visits.name);
}

INSTANTIATE_TEST_SUITE_P(
    Stays, VisitsOfABigClip,
    ::testing::Values(BigClipVisits{"Brief", 4, 0, false},
                      BigClipVisits{"LongerThanTheQuietTime", 2, 3500, false},
                      BigClipVisits{"LongerThanTheQuietTimeUnderOpenbox", 2, 3500, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The editor shows the first million lines of a clip; a program the clip is handed to
// gets all of it, through a copy that goes when the browser ends.
TEST_F(TextEditorOfTheBrowser, EnterOnAClipLongerThanTheEditorShowsHandsOverAllOfIt)
{
    QTemporaryDir tools;
    ASSERT_TRUE(tools.isValid());
    const QString handedOver = tools.filePath("handed over.txt");
    // A desktop opener of the test's own, first in the path, that keeps what it gets.
    ASSERT_TRUE(writeTestProgram(tools.filePath("xdg-open"),
                                 "#!/bin/sh\n"
                                 "copy=$(printf '%s' \"$1\" | sed -e 's|^file://||' -e 's|%7B|{|g' -e 's|%7D|}|g')\n"
                                 "cp \"$copy\" '" + QFile::encodeName(handedOver) + "'\n"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(tools.path()) + ":" + path);
    QByteArray lines;
    constexpr int lineCount = 2'500'000;
    for (int line = 1; line <= lineCount; ++line)
        lines += QByteArray::number(line) + "\r\n";
    writeClip("older.txt", TextClipContent({"Older", "D", "P", ""}, "older"), -100);
    const bool started = startBrowser();
    qputenv("PATH", path);
    ASSERT_TRUE(started);
    ASSERT_TRUE(arrives("numbers.txt", TextClipContent({"Numbers", "D", "P", ""}, QString()) + lines));
    std::optional<QString> message;
    ASSERT_TRUE(x11test::waitUntil([&] { return (message = browser_.browserWindowNamed("Information")).has_value(); },
                                   60000));
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", *message}) && key("Escape"));
    ASSERT_TRUE(x11test::waitUntil([&] { return !browser_.browserWindowNamed("Information").has_value(); }));

    const QString copies = runFolderOf(browser_.browserPid());
    ASSERT_FALSE(copies.isEmpty());
    const auto firstRow = firstRowPoint();
    ASSERT_TRUE(firstRow && clickAt(*firstRow) && key("Return"));
    QByteArray copy;
    EXPECT_TRUE(x11test::waitUntil([&] { return (copy = readTestFile(handedOver)).endsWith("2500000"); }, 30000, 200))
        << copy.size() << " bytes";
    EXPECT_EQ(copy.count('\n'), lineCount - 1);
    EXPECT_TRUE(copy.startsWith("\xEF\xBB\xBF" "1\r\n2\r\n"));

    EXPECT_EQ(browser_.terminateStartedBrowser(), 0);
    EXPECT_FALSE(QFileInfo::exists(copies));
}

TEST_F(TextEditorOfTheBrowser, SearchInsideClipsLeadsFromMatchToMatchAndStaysWithoutOne)
{
    // Listed newest first: "clip 1" on top.
    const char* const texts[] = {"one", "two", "three has the needle", "four", "five has the needle", "six"};
    for (int i = 0; i < 6; ++i)
        writeClip(QString("clip %1.txt").arg(i + 1), TextClipContent({QString("Clip %1").arg(i + 1), "D", "P", ""}, texts[i]),
                  10 - i);
    ASSERT_TRUE(startBrowser());
    ASSERT_TRUE(key("ctrl+f"));
    ASSERT_TRUE(type("needle"));
    ASSERT_TRUE(key("Return"));
    EXPECT_TRUE(x11test::waitUntil([&] { return textOnShow().value_or("").contains("three"); }, 5000))
        << textOnShow().value_or("(none)").toStdString();

    ASSERT_TRUE(key("F3"));
    EXPECT_TRUE(x11test::waitUntil([&] { return textOnShow().value_or("").contains("five"); }, 5000))
        << textOnShow().value_or("(none)").toStdString();

    // No match further on: the clip stays on show.
    ASSERT_TRUE(key("F3"));
    QThread::msleep(1000);
    EXPECT_TRUE(textOnShow().value_or("").contains("five")) << textOnShow().value_or("(none)").toStdString();
    ASSERT_TRUE(key("ctrl+f"));
    ASSERT_TRUE(key("ctrl+a"));
    ASSERT_TRUE(type("nowhere"));
    ASSERT_TRUE(key("Return"));
    QThread::msleep(1000);
    EXPECT_TRUE(textOnShow().value_or("").contains("five")) << textOnShow().value_or("(none)").toStdString();
}

TEST_F(TextEditorOfTheBrowser, TheCaptionDialogChangesOnlyTheCaptionBytes)
{
    const QByteArray original = TextClipContent({"Old caption", "Doc", "PROG", "http://c.example/"}, "the text\r\nstays");
    writeClip("caption.txt", original, 0);
    ASSERT_TRUE(startBrowser());
    const auto row = firstRowPoint();
    ASSERT_TRUE(row);
    ASSERT_TRUE(clickAt(*row, {}, 2));
    std::optional<QString> dialog;
    ASSERT_TRUE(x11test::waitUntil(
        [&] { return (dialog = browser_.browserWindowNamed("Vostrel - Edit TextClip Caption")).has_value(); }));
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", *dialog}));
    ASSERT_TRUE(key("ctrl+a"));
    ASSERT_TRUE(type("New caption"));
    ASSERT_TRUE(key("Return"));

    QByteArray saved;
    ASSERT_TRUE(x11test::waitUntil([&] { return (saved = readClip("caption.txt")) != original; }, 5000));
    QByteArray expected = original;
    expected.replace("Old caption", "New caption");
    EXPECT_EQ(saved, expected);
}

// Without a window manager nobody tells the browser that its minimized window came
// back. A clip selected then is read all the same, before the editor takes a key, and
// what is saved is the clip with the edit.
class EditorAfterARestore : public TextEditorUnderWindowManagers {};

TEST_P(EditorAfterARestore, AClipSelectedOnceTheWindowIsBackIsReadWholeBeforeItTakesKeys)
{
    const QByteArray alpha = TextClipContent({"alpha text clip", "D", "P", ""}, "alpha text clip");
    writeClip("alpha text clip.txt", alpha, -10);
    writeClip("beta text clip.txt", TextClipContent({"beta text clip", "D", "P", ""}, "beta text clip"), 0);
    ASSERT_TRUE(startBrowser());
    // Listed once the list's Ctrl+C copies the newest clip.
    const auto firstRow = firstRowPoint();
    ASSERT_TRUE(firstRow);
    ASSERT_TRUE(x11test::waitUntil(
        [&] {
            return clickAt(*firstRow) && key("ctrl+c")
                   && browser_.clipboardText().value_or(QString()).contains("beta text clip");
        },
        10000, 300));
    // Copied, and the window minimized.
    ASSERT_TRUE(key("F5"));
    const auto window = browser_.browserWindow();
    ASSERT_TRUE(window);
    if (manager_) {
        ASSERT_TRUE(x11test::waitUntil([&] { return !browser_.browserWindowMapped(); }));
    }
    ASSERT_TRUE(xdotool({"windowmap", "--sync", *window}));
    ASSERT_TRUE(x11test::waitUntil([&] { return browser_.browserWindowMapped(); }));

    // The older clip, selected with the keys: the list still has the focus.
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", *window}) && key("Down"));
    ASSERT_TRUE(clickEditor() && key("ctrl+End") && type(" EDITED") && key("ctrl+s"));
    QByteArray saved;
    EXPECT_TRUE(x11test::waitUntil([&] { return (saved = readClip("alpha text clip.txt")).contains("EDITED"); }, 5000));
    EXPECT_EQ(saved, Bom + headerOf(alpha) + "alpha text clip EDITED\r\n");
    EXPECT_TRUE(showsText("alpha text clip EDITED"));
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, EditorAfterARestore, ::testing::Bool(), WindowManagerName);

// What the user typed outlives the clip's file: the purge that a new clip sets off
// spares the clip being edited, and a file that another program removed is written
// again by Save. With and without a window manager.
class EditsOutliveTheirFile : public TextEditorUnderWindowManagers {
protected:
    bool typeAtTheEnd(const QString& text) { return clickEditor() && key("ctrl+End") && type(text); }
    bool save() { return clickEditor() && key("ctrl+s"); }

    // The older of two clips edited, not saved.
    bool editingTheOlderClip(const QByteArray& older)
    {
        writeClip("older.txt", older, -10);
        writeClip("newer.txt", TextClipContent({"Newer", "D", "P", ""}, "newer text"), 0);
        return startBrowser() && listedWithNewest("newer text") && key("Down") && typeAtTheEnd(" EDITED")
               && !showsFileNotice();
    }

    // The texts of the listed clips from the top, as the list's Ctrl+C copies them row
    // by row; as many as the list holds up to the number given.
    QStringList listedTexts(int rows)
    {
        QStringList texts;
        const auto firstRow = firstRowPoint();
        if (!firstRow || !clickAt(*firstRow))
            return texts;
        for (int row = 0; row < rows; ++row) {
            QString text;
            const bool copied = (row == 0 || key("Down")) && x11test::waitUntil(
                                                                 [&] {
                                                                     return key("ctrl+c")
                                                                            && !(text = browser_.clipboardText().value_or(""))
                                                                                    .isEmpty()
                                                                            && !texts.contains(text);
                                                                 },
                                                                 3000, 200);
            if (!copied)
                break;
            texts.append(text);
        }
        return texts;
    }

    // The band above the editor that says what became of the clip's file, in its colour.
    bool showsFileNotice() const
    {
        const auto window = browser_.browserWindow();
        const auto shot = window ? x11test::screenshot(browser_.server(), *window) : std::nullopt;
        if (!shot)
            return false;
        int band = 0;
        for (int y = 0; y < shot->height(); ++y) {
            for (int x = 0; x < shot->width(); ++x)
                band += shot->pixel(x, y) == qRgb(0xff, 0xf3, 0xc4);
        }
        return band > 2000;
    }
};

TEST_P(EditsOutliveTheirFile, EditingTheOldestOfTenClipsWhileAnotherIsCopiedKeepsTheClipAndSaveWritesTheEdit)
{
    browser_.vostrel().writeFile("Vostrel.ini", "[Options]\r\nFirstTimeStart=0\r\n[General]\r\nMaxTextClips=10\r\n");
    const QByteArray oldest = TextClipContent({"clip 0", "D", "P", ""}, "clip 0 text");
    writeClip("clip 0.txt", oldest, 0);
    for (int clip = 1; clip < 10; ++clip)
        writeClip(QString("clip %1.txt").arg(clip), TextClipContent({"C", "D", "P", ""}, QString("clip %1 text").arg(clip)),
                  clip);
    ASSERT_TRUE(startBrowser());
    ASSERT_TRUE(listedWithNewest("clip 9 text"));
    ASSERT_TRUE(key("End"));
    ASSERT_TRUE(typeAtTheEnd(" EDITED"));

    // Copied anywhere: the clipboard manager writes it, the browser purges to ten.
    ASSERT_TRUE(browser_.vostrel().start());
    ASSERT_TRUE(browser_.vostrel().copyText("copied somewhere else"));
    ASSERT_TRUE(x11test::waitUntil([&] { return !QFileInfo::exists(clipPath("clip 1.txt")); }, 10000));
    EXPECT_TRUE(QFileInfo::exists(clipPath("clip 0.txt")));
    EXPECT_EQ(browser_.vostrel().clips("textclips").size(), 10);

    ASSERT_TRUE(save());
    QByteArray saved;
    EXPECT_TRUE(x11test::waitUntil([&] { return (saved = readClip("clip 0.txt")).contains("EDITED"); }, 5000));
    EXPECT_EQ(saved, Bom + headerOf(oldest) + "clip 0 text EDITED\r\n");
    EXPECT_EQ(browser_.vostrel().clips("textclips").size(), 10);
}

TEST_P(EditsOutliveTheirFile, AFileRemovedFromOutsideIsToldOfAndSaveWritesTheClipAgain)
{
    const QByteArray older = TextClipContent({"Older", "D", "P", ""}, "older text");
    writeClip("older.txt", older, -10);
    writeClip("newer.txt", TextClipContent({"Newer", "D", "P", ""}, "newer text"), 0);
    ASSERT_TRUE(startBrowser());
    ASSERT_TRUE(listedWithNewest("newer text"));
    ASSERT_TRUE(key("Down"));
    ASSERT_TRUE(typeAtTheEnd(" EDITED"));
    EXPECT_FALSE(showsFileNotice());

    ASSERT_TRUE(QFile::remove(clipPath("older.txt")));
    ASSERT_TRUE(x11test::waitUntil([&] { return showsFileNotice(); }, 5000));
    ASSERT_TRUE(save());
    QByteArray saved;
    EXPECT_TRUE(x11test::waitUntil([&] { return (saved = readClip("older.txt")).contains("EDITED"); }, 5000));
    EXPECT_EQ(saved, Bom + headerOf(older) + "older text EDITED\r\n");
    EXPECT_TRUE(x11test::waitUntil([&] { return !showsFileNotice(); }, 5000));
    EXPECT_FALSE(browser_.browserWindowNamed("Error").has_value());
}

// Another program's text under the edited clip's name, a new file after the clip's
// file went or a rewrite in place: the band tells at once, Save leaves that text byte
// for byte and writes the edit as a clip of its own, and both are listed.
TEST_P(EditsOutliveTheirFile, AnotherProgramsFileUnderTheNameOfAGoneClipStaysAndTheEditBecomesAClipOfItsOwn)
{
    const QByteArray older = TextClipContent({"Older", "D", "P", ""}, "older text");
    ASSERT_TRUE(editingTheOlderClip(older));
    ASSERT_TRUE(QFile::remove(clipPath("older.txt")));
    ASSERT_TRUE(x11test::waitUntil([&] { return showsFileNotice(); }, 5000));
    const QByteArray foreign = TextClipContent({"Other", "Other.odt", "OTHER", ""}, "IMPORTANT TEXT FROM THE OTHER PROGRAM");
    writeClip("older.txt", foreign, 1);
    QThread::msleep(500);
    EXPECT_TRUE(showsFileNotice());

    ASSERT_TRUE(save());
    QByteArray saved;
    EXPECT_TRUE(x11test::waitUntil([&] { return (saved = readClip("older, Copy 1.txt")).contains("EDITED"); }, 5000));
    EXPECT_EQ(saved, Bom + headerOf(older) + "older text EDITED\r\n");
    EXPECT_EQ(readClip("older.txt"), foreign);
    EXPECT_TRUE(x11test::waitUntil([&] { return !showsFileNotice(); }, 5000));
    EXPECT_FALSE(browser_.browserWindowNamed("Error").has_value());
    QStringList listed = listedTexts(4);
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"IMPORTANT TEXT FROM THE OTHER PROGRAM", "newer text", "older text EDITED"}));
    EXPECT_EQ(readClip("older.txt"), foreign);
}

TEST_P(EditsOutliveTheirFile, ARewriteInPlaceIsToldAtOnceAndStaysAndTheEditBecomesAClipOfItsOwn)
{
    const QByteArray older = TextClipContent({"Older", "D", "P", ""}, "older text");
    ASSERT_TRUE(editingTheOlderClip(older));
    const QByteArray foreign = TextClipContent({"Other", "Other.odt", "OTHER", ""}, "IMPORTANT TEXT FROM THE OTHER PROGRAM");
    ASSERT_TRUE(writeTestFile(clipPath("older.txt"), foreign));
    ASSERT_TRUE(x11test::waitUntil([&] { return showsFileNotice(); }, 5000));

    ASSERT_TRUE(save());
    QByteArray saved;
    EXPECT_TRUE(x11test::waitUntil([&] { return (saved = readClip("older, Copy 1.txt")).contains("EDITED"); }, 5000));
    EXPECT_EQ(saved, Bom + headerOf(older) + "older text EDITED\r\n");
    EXPECT_EQ(readClip("older.txt"), foreign);
    EXPECT_TRUE(x11test::waitUntil([&] { return !showsFileNotice(); }, 5000));
    EXPECT_FALSE(browser_.browserWindowNamed("Error").has_value());
    QStringList listed = listedTexts(4);
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"IMPORTANT TEXT FROM THE OTHER PROGRAM", "newer text", "older text EDITED"}));
    EXPECT_EQ(readClip("older.txt"), foreign);
}

TEST_P(EditsOutliveTheirFile, SaveAfterTheWholeHistoryFolderWentWritesTheClipInFoldersOfItsOwnersAlone)
{
    const QByteArray older = TextClipContent({"Older", "D", "P", ""}, "older text");
    ASSERT_TRUE(editingTheOlderClip(older));
    ASSERT_TRUE(QDir(browser_.folder() + "history").removeRecursively());
    ASSERT_TRUE(x11test::waitUntil([&] { return showsFileNotice(); }, 5000));

    ASSERT_TRUE(save());
    QByteArray saved;
    EXPECT_TRUE(x11test::waitUntil([&] { return (saved = readClip("older.txt")).contains("EDITED"); }, 5000));
    EXPECT_EQ(saved, Bom + headerOf(older) + "older text EDITED\r\n");
    EXPECT_EQ(fileModeOf(browser_.folder() + "history"), 0700u);
    EXPECT_EQ(fileModeOf(browser_.folder() + "history/textclips"), 0700u);
    EXPECT_TRUE(x11test::waitUntil([&] { return !showsFileNotice(); }, 5000));
    EXPECT_FALSE(browser_.browserWindowNamed("Error").has_value());
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, EditsOutliveTheirFile, ::testing::Bool(), WindowManagerName);

// Clearing the whole list behind its two questions leaves an empty list and no
// message, whatever the window manager does with the focus as the questions close.
class ClearingTheWholeList : public TextEditorUnderWindowManagers {
protected:
    // Whether the list shows no row: below its header only its background, the colour
    // far below any row.
    bool listShowsNoRows() const
    {
        const auto window = browser_.browserWindow();
        const auto shot = window ? x11test::screenshot(browser_.server(), *window) : std::nullopt;
        if (!shot)
            return false;
        const QRgb background = shot->pixel(20, shot->height() * 3 / 4);
        for (int y = 76; y < 76 + 5 * 20; ++y) {
            for (int x = 8; x < shot->width() / 4; ++x) {
                if (shot->pixel(x, y) != background)
                    return false;
            }
        }
        return true;
    }
};

TEST_P(ClearingTheWholeList, LeavesAnEmptyListAndNoMessage)
{
    writeClip("oldest.txt", TextClipContent({"Oldest", "D", "P", ""}, "oldest text"), -20);
    writeClip("middle.txt", TextClipContent({"Middle", "D", "P", ""}, "middle text"), -10);
    writeClip("newest.txt", TextClipContent({"Newest", "D", "P", ""}, "newest text"), 0);
    ASSERT_TRUE(startBrowser());
    ASSERT_TRUE(listedWithNewest("newest text"));
    EXPECT_FALSE(listShowsNoRows());

    // The list's menu, from its end: "CLEAR the whole Text Clips list!".
    const auto firstRow = firstRowPoint();
    ASSERT_TRUE(firstRow);
    ASSERT_TRUE(xdotool({"mousemove", QString::number(firstRow->x()), QString::number(firstRow->y()), "click", "3"}));
    QThread::msleep(300);
    ASSERT_TRUE(key("Up") && key("Return"));
    std::optional<QString> answered;
    for (int question = 0; question < 2; ++question) {
        std::optional<QString> box;
        ASSERT_TRUE(x11test::waitUntil(
            [&] { return (box = browser_.browserWindowNamed("Confirm")).has_value() && box != answered; }))
            << question;
        ASSERT_TRUE(xdotool({"windowfocus", "--sync", *box}) && key("Return"));
        answered = box;
    }

    ASSERT_TRUE(x11test::waitUntil([&] { return browser_.vostrel().clips("textclips").isEmpty(); }, 5000));
    EXPECT_FALSE(x11test::waitUntil(
        [&] { return browser_.browserWindowNamed("(Error|Information|Warning|Confirm)").has_value(); }, 3000));
    EXPECT_TRUE(x11test::waitUntil([&] { return listShowsNoRows(); }, 5000));
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, ClearingTheWholeList, ::testing::Bool(), WindowManagerName);

// A key of the list held down on a busy machine acts once, however long it is held
// and however its repeats arrive: Enter hands the clip to one program.
class HeldKeyOnABusyMachine : public TextEditorUnderWindowManagers {};

TEST_P(HeldKeyOnABusyMachine, EnterHandsTheClipOverOnce)
{
    QTemporaryDir tools;
    ASSERT_TRUE(tools.isValid());
    const QString record = tools.filePath("opened");
    ASSERT_TRUE(writeTestProgram(tools.filePath("xdg-open"),
                                 "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(record) + "'\n"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(tools.path()) + ":" + path);
    writeClip("held.txt", TextClipContent({"Held", "D", "P", ""}, "held clip"), 0);
    const bool started = startBrowser();
    qputenv("PATH", path);
    ASSERT_TRUE(started);
    ASSERT_TRUE(listedWithNewest("held clip"));
    const QString copies = runFolderOf(browser_.browserPid());
    ASSERT_FALSE(copies.isEmpty());
    ASSERT_TRUE(browser_.vostrel().copyText("something else"));

    {
        // Six programs that keep the processors busy beside the browser.
        std::vector<std::unique_ptr<QProcess>> busy;
        for (int program = 0; program < 6; ++program) {
            busy.push_back(std::make_unique<QProcess>());
            busy.back()->start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
        }
        ASSERT_TRUE(xdotool({"keydown", "Return"}));
        QThread::msleep(1500);
        ASSERT_TRUE(xdotool({"keyup", "Return"}));
        for (const auto& program : busy)
            program->kill();
        for (const auto& program : busy)
            program->waitForFinished();
    }
    // The list's Ctrl+C comes after every repeat: once it has copied, all are taken.
    ASSERT_TRUE(x11test::waitUntil(
        [&] { return key("ctrl+c") && browser_.clipboardText().value_or(QString()) == "held clip"; }, 10000, 300));
    EXPECT_TRUE(x11test::waitUntil([&] { return !readTestFile(record).isEmpty(); }, 10000));
    EXPECT_EQ(QDir(copies).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(readTestFile(record).count('\n'), 1);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, HeldKeyOnABusyMachine, ::testing::Bool(), WindowManagerName);

// Keys of the list that the browser gets late: each key typed ahead acts, in order,
// and a key held down acts once, also on the message of a failure it caused.
class KeysOfTheListGotLate : public TextEditorUnderWindowManagers {
protected:
    // Started with a desktop opener of the test's own first on its path.
    bool startBrowserWithOpener(const QByteArray& script)
    {
        if (!tools_.isValid() || !writeTestProgram(tools_.filePath("xdg-open"), script))
            return false;
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(tools_.path()) + ":" + path);
        const bool started = startBrowser();
        qputenv("PATH", path);
        return started;
    }

    QTemporaryDir tools_;
};

TEST_P(KeysOfTheListGotLate, ReturnDownReturnTypedWhileTheBrowserStoodOpenBothClipsInOrder)
{
    const QString record = tools_.filePath("opened");
    for (int clip = 1; clip <= 5; ++clip)
        writeClip(QString("clip %1.txt").arg(clip), TextClipContent({"C", "D", "P", ""}, QString("clip %1 text").arg(clip)),
                  clip);
    ASSERT_TRUE(startBrowserWithOpener("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(record) + "'\n"));
    ASSERT_TRUE(listedWithNewest("clip 5 text"));
    const QString copies = runFolderOf(browser_.browserPid());
    ASSERT_FALSE(copies.isEmpty());

    // Typed at a person's pace while the browser stands, which goes on while the
    // last Return is still down.
    const auto pid = pid_t(browser_.browserPid());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    auto resume = qScopeGuard([pid] { ::kill(pid, SIGCONT); });
    ASSERT_TRUE(xdotool({"keydown", "Return", "sleep", "0.08", "keyup", "Return", "sleep", "0.08", "keydown", "Down",
                         "sleep", "0.08", "keyup", "Down", "sleep", "0.08", "keydown", "Return"}));
    resume.dismiss();
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    ASSERT_TRUE(xdotool({"sleep", "0.3", "keyup", "Return"}));

    // The list's Ctrl+C comes after the keys typed: once it has copied the clip that
    // Down selected, all are taken.
    ASSERT_TRUE(x11test::waitUntil(
        [&] { return key("ctrl+c") && browser_.clipboardText().value_or(QString()).contains("clip 4 text"); }, 10000,
        300));
    EXPECT_EQ(QDir(copies).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(x11test::waitUntil([&] { return readTestFile(record).count('\n') >= 2; }, 10000));
    // The clips handed over. Each Return hands over the clip selected when it acts:
    // the first one and the one Down selected only when the keys act in order. (The
    // openers run side by side: the order of their records says nothing.)
    QStringList opened;
    for (const QByteArray& address : readTestFile(record).split('\n')) {
        if (!address.isEmpty())
            opened.append(QString::fromUtf8(readTestFile(QUrl::fromEncoded(address).toLocalFile())).remove(u'\uFEFF'));
    }
    opened.sort();
    EXPECT_EQ(opened, (QStringList{"clip 4 text", "clip 5 text"}));
}

// Typed as fast as xdotool types, on a browser that answers: a release and the next
// press close together are two presses unless they come with one time stamp.
TEST_P(KeysOfTheListGotLate, TwoReturnsTwelveMillisecondsApartOpenTheClipTwice)
{
    const QString record = tools_.filePath("opened");
    writeClip("twice.txt", TextClipContent({"Twice", "D", "P", ""}, "twice"), 0);
    ASSERT_TRUE(startBrowserWithOpener("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(record) + "'\n"));
    ASSERT_TRUE(listedWithNewest("twice"));
    const QString copies = runFolderOf(browser_.browserPid());
    ASSERT_FALSE(copies.isEmpty());

    ASSERT_TRUE(xdotool({"key", "--delay", "12", "Return", "Return"}));
    EXPECT_TRUE(x11test::waitUntil([&] { return readTestFile(record).count('\n') == 2; }, 10000));
    EXPECT_EQ(QDir(copies).entryList(QDir::Files).size(), 2);
}

TEST_P(KeysOfTheListGotLate, ReturnHeldOnAClipThatNoProgramTakesLeavesItsMessageUntilPressedAgain)
{
    writeClip("held.txt", TextClipContent({"Held", "D", "P", ""}, "held clip"), 0);
    // As the desktop opener ends when no program for the kind of file is set up.
    ASSERT_TRUE(startBrowserWithOpener("#!/bin/sh\nexit 3\n"));
    ASSERT_TRUE(listedWithNewest("held clip"));

    ASSERT_TRUE(xdotool({"keydown", "Return"}));
    auto release = qScopeGuard([this] { xdotool({"keyup", "Return"}); });
    std::optional<QString> message;
    ASSERT_TRUE(x11test::waitUntil([&] { return (message = browser_.browserWindowNamed("Error")).has_value(); }, 10000));
    // Held on past the keyboard's delay before it repeats.
    QThread::msleep(1500);
    release.dismiss();
    ASSERT_TRUE(xdotool({"keyup", "Return"}));

    // The message's Ctrl+C comes after every repeat: once it has copied, all are taken.
    EXPECT_TRUE(x11test::waitUntil(
        [&] {
            return xdotool({"windowfocus", "--sync", *message}) && key("ctrl+c")
                   && browser_.clipboardText().value_or(QString()).contains("Error");
        },
        10000, 300));
    EXPECT_EQ(browser_.browserWindowNamed("Error").value_or(QString()), *message);
    ASSERT_TRUE(key("Return"));
    EXPECT_TRUE(x11test::waitUntil([&] { return !browser_.browserWindowNamed("Error").has_value(); }, 10000));
    EXPECT_TRUE(browser_.browserWindowMapped());
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, KeysOfTheListGotLate, ::testing::Bool(), WindowManagerName);

}  // namespace

// ---- text scripts ----

class TextScriptsOfTheBrowser : public TextEditorOfTheBrowser {
protected:
    void SetUp() override
    {
        TextEditorOfTheBrowser::SetUp();
        const QString scripts = browser_.folder() + "scripts/";
        ASSERT_TRUE(QDir().mkpath(scripts));
        ASSERT_TRUE(QFile::copy(TEXT_SCRIPT_UPPER_PATH, scripts + "TextScript_Upper_Case"));
        ASSERT_TRUE(writeTestFile(scripts + "TextScript_Sort_Lines.sh",
                                  "sort \"$1\" > \"$1.sorted\" && mv \"$1.sorted\" \"$1\"\n"));
        ASSERT_TRUE(writeTestProgram(scripts + "TextScript_Fail",
                                     "#!/bin/sh\necho 'the script could not work' >&2\nexit 1\n"));
    }

    // Runs the script that stands so many items down the Scripts menu ("Sort Lines",
    // "Upper Case", "Fail": the last found on top): the "Scripts" button, the first of the editor's
    // tool bar, opens the menu below it, and the keys choose.
    bool runScript(int itemsDown)
    {
        const auto window = pointOfWindow(0, 0);
        if (!window || !clickAt(*window + ScriptsButton))
            return false;
        QThread::msleep(400);
        for (int down = 0; down < itemsDown; ++down) {
            if (!key("Down"))
                return false;
        }
        return key("Return");
    }

    // Where the window of its first size shows the button.
    static constexpr QPoint ScriptsButton{463, 39};

    // The text on show with its line ends as "\n", whatever the copy made of them.
    QString linesOnShow() { return textOnShow().value_or("").remove(u'\r'); }
};

TEST_F(TextScriptsOfTheBrowser, AProgramScriptTurnsTheSelectionUpperCaseAndABatchScriptSortsTheWholeText)
{
    ASSERT_TRUE(startBrowserShowing("script.txt", TextClipContent({"S", "D", "P", ""}, "first line here\r\npear\r\napple"),
                                    "apple"));
    // The first line selected.
    ASSERT_TRUE(clickEditor());
    ASSERT_TRUE(key("ctrl+Home"));
    ASSERT_TRUE(key("shift+End"));
    ASSERT_TRUE(runScript(2));
    EXPECT_TRUE(x11test::waitUntil([&] { return linesOnShow() == "FIRST LINE HERE\npear\napple"; }, 5000, 0))
        << linesOnShow().toStdString();

    // No selection: the whole text. The answer comes back through the input file;
    // looking at the editor before it is back would change the selection and end
    // the watch, so the read-back copy of the input, made and removed as the answer is
    // taken, is awaited first.
    ASSERT_TRUE(clickEditor());
    const QString copies = runFolderOf(browser_.browserPid());
    ASSERT_FALSE(copies.isEmpty());
    FolderDeletions deletions(copies);
    ASSERT_TRUE(runScript(1));
    ASSERT_TRUE(x11test::waitUntil(
        [&] { return !deletions.removed().filter(QRegularExpression("^VostrelSelTextTemp.*\\.txt.*\\.txt$")).isEmpty(); },
        10000));
    EXPECT_TRUE(x11test::waitUntil([&] { return linesOnShow().startsWith("FIRST LINE HERE\napple\npear"); }, 5000, 0))
        << linesOnShow().toStdString();

    // Saved as the user asks: the stored clip gets the scripts' text.
    ASSERT_TRUE(clickEditor());
    ASSERT_TRUE(key("ctrl+s"));
    EXPECT_TRUE(x11test::waitUntil([&] { return readClip("script.txt").contains("FIRST LINE HERE\r\napple\r\npear"); }, 5000));
}

TEST_F(TextScriptsOfTheBrowser, AFailingScriptLeavesTheTextAndSaysWhatItWrote)
{
    const QByteArray original = TextClipContent({"F", "D", "P", ""}, "stays as it is");
    ASSERT_TRUE(startBrowserShowing("fail.txt", original, "stays as it is"));
    ASSERT_TRUE(runScript(3));
    std::optional<QString> message;
    ASSERT_TRUE(x11test::waitUntil([&] { return (message = browser_.browserWindowNamed("Error")).has_value(); }));
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", *message}));
    ASSERT_TRUE(key("Return"));
    EXPECT_TRUE(x11test::waitUntil([&] { return !browser_.browserWindowNamed("Error").has_value(); }));
    EXPECT_EQ(linesOnShow(), "stays as it is");
    // Nothing to save: Ctrl+S leaves the clip alone.
    ASSERT_TRUE(key("ctrl+s"));
    QThread::msleep(500);
    EXPECT_EQ(readClip("fail.txt"), original);
}
