#pragma once

#include <QString>

// The commands the clipboard manager sends to the history browser's main window:
// the command word, its own fixed tag of 20 lower-case hexadecimal digits in square
// brackets, and the command word again. Sender and receiver share these tags.
namespace BrowserCommands {

// The history browser's main window, as the senders find it.
inline const QString WindowClass = QStringLiteral("TformOrbek");
inline const QString WindowCaption = QStringLiteral("Vostrel History Browser");

inline const QString ShowHistoryBrowser = QStringLiteral("ShowHistoryBrowser");
inline const QString ShowFilesTab = QStringLiteral("ShowFilesTab");
inline const QString ShowTempFilesClip = QStringLiteral("ShowTempFilesClip");

// The command word followed by its bracketed tag: what a receiver looks for.
QString CommandKey(const QString& word);
// The whole command text: key and word.
QString CommandText(const QString& word);
// ShowTempFilesClip with the path of a temporary file-list clip in double quotes.
QString ShowTempFilesClipText(const QString& path);

}  // namespace BrowserCommands
