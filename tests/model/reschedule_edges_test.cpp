// Rescheduling at the edges of time: due times that stay valid, the old
// 32-bit edge of 2037 and the end of 9999.
#include "model/reschedule_fixture.h"

#include <gtest/gtest.h>

namespace tempra {
namespace rescheduling {
namespace {

// Every rule on every kind of stored record ends, and none stores the invalid
// Time: a due time that cannot be a Time (past 9999) stops the event instead.
TEST_F(RescheduleTest, NewDueTimesAreValidAndNeverInThePast) {
    const Time dues[] = {Time(),
                         At(2026, 6, 3, 10, 0),
                         At(2037, 2, 5, 23, 0),
                         Time::FromSeconds(0xFFFFFFF0u),
                         Time::FromSeconds(1),
                         At(9999, 12, 31, 23, 0),
                         Time::FromSeconds(Time::kLastSecond - 16)};
    const LocalDateTime nows[] = {Local(2026, 6, 3, 12), Local(2037, 2, 6, 0, 30),
                                  Local(2026, 3, 8, 2, 30), Local(9999, 12, 31, 23, 30)};
    for (const LocalDateTime& now : nows)
        for (Time due : dues)
            for (uint32_t frequency = 0; frequency <= 12; ++frequency)
                for (uint32_t units = 0; units <= 3; ++units)
                    for (uint32_t count : {0u, 1u, 9999u, 0xFFFFFFFFu})
                        for (uint32_t from : {0u, 1u}) {
                            fake_.SetNow(now);
                            Event e;
                            e.enabled = 1;
                            e.nextScheduled = due;
                            e.frequency = frequency;
                            // A choice for the month rules: the 31st, or a week.
                            e.reserved = frequency == MonthDates ? DateBit(31) : units;
                            e.intervalUnits = units;
                            e.intervalCount = count;
                            e.rescheduleFrom = from;
                            e.ReSchedule();
                            ASSERT_TRUE(e.nextScheduled == due || e.nextScheduled.IsValid())
                                << frequency << " " << units << " " << count;
                            // A new due time never lands in the past (an hourly
                            // event may stay in the current hour), which would
                            // make the event due again at every tick.
                            if (e.nextScheduled != due) {
                                EXPECT_GE(e.nextScheduled.Seconds() + 3600, Time::Now().Seconds())
                                    << frequency << " " << units << " " << count << " " << from;
                            }
                        }
}

// The rules work the same past the 32-bit edge of 6 February 2037 06:28:15
// GMT (01:28:15 in New York), past 2038 and in 2100, which has no 29 February.
TEST_F(RescheduleTest, PastTheOldEdgeOf2037) {
    const Case cases[] = {
        {"hourly across the edge",
         Hourly,
         {2037, 2, 6, 1, 0},
         {2037, 2, 6, 1, 0, 5},
         {2037, 2, 6, 2, 0},
         {2037, 2, 6, 1, 0}},
        {"daily across the edge",
         Daily,
         {2037, 2, 5, 20, 0},
         {2037, 2, 5, 20, 0, 5},
         {2037, 2, 6, 20, 0},
         {2037, 2, 5, 20, 0}},
        {"weekly", Weekly, {2037, 2, 6, 9, 0}, {2037, 2, 6, 10, 0}, {2037, 2, 13, 9, 0}},
        {"week days, Friday to Monday",
         WeekDays,
         {2038, 1, 15, 9, 0},
         {2038, 1, 15, 10, 0},
         {2038, 1, 18, 9, 0}},
        {"week ends", WeekEnds, {2038, 1, 17, 9, 0}, {2038, 1, 17, 10, 0}, {2038, 1, 23, 9, 0}},
        {"monthly on the 31st",
         Monthly,
         {2037, 1, 31, 9, 0},
         {2037, 1, 31, 10, 0},
         {2037, 2, 28, 9, 0}},
        {"first Friday, onto the day of the edge",
         MonthDays,
         {2037, 1, 2, 9, 0},
         {2037, 1, 2, 10, 0},
         {2037, 2, 6, 9, 0}},
        {"the 29th, February 2100 skipped",
         MonthDates,
         {2100, 1, 29, 9, 0},
         {2100, 1, 29, 10, 0},
         {2100, 3, 29, 9, 0}},
        {"monthly on the 29th, February 2100",
         Monthly,
         {2100, 1, 29, 9, 0},
         {2100, 1, 29, 10, 0},
         {2100, 2, 28, 9, 0}},
        {"yearly from 29 February 2096",
         Yearly,
         {2096, 2, 29, 9, 0},
         {2096, 2, 29, 10, 0},
         {2097, 2, 28, 9, 0}},
        {"yearly into 2100", Yearly, {2099, 3, 1, 9, 0}, {2099, 3, 1, 10, 0}, {2100, 3, 1, 9, 0}},
        {"yearly into 9999",
         Yearly,
         {9998, 12, 31, 9, 0},
         {9998, 12, 31, 10, 0},
         {9999, 12, 31, 9, 0}},
        {"30 minutes from completed",
         Interval,
         {2037, 2, 6, 1, 20},
         {2037, 2, 6, 1, 25},
         {2037, 2, 6, 1, 55},
         {},
         IntervalMinutes,
         30,
         CompletedTime},
        {"7 minutes from scheduled",
         Interval,
         {2037, 2, 6, 1, 0},
         {2037, 2, 6, 1, 30},
         {2037, 2, 6, 1, 35},
         {},
         IntervalMinutes,
         7,
         ScheduledTime},
        {"2 days from scheduled",
         Interval,
         {2038, 1, 19, 3, 14, 7},
         {2038, 1, 19, 3, 15},
         {2038, 1, 21, 3, 14, 7},
         {},
         IntervalDays,
         2,
         ScheduledTime},
        {"9999 hours from completed",
         Interval,
         {2036, 6, 1, 8, 0},
         {2036, 6, 1, 8, 0},
         {2037, 7, 22, 23, 0},
         {},
         IntervalHours,
         9999,
         CompletedTime},
    };
    for (const Case& c : cases)
        Check(c);
}

// Run after run, a Yearly event of Christmas 2036 goes on into 2040, a
// Daily one keeps its clock time through the daylight changes of 2045.
TEST_F(RescheduleTest, RunAfterRunPastTheOldEdge) {
    Event yearly = Due(Yearly, {2036, 12, 25, 8, 0});
    for (unsigned year = 2037; year <= 2040; ++year) {
        const Time due = yearly.nextScheduled;
        fake_.SetNow(Local(year - 1, 12, 25, 8, 0, 1));
        yearly.lastExecuted = Time::Now();
        yearly.ReSchedule();
        EXPECT_EQ(yearly.nextScheduled, At(year, 12, 25, 8, 0)) << year;
        EXPECT_EQ(yearly.lastScheduled, due);
        EXPECT_EQ(yearly.enabled, 1u);
    }
    EXPECT_EQ(yearly.nextScheduled.AsString(true), "12/25/40 8:00:00 am");

    Event daily = Due(Daily, {2045, 3, 11, 2, 30});
    const Reading runs[][2] = {{{2045, 3, 11, 2, 30}, {2045, 3, 12, 3, 30}},
                               {{2045, 3, 12, 3, 30}, {2045, 3, 13, 2, 30}},
                               {{2045, 11, 4, 2, 30}, {2045, 11, 5, 2, 30}}};
    for (const auto& run : runs) {
        fake_.SetNow(run[0].Local());
        daily.nextScheduled = run[0].At();
        daily.lastExecuted = Time::Now();
        daily.ReSchedule();
        EXPECT_EQ(daily.nextScheduled, run[1].At());
    }
}

// At the new edge the rule of old holds: a next time past 9999 is never
// stored; the event keeps its time and stops.
TEST_F(RescheduleTest, PastTheEndOf9999Stops) {
    struct EndCase {
        uint32_t frequency;
        Reading due, now;
        uint32_t units = IntervalMinutes, count = 1;
    } cases[] = {
        {Yearly, {9999, 6, 1, 8, 0}, {9999, 6, 1, 12}},
        {Monthly, {9999, 12, 1, 8, 0}, {9999, 12, 1, 12}},
        {MonthDays, {9999, 12, 31, 8, 0}, {9999, 12, 31, 12}},
        {MonthDates, {9999, 12, 31, 8, 0}, {9999, 12, 31, 12}},
        {Daily, {9999, 12, 31, 8, 0}, {9999, 12, 31, 12}},
        {Weekly, {9999, 12, 31, 8, 0}, {9999, 12, 31, 12}},
        {Hourly, {9999, 12, 31, 23, 10}, {9999, 12, 31, 23, 20}},
        {Interval, {9999, 12, 31, 8, 0}, {9999, 12, 31, 12}, IntervalDays, 1},
        {Interval, {9999, 12, 31, 23, 0}, {9999, 12, 31, 23, 30}, IntervalHours, 1},
    };
    for (const EndCase& c : cases) {
        fake_.SetNow(c.now.Local());
        Event e = Due(c.frequency, c.due);
        e.intervalUnits = c.units;
        e.intervalCount = c.count;
        e.ReSchedule();
        EXPECT_EQ(e.enabled, 0u) << c.frequency;
        EXPECT_EQ(e.nextScheduled, c.due.At()) << c.frequency;
        EXPECT_EQ(e.lastScheduled, c.due.At()) << c.frequency;
    }
}

} // namespace
} // namespace rescheduling
} // namespace tempra
