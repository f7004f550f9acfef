#include "tests/x11/keyboard/keyboardprograms.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace x11test {

TargetWindow::TargetWindow(const XServer& server, const QString& caption)
    : server_(server),
      caption_(caption),
      reportPath_(folder_.filePath(QStringLiteral("received.txt"))),
      program_(server, QStringLiteral(KEYBOARD_TARGET_PATH), {reportPath_, caption})
{
}

bool TargetWindow::waitReady()
{
    return waitUntil([this] { return QFile::exists(reportPath_); });
}

QString TargetWindow::text() const
{
    QFile file(reportPath_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

bool TargetWindow::waitForText(const QString& expected, int timeoutMs)
{
    return waitUntil([&] { return text() == expected; }, timeoutMs, 2);
}

quint32 TargetWindow::windowId() const
{
    const auto found = server_.run(QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--name"), u'^' + caption_ + u'$'});
    return found ? found->split(u'\n', Qt::SkipEmptyParts).value(0).toUInt() : 0;
}

KeyboardDriver::KeyboardDriver(const XServer& server)
{
    process_.setProcessEnvironment(server.environment());
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(KEYBOARD_DRIVER_PATH), {});
    process_.waitForStarted(5000);
}

KeyboardDriver::~KeyboardDriver()
{
    process_.closeWriteChannel();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

void KeyboardDriver::readAnswers()
{
    pending_ += process_.readAllStandardOutput();
    for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
        const QString line = QString::fromUtf8(pending_.left(end));
        pending_.remove(0, end + 1);
        if (line.startsWith(QStringLiteral("pressed ")))
            pressed_.append(quint16(line.mid(8).toUInt()));
        else
            answers_.append(line);
    }
}

std::optional<QString> KeyboardDriver::command(const QJsonObject& command, int timeoutMs)
{
    process_.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    const bool answered = waitUntil(
        [this] {
            process_.waitForReadyRead(1);
            readAnswers();
            return !answers_.isEmpty();
        },
        timeoutMs, 0);
    if (!answered)
        return std::nullopt;
    return answers_.takeFirst();
}

std::optional<QString> KeyboardDriver::type(const QStringList& lines)
{
    return command({{QStringLiteral("type"), QJsonArray::fromStringList(lines)}});
}

int KeyboardDriver::presses(quint16 hotkey)
{
    readAnswers();
    return int(pressed_.count(hotkey));
}

bool KeyboardDriver::waitForPresses(quint16 hotkey, int count, int timeoutMs)
{
    return waitUntil(
        [&] {
            process_.waitForReadyRead(1);
            return presses(hotkey) >= count;
        },
        timeoutMs, 0);
}

}  // namespace x11test
