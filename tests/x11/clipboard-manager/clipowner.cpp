// Owns the clipboard with several targets at once, which xclip cannot offer:
//   clipowner [--end-once-served] <target>=<file> [<target>=<file> ...]
// It prints "ready" once it owns the clipboard and runs until another program takes
// the clipboard or it is ended. With --end-once-served it ends as soon as it has
// handed over the content of one of its targets (the list of targets does not
// count), as a program closed right after a copy does.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QTimer>

#include <cstdio>

namespace {

class Content : public QMimeData {
public:
    bool endOnceServed = false;

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override
    {
        // The answer goes out with the events in hand, before the next turn of the
        // event loop ends the program.
        if (endOnceServed)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QMimeData::retrieveData(format, type);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    auto* data = new Content;
    QStringList arguments = application.arguments().mid(1);
    data->endOnceServed = arguments.removeAll(QStringLiteral("--end-once-served")) > 0;
    for (const QString& argument : std::as_const(arguments)) {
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
