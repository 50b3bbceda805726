/*
 * Turns due instants in seconds into timer waits in milliseconds, finds the next ring across the
 * list through RingTime, and re-maps a due so it keeps its wall time when the local-time rules
 * change.
 */
#include "timing.h"

#include "snooze.h"

#include <algorithm>

namespace wakely {

uint32_t TimerDelayMs(int64_t due, int64_t nowMs) {
    const int64_t wait = due * 1000 - nowMs;
    // Example: due 100 at nowMs 99000 waits 1000 ms, while a due a day away is cut to 900000 ms,
    // so the timer is armed again after that step.
    return static_cast<uint32_t>(std::clamp<int64_t>(wait, 0, kMaxTimerStepMs));
}

bool IsDue(int64_t due, int64_t nowMs) {
    return nowMs >= due * 1000 - kEarlyToleranceMs;
}

int64_t EarliestDue(const AlarmList& list, int64_t now) {
    int64_t earliest = 0;
    for (const AlarmRecord& r : list) {
        const int64_t ring = RingTime(r);
        if (ring > now && (earliest == 0 || ring < earliest))
            earliest = ring;
    }
    return earliest;
}

int64_t WakeInstant(const AlarmList& list, int64_t now) {
    const int64_t due = EarliestDue(list, now);
    // Never before now + 1: with an alarm 10 s away, the wake instant is now + 1 rather than 20 s
    // in the past.
    return due == 0 ? 0 : std::max(due - kWakeLeadSeconds, now + 1);
}

bool SameRules(const LocalTimeRules& a, const LocalTimeRules& b) {
    if (a.zone != b.zone || a.daylight != b.daylight)
        return false;
    if (!a.daylight)
        return true;
    return a.hasTransitions == b.hasTransitions && a.daylightShift == b.daylightShift &&
           (!a.hasTransitions || (suite::SameTransitionRule(a.daylightStart, b.daylightStart) &&
                                  suite::SameTransitionRule(a.daylightEnd, b.daylightEnd)));
}

int64_t KeepWallTime(int64_t due, int32_t clock, const LocalTimeRules& before,
                     const LocalTimeRules& now) {
    if (due == 0)
        return 0;
    const LocalFields f = MeantLocalTime(due, clock, before);
    return FromLocalDays(f.days, SecondOfDay(f), now);
}

int64_t FileTimeOf(int64_t instant) {
    return suite::FileTimeOfUnix(instant);
}

} // namespace wakely
