#include "common/links.h"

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
