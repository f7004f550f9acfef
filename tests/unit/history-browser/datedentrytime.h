#pragma once

// The packed DOS time of a dated history entry: noon on the first of June of a year,
// some seconds later where entries of one year must be told apart.

#include "platform/clock/dosdatetime.h"

#include <QDateTime>

inline quint32 at(int year, int second = 0)
{
    return quint32(platform::dosDateTimeFromLocal(QDateTime(QDate(year, 6, 1), QTime(12, 0, second))));
}
