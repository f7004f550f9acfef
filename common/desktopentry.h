#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Desktop entries (freedesktop ".desktop" files) stand for the Start-menu shortcuts
// and program files of the image-editor toolbar and of the graphics helper. The
// reader is tolerant: other groups, localised keys, comments, CR LF line ends, bytes
// that are not UTF-8 and keys it does not know are passed over, and a damaged file
// gives an entry with what could be read or none at all, never a crash.
struct DesktopEntry {
    QString type;     // "Application", "Link", "Directory", ...
    QString name;     // the key without a locale
    QString exec;     // with the string escapes resolved; split it with DesktopEntries::SplitExec
    QString tryExec;  // a program that must be installed for the entry to count
    QString icon;     // a theme icon name or an absolute file path
    bool hidden = false;     // the entry counts as deleted
    bool noDisplay = false;  // the entry is kept out of menus

    // Nothing when the text holds no "[Desktop Entry]" group.
    static std::optional<DesktopEntry> parse(const QByteArray& bytes);
    // Nothing as for parse, and when the path is no regular file, cannot be read or
    // is larger than DesktopEntries::MaximumFileSize.
    static std::optional<DesktopEntry> read(const QString& path);
};

namespace DesktopEntries {

// Real entries with all their translations stay far below this; a larger file is no
// desktop entry we read.
inline constexpr qint64 MaximumFileSize = 1024 * 1024;

inline const QString FileExtension = QStringLiteral(".desktop");

// The applications folders of the desktop, the one that wins first:
// "$XDG_DATA_HOME/applications/" (by default "~/.local/share/applications/") and
// then each "<folder>/applications/" of $XDG_DATA_DIRS (by default "/usr/local/share"
// and "/usr/share"). Folders end with "/"; relative folders in the variables are
// ignored, as the desktop does.
QStringList ApplicationFolders();

// The entry's desktop-file identifier: its path below the applications folder with
// "/" turned into "-" ("kde/gimp.desktop" -> "kde-gimp.desktop"). An entry of an
// earlier applications folder hides later ones with the same identifier.
QString DesktopFileId(const QString& applicationsFolder, const QString& entryPath);

// The command-line words of an Exec value: words are separated by blanks; a word may
// be put in double quotes, inside which a backslash escapes the next character; a
// backslash outside quotes escapes the next character too. Field codes ("%f", ...)
// stay as they are written. Nothing when a quote is left open.
std::optional<QStringList> SplitExec(const QString& exec);

// The absolute path of an executable regular file: a path with a "/" must be absolute
// and is taken as it is; a bare name is looked up in the folders of the search path
// (colon-separated, by default $PATH), the first one that holds it wins. Empty when
// there is no such executable. Links are not resolved, so the path stays the one the
// user knows ("/usr/bin/gimp").
QString FindExecutable(const QString& program, const QString& searchPath = {});

// The executable of the entry's Exec program, as FindExecutable finds it; empty when
// the Exec value is damaged or names no installed program.
QString ExecutablePath(const DesktopEntry& entry, const QString& searchPath = {});

// The Exec words after the program, field codes as they are written; empty when the
// Exec value is damaged.
QStringList ExecArguments(const DesktopEntry& entry);

// Whether the entry's program is installed: its TryExec names an executable (an
// entry without TryExec passes) and its Exec program is found.
bool IsInstalled(const DesktopEntry& entry, const QString& searchPath = {});

// One start of a program: the executable's path and its arguments, to be started
// directly, never through a shell.
struct LaunchCommand {
    QString program;
    QStringList arguments;

    friend bool operator==(const LaunchCommand&, const LaunchCommand&) = default;
};

// The program starts that open the files with the entry. Field codes are expanded:
// "%F" and "%U" give all files as separate arguments, "%f" and "%u" one file (one
// start per file), "%i" gives "--icon" and the Icon value, "%c" the Name, "%k" the
// entry's own path, "%%" a percent sign; the deprecated and unknown codes are
// removed. When the Exec value names no file code at all, the files are appended,
// because the user asked to open them. Empty when the Exec value is damaged or its
// program is not installed.
QList<LaunchCommand> LaunchCommands(const DesktopEntry& entry, const QString& entryPath, const QStringList& files,
                                    const QString& searchPath = {});

}  // namespace DesktopEntries
