#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// Our programs work together only with their partners: programs of the same user,
// on the same X display, started from the same program folder. Copies in other
// folders, programs on other displays and other users' programs are strangers:
// never counted as running, never found, never told anything, so that two portable
// copies, or two displays of one user, each keep to their own.
struct PartnerScope {
    unsigned int user = 0;
    QString display;        // as normalisedDisplay gives it; empty without one
    QString programFolder;  // canonical, without a trailing "/"

    // The scope of the running program.
    static PartnerScope ours();
    // The scope of this user's programs started from the folder with that DISPLAY.
    static PartnerScope of(const QString& programFolder, const QString& display);

    // A short name of the scope for the names of sockets and lock files.
    QString key() const;

    friend bool operator==(const PartnerScope&, const PartnerScope&) = default;
};

// One X display, however its DISPLAY value is written: ":1", ":1.0" and "unix:1"
// are the same display; the screen number is no part of it.
QString normalisedDisplay(const QString& display);

// What the system tells about a process, as far as partnership goes.
struct ProcessIdentity {
    unsigned int user = 0;  // its real user
    QString display;        // normalised; empty when its environment has no DISPLAY
    QString programFolder;  // the canonical folder of its program file
    bool alive = false;     // false for a zombie, which has ended but is not reaped yet

    friend bool operator==(const ProcessIdentity&, const ProcessIdentity&) = default;
};

// Readers of the files of /proc/PID; each gives nothing for content it cannot read.
// "status": the real user from its "Uid:" line.
std::optional<unsigned int> realUserFromStatus(const QByteArray& status);
// "environ" (NUL-separated "NAME=value" entries): DISPLAY, normalised; empty when
// there is none.
QString displayFromEnvironment(const QByteArray& environment);
// "stat": the state letter after the command name in parentheses (which may itself
// hold blanks and parentheses).
std::optional<char> stateFromStat(const QByteArray& stat);

// The identity of the process whose /proc folder is given; nothing when any part of
// it cannot be read (a process of another user, one that has just ended).
std::optional<ProcessIdentity> readProcessIdentity(const QString& processFolder);

bool isPartner(const ProcessIdentity& process, const PartnerScope& scope);

// Whether the process with that id is a partner that runs one of the programs named
// (file names without folder, compared without regard to case): another program
// that happens to lie in the same folder is no partner. processRoot is the folder of
// the process folders.
bool isPartnerProcess(qint64 pid, const QStringList& programFileNames, const PartnerScope& scope = PartnerScope::ours(),
                      const QString& processRoot = QStringLiteral("/proc"));

// Whether a partner runs a program of that file name (without folder), compared
// without regard to case. processRoot is the folder of the process folders.
bool partnerRunning(const QString& programFileName, const PartnerScope& scope = PartnerScope::ours(),
                    const QString& processRoot = QStringLiteral("/proc"));

}  // namespace platform
