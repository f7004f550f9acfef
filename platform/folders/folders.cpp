#include "platform/folders/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <string_view>
#include <new>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString withSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Creates the folder (mode 0700) when missing and checks that it is a real folder
// owned by us that nobody else may enter.
bool ensurePrivateFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info{};
    if (::lstat(path.constData(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    if ((info.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

}  // namespace

QString programFolder()
{
    if (QCoreApplication::instance())
        return withSlash(QCoreApplication::applicationDirPath());
    return withSlash(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2));
}

QString documentsFolder()
{
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString privateFolder(const QString& path)
{
    return ensurePrivateFolder(path) ? withSlash(path) : QString();
}

QString userTempFolder()
{
    return privateFolder(QStringLiteral("/tmp/vostrel-%1").arg(::getuid()));
}

QString privateTempFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || !QFileInfo(runtime).isDir())
        return userTempFolder();
    return privateFolder(withSlash(runtime) + QStringLiteral("vostrel"));
}

int unreachableFileNames(const QString& folder, const QStringList& suffixes)
{
    DIR* const entries = ::opendir(QFile::encodeName(folder).constData());
    if (!entries)
        return 0;
    int unreachable = 0;
    while (const dirent* entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        const QString decoded = QFile::decodeName(name);
        if (name.startsWith('.') || QFile::encodeName(decoded) == name)
            continue;
        if (std::any_of(suffixes.cbegin(), suffixes.cend(),
                        [&decoded](const QString& suffix) { return decoded.endsWith(suffix, Qt::CaseInsensitive); }))
            ++unreachable;
    }
    ::closedir(entries);
    return unreachable;
}

bool makeOwnerOnlyFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) == 0) {
        // The umask may have taken rights from the owner as well.
        ::chmod(name.constData(), 0700);
    } else if (errno != EEXIST) {
        return false;
    }
    return QFileInfo(path).isDir();
}

void restrictFolderToOwner(const QString& path)
{
    // A link is not followed: whatever it leads to is no folder the programs made. A
    // path that ends with a slash would make the system follow it all the same.
    QString folder = path;
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return;
    struct stat info{};
    if (::fstat(descriptor, &info) == 0 && info.st_uid == ::getuid() && (info.st_mode & 077) != 0)
        ::fchmod(descriptor, info.st_mode & 07700);
    ::close(descriptor);
}

namespace {

constexpr char RunFolderPrefix[] = "run-";

// Removes the files of a folder (links are removed, never followed) and the folder,
// when nothing else is in it.
void removeFolderFiles(int folder, const QByteArray& path)
{
    const int listing = ::dup(folder);
    DIR* const entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!entries) {
        if (listing >= 0)
            ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..")
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);
    ::rmdir(path.constData());
}

// Takes the mark of a run's folder: the run that held it has ended. -1 while a live
// run holds it.
int takeRunMark(const QByteArray& path)
{
    const int folder = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return -1;
    if (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
        ::close(folder);
        return -1;
    }
    return folder;
}

}  // namespace

RunFolder::RunFolder(const QString& parent)
{
    const QString folder = privateFolder(parent);
    if (folder.isEmpty())
        return;
    for (const QFileInfo& left : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QByteArray path = QFile::encodeName(left.filePath());
        if (left.isDir() && !left.isSymLink() && left.fileName().startsWith(QLatin1String(RunFolderPrefix))) {
            const int ended = takeRunMark(path);
            if (ended >= 0) {
                removeFolderFiles(ended, path);
                ::close(ended);
            }
        } else if (!left.isDir() || left.isSymLink()) {
            removeUnlessBeingWritten(left.filePath());
        }
    }
    QByteArray made = QFile::encodeName(folder) + RunFolderPrefix + "XXXXXX";
    if (!::mkdtemp(made.data()))
        return;
    mark_ = takeRunMark(made);
    if (mark_ < 0) {
        ::rmdir(made.constData());
        return;
    }
    path_ = QFile::decodeName(made) + u'/';
}

RunFolder::~RunFolder()
{
    if (mark_ < 0)
        return;
    removeFolderFiles(mark_, QFile::encodeName(path_.chopped(1)));
    ::close(mark_);
}

MoveResult moveFileWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return MoveResult::Moved;
    if (errno == EEXIST)
        return MoveResult::TargetExists;
    if (errno != EINVAL && errno != ENOSYS)
        return MoveResult::Failed;
    // A file system whose rename cannot refuse to replace: a hard link fails when the
    // name is taken, and the old name is dropped afterwards.
    if (::link(source.constData(), target.constData()) != 0)
        return errno == EEXIST ? MoveResult::TargetExists : MoveResult::Failed;
    ::unlink(source.constData());
    return MoveResult::Moved;
}

bool syncFileToDisk(int descriptor)
{
    return ::fsync(descriptor) == 0;
}

bool syncFolderToDisk(const QString& folder)
{
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return synced;
}

bool openRegularFile(QFile& file, const QString& path, QString* reason)
{
    static const QString noRegularFile = QStringLiteral("Not a regular file.");
    const auto refuse = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    const QByteArray name = QFile::encodeName(path);
    struct stat info{};
    // Looked at before it is opened: opening a device may already do something.
    if (::stat(name.constData(), &info) != 0)
        return refuse(qt_error_string(errno));
    if (!S_ISREG(info.st_mode))
        return refuse(noRegularFile);
    // Another file may have taken the name since: a FIFO must not make the opening wait.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return refuse(qt_error_string(errno));
    QString why;
    if (::fstat(descriptor, &info) != 0)
        why = qt_error_string(errno);
    else if (!S_ISREG(info.st_mode))
        why = noRegularFile;
    else if (file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    else
        why = file.errorString();
    ::close(descriptor);
    return refuse(why);
}

std::optional<QByteArray> readRegularFile(const QString& path, QString* reason)
{
    std::optional<FileStart> read = readRegularFileStart(path, std::numeric_limits<qint64>::max(), reason);
    if (!read)
        return std::nullopt;
    return std::move(read->bytes);
}

std::optional<FileStart> readRegularFileStart(const QString& path, qint64 maxBytes, QString* reason)
{
    // A sparse file may claim gigabytes it does not hold on the disk: what is set
    // aside grows with what was read.
    constexpr qint64 pieceBytes = 16 * 1024 * 1024;
    QFile file;
    if (!openRegularFile(file, path, reason))
        return std::nullopt;
    const qint64 size = file.size();
    FileStart start;
    const qint64 wanted = std::min(size, maxBytes);
    start.wholeFile = wanted == size;
    try {
        while (start.bytes.size() < wanted) {
            const qint64 piece = std::min(pieceBytes, wanted - start.bytes.size());
            const qsizetype before = start.bytes.size();
            start.bytes.resize(before + qsizetype(piece));
            const qint64 read = file.read(start.bytes.data() + before, piece);
            if (read < 0) {
                if (reason)
                    *reason = file.errorString();
                return std::nullopt;
            }
            start.bytes.resize(before + qsizetype(read));
            if (read == 0)
                break;  // it shrank since it was opened
        }
    } catch (const std::bad_alloc&) {
        if (reason)
            *reason = qt_error_string(ENOMEM);
        return std::nullopt;
    }
    return start;
}

bool writeToFile(int descriptor, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(descriptor, bytes.constData() + written, size_t(bytes.size() - written));
        if (result < 0 && errno == EINTR)
            continue;
        if (result < 0)
            return false;
        if (result == 0) {
            errno = EIO;
            return false;
        }
        written += result;
    }
    return true;
}

bool markBeingWritten(int descriptor)
{
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0)
        return false;
    struct stat info{};
    if (::fstat(descriptor, &info) != 0)
        return false;
    if (info.st_nlink == 0) {
        errno = ENOENT;
        return false;
    }
    return true;
}

bool removeUnlessBeingWritten(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat info{};
    // Held while the file is removed, so that nobody takes the mark in between.
    const bool removed = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && markBeingWritten(descriptor)
                         && ::unlink(name.constData()) == 0;
    ::close(descriptor);
    return removed;
}

bool writeWholeFile(const QString& path, const QByteArray& content, bool ownerOnly, QString* reason)
{
    QSaveFile file(path);
    const auto failed = [&file, reason] {
        if (reason)
            *reason = file.errorString();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    if (ownerOnly)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // What the file buffers reaches the disk only when it is committed, and a failure
    // there would still put the part written in the old file's place: it is flushed
    // first, and a failure throws the new file away.
    if (file.write(content) != content.size() || !file.flush()) {
        failed();
        file.cancelWriting();
        return false;
    }
    return file.commit() || failed();
}

QString cannotCreateFileText(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason);
}

namespace {

FileVersion versionOf(const struct stat& info)
{
    return FileVersion{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
                       qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

}  // namespace

std::optional<FileVersion> fileVersion(const QString& path)
{
    struct stat info{};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return versionOf(info);
}

std::optional<FileVersion> fileVersion(int descriptor)
{
    struct stat info{};
    if (::fstat(descriptor, &info) != 0)
        return std::nullopt;
    return versionOf(info);
}

ReplaceResult replaceExistingFile(const QString& from, const QString& to, const std::optional<FileVersion>& expected)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (expected) {
        const std::optional<FileVersion> present = fileVersion(to);
        if (!present)
            return errno == ENOENT ? ReplaceResult::TargetMissing : ReplaceResult::Failed;
        if (*present != *expected)
            return ReplaceResult::TargetChanged;
    }
    // Exchanging the two names needs both to exist, so a deleted target stays deleted;
    // the old content then sits under the source name and goes.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0) {
        // Another program's write between the look above and the exchange: its file
        // takes its name back at once.
        if (expected && fileVersion(from) != expected) {
            if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) != 0)
                ::rename(source.constData(), target.constData());
            return ReplaceResult::TargetChanged;
        }
        ::unlink(source.constData());
        return ReplaceResult::Replaced;
    }
    if (errno == ENOENT)
        return ::access(source.constData(), F_OK) == 0 ? ReplaceResult::TargetMissing : ReplaceResult::Failed;
    if (errno != EINVAL && errno != ENOSYS)
        return ReplaceResult::Failed;
    // A file system that cannot exchange: the window between the test and the rename
    // is as short as it can be made there.
    if (::access(target.constData(), F_OK) != 0)
        return ReplaceResult::TargetMissing;
    if (expected && fileVersion(to) != expected)
        return ReplaceResult::TargetChanged;
    return ::rename(source.constData(), target.constData()) == 0 ? ReplaceResult::Replaced : ReplaceResult::Failed;
}

}  // namespace platform
