// The tray icon, the taskbar button, and the rules for hiding and closing.
#include "history-browser/orbekmain.h"

#include "history-browser/browseroptions.h"
#include "history-browser/optionspage.h"
#include "platform/app/terminating.h"
#include "platform/dialogs/dialogs.h"
#include "platform/hotkeys/globalhotkeys.h"
#include "platform/ini/debouncedwriter.h"
#include "platform/ini/inifile.h"
#include "platform/keyboard/keyboardinput.h"
#include "platform/windowstate/windowstate.h"
#include "platform/x11/foreground.h"
#include "platform/x11/taskbar.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QSystemTrayIcon>

namespace {

// This question is asked only when the close button is not set to minimize.
const QString CloseQuestion = QStringLiteral(
    "Do you really want to close Vostrel History Browser? (Not recommended). \r\n\r\nNote: You can use the ESC key "
    "or the Minimize title-bar button instead to minimize Vostrel History Browser to the Taskbar Notification Area "
    "(TNA).");

// Only a tray that is there can take the window; without one the window stays
// reachable on the taskbar.
bool trayAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

}  // namespace

void TformOrbek::ShowMainWindowFromTray()
{
    // The window may still carry the minimized flag, so the flag is cleared after show and before
    // the window is raised and activated.
    show();
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void TformOrbek::HideMainWindowIntoTray()
{
    if (!trayAvailable()) {
        showMinimized();
        return;
    }
    hide();
    ApplyTaskbarButton();
}

void TformOrbek::changeEvent(QEvent* event)
{
    // Every window state change, including the minimize handled below, marks the settings as
    // changed.
    TMyForm::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        SettingChanged();
    // This runs only for a visible window with a tray to go to, so without a tray the minimize
    // stays as it is.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && isVisible() && trayAvailable()) {
        // Minimizing puts the window into the tray; it comes back restored.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        HideMainWindowIntoTray();
    }
}

void TformOrbek::moveEvent(QMoveEvent* event)
{
    TMyForm::moveEvent(event);
    // Each move and each resize marks the settings as changed, as window state changes do.
    SettingChanged();
}

void TformOrbek::resizeEvent(QResizeEvent* event)
{
    TMyForm::resizeEvent(event);
    SettingChanged();
}

void TformOrbek::ApplyTaskbarButton()
{
    // Without a native window there is nothing to put on the taskbar or keep off it, and the test
    // comes before winId, which would create one.
    if (!windowHandle())
        return;
    const auto window = platform::WindowId(winId());
    // The button is kept off only while a tray exists to bring the window back, so otherwise it
    // stays even with the option checked.
    if (pageOptions->chkHideTaskbarIcon->isChecked() && trayAvailable())
        platform::keepOffTaskbar(window);
    else
        platform::putOnTaskbar(window);
}

void TformOrbek::chkHideTaskbarIconClick()
{
    // The option is written to the settings file at once, with write failures reported, and then
    // applied.
    platform::IniFile(S.SettingsFile, platform::WriteFailures::Told)
        .writeBool(BrowserKeys::OptionsSection, BrowserKeys::HideTaskbarIcon, pageOptions->chkHideTaskbarIcon->isChecked());
    ApplyTaskbarButton();
}

void TformOrbek::CoolTrayIconClick()
{
    ShowMainWindowFromTray();
}

void TformOrbek::mShowHBClick()
{
    ShowMainWindowFromTray();
}

void TformOrbek::mTerminateHistoryBrowserClick()
{
    if (platform::showMessage(platform::DialogKind::Confirmation,
                              QStringLiteral("Do you really want to terminate Vostrel History Browser?"),
                              {platform::DialogButton::Yes, platform::DialogButton::Cancel})
        != platform::DialogButton::Yes)
        return;
    // This flag lets FormCloseQuery accept the close without asking again.
    S.TerminateRequested = true;
    close();
}

bool TformOrbek::FormCloseQuery()
{
    // The end of the session, or the program asked to end from outside.
    if (platform::isTerminating())
        S.SessionEnding = true;
    if (S.SessionEnding || S.TerminateRequested)
        return true;
    if (pageOptions->chkCloseButtonAlwaysMinimizes->isChecked()) {
        // Holding Ctrl while closing really closes, even when the close button normally minimizes.
        if (IsKeyDown(platform::VK_CONTROL))
            return true;
        HideMainWindowIntoTray();
        return false;
    }
    return platform::showMessage(platform::DialogKind::Confirmation, CloseQuestion,
                                 {platform::DialogButton::Yes, platform::DialogButton::No},
                                 QStringLiteral("Vostrel History Browser"))
           == platform::DialogButton::Yes;
}

void TformOrbek::closeEvent(QCloseEvent* event)
{
    // After a failed creation, every close is refused.
    if (creationFailed_ || !FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    // Final settings and hotkey cleanup run before Closed is emitted.
    FormDestroy();
    emit Closed();
}

void TformOrbek::FormDestroy()
{
    settingsWriter_->writeNow();
    HotKeyManager->unregisterAll();
}
