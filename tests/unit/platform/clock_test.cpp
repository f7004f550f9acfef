/*
 * Checks two clock helpers. One is the injectable tick counter. The other packs local time into
 * the 32-bit DOS date and time: the high half holds the years since 1980, the month and the day,
 * and the low half holds the hour, the minute and the seconds halved. The tests cover a round
 * trip, invalid fields, and clamping at both ends of the range.
 */
#include "platform/clock/dosdatetime.h"
#include "platform/clock/tickcount.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(TickCount, CanBeInjectedAndRestored)
{
    // A value 16 ticks before the 32-bit counter wraps.
    setTickSource([] { return 0xFFFFFFF0u; });
    EXPECT_EQ(tickCount(), 0xFFFFFFF0u);
    // An empty source restores the real clock. The unsigned difference stays small even across a
    // wrap.
    setTickSource({});
    const quint32 first = tickCount();
    EXPECT_LT(quint32(tickCount() - first), 1000u);
}

TEST(DosDateTime, RoundTripsWithTwoSecondResolution)
{
    const QDateTime moment(QDate(2026, 12, 12), QTime(13, 45, 59), Qt::LocalTime);
    const qint32 packed = dosDateTimeFromLocal(moment);
    EXPECT_EQ(quint32(packed) >> 16, quint32((2026 - 1980) << 9 | 12 << 5 | 12));
    // 59 seconds are stored as 29 two-second units, so unpacking gives 58.
    EXPECT_EQ(quint32(packed) & 0xFFFF, quint32(13 << 11 | 45 << 5 | 29));
    EXPECT_EQ(localFromDosDateTime(packed), QDateTime(QDate(2026, 12, 12), QTime(13, 45, 58), Qt::LocalTime));
}

TEST(DosDateTime, InvalidValuesHaveNoDate)
{
    // All bits set give month 15, which is no month.
    EXPECT_FALSE(localFromDosDateTime(-1).has_value());
    EXPECT_FALSE(localFromDosDateTime(0).has_value());                                 // month 0
    EXPECT_FALSE(localFromDosDateTime(qint32(quint32(40 << 9 | 2 << 5 | 30) << 16)).has_value());  // 30 February
    // Year 2020, January 1, at hour 24.
    EXPECT_FALSE(localFromDosDateTime(qint32(quint32(40 << 9 | 1 << 5 | 1) << 16 | 24 << 11)).has_value());
}

struct DosRangeCase {
    const char* name;
    QDateTime moment;
    QDateTime packedAs;
};

// Makes test output show the case's name instead of its bytes.
void PrintTo(const DosRangeCase& c, std::ostream* out)
{
    *out << c.name;
}

class DosDateTimeRange : public testing::TestWithParam<DosRangeCase> {};

// The format holds the years 1980 to 2107; a moment outside them packs as the
// nearest one inside, never as a year that wrapped around.
TEST_P(DosDateTimeRange, PacksTheNearestMomentItCanHold)
{
    const DosRangeCase& c = GetParam();
    EXPECT_EQ(localFromDosDateTime(dosDateTimeFromLocal(c.moment)), c.packedAs);
}

const QDateTime earliestDos(QDate(1980, 1, 1), QTime(0, 0), Qt::LocalTime);
// The last second that can be stored is 58. 2107 is 1980 plus 127, the largest year that seven
// bits hold.
const QDateTime latestDos(QDate(2107, 12, 31), QTime(23, 59, 58), Qt::LocalTime);

INSTANTIATE_TEST_SUITE_P(
    Ends, DosDateTimeRange,
    testing::Values(
        DosRangeCase{"Year1970", QDateTime(QDate(1970, 6, 15), QTime(12, 30), Qt::LocalTime), earliestDos},
        DosRangeCase{"LastMomentOf1979", QDateTime(QDate(1979, 12, 31), QTime(23, 59, 59), Qt::LocalTime), earliestDos},
        DosRangeCase{"FirstMomentOf1980", earliestDos, earliestDos},
        DosRangeCase{"LastMomentOf2107", QDateTime(QDate(2107, 12, 31), QTime(23, 59, 59), Qt::LocalTime), latestDos},
        DosRangeCase{"Year2108", QDateTime(QDate(2108, 1, 1), QTime(0, 0), Qt::LocalTime), latestDos},
        DosRangeCase{"Year2300", QDateTime(QDate(2300, 7, 4), QTime(8, 0), Qt::LocalTime), latestDos}),
    [](const auto& info) { return std::string(info.param.name); });
