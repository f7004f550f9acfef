#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// A mail to be composed: each address text is an address or "name <address>".
struct MailMessage {
    QString recipient;
    QString copyRecipient;
    QString blindCopyRecipient;
    QString subject;
    QString body;
    QStringList attachments;
};

// The arguments xdg-email gets for the mail: options first, the recipient last
// (none when empty).
QStringList xdgEmailArguments(const MailMessage& mail);

// Whether the mail program can take the text as the body: the system refuses to
// start a program with a single argument of 128 KiB or more.
bool fitsMailBody(const QString& body);

// Opens the desktop's mail program with the mail filled in. The user sends it from
// there: no desktop mail program sends on its own.
class MailService {
public:
    virtual ~MailService() = default;
    // False when the mail program could not be started.
    virtual bool compose(const MailMessage& mail) = 0;
};

// The service in use: xdg-email (started with an argument list, not waited for)
// unless a test replaced it.
MailService& mailService();
// Replaces the service (nullptr restores xdg-email); the caller keeps ownership.
void setMailService(MailService* service);

// Records every mail composed; in use while it lives. While `starts` is false it is
// a mail program that cannot be started: it records nothing.
class FakeMail : public MailService {
public:
    FakeMail() { setMailService(this); }
    ~FakeMail() override { setMailService(nullptr); }
    bool compose(const MailMessage& mail) override
    {
        if (!starts)
            return false;
        composed.append(mail);
        return true;
    }

    bool starts = true;
    QList<MailMessage> composed;
};

}  // namespace platform
