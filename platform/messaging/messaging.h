#pragma once

#include "platform/processes/partners.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

class MessageServer;

// Window messages between our programs keep the system's message numbers.
inline constexpr quint32 copyDataMessage = 0x004A;  // a text or other data handed over
inline constexpr quint32 userMessage = 0x0400;      // first number free for a program's own messages

// The largest message an endpoint accepts, header and data together; larger ones are
// refused unread.
inline constexpr qsizetype maximumMessageSize = 1024 * 1024;

struct WindowMessage {
    quint32 message = 0;
    qint64 wParam = 0;
    qint64 lParam = 0;
    QByteArray data;  // the copy-data bytes; empty for other messages
};

// Copy data that carries a text: its UTF-16 code units followed by a terminating zero.
QByteArray copyDataFromText(const QString& text);

// The text of copy data: read up to the first zero character and never beyond the
// bytes received (an odd last byte is no character).
QString textFromCopyData(const QByteArray& data);

// Where a window of one of our programs takes its messages; a null one stands for
// "no such window".
struct WindowEndpoint {
    QString socketPath;

    bool isNull() const { return socketPath.isEmpty(); }
};

// The receiving side of a top-level window: registered under the window's class and
// caption, for the running program's partners only, while the object lives.
// Messages are handed to the handler on the thread this object lives in (the main
// thread in our programs), one at a time from the event loop; the handler's result
// is the answer.
//
// A window cannot answer a message sent from its own thread: the sender blocks that
// thread until its time-out.
class MessageEndpoint : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<qint64(const WindowMessage&)>;

    MessageEndpoint(const QString& windowClass, const QString& caption, Handler handler,
                    QObject* parent = nullptr);
    ~MessageEndpoint() override;

    // False when the endpoint could not be registered (no private folder, no socket):
    // the window then simply cannot be found.
    bool isListening() const;
    WindowEndpoint address() const;

private:
    MessageServer* server_;
};

// A live window of that class and caption (both compared without regard to case) of
// a program of the scope, by default of the running program's partners; an empty
// caption matches any caption. Endpoints left behind by ended programs are skipped
// and cleared away.
WindowEndpoint findWindow(const QString& windowClass, const QString& caption = {},
                          const PartnerScope& scope = PartnerScope::ours());

// Sends the message and waits for its answer; nothing when the window is gone, the
// message is refused (too large) or the answer does not come within the time-out.
std::optional<qint64> sendMessage(const WindowEndpoint& window, const WindowMessage& message, int timeoutMs);

}  // namespace platform
