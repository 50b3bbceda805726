// Moving an event to its next due time according to its frequency.
//
// Event::ReSchedule reads the moment of the call once, asks the rule of the
// event's frequency for the next due time (one named step per frequency,
// below), stores it, and then applies the end of scheduling. A rule gives the
// invalid Time when the next due time would lie past the range of Time; the
// event then keeps its old time and stops (Adopt).
#include "event.h"
#include "local_time.h"
#include "month_rules.h"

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
    const int64_t shift = CurrentTimeEnvironment().rules.daylightShift;
    const bool inFirstDaylightHour = due.IsDST() && due.Seconds() > shift && !(due - shift).IsDST();
    const int64_t secondOfDay = clock.hour * 3600 + clock.minute * 60 + clock.second;
    if (!inFirstDaylightHour || secondOfDay < shift)
        return clock;
    const auto before = static_cast<unsigned>(secondOfDay - shift);
    const ClockTime skipped{before / 3600, before % 3600 / 60, before % 60};
    return ClockOf(event.lastScheduled) == skipped ? skipped : clock;
}

// The moment of the call and what every rule reads of the event: today and
// now (two separate clock readings), the clock time the event keeps and its
// due time before the call.
struct Moment {
    Date today;
    Date::Parts todayParts; // as the clock reads them
    Time now;
    ClockTime clock;
    Time old;
};

Moment MomentOf(const Event& event) {
    const LocalDateTime local = CurrentTimeEnvironment().clock->Now();
    return {Date(local.day, local.month, local.year),
            {local.day, local.month, local.year},
            Time::Now(),
            EventClock(event),
            event.nextScheduled};
}

// The event's clock time on a day. A reading skipped when daylight time
// begins moves on by the daylight shift instead of becoming invalid; a day
// past the last a Time reaches gives the invalid Time.
Time OnDay(const Date& day, const ClockTime& clock) {
    return Time::AtClock(day, clock.hour, clock.minute, clock.second);
}

// A day some days after another; the invalid date past the range of Date.
Date DaysAfter(const Date& day, int64_t days) {
    const int64_t julian = int64_t(day.Julian()) + days;
    return julian <= int64_t(Date::Last().Julian()) ? Date(uint32_t(julian)) : Date();
}

// Whether a time falls on a day up to 31 December 9999 on this clock. Only in
// the last two days of the range of Time can it be a later day somewhere.
bool UpTo9999HereToo(const Time& t) {
    constexpr int64_t kTwoDays = 2 * 86400;
    return t.Seconds() < Time::kLastSecond - kTwoDays || Date(t) <= Date::Last();
}

// Stores a computed due time. One that cannot be a Time, or falls on a day
// after 31 December 9999 on this clock, is never stored: the event keeps its
// old time and stops, as at the end of scheduling.
void Adopt(Event& event, const Time& next) {
    if (next.IsValid() && UpTo9999HereToo(next))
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

bool HasRule(uint32_t frequency) {
    return frequency <= Interval && frequency != Hours;
}

// ---- The rules, one per frequency ----

// Keeps the minute and second; stays in this hour unless already past it.
Time NextHourly(const Event& e, const Moment& m) {
    Time base = m.now;
    if (m.now.Minute() > m.old.Minute() || e.HasRunThisHour())
        base = Time::InRange(m.now.Seconds() + 3600);
    return Time::AtClock(Date(base), base.Hour(), m.old.Minute(), m.old.Second());
}

// Today at the event's time while that is ahead and it has not run today,
// else tomorrow.
Time NextDaily(const Event& e, const Moment& m) {
    const Time todays = OnDay(m.today, m.clock);
    return !e.HasRunToday() && m.now < todays ? todays : OnDay(DaysAfter(m.today, 1), m.clock);
}

// The weekday of the old due date, from today on; a week later when today's
// time has passed.
Time NextWeekly(const Moment& m) {
    const unsigned target = Date(m.old).WeekDay();
    Date day = DaysAfter(m.today, (target + 7 - m.today.WeekDay()) % 7);
    if (OnDay(day, m.clock) < m.now)
        day = DaysAfter(day, 7);
    return OnDay(day, m.clock);
}

// Today when it is a day of the kind and its time is ahead, else the next
// day of that kind.
Time NextWeekDayOrWeekEnd(const Event& e, const Moment& m, bool wantWeekend) {
    const Time todays = OnDay(m.today, m.clock);
    if (IsWeekend(m.today) == wantWeekend && !e.HasRunToday() && !(todays < m.now))
        return todays;
    Date day = DaysAfter(m.today, 1);
    while (day.IsValid() && IsWeekend(day) != wantWeekend)
        day = DaysAfter(day, 1);
    return OnDay(day, m.clock);
}

// The day of the month of the old due date, this month while it is ahead,
// else next month; a day the month lacks falls on its last day, which the
// event keeps from then on.
Time NextMonthly(const Moment& m) {
    const unsigned day = Date(m.old).DayOfMonth();
    unsigned month = m.today.Month(), year = m.today.Year();
    if (m.today.DayOfMonth() > day ||
        (m.today.DayOfMonth() == day && OnDay(m.today, m.clock) < m.now)) {
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return OnDay(ClampedDate(day, month, year), m.clock);
}

// Month Days and Month Dates: the first day of the choice from today on
// whose time has not passed (a candidate equal to now stays, as for Weekly
// and Monthly). Month Days keeps the weekday of the old due date.
Date NextMonthRuleDay(uint32_t frequency, uint32_t choice, const Date& oldDay, const Moment& m) {
    const unsigned weekday = oldDay.WeekDay();
    const Date day = FirstMonthRuleDay(frequency, choice, weekday, m.today, m.todayParts);
    if (day == m.today && OnDay(day, m.clock) < m.now)
        return FirstMonthRuleDay(frequency, choice, weekday, DaysAfter(m.today, 1));
    return day;
}

// Today's day and month of next year; 29 February in a year without one
// falls on 28 February.
Time NextYearly(const Moment& m) {
    return OnDay(ClampedDate(m.today.DayOfMonth(), m.today.Month(), m.today.Year() + 1), m.clock);
}

// ---- The interval, by its units ----

// Minutes or hours: a step from now (from the completed time), or the first
// point not earlier than now on a grid of steps that starts at the latest
// occurrence of the clock time not ahead of now (from the scheduled time).
Time NextIntervalStep(const Moment& m, int64_t step, bool fromScheduled) {
    if (!fromScheduled)
        return Time::InRange(m.now.Seconds() + step);
    // A due time that has come less than a step ago is the grid's own point:
    // the clock time on a day can be another instant (the second reading of
    // the hour repeated in autumn), which would start a new grid.
    Time start = m.old;
    if (!(m.old <= m.now && m.now.Seconds() - m.old.Seconds() < step)) {
        start = OnDay(m.today, m.clock);
        if (start > m.now)
            start = OnDay(m.today - 1, m.clock);
    }
    const int64_t behind = m.now.Seconds() - start.Seconds();
    const int64_t steps = std::max<int64_t>(1, (behind + step - 1) / step);
    return Time::InRange(start.Seconds() + steps * step);
}

// Days: today + n at the scheduled clock time, or at the clock time of now.
// A count beyond the range of Time gives no valid day and stops the event.
Time NextIntervalDays(const Moment& m, int64_t count, bool fromScheduled) {
    return OnDay(DaysAfter(m.today, count), fromScheduled ? m.clock : ClockOf(m.now));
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
    if (HasRule(frequency)) {
        // The clock time comes from the previous due time, which is kept in
        // lastScheduled until every rule, the interval's too, has read it.
        const Moment m = MomentOf(*this);
        const Time previous = lastScheduled;
        switch (frequency) {
        case OneTime:
            enabled = 0;
            break;
        case Hourly:
            Adopt(*this, NextHourly(*this, m));
            break;
        case Daily:
            Adopt(*this, NextDaily(*this, m));
            break;
        case Weekly:
            Adopt(*this, NextWeekly(m));
            break;
        case WeekDays:
        case WeekEnds:
            Adopt(*this, NextWeekDayOrWeekEnd(*this, m, frequency == WeekEnds));
            break;
        case Monthly:
            Adopt(*this, NextMonthly(m));
            break;
        case Yearly:
            Adopt(*this, NextYearly(m));
            break;
        case MonthDays:
        case MonthDates: {
            // The choice stays the event's: a word without one is written
            // when the new due date alone would tell another (as
            // KeepMonthChoice). A day of the rule tells its own choice, but
            // for a Last on the 22nd to the 28th, which reads as the fourth.
            const Date oldDay(m.old);
            const bool stored = HoldsMonthChoice(frequency, reserved);
            const uint32_t choice = stored ? reserved : MonthChoiceOfDate(frequency, oldDay);
            const Date day = NextMonthRuleDay(frequency, choice, oldDay, m);
            const Time next = OnDay(day, m.clock);
            Adopt(*this, next);
            if (!stored && frequency == MonthDays && choice == LastWeek && nextScheduled == next &&
                MonthChoiceOfDate(frequency, day) != choice)
                reserved = choice;
            break;
        }
        case Interval:
            ReScheduleInterval();
            break;
        default:
            break;
        }
        // A time moved out of the skipped hour that a look leaves where it
        // is (a second look in the same second, the reschedule before and
        // after a launch that ends the session) keeps the previous due time
        // that tells the clock time it was moved from; made its own previous
        // time, the event would keep the hour later for good.
        const bool moved = !(m.clock == ClockOf(m.old));
        lastScheduled =
            moved && frequency != OneTime && enabled && nextScheduled == m.old ? previous : m.old;
    }

    // The end of scheduling, for every code.
    if (scheduleIndefinitely == 0 && nextScheduled >= scheduleUntil)
        enabled = 0;
}

void Event::ReScheduleInterval() {
    const Moment m = MomentOf(*this);
    lastScheduled = nextScheduled;

    // A stored count of 0 would make the event due again at once, for ever:
    // it counts as one unit.
    const int64_t count = std::max<uint32_t>(intervalCount, 1);
    const bool fromScheduled = rescheduleFrom == ScheduledTime;
    switch (intervalUnits) {
    case IntervalMinutes:
        Adopt(*this, NextIntervalStep(m, count * 60, fromScheduled));
        break;
    case IntervalHours:
        Adopt(*this, NextIntervalStep(m, count * 3600, fromScheduled));
        break;
    case IntervalDays:
        Adopt(*this, NextIntervalDays(m, count, fromScheduled));
        break;
    default:
        break; // an unknown unit keeps the time
    }
}

} // namespace tempra
