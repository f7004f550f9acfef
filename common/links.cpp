#include "common/links.h"

#include "common/vostrelcommon.h"
#include "platform/dialogs/dialogs.h"
#include "platform/processes/processes.h"

#include <QStringList>

std::optional<QUrl> OpenableLinkTarget(const QString& tag)
{
    QString address = tag.trimmed();
    if (address.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        address.prepend(QStringLiteral("http://"));
    else if (address.startsWith(QLatin1String("ftp."), Qt::CaseInsensitive))
        address.prepend(QStringLiteral("ftp://"));
    const QUrl url(address, QUrl::StrictMode);
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"),
                                     QStringLiteral("mailto")};
    if (!url.isValid() || !schemes.contains(url.scheme(), Qt::CaseInsensitive))
        return std::nullopt;
    return url;
}

void OpenLink(const QString& tag)
{
    const std::optional<QUrl> url = OpenableLinkTarget(tag);
    if (!url)
        return;
    const QString address = url->toString();
    platform::openWithDesktop(url->toString(QUrl::FullyEncoded), [address](const platform::OpenerFailure& failure) {
        platform::showError(VostrelCommon::AddressNotOpenedText(address, failure));
    });
}
