#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The "ANSI code page" of this system is UTF-8. Text written by other programs may
// still arrive in Windows-1252, so a reader that meets bytes which are not valid
// UTF-8 takes them as Windows-1252 instead of turning them into replacement marks.
bool isValidUtf8(const QByteArray& bytes);
QString decodeWindows1252(const QByteArray& bytes);
QString decodeAnsi(const QByteArray& bytes);
QByteArray encodeAnsi(const QString& text);

}  // namespace platform
