#include "common/versioncheck.h"

#include "common/vostrelcommon.h"
#include "platform/clock/dosdatetime.h"
#include "platform/dialogs/dialogs.h"
#include "platform/http/http.h"
#include "platform/ini/inifile.h"
#include "platform/processes/processes.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>

namespace VersionCheck {

namespace {

const QString ScheduleSection = QStringLiteral("HistoryBrowserOptions");
const QString LastDateKey = QStringLiteral("AutoCheckLastDate");

// The download page comes from a server: only a web page is opened, never a local
// file or a program.
bool IsWebAddress(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

}  // namespace

std::optional<QStringList> VersionFileLines(const QByteArray& versionFile)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = QString::fromUtf8(versionFile).split(lineEnd);
    // A last line end starts no further line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() < 2)
        return std::nullopt;
    return lines;
}

bool IsOtherVersion(const QString& currentVersion, const QString& offeredVersion)
{
    return currentVersion.trimmed() != offeredVersion.trimmed();
}

void CheckForNewVersion(const QString& currentVersion, bool& found, bool showNoNews)
{
    found = false;
    const platform::HttpResponse response = platform::httpService().get(VersionFileAddress);
    if (!response.ok) {
        platform::showError(RequestFailedMessage);
        return;
    }
    const std::optional<QStringList> lines = VersionFileLines(response.body);
    if (!lines) {
        platform::showError(GarbledMessage);
        return;
    }
    found = true;
    if (!VostrelCommon::IniFileName.isEmpty()) {
        platform::IniFile(VostrelCommon::IniFileName)
            .writeInteger(ScheduleSection, LastDateKey, platform::dosDateTimeFromLocal(QDateTime::currentDateTime()));
    }
    const QString offered = lines->at(0);
    if (IsOtherVersion(currentVersion, offered)) {
        const auto answer = platform::showMessage(
            platform::DialogKind::Information,
            QStringLiteral("A new version of Vostrel is available: Version ") + offered
                + QStringLiteral("\r\n\r\nWould you like to visit the Vostrel homepage and download the new version?"),
            {platform::DialogButton::Yes, platform::DialogButton::No});
        if (answer == platform::DialogButton::Yes && IsWebAddress(lines->at(1)))
            platform::openWithDesktop(lines->at(1).trimmed());
    } else if (showNoNews) {
        platform::showInformation(NoNewVersionMessage);
    }
}

}  // namespace VersionCheck
