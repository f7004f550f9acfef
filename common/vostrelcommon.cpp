#include "common/vostrelcommon.h"

#include "platform/app/terminating.h"
#include "platform/clock/tickcount.h"
#include "platform/codepage/codepage.h"
#include "platform/folders/folders.h"
#include "platform/processes/partners.h"
#include "platform/processes/processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <sys/stat.h>

#include <array>
#include <cmath>

namespace VostrelCommon {

void Delay(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    const quint32 deadline = platform::tickCount() + quint32(milliseconds);
    for (;;) {
        const qint32 remaining = qint32(deadline - platform::tickCount());
        if (remaining <= 0)
            return;
        if (!QCoreApplication::instance()) {
            QThread::msleep(remaining);
            return;
        }
        // The timer only wakes the wait at the deadline; any event wakes it sooner.
        // Precise, because a coarse timer may wake it up to 5% late.
        QTimer wake;
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        wake.start(remaining);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (platform::isTerminating())
            return;
    }
}

QString FileVersionText(const QString& fileName)
{
    static const QString noVersion = QStringLiteral("V. Error");
    static const QRegularExpression blanksAndControls(QStringLiteral("^[\\x00-\\x20]+|[\\x00-\\x20]+$"));
    QString path = fileName;
    if (QString(fileName).remove(blanksAndControls).isEmpty())
        path = QStringLiteral("/proc/self/exe");
    // Program files are large; the version is searched in the mapped file instead
    // of a copy of it.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return noVersion;
    const uchar* mapped = file.map(0, file.size());
    if (!mapped)
        return noVersion;
    const QByteArray content = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), file.size());
    // The key below is also stored in this very binary, not followed by a version;
    // only an occurrence that carries four 16-bit numbers counts.
    const QByteArray key = QByteArray("\x01") + "VOSTREL-FILE-VERSION:";
    static const QRegularExpression version(QStringLiteral("^(\\d{1,5})\\.(\\d{1,5})\\.(\\d{1,5})\\.(\\d{1,5})\\x01"));
    for (qsizetype at = content.indexOf(key); at >= 0; at = content.indexOf(key, at + 1)) {
        const QString candidate = QString::fromLatin1(content.mid(at + key.size(), 24));
        const QRegularExpressionMatch match = version.match(candidate);
        if (!match.hasMatch())
            continue;
        QStringList numbers;
        for (int part = 1; part <= 4; ++part) {
            const uint number = match.captured(part).toUInt();
            if (number > 0xFFFF)
                break;
            numbers.append(QString::number(number));
        }
        if (numbers.size() == 4)
            return numbers.join(u'.');
    }
    return noVersion;
}

QString IniPath(const QString& dataFolder)
{
    IniFileName = dataFolder + QStringLiteral("Vostrel.ini");
    return IniFileName;
}

QString ExeDir()
{
    return platform::programFolder();
}

QString DataDir(const QString& programFolder)
{
    if (QFileInfo::exists(programFolder + InstalledMarkerFileName))
        return platform::documentsFolder() + QStringLiteral("Vostrel/");
    return programFolder;
}

bool IsProcessRunning(const QString& exeName)
{
    return platform::partnerRunning(platform::programFileName(exeName));
}

void StartOurProgram(const QString& program, const QStringList& arguments,
                     std::function<void(const QString& why)> failed)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    const auto ended = [failed, sinceStart](int exitCode) {
        if (exitCode == 0 || sinceStart.elapsed() > StartFailureWindowMs)
            return;
        failed(exitCode > 0 ? QStringLiteral("It ended at once with exit code %1.").arg(exitCode)
                            : QStringLiteral("It ended at once without an exit code."));
    };
    QString reason;
    if (!platform::spawnDetached(program, arguments, ended, nullptr, &reason))
        failed(reason);
}

QStringList OurProgramFileNames()
{
    QStringList names;
    for (const QString& program : {QStringLiteral("Vostrel.exe"), QStringLiteral("Orbek.exe"), QStringLiteral("pelk.exe")})
        names.append(platform::programFileName(program));
    return names;
}

QString FilesClipName()
{
    return FilesClipName({Summary, TotalFileCount, TotalSize});
}

QString FilesClipName(const FileListCount& counted)
{
    return counted.summary + u'-' + QString::number(counted.fileCount) + u'-' + QString::number(counted.totalSize)
           + u'-' + RandomString(8, RandomAlphabet);
}

qint64 FileSize64(const QString& path)
{
    const QFileInfo entry(path);
    if (!entry.exists() && !entry.isSymLink())
        return -1;
    // A folder's directory entry has no size of its own.
    return entry.isDir() ? 0 : entry.size();
}

QString RandomString(int count, const QString& alphabet)
{
    QString result;
    if (alphabet.isEmpty())
        return result;
    // The generator is seeded once for the whole program: seeding it again at every
    // call from the clock would repeat names made within one clock tick.
    for (int i = 0; i < count; ++i)
        result.append(alphabet.at(QRandomGenerator::global()->bounded(int(alphabet.size()))));
    return result;
}

QString FileOpenErrorText(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason);
}

QString CannotOpenTheFileText(const QString& path)
{
    return QStringLiteral("Cannot open the file: ") + QDir::toNativeSeparators(path) + u'.';
}

namespace {

// Why the desktop's opener did not open something, after what failed to open.
QString OpenerFailureText(const QString& what, const QString& noProgram, const platform::OpenerFailure& failure)
{
    QString why;
    if (failure.noProgram)
        why = noProgram;
    else if (!failure.notStarted.isEmpty())
        why = QStringLiteral("The desktop's opener %1 could not be started: %2.").arg(failure.opener, failure.notStarted);
    else if (failure.exitCode >= 0)
        why = QStringLiteral("The desktop's opener %1 ended with exit code %2.").arg(failure.opener).arg(failure.exitCode);
    else
        why = QStringLiteral("The desktop's opener %1 did not end normally.").arg(failure.opener);
    return what + QStringLiteral("\r\n\r\n") + why;
}

}  // namespace

QString FileNotOpenedText(const QString& path, const platform::OpenerFailure& failure)
{
    return OpenerFailureText(CannotOpenTheFileText(path),
                             QStringLiteral("No program to show ") + QFileInfo(path).suffix().toUpper()
                                 + QStringLiteral(" files is set up."),
                             failure);
}

QString AddressNotOpenedText(const QString& address, const platform::OpenerFailure& failure)
{
    return OpenerFailureText(QStringLiteral("Cannot open the address: ") + address + u'.',
                             QStringLiteral("No program to open ") + QUrl(address).scheme().toUpper()
                                 + QStringLiteral(" addresses is set up."),
                             failure);
}

void ReadMatchingLines(const QString& fileName, QList<QByteArray>& lines, int maxLines, const QStringList& markers)
{
    QFile file;
    QString reason;
    if (!platform::openRegularFile(file, fileName, &reason))
        throw FileIoError::CannotOpen(fileName, reason);
    lines.clear();
    int read = 0;
    while (!file.atEnd() && read < maxLines) {
        QByteArray line;
        char byte = 0;
        while (file.getChar(&byte)) {
            if (byte == '\n')
                break;
            if (byte == '\r') {
                char next = 0;
                if (file.peek(&next, 1) == 1 && next == '\n')
                    file.getChar(&next);
                break;
            }
            line.append(byte);
        }
        ++read;
        for (const QString& marker : markers) {
            if (line.contains(marker.toLatin1())) {
                lines.append(line);
                break;
            }
        }
    }
}

namespace {

struct FolderContent {
    qint32 files = 0;
    qint64 bytes = 0;
};

// Every file below the folder, hidden ones included. The walk does not follow links
// to folders, so a link loop cannot keep it going for ever.
FolderContent folderContent(const QString& folder, const std::atomic_bool* cancelled)
{
    FolderContent content;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext() && !(cancelled && *cancelled)) {
        it.next();
        const QFileInfo file = it.fileInfo();
        ++content.files;
        content.bytes += qMax<qint64>(0, file.size());
    }
    return content;
}

struct ListTally {
    qint32 count = 0;
    qint64 total = 0;
    int files = 0;
    int folders = 0;

    void add(const QString& path, const std::atomic_bool* cancelled)
    {
        const QFileInfo entry(path);
        if (entry.isFile()) {
            ++count;
            const qint64 size = FileSize64(path);
            if (size >= 0)
                total += size;
            ++files;
        } else if (entry.isDir()) {
            const FolderContent content = folderContent(path, cancelled);
            count += content.files;
            total += content.bytes;
            ++folders;
        } else {
            addByBytes(platform::fileNameBytes(path));
        }
    }

    // A name that is not UTF-8 on the disk, which Qt cannot open; the files in such
    // a folder cannot be listed either.
    void addByBytes(const QByteArray& name)
    {
        struct stat facts {};
        if (::stat(name.constData(), &facts) != 0)
            return;
        if (S_ISREG(facts.st_mode)) {
            ++count;
            total += facts.st_size;
            ++files;
        } else if (S_ISDIR(facts.st_mode)) {
            ++folders;
        }
    }

    FileListCount result(qsizetype items) const
    {
        return {QStringLiteral("%1 Items (%2 Folders, %3 Files)").arg(items).arg(folders).arg(files), count, total};
    }
};

}  // namespace

void FileListStatistics(const QStringList& paths, qint32& count)
{
    ListTally tally;
    for (const QString& path : paths) {
        tally.add(path, nullptr);
        QCoreApplication::processEvents();
    }
    const FileListCount counted = tally.result(paths.size());
    count = counted.fileCount;
    TotalFileCount = counted.fileCount;
    SizeText = FormatSize(counted.totalSize);
    TotalSize = counted.totalSize;
    Summary = counted.summary;
}

FileListCount CountFileList(const QStringList& paths, const std::atomic_bool& cancelled)
{
    ListTally tally;
    for (const QString& path : paths) {
        if (cancelled)
            break;
        tally.add(path, &cancelled);
    }
    return tally.result(paths.size());
}

QString FormatSize(qint64 bytes)
{
    struct Row {
        quint64 below;
        int decimals;
        const char* unit;
        int shift;
    };
    // 9.995, 99.95 and 999.5 of each unit, rounded up to whole bytes: a number moves
    // to fewer decimals or the next unit before it would round up to 10.00, 100.0
    // or 1000 of a unit.
    static constexpr std::array<Row, 16> rows{{
        {1000ULL, 0, "B", 0},
        {10235ULL, 2, "KB", 10},
        {102349ULL, 1, "KB", 10},
        {1023488ULL, 0, "KB", 10},
        {10480518ULL, 2, "MB", 20},
        {104805172ULL, 1, "MB", 20},
        {1048051712ULL, 0, "MB", 20},
        {10732049531ULL, 2, "GB", 30},
        {107320495309ULL, 1, "GB", 30},
        {1073204953088ULL, 0, "GB", 30},
        {10989618719622ULL, 2, "TB", 40},
        {109896187196212ULL, 1, "TB", 40},
        {1098961871962112ULL, 0, "TB", 40},
        {11253369568892027ULL, 2, "PB", 50},
        {112533695688920269ULL, 1, "PB", 50},
        {1125336956889202688ULL, 0, "PB", 50},
    }};
    // The magnitude is unsigned, so the most negative number has one too.
    const quint64 magnitude = bytes < 0 ? 0 - quint64(bytes) : quint64(bytes);
    Row chosen{0, 2, "EB", 60};
    for (const Row& row : rows) {
        if (magnitude < row.below) {
            chosen = row;
            break;
        }
    }
    // Divided and rounded in extended precision, so that a byte count just below a
    // bound never rounds up across it on the way to a double.
    const long double scale = std::pow(10.0L, chosen.decimals);
    const double value = double(std::roundl(static_cast<long double>(bytes) / static_cast<long double>(quint64(1) << chosen.shift) * scale) / scale);
    return QLocale().toString(value, 'f', chosen.decimals) + u' ' + QLatin1String(chosen.unit);
}

}  // namespace VostrelCommon
