// A window that takes file drops as the browser's toolbar does, 240 x 200 at (20, 20),
// titled "Drop Target":  drop_target REPORTFILE
// For each drop it writes the actions the source offered (as a number) and the
// dropped addresses, one a line, to the report file. A drag of files that enters it
// makes the file REPORTFILE.entered.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

class DropTarget : public QWidget {
public:
    explicit DropTarget(QString reportFile) : reportFile_(std::move(reportFile)) { setAcceptDrops(true); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (!event->mimeData()->hasUrls())
            return;
        event->acceptProposedAction();
        QFile entered(reportFile_ + ".entered");
        entered.open(QIODevice::WriteOnly);
    }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override
    {
        QByteArray report = QByteArray::number(int(event->possibleActions())) + '\n';
        for (const QUrl& url : event->mimeData()->urls())
            report += url.toString().toUtf8() + '\n';
        event->acceptProposedAction();
        QFile file(reportFile_ + ".part");
        if (file.open(QIODevice::WriteOnly) && file.write(report) == report.size() && file.flush())
            file.rename(reportFile_);
    }

private:
    QString reportFile_;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    DropTarget window(application.arguments().value(1));
    window.setWindowTitle(QStringLiteral("Drop Target"));
    window.setGeometry(20, 20, 240, 200);
    window.show();
    return application.exec();
}
