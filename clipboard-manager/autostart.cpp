/*
 * Builds and writes the desktop entry that starts the program with the session. The program path
 * is turned into one escaped Exec argument and placed in the entry text. That text is then written
 * in one step once its folder exists.
 */
#include "clipboard-manager/autostart.h"

#include "platform/folders/folders.h"

#include <QDir>
#include <QFileInfo>

QString DesktopEntryExecArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // Quoting is needed for an empty argument or for any reserved character; e.g. /opt/my app/prog
    // becomes "/opt/my app/prog".
    const bool quote = argument.isEmpty()
                       || std::any_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); });
    QString exec;
    if (quote)
        exec += u'"';
    for (const QChar c : argument) {
        // Inside quotes these four characters each take a backslash before them.
        if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            exec += u'\\';
        exec += c;
        // A percent sign would start a field code.
        if (c == u'%')
            exec += u'%';
    }
    if (quote)
        exec += u'"';
    // The Exec value is a string value too, with escapes of its own.
    QString value;
    for (const QChar c : exec) {
        switch (c.unicode()) {
        // This pass doubles the backslashes added by the first: a $ inside quotes becomes \$ there
        // and \\$ here.
        case '\\': value += QStringLiteral("\\\\"); break;
        case '\n': value += QStringLiteral("\\n"); break;
        case '\t': value += QStringLiteral("\\t"); break;
        case '\r': value += QStringLiteral("\\r"); break;
        default: value += c;
        }
    }
    return value;
}

QString AutostartEntryText(const QString& programPath)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Vostrel\n"
                          "Comment=Vostrel displays the content of the Windows Clipboard\n"
                          "Exec=")
           + DesktopEntryExecArgument(programPath) + QStringLiteral("\nTerminal=false\n");
}

bool WriteAutostartEntry(const QString& entryPath, const QString& programPath)
{
    // mkpath also succeeds when the folder already exists, so only a real failure stops the write.
    if (!QDir().mkpath(QFileInfo(entryPath).absolutePath()))
        return false;
    return platform::writeWholeFile(entryPath, AutostartEntryText(programPath).toUtf8());
}
