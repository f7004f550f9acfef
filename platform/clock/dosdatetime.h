#pragma once

#include <QDateTime>
#include <optional>

namespace platform {

// A DOS file date and time packed into 32 bits: the date in the high word
// (years since 1980, month, day) and the time in the low word (hours, minutes,
// seconds / 2). Always in local time, with 2-second resolution.
qint32 dosDateTimeFromLocal(const QDateTime& local);

// The local date and time of a packed value; nothing when the value names no
// valid date and time (for example -1).
std::optional<QDateTime> localFromDosDateTime(qint32 packed);

}  // namespace platform
