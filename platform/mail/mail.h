#pragma once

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

// Opens the desktop's mail program with the mail filled in (xdg-email, started with
// an argument list, not waited for). The user sends it from there: no desktop mail
// program sends on its own. False when xdg-email could not be started.
bool composeMail(const MailMessage& mail);

}  // namespace platform
