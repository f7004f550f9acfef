// Opening the clip on view in its default program: a picture or text through a
// temporary clip file, a file list in the history browser.
#include "clipboard-manager/vostrelmain.h"

#include "clipboard-manager/windowmover.h"
#include "common/browsercommands.h"
#include "common/vostrelcommon.h"
#include "platform/dialogs/dialogs.h"
#include "platform/messaging/messaging.h"
#include "platform/processes/processes.h"
#include "widgets/screencursor.h"

#include <QCoreApplication>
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
    const auto openOnDesktop = whenWritten([](const QString& path) { platform::openWithDesktop(path); });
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
    platform::startDetached(S.BrowserExe, {parameters});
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
