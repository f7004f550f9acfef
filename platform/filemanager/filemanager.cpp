/*
 * Asks the session bus file manager to show the given paths selected, and opens the folder through
 * openWithDesktop instead when the bus is not connected or the asynchronous call ends in an error.
 * The watcher is parented to the application, so it outlives this function until its finished
 * handler deletes it.
 */
#include "platform/filemanager/filemanager.h"

#include "platform/processes/processes.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QUrl>

namespace platform {

namespace {

const QString FileManagerService = QStringLiteral("org.freedesktop.FileManager1");
const QString FileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");
// A file manager that the bus has to start first may take a while to answer.
constexpr int answerTimeoutMs = 10000;

}  // namespace

void showItemsInFileManager(const QString& folder, const QStringList& paths)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openWithDesktop(folder);
        return;
    }
    QStringList uris;
    for (const QString& path : paths)
        uris.append(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    QDBusMessage call = QDBusMessage::createMethodCall(FileManagerService, FileManagerPath, FileManagerService,
                                                       QStringLiteral("ShowItems"));
    // ShowItems takes the item URIs and a startup id, sent empty here.
    call << uris << QString();
    auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(call, answerTimeoutMs), qApp);
    QObject::connect(answer, &QDBusPendingCallWatcher::finished, answer, [folder](QDBusPendingCallWatcher* finished) {
        if (finished->isError())
            openWithDesktop(folder);
        finished->deleteLater();
    });
}

}  // namespace platform
