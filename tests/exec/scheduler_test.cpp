// The scheduler tick against an injected clock, a recording host and
// recorded launch effects: which events run, when, how often, and what is
// saved afterwards.
#include "scheduler.h"

#include "exec/launch_recorder.h"
#include "model/fake_time.h"
#include "month_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tempra {
namespace {

using launch_testing::Journal;
using launch_testing::LaunchRecorder;
using testing::At;
using testing::Local;

// The application as the scheduler sees it; the "disk" is the schedule file.
class FakeHost : public SchedulerHost {
  public:
    FakeHost(EventList& list, Journal& journal) : list_(list), journal_(journal) {}

    unsigned interval = 10;
    bool disabled = false;
    bool saveOnExit = true;
    std::set<std::string> existing;
    std::string fileName = "week.skd";
    bool changedOnDisk = false;
    std::vector<Event> disk;
    std::vector<std::vector<Event>> saves;
    int checks = 0;
    int rebuilds = 0;
    std::string clock, status;
    bool sortByNextScheduled = false;

    unsigned ScheduleInterval() const override { return interval; }
    bool SchedulingDisabled() const override { return disabled; }
    bool SaveSettingsOnExit() const override { return saveOnExit; }
    bool FileExists(const std::string& name) override { return existing.count(name) > 0; }
    void OpenFile(const std::string& name) override {
        journal_.push_back("open " + name);
        list_.clear();
        for (const Event& e : disk)
            list_.push_back(std::make_unique<Event>(e));
        changedOnDisk = false;
    }
    bool FileHasBeenModified() override {
        ++checks;
        return changedOnDisk;
    }
    std::string ScheduleFileName() const override { return fileName; }
    void SaveEventFile() override {
        journal_.push_back("save " + fileName);
        if (fileName.empty())
            return;
        disk.clear();
        for (const auto& e : list_)
            disk.push_back(*e);
        saves.push_back(disk);
    }
    void SaveDesktop() override { journal_.push_back("desktop"); }
    void RebuildList() override {
        ++rebuilds;
        // The application sorts its list when it rebuilds the view.
        if (sortByNextScheduled)
            std::stable_sort(list_.begin(), list_.end(), [](const auto& a, const auto& b) {
                return a->nextScheduled < b->nextScheduled;
            });
    }
    void SetClockText(const std::string& text) override { clock = text; }
    void SetStatusText(const std::string& text) override { status = text; }
    unsigned missed = 0;
    void MissedRunsChanged(unsigned count) override { missed = count; }

  private:
    EventList& list_;
    Journal& journal_;
};

// Everything one scheduler needs, on Saturday 12 December 2026 at noon.
struct Rig {
    FixedClock clock{Local(2026, 12, 12, 12, 0, 0)};
    ScopedTimeEnvironment env{{&clock, testing::NoDaylight(0)}};
    EventList events;
    LaunchRecorder fx;
    FakeHost host{events, fx.journal};
    Launcher launcher{fx};
    Scheduler scheduler{events, host, launcher};

    Event& Add(const std::string& name, Time due, uint32_t frequency = Daily) {
        auto e = std::make_unique<Event>();
        e->description = name;
        e->commandLine = name + ".exe";
        e->enabled = 1;
        e->frequency = frequency;
        e->nextScheduled = due;
        events.push_back(std::move(e));
        return *events.back();
    }
    void TickAt(unsigned h, unsigned m, unsigned s) {
        clock.Set(Local(2026, 12, 12, h, m, s));
        scheduler.EvTimer();
    }
    // Ticks every second from one clock time to another, both included.
    void TickThrough(unsigned h0, unsigned m0, unsigned s0, unsigned h1, unsigned m1, unsigned s1) {
        for (unsigned t = h0 * 3600 + m0 * 60 + s0; t <= h1 * 3600 + m1 * 60 + s1; ++t)
            TickAt(t / 3600, t / 60 % 60, t % 60);
    }
    std::size_t Launches(const std::string& name) const {
        return fx.Lines("start " + name + ".exe").size();
    }
};

Time Noon(unsigned day, unsigned h = 12, unsigned m = 0, unsigned s = 0) {
    return At(2026, 12, day, h, m, s);
}

class SchedulerTest : public ::testing::Test {
  protected:
    Rig rig;
};

TEST_F(SchedulerTest, FirstTickOnlyOpensTheStartupFile) {
    const std::string name = "C:\\" + std::string(300, 'n') + ".skd"; // far beyond 83 characters
    rig.host.existing.insert(name);
    Event due;
    due.enabled = 1;
    due.nextScheduled = Noon(12);
    rig.host.disk = {due};
    rig.scheduler.SetStartupFile(name);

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

    rig.scheduler.Start();
    rig.scheduler.Start();
    EXPECT_EQ(rig.fx.journal, Journal{"open week.skd"});
    ASSERT_EQ(rig.events.size(), 1u);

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
    EXPECT_EQ(rig.host.checks, 1);
}

TEST(SchedulerIntervalTest, ChecksRunOnSecondsDivisibleByTheResolution) {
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

    EXPECT_TRUE(rig.scheduler.CheckAndLaunchEvent(0, true)); // far past due, but forced
    EXPECT_EQ(rig.Launches("a"), 1u);
    EXPECT_EQ(rig.host.saves.size(), 1u);
}

TEST_F(SchedulerTest, DeletedEventMakesWayForTheNextInTheSameWalk) {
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
    rig.TickAt(12, 0, 0);
    rig.TickAt(12, 0, 10);
    EXPECT_EQ(rig.Launches("a"), 1u);
    EXPECT_EQ(e.enabled, 0u);
    EXPECT_EQ(rig.host.disk[0].enabled, 0u);
}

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

// Rules that leave an event at the due time just handled must not run it again.
TEST_F(SchedulerTest, WeeklyEventHandledInItsDueSecondMovesOnAWeek) {
    Event& e = rig.Add("w", Noon(12), Weekly);
    rig.TickThrough(12, 0, 0, 12, 2, 0);
    EXPECT_EQ(rig.Launches("w"), 1u);
    EXPECT_EQ(e.nextScheduled, Noon(19));
    EXPECT_EQ(rig.host.disk[0].nextScheduled, Noon(19));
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

TEST_F(SchedulerTest, FrequencyWithoutARuleRunsOnceForItsTime) {
    for (uint32_t code : {uint32_t(Hours), 12u})
        rig.Add("f" + std::to_string(code), Noon(12), code);
    rig.TickThrough(12, 0, 0, 12, 10, 0);
    for (uint32_t code : {2u, 12u})
        EXPECT_EQ(rig.Launches("f" + std::to_string(code)), 1u) << code;
}

// A month rule's event found past due three hours after its time: it runs
// and moves on, moves on without running, or stays due, as its options say.
TEST(SchedulerMonthRulesTest, PastDueEventsFollowTheirOptions) {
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
        EXPECT_EQ(e.reserved, c.reserved);
        EXPECT_EQ(e.enabled, 1u);
    }
}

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

TEST_F(SchedulerTest, EditedEventRunsAgainForTheSameTime) {
    Event& e = rig.Add("f", Noon(12), Hours);
    rig.TickAt(12, 0, 0);
    e.description = "edited"; // the user changed it: a new request
    e.commandLine = "f.exe";
    rig.TickAt(12, 0, 10);
    EXPECT_EQ(rig.Launches("f"), 2u);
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

TEST(SchedulerPastDueRuleTest, OneResolutionLateIsStillOnTime) {
    Rig rig;
    rig.host.interval = 7;
    Event e;
    e.nextScheduled = Noon(12);
    EXPECT_FALSE(rig.scheduler.IsEventPastDue(e, Noon(12) + 7));
    EXPECT_TRUE(rig.scheduler.IsEventPastDue(e, Noon(12) + 8));
    EXPECT_FALSE(rig.scheduler.IsEventPastDue(e, Noon(12) - 3600)); // not yet due at all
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
} // namespace tempra
