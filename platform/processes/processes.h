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

// How the desktop's opener ended when it did not open what it was given.
struct OpenerFailure {
    QString opener;  // the opener's program file name
    // It found no program for it (its exit code 3), or the opener is not there.
    bool noProgram = false;
    int exitCode = 0;    // its exit code; -1 when it did not end normally, or did not start
    QString notStarted;  // why an opener that is there could not be started
};

// Opens a file or address with the desktop's default program through xdg-open,
// beside the caller, without this process being forked. xdg-open may run the program
// it finds in its own place, for as long as that program runs, and then end with
// that program's code: when it ends with an error, failed (when given) hears how,
// on the application's thread; an opener that is not there is heard at once.
void openWithDesktop(const QString& fileOrAddress, std::function<void(const OpenerFailure&)> failed = {});

}  // namespace platform
