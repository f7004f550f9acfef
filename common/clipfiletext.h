#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// Small text steps that the clip file names and formats share.
namespace ClipFileText {

// Without the blanks and control characters (codes 0 to 32) at both ends.
QString TrimBlanksAndControls(const QString& text);
QByteArray TrimBlanksAndControls(const QByteArray& bytes);

// The first `count` code units, one fewer when the cut would part a surrogate pair.
QString LeftWhole(const QString& text, qsizetype count);

// Every CR LF, then every CR, then every LF replaced by a blank.
QString LineBreaksAsBlanks(QString text);

// The bytes of the next line, without its line end (CR LF, CR or LF).
QByteArray ReadLineBytes(QIODevice& device);
// The same, but at most maxBytes of them: a longer line is cut there and the device
// stays inside it, which `cut` tells.
QByteArray ReadLineBytes(QIODevice& device, qsizetype maxBytes, bool& cut);

}  // namespace ClipFileText
