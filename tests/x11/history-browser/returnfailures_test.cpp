// Return on a text clip of the real history browser that no program can be given, or
// whose desktop opener fails, on an X server of its own, with a window manager and
// without: a message "Error" says why and the window stays. A copy that no program got
// is not left in the run's folder; one that a program may hold stays with it.
#include "common/clipfiles.h"
#include "tests/support/testfiles.h"
#include "tests/x11/history-browser/browsersession.h"
#include "tests/x11/support/screenshot.h"
#include "tests/x11/support/windowmanager.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Neither a first start nor a welcome clip.
const QByteArray settings = "[Options]\r\nFirstTimeStart=0\r\n[General]\r\nMaxTextClips=100\r\n";

class ReturnOnATextClip : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(browser.server().running());
        if (GetParam()) {
            manager.emplace(browser.server());
            ASSERT_TRUE(manager->running());
        }
        ASSERT_TRUE(tools.isValid());
        browser.vostrel().writeFile("Vostrel.ini", settings);
    }

    QString clipPath(const QString& name) const { return browser.folder() + "history/textclips/" + name; }

    // The clip holds its text; one written with a later time is listed higher.
    void writeClip(const QString& name, const QString& text, int minutesFromNow)
    {
        browser.vostrel().writeFile("history/textclips/" + name,
                                    ClipFiles::TextClipContent({"Clip", "D", "P", ""}, text));
        ASSERT_TRUE(setModificationTime(clipPath(name), QDateTime::currentDateTime().addSecs(60 * minutesFromNow)));
    }

    // Orbek with a desktop opener of the test's own first on its path, the script
    // given, its window shown.
    bool startWithOpener(const QByteArray& script)
    {
        if (!writeTestProgram(tools.filePath("xdg-open"), script))
            return false;
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(tools.path()) + ":" + path);
        const bool started = browser.startBrowser();
        qputenv("PATH", path);
        return started && x11test::waitUntil([&] { return browser.browserWindowMapped(); });
    }

    bool xdotool(const QStringList& arguments) const { return browser.server().run("xdotool", arguments).has_value(); }
    bool focus(const QString& window) const { return xdotool({"windowfocus", "--sync", window}); }
    bool key(const QString& keys) const { return xdotool({"key", keys}); }
    QString clipboardText() const { return browser.clipboardText().value_or(QString()); }

    // Clicks a point of the window, from its top left corner.
    bool clickInWindow(const QPoint& offset) const
    {
        const auto window = browser.browserWindow();
        const auto place = window ? x11test::windowGeometry(browser.server(), *window) : std::nullopt;
        if (!place)
            return false;
        const QPoint point = place->topLeft() + offset;
        return xdotool({"windowfocus", "--sync", *window, "mousemove", QString::number(point.x()),
                        QString::number(point.y()), "click", "1"});
    }

    // Brings the page "Text Clips" to the front (the page the browser starts on
    // depends on the times of the history's folders) and selects the first row,
    // until copying the selected clip from the list, which has the keys then, puts
    // its text on the clipboard.
    bool selectFirstClip(const QString& text)
    {
        return x11test::waitUntil(
            [&] {
                // The first tab, then the first row below the search box and the column header.
                return clickInWindow({40, 12}) && clickInWindow({60, 84}) && key("ctrl+c")
                       && clipboardText().contains(text);
            },
            10000, 300);
    }

    // The message "Error" once it shows; nothing when none does.
    std::optional<QString> errorWindow() const
    {
        std::optional<QString> message;
        x11test::waitUntil([&] { return (message = browser.browserWindowNamed("Error")).has_value(); });
        return message;
    }

    bool closeMessage(const QString& message) const
    {
        return focus(message) && key("Escape")
               && x11test::waitUntil([&] { return !browser.browserWindowNamed("Error").has_value(); });
    }

    // The text of the message "Error" once it shows, copied from it with Ctrl+C as a
    // message box allows (the clipboard must not hold a message already); the message
    // is closed afterwards. Nothing when none shows.
    std::optional<QString> errorMessage() const
    {
        const std::optional<QString> message = errorWindow();
        if (!message)
            return std::nullopt;
        QString text;
        const bool copied = x11test::waitUntil(
            [&] { return focus(*message) && key("ctrl+c") && (text = clipboardText()).contains("Error"); }, 10000, 300);
        if (!copied || !closeMessage(*message))
            return std::nullopt;
        return text;
    }

    // Presses Return in the list, which kept the keys while a message showed.
    bool pressReturnInTheList()
    {
        const auto window = browser.browserWindow();
        return window && focus(*window) && key("Return");
    }

    // The copy the desktop's opener was asked to open first, from its record.
    static QString openedCopy(const QString& record)
    {
        return QUrl::fromEncoded(readTestFile(record).split('\n').value(0)).toLocalFile();
    }

    BrowserSession browser;
    std::optional<x11test::WindowManager> manager;
    QTemporaryDir tools;
};

TEST_P(ReturnOnATextClip, ThatIsALinkLeadingNowhereSaysWhyInAnError)
{
    writeClip("readable.txt", "a readable clip", 60);
    ASSERT_TRUE(QFile::link(clipPath("gone.txt"), clipPath("nowhere.txt")));
    ASSERT_TRUE(startWithOpener("#!/bin/sh\n"));
    ASSERT_TRUE(selectFirstClip("a readable clip"));

    // Selected, the link says why the editor shows nothing.
    ASSERT_TRUE(key("Down"));
    const std::optional<QString> selected = errorWindow();
    ASSERT_TRUE(selected && closeMessage(*selected));

    ASSERT_TRUE(pressReturnInTheList());
    const std::optional<QString> returned = errorMessage();
    ASSERT_TRUE(returned);
    EXPECT_TRUE(returned->contains(clipPath("nowhere.txt")) && returned->contains("No such file or directory"))
        << returned->toStdString();
    EXPECT_TRUE(browser.browserWindowMapped());
}

TEST_P(ReturnOnATextClip, WhoseOpenerFindsNoProgramSaysSoAndLeavesNoCopy)
{
    const QString record = tools.filePath("opened");
    writeClip("note.txt", "a note", 60);
    // As xdg-open ends when no program for the kind of file is set up.
    ASSERT_TRUE(startWithOpener("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(record) +
                                "'\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n"));
    ASSERT_TRUE(selectFirstClip("a note"));

    ASSERT_TRUE(pressReturnInTheList());
    const std::optional<QString> message = errorMessage();
    ASSERT_TRUE(message);
    const QList<QByteArray> opened = readTestFile(record).split('\n');
    ASSERT_EQ(opened.size(), 2) << readTestFile(record).toStdString();
    const QString copy = QUrl::fromEncoded(opened[0]).toLocalFile();
    EXPECT_TRUE(message->contains("Cannot open the file: " + copy + ".")) << message->toStdString();
    EXPECT_TRUE(message->contains("No program to show TXT files is set up.")) << message->toStdString();
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_EQ(QDir(QFileInfo(copy).path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
    EXPECT_TRUE(browser.browserWindowMapped());
}

// Without a desktop, xdg-open runs the program it finds in its own place and ends with
// that program's code: a program that showed the copy and ended with an error is no
// missing program. The opener is named with its code, and the copy stays.
TEST_P(ReturnOnATextClip, WhoseOpenerEndsWithItsProgramsErrorNamesTheOpenerAndKeepsTheCopy)
{
    const QString record = tools.filePath("opened");
    ASSERT_TRUE(writeTestProgram(tools.filePath("viewer"), "#!/bin/sh\nexit 1\n"));
    writeClip("note.txt", "a note", 60);
    ASSERT_TRUE(startWithOpener("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(record) + "'\n'" +
                                QFile::encodeName(tools.filePath("viewer")) + "' \"$1\"\nexit $?\n"));
    ASSERT_TRUE(selectFirstClip("a note"));

    ASSERT_TRUE(pressReturnInTheList());
    const std::optional<QString> message = errorMessage();
    ASSERT_TRUE(message);
    const QString copy = openedCopy(record);
    EXPECT_TRUE(message->contains("Cannot open the file: " + copy + ".\r\n\r\nThe desktop's opener xdg-open ended "
                                  "with exit code 1."))
        << message->toStdString();
    EXPECT_FALSE(message->contains("No program")) << message->toStdString();
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_TRUE(browser.browserWindowMapped());
}

// An opener that ends with an error while the program it started goes on: the copy
// stays with that program, and what it saves there still comes back to the clip.
TEST_P(ReturnOnATextClip, WhoseOpenerFailsWhileItsProgramGoesOnKeepsTheCopyAndTheEditComesBack)
{
    const QString record = tools.filePath("opened");
    const QString go = tools.filePath("go");
    // The program saves once the test has read the opener's message.
    ASSERT_TRUE(writeTestProgram(
        tools.filePath("editor"),
        "#!/bin/sh\ncopy=$(printf '%s' \"$1\" | sed -e 's|^file://||' -e 's|%7B|{|g' -e 's|%7D|}|g')\n"
        "while [ ! -e '" + QFile::encodeName(go) + "' ]; do sleep 0.1; done\n"
        "printf 'edited outside' > \"$copy\"\n"));
    writeClip("note.txt", "a note", 60);
    ASSERT_TRUE(startWithOpener("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(record) + "'\n'" +
                                QFile::encodeName(tools.filePath("editor")) + "' \"$1\" &\nexit 4\n"));
    ASSERT_TRUE(selectFirstClip("a note"));

    ASSERT_TRUE(pressReturnInTheList());
    const std::optional<QString> message = errorMessage();
    ASSERT_TRUE(message);
    const QString copy = openedCopy(record);
    EXPECT_TRUE(message->contains("Cannot open the file: " + copy + ".\r\n\r\nThe desktop's opener xdg-open ended "
                                  "with exit code 4."))
        << message->toStdString();
    ASSERT_TRUE(QFileInfo::exists(copy));

    ASSERT_TRUE(writeTestFile(go, ""));
    ASSERT_TRUE(x11test::waitUntil([&] { return readTestFile(copy) == "edited outside"; }));
    // The editor took it: copied from the list, the clip is the edit; saved from the
    // editor, its file holds it.
    ASSERT_TRUE(selectFirstClip("edited outside"));
    const auto window = browser.browserWindow();
    const auto place = window ? x11test::windowGeometry(browser.server(), *window) : std::nullopt;
    ASSERT_TRUE(place);
    ASSERT_TRUE(clickInWindow({place->width() * 3 / 4, place->height() * 55 / 100}) && key("ctrl+s"));
    EXPECT_TRUE(x11test::waitUntil([&] { return readTestFile(clipPath("note.txt")).contains("edited outside"); }))
        << readTestFile(clipPath("note.txt")).toStdString();
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_TRUE(browser.browserWindowMapped());
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, ReturnOnATextClip, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Openbox" : "None"; });

}  // namespace
