#pragma once

#include "platform/messaging/messaging.h"

#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

// The socket mechanism under window endpoints and single instances.
namespace platform {

class IncomingMessage;

// A folder of the user's private temporary folder for the sockets of one purpose,
// created private on first use; empty when it cannot be had.
QString messagingFolder(const QString& purpose);

// Takes messages on one socket and hands each to the handler on the thread the
// server lives in, from the event loop (never from inside the socket's own
// notification), so a handler may run nested event loops or end the server.
class MessageServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<qint64(const WindowMessage&)>;

    explicit MessageServer(Handler handler, QObject* parent = nullptr);

    // Listens at the path, replacing what a dead program may have left there.
    bool listen(const QString& socketPath);
    bool isListening() const { return server_.isListening(); }
    QString socketPath() const { return server_.fullServerName(); }

private:
    friend class IncomingMessage;

    void acceptConnections();
    void answer(const QPointer<IncomingMessage>& connection, const WindowMessage& message);

    Handler handler_;
    QLocalServer server_;
};

struct Delivery {
    bool sent = false;              // the whole message reached the receiver's socket
    std::optional<qint64> answer;   // its answer, when it came in time
};

// Connects, sends the message and waits for the answer, all within the time-out.
Delivery deliverMessage(const QString& socketPath, const WindowMessage& message, int timeoutMs);

}  // namespace platform
