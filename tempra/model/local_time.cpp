#include "local_time.h"

#include "date.h"

namespace tempra {

namespace {

constexpr int64_t kJulianOf1901 = 2415386; // day 0 of Time
constexpr int64_t kSecondsPerDay = 86400;

TimeEnvironment& PlatformEnvironment() {
    static TimeEnvironment env{&PlatformClock(), PlatformLocalTimeRules()};
    return env;
}

TimeEnvironment* g_current = nullptr; // set only by ScopedTimeEnvironment

// Seconds from the start of Time to local midnight of a date.
int64_t MidnightSeconds(const Date& date) {
    return (static_cast<int64_t>(date.Julian()) - kJulianOf1901) * kSecondsPerDay;
}

// The date of the n-th (5 = last) weekday of a month, as the platform's
// transition rules give it; invalid for a malformed rule.
Date NthWeekdayOfMonth(const TransitionRule& rule, unsigned year) {
    if (rule.month < 1 || rule.month > 12 || rule.week < 1 || rule.week > 5 || rule.dayOfWeek > 6)
        return Date();
    const unsigned weekday = rule.dayOfWeek == 0 ? 7 : rule.dayOfWeek; // Monday 1 .. Sunday 7
    const Date first(1, rule.month, year);
    Date day = first + static_cast<int>((weekday + 7 - first.WeekDay()) % 7);
    day += static_cast<int>(7 * (rule.week - 1));
    const Date last = first + static_cast<int>(Date::DaysInMonth(rule.month, year) - 1);
    while (day > last) // "fifth" means the last one in the month
        day -= 7;
    return day;
}

int64_t ClockSeconds(const TransitionRule& rule) {
    return int64_t(rule.hour) * 3600 + int64_t(rule.minute) * 60;
}

// The classic fixed rule: from 02:00 standard time on the start Sunday to
// 01:00 standard time on the last Sunday of October.
DaylightPeriod FixedRulePeriod(unsigned year, int32_t zone) {
    const Date lastSundayOfOctober = Date(31, 10, year).Previous(7);
    Date startSunday;
    if (year >= 1987)
        startSunday = Date(7, 4, year).Previous(7); // first Sunday of April
    else if (year == 1974)
        startSunday = Date(6, 1, year);
    else if (year == 1975)
        startSunday = Date(23, 2, year);
    else
        startSunday = Date(30, 4, year).Previous(7); // last Sunday of April
    DaylightPeriod p;
    p.observed = true;
    p.start = MidnightSeconds(startSunday) + 2 * 3600 + zone;
    p.end = MidnightSeconds(lastSundayOfOctober) + 1 * 3600 + zone;
    return p;
}

// Civil year of an instant given as seconds from the start of Time.
unsigned YearOfSeconds(int64_t seconds) {
    int64_t days = seconds / kSecondsPerDay;
    if (seconds % kSecondsPerDay < 0)
        --days;
    const int64_t julian = kJulianOf1901 + days;
    return julian > 0 ? Date(static_cast<uint32_t>(julian)).Year() : 0;
}

} // namespace

const TimeEnvironment& CurrentTimeEnvironment() {
    return g_current ? *g_current : PlatformEnvironment();
}

void SetCurrentLocalTimeRules(const LocalTimeRules& rules) {
    (g_current ? *g_current : PlatformEnvironment()).rules = rules;
}

bool SameLocalTimeRules(const LocalTimeRules& a, const LocalTimeRules& b) {
    const auto same = [](const TransitionRule& x, const TransitionRule& y) {
        return x.month == y.month && x.week == y.week && x.dayOfWeek == y.dayOfWeek &&
               x.hour == y.hour && x.minute == y.minute;
    };
    return a.zone == b.zone && a.daylight == b.daylight && a.hasTransitions == b.hasTransitions &&
           same(a.daylightStart, b.daylightStart) && same(a.daylightEnd, b.daylightEnd) &&
           a.daylightShift == b.daylightShift && a.twoDigitYearMax == b.twoDigitYearMax;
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

DaylightPeriod DaylightPeriodOf(unsigned year, const LocalTimeRules& rules) {
    if (!rules.daylight || rules.daylightShift <= 0)
        return {};
    if (!rules.hasTransitions)
        return FixedRulePeriod(year, rules.zone);

    const Date startDay = NthWeekdayOfMonth(rules.daylightStart, year);
    const Date endDay = NthWeekdayOfMonth(rules.daylightEnd, year);
    if (!startDay.IsValid() || !endDay.IsValid())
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

} // namespace tempra
