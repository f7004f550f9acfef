#include "platform/clock/dosdatetime.h"
#include "platform/clock/tickcount.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(TickCount, CanBeInjectedAndRestored)
{
    setTickSource([] { return 0xFFFFFFF0u; });
    EXPECT_EQ(tickCount(), 0xFFFFFFF0u);
    setTickSource({});
    const quint32 first = tickCount();
    EXPECT_LT(quint32(tickCount() - first), 1000u);
}

TEST(DosDateTime, RoundTripsWithTwoSecondResolution)
{
    const QDateTime moment(QDate(2026, 12, 12), QTime(13, 45, 59), Qt::LocalTime);
    const qint32 packed = dosDateTimeFromLocal(moment);
    EXPECT_EQ(quint32(packed) >> 16, quint32((2026 - 1980) << 9 | 12 << 5 | 12));
    EXPECT_EQ(quint32(packed) & 0xFFFF, quint32(13 << 11 | 45 << 5 | 29));
    EXPECT_EQ(localFromDosDateTime(packed), QDateTime(QDate(2026, 12, 12), QTime(13, 45, 58), Qt::LocalTime));
}

TEST(DosDateTime, InvalidValuesHaveNoDate)
{
    EXPECT_FALSE(localFromDosDateTime(-1).has_value());
    EXPECT_FALSE(localFromDosDateTime(0).has_value());                                 // month 0
    EXPECT_FALSE(localFromDosDateTime(qint32(quint32(40 << 9 | 2 << 5 | 30) << 16)).has_value());  // 30 February
    EXPECT_FALSE(localFromDosDateTime(qint32(quint32(40 << 9 | 1 << 5 | 1) << 16 | 24 << 11)).has_value());
}
