#include "civil_date.h"

namespace suite {

// Howard Hinnant's days_from_civil and civil_from_days: years counted from
// 1 March so that the leap day ends the year, in 400-year eras.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
    // Carry the month into the year first, the day afterwards.
    year += FloorDiv(month - 1, 12);
    month = FloorMod(month - 1, 12) + 1;
    const int64_t y = month <= 2 ? year - 1 : year;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yearOfEra = y - era * 400;                        // [0, 399]
    const int64_t shiftedMonth = month > 2 ? month - 3 : month + 9; // [0, 11], 0 = March
    const int64_t dayOfYear = (153 * shiftedMonth + 2) / 5;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468 + (day - 1);
}

CivilDate CivilFromDays(int64_t days) {
    const int64_t z = days + 719468; // days since 1 March of year 0
    const int64_t era = FloorDiv(z, 146097);
    const int64_t dayOfEra = z - era * 146097; // [0, 146096]
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365; // [0, 399]
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153; // [0, 11], 0 = March
    CivilDate date;
    date.day = static_cast<unsigned>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    date.month = static_cast<unsigned>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    date.year = yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0);
    return date;
}

unsigned WeekdayOfDays(int64_t days) {
    return static_cast<unsigned>(FloorMod(days + 4, 7)); // 1970-01-01 a Thursday
}

bool IsLeapYear(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

unsigned DaysInMonth(int64_t year, unsigned month) {
    static const unsigned kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return kLengths[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

} // namespace suite
