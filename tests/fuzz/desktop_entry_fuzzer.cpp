// Feeds arbitrary files to the desktop-entry reader. The words of a readable Exec
// value come back unchanged when each is quoted again, and a program start always
// carries the file it was asked to open.
#include "common/desktopentry.h"
#include "tests/fuzz/fuzzcheck.h"

#include <cstdint>

namespace {

QString Quoted(QString word)
{
    for (const char* special : {"\\", "\"", "`", "$"})
        word.replace(QLatin1String(special), QLatin1String("\\") + QLatin1String(special));
    return u'"' + word + u'"';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::optional<DesktopEntry> entry =
        DesktopEntry::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!entry)
        return 0;
    const std::optional<QStringList> words = DesktopEntries::SplitExec(entry->exec);
    if (!words)
        return 0;
    QStringList quoted;
    for (const QString& word : *words)
        quoted.append(Quoted(word));
    check(DesktopEntries::SplitExec(quoted.join(u' ')) == words);

    const QString file = QStringLiteral("/tmp/fuzzed clip.png");
    entry->exec = QStringLiteral("/bin/sh ") + entry->exec;
    const QList<DesktopEntries::LaunchCommand> commands =
        DesktopEntries::LaunchCommands(*entry, QStringLiteral("/fuzz.desktop"), {file});
    check(commands.size() == 1 && commands.first().program == QLatin1String("/bin/sh"));
    bool fileGiven = false;
    for (const QString& argument : commands.first().arguments)
        fileGiven = fileGiven || argument.contains(file);
    check(fileGiven);
    return 0;
}
