#pragma once
// Timer arithmetic of the alarms: how long to wait, whether a timer that
// fired found its alarm due, and when to wake a sleeping computer.
#include "alarm_list.h"

#include <cstdint>

namespace wakely {

// The longest single wait. The platform timer counts milliseconds in 32
// bits and runs on the tick count, which does not follow clock changes
// nor always stop in sleep; waiting in steps keeps every due instant in reach
// and bounds any drift.
constexpr int64_t kMaxTimerStepMs = 15 * 60 * 1000;
// A timer may fire this early and still find its alarm due.
constexpr int64_t kEarlyToleranceMs = 50;
// A sleeping computer is woken this long before the alarm, so that it is
// up and the notification shows on time.
constexpr int64_t kWakeLeadSeconds = 30;
// A notification shown this late shows the instant the alarm was due.
constexpr int64_t kLateSeconds = 60;

// Milliseconds to the next timer for an alarm due at `due` (0 when due or past).
uint32_t TimerDelayMs(int64_t due, int64_t nowMs);
// Whether an alarm whose timer fired at nowMs has come due.
bool IsDue(int64_t due, int64_t nowMs);

// The earliest instant after now at which an alarm rings (its due or its
// snooze), 0 when none.
int64_t EarliestDue(const AlarmList& list, int64_t now);
// The instant the wake timer is set for, 0 for none.
int64_t WakeInstant(const AlarmList& list, int64_t now);
// Whether two sets of local-time rules tell the same wall clock.
bool SameRules(const LocalTimeRules& a, const LocalTimeRules& b);
// The instant that shows under `now` the wall time `due` stood for under
// `before`, with the alarm's clock (an alarm at 7:00 stays at 7:00 when the
// time zone changes).
int64_t KeepWallTime(int64_t due, int32_t clock, const LocalTimeRules& before,
                     const LocalTimeRules& now);

// An instant as the platform's absolute timer due time: 100 ns steps since
// 1601-01-01 UTC.
int64_t FileTimeOf(int64_t instant);

} // namespace wakely
