#pragma once

#include <QByteArray>
#include <QString>

namespace richtext {

// The Windows code pages RTF names with \ansicpg, \cpg and \fcharset, and the text of
// bytes written in them.
bool isKnownCodePage(int codePage);
int codePageOfCharset(int charset);
QString decodeCodePage(const QByteArray& bytes, int codePage);

// The code page the writer declares; characters beyond ASCII are written as \uN with
// a fallback byte of this code page.
inline constexpr int writerCodePage = 1252;
// The fallback byte of a character, '?' when the code page has none.
char encodeFallback(QChar c);

}  // namespace richtext
