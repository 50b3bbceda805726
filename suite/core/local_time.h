#pragma once
// Local-time parameters and the injected clock. Every local hour, minute and
// date the programs show or compute goes through these rules, and tempra's
// through one TimeEnvironment, so a test can set any instant and any zone.
// Instants here are seconds since 1 January 1901 00:00:00 GMT (tempra's
// Time; Wakely adds kSecondsFrom1901To1970 to its own).
#include <cstdint>
#include <memory>

namespace suite {

// A local calendar date and clock time as the platform reports it.
struct LocalDateTime {
    unsigned year = 0, month = 0, day = 0;
    unsigned hour = 0, minute = 0, second = 0;
};

// When a daylight period begins or ends in a year, in the form the platform
// reports it: the n-th (5 = last) weekday of a month at a local clock time.
// The start is given in standard time, the end in daylight time.
struct TransitionRule {
    unsigned month = 0;     // 1..12
    unsigned week = 0;      // 1..4, 5 = last in the month
    unsigned dayOfWeek = 0; // 0 Sunday .. 6 Saturday
    unsigned hour = 0, minute = 0;
};

struct LocalTimeRules {
    int32_t zone = 0;      // seconds west of GMT, standard time (positive west)
    bool daylight = false; // the locality observes daylight saving at all
    // With transitions the platform's rule decides; without, the classic fixed
    // rule (first Sunday of April 02:00 to last Sunday of October 01:00 standard).
    bool hasTransitions = false;
    TransitionRule daylightStart, daylightEnd;
    int32_t daylightShift = 3600; // seconds added to standard time while in daylight time
    // The last year a two-digit year stands for, as the platform's regional
    // setting gives it; 0 where it gives none.
    unsigned twoDigitYearMax = 0;
};

// The source of "now": the local calendar date and clock time.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() const = 0;
    // The current instant in seconds since 1 January 1901 00:00:00 GMT, where
    // the platform tells it. A local clock reading alone cannot tell the two
    // passes of the hour repeated when daylight time ends.
    virtual bool Instant(int64_t& seconds) const {
        (void)seconds;
        return false;
    }
};

// The clock and the rules in force. The process starts with the platform's;
// tests install their own with ScopedTimeEnvironment.
struct TimeEnvironment {
    const Clock* clock = nullptr;
    LocalTimeRules rules;
};

const TimeEnvironment& CurrentTimeEnvironment();
// Puts rules read anew in force (the zone or its daylight rules changed while
// the program runs): those of the environment in force, the platform's or a
// test's.
void SetCurrentLocalTimeRules(const LocalTimeRules& rules);
bool SameLocalTimeRules(const LocalTimeRules& a, const LocalTimeRules& b);
bool SameTransitionRule(const TransitionRule& a, const TransitionRule& b);

// Daylight time of one year as instants: it runs from start
// (included) to end (excluded). When start lies after end (southern
// hemisphere) daylight time spans the turn of the year instead.
struct DaylightPeriod {
    bool observed = false;
    int64_t start = 0, end = 0;
};
DaylightPeriod DaylightPeriodOf(int64_t year, const LocalTimeRules& rules);

// Whether an instant (any seconds, before 1901 too) lies in daylight time.
bool IsDaylightTime(int64_t t, const LocalTimeRules& rules);
// The local clock reading of an instant, as seconds from 1901 on that clock.
int64_t LocalSeconds(int64_t t, const LocalTimeRules& rules);

// The time-zone information Windows reports (TIME_ZONE_INFORMATION and the
// result of GetTimeZoneInformation), in portable form. Biases are minutes
// west of GMT; a date with month 0 means none, a year other than 0 an
// absolute date instead of a yearly rule.
struct ZoneInformation {
    enum Id : unsigned { Unknown = 0, Standard = 1, Daylight = 2, Invalid = 0xFFFFFFFFu };
    struct When {
        unsigned year = 0, month = 0, dayOfWeek = 0, day = 0;
        unsigned hour = 0, minute = 0, second = 0;
    };
    unsigned id = Unknown;
    int32_t bias = 0, standardBias = 0, daylightBias = 0;
    When standardDate, daylightDate;
};
LocalTimeRules RulesFromZoneInformation(const ZoneInformation& info);

// The platform's clock and rules (GetLocalTime/GetTimeZoneInformation on
// Windows, the C library's local time elsewhere, TZ honoured).
const Clock& PlatformClock();
LocalTimeRules PlatformLocalTimeRules();

class ScopedTimeEnvironment {
  public:
    explicit ScopedTimeEnvironment(const TimeEnvironment& env);
    ~ScopedTimeEnvironment();
    ScopedTimeEnvironment(const ScopedTimeEnvironment&) = delete;
    ScopedTimeEnvironment& operator=(const ScopedTimeEnvironment&) = delete;

  private:
    TimeEnvironment* previous_;
    TimeEnvironment env_;
};

// A clock for tests and tools: reports a settable local date and time.
class FixedClock : public Clock {
  public:
    explicit FixedClock(LocalDateTime now = {}) : now_(now) {}
    LocalDateTime Now() const override { return now_; }
    void Set(const LocalDateTime& now) { now_ = now; }

  private:
    LocalDateTime now_;
};

// A clock standing at one instant, which it tells. Unlike
// a local reading, an instant in the hour repeated when daylight time ends is
// not taken for the other pass.
class InstantClock : public Clock {
  public:
    explicit InstantClock(int64_t seconds = 0) : seconds_(seconds) {}
    // The local reading of the instant under the rules in force.
    LocalDateTime Now() const override;
    bool Instant(int64_t& seconds) const override {
        seconds = seconds_;
        return true;
    }
    void Set(int64_t seconds) { seconds_ = seconds; }

  private:
    int64_t seconds_;
};

} // namespace suite
