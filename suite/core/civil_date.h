#pragma once
// Day numbers of the proleptic Gregorian calendar, and the epochs the suite's
// programs count from. Days count from 1 January 1970 (day 0) and may be
// negative; every year, month and day of any day number is exact.
#include <cstdint>

namespace suite {

constexpr int64_t kSecondsPerDay = 86400;

// Julian day numbers of the epochs: tempra counts seconds from 1 January
// 1901, Wakely from 1 January 1970.
constexpr int64_t kJulianOf1901 = 2415386;
constexpr int64_t kJulianOf1970 = 2440588;
// Seconds from 1 January 1901 to 1 January 1970: Unix time + this = seconds
// since 1901.
constexpr int64_t kSecondsFrom1901To1970 = (kJulianOf1970 - kJulianOf1901) * kSecondsPerDay;
// Seconds from 1 January 1601, where the platform's file times begin, to 1970.
constexpr int64_t kSecondsFrom1601To1970 = 11644473600;

// The platform's file times count 100 ns steps from 1601; this one is a
// Unix time's.
constexpr int64_t kFileTimeStepsPerSecond = 10000000;
constexpr int64_t FileTimeOfUnix(int64_t seconds) {
    return (seconds + kSecondsFrom1601To1970) * kFileTimeStepsPerSecond;
}

// Division and remainder rounding towards minus infinity, for instants
// before an epoch.
constexpr int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
constexpr int64_t FloorMod(int64_t a, int64_t b) {
    return a - FloorDiv(a, b) * b;
}

struct CivilDate {
    int64_t year = 1970;
    unsigned month = 1, day = 1; // 1..12, 1..31
};

// Days since 1970-01-01 of a date; a day or month out of range carries into
// the next month or year (31 April is 1 May).
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day);
CivilDate CivilFromDays(int64_t days);
// 0 Sunday .. 6 Saturday.
unsigned WeekdayOfDays(int64_t days);
bool IsLeapYear(int64_t year);
// 0 for a month outside 1..12.
unsigned DaysInMonth(int64_t year, unsigned month);

} // namespace suite
