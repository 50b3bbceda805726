/*
 * Converts between instants, counted in seconds since 1970 UTC, and local calendar fields under
 * the given daylight rules. It also formats instants as English date and time text. The rules
 * library counts from 1901, so each call into it shifts the instant with RulesInstant and shifts
 * back afterwards. FromLocalDays inverts ToLocal, trying a daylight reading first and falling back
 * to standard time.
 */
#include "alarm_time.h"

#include <cstdio>

namespace wakely {

namespace {

const char* const kWeekdayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

// The rules count seconds from 1901.
int64_t RulesInstant(int64_t instant) {
    return instant + suite::kSecondsFrom1901To1970;
}

} // namespace

// secondOfDay must lie in 0..86399 for the hour, minute and second fields to be in range.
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
    // A local reading one second before 1970 gives local -1, which FloorDiv places in day -1 at
    // second 86399.
    const int64_t local = suite::LocalSeconds(RulesInstant(instant), rules) - RulesInstant(0);
    const int64_t days = FloorDiv(local, kSecondsPerDay);
    return LocalReading(days, local - days * kSecondsPerDay);
}

int64_t FromLocalDays(int64_t days, int64_t secondOfDay, const LocalTimeRules& rules) {
    const int64_t local = days * kSecondsPerDay + secondOfDay;
    // Adding rules.zone to the local standard reading gives the UTC instant.
    const int64_t asStandard = local + rules.zone;
    if (!rules.daylight)
        return asStandard;
    const int64_t asDaylight = asStandard - rules.daylightShift;
    // In a repeated hour both readings exist, and the daylight one is the earlier. For a skipped
    // clock time the daylight reading is not in daylight time, so the standard reading is used,
    // and it lands an hour later on the wall clock.
    if (suite::IsDaylightTime(RulesInstant(asDaylight), rules))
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
    // Weekday 0 is Sunday and month is 1-based, hence month - 1. The day is padded to two digits
    // and the year to four.
    std::snprintf(text, sizeof text, "%s, %s %02u, %04lld", kWeekdayNames[f.weekday],
                  kMonthNames[f.month - 1], f.day, static_cast<long long>(f.year));
    return text;
}

std::string TimeText(int64_t instant, const LocalTimeRules& rules) {
    const LocalFields f = ToLocal(instant, rules);
    char text[16];
    // The hour is not padded, so five minutes and nine seconds past seven reads "7:05:09".
    std::snprintf(text, sizeof text, "%u:%02u:%02u", f.hour, f.minute, f.second);
    return text;
}

} // namespace wakely
