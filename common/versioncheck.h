#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {
struct HttpResponse;
}

// The online version check that both the clipboard manager and the history browser
// run: fetch the version file from the maker's web server, offer the download page
// when its version differs from the running one, and record the moment of the last
// successful check in the settings file named by VostrelCommon::IniFileName.
namespace VersionCheck {

// The check's schedule in the settings file (VostrelCommon::IniFileName), in the
// history browser's options: the clipboard manager reads it at start, the browser's
// options page edits it, and every successful check writes its moment.
inline const QString ScheduleSection = QStringLiteral("HistoryBrowserOptions");
inline const QString AutoCheckVersion = QStringLiteral("AutoCheckVersion");
inline const QString AutoCheckVDays = QStringLiteral("AutoCheckVDays");
inline const QString AutoCheckLastDate = QStringLiteral("AutoCheckLastDate");

// The whole address of the version file on the maker's web server, which the build
// names (empty when it names none; tests set their own). Without one, no check asks
// anybody: an automatic one does nothing, and one the user asked for says why.
extern QString VersionFileAddress;

inline const QString RequestFailedMessage =
    QStringLiteral("Error 404 while checking for new version online.\r\n\r\nOperation aborted.");
inline const QString GarbledMessage = QStringLiteral(
    "Error in online information or transmission while checking for new version online.\r\n\r\nOperation aborted.");
inline const QString NoNewVersionMessage = QStringLiteral("There is no new version of Vostrel available.");
inline const QString NoAddressMessage = QStringLiteral(
    "This copy of Vostrel cannot check online for a new version: no update address was configured when it was "
    "built.");

// The version file's lines (CR LF, CR or LF end a line); nothing when it holds fewer
// than two.
std::optional<QStringList> VersionFileLines(const QByteArray& versionFile);

// Whether the offered version counts as new: any difference of the trimmed texts.
bool IsOtherVersion(const QString& currentVersion, const QString& offeredVersion);

// The download page of the version file's second line: only a web address is
// opened, never a local file or a program; nothing for anything else.
std::optional<QString> DownloadPage(const QString& line);

// What the check does with the server's answer, on the window's thread; whether a
// usable version file arrived.
bool HandleVersionFile(const platform::HttpResponse& response, const QString& currentVersion, bool showNoNews);

// The whole check. The request goes out beside the window, which goes on answering
// while the server takes its time; the answer is handled on the application's main
// thread, and done learns whether a usable version file arrived. The check that
// reports "no news" is the one the user asked for: without an address it is told
// that none is configured, while the automatic one stays silent. A check still
// running when the program ends is abandoned, never waited for.
void CheckForNewVersion(const QString& currentVersion, bool showNoNews, std::function<void(bool found)> done = {});

}  // namespace VersionCheck
