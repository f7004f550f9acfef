#pragma once

#include <QString>

// What a command text from the clipboard manager asks of the history browser.
struct BrowserCommand {
    enum class Kind {
        None,               // no command, or one that is not acted on
        ShowHistoryBrowser,
        ShowFilesTab,
        ShowTempFilesClip,
    };
    Kind kind = Kind::None;
    QString path;  // the file list of ShowTempFilesClip

    friend bool operator==(const BrowserCommand&, const BrowserCommand&) = default;
};

// The command of a text: the first command key it holds, tested in the order
// ShowHistoryBrowser, ShowFilesTab, ShowTempFilesClip, decides. The first two act
// only in a text without a double quote; ShowTempFilesClip only with a path between
// the first two double quotes.
BrowserCommand ParseBrowserCommand(const QString& text);

// "-hide" and "-files" as the browser finds them among its parameters, each a
// substring of the parameters joined by blanks, letter case included.
QString CommandLineTextOf(const QStringList& parameters);
bool StartsHidden(const QString& commandLineText);
bool StartsOnFileClips(const QString& commandLineText);
