#ifndef _WIN32
// The platform's clock and local-time rules from the C library (TZ honoured).
#include "civil_date.h"
#include "local_time.h"

#include <ctime>
#include <vector>

namespace suite {

namespace {

class CLibraryClock : public Clock {
  public:
    LocalDateTime Now() const override {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        LocalDateTime local;
        local.year = static_cast<unsigned>(tm.tm_year + 1900);
        local.month = static_cast<unsigned>(tm.tm_mon + 1);
        local.day = static_cast<unsigned>(tm.tm_mday);
        local.hour = static_cast<unsigned>(tm.tm_hour);
        local.minute = static_cast<unsigned>(tm.tm_min);
        local.second = static_cast<unsigned>(tm.tm_sec);
        return local;
    }
    bool Instant(int64_t& seconds) const override {
        seconds = static_cast<int64_t>(std::time(nullptr)) + kSecondsFrom1901To1970;
        return true;
    }
};

std::tm LocalAt(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// The first second at which the daylight flag differs from its value at lo,
// given that it differs at hi.
std::time_t FindChange(std::time_t lo, std::time_t hi) {
    const int flagAtLo = LocalAt(lo).tm_isdst > 0;
    while (hi - lo > 1) {
        const std::time_t mid = lo + (hi - lo) / 2;
        if ((LocalAt(mid).tm_isdst > 0) == flagAtLo)
            lo = mid;
        else
            hi = mid;
    }
    return hi;
}

struct Change {
    std::time_t at;
    bool toDaylight;
    long offsetBefore, offsetAfter; // seconds east of GMT
};

// Every change of the daylight flag in a year, found by probing each day and
// narrowing down to the second.
std::vector<Change> DaylightChanges(int year) {
    std::tm jan1{};
    jan1.tm_year = year - 1900;
    jan1.tm_mday = 1;
    jan1.tm_hour = 12;
    jan1.tm_isdst = -1;
    const std::time_t begin = std::mktime(&jan1);
    std::vector<Change> changes;
    if (begin == static_cast<std::time_t>(-1))
        return changes;
    std::time_t previous = begin;
    for (int day = 1; day <= 366; ++day) {
        const std::time_t probe = begin + std::time_t(day) * 86400;
        if ((LocalAt(probe).tm_isdst > 0) != (LocalAt(previous).tm_isdst > 0)) {
            const std::time_t at = FindChange(previous, probe);
            const std::tm before = LocalAt(at - 1), after = LocalAt(at);
            changes.push_back({at, after.tm_isdst > 0, before.tm_gmtoff, after.tm_gmtoff});
        }
        previous = probe;
    }
    return changes;
}

// A transition as the n-th (5 = last) weekday of its month at a clock time.
TransitionRule RuleFromClock(const std::tm& clock) {
    TransitionRule rule;
    rule.month = static_cast<unsigned>(clock.tm_mon + 1);
    rule.dayOfWeek = static_cast<unsigned>(clock.tm_wday);
    const unsigned day = static_cast<unsigned>(clock.tm_mday);
    const unsigned year = static_cast<unsigned>(clock.tm_year + 1900);
    rule.week = day + 7 > DaysInMonth(year, rule.month) ? 5 : (day - 1) / 7 + 1;
    rule.hour = static_cast<unsigned>(clock.tm_hour);
    rule.minute = static_cast<unsigned>(clock.tm_min);
    return rule;
}

// The clock reading of an instant at a given offset east of GMT.
std::tm ClockAt(std::time_t t, long offsetEast) {
    const std::time_t shifted = t + offsetEast;
    std::tm tm{};
    gmtime_r(&shifted, &tm);
    return tm;
}

} // namespace

const Clock& PlatformClock() {
    static const CLibraryClock clock;
    return clock;
}

LocalTimeRules PlatformLocalTimeRules() {
    tzset();
    const std::time_t now = std::time(nullptr);
    const std::tm local = LocalAt(now);
    LocalTimeRules rules;
    rules.zone = static_cast<int32_t>(-local.tm_gmtoff);

    // Daylight saving as this year's two changes of the flag; anything else
    // (none, or a zone that changed its standard offset) counts as none.
    const std::vector<Change> changes = DaylightChanges(local.tm_year + 1900);
    if (changes.size() != 2 || changes[0].toDaylight == changes[1].toDaylight)
        return rules;
    // The period with the larger offset is the daylight time here, whatever
    // the flag says: a zone database may flag the winter instead (Ireland's
    // "negative daylight saving"), while Windows describes the same clock as
    // standard time in winter with an hour more in summer.
    const bool firstMovesAhead = changes[0].offsetAfter > changes[0].offsetBefore;
    const Change& start = firstMovesAhead ? changes[0] : changes[1];
    const Change& end = firstMovesAhead ? changes[1] : changes[0];
    const long standardOffset = start.offsetBefore, daylightOffset = start.offsetAfter;
    if (daylightOffset <= standardOffset || end.offsetBefore != daylightOffset ||
        end.offsetAfter != standardOffset)
        return rules;

    rules.zone = static_cast<int32_t>(-standardOffset);
    rules.daylight = true;
    rules.hasTransitions = true;
    rules.daylightShift = static_cast<int32_t>(daylightOffset - standardOffset);
    rules.daylightStart = RuleFromClock(ClockAt(start.at, standardOffset));
    rules.daylightEnd = RuleFromClock(ClockAt(end.at, daylightOffset));
    return rules;
}

} // namespace suite
#endif
