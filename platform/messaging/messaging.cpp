#include "platform/messaging/messaging.h"

#include "platform/messaging/messageserver.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QtEndian>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace platform {

namespace {

// A live endpoint accepts a connection at once; this only bounds a wedged one.
constexpr int probeTimeoutMs = 500;

QString windowsFolder()
{
    return messagingFolder(QStringLiteral("windows"));
}

// Class and caption go into the socket's name as short digests: captions are
// arbitrary text and socket paths are short. Both are matched without regard to case.
QString nameDigest(const QString& text)
{
    const QByteArray digest = QCryptographicHash::hash(text.toCaseFolded().toUtf8(), QCryptographicHash::Sha1);
    return QString::fromLatin1(digest.left(4).toHex());
}

// The partners' scope first, so that a search sees only the endpoints of its own
// partners; then class and caption digests, the process and a serial number, so that
// every endpoint has a name of its own and a finder can tell whose it was.
QString endpointName(const PartnerScope& scope, const QString& windowClass, const QString& caption)
{
    static std::atomic<int> serial = 0;
    return scope.key() + u'-' + nameDigest(windowClass) + u'-' + nameDigest(caption) + u'-'
           + QString::number(QCoreApplication::applicationPid()) + u'-' + QString::number(serial++);
}

// The start of the names of the endpoints a search matches; no caption matches any.
QString searchPrefix(const PartnerScope& scope, const QString& windowClass, const QString& caption)
{
    QString prefix = scope.key() + u'-' + nameDigest(windowClass) + u'-';
    if (!caption.isEmpty())
        prefix += nameDigest(caption) + u'-';
    return prefix;
}

// The process that registered an endpoint, from the name's fourth part.
qint64 endpointProcess(const QString& name)
{
    return name.section(u'-', 3, 3).toLongLong();
}

bool processEnded(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

bool acceptsConnections(const QString& socketPath)
{
    QLocalSocket probe;
    probe.connectToServer(socketPath);
    const bool live = probe.waitForConnected(probeTimeoutMs);
    probe.abort();
    return live;
}

}  // namespace

QByteArray copyDataFromText(const QString& text)
{
    QByteArray data(qsizetype(text.size() + 1) * 2, '\0');
    qToLittleEndian<char16_t>(text.utf16(), text.size(), data.data());
    return data;
}

QString textFromCopyData(const QByteArray& data)
{
    QString text;
    const qsizetype characters = data.size() / 2;
    for (qsizetype i = 0; i < characters; ++i) {
        const char16_t unit = qFromLittleEndian<char16_t>(data.constData() + 2 * i);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

MessageEndpoint::MessageEndpoint(const QString& windowClass, const QString& caption, Handler handler,
                                 QObject* parent)
    : QObject(parent), server_(new MessageServer(std::move(handler), this))
{
    const QString folder = windowsFolder();
    if (!folder.isEmpty())
        server_->listen(folder + endpointName(PartnerScope::ours(), windowClass, caption));
}

MessageEndpoint::~MessageEndpoint() = default;

bool MessageEndpoint::isListening() const
{
    return server_->isListening();
}

WindowEndpoint MessageEndpoint::address() const
{
    return {server_->isListening() ? server_->socketPath() : QString()};
}

WindowEndpoint findWindow(const QString& windowClass, const QString& caption, const PartnerScope& scope)
{
    const QString folder = windowsFolder();
    if (folder.isEmpty())
        return {};
    const QStringList names = QDir(folder).entryList({searchPrefix(scope, windowClass, caption) + u'*'},
                                                     QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        const QString path = folder + name;
        if (acceptsConnections(path))
            return {path};
        if (processEnded(endpointProcess(name)))
            QFile::remove(path);
    }
    return {};
}

std::optional<qint64> sendMessage(const WindowEndpoint& window, const WindowMessage& message, int timeoutMs)
{
    return deliverMessage(window.socketPath, message, timeoutMs).answer;
}

}  // namespace platform
