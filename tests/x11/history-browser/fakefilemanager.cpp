// A file manager on the session bus that only records what it is asked to show:
// each call of ShowItems appends its URIs, one a line, to the file named by its
// first argument. Once it owns its name it writes the bus address and its own pid,
// one a line, to the file named by its second argument, so that a test can start
// the browser on the same bus and end the file manager, which ends the bus too.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QObject>
#include <QStringList>

class FileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    explicit FileManager(QString record) : record_(std::move(record)) {}

public slots:
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId);
        QFile file(record_);
        if (file.open(QIODevice::Append))
            file.write((uris.join(u'\n') + u'\n').toUtf8());
    }

private:
    QString record_;
};

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3)
        return 2;
    FileManager manager(arguments.at(1));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager, QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.FileManager1")))
        return 1;
    QFile address(arguments.at(2));
    if (!address.open(QIODevice::WriteOnly))
        return 1;
    address.write(qgetenv("DBUS_SESSION_BUS_ADDRESS") + '\n' + QByteArray::number(QCoreApplication::applicationPid()));
    address.close();
    return application.exec();
}

#include "fakefilemanager.moc"
