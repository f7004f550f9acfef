/*
 * Finds the known graphics programs among the desktop entries and tells which are on the browser's
 * toolbar. FindProgramShortcuts takes each entry that wins its desktop-file identifier, keeps
 * those whose file or Name contains a known name and that start an installed, visible program
 * which is no uninstaller, then keeps only the newest of shortcuts with one command and sorts the
 * rest by entry path, dropping paths that differ only in case. ProgramsOnToolbar reads the
 * programs stored in the settings file's image-editor section, and IsOnToolbar looks a shortcut up
 * in that list.
 */
#include "graphics-helper/programshortcuts.h"

#include "common/desktopentry.h"
#include "common/imageeditors.h"
#include "platform/clock/dosdatetime.h"
#include "platform/ini/inifile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <optional>

namespace {

// An entry file and the applications folder it was found under; the folder is needed again to work
// out the entry's identifier.
struct Candidate {
    QString path;
    QString applicationsFolder;
};

// The desktop entries of the folders in the order the Start menus were searched:
// the shared folders before the user's own, each of them with all its subfolders.
// Only the entry that wins its desktop-file identifier is listed.
QList<Candidate> ListDesktopEntries(const QStringList& applicationFolders)
{
    QHash<QString, QString> winners;  // desktop-file identifier -> entry path
    QList<QList<Candidate>> perFolder;
    for (const QString& folder : applicationFolders) {
        QList<Candidate> entries;
        QDirIterator iterator(folder, {QStringLiteral("*") + DesktopEntries::FileExtension},
                              QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
        while (iterator.hasNext()) {
            const QString path = iterator.next();
            const QString id = DesktopEntries::DesktopFileId(folder, path);
            // The first folder, in the order given, that holds an identifier owns it; other
            // folders' files with that identifier are dropped below.
            if (!winners.contains(id))
                winners.insert(id, path);
            entries.append({path, folder});
        }
        // Files come in no particular order from the system: keep the search repeatable.
        std::sort(entries.begin(), entries.end(),
                  [](const Candidate& a, const Candidate& b) { return a.path < b.path; });
        perFolder.append(entries);
    }
    QList<Candidate> listed;
    // Folders are emitted last to first, each sorted by path: for folders A then B, B's entries
    // come before A's.
    for (auto folder = perFolder.crbegin(); folder != perFolder.crend(); ++folder) {
        for (const Candidate& candidate : *folder) {
            if (winners.value(DesktopEntries::DesktopFileId(candidate.applicationsFolder, candidate.path))
                == candidate.path)
                listed.append(candidate);
        }
    }
    return listed;
}

bool NameMatches(const QStringList& names, const QString& text)
{
    // Only the text is lowered, so names must be given in lower case, as KnownProgramNames has
    // them; GIMP Image Editor matches gimp.
    const QString lower = text.toLower();
    return std::any_of(names.cbegin(), names.cend(), [&](const QString& name) { return lower.contains(name); });
}

// The shortcut an entry gives, when it starts an installed program that is no uninstaller.
std::optional<ProgramShortcut> QualifiedShortcut(const QStringList& names, const QString& path,
                                                 const QString& searchPath)
{
    const QFileInfo file(path);
    const std::optional<DesktopEntry> entry = DesktopEntry::read(path);
    // Either the entry's file name or its Name may match; a file that cannot be read as an entry
    // is dropped.
    if (!entry || (!NameMatches(names, file.fileName()) && !NameMatches(names, entry->name)))
        return std::nullopt;
    if (entry->type != QLatin1String("Application") || entry->hidden || entry->noDisplay
        || !DesktopEntries::IsInstalled(*entry, searchPath))
        return std::nullopt;
    ProgramShortcut shortcut;
    shortcut.program = DesktopEntries::ExecutablePath(*entry, searchPath);
    // A program whose file name holds unins in any case, such as Uninstall, is dropped.
    if (QFileInfo(shortcut.program).fileName().toLower().contains(QLatin1String("unins")))
        return std::nullopt;
    shortcut.path = path;
    // A blank Name falls back to the file name without its last extension: org.gimp.GIMP.desktop
    // gives org.gimp.GIMP.
    shortcut.caption = entry->name.trimmed().isEmpty() ? file.completeBaseName() : entry->name;
    shortcut.icon = entry->icon;
    shortcut.arguments = DesktopEntries::ExecArguments(*entry);
    return shortcut;
}

// The entry file's modification time as a DOS date and time, -1 for a missing file.
// Compared as unsigned, so that times after 2043 do not count as older.
qint64 ModificationTime(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return -1;
    // Going through quint32 keeps every existing file's time at zero or above, so it counts as
    // newer than a missing file's -1.
    return qint64(quint32(platform::dosDateTimeFromLocal(file.lastModified())));
}

}  // namespace

QString ProgramShortcut::CommandText() const
{
    // Program and arguments joined by single spaces: /usr/bin/gimp with -n gives /usr/bin/gimp -n;
    // with no arguments a trailing space remains.
    return program + u' ' + arguments.join(u' ');
}

const QStringList& KnownProgramNames()
{
    // Matched as substrings, so photo takes in any entry whose file name or Name holds that word.
    static const QStringList names{
        QStringLiteral("irfanview"),      QStringLiteral("snagit 11 editor"),
        QStringLiteral("gimp"),           QStringLiteral("microsoft clip organizer"),
        QStringLiteral("paint.net"),      QStringLiteral("photoscape"),
        QStringLiteral("portrait professional"), QStringLiteral("serif photoplus"),
        QStringLiteral("tineye"),         QStringLiteral("xnview"),
        QStringLiteral("image analyzer"), QStringLiteral("faststone image viewer"),
        QStringLiteral("picasa"),         QStringLiteral("ashampoo photo commander"),
        QStringLiteral("acdsee"),         QStringLiteral("photo"),
        QStringLiteral("signmyimage"),    QStringLiteral("denoisemyimage"),
        QStringLiteral("deblurmyimage"),  QStringLiteral("repaintmyimage"),
        QStringLiteral("idrmyimage"),     QStringLiteral("photofiltre"),
        QStringLiteral("portrait+"),      QStringLiteral("perfect365"),
        QStringLiteral("pmview"),         QStringLiteral("rastervect")};
    return names;
}

QList<ProgramShortcut> FindProgramShortcuts(const QStringList& names, const QStringList& applicationFolders,
                                            const QString& searchPath)
{
    struct Found {
        ProgramShortcut shortcut;
        QStringList command;  // empty once the shortcut lost to a duplicate
        qint64 time = -1;
    };
    QList<Found> found;
    for (const Candidate& candidate : ListDesktopEntries(applicationFolders)) {
        if (std::optional<ProgramShortcut> shortcut = QualifiedShortcut(names, candidate.path, searchPath)) {
            // Two shortcuts compete only when their program-and-arguments lists are equal item by
            // item.
            QStringList command = QStringList{shortcut->program} + shortcut->arguments;
            found.append({std::move(*shortcut), std::move(command), ModificationTime(candidate.path)});
        }
    }

    // Of shortcuts with the same command the newest stays; on equal times the later one.
    for (qsizetype i = 0; i < found.size(); ++i) {
        // The inner loop stops once i has lost. Trace with equal commands: times 10 at index 0 and
        // 20 at index 1 clear index 0; times 10 and 10 clear index 0 too, since j's time is not
        // below i's, so index 1 stays.
        for (qsizetype j = 0; j < found.size() && !found[i].command.isEmpty(); ++j) {
            if (j == i || found[j].command.isEmpty() || found[j].command != found[i].command)
                continue;
            if (found[j].time >= found[i].time)
                found[i].command.clear();
            else
                found[j].command.clear();
        }
    }

    QList<ProgramShortcut> result;
    for (Found& shortcut : found) {
        if (!shortcut.command.isEmpty())
            result.append(std::move(shortcut.shortcut));
    }
    // Sorting by path without case brings paths that differ only in case together, so std::unique
    // keeps the first of each run and drops the rest.
    std::sort(result.begin(), result.end(), [](const ProgramShortcut& a, const ProgramShortcut& b) {
        return a.path.compare(b.path, Qt::CaseInsensitive) < 0;
    });
    result.erase(std::unique(result.begin(), result.end(),
                             [](const ProgramShortcut& a, const ProgramShortcut& b) {
                                 return a.path.compare(b.path, Qt::CaseInsensitive) == 0;
                             }),
                 result.end());
    return result;
}

QStringList ProgramsOnToolbar(const QString& settingsFile)
{
    if (!QFileInfo::exists(settingsFile))
        return {};
    const platform::IniDocument settings = platform::IniFile(settingsFile).read();
    QStringList programs;
    const QStringList keys = settings.keys(ImageEditors::Section);
    for (const QString& key : keys) {
        if (key.compare(ImageEditors::CountKey, Qt::CaseInsensitive) == 0)
            continue;
        const QString program = ImageEditors::StoredProgram(settings.readString(ImageEditors::Section, key, {}));
        // Paths are normalised, so /usr//bin/./gimp is stored as /usr/bin/gimp; values that give
        // no program are left out, as is the section's count key above.
        if (!program.isEmpty())
            programs.append(QDir::cleanPath(program));
    }
    return programs;
}

bool IsOnToolbar(const ProgramShortcut& shortcut, const QStringList& toolbarPrograms)
{
    // A shortcut counts as on the toolbar when its program or its entry file appears exactly, case
    // included, in the list.
    return toolbarPrograms.contains(shortcut.program) || toolbarPrograms.contains(shortcut.path);
}
