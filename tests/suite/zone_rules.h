#pragma once
// Local-time rules of a few real places, for tests of anything that reads
// the local clock.
#include "core/local_time.h"

namespace suite::testing {

inline LocalTimeRules NoDaylight(int32_t zone) {
    LocalTimeRules r;
    r.zone = zone;
    return r;
}

// GMT without daylight time, with the platform's two-digit year setting
// (0: none).
inline LocalTimeRules TwoDigitYearsUpTo(unsigned twoDigitYearMax) {
    LocalTimeRules r;
    r.twoDigitYearMax = twoDigitYearMax;
    return r;
}

// The classic fixed rule (first Sunday of April to last Sunday of October), US Eastern.
inline LocalTimeRules FixedRuleEastern() {
    LocalTimeRules r;
    r.zone = 18000;
    r.daylight = true;
    return r;
}

inline LocalTimeRules WithTransitions(int32_t zone, TransitionRule start, TransitionRule end,
                                      int32_t shift = 3600) {
    LocalTimeRules r;
    r.zone = zone;
    r.daylight = true;
    r.hasTransitions = true;
    r.daylightStart = start;
    r.daylightEnd = end;
    r.daylightShift = shift;
    return r;
}

// US Eastern since 2007: second Sunday of March 02:00 to first Sunday of November 02:00.
inline LocalTimeRules UsEastern() {
    return WithTransitions(18000, {3, 2, 0, 2, 0}, {11, 1, 0, 2, 0});
}
// Central Europe: last Sunday of March 02:00 to last Sunday of October 03:00.
inline LocalTimeRules CentralEurope() {
    return WithTransitions(-3600, {3, 5, 0, 2, 0}, {10, 5, 0, 3, 0});
}
// Sydney: first Sunday of October 02:00 to first Sunday of April 03:00.
inline LocalTimeRules Sydney() {
    return WithTransitions(-36000, {10, 1, 0, 2, 0}, {4, 1, 0, 3, 0});
}
// Lord Howe Island: a half-hour shift, first Sunday of October to first Sunday of April 02:00.
inline LocalTimeRules LordHowe() {
    return WithTransitions(-37800, {10, 1, 0, 2, 0}, {4, 1, 0, 2, 0}, 1800);
}

} // namespace suite::testing
