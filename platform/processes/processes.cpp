#include "platform/processes/processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

QString fileNameOf(const QString& path)
{
    return path.section(u'/', -1);
}

QString firstCommandLineWord(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = file.read(4096);
    return QFile::decodeName(line.left(line.indexOf('\0')));
}

// Waits for a child beside the caller, so that none is left a zombie; ended, when
// given, hears its exit code (-1 after a crash) on the application's thread.
void waitBeside(pid_t child, std::function<void(int exitCode)> ended)
{
    std::thread([child, ended = std::move(ended)] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (ended && QCoreApplication::instance())
            QMetaObject::invokeMethod(QCoreApplication::instance(), [ended, exitCode] { ended(exitCode); },
                                      Qt::QueuedConnection);
    }).detach();
}

QString shortName(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll()).trimmed();
}

}  // namespace

bool spawnDetached(const QString& program, const QStringList& arguments, std::function<void(int exitCode)> ended,
                   qint64* pid, QString* reason)
{
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    // The child starts as its own session, with the signals as a new program has them,
    // and reads nothing of ours.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t signalSet;
    ::sigemptyset(&signalSet);
    ::posix_spawnattr_setsigmask(&attributes, &signalSet);
    ::sigfillset(&signalSet);
    ::posix_spawnattr_setsigdefault(&attributes, &signalSet);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Unlike fork, the spawn does not copy the page tables of this process, which
    // holding a big clip takes a good part of a second.
    pid_t child = 0;
    const int failure = ::posix_spawnp(&child, argv.front(), &actions, &attributes, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    if (failure != 0) {
        if (reason)
            *reason = qt_error_string(failure);
        return false;
    }
    if (pid)
        *pid = child;
    waitBeside(child, std::move(ended));
    return true;
}

QString executablePathOf(qint64 pid)
{
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    if (!exe.isEmpty())
        return exe.endsWith(QLatin1String(" (deleted)")) ? exe.chopped(10) : exe;
    const QString command = firstCommandLineWord(pid);
    if (!command.isEmpty())
        return command;
    return shortName(pid);
}

QList<ProcessEntry> processSnapshot()
{
    QList<ProcessEntry> entries;
    const QStringList names = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        bool isNumber = false;
        const qint64 pid = name.toLongLong(&isNumber);
        if (!isNumber)
            continue;
        const QString path = executablePathOf(pid);
        if (path.isEmpty())
            continue;
        entries.append({pid, path, fileNameOf(path)});
    }
    return entries;
}

QString programFileName(const QString& systemProgramName)
{
    if (systemProgramName.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return systemProgramName.chopped(4);
    return systemProgramName;
}

bool startDetached(const QString& program, const QStringList& arguments, qint64* pid, QString* reason)
{
    return spawnDetached(program, arguments, {}, pid, reason);
}

namespace {

const QString DesktopOpener = QStringLiteral("xdg-open");
// xdg-open's code for "no method available": no program for the kind is set up.
constexpr int openerFoundNoProgram = 3;

}  // namespace

void openWithDesktop(const QString& fileOrAddress, std::function<void(const OpenerFailure&)> failed)
{
    // A file goes as a file address, so that a name that looks like an address, or
    // like an option, stays a file.
    const QString target = QFileInfo::exists(fileOrAddress)
                               ? QUrl::fromLocalFile(QFileInfo(fileOrAddress).absoluteFilePath()).toString(QUrl::FullyEncoded)
                               : fileOrAddress;
    if (QStandardPaths::findExecutable(DesktopOpener).isEmpty()) {
        if (failed)
            failed({DesktopOpener, true, -1, {}});
        return;
    }
    const auto ended = [failed](int exitCode) {
        if (exitCode != 0 && failed)
            failed({DesktopOpener, exitCode == openerFoundNoProgram, exitCode, {}});
    };
    QString reason;
    if (!spawnDetached(DesktopOpener, {target}, ended, nullptr, &reason) && failed)
        failed({DesktopOpener, false, -1, reason});
}

}  // namespace platform
