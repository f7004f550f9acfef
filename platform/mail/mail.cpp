#include "platform/mail/mail.h"

#include <QProcess>

namespace platform {

QStringList xdgEmailArguments(const MailMessage& mail)
{
    QStringList arguments{QStringLiteral("--utf8")};
    if (!mail.copyRecipient.isEmpty())
        arguments << QStringLiteral("--cc") << mail.copyRecipient;
    if (!mail.blindCopyRecipient.isEmpty())
        arguments << QStringLiteral("--bcc") << mail.blindCopyRecipient;
    arguments << QStringLiteral("--subject") << mail.subject << QStringLiteral("--body") << mail.body;
    for (const QString& attachment : mail.attachments)
        arguments << QStringLiteral("--attach") << attachment;
    if (!mail.recipient.isEmpty())
        arguments << mail.recipient;
    return arguments;
}

namespace {

class XdgEmail : public MailService {
public:
    bool compose(const MailMessage& mail) override
    {
        return QProcess::startDetached(QStringLiteral("xdg-email"), xdgEmailArguments(mail));
    }
};

MailService*& currentService()
{
    static MailService* current = nullptr;
    return current;
}

}  // namespace

MailService& mailService()
{
    static XdgEmail xdgEmail;
    return currentService() ? *currentService() : xdgEmail;
}

void setMailService(MailService* service)
{
    currentService() = service;
}

}  // namespace platform
