// The scheduler tick against an injected clock, a recording host and
// recorded launch effects: which events run, when, how often, and what is
// saved afterwards.
#include "exec/scheduler_rig.h"

#include <gtest/gtest.h>

namespace tempra {
namespace scheduler_testing {
namespace {

TEST_F(SchedulerTest, FirstTickOnlyOpensTheStartupFile) {
    // A drive, 300 name characters and an extension: the open line must carry the whole name.
    const std::string name = "C:\\" + std::string(300, 'n') + ".skd"; // far beyond 83 characters
    rig.host.existing.insert(name);
    Event due;
    due.enabled = 1;
    due.nextScheduled = Noon(12);
    rig.host.disk = {due};
    rig.scheduler.SetStartupFile(name);

    // This first tick only opens the file: no clock text and no check, although the loaded event
    // is due now; it runs at 12:00:10, the next check second.
    rig.TickAt(12, 0, 0);
    EXPECT_EQ(rig.fx.journal, Journal{"open " + name});
    EXPECT_EQ(rig.host.clock, "");
    EXPECT_EQ(rig.host.checks, 0);

    rig.TickAt(12, 0, 10);
    EXPECT_EQ(rig.host.clock, "12/12/26 12:00:10 pm");
    EXPECT_EQ(rig.fx.Lines("start").size(), 1u);
}

// The application starts the scheduler as its window shows: the file opens
// then, once, and the first tick is an ordinary one.
TEST_F(SchedulerTest, StartOpensTheStartupFileOnceAndTheFirstTickChecks) {
    rig.host.existing.insert("week.skd");
    Event due;
    due.enabled = 1;
    due.nextScheduled = Noon(12);
    rig.host.disk = {due};
    rig.scheduler.SetStartupFile("week.skd");

    // Called twice; the journal shows a single open.
    rig.scheduler.Start();
    rig.scheduler.Start();
    EXPECT_EQ(rig.fx.journal, Journal{"open week.skd"});
    ASSERT_EQ(rig.events.size(), 1u);

    // With the file already opened by Start, this tick shows the clock, checks once and launches
    // the loaded event without reopening the file.
    rig.TickAt(12, 0, 0);
    EXPECT_EQ(rig.host.clock, "12/12/26 12:00:00 pm");
    EXPECT_EQ(rig.host.checks, 1);
    EXPECT_EQ(rig.fx.Lines("open").size(), 1u);
    EXPECT_EQ(rig.fx.Lines("start").size(), 1u);
}

TEST_F(SchedulerTest, MissingStartupFileOpensNothing) {
    rig.scheduler.SetStartupFile("missing.skd");
    rig.TickAt(12, 0, 0);
    rig.TickAt(12, 0, 10);
    EXPECT_TRUE(rig.fx.Lines("open").empty());
    // The 12:00:00 tick is still the startup tick and checks nothing, so only 12:00:10 checks.
    EXPECT_EQ(rig.host.checks, 1);
}

TEST(SchedulerIntervalTest, ChecksRunOnSecondsDivisibleByTheResolution) {
    // With 7 the checks fall on 0, 7, ..., 56; with 59 on 0 and 59; with 1 on every second; a
    // fresh rig has no startup file, so its first tick can check.
    for (unsigned interval : {10u, 7u, 1u, 59u}) {
        SCOPED_TRACE(interval);
        Rig rig;
        rig.host.interval = interval;
        std::vector<unsigned> checked, expected;
        for (unsigned s = 0; s < 60; ++s) {
            const int before = rig.host.checks;
            rig.TickAt(12, 5, s);
            if (rig.host.checks != before)
                checked.push_back(s);
            if (s % interval == 0)
                expected.push_back(s);
        }
        EXPECT_EQ(checked, expected);
    }
}

// The one-second timer drifts: a skipped check second is made up at the next
// tick, and only then.
TEST_F(SchedulerTest, SkippedCheckSecondIsMadeUpAtTheNextTick) {
    rig.Add("a", Noon(12, 12, 0, 1));
    // Seconds 1 to 9 hold no multiple of 10, so nothing checks; the 12:00:11 tick makes up
    // 12:00:10, finds the event 10 s late, one resolution, still on time.
    rig.TickThrough(12, 0, 1, 12, 0, 9);
    rig.TickAt(12, 0, 11); // the tick of 12:00:10 never came
    EXPECT_EQ(rig.host.checks, 1);
    EXPECT_EQ(rig.Launches("a"), 1u);
    rig.TickThrough(12, 0, 12, 12, 0, 19);
    EXPECT_EQ(rig.host.checks, 1);
    rig.TickAt(12, 0, 20);
    EXPECT_EQ(rig.host.checks, 2);
}

TEST_F(SchedulerTest, DisabledSchedulingKeepsTheClockButChecksNothing) {
    rig.Add("a", Noon(12));
    rig.host.disabled = true;
    rig.TickAt(12, 0, 0);
    EXPECT_EQ(rig.host.clock, "12/12/26 12:00:00 pm");
    EXPECT_EQ(rig.host.checks, 0);
    EXPECT_EQ(rig.Launches("a"), 0u);
}

TEST_F(SchedulerTest, DueEventRunsOnceIsRescheduledSavedAndShown) {
    // Due at 12:00:05, between check seconds; the daily event moves to the same time next day,
    // while lastExecuted keeps the actual run second 12:00:10.
    Event& e = rig.Add("a", Noon(12, 12, 0, 5));
    rig.TickThrough(12, 0, 0, 12, 0, 9);
    EXPECT_EQ(rig.Launches("a"), 0u);

    rig.TickAt(12, 0, 10); // 5 s late: not past due
    EXPECT_EQ(rig.Launches("a"), 1u);
    EXPECT_EQ(e.nextScheduled, Noon(13, 12, 0, 5));
    ASSERT_EQ(rig.host.disk.size(), 1u);
    EXPECT_EQ(rig.host.disk[0].nextScheduled, Noon(13, 12, 0, 5));
    EXPECT_EQ(rig.host.disk[0].lastExecuted, Noon(12, 12, 0, 10));
    EXPECT_EQ(rig.host.rebuilds, 1);

    rig.TickThrough(12, 0, 11, 12, 3, 0);
    EXPECT_EQ(rig.Launches("a"), 1u);
    EXPECT_EQ(rig.host.saves.size(), 1u);
}

TEST(SchedulerPastDueTest, LatenessBeyondOneResolutionAppliesThePastDueRules) {
    const struct {
        unsigned lateBy;
        bool execute, reschedule;
        bool launched, moved;
    } cases[] = {
        {10, false, false, true, true},      {11, false, false, false, false},
        {11, true, false, true, true},       {11, false, true, false, true},
        {11, true, true, true, true},        {3 * 3600, false, true, false, true}, // after sleep
        {3 * 3600, true, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lateBy << " s late, execute " << c.execute
                                          << ", reschedule " << c.reschedule);
        Rig rig;
        // The clock reads 09:00:00 at the first check, so lateBy is exactly the lateness: 10 s
        // equals one resolution and runs as on time, 11 s is past due and follows the options, and
        // with neither option the event stays at its due time unsaved.
        const Time due = Noon(12, 9, 0, 0) - c.lateBy;
        Event& e = rig.Add("a", due);
        e.executeIfPastDue = c.execute;
        e.rescheduleIfPastDue = c.reschedule;
        rig.TickAt(9, 0, 0);
        rig.TickAt(9, 0, 10);

        EXPECT_EQ(rig.Launches("a"), c.launched ? 1u : 0u);
        EXPECT_EQ(e.nextScheduled != due, c.moved);
        EXPECT_EQ(rig.host.saves.size(), c.moved ? 1u : 0u);
        EXPECT_EQ(e.enabled, 1u);
    }
}

TEST_F(SchedulerTest, DisabledEventIsLeftToAutoLaunch) {
    Event& e = rig.Add("a", Noon(12, 8, 0, 0));
    e.enabled = 0;
    rig.TickAt(12, 0, 0);
    EXPECT_EQ(rig.Launches("a"), 0u);

    // Index 0 with true launches the disabled event although it is four hours past due, and saves
    // afterwards.
    EXPECT_TRUE(rig.scheduler.CheckAndLaunchEvent(0, true)); // far past due, but forced
    EXPECT_EQ(rig.Launches("a"), 1u);
    EXPECT_EQ(rig.host.saves.size(), 1u);
}

TEST_F(SchedulerTest, DeletedEventMakesWayForTheNextInTheSameWalk) {
    // Deleting a during the walk shifts b into its slot; b must still be reached in the same tick.
    rig.Add("a", Noon(12)).deleteAfterExecution = 1;
    rig.Add("b", Noon(12));
    rig.TickAt(12, 0, 0);

    EXPECT_EQ(rig.Launches("a"), 1u);
    EXPECT_EQ(rig.Launches("b"), 1u);
    ASSERT_EQ(rig.events.size(), 1u);
    EXPECT_EQ(rig.events[0]->description, "b");
    ASSERT_EQ(rig.host.disk.size(), 1u);
    EXPECT_EQ(rig.host.disk[0].description, "b");
}

// The rebuild after each launch re-sorts the list; events due in the same
// check must all run in it, not wait for the next check and be past due then.
TEST_F(SchedulerTest, ListSortedAfterALaunchStillRunsEveryDueEvent) {
    // After a runs it moves to tomorrow and the sort puts it last, shifting b and c forward; the
    // journal must still show a, b, c in one check at 12:00:10, while later stays due.
    rig.host.sortByNextScheduled = true;
    rig.Add("a", Noon(12, 12, 0, 5));
    rig.Add("b", Noon(12, 12, 0, 5));
    rig.Add("c", Noon(12, 12, 0, 8));
    rig.Add("later", Noon(12, 13, 0, 0));
    rig.TickAt(12, 0, 10);

    for (const char* name : {"a", "b", "c"})
        EXPECT_EQ(rig.Launches(name), 1u) << name;
    EXPECT_EQ(rig.Launches("later"), 0u);
    EXPECT_EQ(rig.fx.Lines("start"),
              (Journal{"start a.exe in '' show 5", "start b.exe in '' show 5",
                       "start c.exe in '' show 5"}));
}

TEST_F(SchedulerTest, DisableAfterExecutionTurnsTheEventOff) {
    Event& e = rig.Add("a", Noon(12));
    e.disableAfterExecution = 1;
    // The run at 12:00:00 turns the event off, so the 12:00:10 check does not launch it again.
    rig.TickAt(12, 0, 0);
    rig.TickAt(12, 0, 10);
    EXPECT_EQ(rig.Launches("a"), 1u);
    EXPECT_EQ(e.enabled, 0u);
    EXPECT_EQ(rig.host.disk[0].enabled, 0u);
}

// Rules that leave an event at the due time just handled must not run it again.
TEST_F(SchedulerTest, WeeklyEventHandledInItsDueSecondMovesOnAWeek) {
    Event& e = rig.Add("w", Noon(12), Weekly);
    // Two minutes of ticks cover twelve checks after the run; the weekly event ran once and moved
    // to Saturday the 19th.
    rig.TickThrough(12, 0, 0, 12, 2, 0);
    EXPECT_EQ(rig.Launches("w"), 1u);
    EXPECT_EQ(e.nextScheduled, Noon(19));
    EXPECT_EQ(rig.host.disk[0].nextScheduled, Noon(19));
}

TEST_F(SchedulerTest, FrequencyWithoutARuleRunsOnceForItsTime) {
    for (uint32_t code : {uint32_t(Hours), 12u})
        rig.Add("f" + std::to_string(code), Noon(12), code);
    rig.TickThrough(12, 0, 0, 12, 10, 0);
    // The loop names f2, which matches only while Hours equals 2.
    for (uint32_t code : {2u, 12u})
        EXPECT_EQ(rig.Launches("f" + std::to_string(code)), 1u) << code;
}

// A month rule's event found past due three hours after its time: it runs
// and moves on, moves on without running, or stays due, as its options say.
TEST(SchedulerMonthRulesTest, PastDueEventsFollowTheirOptions) {
    // Clock 12:00 against a 09:00 due time is three hours late; December 12 is the second
    // Saturday, so the next one is January 9, and the 12th and last day lead to December 31.
    const uint32_t twelfthAndLast = DateBit(12) | kLastDayBit;
    const struct {
        const char* name;
        uint32_t frequency, reserved;
        bool execute, reschedule;
        bool launched;
        Time next;
    } cases[] = {
        {"second Saturday, execute", MonthDays, SecondWeek, true, false, true, At(2027, 1, 9, 9)},
        {"second Saturday, reschedule", MonthDays, SecondWeek, false, true, false,
         At(2027, 1, 9, 9)},
        {"second Saturday, neither", MonthDays, SecondWeek, false, false, false, Noon(12, 9)},
        {"12th and last day, execute", MonthDates, twelfthAndLast, true, false, true, Noon(31, 9)},
        {"12th and last day, reschedule", MonthDates, twelfthAndLast, false, true, false,
         Noon(31, 9)},
        {"12th and last day, neither", MonthDates, twelfthAndLast, false, false, false,
         Noon(12, 9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        Event& e = rig.Add("m", Noon(12, 9), c.frequency);
        e.reserved = c.reserved;
        e.executeIfPastDue = c.execute;
        e.rescheduleIfPastDue = c.reschedule;
        rig.TickThrough(12, 0, 0, 12, 1, 0);
        EXPECT_EQ(rig.Launches("m"), c.launched ? 1u : 0u);
        EXPECT_EQ(e.nextScheduled, c.next);
        // The rule word in reserved is left as it was.
        EXPECT_EQ(e.reserved, c.reserved);
        EXPECT_EQ(e.enabled, 1u);
    }
}

TEST_F(SchedulerTest, EditedEventRunsAgainForTheSameTime) {
    Event& e = rig.Add("f", Noon(12), Hours);
    rig.TickAt(12, 0, 0);
    // Changing the description alone makes it a new request; commandLine gets the same value it
    // had.
    e.description = "edited"; // the user changed it: a new request
    e.commandLine = "f.exe";
    rig.TickAt(12, 0, 10);
    EXPECT_EQ(rig.Launches("f"), 2u);
}

TEST(SchedulerPastDueRuleTest, OneResolutionLateIsStillOnTime) {
    Rig rig;
    rig.host.interval = 7;
    Event e;
    e.nextScheduled = Noon(12);
    // Past due only when later than nextScheduled by more than ScheduleInterval: 7 s is on time, 8
    // s is past due.
    EXPECT_FALSE(rig.scheduler.IsEventPastDue(e, Noon(12) + 7));
    EXPECT_TRUE(rig.scheduler.IsEventPastDue(e, Noon(12) + 8));
    EXPECT_FALSE(rig.scheduler.IsEventPastDue(e, Noon(12) - 3600)); // not yet due at all
}

} // namespace
} // namespace scheduler_testing
} // namespace tempra
