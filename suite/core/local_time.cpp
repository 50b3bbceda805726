#include "local_time.h"

#include "civil_date.h"

namespace suite {

namespace {

// Days from 1 January 1901, where instants of the rules count from, to 1970.
constexpr int64_t kDaysFrom1901To1970 = kJulianOf1970 - kJulianOf1901;

TimeEnvironment& PlatformEnvironment() {
    static TimeEnvironment env{&PlatformClock(), PlatformLocalTimeRules()};
    return env;
}

TimeEnvironment* g_current = nullptr; // set only by ScopedTimeEnvironment

// Seconds from 1 January 1901 to local midnight of a day (days since 1970).
int64_t MidnightSeconds(int64_t days) {
    return (days + kDaysFrom1901To1970) * kSecondsPerDay;
}

// The latest Sunday on or before a day.
int64_t SundayOnOrBefore(int64_t days) {
    return days - WeekdayOfDays(days);
}

// The day of the n-th (5 = last) weekday of a month, as the platform's
// transition rules give it; false for a malformed rule.
bool NthWeekdayOfMonth(const TransitionRule& rule, int64_t year, int64_t& day) {
    if (rule.month < 1 || rule.month > 12 || rule.week < 1 || rule.week > 5 || rule.dayOfWeek > 6)
        return false;
    const int64_t first = DaysFromCivil(year, rule.month, 1);
    day = first + (rule.dayOfWeek + 7 - WeekdayOfDays(first)) % 7 + 7 * (rule.week - 1);
    const int64_t last = first + DaysInMonth(year, rule.month) - 1;
    while (day > last) // "fifth" means the last one in the month
        day -= 7;
    return true;
}

int64_t ClockSeconds(const TransitionRule& rule) {
    return int64_t(rule.hour) * 3600 + int64_t(rule.minute) * 60;
}

// The classic fixed rule: from 02:00 standard time on the start Sunday to
// 01:00 standard time on the last Sunday of October.
DaylightPeriod FixedRulePeriod(int64_t year, int32_t zone) {
    const int64_t lastSundayOfOctober = SundayOnOrBefore(DaysFromCivil(year, 10, 31));
    int64_t startSunday;
    if (year >= 1987)
        startSunday = SundayOnOrBefore(DaysFromCivil(year, 4, 7)); // first Sunday of April
    else if (year == 1974)
        startSunday = DaysFromCivil(year, 1, 6);
    else if (year == 1975)
        startSunday = DaysFromCivil(year, 2, 23);
    else
        startSunday = SundayOnOrBefore(DaysFromCivil(year, 4, 30)); // last Sunday of April
    DaylightPeriod p;
    p.observed = true;
    p.start = MidnightSeconds(startSunday) + 2 * 3600 + zone;
    p.end = MidnightSeconds(lastSundayOfOctober) + 1 * 3600 + zone;
    return p;
}

// Civil year of an instant given as seconds from 1 January 1901.
int64_t YearOfSeconds(int64_t seconds) {
    return CivilFromDays(FloorDiv(seconds, kSecondsPerDay) - kDaysFrom1901To1970).year;
}

} // namespace

const TimeEnvironment& CurrentTimeEnvironment() {
    return g_current ? *g_current : PlatformEnvironment();
}

void SetCurrentLocalTimeRules(const LocalTimeRules& rules) {
    (g_current ? *g_current : PlatformEnvironment()).rules = rules;
}

bool SameTransitionRule(const TransitionRule& a, const TransitionRule& b) {
    return a.month == b.month && a.week == b.week && a.dayOfWeek == b.dayOfWeek &&
           a.hour == b.hour && a.minute == b.minute;
}

bool SameLocalTimeRules(const LocalTimeRules& a, const LocalTimeRules& b) {
    return a.zone == b.zone && a.daylight == b.daylight && a.hasTransitions == b.hasTransitions &&
           SameTransitionRule(a.daylightStart, b.daylightStart) &&
           SameTransitionRule(a.daylightEnd, b.daylightEnd) && a.daylightShift == b.daylightShift &&
           a.twoDigitYearMax == b.twoDigitYearMax;
}

ScopedTimeEnvironment::ScopedTimeEnvironment(const TimeEnvironment& env)
    : previous_(g_current), env_(env) {
    if (!env_.clock)
        env_.clock = &PlatformClock();
    g_current = &env_;
}

ScopedTimeEnvironment::~ScopedTimeEnvironment() {
    g_current = previous_;
}

DaylightPeriod DaylightPeriodOf(int64_t year, const LocalTimeRules& rules) {
    if (!rules.daylight || rules.daylightShift <= 0)
        return {};
    if (!rules.hasTransitions)
        return FixedRulePeriod(year, rules.zone);

    int64_t startDay = 0, endDay = 0;
    if (!NthWeekdayOfMonth(rules.daylightStart, year, startDay) ||
        !NthWeekdayOfMonth(rules.daylightEnd, year, endDay))
        return {};
    DaylightPeriod p;
    p.observed = true;
    // The start is a standard clock time, the end a daylight clock time.
    p.start = MidnightSeconds(startDay) + ClockSeconds(rules.daylightStart) + rules.zone;
    p.end = MidnightSeconds(endDay) + ClockSeconds(rules.daylightEnd) + rules.zone -
            rules.daylightShift;
    return p;
}

bool IsDaylightTime(int64_t t, const LocalTimeRules& rules) {
    if (!rules.daylight)
        return false;
    const DaylightPeriod p = DaylightPeriodOf(YearOfSeconds(t), rules);
    if (!p.observed)
        return false;
    if (p.start <= p.end)
        return t >= p.start && t < p.end;
    return t >= p.start || t < p.end; // southern hemisphere: spans the new year
}

int64_t LocalSeconds(int64_t t, const LocalTimeRules& rules) {
    int64_t local = t - rules.zone;
    if (IsDaylightTime(t, rules))
        local += rules.daylightShift;
    return local;
}

LocalDateTime InstantClock::Now() const {
    const int64_t local = LocalSeconds(seconds_, CurrentTimeEnvironment().rules);
    const int64_t days = FloorDiv(local, kSecondsPerDay);
    const CivilDate date = CivilFromDays(days - kDaysFrom1901To1970);
    const auto second = static_cast<unsigned>(local - days * kSecondsPerDay);
    LocalDateTime reading;
    reading.year = static_cast<unsigned>(date.year);
    reading.month = date.month;
    reading.day = date.day;
    reading.hour = second / 3600;
    reading.minute = second / 60 % 60;
    reading.second = second % 60;
    return reading;
}

} // namespace suite
