#include "alarm_time.h"

#include <cstdio>

namespace wakely {

namespace {

constexpr int64_t kUnixToTime = 2177452800; // 1970 in seconds since 1901, the rules' epoch

const char* const kWeekdayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

int64_t FloorDiv(int64_t a, int64_t b) {
    return AlarmClock::FloorDiv(a, b);
}

bool Daylight(int64_t instant, const LocalTimeRules& rules) {
    return rules.daylight && tempra::IsDaylightTime(instant + kUnixToTime, rules);
}

} // namespace

// Howard Hinnant's days_from_civil: years counted from 1 March so that the
// leap day ends the year.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
    // Carry the month into the year first, the day afterwards.
    year += FloorDiv(month - 1, 12);
    month = month - 1 - FloorDiv(month - 1, 12) * 12 + 1;
    const int64_t y = month <= 2 ? year - 1 : year;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yearOfEra = y - era * 400;
    const int64_t shiftedMonth = month > 2 ? month - 3 : month + 9;
    const int64_t dayOfYear = (153 * shiftedMonth + 2) / 5;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468 + (day - 1);
}

CivilDate CivilFromDays(int64_t days) {
    const int64_t z = days + 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    CivilDate date;
    date.day = static_cast<unsigned>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    date.month = static_cast<unsigned>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    date.year = yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0);
    return date;
}

unsigned WeekdayOfDays(int64_t days) {
    return static_cast<unsigned>(days + 4 - FloorDiv(days + 4, 7) * 7); // 1970-01-01 a Thursday
}

unsigned DaysInMonth(int64_t year, unsigned month) {
    static const unsigned kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kLengths[month - 1] + (month == 2 && leap ? 1 : 0);
}

LocalFields LocalReading(int64_t days, int64_t secondOfDay) {
    LocalFields f;
    f.days = days;
    const CivilDate date = CivilFromDays(days);
    f.year = date.year;
    f.month = date.month;
    f.day = date.day;
    f.hour = static_cast<unsigned>(secondOfDay / 3600);
    f.minute = static_cast<unsigned>(secondOfDay / 60 % 60);
    f.second = static_cast<unsigned>(secondOfDay % 60);
    f.weekday = WeekdayOfDays(days);
    return f;
}

int64_t SecondOfDay(const LocalFields& f) {
    return int64_t(f.hour) * 3600 + f.minute * 60 + f.second;
}

LocalFields ToLocal(int64_t instant, const LocalTimeRules& rules) {
    int64_t local = instant - rules.zone;
    if (Daylight(instant, rules))
        local += rules.daylightShift;
    const int64_t days = FloorDiv(local, kSecondsPerDay);
    return LocalReading(days, local - days * kSecondsPerDay);
}

int64_t FromLocalDays(int64_t days, int64_t secondOfDay, const LocalTimeRules& rules) {
    const int64_t local = days * kSecondsPerDay + secondOfDay;
    const int64_t asStandard = local + rules.zone;
    if (!rules.daylight)
        return asStandard;
    const int64_t asDaylight = asStandard - rules.daylightShift;
    if (Daylight(asDaylight, rules))
        return asDaylight; // also the first pass of a repeated hour
    return asStandard;     // standard time, or a skipped clock time read as standard
}

int64_t FromLocal(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                  int64_t second, const LocalTimeRules& rules) {
    return FromLocalDays(DaysFromCivil(year, month, day), hour * 3600 + minute * 60 + second,
                         rules);
}

std::string DateText(int64_t instant, const LocalTimeRules& rules) {
    const LocalFields f = ToLocal(instant, rules);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %s %02u, %04lld", kWeekdayNames[f.weekday],
                  kMonthNames[f.month - 1], f.day, static_cast<long long>(f.year));
    return text;
}

std::string TimeText(int64_t instant, const LocalTimeRules& rules) {
    const LocalFields f = ToLocal(instant, rules);
    char text[16];
    std::snprintf(text, sizeof text, "%u:%02u:%02u", f.hour, f.minute, f.second);
    return text;
}

} // namespace wakely
