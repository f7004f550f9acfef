/*
 * Turns message text and command-line parameters into what the browser should do, by substring
 * tests on the whole text instead of splitting it into words.
 */
#include "history-browser/commandtext.h"

#include "common/clipfiletext.h"
#include "common/browsercommands.h"
#include "common/vostrelcommon.h"

#include <QStringList>

BrowserCommand ParseBrowserCommand(const QString& text)
{
    using BrowserCommands::CommandKey;
    // Any double quote turns the first two commands into None. A text holding the
    // ShowHistoryBrowser key and a quoted path therefore parses as None, because the earlier key
    // is tested first.
    const bool quoted = text.contains(u'"');
    if (text.contains(CommandKey(BrowserCommands::ShowHistoryBrowser)))
        return {quoted ? BrowserCommand::Kind::None : BrowserCommand::Kind::ShowHistoryBrowser, {}};
    if (text.contains(CommandKey(BrowserCommands::ShowFilesTab)))
        return {quoted ? BrowserCommand::Kind::None : BrowserCommand::Kind::ShowFilesTab, {}};
    if (text.contains(CommandKey(BrowserCommands::ShowTempFilesClip))) {
        const qsizetype opening = text.indexOf(u'"');
        // The path is what lies between the first two quotes; a single quote, or two adjacent
        // ones, gives None.
        const qsizetype closing = opening < 0 ? -1 : text.indexOf(u'"', opening + 1);
        if (closing < 0)
            return {};
        const QString path = text.mid(opening + 1, closing - opening - 1);
        if (path.isEmpty())
            return {};
        return {BrowserCommand::Kind::ShowTempFilesClip, path};
    }
    return {};
}

QString CommandLineTextOf(const QStringList& parameters)
{
    QString text;
    // Every parameter gets a leading blank, and the trim then drops the blank before the first
    // one.
    for (const QString& parameter : parameters)
        text += u' ' + parameter;
    return ClipFileText::TrimBlanksAndControls(text);
}

bool StartsHidden(const QString& commandLineText)
{
    return commandLineText.contains(QLatin1String("-hide"));
}

bool StartsOnFileClips(const QString& commandLineText)
{
    return commandLineText.contains(QLatin1String("-files"));
}
