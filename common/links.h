#pragma once

#include <QUrl>

#include <optional>

// The address a hyperlink in clip content may open: only web and mail addresses,
// and an address without a scheme gets the one its beginning names ("www." web,
// "ftp." FTP). Anything else (a local file, a program, a made-up scheme) is not
// handed to the desktop.
std::optional<QUrl> OpenableLinkTarget(const QString& tag);

// Opens a hyperlink of clip content with the desktop's default program when it is one
// that may be opened; a desktop that does not open it is reported with its reason.
void OpenLink(const QString& tag);
