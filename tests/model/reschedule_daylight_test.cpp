// Rescheduling across the daylight saving changes: the skipped and the
// repeated hour.
#include "model/reschedule_fixture.h"

#include <gtest/gtest.h>

namespace tempra {
namespace rescheduling {
namespace {

// Daylight saving begins on 8 March 2026 at 02:00 and ends on 1 November at 02:00.
TEST_F(RescheduleTest, AcrossDaylightSavingChanges) {
    const Case cases[] = {
        {"daily keeps the clock time",
         Daily,
         {2026, 3, 7, 8, 0},
         {2026, 3, 7, 9, 0},
         {2026, 3, 8, 8, 0}},
        {"daily in the skipped hour moves on by an hour",
         Daily,
         {2026, 3, 7, 2, 30},
         {2026, 3, 7, 3, 0},
         {2026, 3, 8, 3, 30}},
        {"daily the day after the skipped hour",
         Daily,
         {2026, 3, 8, 1, 30},
         {2026, 3, 8, 4, 0},
         {2026, 3, 9, 1, 30}},
        {"daily in the repeated hour reads standard time",
         Daily,
         {2026, 10, 31, 1, 30},
         {2026, 10, 31, 12, 0},
         {2026, 11, 1, 1, 30}},
        {"weekly into the skipped hour",
         Weekly,
         {2026, 3, 1, 2, 15},
         {2026, 3, 5, 12, 0},
         {2026, 3, 8, 3, 15}},
        {"monthly into the skipped hour",
         Monthly,
         {2026, 2, 8, 2, 0},
         {2026, 2, 8, 3, 0},
         {2026, 3, 8, 3, 0}},
        {"hourly over the skipped hour",
         Hourly,
         {2026, 3, 8, 1, 30},
         {2026, 3, 8, 1, 45},
         {2026, 3, 8, 3, 30}},
        {"minutes keep real spacing",
         Interval,
         {2026, 3, 8, 1, 0},
         {2026, 3, 8, 1, 30},
         {2026, 3, 8, 3, 30},
         {},
         IntervalMinutes,
         60,
         CompletedTime},
        {"days keep the clock time",
         Interval,
         {2026, 3, 7, 2, 30},
         {2026, 3, 7, 2, 30},
         {2026, 3, 8, 3, 30},
         {},
         IntervalDays,
         1,
         ScheduledTime},
    };
    for (const Case& c : cases)
        Check(c);
}

// A due time moved out of the skipped hour goes back to its clock time the
// next time; one set in the hour after the skipped one stays there.
TEST_F(RescheduleTest, SkippedHourMovesOnlyThatDay) {
    struct Sequence {
        uint32_t frequency;
        Reading first;  // due before 8 March, the day of the skipped hour
        Reading second; // rescheduled on 7 March
        Reading third;  // rescheduled on 8 March
    } cases[] = {
        {Daily, {2026, 3, 7, 2, 30}, {2026, 3, 8, 3, 30}, {2026, 3, 9, 2, 30}},
        {Daily, {2026, 3, 7, 3, 30}, {2026, 3, 8, 3, 30}, {2026, 3, 9, 3, 30}},
        {Weekly, {2026, 3, 1, 2, 30}, {2026, 3, 8, 3, 30}, {2026, 3, 15, 2, 30}},
        {Monthly, {2026, 2, 8, 2, 30}, {2026, 3, 8, 3, 30}, {2026, 4, 8, 2, 30}},
        // The second Sunday of March is the day of the change; reserved 0,
        // so the second Sunday of February and the 8th tell the choices.
        {MonthDays, {2026, 2, 8, 2, 30}, {2026, 3, 8, 3, 30}, {2026, 4, 12, 2, 30}},
        {MonthDates, {2026, 2, 8, 2, 30}, {2026, 3, 8, 3, 30}, {2026, 4, 8, 2, 30}},
    };
    for (const Sequence& c : cases) {
        Event e = Due(c.frequency, c.first);
        fake_.SetNow(Local(2026, 3, 7, 12));
        e.ReSchedule();
        EXPECT_EQ(e.nextScheduled, c.second.At()) << c.frequency;
        fake_.SetNow(Local(2026, 3, 8, 12));
        e.ReSchedule();
        EXPECT_EQ(e.nextScheduled, c.third.At()) << c.frequency << " " << c.first.h;
    }
}

// A grid of minutes or hours run at its time steps on from that time, also
// from the first reading of the hour repeated in autumn, where "1:30 of
// today" is the second reading: every 7 hours from 1:30 daylight time is
// 7:30 standard time, not a grid started from yesterday's 1:30.
TEST_F(RescheduleTest, AnIntervalRunAtItsTimeKeepsItsGridInTheRepeatedHour) {
    const Time secondReading = At(2026, 11, 1, 1, 30);
    const Time firstReading = secondReading - 3600;
    ASSERT_TRUE(firstReading.IsDST());
    const struct {
        uint32_t units, count;
        int64_t late; // seconds after the due time
        Time expected;
    } cases[] = {
        {IntervalHours, 7, 0, At(2026, 11, 1, 7, 30)},
        {IntervalHours, 7, 10, At(2026, 11, 1, 7, 30)},
        {IntervalMinutes, 45, 0, firstReading + 45 * 60},
    };
    for (const auto& c : cases) {
        Event e = Due(Interval, {2026, 10, 31, 1, 30});
        e.nextScheduled = firstReading;
        e.intervalUnits = c.units;
        e.intervalCount = c.count;
        e.rescheduleFrom = ScheduledTime;
        const Time now = firstReading + c.late;
        // A local reading of the repeated hour is the second: the instant.
        const InstantClock clock(now.Seconds());
        const ScopedTimeEnvironment at({&clock, CurrentTimeEnvironment().rules});
        e.ReSchedule();
        EXPECT_EQ(e.nextScheduled, c.expected) << c.units << " " << c.count << " " << c.late;
    }
}

// On 8 March the clock skips from 02:00 to 03:00. An interval event whose
// previous due time showed 02:30 and whose due time was moved to 03:30 that
// day keeps 02:30 as its clock time, as the calendar rules do: the days rule
// lands on 02:30 again, and the minute and hour grids start from the 02:30
// of the day before when the change-over day's is still ahead. One really
// set to 03:30 stays there.
TEST_F(RescheduleTest, IntervalsFromTheScheduledTimeOnTheChangeOverDay) {
    const struct {
        const char* what;
        uint32_t units, count;
        Reading last, due, now, expected;
    } cases[] = {
        {"1 day, moved out of the skipped hour",
         IntervalDays,
         1,
         {2026, 3, 7, 2, 30},
         {2026, 3, 8, 3, 30},
         {2026, 3, 8, 3, 30},
         {2026, 3, 9, 2, 30}},
        {"1 day, set to 03:30",
         IntervalDays,
         1,
         {2026, 3, 7, 3, 30},
         {2026, 3, 8, 3, 30},
         {2026, 3, 8, 3, 30},
         {2026, 3, 9, 3, 30}},
        // 02:30 of 7 March + 24 hours is the moved 03:30.
        {"24 hours, before the moved time",
         IntervalHours,
         24,
         {2026, 3, 7, 2, 30},
         {2026, 3, 8, 3, 30},
         {2026, 3, 8, 1, 0},
         {2026, 3, 8, 3, 30}},
        {"24 hours, set to 03:30",
         IntervalHours,
         24,
         {2026, 3, 7, 3, 30},
         {2026, 3, 8, 3, 30},
         {2026, 3, 8, 1, 0},
         {2026, 3, 8, 4, 30}},
        {"24 hours, after the moved time",
         IntervalHours,
         24,
         {2026, 3, 7, 2, 30},
         {2026, 3, 8, 3, 30},
         {2026, 3, 8, 3, 30},
         {2026, 3, 9, 3, 30}},
        // Fifteen steps of 90 minutes from 02:30 of 7 March reach 01:00.
        {"90 minutes, before the moved time",
         IntervalMinutes,
         90,
         {2026, 3, 7, 2, 30},
         {2026, 3, 8, 3, 30},
         {2026, 3, 8, 1, 0},
         {2026, 3, 8, 1, 0}},
        {"90 minutes, set to 03:30",
         IntervalMinutes,
         90,
         {2026, 3, 7, 3, 30},
         {2026, 3, 8, 3, 30},
         {2026, 3, 8, 1, 0},
         {2026, 3, 8, 3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake_.SetNow(c.now.Local());
        Event e = Due(Interval, c.due);
        e.lastScheduled = c.last.At();
        e.intervalUnits = c.units;
        e.intervalCount = c.count;
        e.rescheduleFrom = ScheduledTime;
        e.ReSchedule();
        EXPECT_EQ(e.nextScheduled, c.expected.At());
        // A moved time left where it is still tells the 02:30 it came from.
        EXPECT_EQ(e.lastScheduled, c.expected.At() == c.due.At() ? c.last.At() : c.due.At());
    }

    // Day by day over the change, each run at its due time: 02:30, the moved
    // 03:30, and 02:30 again.
    Event daily = Due(Interval, {2026, 3, 7, 2, 30});
    daily.intervalUnits = IntervalDays;
    daily.rescheduleFrom = ScheduledTime;
    const Reading runs[][2] = {{{2026, 3, 7, 2, 30}, {2026, 3, 8, 3, 30}},
                               {{2026, 3, 8, 3, 30}, {2026, 3, 9, 2, 30}},
                               {{2026, 3, 9, 2, 30}, {2026, 3, 10, 2, 30}}};
    for (const auto& run : runs) {
        fake_.SetNow(run[0].Local());
        daily.ReSchedule();
        EXPECT_EQ(daily.nextScheduled, run[1].At());
    }
}

} // namespace
} // namespace rescheduling
} // namespace tempra
