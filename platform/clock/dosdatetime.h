#pragma once

#include <QDateTime>
#include <optional>

namespace platform {

// A DOS file date and time packed into 32 bits: the date in the high word
// (years since 1980, month, day) and the time in the low word (hours, minutes,
// seconds / 2). Always in local time, with 2-second resolution. A moment before
// 1980 packs as 1980-01-01 00:00:00, one after 2107 as 2107-12-31 23:59:58.
qint32 dosDateTimeFromLocal(const QDateTime& local);

// The local date and time of a packed value; nothing when the value names no
// valid date and time (for example -1).
std::optional<QDateTime> localFromDosDateTime(qint32 packed);

}  // namespace platform
