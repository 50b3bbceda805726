// Moving an event to its next due time according to its frequency.
#include "event.h"
#include "local_time.h"

#include <algorithm>

namespace tempra {

namespace {

struct ClockTime {
    unsigned hour, minute, second;
};

ClockTime ClockOf(const Time& t) {
    return {t.Hour(), t.Minute(), t.Second()};
}

bool operator==(const ClockTime& a, const ClockTime& b) {
    return a.hour == b.hour && a.minute == b.minute && a.second == b.second;
}

// The clock time the event keeps from day to day: that of its due time.
// A due time moved out of the hour skipped when daylight time began (02:30 to
// 03:30) keeps the clock time it was moved from, which its previous due time
// still shows; otherwise the event would stay an hour late all year.
ClockTime EventClock(const Event& event) {
    const Time due = event.nextScheduled;
    const ClockTime clock = ClockOf(due);
    const uint32_t shift = static_cast<uint32_t>(CurrentTimeEnvironment().rules.daylightShift);
    const bool inFirstDaylightHour = due.IsDST() && due.Seconds() > shift && !(due - shift).IsDST();
    const uint32_t secondOfDay = clock.hour * 3600 + clock.minute * 60 + clock.second;
    if (!inFirstDaylightHour || secondOfDay < shift)
        return clock;
    const uint32_t before = secondOfDay - shift;
    const ClockTime skipped{before / 3600, before % 3600 / 60, before % 60};
    return ClockOf(event.lastScheduled) == skipped ? skipped : clock;
}

// The event's clock time on a day. A reading skipped when daylight time
// begins moves on by the daylight shift instead of becoming invalid.
Time OnDay(const Date& day, const ClockTime& clock) {
    return Time::AtClock(day, clock.hour, clock.minute, clock.second);
}

Time FromSeconds(int64_t seconds) {
    return seconds > 0 && seconds <= int64_t(UINT32_MAX) ? Time::FromSeconds(uint32_t(seconds))
                                                         : Time();
}

// Stores a computed due time. One that cannot be a Time (past 2037) is never
// stored: the event keeps its old time and stops, as at the end of scheduling.
void Adopt(Event& event, const Time& next) {
    if (next.IsValid())
        event.nextScheduled = next;
    else
        event.enabled = 0;
}

// Weekdays 1 Monday .. 7 Sunday; the days a Week Days or Week Ends event skips.
bool IsWeekend(const Date& d) {
    return d.WeekDay() > 5;
}

// The first valid day of a month at or before the wanted one: 31 April is 30 April.
Date ClampedDate(unsigned day, unsigned month, unsigned year) {
    while (day > 1 && !Date::DayWithinMonth(month, day, year))
        --day;
    return Date(day, month, year);
}

} // namespace

bool Event::HasRunToday() const {
    return Date(lastExecuted) == Date::Today();
}

bool Event::HasRunThisHour() const {
    const Time now = Time::Now();
    return Time(Date::Today(), now.Hour(), 0, 0) ==
           Time(Date(lastExecuted), lastExecuted.Hour(), 0, 0);
}

void Event::ReSchedule() {
    const bool hasRule = frequency <= Interval && frequency != Hours && frequency != MonthDates &&
                         frequency != MonthDays;
    if (hasRule) {
        const Date today = Date::Today();
        const Time now = Time::Now();
        const Time old = nextScheduled;
        // The clock time comes from the previous due time, which is kept in
        // lastScheduled until every rule, the interval's too, has read it.
        const ClockTime clock = EventClock(*this);

        switch (frequency) {
        case OneTime:
            enabled = 0;
            break;
        case Hourly: {
            // Keep the minute and second; stay in this hour unless already past it.
            Time base = now;
            if (now.Minute() > old.Minute() || HasRunThisHour())
                base = FromSeconds(int64_t(now.Seconds()) + 3600);
            Adopt(*this, Time::AtClock(Date(base), base.Hour(), old.Minute(), old.Second()));
            break;
        }
        case Daily: {
            const Time todays = OnDay(today, clock);
            Adopt(*this, !HasRunToday() && now < todays ? todays : OnDay(today + 1, clock));
            break;
        }
        case Weekly: {
            const unsigned target = Date(old).WeekDay();
            Date day = today + static_cast<int>((target + 7 - today.WeekDay()) % 7);
            if (OnDay(day, clock) < now)
                day += 7;
            Adopt(*this, OnDay(day, clock));
            break;
        }
        case WeekDays:
        case WeekEnds: {
            const bool wantWeekend = frequency == WeekEnds;
            const Time todays = OnDay(today, clock);
            if (IsWeekend(today) != wantWeekend || HasRunToday() || todays < now) {
                Date day = today + 1;
                while (IsWeekend(day) != wantWeekend)
                    day += 1;
                Adopt(*this, OnDay(day, clock));
            } else {
                Adopt(*this, todays);
            }
            break;
        }
        case Monthly: {
            const unsigned day = Date(old).DayOfMonth();
            unsigned month = today.Month(), year = today.Year();
            if (today.DayOfMonth() > day ||
                (today.DayOfMonth() == day && OnDay(today, clock) < now)) {
                if (++month > 12) {
                    month = 1;
                    ++year;
                }
            }
            Adopt(*this, OnDay(ClampedDate(day, month, year), clock));
            break;
        }
        case Yearly:
            // 29 February in a year without one falls on 28 February.
            Adopt(*this,
                  OnDay(ClampedDate(today.DayOfMonth(), today.Month(), today.Year() + 1), clock));
            break;
        case Interval:
            ReScheduleInterval();
            break;
        default:
            break;
        }
        lastScheduled = old;
    }

    if (scheduleIndefinitely == 0 && nextScheduled >= scheduleUntil)
        enabled = 0;
}

void Event::ReScheduleInterval() {
    const Time now = Time::Now();
    const Date today = Date::Today();
    const ClockTime clock = EventClock(*this);
    lastScheduled = nextScheduled;

    // A stored count of 0 would make the event due again at once, for ever:
    // it counts as one unit.
    const int64_t count = std::max<uint32_t>(intervalCount, 1);
    const bool fromScheduled = rescheduleFrom == ScheduledTime;

    switch (intervalUnits) {
    case IntervalMinutes:
    case IntervalHours: {
        const int64_t step = count * (intervalUnits == IntervalMinutes ? 60 : 3600);
        if (!fromScheduled) {
            Adopt(*this, FromSeconds(int64_t(now.Seconds()) + step));
            break;
        }
        // The grid starts at the latest occurrence of the clock time that is not
        // ahead of now; take the first grid point after it not earlier than now.
        Time start = OnDay(today, clock);
        if (start > now)
            start = OnDay(today - 1, clock);
        const int64_t behind = int64_t(now.Seconds()) - int64_t(start.Seconds());
        const int64_t steps = std::max<int64_t>(1, (behind + step - 1) / step);
        Adopt(*this, FromSeconds(int64_t(start.Seconds()) + steps * step));
        break;
    }
    case IntervalDays: {
        // A count beyond the range of Time gives no valid day and stops the event.
        const int64_t julian = int64_t(today.Julian()) + count;
        const Date day = julian <= int64_t(UINT32_MAX) ? Date(uint32_t(julian)) : Date();
        Adopt(*this, OnDay(day, fromScheduled ? clock : ClockOf(now)));
        break;
    }
    default:
        break; // an unknown unit keeps the time
    }
}

} // namespace tempra
