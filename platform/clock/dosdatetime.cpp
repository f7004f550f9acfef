#include "platform/clock/dosdatetime.h"

namespace platform {

namespace {

// The seven bits of the year hold 1980 to 2107.
constexpr int firstYear = 1980;
constexpr int lastYear = firstYear + 0x7F;

}  // namespace

qint32 dosDateTimeFromLocal(const QDateTime& local)
{
    QDate date = local.date();
    QTime time = local.time();
    // A moment the format cannot hold becomes the nearest one it can, not one that
    // lies a century away.
    if (date.year() < firstYear) {
        date = QDate(firstYear, 1, 1);
        time = QTime(0, 0);
    } else if (date.year() > lastYear) {
        date = QDate(lastYear, 12, 31);
        time = QTime(23, 59, 58);
    }
    const quint32 dosDate = quint32(date.year() - firstYear) << 9 | quint32(date.month()) << 5
                            | quint32(date.day());
    const quint32 dosTime = quint32(time.hour()) << 11 | quint32(time.minute()) << 5
                            | quint32(time.second() / 2);
    return qint32(dosDate << 16 | dosTime);
}

std::optional<QDateTime> localFromDosDateTime(qint32 packed)
{
    const quint32 value = quint32(packed);
    const quint32 dosDate = value >> 16;
    const quint32 dosTime = value & 0xFFFF;
    const QDate date(int(dosDate >> 9) + firstYear, int(dosDate >> 5 & 0x0F), int(dosDate & 0x1F));
    const int hour = int(dosTime >> 11);
    const int minute = int(dosTime >> 5 & 0x3F);
    const int second = int(dosTime & 0x1F) * 2;
    if (!date.isValid() || !QTime::isValid(hour, minute, second))
        return std::nullopt;
    return QDateTime(date, QTime(hour, minute, second), Qt::LocalTime);
}

}  // namespace platform
