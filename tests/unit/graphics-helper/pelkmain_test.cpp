/*
 * Tests the graphics-helper window, which opens over a temporary applications tree, lists the
 * desktop entries of known programs sorted by caption, and greys the captions whose programs the
 * settings file's [ImageEditors] section puts on the toolbar. The fixture points PATH at the
 * tree's program folder for each test and restores it afterwards, so bare command names resolve
 * only to programs the test added. openWindow waits for the ProgramsLoaded signal before any
 * check. writeToolbar rewrites the settings file, and the window rereads it only when it receives
 * the image-editors-changed message.
 */
#include "graphics-helper/pelkmain.h"

#include "common/imageeditors.h"
#include "graphics-helper/shortcuticonlist.h"
#include "platform/messaging/messaging.h"
#include "tests/support/applicationstree.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Expected foreground of a caption whose program is on the toolbar; compared by exact value
// against each item's colour.
const QColor Grey(128, 128, 128);

// The graphics helper over a desktop of the test's own, with its settings file in
// a program folder of its own and the programs on PATH.
class PelkWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both temporary folders must exist; a fatal failure here skips the test body.
        ASSERT_TRUE(tree_.isValid() && programFolder_.isValid());
        // Kept so that TearDown can put the caller's PATH back, since the next line replaces PATH
        // with the tree's program folder alone.
        savedPath_ = qgetenv("PATH");
        qputenv("PATH", tree_.programFolder().toLocal8Bit());
    }
    void TearDown() override { qputenv("PATH", savedPath_); }

    std::unique_ptr<TformPelk> openWindow()
    {
        // The settings folder is passed with a trailing slash, so the window can append file names
        // such as the settings file directly.
        auto window = std::make_unique<TformPelk>(programFolder_.path() + u'/', tree_.applicationFolders());
        // The spy is attached before waiting, so a loading that finishes inside the event loop is
        // caught; after ten seconds the wait fails, which is reported, but the window is still
        // returned.
        QSignalSpy loaded(window.get(), &TformPelk::ProgramsLoaded);
        EXPECT_TRUE(loaded.wait(10000));
        return window;
    }

    void writeToolbar(const QByteArray& section)
    {
        // Each call overwrites the whole file: an unrelated [Options] section comes first, then
        // the toolbar section as Count followed by numbered caption|path lines.
        writeTestFile(programFolder_.filePath("Vostrel.ini"), "[Options]\nA=1\n[ImageEditors]\n" + section);
    }

    static QMap<QString, QColor> captionColours(const TformPelk& window)
    {
        QMap<QString, QColor> colours;
        const ShortcutIconList* list = window.ShortcutList();
        // Keys are captions, so two rows with one caption would collapse into a single entry; the
        // tests keep captions distinct.
        for (int row = 0; row < list->count(); ++row)
            colours.insert(list->item(row)->text(), list->item(row)->foreground().color());
        return colours;
    }

    static QStringList captions(const TformPelk& window)
    {
        QStringList texts;
        for (int row = 0; row < window.ShortcutList()->count(); ++row)
            texts.append(window.ShortcutList()->item(row)->text());
        return texts;
    }

    ApplicationsTree tree_;
    QTemporaryDir programFolder_;
    QByteArray savedPath_;
};

TEST_F(PelkWindow, ListsTheProgramsFoundAndGreysThoseOnTheToolbar)
{
    const QString gimp = tree_.addProgram("gimp");
    const QString gimp210 = tree_.addProgram("gimp-2.10");
    tree_.addProgram("xnview");
    ApplicationsTree::addFile(tree_.sharedFolder(), "gimp.desktop", ApplicationsTree::entryText("gimp", "gimp %U"));
    ApplicationsTree::addFile(tree_.sharedFolder(), "gimp-2.10.desktop",
                              ApplicationsTree::entryText("GIMP 2.10", gimp210 + " %U"));
    const QString xnview = ApplicationsTree::addFile(tree_.userFolder(), "xnview.desktop",
                                                     ApplicationsTree::entryText("XnView", "xnview -x %F"));
    // This entry starts an installed program but is expected to be left out, so it adds nothing to
    // the count of 3 in the title.
    ApplicationsTree::addFile(tree_.userFolder(), "notes.desktop", ApplicationsTree::entryText("Notes", "xnview"));
    // One toolbar line names the program's own path and the other names the entry file's path, so
    // both forms of toolbar path are checked.
    writeToolbar("Count=2\n0=gimp-2.10|" + gimp210.toUtf8() + "\n1=XnView|" + xnview.toUtf8() + "\n");

    const std::unique_ptr<TformPelk> window = openWindow();
    EXPECT_EQ(window->windowTitle(), "Vostrel has found 3 known Graphics Programs on your system");
    EXPECT_EQ(window->size(), QSize(681, 447));
    // Sorted by caption without regard to case.
    EXPECT_EQ(captions(*window), (QStringList{"gimp", "GIMP 2.10", "XnView"}));
    // Captions off the toolbar keep the palette's window-text colour, not a fixed colour.
    const QColor normal = window->palette().color(QPalette::WindowText);
    EXPECT_EQ(captionColours(*window), (QMap<QString, QColor>{{"gimp", normal}, {"GIMP 2.10", Grey}, {"XnView", Grey}}));

    // The browser took the longer-named program off its toolbar and put the other on.
    writeToolbar("Count=1\n0=gimp|" + gimp.toUtf8() + "\n");
    const auto notice = [](qint64 wParam, qint64 lParam) {
        return platform::WindowMessage{ImageEditors::WM_IMAGEEDITORSCHANGED, wParam, lParam, {}};
    };
    // The window reacts only when both parameters are 999: with just one of them it still returns
    // -1 but leaves the colours as they were, as the next check shows.
    EXPECT_EQ(window->WMImageEditorsChanged(notice(999, 1)), -1);
    EXPECT_EQ(window->WMImageEditorsChanged(notice(1, 999)), -1);
    EXPECT_EQ(captionColours(*window)["gimp"], normal);
    EXPECT_EQ(window->WMImageEditorsChanged(notice(999, 999)), -1);
    // After the reread the colours swap: only the first entry's program is on the toolbar now, and
    // the two no longer listed return to the normal colour.
    EXPECT_EQ(captionColours(*window), (QMap<QString, QColor>{{"gimp", Grey}, {"GIMP 2.10", normal}, {"XnView", normal}}));

    // Without a settings file nothing is on the toolbar.
    QFile::remove(window->SettingsFile());
    window->WMImageEditorsChanged(notice(999, 999));
    EXPECT_EQ(captionColours(*window)["gimp"], normal);
}

TEST_F(PelkWindow, ShowsTheCommandOfTheOneSelectedProgramAndDragsTheEntries)
{
    // Two entries start the same program with different arguments, so both are listed.
    const QString program = tree_.addProgram("photoshow");
    const QString first = ApplicationsTree::addFile(tree_.sharedFolder(), "photoshow.desktop",
                                                    ApplicationsTree::entryText("A Photo Show", "photoshow --slides %f"));
    ApplicationsTree::addFile(tree_.sharedFolder(), "photoedit.desktop",
                              ApplicationsTree::entryText("B Photo Edit", "photoshow --edit"));
    const std::unique_ptr<TformPelk> window = openWindow();
    ShortcutIconList* list = window->ShortcutList();
    ASSERT_EQ(list->count(), 2);

    list->item(0)->setSelected(true);
    // The status shows the entry's command with the bare program name replaced by its full path
    // found on PATH; arguments and field codes are kept as written.
    EXPECT_EQ(window->StatusText(), program + " --slides %f");
    list->item(1)->setSelected(true);
    // With two rows selected the status is emptied, because it shows the command of a single
    // program only.
    EXPECT_EQ(window->StatusText(), "");
    list->item(0)->setSelected(false);
    // Deselecting the first row leaves one selection again, and the status follows to the second
    // entry's command.
    EXPECT_EQ(window->StatusText(), program + " --edit");

    // A dragged row offers the entry file itself as a local file URL, not the program it starts.
    EXPECT_EQ(ShortcutIconList::DraggedUrls({list->item(0)}), QList<QUrl>{QUrl::fromLocalFile(first)});
    // Adding an entry file that is already listed returns null and leaves the count unchanged.
    EXPECT_EQ(list->AddShortcut(first), nullptr);
    EXPECT_EQ(list->count(), 2);

    auto* larger = window->findChild<QCheckBox*>("chkLargeIcons");
    ASSERT_TRUE(larger);
    const QSize normalIcons = list->iconSize();
    larger->click();
    // A larger size is checked by width only; unchecking must restore the exact earlier size.
    EXPECT_GT(list->iconSize().width(), normalIcons.width());
    larger->click();
    EXPECT_EQ(list->iconSize(), normalIcons);
}

TEST_F(PelkWindow, SaysSoWhenNoProgramIsFound)
{
    // The only entry has neither a known name nor a program added to the tree, so the title still
    // appears, with a count of 0, and the list stays empty.
    ApplicationsTree::addFile(tree_.sharedFolder(), "editor.desktop", ApplicationsTree::entryText("Editor", "sh"));
    const std::unique_ptr<TformPelk> window = openWindow();
    EXPECT_EQ(window->windowTitle(), "Vostrel has found 0 known Graphics Programs on your system");
    EXPECT_EQ(window->ShortcutList()->count(), 0);
}

}  // namespace
