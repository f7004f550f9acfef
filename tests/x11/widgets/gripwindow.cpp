// A borderless window with a size grip, 200 x 100 at (100, 100), titled "Grip Test
// Window":  grip_window REPORTFILE [rtl]
// It adds a line "pressed" to the report file for each mouse press that reaches the
// window itself; with "rtl" it is laid out right to left.
#include "widgets/sizegripthemed.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>

namespace {

class GripWindow : public QWidget {
public:
    explicit GripWindow(QString reportFile) : reportFile_(std::move(reportFile)) {}

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        QFile report(reportFile_);
        if (report.open(QIODevice::Append))
            report.write("pressed\n");
    }

private:
    QString reportFile_;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    GripWindow window(application.arguments().value(1));
    if (application.arguments().value(2) == u"rtl")
        window.setLayoutDirection(Qt::RightToLeft);
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("Grip Test Window"));
    window.setMinimumSize(50, 30);
    window.setGeometry(100, 100, 200, 100);
    new TSizeGripThemed(&window);
    window.show();
    return application.exec();
}
