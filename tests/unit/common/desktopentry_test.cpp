/*
 * Tests reading desktop entry files and turning an entry's Exec line into programs to start.
 * DesktopEntry::parse takes raw bytes and keeps only the keys of the [Desktop Entry] group, and
 * read turns away files past a size limit. SplitExec breaks Exec into words by its quoting rules,
 * and FindExecutable and ExecutablePath resolve the first word on a search path. LaunchCommands
 * combines these with the field codes, giving one command per start. ApplicationFolders and
 * DesktopFileId cover where entries are looked for and how a nested file is named.
 */
#include "common/desktopentry.h"

#include "tests/support/testfiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using DesktopEntries::LaunchCommand;

namespace {

// An executable file in the folder; its path.
QString makeProgram(const QString& folder, const QString& name)
{
    // Writes a small shell script and makes it executable by its owner, so that the lookups find a
    // real program.
    const QString path = folder + u'/' + name;
    writeTestFile(path, "#!/bin/sh\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Fills the fields that %i and %c draw on, so only exec varies between cases.
DesktopEntry entryWithExec(const QString& exec)
{
    DesktopEntry entry;
    entry.type = QStringLiteral("Application");
    entry.name = QStringLiteral("Paint It");
    entry.icon = QStringLiteral("paintit");
    entry.exec = exec;
    return entry;
}

TEST(DesktopEntry, ReadsTheKeysOfItsOwnGroupOnly)
{
    // The input mixes a byte order mark, CRLF line ends, a comment, keys outside and after the
    // group, localised and repeated keys, and spaces around '='. The expected values show several
    // things. The first plain Name wins. The action group's Exec is ignored. \s becomes a space
    // while the double space stays.
    const std::optional<DesktopEntry> entry = DesktopEntry::parse(
        "\xEF\xBB\xBF# written by hand\r\n"
        "Name=Outside any group\r\n"
        "[Desktop Entry]\r\n"
        "Type = Application\r\n"
        "Name[de]=Bildbearbeitung\r\n"
        "Name=GNU Image  Editor\\s\r\n"
        "Name=Second name is ignored\r\n"
        "GenericName=Image Editor\r\n"
        "Exec=gimp-2.10 %U\r\n"
        "TryExec=gimp-2.10\r\n"
        "Icon=/opt/icons/gimp.png\r\n"
        "Hidden=false\r\n"
        "NoDisplay=true\r\n"
        "\r\n"
        "[Desktop Action NewWindow]\r\n"
        "Name=New Window\r\n"
        "Exec=rm -rf /\r\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->type, "Application");
    EXPECT_EQ(entry->name, "GNU Image  Editor ");
    EXPECT_EQ(entry->exec, "gimp-2.10 %U");
    EXPECT_EQ(entry->tryExec, "gimp-2.10");
    EXPECT_EQ(entry->icon, "/opt/icons/gimp.png");
    EXPECT_FALSE(entry->hidden);
    EXPECT_TRUE(entry->noDisplay);
}

TEST(DesktopEntry, ResolvesStringEscapesAndKeepsUnknownOnes)
{
    const std::optional<DesktopEntry> entry =
        DesktopEntry::parse("[Desktop Entry]\nName=a\\tb\\nc\\\\d\\re\nExec=sh -c \"echo \\\"\\$HOME\\\"\"\nHidden=TRUE\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "a\tb\nc\\d\re");
    EXPECT_EQ(entry->exec, "sh -c \"echo \\\"\\$HOME\\\"\"");
    EXPECT_TRUE(entry->hidden);
}

TEST(DesktopEntry, DamagedTextGivesWhatCouldBeReadOrNothing)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        bool entry;
        QString name;
        QString exec;
    };
    // A long value, to check that it is read whole and that the key after it still counts.
    const QByteArray huge(300000, 'x');
    // Each case states whether an entry comes back at all and, if so, its Name and Exec. A partial
    // last line still counts. Bytes that are not UTF-8 read as Windows-1252. Lone carriage returns
    // do not end lines, so the last case finds no group.
    const Case cases[] = {
        {"empty", "", false, {}, {}},
        {"no group", "Name=GIMP\nExec=gimp\n", false, {}, {}},
        {"another group only", "[Desktop Action Edit]\nName=GIMP\n", false, {}, {}},
        {"group header cut off", "[Desktop Entr", false, {}, {}},
        {"cut in the middle of a line", "[Desktop Entry]\nName=GIMP\nExec=gi", true, "GIMP", "gi"},
        {"lines without an equals sign", "[Desktop Entry]\nName\n=gimp\nExec gimp\nName=Ok\n", true, "Ok", {}},
        {"Windows-1252 instead of UTF-8", "[Desktop Entry]\nName=Caf\xE9 \x80\n", true, QStringLiteral("Caf\u00E9 \u20AC"), {}},
        {"zero bytes", QByteArray("[Desktop Entry]\nName=a") + '\0' + "b\nExec=x\n", true,
         QStringLiteral("a") + QChar(0) + "b", "x"},
        {"binary garbage", QByteArray("\x00\xFF\xFE[\x01=\n\x7F", 8), false, {}, {}},
        {"a huge value", "[Desktop Entry]\nExec=" + huge + "\nName=after\n", true, "after", QString::fromLatin1(huge)},
        {"backslash at the very end", "[Desktop Entry]\nName=ends\\", true, "ends\\", {}},
        {"only carriage returns", "[Desktop Entry]\rName=GIMP\r", false, {}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const std::optional<DesktopEntry> entry = DesktopEntry::parse(test.bytes);
        // ASSERT ends the test at the first case whose presence differs, before the field checks
        // could reach into an empty optional.
        ASSERT_EQ(entry.has_value(), test.entry);
        if (entry) {
            EXPECT_EQ(entry->name, test.name);
            EXPECT_EQ(entry->exec, test.exec);
        }
    }
}

TEST(DesktopEntry, ReadsFilesUpToTheSizeLimit)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString small = folder.filePath("small.desktop");
    const QString large = folder.filePath("large.desktop");
    writeTestFile(small, "[Desktop Entry]\nName=Small\n");
    // The padding alone is DesktopEntries::MaximumFileSize bytes, so the header pushes the file
    // past the limit.
    writeTestFile(large, "[Desktop Entry]\nName=Large\n#" + QByteArray(DesktopEntries::MaximumFileSize, 'x'));
    ASSERT_TRUE(DesktopEntry::read(small));
    EXPECT_EQ(DesktopEntry::read(small)->name, "Small");
    EXPECT_FALSE(DesktopEntry::read(large));
    EXPECT_FALSE(DesktopEntry::read(folder.filePath("missing.desktop")));
    // A folder, a missing file and a FIFO made with mkfifo all give no entry.
    EXPECT_FALSE(DesktopEntry::read(folder.path()));
    const QString pipe = folder.filePath("pipe.desktop");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_FALSE(DesktopEntry::read(pipe));
}

TEST(DesktopEntries, SplitsExecIntoWords)
{
    struct Case {
        QString exec;
        std::optional<QStringList> words;
    };
    const Case cases[] = {
        {"gimp", QStringList{"gimp"}},
        {"  gimp \t %U  ", QStringList{"gimp", "%U"}},
        {"", QStringList{}},
        {"\"/opt/My Apps/paint\" --new \"%f\"", QStringList{"/opt/My Apps/paint", "--new", "%f"}},
        {"sh -c \"echo \\\"\\$HOME\\\" \\`x\\` \\\\ \\n\"", QStringList{"sh", "-c", "echo \"$HOME\" `x` \\ \\n"}},
        {"a\"b c\"d e", QStringList{"ab cd", "e"}},
        {"/opt/My\\ Apps/paint %F", QStringList{"/opt/My Apps/paint", "%F"}},
        {"prog \"\"", QStringList{"prog", ""}},
        {"prog 'single quotes are letters'", QStringList{"prog", "'single", "quotes", "are", "letters'"}},
        {"prog \"open quote", std::nullopt},
        {"prog \"ends in a backslash\\", std::nullopt},
        {"prog ;rm -rf ~ && $(reboot) | cat > x", QStringList{"prog", ";rm", "-rf", "~", "&&", "$(reboot)", "|", "cat", ">", "x"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.exec.toStdString());
        EXPECT_EQ(DesktopEntries::SplitExec(test.exec), test.words);
    }
}

TEST(DesktopEntries, FindsExecutablesOnTheSearchPath)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString first = folder.filePath("first");
    const QString second = folder.filePath("second");
    const QString inSecond = makeProgram(second, "paint");
    makeProgram(second, "gimp");
    const QString inFirst = makeProgram(first, "gimp");
    writeTestFile(first + "/notes", "not executable");
    QDir().mkpath(first + "/folder");
    // Besides the two folders, the path holds a relative entry and an empty one. first comes
    // before second, so gimp resolves to first's copy though both folders have one.
    const QString searchPath = "relative/bin:" + first + "::" + second;

    EXPECT_EQ(DesktopEntries::FindExecutable("gimp", searchPath), inFirst);
    EXPECT_EQ(DesktopEntries::FindExecutable("paint", searchPath), inSecond);
    EXPECT_EQ(DesktopEntries::FindExecutable(inSecond, searchPath), inSecond);
    EXPECT_EQ(DesktopEntries::FindExecutable(second + "/./paint", searchPath), inSecond);
    // A non-executable file, a folder, an empty name, a relative name with a slash and an absolute
    // path to a non-executable each give an empty string.
    for (const QString& missing : {QString("notes"), QString("folder"), QString("nothing"), QString(""),
                                   QString("second/paint"), first + "/notes"})
        EXPECT_EQ(DesktopEntries::FindExecutable(missing, searchPath), "") << missing.toStdString();

    // The first word is taken after unquoting, so "gimp" resolves like gimp.
    DesktopEntry entry = entryWithExec("\"gimp\" %U");
    EXPECT_EQ(DesktopEntries::ExecutablePath(entry, searchPath), inFirst);
    EXPECT_TRUE(DesktopEntries::IsInstalled(entry, searchPath));
    // When TryExec is set, it must also be found for IsInstalled. An Exec that cannot be split
    // empties ExecutablePath and ExecArguments alike.
    entry.tryExec = "missing-program";
    EXPECT_FALSE(DesktopEntries::IsInstalled(entry, searchPath));
    entry.tryExec = "paint";
    EXPECT_TRUE(DesktopEntries::IsInstalled(entry, searchPath));
    entry.exec = "gimp \"open";
    EXPECT_EQ(DesktopEntries::ExecutablePath(entry, searchPath), "");
    EXPECT_FALSE(DesktopEntries::IsInstalled(entry, searchPath));
    EXPECT_EQ(DesktopEntries::ExecArguments(entry), QStringList());
}

TEST(DesktopEntries, LaunchCommandsExpandTheFieldCodes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = makeProgram(folder.path(), "paint");
    const QString searchPath = folder.path();
    const QString entryPath = "/usr/share/applications/paint.desktop";
    const QStringList one{"/tmp/clip 1.png"};
    const QStringList two{"/tmp/a.png", "/tmp/b.png"};

    struct Case {
        QString exec;
        QStringList files;
        QList<QStringList> arguments;  // one list per start
    };
    // %F and %U give one start with every file at the code's place. %f and %u give one start per
    // file. With no file code, the files are appended. With no files, %f still gives one start. %i
    // becomes --icon and the icon, %c the name, %k the entry path and %% a percent. %d, %D, %n,
    // %N, %v, %m, %x and a trailing % vanish. Codes expand inside a word after unquoting.
    const Case cases[] = {
        {"paint %F", two, {{"/tmp/a.png", "/tmp/b.png"}}},
        {"paint --multi %U --end", two, {{"--multi", "/tmp/a.png", "/tmp/b.png", "--end"}}},
        {"paint %f", two, {{"/tmp/a.png"}, {"/tmp/b.png"}}},
        {"paint --file=%u", two, {{"--file=/tmp/a.png"}, {"--file=/tmp/b.png"}}},
        {"paint %f", one, {{"/tmp/clip 1.png"}}},
        {"paint %f", {}, {{}}},
        {"paint %F", {}, {{}}},
        {"paint", one, {{"/tmp/clip 1.png"}}},
        {"paint --new-window", two, {{"--new-window", "/tmp/a.png", "/tmp/b.png"}}},
        {"paint %i %c %k", {}, {{"--icon", "paintit", "Paint It", entryPath}}},
        {"paint 100%% --title=%c %d %D %n %N %v %m %x %", one, {{"100%", "--title=Paint It", "/tmp/clip 1.png"}}},
        {"paint %%f", one, {{"%f", "/tmp/clip 1.png"}}},
        {"paint \"--open %f\"", one, {{"--open /tmp/clip 1.png"}}},
        {"paint %f;rm", one, {{"/tmp/clip 1.png;rm"}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.exec.toStdString());
        QList<LaunchCommand> expected;
        for (const QStringList& arguments : test.arguments)
            expected.append({program, arguments});
        EXPECT_EQ(DesktopEntries::LaunchCommands(entryWithExec(test.exec), entryPath, test.files, searchPath),
                  expected);
    }

    // With no icon, %i adds nothing, not an empty --icon pair.
    DesktopEntry noIcon = entryWithExec("paint %i %f");
    noIcon.icon.clear();
    EXPECT_EQ(DesktopEntries::LaunchCommands(noIcon, entryPath, one, searchPath),
              (QList<LaunchCommand>{{program, one}}));
    // An unknown program, an unclosed quote and an empty or blank Exec each give no commands.
    for (const QString& exec : {QString("missing %f"), QString("paint \"%f"), QString(""), QString("   ")})
        EXPECT_TRUE(DesktopEntries::LaunchCommands(entryWithExec(exec), entryPath, one, searchPath).isEmpty())
            << exec.toStdString();
}

TEST(DesktopEntries, ApplicationFoldersFollowTheDesktopVariables)
{
    // Both variables are saved and restored below, with isNull telling unset from empty, so later
    // tests see the environment as it was.
    const QByteArray home = qgetenv("XDG_DATA_HOME");
    const QByteArray dirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", "/data/home/");
    // Relative and empty entries are dropped and a duplicate keeps only its first place. Each
    // folder gets applications/ with one trailing slash.
    qputenv("XDG_DATA_DIRS", "/opt/share:relative/share::/usr/share/:/opt/share");
    EXPECT_EQ(DesktopEntries::ApplicationFolders(),
              (QStringList{"/data/home/applications/", "/opt/share/applications/", "/usr/share/applications/"}));
    // A relative XDG_DATA_HOME counts as unset and falls back to ~/.local/share. An unset
    // XDG_DATA_DIRS falls back to /usr/local/share and /usr/share.
    qputenv("XDG_DATA_HOME", "relative");
    qunsetenv("XDG_DATA_DIRS");
    EXPECT_EQ(DesktopEntries::ApplicationFolders(),
              (QStringList{QDir::homePath() + "/.local/share/applications/", "/usr/local/share/applications/",
                           "/usr/share/applications/"}));
    qputenv("XDG_DATA_HOME", home);
    qputenv("XDG_DATA_DIRS", dirs);
    if (home.isNull())
        qunsetenv("XDG_DATA_HOME");
    if (dirs.isNull())
        qunsetenv("XDG_DATA_DIRS");

    // The path under the applications folder, with slashes turned into dashes, is the id, so
    // kde/gimp.desktop becomes kde-gimp.desktop.
    EXPECT_EQ(DesktopEntries::DesktopFileId("/usr/share/applications/", "/usr/share/applications/kde/gimp.desktop"),
              "kde-gimp.desktop");
}

}  // namespace
