#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

struct ProcessEntry {
    qint64 pid = 0;
    QString executablePath;  // may be only a name when the path is not readable
    QString executableName;  // file name of the executable, without folder
};

// Every process of the system, of every user, from /proc.
QList<ProcessEntry> processSnapshot();

// The executable of one process: /proc/PID/exe, else the first word of its command
// line, else its short name; empty when the process does not exist.
QString executablePathOf(qint64 pid);

// The system names programs as Windows files ("Orbek.exe"); our binaries carry the
// same name without ".exe" ("Orbek"). Only a real ".exe" ending is removed.
QString programFileName(const QString& systemProgramName);

// Starts a program detached from us, with an argument list (never through a shell),
// as a session of its own. False when it cannot be started, with why in the
// system's words when reason is given. The start never forks this process, which
// would hold the caller for as long as copying the page tables of a big process
// takes. ended, when given, hears the program's exit code (-1 when it crashed) on
// the application's thread.
bool spawnDetached(const QString& program, const QStringList& arguments, std::function<void(int exitCode)> ended,
                   qint64* pid = nullptr, QString* reason = nullptr);
bool startDetached(const QString& program, const QStringList& arguments, qint64* pid = nullptr,
                   QString* reason = nullptr);

// Opens a file or address with the desktop's default program.
bool openWithDesktop(const QString& fileOrAddress);

// Opens a file with the desktop's default program for its kind through xdg-open,
// beside the caller. When that ends without having opened it (no program for its
// kind is set up, or there is no xdg-open), failed runs on the application's thread.
void openFileWithDesktop(const QString& file, const std::function<void()>& failed);

}  // namespace platform
