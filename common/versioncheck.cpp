#include "common/versioncheck.h"

#include "common/vostrelcommon.h"
#include "platform/app/terminating.h"
#include "platform/clock/dosdatetime.h"
#include "platform/dialogs/dialogs.h"
#include "platform/http/http.h"
#include "platform/ini/inifile.h"
#include "platform/processes/processes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QThreadPool>
#include <QUrl>

extern "C" const char vostrelVersionFileAddress[];

namespace VersionCheck {

QString VersionFileAddress = QString::fromUtf8(vostrelVersionFileAddress);

std::optional<QString> DownloadPage(const QString& line)
{
    const QUrl url(line.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    return url.toString();
}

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

void CheckForNewVersion(const QString& currentVersion, bool showNoNews, std::function<void(bool found)> done)
{
    if (VersionFileAddress.isEmpty()) {
        if (showNoNews)
            platform::showInformation(NoAddressMessage);
        if (done)
            done(false);
        return;
    }
    // The global pool outlives every window and is waited for when the program ends;
    // the request gives up at once then (see platform::HttpService), and its answer
    // goes to nobody.
    QThreadPool::globalInstance()->start([address = VersionFileAddress, currentVersion, showNoNews,
                                          done = std::move(done)] {
        const platform::HttpResponse response = platform::httpService().get(address);
        if (platform::isTerminating())
            return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [response, currentVersion, showNoNews, done] {
                const bool found = HandleVersionFile(response, currentVersion, showNoNews);
                if (done)
                    done(found);
            },
            Qt::QueuedConnection);
    });
}

bool HandleVersionFile(const platform::HttpResponse& response, const QString& currentVersion, bool showNoNews)
{
    if (!response.ok) {
        platform::showError(RequestFailedMessage);
        return false;
    }
    const std::optional<QStringList> lines = VersionFileLines(response.body);
    if (!lines) {
        platform::showError(GarbledMessage);
        return false;
    }
    if (!VostrelCommon::IniFileName.isEmpty()) {
        platform::IniFile(VostrelCommon::IniFileName)
            .writeInteger(ScheduleSection, AutoCheckLastDate, platform::dosDateTimeFromLocal(QDateTime::currentDateTime()));
    }
    const QString offered = lines->at(0);
    if (IsOtherVersion(currentVersion, offered)) {
        const auto answer = platform::showMessage(
            platform::DialogKind::Information,
            QStringLiteral("A new version of Vostrel is available: Version ") + offered
                + QStringLiteral("\r\n\r\nWould you like to visit the Vostrel homepage and download the new version?"),
            {platform::DialogButton::Yes, platform::DialogButton::No});
        const std::optional<QString> page = DownloadPage(lines->at(1));
        if (answer == platform::DialogButton::Yes && page)
            platform::openWithDesktop(*page);
    } else if (showNoNews) {
        platform::showInformation(NoNewVersionMessage);
    }
    return true;
}

}  // namespace VersionCheck
