#include "platform/app/terminationsignals.h"

#include "platform/app/terminating.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

int signalPipe[2] = {-1, -1};

// Only writes one byte: the rest happens in the event loop.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// How soon the window is asked again while a question is still winding down or the
// window refused to close.
constexpr int retryMs = 20;

// Ends every open question the way its close button would: menus are closed and
// dialogs rejected, so that the event loops they run return.
void closeOpenQuestions()
{
    // A menu may hold a submenu open; each close leaves its parent active.
    for (int menus = 0; menus < 16 && QApplication::activePopupWidget(); ++menus)
        QApplication::activePopupWidget()->close();
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
            dialog->reject();
    }
}

// Whether the program still runs inside a question: an event loop above the main
// one, or a modal window or menu that has not gone yet.
bool insideAQuestion()
{
    return QThread::currentThread()->loopLevel() > 1 || QApplication::activeModalWidget()
           || QApplication::activePopupWidget();
}

void closeWhenFree(const QPointer<QWidget>& target)
{
    if (!target)
        return;
    closeOpenQuestions();
    // Closed from inside a question, the window would take the request for a repeat
    // of the close that asked it and do nothing.
    if (insideAQuestion() || !target->close())
        QTimer::singleShot(retryMs, target, [target] { closeWhenFree(target); });
}

}  // namespace

void closeOnTermination(QWidget* window)
{
    QPointer<QWidget> target(window);
    const auto closeWindow = [target] {
        setTerminating(true);
        closeWhenFree(target);
    };

    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0) {
        ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
        struct sigaction action{};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP})
            ::sigaction(signalNumber, &action, nullptr);
    }
    if (signalPipe[0] >= 0) {
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, window);
        QObject::connect(notifier, &QSocketNotifier::activated, window, [closeWindow] {
            char byte = 0;
            [[maybe_unused]] const auto read = ::read(signalPipe[0], &byte, 1);
            closeWindow();
        });
    }
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, window,
                     [closeWindow](QSessionManager&) { closeWindow(); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { setTerminating(true); });
}

}  // namespace platform
