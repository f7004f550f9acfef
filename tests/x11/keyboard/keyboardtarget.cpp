// A window whose focused text field receives the keystrokes of the tests. Arguments:
// a report file and the window's caption. The field's whole text is written to the
// report file (UTF-8, replaced atomically) shortly after each change, and once,
// empty, as soon as the field has the keyboard focus: its appearance means "ready".
#include <QApplication>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3)
        return 2;
    const QString reportPath = arguments[1];

    QPlainTextEdit field;
    field.setWindowTitle(arguments[2]);
    const auto report = [&] {
        QSaveFile file(reportPath);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(field.toPlainText().toUtf8());
            file.commit();
        }
    };
    // Typing changes the text once a key; one write covers a burst of them.
    QTimer pendingReport;
    pendingReport.setSingleShot(true);
    pendingReport.setInterval(5);
    QObject::connect(&pendingReport, &QTimer::timeout, report);
    QObject::connect(&field, &QPlainTextEdit::textChanged, [&] {
        if (!pendingReport.isActive())
            pendingReport.start();
    });
    bool ready = false;
    QObject::connect(&application, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
        if (!ready && now == &field) {
            ready = true;
            report();
        }
    });

    field.resize(480, 320);
    field.show();
    field.activateWindow();
    return application.exec();
}
