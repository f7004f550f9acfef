// A window whose event loop stops when asked: each line "stall N" on its standard
// input keeps the main thread asleep for N milliseconds. The responsiveness probe
// is tested against it.
#include <QApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QWidget>

#include <unistd.h>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Stalling window"));
    window.resize(200, 100);
    window.show();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            application.quit();
            return;
        }
        pending.append(buffer, count);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray line = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (line.startsWith("stall "))
                QThread::msleep(line.mid(6).toULong());
        }
    });
    return application.exec();
}
