/*
 * Runs a copy of Vostrel from a temporary folder on the session's own X server. The constructor
 * copies the program in, start prepares the settings and launches it, and the xdotool and xclip
 * commands, run through the server, find windows, press keys, drag and read the clipboard. The
 * clipboard owners that copy, copyThroughOwnerThatEnds and ownClipboardSilently start are kept in
 * owners_ until the session ends. Their content goes through numbered files in the folder. History
 * is read back from the history subfolders, and two free functions read a process's processor time
 * and memory from /proc.
 */
#include "tests/x11/clipboard-manager/vostrelsession.h"

#include "tests/support/testfiles.h"

#include "platform/ini/inifile.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <unistd.h>

VostrelSession::VostrelSession() : VostrelSession(QStringLiteral(VOSTREL_PATH)) {}

VostrelSession::VostrelSession(const QString& program)
{
    // The folder is a fresh temporary directory, so the copy never meets an existing file; its
    // result is not checked, and a failed copy only shows later when launch cannot start it.
    QFile::copy(program, folder() + QStringLiteral("Vostrel"));
}

VostrelSession::~VostrelSession()
{
    // Vostrel is ended first, and only then are the session's references to the clipboard owners
    // dropped.
    stop();
    owners_.clear();
}

void VostrelSession::writeFile(const QString& relativePath, const QByteArray& content) const
{
    writeTestFile(folder() + relativePath, content);
}

bool VostrelSession::start()
{
    // Without a running X server, nothing is written and nothing is launched.
    if (!server_.running())
        return false;
    // The online version check is left out unless a test schedules it.
    platform::IniFile(folder() + QStringLiteral("Vostrel.ini")).update([](platform::IniDocument& settings) {
        // A value the test wrote beforehand is kept; 3 is written only when none is found.
        if (!settings.value(QStringLiteral("HistoryBrowserOptions"), QStringLiteral("AutoCheckVersion")))
            settings.setInteger(QStringLiteral("HistoryBrowserOptions"), QStringLiteral("AutoCheckVersion"), 3);
    });
    // The wait runs only after a successful launch, and it succeeds once a window named exactly
    // "Vostrel" is shown.
    return launch() && x11test::waitUntil([this] { return windowId().has_value(); });
}

bool VostrelSession::launch()
{
    vostrel_ = std::make_unique<x11test::Program>(server_, folder() + QStringLiteral("Vostrel"), QStringList());
    return vostrel_->started();
}

std::optional<QString> VostrelSession::findWindow(const QString& name) const
{
    if (!vostrel_)
        return std::nullopt;
    // With --all, a window must match both the pid and the name pattern.
    const auto found = server_.run(QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--pid"), QString::number(vostrel_->pid()), QStringLiteral("--name"),
                                    name});
    if (!found || found->trimmed().isEmpty())
        return std::nullopt;
    // Several matches give one id per line; the first is taken.
    return found->trimmed().section(u'\n', 0, 0);
}

bool VostrelSession::pressIn(const QString& window, const QStringList& keys) const
{
    // The keys are sent only if focusing returned a value, with 100 ms between keys.
    return server_.run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window})
           && server_.run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                                                                 QStringLiteral("100")} + keys);
}

std::optional<int> VostrelSession::stop()
{
    if (!vostrel_)
        return std::nullopt;
    ::kill(pid_t(vostrel_->pid()), SIGTERM);
    // The exit code, or none when waitForExit gives none within 10 s; vostrel_ is reset either
    // way, so a second stop returns none.
    const auto code = vostrel_->waitForExit(10000);
    vostrel_.reset();
    return code;
}

void VostrelSession::kill()
{
    if (!vostrel_)
        return;
    ::kill(pid_t(vostrel_->pid()), SIGKILL);
    // The exit code of a killed process says nothing, so it is dropped.
    vostrel_->waitForExit(10000);
    vostrel_.reset();
}

qint64 VostrelSession::pid() const
{
    return vostrel_ ? vostrel_->pid() : 0;
}

std::optional<QString> VostrelSession::windowId() const
{
    // The anchors make this an exact match, so other shown windows with longer names, such as a
    // menu, do not count.
    return findWindow(QStringLiteral("^Vostrel$"));
}

std::optional<QStringList> VostrelSession::ownerArguments(const QList<QPair<QString, QByteArray>>& targets)
{
    QStringList arguments;
    for (const auto& [target, content] : targets) {
        // Files are named by call and by position, e.g. the second call with two targets writes
        // copy-1-0 and copy-1-1, so earlier owners' files are not overwritten.
        const QString file = folder_.path() + QStringLiteral("/copy-%1-%2").arg(copies_).arg(arguments.size());
        QFile out(file);
        // A file that cannot be opened or written in full fails the whole call, and copies_ is not
        // advanced.
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
            return std::nullopt;
        arguments.append(target + u'=' + file);
    }
    // One step per successful call, not per target.
    ++copies_;
    return arguments;
}

bool VostrelSession::copy(const QList<QPair<QString, QByteArray>>& targets)
{
    std::optional<QStringList> arguments = ownerArguments(targets);
    if (!arguments)
        return false;
    QString program;
    if (targets.size() == 1) {
        // In the foreground of its own process, so that it can be ended by its pid.
        program = QStringLiteral("xclip");
        // The file path is taken back out of the "target=file" argument built above.
        arguments = QStringList{QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                QStringLiteral("-t"), targets.first().first, QStringLiteral("-i"),
                                arguments->first().section(u'=', 1)};
    } else {
        program = QStringLiteral(CLIPOWNER_PATH);
    }
    auto owner = std::make_shared<x11test::Program>(server_, program, *arguments);
    if (!owner->started())
        return false;
    owners_.append(owner);
    // The owner serves the clipboard once the selection names it. xclip drops a
    // request that comes while it sends a big clip in parts: the question is asked again.
    return x11test::waitUntil([&] {
        const auto owned = server_.run(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                                                 QStringLiteral("clipboard"), QStringLiteral("-t"),
                                                                 QStringLiteral("TARGETS")}, 2000);
        // Only the first target is looked for, and only its part before ";", e.g. "text/plain" for
        // "text/plain;charset=utf-8". Each xclip run is allowed 2000 ms.
        return owned && owned->contains(targets.first().first.section(u';', 0, 0));
    });
}

std::shared_ptr<x11test::Program> VostrelSession::copyThroughOwnerThatEnds(const QList<QPair<QString, QByteArray>>& targets)
{
    const std::optional<QStringList> arguments = ownerArguments(targets);
    if (!arguments)
        return nullptr;
    auto owner = std::make_shared<x11test::Program>(server_, QStringLiteral(CLIPOWNER_PATH),
                                                    QStringList{QStringLiteral("--end-once-served")} + *arguments);
    if (!owner->started())
        return nullptr;
    owners_.append(owner);
    // It may have served and ended by the time it is asked: it says when it owns the clipboard.
    if (!x11test::waitUntil([&] { return owner->output().contains("ready"); }))
        return nullptr;
    return owner;
}

std::shared_ptr<x11test::Program> VostrelSession::ownClipboardSilently(const QStringList& arguments)
{
    // The arguments go to silentowner as they are, e.g. {"targets"} or {"data", "image/png"}.
    auto owner = std::make_shared<x11test::Program>(server_, QStringLiteral(SILENTOWNER_PATH), arguments);
    if (!owner->started())
        return nullptr;
    // It is kept even when "ready" never comes, so it is still ended with the session.
    owners_.append(owner);
    if (!x11test::waitUntil([&] { return owner->output().contains("ready"); }))
        return nullptr;
    return owner;
}

QStringList VostrelSession::clips(const QString& kind) const
{
    // A clip file is written under a hidden name of its own first (".part"), then renamed.
    QStringList names = QDir(folder() + QStringLiteral("history/") + kind).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // Sorted by name; a missing folder gives an empty list.
    names.removeIf([](const QString& name) { return name.endsWith(QLatin1String(".part")); });
    return names;
}

bool VostrelSession::waitForClips(const QString& kind, int count, int timeoutMs) const
{
    // More files than count also end the wait.
    return x11test::waitUntil([&] { return clips(kind).size() >= count; }, timeoutMs);
}

QByteArray VostrelSession::readClip(const QString& kind, const QString& name) const
{
    return readTestFile(folder() + QStringLiteral("history/") + kind + u'/' + name);
}

void VostrelSession::waitPastDampingWindow()
{
    // 100 ms beyond the 1000 ms window, so the next clipboard change is not damped with the last
    // one.
    QThread::msleep(1100);
}

std::optional<int> VostrelSession::startAnotherInstance() const
{
    // The second instance runs from the same file and folder; its exit code, or none when it does
    // not end within 10 s.
    x11test::Program another(server_, folder() + QStringLiteral("Vostrel"), QStringList());
    return another.waitForExit(10000);
}

std::optional<QRect> VostrelSession::windowGeometry() const
{
    const auto id = windowId();
    return id ? x11test::windowGeometry(server_, *id) : std::nullopt;
}

std::optional<QImage> VostrelSession::screenshot() const
{
    const auto id = windowId();
    return id ? x11test::screenshot(server_, *id) : std::nullopt;
}

bool VostrelSession::drag(const QPoint& from, const QPoint& to) const
{
    // The path passes through the midpoint, e.g. from (100,100) to (220,180) via (160,140). There
    // are pauses after each step, and the longest one, 0.4 s, comes after the button goes down.
    const QPoint middle = (from + to) / 2;
    return server_
        .run(QStringLiteral("xdotool"),
             {QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()), QStringLiteral("sleep"),
              QStringLiteral("0.2"), QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"),
              QStringLiteral("0.4"), QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y()),
              QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("mousemove"), QString::number(to.x()),
              QString::number(to.y()), QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("mouseup"),
              QStringLiteral("1")})
        .has_value();
}

bool VostrelSession::installHistoryBrowserStandIn() const
{
    // Removed first: a running program's file cannot be written over.
    QFile::remove(folder() + QStringLiteral("Orbek"));
    return writeTestProgram(folder() + QStringLiteral("Orbek"),
                            "#!/bin/sh\nprintf '%s' \"$*\" > \"$(dirname \"$0\")/orbek-arguments\"\n");
}

std::optional<QString> VostrelSession::historyBrowserArguments() const
{
    QFile file(folder() + QStringLiteral("orbek-arguments"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

double processorTime(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // The fields after the command name, which may hold blanks, start after its ")".
    const QByteArray line = stat.readAll();
    // The last ")" is used, so a command name that itself holds ")" does not shift the fields. The
    // +2 skips ")" and the blank after it, so fields[0] is the state, the line's third field.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    // utime and stime are the 14th and 15th fields of the whole line.
    const double ticks = fields[11].toDouble() + fields[12].toDouble();
    // Clock ticks to milliseconds, e.g. 250 ticks at 100 ticks per second gives 2500 ms.
    return ticks * 1000.0 / double(::sysconf(_SC_CLK_TCK));
}

qint64 memoryKilobytes(qint64 pid, const char* figure)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The colon keeps a figure from matching a longer name that starts with it.
    const QByteArray name = QByteArray(figure) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}
