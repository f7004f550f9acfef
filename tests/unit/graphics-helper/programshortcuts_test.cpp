/*
 * Tests the search for desktop entries of graphics programs and the reading of the toolbar from
 * the settings file. search runs FindProgramShortcuts over the known names, the tree's application
 * folders and its program folder, and pathsOf reduces the result to entry paths so that whole
 * lists can be compared in order. The cases cover which entries are accepted, how entries with the
 * same command or the same identifier are reduced to one, and how ProgramsOnToolbar and
 * IsOnToolbar read and compare program paths.
 */
#include "graphics-helper/programshortcuts.h"

#include "tests/support/applicationstree.h"

#include <gtest/gtest.h>

namespace {

// Keeps the result's order, which the tests compare against an expected order.
QStringList pathsOf(const QList<ProgramShortcut>& shortcuts)
{
    QStringList paths;
    for (const ProgramShortcut& shortcut : shortcuts)
        paths.append(shortcut.path);
    return paths;
}

QList<ProgramShortcut> search(const ApplicationsTree& tree)
{
    return FindProgramShortcuts(KnownProgramNames(), tree.applicationFolders(), tree.programFolder());
}

TEST(ProgramShortcuts, KnowsTheGraphicsProgramsInTheirOrder)
{
    const QStringList& names = KnownProgramNames();
    // The size and three fixed positions are checked, so inserting or reordering names changes
    // these expectations.
    ASSERT_EQ(names.size(), 26);
    EXPECT_EQ(names.first(), "irfanview");
    EXPECT_EQ(names.at(15), "photo");
    EXPECT_EQ(names.last(), "rastervect");
}

TEST(ProgramShortcuts, ListsEntriesOfKnownProgramsThatStartAnInstalledProgram)
{
    ApplicationsTree tree;
    ASSERT_TRUE(tree.isValid());
    // Only these four programs exist in the tree; an entry whose Exec names anything else cannot
    // start an installed program.
    const QString gimp = tree.addProgram("gimp-2.10");
    tree.addProgram("viewer");
    tree.addProgram("phototool");
    tree.addProgram("unins000");
    const QString shared = tree.sharedFolder();
    struct Case {
        QString file;
        QByteArray content;
        bool listed;
    };
    // The four listed entries match a known name through their caption or file name, in any case,
    // one of them in a subfolder; each of the others carries one reason to be left out, such as
    // Hidden, NoDisplay, a failing TryExec, a Link type, an unbalanced quote, unreadable content
    // or a name not ending in .desktop.
    const Case cases[] = {
        {"gimp.desktop", ApplicationsTree::entryText("GNU Image Manipulation Program", gimp + " %U"), true},
        {"org.example.Viewer.desktop", ApplicationsTree::entryText("XnView MP", "viewer %F"), true},
        {"MyPHOTOtool.desktop", ApplicationsTree::entryText("", "phototool"), true},
        {"kde/picasa3.desktop", ApplicationsTree::entryText("Pictures", "viewer --picasa"), true},
        {"photo-uninstall.desktop", ApplicationsTree::entryText("Remove Photo", "unins000"), false},
        {"editor.desktop", ApplicationsTree::entryText("Text Editor", "viewer"), false},
        {"photo-missing.desktop", ApplicationsTree::entryText("Photo", "/nonexistent/photo"), false},
        {"photo-hidden.desktop", ApplicationsTree::entryText("Photo", "phototool -h", "Hidden=true\n"), false},
        {"photo-nodisplay.desktop", ApplicationsTree::entryText("Photo", "phototool -n", "NoDisplay=true\n"), false},
        {"photo-tryexec.desktop", ApplicationsTree::entryText("Photo", "phototool -t", "TryExec=missing\n"), false},
        {"photo-link.desktop", "[Desktop Entry]\nType=Link\nName=Photo\nURL=https://example.com\nExec=phototool\n", false},
        {"photo-quote.desktop", ApplicationsTree::entryText("Photo", "phototool \"-q"), false},
        {"photo-damaged.desktop", QByteArray(1, '\0') + "\xFF[Desktop Entr\x01y]\nExec=phototool", false},
        {"photo.txt", ApplicationsTree::entryText("Photo", "phototool -x"), false},
    };
    QStringList expected;
    for (const Case& test : cases) {
        // addFile returns the full path, which is what the search reports for each entry,
        // subfolder ones included.
        const QString path = ApplicationsTree::addFile(shared, test.file, test.content);
        if (test.listed)
            expected.append(path);
    }
    // The search returns entries in case-insensitive order of their paths, not of their captions,
    // so the entry in the subfolder comes before MyPHOTOtool.desktop and the nameless entry ends
    // up at index 2.
    expected.sort(Qt::CaseInsensitive);

    const QList<ProgramShortcut> found = search(tree);
    EXPECT_EQ(pathsOf(found), expected);
    ASSERT_FALSE(found.isEmpty());
    const ProgramShortcut& first = found.first();
    EXPECT_EQ(first.path, shared + "gimp.desktop");
    EXPECT_EQ(first.caption, "GNU Image Manipulation Program");
    // The Exec line is split into the program, here already a full path, and its remaining
    // arguments; CommandText joins them back with one space.
    EXPECT_EQ(first.program, gimp);
    EXPECT_EQ(first.arguments, QStringList{"%U"});
    EXPECT_EQ(first.CommandText(), gimp + " %U");
    // Without a name the file's name stands in.
    EXPECT_EQ(found.at(2).caption, "MyPHOTOtool");
}

TEST(ProgramShortcuts, OfTheSameCommandTheNewestEntryStays)
{
    const QDateTime older(QDate(2024, 3, 1), QTime(10, 0));
    const QDateTime newer(QDate(2045, 3, 1), QTime(10, 0));  // a DOS date that is negative as a signed number
    struct Case {
        const char* what;
        QDateTime user;
        QDateTime shared;
        QString sharedExec;
        bool userStays;
        bool sharedStays;
    };
    // Of entries with the same command, the one with the later modification time stays; on a tie
    // the one met later, the user's, stays; a different argument list makes the commands distinct,
    // so both stay.
    const Case cases[] = {
        {"the user's is newer", newer, older, "gimp %U", true, false},
        {"the shared one is newer", older, newer, "gimp %U", false, true},
        {"equal times: the later listed, the user's", older, older, "gimp %U", true, false},
        {"other arguments", older, newer, "gimp --new %U", true, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // A fresh tree for each case, so entries from an earlier case cannot take part.
        ApplicationsTree tree;
        tree.addProgram("gimp");
        // The last argument gives this entry the time chosen for the user's file in the case.
        const QString user =
            ApplicationsTree::addFile(tree.userFolder(), "my-gimp.desktop", ApplicationsTree::entryText("GIMP", "gimp %U"), test.user);
        const QString shared = ApplicationsTree::addFile(
            tree.sharedFolder(), "gimp.desktop", ApplicationsTree::entryText("GIMP", test.sharedExec), test.shared);
        const QStringList found = pathsOf(search(tree));
        EXPECT_EQ(found.contains(user), test.userStays);
        EXPECT_EQ(found.contains(shared), test.sharedStays);
    }
}

TEST(ProgramShortcuts, TheUsersEntryHidesTheSharedOneOfTheSameIdentifier)
{
    ApplicationsTree tree;
    tree.addProgram("gimp");
    tree.addProgram("xnview");
    const QString user = ApplicationsTree::addFile(tree.userFolder(), "gimp.desktop",
                                                   ApplicationsTree::entryText("GIMP", "gimp --mine"));
    ApplicationsTree::addFile(tree.sharedFolder(), "gimp.desktop", ApplicationsTree::entryText("GIMP", "gimp"));
    // A deleted entry hides the shared one and is no shortcut itself.
    ApplicationsTree::addFile(tree.userFolder(), "xnview.desktop",
                              ApplicationsTree::entryText("XnView", "xnview", "Hidden=true\n"));
    ApplicationsTree::addFile(tree.sharedFolder(), "xnview.desktop", ApplicationsTree::entryText("XnView", "xnview"));
    // The user's entry of the same file name replaces the shared one even though its arguments
    // differ, and the hidden user entry removes its shared twin without being listed itself.
    EXPECT_EQ(pathsOf(search(tree)), QStringList{user});

    // A folder that does not exist yields an empty result rather than an error.
    EXPECT_TRUE(FindProgramShortcuts(KnownProgramNames(), {tree.dataHome() + "/missing/"}, tree.programFolder()).isEmpty());
}

TEST(ProgramShortcuts, ProgramsOnTheToolbarAreComparedWhole)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString settings = folder.filePath("Vostrel.ini");
    // A settings file that does not exist yet gives an empty toolbar.
    EXPECT_TRUE(ProgramsOnToolbar(settings).isEmpty());

    // CRLF line ends, a value without a bar, a doubled slash and a numbered line in a later
    // section test the reader: only lines of the [ImageEditors] section count.
    writeTestFile(settings, "[Options]\r\nX=1\r\n[ImageEditors]\r\nCount=4\r\n0=gimp-2.10|/usr/bin/gimp-2.10\r\n"
                            "1=Photo|/home/u/.local/share/applications/photo.desktop\r\n2=no bar at all\r\n"
                            "3=Viewer|/opt//viewer/bin/viewer\r\n[Other]\r\n0=x|/usr/bin/gimp\r\n");
    const QStringList onToolbar = ProgramsOnToolbar(settings);
    // The part after the bar is kept, a value without a bar is kept whole, and paths are cleaned,
    // so the doubled slash becomes one.
    EXPECT_EQ(onToolbar, (QStringList{"/usr/bin/gimp-2.10", "/home/u/.local/share/applications/photo.desktop",
                                      "no bar at all", "/opt/viewer/bin/viewer"}));

    struct Case {
        QString program;
        QString entry;
        bool onToolbar;
    };
    // Matching is on whole paths with case kept: a program path that is only the start of a
    // toolbar path, a case difference or an empty program do not match, while a match of either
    // the program or the entry path counts.
    const Case cases[] = {
        {"/usr/bin/gimp", "/usr/share/applications/gimp.desktop", false},
        {"/usr/bin/gimp-2.10", "/usr/share/applications/gimp.desktop", true},
        {"/usr/bin/gimp-2", "/usr/share/applications/gimp.desktop", false},
        {"/usr/bin/GIMP-2.10", "/usr/share/applications/gimp.desktop", false},
        {"/usr/bin/phototool", "/home/u/.local/share/applications/photo.desktop", true},
        {"/opt/viewer/bin/viewer", "/opt/viewer.desktop", true},
        {"", "", false},
    };
    for (const Case& test : cases) {
        ProgramShortcut shortcut;
        shortcut.program = test.program;
        shortcut.path = test.entry;
        EXPECT_EQ(IsOnToolbar(shortcut, onToolbar), test.onToolbar) << test.program.toStdString();
    }

    // A damaged settings file yields what it holds, never a crash.
    writeTestFile(settings, QByteArray("[ImageEditors]\n") + '\0' + "\x01=|\n0=a|/bin/x\n[Image");
    // Of the damaged content only the well-formed numbered line survives; the line whose value is
    // empty after the bar adds nothing.
    EXPECT_EQ(ProgramsOnToolbar(settings), QStringList{"/bin/x"});
}

}  // namespace
