// Owns the clipboard with several targets at once, which xclip cannot offer:
//   clipowner <target>=<file> [<target>=<file> ...]
// It prints "ready" once it owns the clipboard and runs until another program takes
// the clipboard or it is ended.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    auto* data = new QMimeData;
    for (const QString& argument : application.arguments().mid(1)) {
        const QString target = argument.section(u'=', 0, 0);
        QFile file(argument.section(u'=', 1));
        if (target.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "clipowner: cannot use %s\n", qPrintable(argument));
            return 2;
        }
        data->setData(target, file.readAll());
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(data, QClipboard::Clipboard);
    QObject::connect(clipboard, &QClipboard::changed, [clipboard](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard())
            QCoreApplication::quit();
    });
    QTimer::singleShot(0, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return application.exec();
}
