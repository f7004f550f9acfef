// Commands from outside: the clipboard manager's messages, the global hotkeys, a
// second start, and bringing the window to the front.
#include "history-browser/orbekmain.h"

#include "history-browser/boldtabbar.h"
#include "history-browser/commandtext.h"
#include "history-browser/fileclipspage.h"
#include "history-browser/hotkeyedit.h"
#include "history-browser/optionspage.h"
#include "platform/dialogs/dialogs.h"
#include "platform/hotkeys/globalhotkeys.h"
#include "platform/messaging/messaging.h"
#include "platform/x11/foreground.h"

#include <QFileInfo>
#include <QTreeView>

namespace {

// What every copy-data message is answered with.
constexpr qint64 copyDataAnswer = 2006;
// A file list is a list of paths: one larger than this is no list of ours.
constexpr qint64 largestFileList = 16 * 1024 * 1024;
// The column the Files tab is sorted on, newest first, when a command shows it.
constexpr int modifiedColumn = 3;

}  // namespace

qint64 TformOrbek::WMCopyData(const platform::WindowMessage& message)
{
    // Other messages get 0. Every copy-data message gets copyDataAnswer, whatever it parsed to,
    // None included.
    if (message.message != platform::copyDataMessage)
        return 0;
    const BrowserCommand command = ParseBrowserCommand(platform::textFromCopyData(message.data));
    switch (command.kind) {
    case BrowserCommand::Kind::ShowHistoryBrowser:
        ShowMainWindowFromTray();
        // The hotkey path does the same; ShowFilesTab only shows the window from the tray.
        ForceForegroundWindow(this);
        break;
    case BrowserCommand::Kind::ShowFilesTab:
        ShowFilesTab();
        break;
    case BrowserCommand::Kind::ShowTempFilesClip:
        ShowTempFilesClip(command.path);
        break;
    case BrowserCommand::Kind::None:
        break;
    }
    return copyDataAnswer;
}

void TformOrbek::ShowFilesTab()
{
    S.PageShownByCommand = true;
    pagerHistory->setCurrentWidget(pageFileClips);
    QTreeView* const list = pageFileClips->lvFileClipsList;
    // Sorting before the first row is picked makes row 0 the most recently modified file.
    list->sortByColumn(modifiedColumn, Qt::DescendingOrder);
    if (list->model() && list->model()->rowCount() > 0) {
        const QModelIndex first = list->model()->index(0, 0);
        // The current index moves only when row 0 is not already selected.
        if (!list->selectionModel()->isRowSelected(0, {}))
            list->setCurrentIndex(first);
    }
    ShowMainWindowFromTray();
}

void TformOrbek::ShowTempFilesClip(const QString& path)
{
    const QFileInfo file(path);
    // A path that is not an existing regular file is ignored without a message.
    if (!file.isFile())
        return;
    if (file.size() > largestFileList) {
        platform::showError(QStringLiteral("The file list is too large to be shown:\r\n") + path);
        return;
    }
    // ShowFileListInPane is a callable member; while it is unset, the command does nothing.
    if (!pageFileClips->ShowFileListInPane)
        return;
    // Answered at once: the clipboard manager waits for the answer, and a list of
    // many files takes a while to read.
    pageFileClips->ShowFileListInPane(path, [this] {
        S.PageShownByCommand = true;
        pagerHistory->setCurrentWidget(pageFileClips);
        ShowMainWindowFromTray();
    });
}

bool TformOrbek::ForceForegroundWindow(QWidget* window)
{
    // Clears only the minimized flag and keeps the window's other state flags; the result is what
    // the platform call reports.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    return platform::bringWindowToFront(platform::WindowId(window->winId()));
}

void TformOrbek::RegisterGlobalHotkeys()
{
    // Everything is unregistered first, so calling this after the options change replaces the old
    // keys instead of adding to them.
    HotKeyManager->unregisterAll();
    const struct {
        quint16 hotkey;
        const char* purpose;
    } hotkeys[] = {
        {pageOptions->hkGlobalHotkey->HotKey(), "Show the History Browser window"},
        {pageOptions->hkSendKeys->HotKey(), "Show the Text-Clips Popup Menu"},
    };
    for (const auto& [hotkey, purpose] : hotkeys) {
        // A hotkey of 0 is skipped without a warning. Each failed registration gets its own
        // warning, and the other key is still tried.
        if (hotkey != 0 && !HotKeyManager->registerHotkey(hotkey)) {
            platform::showWarning(platform::hotkeyText(hotkey) + QStringLiteral(" could not be assigned to the \"")
                                  + QLatin1String(purpose) + QStringLiteral("\" hotkey."));
        }
    }
}

void TformOrbek::btnActivateHotkeysClick()
{
    RegisterGlobalHotkeys();
}

void TformOrbek::HotKeyManagerHotKeyPressed(quint16 hotkey)
{
    // The pop-up key is tested first, so if both options hold the same key, only the pop-up is
    // shown.
    if (hotkey == pageOptions->hkSendKeys->HotKey()) {
        ShowTextClipPopup();
        return;
    }
    if (hotkey == pageOptions->hkGlobalHotkey->HotKey()) {
        ShowMainWindowFromTray();
        ForceForegroundWindow(this);
    }
}

void TformOrbek::JvAppInstancesInstanceCreated()
{
    // A second start only shows the window; unlike the hotkey, it does not force it to the front.
    ShowMainWindowFromTray();
}
