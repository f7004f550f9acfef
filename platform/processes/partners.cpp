/*
 * Decides whether a running process is a partner of a program: same real user, same normalised X
 * display, same canonical program folder, and still alive. PartnerScope holds the wanted triple
 * and hashes it into a short key. readProcessIdentity reads the same triple from a process folder
 * under the process root (its exe link and its status, stat and environ files), and isPartner
 * compares the two. partnerRunning walks the root's numeric entries and filters by program file
 * name before reading anything else.
 */
#include "platform/processes/partners.h"

#include "platform/folders/folders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace platform {

namespace {

// The folder of a program file or a folder itself, with links resolved; as written
// (made absolute and clean) when it does not exist.
QString canonicalFolder(const QString& folder)
{
    // canonicalFilePath is empty for a path that does not exist, which selects the cleaned
    // absolute form instead.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

std::optional<QByteArray> readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The program file a process runs; the system marks one replaced since it started.
QString executableOf(const QString& processFolder)
{
    const QString target = QFile::symLinkTarget(processFolder + QStringLiteral("/exe"));
    // Ten is the length of " (deleted)", so a replaced program still yields its original path and
    // folder.
    return target.endsWith(QLatin1String(" (deleted)")) ? target.chopped(10) : target;
}

}  // namespace

PartnerScope PartnerScope::ours()
{
    return of(platform::programFolder(), qEnvironmentVariable("DISPLAY"));
}

PartnerScope PartnerScope::of(const QString& programFolder, const QString& display)
{
    return {::getuid(), normalisedDisplay(display), canonicalFolder(programFolder)};
}

QString PartnerScope::key() const
{
    // Fields are joined by newlines so that neighbouring values cannot run together into the same
    // identity.
    const QByteArray identity = QString::number(user).toUtf8() + '\n' + display.toUtf8() + '\n' + programFolder.toUtf8();
    // The key is the first 12 hex digits of the SHA-1, which keeps socket names built on it short.
    return QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex().left(12));
}

QString normalisedDisplay(const QString& display)
{
    const QString text = display.trimmed();
    // The last colon is used, so "Unix:0.1" gives host "unix", which is cleared, and then ":0";
    // "Host:10.0" gives "host:10". Text without a colon is returned trimmed and otherwise
    // unchanged.
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon < 0)
        return text;
    QString host = text.left(colon).toLower();
    if (host == u"unix")
        host.clear();
    return host + u':' + text.mid(colon + 1).section(u'.', 0, 0);
}

std::optional<unsigned int> realUserFromStatus(const QByteArray& status)
{
    for (const QByteArray& line : status.split('\n')) {
        if (!line.startsWith("Uid:"))
            continue;
        // The Uid line lists the real, effective, saved and filesystem ids; only the first, the
        // real one, is taken.
        const QList<QByteArray> fields = line.mid(4).simplified().split(' ');
        bool isNumber = false;
        const unsigned int user = fields.first().toUInt(&isNumber);
        // Only the first Uid line counts: a bad number gives nothing rather than a search for a
        // later line.
        return isNumber ? std::optional(user) : std::nullopt;
    }
    return std::nullopt;
}

QString displayFromEnvironment(const QByteArray& environment)
{
    static const QByteArray name = "DISPLAY=";
    // Entries are separated by NUL bytes and the first DISPLAY entry wins; without one the display
    // is empty.
    for (const QByteArray& entry : environment.split('\0')) {
        if (entry.startsWith(name))
            return normalisedDisplay(QString::fromLocal8Bit(entry.mid(name.size())));
    }
    return {};
}

std::optional<char> stateFromStat(const QByteArray& stat)
{
    // "PID (command) S ...": the command may hold anything, the state follows its
    // last closing parenthesis.
    const qsizetype end = stat.lastIndexOf(')');
    // A space and then a non-space must follow the last ')', so "7 (a) b) S 1" yields 'S'.
    if (end < 0 || stat.size() < end + 3 || stat[end + 1] != ' ' || stat[end + 2] == ' ')
        return std::nullopt;
    return stat[end + 2];
}

std::optional<ProcessIdentity> readProcessIdentity(const QString& processFolder)
{
    const QString executable = executableOf(processFolder);
    if (executable.isEmpty())
        return std::nullopt;
    const auto status = readWhole(processFolder + QStringLiteral("/status"));
    const auto stat = readWhole(processFolder + QStringLiteral("/stat"));
    const auto environment = readWhole(processFolder + QStringLiteral("/environ"));
    // Any file that cannot be read, for example because the process has ended, leaves no identity.
    if (!status || !stat || !environment)
        return std::nullopt;
    const auto user = realUserFromStatus(*status);
    const auto state = stateFromStat(*stat);
    if (!user || !state)
        return std::nullopt;
    return ProcessIdentity{*user, displayFromEnvironment(*environment),
                           canonicalFolder(QFileInfo(executable).path()), *state != 'Z' && *state != 'X'};
}

bool isPartner(const ProcessIdentity& process, const PartnerScope& scope)
{
    return process.alive && process.user == scope.user && process.display == scope.display
           && process.programFolder == scope.programFolder;
}

bool isPartnerProcess(qint64 pid, const QStringList& programFileNames, const PartnerScope& scope,
                      const QString& processRoot)
{
    const QString processFolder = processRoot + u'/' + QString::number(pid);
    // Most processes are told apart by their program's name alone.
    const QString program = executableOf(processFolder).section(u'/', -1);
    // The name check is case-insensitive and costs only one link read before the three files are
    // read.
    if (program.isEmpty() || !programFileNames.contains(program, Qt::CaseInsensitive))
        return false;
    const auto identity = readProcessIdentity(processFolder);
    return identity && isPartner(*identity, scope);
}

bool partnerRunning(const QString& programFileName, const PartnerScope& scope, const QString& processRoot)
{
    const QStringList names = QDir(processRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        bool isNumber = false;
        // Non-numeric entries of the process root are not processes and are skipped.
        const qint64 pid = name.toLongLong(&isNumber);
        if (isNumber && isPartnerProcess(pid, {programFileName}, scope, processRoot))
            return true;
    }
    return false;
}

}  // namespace platform
