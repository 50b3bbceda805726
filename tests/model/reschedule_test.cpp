#include "event.h"
#include "model/fake_time.h"
#include "month_rules.h"

#include <gtest/gtest.h>

namespace tempra {
namespace {

using testing::At;
using testing::FakeTime;
using testing::Local;

// A reading of the local clock: year, month, day, hour, minute, second.
struct Reading {
    unsigned y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    bool IsSet() const { return y != 0; }
    Time At() const { return testing::At(y, mo, d, h, mi, s); }
    LocalDateTime Local() const { return testing::Local(y, mo, d, h, mi, s); }
};

// An enabled event of a frequency, due at a local time, rescheduled with the
// clock at another local time. US Eastern rules; June 2026 is in daylight
// time, 1 June 2026 is a Monday.
struct Case {
    const char* what;
    uint32_t frequency;
    Reading due;
    Reading now;
    Reading expected;
    Reading lastExecuted = {}; // unset: never ran
    uint32_t units = IntervalMinutes, count = 1, from = CompletedTime;
};

class RescheduleTest : public ::testing::Test {
  protected:
    FakeTime fake_{testing::UsEastern()};

    Event Due(uint32_t frequency, const Reading& due) {
        Event e;
        e.enabled = 1;
        e.frequency = frequency;
        e.nextScheduled = due.At();
        return e;
    }

    void Check(const Case& c) {
        SCOPED_TRACE(c.what);
        fake_.SetNow(c.now.Local());
        Event e = Due(c.frequency, c.due);
        if (c.lastExecuted.IsSet())
            e.lastExecuted = c.lastExecuted.At();
        e.intervalUnits = c.units;
        e.intervalCount = c.count;
        e.rescheduleFrom = c.from;
        e.ReSchedule();
        EXPECT_EQ(e.nextScheduled, c.expected.At());
        EXPECT_EQ(e.lastScheduled, c.due.At());
        EXPECT_EQ(e.enabled, 1u);
    }
};

TEST_F(RescheduleTest, OneTimeIsDisabledAndKeepsItsTime) {
    Event e = Due(OneTime, {2026, 6, 3, 10, 0});
    e.ReSchedule();
    EXPECT_EQ(e.enabled, 0u);
    EXPECT_EQ(e.nextScheduled, At(2026, 6, 3, 10, 0));
    EXPECT_EQ(e.lastScheduled, At(2026, 6, 3, 10, 0));
}

TEST_F(RescheduleTest, CalendarFrequencies) {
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
    for (const Case& c : cases)
        Check(c);
}

TEST_F(RescheduleTest, Intervals) {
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
    for (const Case& c : cases)
        Check(c);
}

TEST_F(RescheduleTest, EndOfScheduling) {
    struct EndCase {
        uint32_t indefinitely;
        int untilAfterNext; // seconds of scheduleUntil after the new time
        uint32_t enabled;
    } cases[] = {{0, 0, 0}, {0, 1, 1}, {0, -3600, 0}, {1, 0, 1}, {1, -3600, 1}};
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

TEST_F(RescheduleTest, CodesWithoutARuleOnlyTestTheEnd) {
    for (uint32_t code : {uint32_t(Hours), 12u, 99u}) {
        Event e = Due(code, {2026, 6, 2, 8, 0});
        e.lastScheduled = At(2026, 6, 1, 8, 0);
        const Event before = e;
        e.ReSchedule();
        EXPECT_EQ(e, before) << code;

        e.scheduleIndefinitely = 0;
        e.scheduleUntil = At(2026, 6, 2, 8, 0);
        e.ReSchedule();
        EXPECT_EQ(e.enabled, 0u) << code;
        EXPECT_EQ(e.nextScheduled, At(2026, 6, 2, 8, 0));
    }
}

// Month Days and Month Dates: the choice stored in `reserved`, or with 0 (a
// record written before the rules) the one the due date gives.
TEST_F(RescheduleTest, MonthDaysAndMonthDates) {
    const uint32_t firstAndFifteenth = DateBit(1) | DateBit(15);
    const struct {
        const char* what;
        uint32_t frequency, reserved;
        Reading due, now, expected;
        uint32_t reservedAfter;
    } cases[] = {
        {"second Tuesday, later this month",
         MonthDays,
         SecondWeek,
         {2026, 5, 12, 9, 0},
         {2026, 6, 3, 12, 0},
         {2026, 6, 9, 9, 0},
         SecondWeek},
        {"second Tuesday, its day before its time",
         MonthDays,
         SecondWeek,
         {2026, 5, 12, 9, 0},
         {2026, 6, 9, 8, 0},
         {2026, 6, 9, 9, 0},
         SecondWeek},
        {"second Tuesday, at its time it stays",
         MonthDays,
         SecondWeek,
         {2026, 5, 12, 9, 0},
         {2026, 6, 9, 9, 0},
         {2026, 6, 9, 9, 0},
         SecondWeek},
        {"second Tuesday, a second after its time",
         MonthDays,
         SecondWeek,
         {2026, 5, 12, 9, 0},
         {2026, 6, 9, 9, 0, 1},
         {2026, 7, 14, 9, 0},
         SecondWeek},
        {"last Friday of a month of five",
         MonthDays,
         LastWeek,
         {2026, 4, 24, 17, 0},
         {2026, 5, 1, 12, 0},
         {2026, 5, 29, 17, 0},
         LastWeek},
        {"last Friday of a month of four",
         MonthDays,
         LastWeek,
         {2026, 5, 29, 17, 0},
         {2026, 5, 29, 18, 0},
         {2026, 6, 26, 17, 0},
         LastWeek},
        {"fourth Friday of a month of five",
         MonthDays,
         FourthWeek,
         {2026, 4, 24, 17, 0},
         {2026, 5, 1, 12, 0},
         {2026, 5, 22, 17, 0},
         FourthWeek},
        {"first Monday, into the next year",
         MonthDays,
         FirstWeek,
         {2026, 12, 7, 9, 0},
         {2026, 12, 7, 10, 0},
         {2027, 1, 4, 9, 0},
         FirstWeek},
        {"31st, April skipped",
         MonthDates,
         DateBit(31),
         {2026, 3, 31, 8, 0},
         {2026, 3, 31, 9, 0},
         {2026, 5, 31, 8, 0},
         DateBit(31)},
        {"31st, February skipped",
         MonthDates,
         DateBit(31),
         {2026, 1, 31, 8, 0},
         {2026, 1, 31, 9, 0},
         {2026, 3, 31, 8, 0},
         DateBit(31)},
        {"31st with the last day, in April",
         MonthDates,
         DateBit(31) | kLastDayBit,
         {2026, 3, 31, 8, 0},
         {2026, 3, 31, 9, 0},
         {2026, 4, 30, 8, 0},
         DateBit(31) | kLastDayBit},
        {"30th, February 2028 skipped",
         MonthDates,
         DateBit(30),
         {2028, 1, 30, 8, 0},
         {2028, 1, 30, 9, 0},
         {2028, 3, 30, 8, 0},
         DateBit(30)},
        {"last day, February 2027",
         MonthDates,
         kLastDayBit,
         {2027, 1, 31, 8, 0},
         {2027, 1, 31, 9, 0},
         {2027, 2, 28, 8, 0},
         kLastDayBit},
        {"last day, February 2028",
         MonthDates,
         kLastDayBit,
         {2028, 1, 31, 8, 0},
         {2028, 1, 31, 9, 0},
         {2028, 2, 29, 8, 0},
         kLastDayBit},
        {"1st and 15th, from the 16th",
         MonthDates,
         firstAndFifteenth,
         {2026, 6, 15, 8, 0},
         {2026, 6, 16, 12, 0},
         {2026, 7, 1, 8, 0},
         firstAndFifteenth},
        {"1st and 15th, from the 1st after its time",
         MonthDates,
         firstAndFifteenth,
         {2026, 6, 1, 8, 0},
         {2026, 6, 1, 8, 0, 5},
         {2026, 6, 15, 8, 0},
         firstAndFifteenth},
        {"1st and 15th, December to January",
         MonthDates,
         firstAndFifteenth,
         {2026, 12, 15, 8, 0},
         {2026, 12, 15, 9, 0},
         {2027, 1, 1, 8, 0},
         firstAndFifteenth},
        // Records of before: the week or the date of the due date.
        {"reserved 0, a Tuesday on the 12th is the second",
         MonthDays,
         0,
         {2026, 5, 12, 9, 0},
         {2026, 6, 3, 12, 0},
         {2026, 6, 9, 9, 0},
         0},
        {"reserved 0, a Friday on the 22nd is the fourth",
         MonthDays,
         0,
         {2026, 5, 22, 17, 0},
         {2026, 5, 29, 18, 0},
         {2026, 6, 26, 17, 0},
         0},
        // The last Tuesday of June is the 30th, of July the 28th: the 28th
        // alone would read as the fourth, so the choice is written down.
        {"reserved 0, a Tuesday on the 30th is the last",
         MonthDays,
         0,
         {2026, 6, 30, 9, 0},
         {2026, 6, 30, 10, 0},
         {2026, 7, 28, 9, 0},
         LastWeek},
        {"reserved 0, the 31st",
         MonthDates,
         0,
         {2026, 1, 31, 8, 0},
         {2026, 1, 31, 9, 0},
         {2026, 3, 31, 8, 0},
         0},
        {"a Month Days word that is no choice counts as 0",
         MonthDays,
         9,
         {2026, 5, 12, 9, 0},
         {2026, 6, 3, 12, 0},
         {2026, 6, 9, 9, 0},
         9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake_.SetNow(c.now.Local());
        Event e = Due(c.frequency, c.due);
        e.reserved = c.reserved;
        e.ReSchedule();
        EXPECT_EQ(e.nextScheduled, c.expected.At());
        EXPECT_EQ(e.lastScheduled, c.due.At());
        EXPECT_EQ(e.reserved, c.reservedAfter);
        EXPECT_EQ(e.enabled, 1u);
    }
}

// Run after run through 2026: the second Tuesday of every month, then of
// January 2027; a Last taken from the 30th stays the last.
TEST_F(RescheduleTest, MonthDaysRunAfterRunThroughAYear) {
    // Each run a second after the due time, 9:00.
    const auto runOnce = [this](Event& e) {
        const Date on(e.nextScheduled);
        fake_.SetNow(Local(on.Year(), on.Month(), on.DayOfMonth(), 9, 0, 1));
        e.lastExecuted = Time::Now();
        e.ReSchedule();
    };
    const Reading secondTuesdays[] = {{2026, 2, 10, 9},  {2026, 3, 10, 9}, {2026, 4, 14, 9},
                                      {2026, 5, 12, 9},  {2026, 6, 9, 9},  {2026, 7, 14, 9},
                                      {2026, 8, 11, 9},  {2026, 9, 8, 9},  {2026, 10, 13, 9},
                                      {2026, 11, 10, 9}, {2026, 12, 8, 9}, {2027, 1, 12, 9}};
    Event second = Due(MonthDays, {2026, 1, 13, 9, 0});
    second.reserved = SecondWeek;
    for (const Reading& expected : secondTuesdays) {
        runOnce(second);
        EXPECT_EQ(second.nextScheduled, expected.At());
    }

    Event last = Due(MonthDays, {2026, 6, 30, 9, 0}); // reserved 0: the 30th is the last
    const Reading lastTuesdays[] = {{2026, 7, 28, 9}, {2026, 8, 25, 9}, {2026, 9, 29, 9}};
    for (const Reading& expected : lastTuesdays) {
        runOnce(last);
        EXPECT_EQ(last.nextScheduled, expected.At());
    }
    EXPECT_EQ(last.reserved, uint32_t(LastWeek));
}

TEST_F(RescheduleTest, MonthRulesReachTheEndOfScheduling) {
    for (uint32_t frequency : {uint32_t(MonthDays), uint32_t(MonthDates)}) {
        for (int untilAfterNext : {0, 1}) {
            fake_.SetNow(Local(2026, 6, 3, 12));
            Event e = Due(frequency, {2026, 5, 12, 9, 0}); // the second Tuesday; the 12th
            e.scheduleIndefinitely = 0;
            const Time next = frequency == MonthDays ? At(2026, 6, 9, 9, 0) : At(2026, 6, 12, 9, 0);
            e.scheduleUntil = next + untilAfterNext;
            e.ReSchedule();
            EXPECT_EQ(e.nextScheduled, next) << frequency;
            EXPECT_EQ(e.enabled, uint32_t(untilAfterNext)) << frequency;
        }
    }
}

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
    Event never;
    EXPECT_FALSE(never.HasRunToday());
    EXPECT_FALSE(never.HasRunThisHour());
}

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
} // namespace tempra
