// The scheduler while its launches run: programs that suspend the walk, a
// file changed meanwhile, slow launches, catching up, prompts and the end of
// the session.
#include "exec/scheduler_rig.h"

#include <gtest/gtest.h>

namespace tempra {
namespace scheduler_testing {
namespace {

TEST_F(SchedulerTest, SuspendingEventHoldsTheWalkUntilItsProgramEnds) {
    rig.Add("a", Noon(12)).suspendSchedule = 1;
    rig.Add("b", Noon(12));
    rig.fx.waits = {ProcessWait::TimedOut};

    rig.TickAt(12, 0, 0);
    EXPECT_EQ(rig.Launches("a"), 1u);
    EXPECT_EQ(rig.Launches("b"), 0u);
    EXPECT_EQ(rig.host.status, "Scheduling suspended");
    EXPECT_TRUE(rig.fx.Lines("close").empty());

    rig.TickAt(12, 0, 10); // still running
    EXPECT_EQ(rig.Launches("b"), 0u);
    EXPECT_EQ(rig.host.status, "Scheduling suspended");

    rig.TickAt(12, 0, 20); // ended: the same tick goes on with the walk
    EXPECT_EQ(rig.fx.Lines("wait"), (Journal{"wait 100 100", "wait 100 100"}));
    EXPECT_EQ(rig.fx.Lines("close 100").size(), 1u);
    EXPECT_EQ(rig.host.status, "");
    EXPECT_EQ(rig.Launches("b"), 1u);
    EXPECT_FALSE(rig.scheduler.Suspended());
}

TEST_F(SchedulerTest, SuspensionWithoutAStartedProgramEndsAtTheNextCheck) {
    Event& a = rig.Add("a", Noon(12));
    a.suspendSchedule = a.promptBeforeExecution = 1;
    a.processInfo.hProcess = 55; // left over from an earlier run
    rig.Add("b", Noon(12));
    rig.fx.answerOk = false;

    rig.TickAt(12, 0, 0);
    EXPECT_TRUE(rig.scheduler.Suspended());
    EXPECT_EQ(rig.Launches("b"), 0u);

    rig.TickAt(12, 0, 10);
    EXPECT_TRUE(rig.fx.Lines("wait").empty());
    EXPECT_TRUE(rig.fx.Lines("close 55").empty()) << "not ours to close";
    EXPECT_EQ(rig.Launches("b"), 1u);
}

TEST_F(SchedulerTest, FileChangedByAnotherProgramIsReloadedBeforeTheWalk) {
    rig.Add("old", Noon(12));
    Event fresh;
    fresh.description = "new";
    fresh.commandLine = "new.exe";
    fresh.enabled = 1;
    fresh.nextScheduled = Noon(12);
    rig.host.disk = {fresh};
    rig.host.changedOnDisk = true;

    rig.TickAt(12, 0, 0);

    EXPECT_EQ(rig.fx.journal.front(), "open week.skd");
    EXPECT_EQ(rig.Launches("old"), 0u);
    EXPECT_EQ(rig.Launches("new"), 1u);
    rig.TickAt(12, 0, 10); // our own save is no change
    EXPECT_EQ(rig.fx.Lines("open").size(), 1u);
}

TEST_F(SchedulerTest, SlowLaunchDoesNotMakeTheNextEventPastDue) {
    rig.Add("slow", Noon(12));
    rig.Add("next", Noon(12));
    rig.fx.onStart = [this] {
        if (rig.fx.Lines("start").size() == 1)
            rig.clock.Set(Local(2026, 12, 12, 12, 0, 25)); // idle wait and keys took 25 s
    };
    rig.TickAt(12, 0, 0);
    EXPECT_EQ(rig.Launches("slow"), 1u);
    EXPECT_EQ(rig.Launches("next"), 1u);
}

TEST_F(SchedulerTest, TickDuringALaunchStartsNoSecondCheck) {
    rig.Add("a", Noon(12));
    rig.Add("b", Noon(12));
    rig.fx.onStart = [this] {
        if (rig.fx.Lines("start").size() == 1)
            rig.TickAt(12, 0, 10); // a message loop inside the launch passed a tick on
    };
    rig.TickAt(12, 0, 0);
    EXPECT_EQ(rig.fx.Lines("start"),
              (Journal{"start a.exe in '' show 5", "start b.exe in '' show 5"}));
    EXPECT_EQ(rig.host.clock, "12/12/26 12:00:10 pm");
}

// A run that catches up on a missed time and falls on the event's next
// occurrence stands for that occurrence: the event runs once, not again at
// the next check. A move without a run leaves the occurrence to run.
TEST(SchedulerCatchUpTest, CatchUpAtTheTimeOfTheNextOccurrenceStandsForIt) {
    const struct {
        const char* name;
        uint32_t frequency;
        Time due;
        bool execute;
        Time next;
    } cases[] = {
        {"weekly", Weekly, Noon(5), true, Noon(19)},
        {"monthly", Monthly, At(2026, 11, 12, 12), true, At(2027, 1, 12, 12)},
        {"hourly interval on its grid", Interval, Noon(11, 10), true, Noon(12, 13)},
        {"weekly moved on without a run", Weekly, Noon(5), false, Noon(19)},
        // Saturday 12 December is the second Saturday and the 12th; the
        // choices come from the due dates (the second Saturday; the 12th).
        {"month days", MonthDays, At(2026, 11, 14, 12), true, At(2027, 1, 9, 12)},
        {"month days moved on without a run", MonthDays, At(2026, 11, 14, 12), false,
         At(2027, 1, 9, 12)},
        {"month dates", MonthDates, At(2026, 11, 12, 12), true, At(2027, 1, 12, 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        Event& e = rig.Add("a", c.due, c.frequency);
        e.intervalCount = 60;
        e.rescheduleFrom = ScheduledTime;
        e.executeIfPastDue = c.execute;
        e.rescheduleIfPastDue = !c.execute;
        rig.TickThrough(12, 0, 0, 12, 2, 0);
        EXPECT_EQ(rig.Launches("a"), 1u);
        EXPECT_EQ(e.nextScheduled, c.next);
        EXPECT_EQ(rig.host.disk.at(0).nextScheduled, c.next);
    }
}

// An event that its own run switches off moves off the time it ran at all
// the same, also when the end of the session it asked for never comes (the
// shutdown was refused): enabled again, it must not run again at once.
TEST(SchedulerSwitchedOffTest, EventSwitchedOffByItsRunIsLeftAtItsNextTime) {
    const struct {
        const char* name;
        uint32_t frequency, action;
        bool disableAfterExecution;
        Time until; // NeverTime(): scheduled indefinitely
        Time next;
    } cases[] = {
        {"shut down, end of scheduling", Weekly, ShutdownSystem, false, Noon(15), Noon(19)},
        {"reboot, end of scheduling", Monthly, RebootSystem, false, Noon(20), At(2027, 1, 12, 12)},
        {"shut down, disable after execution", Weekly, ShutdownSystem, true, NeverTime(), Noon(19)},
        {"run, disable after execution", Weekly, RunProgram, true, NeverTime(), Noon(19)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        Event& e = rig.Add("a", Noon(12), c.frequency);
        e.action = c.action;
        e.disableAfterExecution = c.disableAfterExecution;
        e.scheduleIndefinitely = c.until == NeverTime();
        e.scheduleUntil = c.until;
        rig.TickThrough(12, 0, 0, 12, 1, 0);

        EXPECT_EQ(e.enabled, 0u);
        EXPECT_EQ(e.nextScheduled, c.next);
        EXPECT_EQ(e.lastScheduled, Noon(12));
        EXPECT_EQ(e.lastExecuted, Noon(12));
        for (const auto& saved : rig.host.saves)
            EXPECT_EQ(saved.at(0).nextScheduled, c.next);
    }
}

TEST_F(SchedulerTest, CancelledHourlyPromptIsNotAskedAgainWithinTheMinute) {
    Event& e = rig.Add("h", Noon(12, 12, 30, 0), Hourly);
    e.promptBeforeExecution = 1;
    rig.fx.answerOk = false;

    rig.TickThrough(12, 30, 0, 12, 30, 59);
    EXPECT_EQ(rig.fx.Lines("ask").size(), 1u);
    EXPECT_EQ(rig.host.saves.size(), 1u);

    rig.TickAt(12, 31, 0);
    EXPECT_EQ(e.nextScheduled, Noon(12, 13, 30, 0));
    EXPECT_EQ(rig.host.disk[0].nextScheduled, Noon(12, 13, 30, 0));
    rig.TickThrough(12, 31, 1, 13, 29, 59);
    EXPECT_EQ(rig.fx.Lines("ask").size(), 1u);
}

TEST(SchedulerSessionEndTest, EventsThatEndTheSessionAreSavedFirst) {
    for (uint32_t action = 0; action <= 8; ++action) {
        for (bool saveOnExit : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "action " << action << " " << saveOnExit);
            Rig rig;
            rig.host.saveOnExit = saveOnExit;
            Event& e = rig.Add("a", Noon(12), Weekly);
            e.action = action;
            e.runStyle = 6;
            rig.TickAt(12, 0, 0);

            const bool endsSession = action >= 2 && action <= 7;
            Journal expected;
            if (endsSession) {
                expected.push_back("save week.skd");
                if (saveOnExit)
                    expected.push_back("desktop");
                expected.push_back("end session " + std::to_string(action));
            } else if (action == 0) {
                expected.push_back("start a.exe in '' show 6");
                expected.push_back("close 100");
            } else if (action == 1) {
                expected.push_back("message ");
            }
            expected.push_back("save week.skd");
            Journal seen;
            for (const std::string& line : rig.fx.journal)
                if (line.rfind("cd ", 0) != 0)
                    seen.push_back(line);
            EXPECT_EQ(seen, expected);
            // The file left behind shows the event as run and due a week later.
            ASSERT_FALSE(rig.host.saves.empty());
            EXPECT_EQ(rig.host.saves.front()[0].nextScheduled, Noon(19));
            EXPECT_EQ(rig.host.saves.front()[0].lastExecuted, Noon(12));
        }
    }
}

} // namespace
} // namespace scheduler_testing
} // namespace tempra
