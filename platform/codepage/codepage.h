#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// The "ANSI code page" of this system is UTF-8. Text written by other programs may
// still arrive in Windows-1252, so a reader that meets bytes which are not valid
// UTF-8 takes them as Windows-1252 instead of turning them into replacement marks.
bool isValidUtf8(const QByteArray& bytes);
QString decodeWindows1252(const QByteArray& bytes);
QString decodeAnsi(const QByteArray& bytes);
QByteArray encodeAnsi(const QString& text);
// The Windows-1252 bytes of the text; nothing when a character has none.
std::optional<QByteArray> encodeWindows1252(const QString& text);

// File names are bytes. A name that is not valid UTF-8 reaches the programs as its
// Windows-1252 reading (as decodeAnsi gives it), since that is what a file list
// holding its bytes reads as. The bytes of the file system's name for such a path:
// its UTF-8 form when that names an entry (or the path has no Windows-1252 form),
// else its Windows-1252 form when that names one, else its UTF-8 form.
QByteArray fileNameBytes(const QString& path);
// Whether the path names an existing entry in either form (links not followed).
bool fileNameExists(const QString& path);

}  // namespace platform
