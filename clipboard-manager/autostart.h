#pragma once

#include <QString>

// The autostart entry: a desktop entry in the user's XDG autostart folder that
// starts this program with the desktop session.

// One argument of an Exec line, quoted and escaped as desktop entries require
// (including the escapes of the string value the line is).
QString DesktopEntryExecArgument(const QString& argument);

// The whole entry that starts the program file.
QString AutostartEntryText(const QString& programPath);

// Writes the entry in one step, making its folder first; false on failure.
bool WriteAutostartEntry(const QString& entryPath, const QString& programPath);
