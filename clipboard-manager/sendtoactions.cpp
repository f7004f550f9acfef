#include "clipboard-manager/sendtoactions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

int FilterIndexOfFormat(const QString& filter, const QString& format)
{
    const QStringList entries = filter.split(u'|');
    const QString pattern = QStringLiteral("*.") + format.toLower();
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].compare(pattern, Qt::CaseInsensitive) == 0)
            return (i + 1) / 2;
    }
    return 1;
}

QString FormatOfFilterIndex(const QString& filter, int index)
{
    const QStringList entries = filter.split(u'|');
    const int position = 2 * index - 1;
    return position >= 0 && position < entries.size() ? entries[position] : QString();
}

QString TimeStampText(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss"));
}

QString MailAddressText(const QString& name, const QString& address)
{
    if (!name.isEmpty() && !address.isEmpty())
        return name + QStringLiteral(" <") + address + u'>';
    return address;
}

QString FormatOfChosenExtension(const QString& filter, const QString& path)
{
    const QString extension = QFileInfo(path).suffix().trimmed().toLower();
    if (extension.isEmpty() || !filter.contains(QStringLiteral("*.") + extension))
        return {};
    return extension.toUpper();
}

QString QtFileDialogFilter(const QString& filter)
{
    const QStringList entries = filter.split(u'|');
    QStringList descriptions;
    for (int i = 0; i + 1 < entries.size(); i += 2)
        descriptions.append(entries[i]);
    return descriptions.join(QStringLiteral(";;"));
}

namespace {

bool IsInside(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + u'/');
}

// Copies a folder's content without following links; the skipped tree is left out.
void CopyFolder(const QString& source, const QString& target, const QString& skipped, QStringList& failed)
{
    if (!QDir().mkpath(target)) {
        failed.append(source);
        return;
    }
    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString path = entry.absoluteFilePath();
        if (entry.isSymLink() || IsInside(path, skipped))
            continue;
        const QString destination = target + u'/' + entry.fileName();
        if (entry.isDir()) {
            CopyFolder(path, destination, skipped, failed);
        } else if (entry.isFile()) {
            QFile::remove(destination);
            if (!QFile::copy(path, destination))
                failed.append(path);
        }
    }
}

}  // namespace

QStringList CopyFileListInto(const QStringList& paths, const QString& targetFolder)
{
    QStringList failed;
    const QString target = QFileInfo(targetFolder).canonicalFilePath();
    for (const QString& path : paths) {
        const QFileInfo source(path);
        if (source.isSymLink() || !source.exists())
            continue;
        const QString real = source.canonicalFilePath();
        const QString destination = target + u'/' + source.fileName();
        if (source.isFile()) {
            // The same file as source and target would be deleted before it is read.
            if (QFileInfo(destination).canonicalFilePath() == real)
                continue;
            QFile::remove(destination);
            if (!QFile::copy(real, destination))
                failed.append(path);
        } else if (source.isDir()) {
            if (real == target)
                continue;
            CopyFolder(real, destination, target, failed);
        }
    }
    return failed;
}
