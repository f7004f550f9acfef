#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The Start-menu shortcuts of known graphics programs: desktop entries in the
// applications folders whose file name or name holds one of the known program names
// and that start an installed program.
struct ProgramShortcut {
    QString path;           // the desktop entry file
    QString caption;        // what the desktop's menus show: the Name, else the file name without extension
    QString icon;           // the Icon value
    QString program;        // the installed executable that the entry starts
    QStringList arguments;  // the Exec words after the program, field codes as written

    // The program and its arguments, as the status bar shows them.
    QString CommandText() const;
};

// The known graphics programs, in the order they are tried (all lower case).
const QStringList& KnownProgramNames();

// Searches every desktop entry below the applications folders (the first folder
// wins, as DesktopEntries::ApplicationFolders orders them; an entry hides those of
// later folders with the same desktop-file identifier). An entry qualifies when its
// file name or its Name, in lower case, contains one of the names, it is a visible
// application, and its program is installed and no uninstaller. Of several entries
// with the same program and arguments the most recently modified one stays (on equal
// times the one listed later, the user's folder coming last). The result is sorted by
// path without regard to case. Runs on any thread.
QList<ProgramShortcut> FindProgramShortcuts(const QStringList& names, const QStringList& applicationFolders,
                                            const QString& searchPath = {});

// The programs the history browser's image-editor toolbar holds, from the section of
// the settings file: each stored value's program, whole. Empty when the file is missing.
QStringList ProgramsOnToolbar(const QString& settingsFile);

// Whether a shortcut stands for one of those programs: its executable or its own
// desktop entry is stored, compared whole, so that "/usr/bin/gimp" is not taken for
// "/usr/bin/gimp-2.10".
bool IsOnToolbar(const ProgramShortcut& shortcut, const QStringList& toolbarPrograms);
