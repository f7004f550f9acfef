// A second process for the messaging tests, reporting on its standard output.
//   messaging_peer endpoint CLASS CAPTION
//       registers a window endpoint and reports "listening"; then reports each
//       message as "message NUMBER WPARAM LPARAM HEXDATA" and answers wParam + lParam
//   messaging_peer instance
//       claims the single instance of its own program file and reports "primary" or
//       "secondary"; a primary then reports each "started PID" and runs until ended
#include "platform/messaging/messaging.h"
#include "platform/messaging/singleinstance.h"
#include "tests/unit/messaging/messagingpeer.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

namespace {

void report(const QString& line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const QString mode = arguments.value(1);

    if (mode == u"endpoint" && arguments.size() == 4) {
        platform::MessageEndpoint endpoint(arguments[2], arguments[3], [](const platform::WindowMessage& message) {
            if (message.message == slowMessage)
                QThread::msleep(message.wParam);
            report(QStringLiteral("message %1 %2 %3 %4")
                       .arg(message.message)
                       .arg(message.wParam)
                       .arg(message.lParam)
                       .arg(QString::fromLatin1(message.data.toHex())));
            return message.wParam + message.lParam;
        });
        if (!endpoint.isListening())
            return 2;
        report(QStringLiteral("listening"));
        return application.exec();
    }

    if (mode == u"instance") {
        platform::SingleInstance instance;
        if (!instance.isPrimary()) {
            report(QStringLiteral("secondary"));
            return 0;
        }
        QObject::connect(&instance, &platform::SingleInstance::instanceCreated,
                         [](qint64 pid) { report(QStringLiteral("started %1").arg(pid)); });
        report(QStringLiteral("primary"));
        return application.exec();
    }
    return 1;
}
