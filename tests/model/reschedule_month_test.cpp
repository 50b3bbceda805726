// Rescheduling by the Month Days and Month Dates rules.
#include "model/reschedule_fixture.h"

#include <gtest/gtest.h>

namespace tempra {
namespace rescheduling {
namespace {

// Month Days and Month Dates: the choice stored in `reserved`, or with 0 (a
// record written before the rules) the one the due date gives.
TEST_F(RescheduleTest, MonthDaysAndMonthDates) {
    // A Month Dates choice is a set of date bits, so one word can hold several dates; with this
    // one the event falls on the 1st and on the 15th of each month.
    const uint32_t firstAndFifteenth = DateBit(1) | DateBit(15);
    // Each case gives the word stored in reserved before the call and the word expected there
    // after it, so the cases show when ReSchedule writes a derived choice back: of the cases
    // stored as 0 only the Tuesday on the 30th gets a word written, and the word 9, which names no
    // choice, is left as it was.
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
    // Each case starts from a fresh enabled event due at its reading, with the clock set first;
    // after the call the old due time must be in lastScheduled, and no case here ends the event.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake_.SetNow(c.now.Local());
        Event e = Due(c.frequency, c.due);
        e.reserved = c.reserved;
        e.ReSchedule();
        EXPECT_EQ(e.nextScheduled, c.expected.At());
        EXPECT_EQ(e.lastScheduled, c.due.At());
        // Checked for every case, not only those stored as 0, so a stored choice such as
        // SecondWeek or DateBit(31) | kLastDayBit must come through the call unchanged.
        EXPECT_EQ(e.reserved, c.reservedAfter);
        EXPECT_EQ(e.enabled, 1u);
    }
}

// Run after run through 2026: the second Tuesday of every month, then of
// January 2027; a Last taken from the 30th stays the last.
TEST_F(RescheduleTest, MonthDaysRunAfterRunThroughAYear) {
    // Each run a second after the due time, 9:00.
    const auto runOnce = [this](Event& e) {
        // The clock goes to 9:00:01 on the day of the current due time, one second past it, which
        // the single-case test shows moves a Month Days event on to the next month instead of
        // keeping today's time; lastExecuted is stamped with that same moment.
        const Date on(e.nextScheduled);
        fake_.SetNow(Local(on.Year(), on.Month(), on.DayOfMonth(), 9, 0, 1));
        e.lastExecuted = Time::Now();
        e.ReSchedule();
    };
    // Readings of four values leave minute and second at 0, so each is 9:00:00 on the second
    // Tuesday of its month, February 2026 to January 2027.
    const Reading secondTuesdays[] = {{2026, 2, 10, 9},  {2026, 3, 10, 9}, {2026, 4, 14, 9},
                                      {2026, 5, 12, 9},  {2026, 6, 9, 9},  {2026, 7, 14, 9},
                                      {2026, 8, 11, 9},  {2026, 9, 8, 9},  {2026, 10, 13, 9},
                                      {2026, 11, 10, 9}, {2026, 12, 8, 9}, {2027, 1, 12, 9}};
    // Starting from 13 January 2026, itself a second Tuesday, twelve runs step one month each and
    // cross into 2027.
    Event second = Due(MonthDays, {2026, 1, 13, 9, 0});
    second.reserved = SecondWeek;
    for (const Reading& expected : secondTuesdays) {
        runOnce(second);
        EXPECT_EQ(second.nextScheduled, expected.At());
    }

    // From 30 June the expected last Tuesdays fall on the 28th, 25th and 29th, so only a stored
    // LastWeek, not the day of the month, can keep the event on the last one.
    Event last = Due(MonthDays, {2026, 6, 30, 9, 0}); // reserved 0: the 30th is the last
    const Reading lastTuesdays[] = {{2026, 7, 28, 9}, {2026, 8, 25, 9}, {2026, 9, 29, 9}};
    for (const Reading& expected : lastTuesdays) {
        runOnce(last);
        EXPECT_EQ(last.nextScheduled, expected.At());
    }
    // The choice derived on the first run is still stored after three runs.
    EXPECT_EQ(last.reserved, uint32_t(LastWeek));
}

// At noon on 3 June 2026 an event due 12 May 2026 moves to 9 June by Month Days (second Tuesday)
// or to 12 June by Month Dates (the 12th), both with reserved 0; an end at exactly the new time
// disables the event, one second later keeps it, and the new time is stored either way.
TEST_F(RescheduleTest, MonthRulesReachTheEndOfScheduling) {
    for (uint32_t frequency : {uint32_t(MonthDays), uint32_t(MonthDates)}) {
        for (int untilAfterNext : {0, 1}) {
            fake_.SetNow(Local(2026, 6, 3, 12));
            Event e = Due(frequency, {2026, 5, 12, 9, 0}); // the second Tuesday; the 12th
            e.scheduleIndefinitely = 0;
            const Time next = frequency == MonthDays ? At(2026, 6, 9, 9, 0) : At(2026, 6, 12, 9, 0);
            // Adding an int to a Time adds seconds, so this is the new time itself or one second
            // after it.
            e.scheduleUntil = next + untilAfterNext;
            e.ReSchedule();
            EXPECT_EQ(e.nextScheduled, next) << frequency;
            EXPECT_EQ(e.enabled, uint32_t(untilAfterNext)) << frequency;
        }
    }
}

} // namespace
} // namespace rescheduling
} // namespace tempra
