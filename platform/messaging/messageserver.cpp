#include "platform/messaging/messageserver.h"

#include "platform/folders/folders.h"
#include "platform/messaging/messageframe.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QTimer>

namespace platform {

namespace {

// A sender has this long to hand over its whole message; a connection that stalls
// half-way is dropped instead of being kept for ever.
constexpr int receiveTimeoutMs = 5000;

int remainingMs(const QDeadlineTimer& deadline)
{
    return int(qMax<qint64>(0, deadline.remainingTime()));
}

}  // namespace

// One sender's connection: collects its frame, hands the message to the server and
// carries the answer back.
class IncomingMessage : public QObject {
public:
    IncomingMessage(QLocalSocket* socket, MessageServer* server) : QObject(server), socket_(socket)
    {
        socket_->setParent(this);
        connect(socket_, &QLocalSocket::readyRead, this, [this, server] { receive(server); });
        connect(socket_, &QLocalSocket::disconnected, this, &QObject::deleteLater);
        deadline_.setSingleShot(true);
        connect(&deadline_, &QTimer::timeout, this, &IncomingMessage::drop);
        deadline_.start(receiveTimeoutMs);
        receive(server);
    }

    void reply(qint64 answer)
    {
        socket_->write(messageframe::encodeAnswer(answer));
        socket_->disconnectFromServer();  // after the answer has gone out
    }

private:
    void receive(MessageServer* server)
    {
        received_ += socket_->readAll();
        WindowMessage message;
        switch (messageframe::decode(received_, message)) {
        case messageframe::Decoded::Incomplete:
            return;
        case messageframe::Decoded::Malformed:
            drop();
            return;
        case messageframe::Decoded::Complete:
            deadline_.stop();
            disconnect(socket_, &QLocalSocket::readyRead, this, nullptr);
            received_.clear();
            // A message that arrived whole is handled even when its sender stops
            // waiting; only the answer then has nowhere to go.
            QMetaObject::invokeMethod(
                server, [server, connection = QPointer(this), message] { server->answer(connection, message); },
                Qt::QueuedConnection);
            return;
        }
    }

    void drop()
    {
        socket_->abort();
        deleteLater();
    }

    QLocalSocket* socket_;
    QByteArray received_;
    QTimer deadline_;
};

QString messagingFolder(const QString& purpose)
{
    const QString base = privateTempFolder();
    return base.isEmpty() ? QString() : privateFolder(base + purpose);
}

MessageServer::MessageServer(Handler handler, QObject* parent) : QObject(parent), handler_(std::move(handler))
{
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &MessageServer::acceptConnections);
}

bool MessageServer::listen(const QString& socketPath)
{
    QLocalServer::removeServer(socketPath);
    return server_.listen(socketPath);
}

void MessageServer::acceptConnections()
{
    while (QLocalSocket* socket = server_.nextPendingConnection())
        new IncomingMessage(socket, this);
}

void MessageServer::answer(const QPointer<IncomingMessage>& connection, const WindowMessage& message)
{
    // The handler may close the window, and with it this server, before it returns.
    const QPointer<MessageServer> alive(this);
    const Handler handler = handler_;
    const qint64 result = handler(message);
    if (alive && connection)
        connection->reply(result);
}

Delivery deliverMessage(const QString& socketPath, const WindowMessage& message, int timeoutMs)
{
    Delivery delivery;
    const QByteArray frame = messageframe::encode(message);
    if (socketPath.isEmpty() || frame.isEmpty())
        return delivery;
    const QDeadlineTimer deadline(qMax(0, timeoutMs));
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(remainingMs(deadline)))
        return delivery;
    socket.write(frame);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(remainingMs(deadline)))
            return delivery;
    delivery.sent = true;
    while (socket.bytesAvailable() < messageframe::answerSize)
        if (!socket.waitForReadyRead(remainingMs(deadline)))
            return delivery;
    delivery.answer = messageframe::decodeAnswer(socket.read(messageframe::answerSize));
    return delivery;
}

}  // namespace platform
