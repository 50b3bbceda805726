// Rescheduling by each frequency's calendar and interval rules, the end of
// scheduling and the runs of today and this hour.
#include "model/reschedule_fixture.h"

#include <gtest/gtest.h>

namespace tempra {
namespace rescheduling {
namespace {

// A one-time event is switched off rather than moved: its due time stays, and lastScheduled takes
// that same time.
TEST_F(RescheduleTest, OneTimeIsDisabledAndKeepsItsTime) {
    Event e = Due(OneTime, {2026, 6, 3, 10, 0});
    e.ReSchedule();
    EXPECT_EQ(e.enabled, 0u);
    EXPECT_EQ(e.nextScheduled, At(2026, 6, 3, 10, 0));
    EXPECT_EQ(e.lastScheduled, At(2026, 6, 3, 10, 0));
}

// Each case runs through Check, which sets the clock, reschedules an enabled event and expects the
// new time, the old due time in lastScheduled and the event still enabled; lastExecuted, when
// given, is what separates a run from no run.
TEST_F(RescheduleTest, CalendarFrequencies) {
    // Hourly keeps the due minute and second, and one not run this hour stays in the current hour
    // even when that moment has passed, 10:30:20 with the clock at 10:30:50. Daily at exactly its
    // time moves to tomorrow while Weekly at exactly its time stays; Monthly keeps the day of its
    // due date, so 28 February goes to 28 March, not the 31st; Yearly moves from today's date, 3
    // May 1996 giving 3 May 1997 at the due's 7:15.
    const Case cases[] = {
        {"hourly, past the minute",
         Hourly,
         {2026, 6, 3, 10, 30},
         {2026, 6, 3, 10, 45},
         {2026, 6, 3, 11, 30}},
        {"hourly, before the minute",
         Hourly,
         {2026, 6, 3, 9, 30},
         {2026, 6, 3, 10, 15},
         {2026, 6, 3, 10, 30}},
        {"hourly, ran this hour",
         Hourly,
         {2026, 6, 3, 10, 30},
         {2026, 6, 3, 10, 30, 10},
         {2026, 6, 3, 11, 30},
         {2026, 6, 3, 10, 30}},
        {"hourly, same minute, not run",
         Hourly,
         {2026, 6, 3, 9, 30, 20},
         {2026, 6, 3, 10, 30, 50},
         {2026, 6, 3, 10, 30, 20}},
        {"hourly, across midnight",
         Hourly,
         {2026, 6, 3, 23, 30},
         {2026, 6, 3, 23, 45},
         {2026, 6, 4, 0, 30}},
        {"daily, before its time",
         Daily,
         {2026, 6, 2, 8, 0},
         {2026, 6, 3, 7, 0},
         {2026, 6, 3, 8, 0}},
        {"daily, ran today",
         Daily,
         {2026, 6, 2, 8, 0},
         {2026, 6, 3, 7, 0},
         {2026, 6, 4, 8, 0},
         {2026, 6, 3, 6, 0}},
        {"daily, exactly at its time",
         Daily,
         {2026, 6, 2, 8, 0},
         {2026, 6, 3, 8, 0},
         {2026, 6, 4, 8, 0}},
        {"weekly, on Wednesday",
         Weekly,
         {2026, 6, 1, 9, 0},
         {2026, 6, 3, 12, 0},
         {2026, 6, 8, 9, 0}},
        {"weekly, Monday before its time",
         Weekly,
         {2026, 6, 1, 9, 0},
         {2026, 6, 8, 8, 0},
         {2026, 6, 8, 9, 0}},
        {"weekly, Monday at its time",
         Weekly,
         {2026, 6, 1, 9, 0},
         {2026, 6, 8, 9, 0},
         {2026, 6, 8, 9, 0}},
        {"weekly, Monday after its time",
         Weekly,
         {2026, 6, 1, 9, 0},
         {2026, 6, 8, 10, 0},
         {2026, 6, 15, 9, 0}},
        {"week days, Friday after",
         WeekDays,
         {2026, 6, 5, 9, 0},
         {2026, 6, 5, 10, 0},
         {2026, 6, 8, 9, 0}},
        {"week days, Saturday",
         WeekDays,
         {2026, 6, 5, 9, 0},
         {2026, 6, 6, 8, 0},
         {2026, 6, 8, 9, 0}},
        {"week days, Tuesday before",
         WeekDays,
         {2026, 6, 1, 9, 0},
         {2026, 6, 2, 8, 0},
         {2026, 6, 2, 9, 0}},
        {"week days, ran today",
         WeekDays,
         {2026, 6, 1, 9, 0},
         {2026, 6, 2, 8, 0},
         {2026, 6, 3, 9, 0},
         {2026, 6, 2, 7, 0}},
        {"week ends, Friday",
         WeekEnds,
         {2026, 5, 31, 10, 0},
         {2026, 6, 5, 12, 0},
         {2026, 6, 6, 10, 0}},
        {"week ends, Sunday after",
         WeekEnds,
         {2026, 6, 6, 10, 0},
         {2026, 6, 7, 11, 0},
         {2026, 6, 13, 10, 0}},
        {"week ends, Saturday before",
         WeekEnds,
         {2026, 5, 31, 10, 0},
         {2026, 6, 6, 9, 0},
         {2026, 6, 6, 10, 0}},
        {"monthly, 31st to February",
         Monthly,
         {2026, 1, 31, 8, 0},
         {2026, 1, 31, 9, 0},
         {2026, 2, 28, 8, 0}},
        {"monthly, 31st to a leap February",
         Monthly,
         {2028, 1, 31, 8, 0},
         {2028, 1, 31, 9, 0},
         {2028, 2, 29, 8, 0}},
        {"monthly, stays on the clamped day",
         Monthly,
         {2026, 2, 28, 8, 0},
         {2026, 2, 28, 9, 0},
         {2026, 3, 28, 8, 0}},
        {"monthly, December to January",
         Monthly,
         {2026, 12, 31, 8, 0},
         {2026, 12, 31, 9, 0},
         {2027, 1, 31, 8, 0}},
        {"monthly, later this month",
         Monthly,
         {2026, 5, 15, 8, 0},
         {2026, 6, 10, 9, 0},
         {2026, 6, 15, 8, 0}},
        {"monthly, its day, before its time",
         Monthly,
         {2026, 5, 15, 8, 0},
         {2026, 6, 15, 7, 0},
         {2026, 6, 15, 8, 0}},
        {"monthly, 31st asked in April",
         Monthly,
         {2026, 3, 31, 8, 0},
         {2026, 4, 2, 9, 0},
         {2026, 4, 30, 8, 0}},
        {"yearly, from today's date",
         Yearly,
         {1996, 1, 1, 7, 15},
         {1996, 5, 3, 23, 0},
         {1997, 5, 3, 7, 15}},
        {"yearly, on 29 February",
         Yearly,
         {2028, 2, 29, 10, 0},
         {2028, 2, 29, 10, 0},
         {2029, 2, 28, 10, 0}},
    };
    // Each failure is labelled with the case's name through the trace in Check.
    for (const Case& c : cases)
        Check(c);
}

// Cases counting from CompletedTime with no lastExecuted add the steps to the clock, 23:00 plus 90
// minutes giving 0:30 the next day. Each ScheduledTime result is a whole number of steps after the
// due's clock time today, or yesterday when today's is still ahead: 10:21 is three 7-minute steps
// after 10:00, 9:55 is 205 steps after 10:00 of 2 June, and 5 June 8:15 is one 2-day step after 3
// June 8:15.
TEST_F(RescheduleTest, Intervals) {
    // Fields after the empty lastExecuted are the unit, the count and the time counted from.
    const Case cases[] = {
        {"90 minutes after completion",
         Interval,
         {2026, 6, 3, 22, 0},
         {2026, 6, 3, 23, 0},
         {2026, 6, 4, 0, 30},
         {},
         IntervalMinutes,
         90,
         CompletedTime},
        {"7 minutes on the grid",
         Interval,
         {2026, 6, 2, 10, 0},
         {2026, 6, 3, 10, 20},
         {2026, 6, 3, 10, 21},
         {},
         IntervalMinutes,
         7,
         ScheduledTime},
        {"7 minutes, grid from yesterday",
         Interval,
         {2026, 6, 3, 10, 0},
         {2026, 6, 3, 9, 50},
         {2026, 6, 3, 9, 55},
         {},
         IntervalMinutes,
         7,
         ScheduledTime},
        {"3 hours, at least one step",
         Interval,
         {2026, 6, 3, 10, 0},
         {2026, 6, 3, 10, 0},
         {2026, 6, 3, 13, 0},
         {},
         IntervalHours,
         3,
         ScheduledTime},
        {"3 hours after completion",
         Interval,
         {2026, 6, 3, 10, 0},
         {2026, 6, 3, 22, 10, 5},
         {2026, 6, 4, 1, 10, 5},
         {},
         IntervalHours,
         3,
         CompletedTime},
        {"2 days on the scheduled time",
         Interval,
         {2026, 5, 29, 8, 15},
         {2026, 6, 3, 12, 0},
         {2026, 6, 5, 8, 15},
         {},
         IntervalDays,
         2,
         ScheduledTime},
        {"2 days after completion",
         Interval,
         {2026, 5, 29, 8, 15},
         {2026, 6, 3, 12, 34, 56},
         {2026, 6, 5, 12, 34, 56},
         {},
         IntervalDays,
         2,
         CompletedTime},
        // A stored count of 0 counts as one unit, so the event never falls due for ever.
        {"0 minutes after completion",
         Interval,
         {2026, 6, 3, 10, 0},
         {2026, 6, 3, 11, 0},
         {2026, 6, 3, 11, 1},
         {},
         IntervalMinutes,
         0,
         CompletedTime},
        {"0 minutes on the grid",
         Interval,
         {2026, 6, 3, 10, 0},
         {2026, 6, 3, 11, 0, 30},
         {2026, 6, 3, 11, 1},
         {},
         IntervalMinutes,
         0,
         ScheduledTime},
        {"0 days",
         Interval,
         {2026, 6, 1, 8, 0},
         {2026, 6, 3, 12, 0},
         {2026, 6, 4, 8, 0},
         {},
         IntervalDays,
         0,
         ScheduledTime},
        {"unknown unit keeps its time",
         Interval,
         {2026, 6, 1, 8, 0},
         {2026, 6, 3, 12, 0},
         {2026, 6, 1, 8, 0},
         {},
         3,
         5,
         ScheduledTime},
    };
    // The unit 3 case keeps its due time but still gets lastScheduled and stays enabled, as Check
    // requires.
    for (const Case& c : cases)
        Check(c);
}

// Due 2 June 8:00 with the clock at 7:00 on 3 June, a Daily event moves to 3 June 8:00 in every
// case; with scheduleIndefinitely 0 it stays enabled only when scheduleUntil lies after that new
// time, so an end equal to it or an hour before disables it, and with scheduleIndefinitely 1
// scheduleUntil has no effect in these cases.
TEST_F(RescheduleTest, EndOfScheduling) {
    struct EndCase {
        uint32_t indefinitely;
        int untilAfterNext; // seconds of scheduleUntil after the new time
        uint32_t enabled;
    } cases[] = {{0, 0, 0}, {0, 1, 1}, {0, -3600, 0}, {1, 0, 1}, {1, -3600, 1}};
    // The clock is set once for all cases, since each builds its own event.
    fake_.SetNow(Local(2026, 6, 3, 7, 0));
    for (const EndCase& c : cases) {
        Event e = Due(Daily, {2026, 6, 2, 8, 0});
        e.scheduleIndefinitely = c.indefinitely;
        e.scheduleUntil = At(2026, 6, 3, 8, 0) + c.untilAfterNext;
        e.ReSchedule();
        EXPECT_EQ(e.nextScheduled, At(2026, 6, 3, 8, 0));
        EXPECT_EQ(e.enabled, c.enabled) << c.indefinitely << " " << c.untilAfterNext;
    }
}

// For Hours and the codes 12 and 99 ReSchedule changes nothing, not even lastScheduled, which
// keeps its 1 June value; the check compares the whole event with ==.
TEST_F(RescheduleTest, CodesWithoutARuleOnlyTestTheEnd) {
    for (uint32_t code : {uint32_t(Hours), 12u, 99u}) {
        Event e = Due(code, {2026, 6, 2, 8, 0});
        e.lastScheduled = At(2026, 6, 1, 8, 0);
        const Event before = e;
        e.ReSchedule();
        EXPECT_EQ(e, before) << code;

        // The second call, with an end equal to the due time, shows the end test still applies:
        // the event is disabled and its time left where it was.
        e.scheduleIndefinitely = 0;
        e.scheduleUntil = At(2026, 6, 2, 8, 0);
        e.ReSchedule();
        EXPECT_EQ(e.enabled, 0u) << code;
        EXPECT_EQ(e.nextScheduled, At(2026, 6, 2, 8, 0));
    }
}

// With the clock at 10:20 on 3 June 2026, a run at any time from 10:00 to 10:59:59 counts as this
// hour and today, even one later than the clock; 9:59:59 and midnight count only as today, and the
// same clock time a day or a year earlier counts as neither.
TEST_F(RescheduleTest, RanTodayAndThisHour) {
    fake_.SetNow(Local(2026, 6, 3, 10, 20));
    struct RunCase {
        Reading lastExecuted;
        bool today, thisHour;
    } cases[] = {
        {{2026, 6, 3, 10, 0}, true, true},      {{2026, 6, 3, 10, 59, 59}, true, true},
        {{2026, 6, 3, 9, 59, 59}, true, false}, {{2026, 6, 3, 0, 0}, true, false},
        {{2026, 6, 2, 10, 20}, false, false},   {{2025, 6, 3, 10, 20}, false, false},
    };
    for (const RunCase& c : cases) {
        Event e;
        e.lastExecuted = c.lastExecuted.At();
        EXPECT_EQ(e.HasRunToday(), c.today) << e.lastExecuted.AsString(true);
        EXPECT_EQ(e.HasRunThisHour(), c.thisHour) << e.lastExecuted.AsString(true);
    }
    // A default Event carries no run, and both checks report false for it.
    Event never;
    EXPECT_FALSE(never.HasRunToday());
    EXPECT_FALSE(never.HasRunThisHour());
}

} // namespace
} // namespace rescheduling
} // namespace tempra
