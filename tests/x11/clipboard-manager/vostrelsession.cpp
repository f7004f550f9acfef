#include "tests/x11/clipboard-manager/vostrelsession.h"

#include "tests/support/testfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>

VostrelSession::VostrelSession()
{
    QFile::copy(QStringLiteral(VOSTREL_PATH), folder() + QStringLiteral("Vostrel"));
}

VostrelSession::~VostrelSession()
{
    stop();
    owners_.clear();
}

void VostrelSession::writeFile(const QString& relativePath, const QByteArray& content) const
{
    writeTestFile(folder() + relativePath, content);
}

bool VostrelSession::start()
{
    if (!server_.running())
        return false;
    vostrel_ = std::make_unique<x11test::Program>(server_, folder() + QStringLiteral("Vostrel"), QStringList());
    return vostrel_->started() && x11test::waitUntil([this] { return windowId().has_value(); });
}

std::optional<int> VostrelSession::stop()
{
    if (!vostrel_)
        return std::nullopt;
    ::kill(pid_t(vostrel_->pid()), SIGTERM);
    const auto code = vostrel_->waitForExit(10000);
    vostrel_.reset();
    return code;
}

void VostrelSession::kill()
{
    if (!vostrel_)
        return;
    ::kill(pid_t(vostrel_->pid()), SIGKILL);
    vostrel_->waitForExit(10000);
    vostrel_.reset();
}

qint64 VostrelSession::pid() const
{
    return vostrel_ ? vostrel_->pid() : 0;
}

std::optional<QString> VostrelSession::windowId() const
{
    if (!vostrel_)
        return std::nullopt;
    const auto found = server_.run(QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                    QString::number(vostrel_->pid()),
                                    QStringLiteral("--name"), QStringLiteral("^Vostrel$")});
    if (!found || found->trimmed().isEmpty())
        return std::nullopt;
    return found->trimmed().section(u'\n', 0, 0);
}

bool VostrelSession::copy(const QList<QPair<QString, QByteArray>>& targets)
{
    QStringList arguments;
    QString program;
    for (const auto& [target, content] : targets) {
        const QString file = folder_.path() + QStringLiteral("/copy-%1-%2").arg(copies_).arg(arguments.size());
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return false;
        out.write(content);
        arguments.append(target + u'=' + file);
    }
    ++copies_;
    if (targets.size() == 1) {
        // In the foreground of its own process, so that it can be ended by its pid.
        program = QStringLiteral("xclip");
        arguments = {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                     QStringLiteral("-t"), targets.first().first, QStringLiteral("-i"), arguments.first().section(u'=', 1)};
    } else {
        program = QStringLiteral(CLIPOWNER_PATH);
    }
    auto owner = std::make_shared<x11test::Program>(server_, program, arguments);
    if (!owner->started())
        return false;
    owners_.append(owner);
    // The owner serves the clipboard once the selection names it.
    return x11test::waitUntil([&] {
        const auto owned = server_.run(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                                                 QStringLiteral("clipboard"), QStringLiteral("-t"),
                                                                 QStringLiteral("TARGETS")});
        return owned && owned->contains(targets.first().first.section(u';', 0, 0));
    });
}

QStringList VostrelSession::clips(const QString& kind) const
{
    return QDir(folder() + QStringLiteral("history/") + kind).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

bool VostrelSession::waitForClips(const QString& kind, int count, int timeoutMs) const
{
    // A hidden file is a clip still being written.
    const QDir folder(folder_.path() + QStringLiteral("/history/") + kind);
    return x11test::waitUntil([&] { return folder.entryList(QDir::Files).size() >= count; }, timeoutMs);
}

QByteArray VostrelSession::readClip(const QString& kind, const QString& name) const
{
    return readTestFile(folder() + QStringLiteral("history/") + kind + u'/' + name);
}

void VostrelSession::waitPastDampingWindow()
{
    QThread::msleep(1100);
}

std::optional<int> VostrelSession::startAnotherInstance() const
{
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

void VostrelSession::installHistoryBrowserStandIn() const
{
    const QString path = folder() + QStringLiteral("Orbek");
    writeFile(QStringLiteral("Orbek"), "#!/bin/sh\nprintf '%s' \"$*\" > \"$(dirname \"$0\")/orbek-arguments\"\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

std::optional<QString> VostrelSession::historyBrowserArguments() const
{
    QFile file(folder() + QStringLiteral("orbek-arguments"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}
