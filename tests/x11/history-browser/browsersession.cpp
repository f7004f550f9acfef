/*
 * Runs the real Orbek, copied into a VostrelSession's folder, on that session's X server, and
 * observes it from outside. The process is found by its executable path in a process snapshot. Its
 * windows are found by passing that pid to xdotool, and commands go through the platform messaging
 * layer. The destructor stops Vostrel, then ends any Orbek of the folder, then drops the Program
 * that startBrowser made.
 */
#include "tests/x11/history-browser/browsersession.h"

#include "common/browsercommands.h"
#include "platform/messaging/messaging.h"
#include "platform/processes/processes.h"

#include <QFile>
#include <QThread>

#include <csignal>

BrowserSession::BrowserSession()
{
    // Each later start runs this copy, so browserPid can tell this session's Orbek from any other
    // by its path.
    QFile::copy(QStringLiteral(ORBEK_PATH), folder() + QStringLiteral("Orbek"));
}

BrowserSession::~BrowserSession()
{
    vostrel_.stop();
    // Ends every Orbek of the folder, including ones not started through browser_, before the
    // Program object is released.
    stopBrowser();
    browser_.reset();
}

bool BrowserSession::startBrowser(const QStringList& arguments)
{
    // Assigning destroys any Program an earlier call made.
    browser_ = std::make_unique<x11test::Program>(server(), folder() + QStringLiteral("Orbek"), arguments);
    return browser_->started();
}

std::optional<int> BrowserSession::startAnotherBrowser(int timeoutMs) const
{
    x11test::Program another(server(), folder() + QStringLiteral("Orbek"), QStringList());
    return another.waitForExit(timeoutMs);
}

qint64 BrowserSession::browserPid() const
{
    const QString program = folder() + QStringLiteral("Orbek");
    // Returns the first exact path match, so with two Orbeks running it is whichever the snapshot
    // lists first.
    for (const platform::ProcessEntry& process : platform::processSnapshot()) {
        if (process.executablePath == program)
            return process.pid;
    }
    return 0;
}

bool BrowserSession::waitForBrowserEnd(int timeoutMs) const
{
    return x11test::waitUntil([this] { return browserPid() == 0; }, timeoutMs);
}

bool BrowserSession::stopBrowser() const
{
    const qint64 pid = browserPid();
    // Nothing running counts as already stopped.
    if (pid == 0)
        return true;
    ::kill(pid_t(pid), SIGTERM);
    // False when, after 10000 ms, some process with the folder's Orbek path is still listed.
    return waitForBrowserEnd(10000);
}

std::optional<int> BrowserSession::waitForStartedBrowserExit(int timeoutMs)
{
    // Nothing when startBrowser was never called.
    return browser_ ? browser_->waitForExit(timeoutMs) : std::nullopt;
}

std::optional<int> BrowserSession::terminateStartedBrowser()
{
    if (!browser_)
        return std::nullopt;
    ::kill(pid_t(browser_->pid()), SIGTERM);
    return browser_->waitForExit(10000);
}

QStringList BrowserSession::search(const QStringList& arguments) const
{
    const qint64 pid = browserPid();
    if (pid == 0)
        return {};
    // xdotool prints one window id per line, and --all makes every criterion count. For example,
    // {"--name", "^x$"} runs "search --all --pid 1234 --name ^x$".
    const auto found = server().run(QStringLiteral("xdotool"), QStringList{QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--pid"),
                                                                           QString::number(pid)} + arguments);
    // A failed run and a run with no match both give an empty list.
    return found ? found->split(u'\n', Qt::SkipEmptyParts) : QStringList();
}

std::optional<QString> BrowserSession::browserWindow() const
{
    // The main window carries the program's class; a helper window of Qt's has the
    // caption too, but no class.
    const QStringList named = search({QStringLiteral("--name"), QStringLiteral("^Vostrel History Browser$")});
    // A window is returned only when it is in both result lists.
    for (const QString& window : search({QStringLiteral("--classname"), QStringLiteral("^Orbek$")})) {
        if (named.contains(window))
            return window;
    }
    return std::nullopt;
}

bool BrowserSession::browserWindowMapped() const
{
    const auto window = browserWindow();
    if (!window)
        return false;
    const auto info = server().run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), *window});
    // False when xwininfo fails or the window is mapped but not viewable.
    return info && info->contains(QLatin1String("Map State: IsViewable"));
}

int BrowserSession::visibleBrowserWindows() const
{
    return int(search({QStringLiteral("--onlyvisible"), QStringLiteral("--classname"), QStringLiteral("^Orbek$")}).size());
}

std::optional<QString> BrowserSession::focusedWindow() const
{
    const auto focused = server().run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus"), QStringLiteral("-f")});
    if (!focused)
        return std::nullopt;
    // Trimming drops the trailing newline, so the id compares equal to ids from search.
    return focused->trimmed();
}

std::optional<QString> BrowserSession::browserWindowNamed(const QString& caption) const
{
    // The caption sits between ^ and $ as a regular expression, so its special characters act as
    // such.
    const QStringList found = search({QStringLiteral("--onlyvisible"), QStringLiteral("--name"), u'^' + caption + u'$'});
    return found.isEmpty() ? std::nullopt : std::optional(found.first());
}

std::optional<qint64> BrowserSession::sendCommand(const QString& text) const
{
    const platform::WindowEndpoint window =
        platform::findWindow(BrowserCommands::WindowClass, BrowserCommands::WindowCaption,
                             platform::PartnerScope::of(folder(), server().display()));
    // With no partner window in this folder's scope on this display, nothing is sent.
    if (window.isNull())
        return std::nullopt;
    // Waits at most 5000 ms, and the result is the receiver's answer.
    return platform::sendMessage(window, {platform::copyDataMessage, 0, 0, platform::copyDataFromText(text)}, 5000);
}

bool BrowserSession::closeWindow(const QString& windowId) const
{
    // True when the helper ran, which does not show that the window closed.
    return server().run(QStringLiteral(CLOSE_WINDOW_PATH), {windowId}).has_value();
}

std::optional<QString> BrowserSession::clipboardText() const
{
    return server().run(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                                  QStringLiteral("clipboard")});
}
