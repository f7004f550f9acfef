#pragma once

#include "platform/messaging/messaging.h"

#include <QString>

// What the history browser's image-editor toolbar and the graphics helper share: the
// section of the settings file that keeps the toolbar's programs, and the notice the
// browser sends the helper after each change of it.
namespace ImageEditors {

// Keys "Count" and "0", "1", ...; each value is a display name, "|" and the program.
inline const QString Section = QStringLiteral("ImageEditors");
inline const QString CountKey = QStringLiteral("Count");

// The graphics helper's window, as the browser finds it (whatever its caption).
inline const QString HelperWindowClass = QStringLiteral("TformPelk");
inline const QString HelperProgram = QStringLiteral("pelk.exe");

inline constexpr quint32 WM_IMAGEEDITORSCHANGED = platform::userMessage + 1234;
// Both parameters of the notice carry this value; other values are no notice.
inline constexpr qint64 NoticeParameter = 999;
// The helper's answer to every such message.
inline constexpr qint64 NoticeAnswer = -1;

// The program of a stored value: the text after its first "|", or the whole value
// when it has none.
inline QString StoredProgram(const QString& value)
{
    const qsizetype bar = value.indexOf(u'|');
    return bar < 0 ? value : value.mid(bar + 1);
}

}  // namespace ImageEditors
