#include "platform/messaging/singleinstance.h"

#include "platform/folders/folders.h"
#include "platform/messaging/messageserver.h"
#include "platform/processes/partners.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A second start tells the primary with this message; wParam is its process id.
constexpr quint32 instanceStartedMessage = userMessage + 1;

// How long a second start keeps trying to reach a primary that has just started and
// does not listen yet; after that it ends all the same. Once the notice is in the
// primary's socket its answer is not needed, so a busy primary is not waited for long.
constexpr int handOverTimeoutMs = 5000;
constexpr int answerTimeoutMs = 1000;
constexpr int retryIntervalMs = 50;

// The program file's partners' scope (this user, this display, its folder) and its
// canonical path: a start on another display is an instance of its own.
QString instanceKey(const QString& programFile)
{
    const QFileInfo file(programFile);
    const QString path = file.exists() ? file.canonicalFilePath() : file.absoluteFilePath();
    const PartnerScope scope = PartnerScope::of(QFileInfo(path).path(), qEnvironmentVariable("DISPLAY"));
    const QByteArray identity = scope.key().toUtf8() + '\n' + path.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex().left(32));
}

const QString lockSuffix = QStringLiteral(".lock");

bool sameFile(int descriptor, const QByteArray& path)
{
    struct stat opened{};
    struct stat named{};
    return ::fstat(descriptor, &opened) == 0 && ::stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
           && opened.st_ino == named.st_ino;
}

enum class LockFile { Create, MustExist };

// Takes the lock of the file at the path without waiting: its descriptor, -1 when
// another process holds it (errno EWOULDBLOCK), the file is not there (and must
// exist) or there is no locking here. A holder removes its lock file before it lets
// go, so a lock taken on a file that has lost its name since it was opened is worth
// nothing: the name is opened anew.
int takeLock(const QByteArray& path, LockFile lockFile)
{
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (lockFile == LockFile::Create ? O_CREAT : 0);
    for (;;) {
        const int descriptor = ::open(path.constData(), flags, 0600);
        if (descriptor < 0)
            return -1;
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(descriptor);
            errno = error;
            return -1;
        }
        if (sameFile(descriptor, path))
            return descriptor;
        ::close(descriptor);
    }
}

// Lock files and sockets of instances that ended without removing them (a crash, a
// kill): each program copy that ever ran would otherwise leave its pair behind.
void removeAbandonedInstances(const QString& folder)
{
    const QStringList locks = QDir(folder).entryList({QStringLiteral("*") + lockSuffix}, QDir::Files | QDir::System);
    for (const QString& name : locks) {
        const QByteArray path = QFile::encodeName(folder + name);
        // Never created here: a lock whose holder has just removed it stays gone.
        const int descriptor = takeLock(path, LockFile::MustExist);
        if (descriptor < 0)
            continue;
        ::unlink(QFile::encodeName(folder + name.chopped(lockSuffix.size())).constData());
        ::unlink(path.constData());
        ::close(descriptor);
    }
}

}  // namespace

SingleInstance::SingleInstance(QObject* parent) : SingleInstance(QCoreApplication::applicationFilePath(), parent)
{
}

SingleInstance::SingleInstance(const QString& programFile, QObject* parent) : QObject(parent)
{
    // Every start of the file on this display must meet in the same place, whatever
    // else its environment holds: the user's own folder and the file's canonical
    // path. Without a private folder or a lock nobody can be told: run rather than
    // refuse.
    const QString folder = privateFolder(userTempFolder() + QStringLiteral("instances"));
    if (folder.isEmpty())
        return;
    const QString key = instanceKey(programFile);
    lockPath_ = QFile::encodeName(folder + key + lockSuffix);

    const QString socketPath = folder + key;
    const WindowMessage notice{instanceStartedMessage, QCoreApplication::applicationPid(), 0, {}};
    const QDeadlineTimer deadline(handOverTimeoutMs);
    for (;;) {
        lockFile_ = takeLock(lockPath_, LockFile::Create);
        if (lockFile_ >= 0) {
            becomePrimary(socketPath);
            removeAbandonedInstances(folder);
            return;
        }
        if (errno != EWOULDBLOCK)
            return;  // no locking here: run as if alone
        // The primary may hold the lock and not listen yet, or be on its way out and
        // no longer listen: try again, and take over when its lock comes free.
        const int attemptMs = int(qBound(qint64(0), deadline.remainingTime(), qint64(answerTimeoutMs)));
        if (deliverMessage(socketPath, notice, attemptMs).sent || deadline.hasExpired()) {
            primary_ = false;
            return;
        }
        QThread::msleep(retryIntervalMs);
    }
}

SingleInstance::~SingleInstance()
{
    delete server_;
    if (lockFile_ >= 0) {
        // Removed while still held, so that no later start takes a lock on it.
        ::unlink(lockPath_.constData());
        ::close(lockFile_);
    }
}

void SingleInstance::becomePrimary(const QString& socketPath)
{
    server_ = new MessageServer(
        [this](const WindowMessage& message) {
            if (message.message == instanceStartedMessage)
                emit instanceCreated(message.wParam);
            return qint64(0);
        },
        this);
    server_->listen(socketPath);
}

}  // namespace platform
