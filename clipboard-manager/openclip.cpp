// Opening the clip on view in its default program: a picture or text through a
// temporary clip file in the run's folder of them, a file list in the history
// browser.
#include "clipboard-manager/vostrelmain.h"

#include "clipboard-manager/windowmover.h"
#include "common/browsercommands.h"
#include "common/vostrelcommon.h"
#include "platform/dialogs/dialogs.h"
#include "platform/messaging/messaging.h"
#include "platform/processes/processes.h"
#include "widgets/screencursor.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

// The history browser handles a command before it answers; it is given this long.
constexpr int copyDataTimeout = 5000;

}  // namespace

void TformMain::OpenCurrentClip(int kind)
{
    S.CursorSuppressed = true;
    JvTimerCursor->start();
    ScreenCursor::Set(Qt::ArrowCursor);
    // The press of the double click ends here; the drag it began ends with it.
    Mover->stop();
    QCoreApplication::processEvents();
    OpenClipInDefaultApp(kind);
}

void TformMain::OpenClipInDefaultApp(int kind)
{
    // The temporary clip file is written beside the window; what to do with it
    // happens once it is there, or once its writing failed.
    const auto whenWritten = [this](std::function<void(const QString& path)> open) {
        return [this, open = std::move(open)](const QString& path) {
            // The writer hands over a file only once it is whole on the disk.
            if (!path.isEmpty())
                open(path);
            else
                platform::showError(QStringLiteral("Could not create temporary Clip file."));
        };
    };
    const auto openOnDesktop = whenWritten([](const QString& path) {
        platform::openWithDesktop(path, [path](const platform::OpenerFailure& failure) {
            // A clip that no program got goes at once; one that a program may still
            // show (the opener may end with its code) goes with the run's folder.
            if (failure.noProgram)
                QFile::remove(path);
            platform::showError(VostrelCommon::FileNotOpenedText(path, failure));
        });
    });
    switch (kind) {
    case 0:
        SaveImageClip(true, openOnDesktop);
        break;
    case 2:
        SaveTextClip(true, openOnDesktop);
        break;
    case 1:
        SaveFilesClip(true, whenWritten([this](const QString& path) {
            ShowFilesInHistoryBrowser(QStringLiteral("-files"), BrowserCommands::ShowTempFilesClipText(path));
            S.LastClipFile.clear();
        }));
        break;
    default:
        break;
    }
}

void TformMain::ShowFilesInHistoryBrowser(const QString& parameters, const QString& command)
{
    if (VostrelCommon::IsProcessRunning(QStringLiteral("Orbek.exe"))) {
        const platform::WindowEndpoint window = FindHistoryBrowserWindow();
        if (!window.isNull())
            SendCopyData(command, window);
        return;
    }
    StartHistoryBrowser({parameters});
}

void TformMain::StartHistoryBrowser(const QStringList& arguments)
{
    const QString program = S.BrowserExe;
    if (!QFileInfo::exists(program)) {
        platform::showError(QStringLiteral("The Vostrel History Browse program file does not exist.\r\n\r\n"
                                           "Please re-download or re-install Vostrel."));
        return;
    }
    VostrelCommon::StartOurProgram(program, arguments, [program](const QString& why) {
        platform::showError(QStringLiteral("The Vostrel History Browser program:\r\n\r\n") + program
                            + QStringLiteral("\r\n\r\ncould not be started:\r\n\r\n") + why);
    });
}

platform::WindowEndpoint TformMain::FindHistoryBrowserWindow() const
{
    return platform::findWindow(BrowserCommands::WindowClass, BrowserCommands::WindowCaption);
}

void TformMain::SendCopyData(const QString& text, const platform::WindowEndpoint& window)
{
    platform::WindowMessage message;
    message.message = platform::copyDataMessage;
    message.wParam = qint64(winId());
    message.data = platform::copyDataFromText(text);
    platform::sendMessage(window, message, copyDataTimeout);
}
