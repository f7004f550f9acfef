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

bool fitsMailBody(const QString& body)
{
    // The kernel's limit of one argument (MAX_ARG_STRLEN), its terminating zero byte
    // included. A UTF-16 unit becomes at most three UTF-8 bytes, so a short text is
    // decided without encoding it.
    constexpr qsizetype longestArgument = 128 * 1024;
    if (body.size() * 3 < longestArgument)
        return true;
    return body.toUtf8().size() < longestArgument;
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
