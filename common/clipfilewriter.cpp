// Clip files appear whole or not at all, and stay once they have appeared.
#include "common/clipfiles.h"

#include "common/vostrelcommon.h"
#include "platform/folders/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

namespace ClipFiles {

namespace {

constexpr int PartNameAttempts = 10;
constexpr int FreeNameAttempts = 100;
constexpr int PartNameLength = 12;

// Hidden and without a clip extension, so no list of clips shows a file that is
// still being written.
QString PartFileName()
{
    return u'.' + VostrelCommon::RandomString(PartNameLength, VostrelCommon::RandomAlphabet) + QStringLiteral(".part");
}

bool IsPartFileName(const QString& name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\.[a-zA-Z0-9]{%1}\\.part$").arg(PartNameLength));
    return pattern.match(name).hasMatch();
}

// The clip file that a message names: the name it would get, as far as that can be told.
QString IntendedPath(const QDir& folder, const std::function<QString()>& freeName)
{
    try {
        return folder.filePath(freeName());
    } catch (...) {
        return folder.path();
    }
}

void Discard(QFile& part)
{
    // The file goes by its name: QFile::remove would not remove a file whose
    // closing failed.
    const QString name = part.fileName();
    part.close();
    QFile::remove(name);
}

[[noreturn]] void Fail(QFile& part, const QString& path, const QString& reason)
{
    Discard(part);
    throw ClipFileError(path, reason);
}

void OpenNewPartFile(QFile& part, const QDir& folder, const std::function<QString()>& freeName)
{
    QString reason;
    for (int attempt = 0; attempt < PartNameAttempts; ++attempt) {
        part.setFileName(folder.filePath(PartFileName()));
        if (!part.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            reason = part.errorString();
            if (!QFileInfo::exists(part.fileName()))
                break;
            continue;
        }
        // A clip is its owner's alone, whatever the umask.
        part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Tells the clean-up at a program's start that this file is no remnant of a
        // writer that died. A clean-up may have taken the new file before the mark:
        // that file is gone then, or about to go, and another one is made.
        if (platform::markBeingWritten(part.handle()))
            return;
        reason = qt_error_string();
        part.close();
        QFile::remove(part.fileName());
    }
    throw ClipFileError(IntendedPath(folder, freeName), reason);
}

// The content goes onto the disk before the file gets its name: after a crash of
// the system a clip is then either whole or not there. Returns the version of the
// file written, which its new name keeps.
platform::FileVersion PutOnDisk(QFile& part, const QByteArray& content, const std::function<QString()>& path)
{
    // Written through the descriptor, so a disk that fills up on the way names
    // itself as the cause.
    if (!platform::writeToFile(part.handle(), content) || !platform::syncFileToDisk(part.handle())) {
        const QString reason = qt_error_string();
        Fail(part, path(), reason);
    }
    const std::optional<platform::FileVersion> version = platform::fileVersion(part.handle());
    if (!version) {
        const QString reason = qt_error_string();
        Fail(part, path(), reason);
    }
    return *version;
}

}  // namespace

ClipFileError::ClipFileError(const QString& path, const QString& reason)
    : std::runtime_error(platform::cannotCreateFileText(path, reason).toStdString()),
      reason_(reason)
{
}

ClipGoneError::ClipGoneError(const QString& path) : ClipFileError(path, QStringLiteral("The clip no longer exists.")) {}

ClipChangedError::ClipChangedError(const QString& path)
    : ClipFileError(path, QStringLiteral("Another program has written the clip."))
{
}

QString WriteClipFile(const QString& folder, const QByteArray& content, const std::function<QString()>& freeName,
                      platform::FileVersion* written)
{
    // An empty folder would mean the working folder, which is no place for clips.
    if (folder.isEmpty())
        throw ClipFileError(IntendedPath(QDir(), freeName), QStringLiteral("No folder for clip files."));
    const QDir dir(folder);
    QFile part;
    OpenNewPartFile(part, dir, freeName);
    const platform::FileVersion version = PutOnDisk(part, content, [&] { return IntendedPath(dir, freeName); });

    // The file stays open, and so marked as being written, until it has its name.
    for (int attempt = 0; attempt < FreeNameAttempts; ++attempt) {
        QString path;
        try {
            path = dir.filePath(freeName());
        } catch (...) {
            part.remove();
            throw;
        }
        switch (platform::moveFileWithoutReplacing(part.fileName(), path)) {
        case platform::MoveResult::Moved:
            if (!platform::syncFolderToDisk(folder)) {
                const QString reason = qt_error_string();
                part.close();
                QFile::remove(path);
                throw ClipFileError(path, reason);
            }
            part.close();
            if (written)
                *written = version;
            return path;
        case platform::MoveResult::TargetExists:
            continue;
        case platform::MoveResult::Failed: {
            const QString reason = qt_error_string();
            Fail(part, path, reason);
        }
        }
    }
    Fail(part, IntendedPath(dir, freeName), QStringLiteral("No free name for a clip file."));
}

bool MakeClipFolder(const QString& dataFolder, const QString& clipsFolder)
{
    return QDir().mkpath(dataFolder) && platform::makeOwnerOnlyFolder(dataFolder + HistoryFolder)
           && platform::makeOwnerOnlyFolder(dataFolder + clipsFolder);
}

bool MakeClipFolder(const QString& clipFolder)
{
    if (QFileInfo(clipFolder).isDir())
        return true;
    const QString folder = clipFolder.endsWith(u'/') ? clipFolder : clipFolder + u'/';
    for (const QString& kind : {TextClipsFolder, ImageClipsFolder, FileClipsFolder}) {
        if (folder.endsWith(kind))
            return MakeClipFolder(folder.chopped(kind.size()), kind);
    }
    errno = ENOENT;
    return false;
}

void RestrictHistoryToOwner(const QString& dataFolder)
{
    // A history that is a link leads where its owner put it: neither the link nor
    // what it leads to is changed.
    if (QFileInfo(dataFolder + HistoryFolder.chopped(1)).isSymLink())
        return;
    for (const QString& folder : {HistoryFolder, TextClipsFolder, ImageClipsFolder, FileClipsFolder})
        platform::restrictFolderToOwner(dataFolder + folder);
}

void RemoveStalePartFiles(const QString& folder)
{
    // An empty folder would mean the working folder.
    if (folder.isEmpty())
        return;
    // Only the candidates are listed, not the whole history.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        {QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        if (IsPartFileName(entry.fileName()))
            platform::removeUnlessBeingWritten(entry.filePath());
    }
}

platform::FileVersion ReplaceClipFile(const QString& path, const QByteArray& content,
                                      const std::optional<platform::FileVersion>& expected)
{
    const QFileInfo clip(path);
    const QString target = clip.absoluteFilePath();
    if (!clip.isFile())
        throw ClipGoneError(target);
    const QDir dir = clip.absoluteDir();
    QFile part;
    OpenNewPartFile(part, dir, [&target] { return target; });
    const platform::FileVersion version = PutOnDisk(part, content, [&target] { return target; });
    switch (platform::replaceExistingFile(part.fileName(), target, expected)) {
    case platform::ReplaceResult::Replaced:
        part.close();
        platform::syncFolderToDisk(dir.path());
        return version;
    case platform::ReplaceResult::TargetMissing:
        Discard(part);
        throw ClipGoneError(target);
    case platform::ReplaceResult::TargetChanged:
        Discard(part);
        throw ClipChangedError(target);
    case platform::ReplaceResult::Failed:
        break;
    }
    const QString reason = qt_error_string();
    Fail(part, target, reason);
}

}  // namespace ClipFiles
