#pragma once

#include "tests/x11/clipboard-manager/vostrelsession.h"

#include <optional>

// The real Vostrel and Orbek side by side in one throwaway portable folder, on an
// X server of the test's own. Whatever Orbek process runs from the folder when the
// session ends is ended.
class BrowserSession {
public:
    BrowserSession();
    ~BrowserSession();

    VostrelSession& vostrel() { return vostrel_; }
    const x11test::XServer& server() const { return vostrel_.server(); }
    QString folder() const { return vostrel_.folder(); }

    // Starts Orbek from the folder; does not wait for anything.
    bool startBrowser(const QStringList& arguments = {});
    // Starts one more Orbek from the folder and waits for its end, at most the time
    // given; its exit code.
    std::optional<int> startAnotherBrowser(int timeoutMs) const;

    // The Orbek process of the folder, 0 when none runs.
    qint64 browserPid() const;
    bool waitForBrowserEnd(int timeoutMs) const;
    // Ends it as the desktop would (SIGTERM) and waits; true when it ended.
    bool stopBrowser() const;
    // Waits for the Orbek that startBrowser started to end by itself; its exit code.
    std::optional<int> waitForStartedBrowserExit(int timeoutMs);
    // Ends the Orbek that startBrowser started as the desktop would; its exit code.
    std::optional<int> terminateStartedBrowser();

    // Orbek's main window, mapped or not; nothing when it has none.
    std::optional<QString> browserWindow() const;
    bool browserWindowMapped() const;
    // How many windows of the program's class are mapped.
    int visibleBrowserWindows() const;
    std::optional<QString> focusedWindow() const;

    // A top-level window of Orbek with this caption (a message box), when mapped.
    std::optional<QString> browserWindowNamed(const QString& caption) const;

    // Sends a command text as the clipboard manager does; Orbek's answer.
    std::optional<qint64> sendCommand(const QString& text) const;

    // Asks a window to close, as a window manager's close button does.
    bool closeWindow(const QString& windowId) const;

    // The text the clipboard holds now (xclip).
    std::optional<QString> clipboardText() const;

private:
    // The windows of the running Orbek that match.
    QStringList search(const QStringList& arguments) const;

    VostrelSession vostrel_;
    std::unique_ptr<x11test::Program> browser_;
};
