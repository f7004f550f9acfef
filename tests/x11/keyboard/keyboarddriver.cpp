// Types what it is told through the program-wide keystroke queue, and holds global
// hotkeys, for the tests and benchmarks. Reads one JSON command a line from standard
// input and answers each with one line on standard output:
//   {"type": ["line", ...]}   the lines, Return after each but the last -> "typed"
//   {"paste": true}           Ctrl+V as the history browser sends it -> "pasted"
//   {"front": <window id>}    brings the window to the front -> "front 1" or "front 0"
//   {"register": <hotkey>}    -> "registered <hotkey>" or "not registered <hotkey>"
//   {"unregister": <hotkey>}  -> "unregistered <hotkey>"
//   {"keys": "text"}          the records that would type the text, sending nothing:
//                             virtual key in hex and "v" (down) or "^" (up), or "u"
//                             and the code unit in hex for Unicode records
// Every press of a registered hotkey prints "pressed <hotkey>". Ends at the end of input.
#include "common/sendinputhelper.h"
#include "common/sihworker.h"
#include "platform/hotkeys/globalhotkeys.h"
#include "platform/x11/foreground.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>

#include <unistd.h>

#include <cstdio>

namespace {

void answer(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QString carryOut(const QJsonObject& command, platform::GlobalHotkeys& hotkeys)
{
    if (command.contains(QStringLiteral("type"))) {
        const QJsonArray lines = command.value(QStringLiteral("type")).toArray();
        for (qsizetype index = 0; index < lines.size(); ++index)
            GlobalInputHelper.AddText(lines[index].toString(), index + 1 < lines.size());
        GlobalInputHelper.Flush();
        return QStringLiteral("typed");
    }
    if (command.contains(QStringLiteral("keys"))) {
        QStringList records;
        for (const platform::InputRecord& record : TSendInputHelper::GetText(command.value(QStringLiteral("keys")).toString(), false)) {
            const bool unicode = record.flags & platform::InputRecord::Unicode;
            records.append((unicode ? u'u' + QString::number(record.scanCode, 16) : QString::number(record.virtualKey, 16))
                           + ((record.flags & platform::InputRecord::KeyUp) ? u'^' : u'v'));
        }
        return records.join(u' ');
    }
    if (command.contains(QStringLiteral("paste"))) {
        SendShortCut(2, u'v');
        return QStringLiteral("pasted");
    }
    if (command.contains(QStringLiteral("front"))) {
        const auto window = platform::WindowId(command.value(QStringLiteral("front")).toDouble());
        return QStringLiteral("front %1").arg(platform::bringWindowToFront(window) ? 1 : 0);
    }
    if (command.contains(QStringLiteral("register"))) {
        const auto hotkey = quint16(command.value(QStringLiteral("register")).toInt());
        return (hotkeys.registerHotkey(hotkey) ? QStringLiteral("registered %1") : QStringLiteral("not registered %1"))
            .arg(hotkey);
    }
    if (command.contains(QStringLiteral("unregister"))) {
        const auto hotkey = quint16(command.value(QStringLiteral("unregister")).toInt());
        hotkeys.unregisterHotkey(hotkey);
        return QStringLiteral("unregistered %1").arg(hotkey);
    }
    return QStringLiteral("unknown command");
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    platform::GlobalHotkeys hotkeys;
    QObject::connect(&hotkeys, &platform::GlobalHotkeys::hotkeyPressed,
                     [](quint16 hotkey) { answer(QStringLiteral("pressed %1").arg(hotkey)); });

    QByteArray input;
    QSocketNotifier standardInput(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&standardInput, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            standardInput.setEnabled(false);
            application.quit();
            return;
        }
        input.append(buffer, count);
        for (qsizetype end = input.indexOf('\n'); end >= 0; end = input.indexOf('\n')) {
            const QJsonDocument command = QJsonDocument::fromJson(input.left(end));
            input.remove(0, end + 1);
            answer(carryOut(command.object(), hotkeys));
        }
    });
    return application.exec();
}
