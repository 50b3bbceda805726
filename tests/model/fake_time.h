#pragma once
// A local clock and local-time rules installed for the lifetime of a test.
#include "date.h"
#include "local_time.h"
#include "time.h"

#include <ostream>

namespace tempra {

// Readable values in test failures.
inline void PrintTo(const Time& t, std::ostream* os) {
    *os << t.Seconds() << " (" << t.AsString(true) << ")";
}
inline void PrintTo(const Date& d, std::ostream* os) {
    *os << d.Julian() << " (" << d.AsString() << ")";
}

} // namespace tempra

namespace tempra::testing {

inline LocalDateTime Local(unsigned y, unsigned mo, unsigned d, unsigned h = 0, unsigned mi = 0,
                           unsigned s = 0) {
    return LocalDateTime{y, mo, d, h, mi, s};
}

// The instant of a local clock reading under the rules in force.
inline Time At(unsigned y, unsigned mo, unsigned d, unsigned h = 0, unsigned mi = 0,
               unsigned s = 0) {
    return Time(Date(d, mo, y), h, mi, s);
}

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

class FakeTime {
  public:
    explicit FakeTime(const LocalTimeRules& rules, LocalDateTime now = Local(2026, 6, 3, 12))
        : clock_(now), scope_(TimeEnvironment{&clock_, rules}) {}
    void SetNow(const LocalDateTime& now) { clock_.Set(now); }

  private:
    FixedClock clock_;
    ScopedTimeEnvironment scope_;
};

} // namespace tempra::testing
