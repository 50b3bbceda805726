// Day numbers of the calendar: known days both ways, every day of four
// centuries and more, the carry of an out-of-range month or day, weekdays,
// and division that rounds down before an epoch.
#include "civil_date.h"

#include <gtest/gtest.h>

namespace suite {
namespace {

// Each row is checked in both directions. Year 0 exists and is a leap year: 0-03-01 is -719468, 60
// days earlier is 0-01-01, and one day before that is -1-12-31 at -719529.
TEST(CivilDate, KnownDaysBothWays) {
    struct Case {
        int64_t year;
        unsigned month, day;
        int64_t days;
    } cases[] = {
        {1970, 1, 1, 0},       {1969, 12, 31, -1},    {2000, 2, 29, 11016},    {2000, 3, 1, 11017},
        {1901, 1, 1, -25202},  {1601, 1, 1, -134774}, {9999, 12, 31, 2932896}, {0, 3, 1, -719468},
        {-1, 12, 31, -719529}, {2026, 12, 13, 20800}, {1900, 2, 28, -25509},   {1900, 3, 1, -25508},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DaysFromCivil(c.year, c.month, c.day), c.days) << c.year << "-" << c.month;
        const CivilDate d = CivilFromDays(c.days);
        EXPECT_EQ(d.year, c.year) << c.days;
        EXPECT_EQ(d.month, c.month) << c.days;
        EXPECT_EQ(d.day, c.day) << c.days;
    }
    // The epochs agree with the day numbers.
    EXPECT_EQ(DaysFromCivil(1901, 1, 1) * kSecondsPerDay, -kSecondsFrom1901To1970);
    // Multiplying by kSecondsPerDay ties both epoch constants to the same day numbering.
    EXPECT_EQ(DaysFromCivil(1601, 1, 1) * kSecondsPerDay, -kSecondsFrom1601To1970);
}

TEST(CivilDate, EveryDayFollowsTheOneBefore) {
    // This starts on the day before the loop's first day, so the loop's first step is checked as
    // well.
    CivilDate previous = CivilFromDays(DaysFromCivil(1599, 12, 31));
    // The span from 1600 to 2400 holds the leap centuries 1600 and 2000 and the common ones 1700,
    // 1800, 1900 and 2100, and it crosses from negative day numbers into positive ones at 1970.
    for (int64_t days = DaysFromCivil(1600, 1, 1); days <= DaysFromCivil(2401, 1, 1); ++days) {
        const CivilDate d = CivilFromDays(days);
        ASSERT_EQ(DaysFromCivil(d.year, d.month, d.day), days);
        const bool nextDay =
            d.year == previous.year && d.month == previous.month && d.day == previous.day + 1;
        const bool nextMonth =
            d.day == 1 && previous.day == DaysInMonth(previous.year, previous.month) &&
            (d.month == previous.month + 1 ||
             (d.month == 1 && previous.month == 12 && d.year == previous.year + 1));
        ASSERT_TRUE(nextDay || nextMonth) << days;
        // Weekdays must step by one modulo 7 across day 0 too, which needs the weekday of a
        // negative day number to land in 0..6.
        ASSERT_EQ(WeekdayOfDays(days), (WeekdayOfDays(days - 1) + 1) % 7) << days;
        previous = d;
    }
}

// A day or month outside its range carries into a neighbouring month or year. Month 0 is December
// of the year before, month -11 is twelve months before January, and day 0 is the last day of the
// month before.
TEST(CivilDate, OutOfRangeMonthsAndDaysCarry) {
    EXPECT_EQ(DaysFromCivil(2026, 4, 31), DaysFromCivil(2026, 5, 1));
    EXPECT_EQ(DaysFromCivil(2026, 13, 1), DaysFromCivil(2027, 1, 1));
    EXPECT_EQ(DaysFromCivil(2026, 0, 1), DaysFromCivil(2025, 12, 1));
    EXPECT_EQ(DaysFromCivil(2026, -11, 1), DaysFromCivil(2025, 1, 1));
    EXPECT_EQ(DaysFromCivil(2026, 3, 0), DaysFromCivil(2026, 2, 28));
}

TEST(CivilDate, WeekdaysLeapYearsAndMonthLengths) {
    EXPECT_EQ(WeekdayOfDays(0), 4u);                           // a Thursday
    EXPECT_EQ(WeekdayOfDays(-1), 3u);                          // a Wednesday
    EXPECT_EQ(WeekdayOfDays(DaysFromCivil(2026, 12, 13)), 0u); // a Sunday
    EXPECT_EQ(WeekdayOfDays(DaysFromCivil(1601, 1, 1)), 1u);   // a Monday
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(2026));
    EXPECT_EQ(DaysInMonth(2024, 2), 29u);
    EXPECT_EQ(DaysInMonth(2100, 2), 28u);
    EXPECT_EQ(DaysInMonth(2026, 4), 30u);
    // DaysInMonth does not carry, so a month outside 1..12 has 0 days.
    EXPECT_EQ(DaysInMonth(2026, 0), 0u);
    EXPECT_EQ(DaysInMonth(2026, 13), 0u);
}

// Plain C++ division truncates -7 / 2 to -3, whereas FloorDiv rounds down to -4. FloorMod stays in
// 0..divisor-1, so the second before the epoch is second 86399 of the day before.
TEST(CivilDate, DivisionRoundsDown) {
    EXPECT_EQ(FloorDiv(7, 2), 3);
    EXPECT_EQ(FloorDiv(-7, 2), -4);
    EXPECT_EQ(FloorDiv(-8, 2), -4);
    EXPECT_EQ(FloorDiv(7, -2), -4);
    EXPECT_EQ(FloorMod(-1, kSecondsPerDay), kSecondsPerDay - 1);
    EXPECT_EQ(FloorMod(-86400, kSecondsPerDay), 0);
}

} // namespace
} // namespace suite
