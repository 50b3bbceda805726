// The scheduler when the clock is set back or changes, through the repeated
// hour, while tempra holds the checks, and the runs it missed.
#include "exec/scheduler_rig.h"

#include <gtest/gtest.h>

namespace tempra {
namespace scheduler_testing {
namespace {

TEST_F(SchedulerTest, ClockSetBackDuringALaunchDoesNotRepeatIt) {
    Event& e = rig.Add("h", Noon(12), Hourly);
    rig.fx.onStart = [this] { rig.clock.Set(Local(2026, 12, 12, 11, 59, 58)); };
    rig.TickAt(12, 0, 0);
    rig.fx.onStart = nullptr;
    rig.TickThrough(11, 59, 58, 12, 1, 0); // the same minutes once more
    EXPECT_EQ(rig.Launches("h"), 1u);
    EXPECT_EQ(e.nextScheduled, Noon(12, 13, 0, 0));
}

TEST_F(SchedulerTest, ClockSetBackAfterALaunchWaitsForTheNextTime) {
    Event& e = rig.Add("d", Noon(12));
    rig.TickAt(12, 0, 0);
    rig.TickThrough(11, 0, 0, 12, 5, 0);
    EXPECT_EQ(rig.Launches("d"), 1u);
    EXPECT_EQ(e.nextScheduled, Noon(13));
}

// Events the rules leave at their due time: setting the clock back before it
// must not make them run (or ask) a second time for it.
TEST_F(SchedulerTest, ClockSetBackBeforeAnEventLeftAtItsTimeDoesNotRepeatIt) {
    Event& f = rig.Add("f", Noon(12), Hours);
    Event& h = rig.Add("h", Noon(12), Hourly);
    h.promptBeforeExecution = 1;
    rig.fx.answerOk = false;
    rig.TickAt(12, 0, 0);
    rig.TickThrough(11, 59, 0, 12, 0, 59);
    EXPECT_EQ(rig.Launches("f"), 1u);
    EXPECT_EQ(rig.fx.Lines("ask").size(), 1u);
    EXPECT_EQ(f.nextScheduled, Noon(12));
    EXPECT_EQ(h.nextScheduled, Noon(12));
}

// When daylight time ends 1:00 to 2:00 comes twice. An interval on the grid
// of its scheduled time keeps its half hours through both passes; asking the
// rules again "a second later" must not land in the second pass.
TEST(SchedulerRepeatedHourTest, IntervalRunsEveryHalfHourThroughBothPasses) {
    InstantClock clock;
    const ScopedTimeEnvironment env({&clock, testing::UsEastern()});
    EventList events;
    LaunchRecorder fx;
    FakeHost host(events, fx.journal);
    Launcher launcher(fx);
    Scheduler scheduler(events, host, launcher);
    const Time start = At(2026, 11, 1, 0, 30); // daylight time
    auto e = std::make_unique<Event>();
    e->description = "i";
    e->enabled = 1;
    e->frequency = Interval;
    e->intervalCount = 30;
    e->rescheduleFrom = ScheduledTime;
    e->nextScheduled = start;
    events.push_back(std::move(e));

    std::vector<Time> runs;
    for (int i = 0; i < 6; ++i) {
        const Time due = events[0]->nextScheduled;
        runs.push_back(due);
        clock.Set(due.Seconds());
        scheduler.CheckEvents();
    }
    std::vector<Time> halfHours;
    for (uint32_t i = 0; i < 6; ++i)
        halfHours.push_back(start + i * 1800);
    EXPECT_EQ(runs, halfHours);
    EXPECT_EQ(fx.Lines("start").size(), 6u);
}

// tempra itself held the checks (the event sheet, a launch from a command, a
// suspending program, a file being read or written): an event that fell due
// meanwhile is not past due, whatever its past-due options, and runs once at
// the first check after the hold.
TEST(SchedulerHoldTest, EventDueWhileTempraHeldTheChecksRunsAfterTheHold) {
    enum Hold { Held, Suspended, HeldWithoutTicks };
    const struct {
        const char* name;
        Hold hold;
    } cases[] = {
        {"a hold over ticks (the event sheet)", Held},
        {"a program that suspends the schedule", Suspended},
        {"a hold no tick saw (a busy thread)", HeldWithoutTicks},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        if (c.hold == Suspended) {
            rig.Add("s", Noon(12)).suspendSchedule = 1;
            rig.fx.waits.assign(200, ProcessWait::TimedOut); // runs until 12:05
        }
        Event& late = rig.Add("late", Noon(12, 12, 1, 0)); // neither past-due option
        rig.TickAt(12, 0, 0);
        if (c.hold != Suspended)
            rig.scheduler.HoldChecks();
        if (c.hold != HeldWithoutTicks)
            rig.TickThrough(12, 0, 1, 12, 5, 0);
        if (c.hold == Suspended)
            rig.fx.waits.clear(); // the program ends
        rig.clock.Set(Local(2026, 12, 12, 12, 5, 3));
        if (c.hold != Suspended)
            rig.scheduler.ReleaseChecks();
        EXPECT_EQ(rig.Launches("late"), 0u);

        rig.TickThrough(12, 5, 4, 12, 5, 20);
        EXPECT_EQ(rig.Launches("late"), 1u);
        EXPECT_GT(late.nextScheduled, Noon(12, 12, 5, 0));
        EXPECT_EQ(rig.scheduler.MissedRuns(), 0u);
    }
}

// A check never starts inside a hold; the clock runs on.
TEST_F(SchedulerTest, TicksDuringAHoldShowTheClockAndCheckNothing) {
    rig.Add("a", Noon(12, 12, 0, 10));
    rig.scheduler.HoldChecks();
    rig.scheduler.HoldChecks(); // holds nest
    rig.TickThrough(12, 0, 0, 12, 0, 30);
    rig.scheduler.ReleaseChecks();
    rig.TickThrough(12, 0, 31, 12, 0, 40);
    EXPECT_EQ(rig.host.clock, "12/12/26 12:00:40 pm");
    EXPECT_EQ(rig.Launches("a"), 0u);
    EXPECT_EQ(rig.host.checks, 0);
    rig.scheduler.ReleaseChecks();
    rig.TickAt(12, 0, 50);
    EXPECT_EQ(rig.Launches("a"), 1u);
}

// The past-due rules stay for time tempra did not hold: the machine slept
// (told, or seen as a gap between ticks), the clock was set on, or the user
// switched scheduling off.
TEST(SchedulerHoldTest, TimeNotHeldKeepsThePastDueRules) {
    enum How { Resumed, TickGap, Disabled };
    const struct {
        const char* name;
        How how;
    } cases[] = {
        {"the machine slept, and says so when it wakes", Resumed},
        {"the ticks stopped for two hours", TickGap},
        {"scheduling switched off by the user", Disabled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        Event& before = rig.Add("before", Noon(12, 12, 0, 30)); // due while held, before the sleep
        Event& during = rig.Add("during", Noon(12, 13, 0, 0));  // due while asleep
        rig.TickAt(12, 0, 0);
        rig.scheduler.HoldChecks();
        rig.TickThrough(12, 0, 1, 12, 1, 0);
        if (c.how == Disabled) {
            rig.scheduler.ReleaseChecks();
            rig.host.disabled = true;
            rig.TickThrough(12, 59, 55, 13, 0, 30);
            rig.host.disabled = false;
            rig.TickAt(14, 0, 0);
        } else {
            rig.clock.Set(Local(2026, 12, 12, 14, 0, 0));
            if (c.how == Resumed)
                rig.scheduler.ClockChanged(true);
            else
                rig.TickAt(14, 0, 0);
            rig.scheduler.ReleaseChecks();
            rig.TickAt(14, 0, 10);
        }
        EXPECT_EQ(rig.Launches("before"), 1u);
        EXPECT_NE(before.nextScheduled, Noon(12, 12, 0, 30));
        EXPECT_EQ(rig.Launches("during"), 0u);
        EXPECT_EQ(during.nextScheduled, Noon(12, 13, 0, 0));
        EXPECT_EQ(rig.scheduler.LastMissed(during), Noon(12, 13, 0, 0));
    }
}

// A change of the clock or the zone checks at once, not at the next check second.
TEST_F(SchedulerTest, ClockChangeChecksAtOnce) {
    rig.Add("a", Noon(12, 12, 0, 1));
    rig.TickAt(12, 0, 0);
    rig.clock.Set(Local(2026, 12, 12, 12, 0, 3));
    rig.scheduler.ClockChanged(false);
    EXPECT_EQ(rig.Launches("a"), 1u);
    EXPECT_EQ(rig.host.clock, "12/12/26 12:00:03 pm");
}

// A run that did not happen is told once for its due time: a line in the
// event's log when it logs, the count since the start, the time kept for the
// Information dialog.
TEST(SchedulerMissedTest, AMissedRunIsToldOnce) {
    const struct {
        bool execute, reschedule, logs;
        bool missed;
    } cases[] = {
        {false, false, true, true},
        {false, false, false, true},
        {true, false, true, false},
        {false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "execute " << c.execute << ", reschedule "
                                          << c.reschedule << ", logs " << c.logs);
        Rig rig;
        const Time due = Noon(12, 9, 0, 0);
        Event& e = rig.Add("a", due);
        e.executeIfPastDue = c.execute;
        e.rescheduleIfPastDue = c.reschedule;
        e.logToFile = c.logs;
        e.logFileName = "a.log";
        rig.TickAt(12, 0, 0);
        rig.TickAt(12, 0, 10);
        rig.TickAt(12, 1, 0);

        EXPECT_EQ(rig.scheduler.MissedRuns(), c.missed ? 1u : 0u);
        EXPECT_EQ(rig.host.missed, c.missed ? 1u : 0u);
        EXPECT_EQ(rig.scheduler.LastMissed(e), c.missed ? due : Time());
        const std::string log = rig.fx.files["a.log"];
        const std::string line = "12/12/26 12:00:00 a: missed, it was due " + due.AsString(true);
        if (c.missed && c.logs)
            EXPECT_EQ(log, line + "\r\n");
        else
            EXPECT_EQ(log.find("missed"), std::string::npos) << log;
    }
}

// A reload of the file gives the events anew: one still due at the time it
// missed is not told again, and keeps its last missed time.
TEST_F(SchedulerTest, AMissedRunIsNotToldAgainAfterAReload) {
    const Time due = Noon(12, 9, 0, 0);
    Event& e = rig.Add("a", due);
    e.logToFile = 1;
    e.logFileName = "a.log";
    rig.TickAt(12, 0, 0);
    rig.host.disk = {e};
    rig.host.changedOnDisk = true;
    rig.TickAt(12, 0, 10);
    ASSERT_EQ(rig.fx.Lines("open").size(), 1u);
    rig.TickAt(12, 0, 20);
    EXPECT_EQ(rig.scheduler.MissedRuns(), 1u);
    EXPECT_EQ(rig.fx.Lines("log a.log").size(), 1u);
    EXPECT_EQ(rig.scheduler.LastMissed(*rig.events[0]), due);

    // Moved on by the user, it keeps the time it missed until it misses again.
    rig.events[0]->nextScheduled = Noon(12, 11, 0, 0);
    rig.TickAt(12, 0, 30);
    EXPECT_EQ(rig.scheduler.MissedRuns(), 2u);
    EXPECT_EQ(rig.scheduler.LastMissed(*rig.events[0]), Noon(12, 11, 0, 0));
}

} // namespace
} // namespace scheduler_testing
} // namespace tempra
