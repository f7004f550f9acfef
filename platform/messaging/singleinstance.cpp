#include "platform/messaging/singleinstance.h"

#include "platform/messaging/messageserver.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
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

QString instanceKey(const QString& programFile)
{
    const QFileInfo file(programFile);
    const QString path = file.exists() ? file.canonicalFilePath() : file.absoluteFilePath();
    return QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(32));
}

}  // namespace

SingleInstance::SingleInstance(QObject* parent) : SingleInstance(QCoreApplication::applicationFilePath(), parent)
{
}

SingleInstance::SingleInstance(const QString& programFile, QObject* parent) : QObject(parent)
{
    // Without a private folder or a lock nobody can be told: run rather than refuse.
    const QString folder = messagingFolder(QStringLiteral("instances"));
    if (folder.isEmpty())
        return;
    const QString key = instanceKey(programFile);
    lockFile_ = ::open(QFile::encodeName(folder + key + QStringLiteral(".lock")).constData(),
                       O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFile_ < 0)
        return;

    const QString socketPath = folder + key;
    const WindowMessage notice{instanceStartedMessage, QCoreApplication::applicationPid(), 0, {}};
    const QDeadlineTimer deadline(handOverTimeoutMs);
    for (;;) {
        if (::flock(lockFile_, LOCK_EX | LOCK_NB) == 0) {
            becomePrimary(socketPath);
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
    if (lockFile_ >= 0)
        ::close(lockFile_);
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
