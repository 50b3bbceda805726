#pragma once
// Instants of the alarm clock: signed 64-bit seconds since 1970-01-01 00:00:00
// UTC, turned to and from local wall-clock time by the platform's rules.
#include "core/civil_date.h"
#include "core/local_time.h"

#include <cstdint>
#include <string>

namespace wakely {

// The calendar and the local-time rules are the suite's.
using suite::CivilDate;
using suite::CivilFromDays;
using suite::DaysFromCivil;
using suite::DaysInMonth;
using suite::FloorDiv;
using suite::kSecondsPerDay;
using suite::LocalTimeRules;
using suite::TransitionRule;
using suite::WeekdayOfDays;

// The earliest and latest instants an alarm may hold (years 1601 to 9999,
// what the platform's calendar functions handle).
constexpr int64_t kEarliestInstant = -suite::kSecondsFrom1601To1970;
constexpr int64_t kLatestInstant = 253402300799;

// The current instant in milliseconds, injected so every rule can be tested
// at any moment.
class AlarmClock {
  public:
    virtual ~AlarmClock() = default;
    virtual int64_t NowMs() const = 0;
    int64_t Now() const { return FloorDiv(NowMs(), 1000); }
};

// A clock for tests and tools.
class SetClock : public AlarmClock {
  public:
    explicit SetClock(int64_t nowMs = 0) : nowMs_(nowMs) {}
    int64_t NowMs() const override { return nowMs_; }
    void SetSeconds(int64_t s) { nowMs_ = s * 1000; }
    void SetMs(int64_t ms) { nowMs_ = ms; }

  private:
    int64_t nowMs_;
};

// An instant as a local wall-clock reading.
struct LocalFields {
    int64_t year = 1970;
    unsigned month = 1, day = 1, hour = 0, minute = 0, second = 0;
    unsigned weekday = 4; // 0 Sunday .. 6 Saturday
    int64_t days = 0;     // local date as days since 1970-01-01
};

// The reading of a local day (days since 1970-01-01) at a second of it
// (0 to 86399).
LocalFields LocalReading(int64_t days, int64_t secondOfDay);
int64_t SecondOfDay(const LocalFields& f);

LocalFields ToLocal(int64_t instant, const LocalTimeRules& rules);
// The instant of a local reading; fields out of range carry over. A clock
// time that occurs twice (daylight time ending) gives the first; one that
// is skipped (daylight time beginning) reads as standard time, which the
// clock shows an hour on.
int64_t FromLocal(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                  int64_t second, const LocalTimeRules& rules);
int64_t FromLocalDays(int64_t days, int64_t secondOfDay, const LocalTimeRules& rules);

// "Tuesday, March 05, 1996" and "7:05:00" of an instant in local time.
std::string DateText(int64_t instant, const LocalTimeRules& rules);
std::string TimeText(int64_t instant, const LocalTimeRules& rules);

} // namespace wakely
