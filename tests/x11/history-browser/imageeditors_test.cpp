// The image-editor toolbar with the real Orbek and the real pelk on an X server of
// their own, over a desktop of the test's own: an entry dragged from pelk onto the
// toolbar becomes a button kept in the settings file, pelk greys it, and the button
// opens the selected picture clip in the entry's program.
#include "tests/support/applicationstree.h"
#include "tests/support/pngbytes.h"
#include "tests/support/testfiles.h"
#include "tests/x11/history-browser/browsersession.h"
#include "tests/x11/support/screenshot.h"

#include "platform/ini/inifile.h"
#include "platform/processes/processes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <csignal>

#include <gtest/gtest.h>

namespace {

using x11test::waitUntil;

// The entry's icon: found on both windows by its colour.
const QRgb iconColour = qRgb(255, 0, 255);
// The icon on a disabled button: its grey, ((255 + 0 + 255) / 3) / 2 + 96.
const QRgb greyIconColour = qRgb(181, 181, 181);
// The funnel of the toolbar's filter button.
const QRgb filterButtonColour = qRgb(200, 220, 250);
const QRgb clipColour = qRgb(0, 0, 200);

std::optional<QRect> findColour(const std::optional<QImage>& shot, QRgb colour)
{
    if (!shot)
        return std::nullopt;
    QRect found;
    for (int y = 0; y < shot->height(); ++y) {
        for (int x = 0; x < shot->width(); ++x) {
            if ((shot->pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found.isValid() ? std::optional(found) : std::nullopt;
}

// The darkest grey of the caption below an icon of pelk: black text for a program
// not on the toolbar, a grey one (128, on any background lighter) for one on it;
// -1 without a picture.
int captionDarkness(const std::optional<QImage>& shot, const QRect& icon)
{
    if (!shot)
        return -1;
    int darkest = 255;
    const QRect caption = QRect(icon.left() - 30, icon.bottom() + 3, icon.width() + 60, 20) & shot->rect();
    for (int y = caption.top(); y <= caption.bottom(); ++y) {
        for (int x = caption.left(); x <= caption.right(); ++x)
            darkest = qMin(darkest, qGray(shot->pixel(x, y)));
    }
    return darkest;
}

class ImageEditorToolbar : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tree_.isValid() && browser_.server().running());
        environment_.enter(tree_);
        ASSERT_TRUE(QFile::copy(QStringLiteral(PELK_PATH), browser_.folder() + "pelk"));
    }
    void TearDown() override
    {
        // The pelk that the browser started.
        const QString pelk = browser_.folder() + "pelk";
        for (const platform::ProcessEntry& process : platform::processSnapshot()) {
            if (process.executablePath == pelk)
                ::kill(pid_t(process.pid), SIGTERM);
        }
        EXPECT_TRUE(x11test::waitUntil([&] { return !graphicsHelperRuns(pelk); }));
        browser_.stopBrowser();
    }

    // Whether the graphics helper at the path runs.
    static bool graphicsHelperRuns(const QString& path)
    {
        const auto processes = platform::processSnapshot();
        return std::any_of(processes.cbegin(), processes.cend(),
                           [&](const platform::ProcessEntry& process) { return process.executablePath == path; });
    }

    // A stand-in editor that writes down its arguments and keeps a copy of the file
    // it was given; the argument list appears whole, once the copy is there.
    QString addRecordingEditor() const
    {
        const QString path = tree_.addProgram("fakeeditor");
        const QString report = QDir(tree_.dataHome()).filePath("..");
        writeTestFile(path, "#!/bin/sh\nout='" + QDir::cleanPath(report).toUtf8()
                                + "'\nprintf '%s\\n' \"$#\" \"$@\" > \"$out/arguments.part\"\n"
                                  "cp \"$1\" \"$out/opened.png\"\nmv \"$out/arguments.part\" \"$out/arguments\"\n");
        return QDir::cleanPath(report);
    }

    std::optional<QImage> shot(const QString& window) const { return x11test::screenshot(browser_.server(), window); }

    bool xdotool(const QStringList& arguments) const
    {
        return browser_.server().run(QStringLiteral("xdotool"), arguments).has_value();
    }

    std::optional<QString> windowNamed(const QString& caption) const
    {
        std::optional<QString> found;
        waitUntil([&] {
            const std::optional<QString> ids =
                browser_.server().run("xdotool", {"search", "--onlyvisible", "--name", '^' + caption + '$'});
            if (ids && !ids->trimmed().isEmpty())
                found = ids->trimmed().section(u'\n', 0, 0);
            return found.has_value();
        });
        return found;
    }

    // The screen point of something a window shows.
    QPoint onScreen(const QString& window, const QRect& inWindow) const
    {
        const std::optional<QRect> placed = x11test::windowGeometry(browser_.server(), window);
        return placed ? placed->topLeft() + inWindow.center() : QPoint();
    }

    bool click(const QPoint& at) const
    {
        return xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    }

    QStringList storedEditors() const
    {
        const platform::IniDocument settings = platform::IniFile(browser_.folder() + "Vostrel.ini").read();
        QStringList values;
        for (const QString& key : settings.keys("ImageEditors"))
            values.append(key + u'=' + settings.readString("ImageEditors", key, {}));
        return values;
    }

    ApplicationsTree tree_;
    BrowserSession browser_;
    ApplicationsTreeEnvironment environment_;
};

TEST_F(ImageEditorToolbar, AnEntryDraggedFromPelkBecomesAButtonThatOpensACopyOfTheSelectedClip)
{
    const QString reports = addRecordingEditor();
    QImage icon(32, 32, QImage::Format_RGB32);
    icon.fill(iconColour);
    const QString iconFile = reports + "/photoeditor.png";
    ASSERT_TRUE(writeTestFile(iconFile, pngOf(icon)));
    const QString entry = ApplicationsTree::addFile(
        tree_.userFolder(), "photoeditor.desktop",
        ApplicationsTree::entryText("Photo Editor", "fakeeditor %f", "Icon=" + iconFile.toUtf8() + "\n"));

    // One clip in the newest history folder, so the browser opens on its page; the
    // browser does not start pelk by itself.
    browser_.vostrel().writeFile(
        "Vostrel.ini", "[Options]\r\nFirstTimeStart=0\r\n[HistoryBrowserOptions]\r\nPelkAutoStart=1\r\n");
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(clipColour);
    const QString clip = "history/imageclips/PAINT 40x30 00000000000000000000000000000001.png";
    browser_.vostrel().writeFile(clip, pngOf(picture));
    const QDateTime written(QDate(2026, 4, 1), QTime(12, 0));
    for (const char* folder : {"textclips", "fileclips"}) {
        QDir().mkpath(browser_.folder() + "history/" + folder);
        ASSERT_TRUE(setModificationTime(browser_.folder() + "history/" + folder, written.addDays(-1)));
    }
    ASSERT_TRUE(setModificationTime(browser_.folder() + "history/imageclips", written));

    ASSERT_TRUE(browser_.startBrowser());
    ASSERT_TRUE(waitUntil([&] { return browser_.browserWindowMapped(); }));
    const QString orbek = *browser_.browserWindow();
    ASSERT_TRUE(xdotool({"windowmove", "--sync", orbek, "0", "0"}));
    std::optional<QRect> thumbnail;
    ASSERT_TRUE(waitUntil([&] { return (thumbnail = findColour(shot(orbek), clipColour)).has_value(); }));

    // A click on the drop panel, at the toolbar's right end, starts pelk from the
    // browser's folder; it shows its one program in the normal colour. It goes below
    // the browser.
    std::optional<QRect> filter;
    ASSERT_TRUE(waitUntil([&] { return (filter = findColour(shot(orbek), filterButtonColour)).has_value(); }));
    const std::optional<QRect> orbekPlace = x11test::windowGeometry(browser_.server(), orbek);
    ASSERT_TRUE(orbekPlace);
    ASSERT_TRUE(click(onScreen(orbek, QRect(orbekPlace->width() - 60, filter->center().y(), 1, 1))));
    const std::optional<QString> pelk = windowNamed("Vostrel has found 1 known Graphics Programs on your system");
    ASSERT_TRUE(pelk);
    ASSERT_TRUE(xdotool({"windowmove", "--sync", *pelk, "0", "560"}));
    std::optional<QRect> pelkIcon;
    ASSERT_TRUE(waitUntil([&] { return (pelkIcon = findColour(shot(*pelk), iconColour)).has_value(); }));
    EXPECT_LT(captionDarkness(shot(*pelk), *pelkIcon), 60);

    // Dragged onto the toolbar, onto its filter button.
    const QPoint from = onScreen(*pelk, *pelkIcon);
    const QPoint to = onScreen(orbek, *filter);
    // Each step gives both programs time to answer, as a hand would.
    QStringList drag{"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"};
    for (int step = 1; step <= 10; ++step) {
        const QPoint at = from + (to - from) * step / 10;
        drag << "sleep" << "0.05" << "mousemove" << QString::number(at.x()) << QString::number(at.y());
    }
    drag << "sleep" << "0.3" << "mouseup" << "1";
    ASSERT_TRUE(xdotool(drag));

    // Kept in the settings file, and pelk, told so, greys its caption.
    EXPECT_TRUE(waitUntil([&] { return storedEditors() == QStringList{"Count=1", "0=Photo Editor|" + entry}; }))
        << qPrintable(storedEditors().join(u' '));
    // The dragged item stays selected in pelk, which shows its caption in the
    // selection's colours: a click beside it ends the selection.
    ASSERT_TRUE(click(onScreen(*pelk, QRect(500, 300, 1, 1))));
    EXPECT_TRUE(waitUntil([&] { return captionDarkness(shot(*pelk), *pelkIcon) >= 90; }))
        << captionDarkness(shot(*pelk), *pelkIcon);
    ASSERT_TRUE(QFileInfo::exists(entry));

    // No clip selected: the button shows its grey icon; the clip selected: its own.
    EXPECT_TRUE(waitUntil([&] { return findColour(shot(orbek), greyIconColour).has_value(); }));
    ASSERT_TRUE(click(onScreen(orbek, *thumbnail)));
    std::optional<QRect> button;
    ASSERT_TRUE(waitUntil([&] {
        button = findColour(shot(orbek), iconColour);
        return button && button->width() <= 16;
    }));
    ASSERT_TRUE(click(onScreen(orbek, *button)));

    // The program got exactly one argument: a copy of the clip, byte for byte.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(reports + "/arguments"); }, 15000));
    const QList<QByteArray> arguments = readTestFile(reports + "/arguments").split('\n');
    ASSERT_GE(arguments.size(), 2);
    EXPECT_EQ(arguments.at(0), "1");
    const QString opened = QString::fromUtf8(arguments.at(1));
    EXPECT_NE(QFileInfo(opened).canonicalFilePath(), QFileInfo(browser_.folder() + clip).canonicalFilePath());
    EXPECT_EQ(readTestFile(reports + "/opened.png"), readTestFile(browser_.folder() + clip));
}

}  // namespace
