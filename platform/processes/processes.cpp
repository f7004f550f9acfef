#include "platform/processes/processes.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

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

QString shortName(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll()).trimmed();
}

}  // namespace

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

bool startDetached(const QString& program, const QStringList& arguments, qint64* pid)
{
    return QProcess::startDetached(program, arguments, QString(), pid);
}

bool openWithDesktop(const QString& fileOrAddress)
{
    const QUrl url = QFileInfo::exists(fileOrAddress) ? QUrl::fromLocalFile(fileOrAddress)
                                                      : QUrl(fileOrAddress);
    return QDesktopServices::openUrl(url);
}

void openFileWithDesktop(const QString& file, const std::function<void()>& failed)
{
    // xdg-open may run the program it finds in its own place, for as long as that
    // program runs: it is not waited for, and what it writes goes where ours goes.
    auto* opener = new QProcess;
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    opener->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::finished, opener, [opener, failed](int exitCode, QProcess::ExitStatus status) {
        opener->deleteLater();
        if (status == QProcess::NormalExit && exitCode != 0)
            failed();
    });
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        opener->deleteLater();
        failed();
    });
    opener->start(QStringLiteral("xdg-open"), {QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)});
}

}  // namespace platform
