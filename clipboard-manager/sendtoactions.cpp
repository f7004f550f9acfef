/*
 * Helpers for the send-to actions: they read filters written as alternating description and
 * pattern entries separated by "|", build file names, time stamps, mail address text and error
 * text, and copy a file list into a folder. CopyFileListInto drives the copy: it resolves the
 * target once, copies links as links, files over any old ones, and folders through CopyFolder,
 * which recurses and leaves the target tree out. Paths that fail are collected and returned rather
 * than stopping the copy.
 */
#include "clipboard-manager/sendtoactions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <unistd.h>

int FilterIndexOfFormat(const QString& filter, const QString& format)
{
    // Patterns sit at odd positions, so position i maps to index (i + 1) / 2: in "Text|*.txt|Rich
    // Text|*.rtf", RTF matches position 3 and gives 2. An unlisted format falls back to 1.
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
    // The inverse: index 2 gives position 3 and so "*.rtf"; 0 or an index past the end gives an
    // empty string.
    const int position = 2 * index - 1;
    return position >= 0 && position < entries.size() ? entries[position] : QString();
}

QString TimeStampText(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss"));
}

QString MailAddressText(const QString& name, const QString& address)
{
    // A name with no address gives an empty string.
    if (!name.isEmpty() && !address.isEmpty())
        return name + QStringLiteral(" <") + address + u'>';
    return address;
}

QString FormatOfChosenExtension(const QString& filter, const QString& path)
{
    const QString extension = QFileInfo(path).suffix().trimmed().toLower();
    // The suffix is lowered before the look-up, so "notes.RTF" gives RTF.
    if (extension.isEmpty() || !filter.contains(QStringLiteral("*.") + extension))
        return {};
    return extension.toUpper();
}

QString QtFileDialogFilter(const QString& filter)
{
    const QStringList entries = filter.split(u'|');
    QStringList descriptions;
    // A last description with no pattern after it is dropped.
    for (int i = 0; i + 1 < entries.size(); i += 2)
        descriptions.append(entries[i]);
    return descriptions.join(QStringLiteral(";;"));
}

QString ProposedSaveName(const QString& filter, const QString& name, const QString& format)
{
    const QString pattern = FormatOfFilterIndex(filter, FilterIndexOfFormat(filter, format));
    // Only a listed format gets its extension: TXT with the pattern "*.txt" turns "Vostrel" into
    // "Vostrel.txt", while an unlisted or empty format leaves the name bare.
    if (format.isEmpty() || pattern.compare(QStringLiteral("*.") + format, Qt::CaseInsensitive) != 0)
        return name;
    return name + pattern.mid(1);
}

QString ExpandHomeFolder(const QString& folder, const QString& home)
{
    // Only ~ alone or ~/ is expanded: "~/clips" with home "/home/u" gives "/home/u/clips", while
    // "~other" stays as it is.
    if (folder == QLatin1String("~") || folder.startsWith(QLatin1String("~/")))
        return home + folder.mid(1);
    return folder;
}

QString CopyFailureMessage(const QStringList& failed)
{
    if (failed.size() == 1)
        return QStringLiteral("Cannot copy ") + failed.first() + u'.';
    // A message box no higher than the screen.
    constexpr qsizetype listed = 10;
    // Thirteen failures list the first ten and end with "... and 3 more."
    QString text = QStringLiteral("Cannot copy these %1 files and folders:").arg(failed.size());
    for (qsizetype i = 0; i < std::min(listed, failed.size()); ++i)
        text += u'\n' + failed[i];
    if (failed.size() > listed)
        text += QStringLiteral("\n... and %1 more.").arg(failed.size() - listed);
    return text;
}

namespace {

// A link made at the destination with the same text as the source link, so a
// relative link stays relative; what held the destination's name goes first.
bool CopyLink(const QString& link, const QString& destination)
{
    const QByteArray source = QFile::encodeName(link);
    QByteArray target(256, Qt::Uninitialized);
    for (;;) {
        // readlink adds no terminator and cuts the text to the buffer, so a result that fills the
        // buffer may be cut; the buffer then doubles, 256 to 512 and on, until the text fits.
        const ssize_t length = ::readlink(source.constData(), target.data(), size_t(target.size()));
        if (length < 0)
            return false;
        if (length < target.size()) {
            target.truncate(length);
            break;
        }
        target.resize(target.size() * 2);
    }
    // symlink fails on a name that already exists, hence the removal.
    QFile::remove(destination);
    return ::symlink(target.constData(), QFile::encodeName(destination).constData()) == 0;
}

bool IsInside(const QString& path, const QString& folder)
{
    // The slash keeps "/a/bc" from counting as inside "/a/b".
    return path == folder || path.startsWith(folder + u'/');
}

// Copies a folder's content without following links; the skipped tree is left out.
void CopyFolder(const QString& source, const QString& target, const QString& skipped, QStringList& failed)
{
    // A folder that cannot be made is reported once and its content skipped.
    if (!QDir().mkpath(target)) {
        failed.append(source);
        return;
    }
    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString path = entry.absoluteFilePath();
        if (IsInside(path, skipped))
            continue;
        const QString destination = target + u'/' + entry.fileName();
        // Links are tested first because isDir and isFile follow them; entries that are no link,
        // folder or file are passed over.
        if (entry.isSymLink()) {
            if (!CopyLink(path, destination))
                failed.append(path);
        } else if (entry.isDir()) {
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
    // Canonical, so it compares with the canonical source paths below.
    const QString target = QFileInfo(targetFolder).canonicalFilePath();
    for (const QString& path : paths) {
        const QFileInfo source(path);
        const QString destination = target + u'/' + source.fileName();
        if (source.isSymLink()) {
            // A link listed from the target folder itself is its own copy.
            if (QFileInfo(source.absolutePath()).canonicalFilePath() != target && !CopyLink(path, destination))
                failed.append(path);
            continue;
        }
        // Checked after links, so a dangling link is still copied; a missing plain path is skipped
        // without a failure.
        if (!source.exists())
            continue;
        const QString real = source.canonicalFilePath();
        if (source.isFile()) {
            // The same file as source and target would be deleted before it is read.
            if (QFileInfo(destination).canonicalFilePath() == real)
                continue;
            QFile::remove(destination);
            // The copy reads the resolved path.
            if (!QFile::copy(real, destination))
                failed.append(path);
        } else if (source.isDir()) {
            // The target folder itself listed as a source is skipped, and it is passed as the
            // skipped tree so a source folder that contains it does not copy into its own copy.
            if (real == target)
                continue;
            CopyFolder(real, destination, target, failed);
        }
    }
    return failed;
}
