// The due times skd next shows, checked against the rescheduling rules worked
// out by hand: each due time is the one the rules give when the event runs
// at the time before it (US Eastern rules, 2007 on).
#include "dry_run.h"
#include "model/fake_time.h"
#include "month_rules.h"
#include "skd_next.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tempra::skd {
namespace {

using testing::At;
using End = RunPreview::End;
using PastDue = RunPreview::PastDue;

// When holds a local date and clock time field by field, so a case table can list due times
// compactly; At() turns it into the local instant through testing::At under whatever zone rules
// are in force when it is called.
struct When {
    unsigned y, mo, d, h, mi;
    Time At() const { return testing::At(y, mo, d, h, mi); }
};

// Enabled sets only what a frequency rule needs (enabled, the frequency code and the first due
// time); every other field keeps Event's default, and each test overrides just the field it is
// about.
Event Enabled(uint32_t frequency, const When& due) {
    Event e;
    e.description = "Event";
    e.enabled = 1;
    e.frequency = frequency;
    e.nextScheduled = due.At();
    return e;
}

// Interval sets the three interval fields on an Enabled event; units is a raw uint32_t, so a test
// can pass a code no rule knows, as the unknown-units case passes 7.
Event Interval(uint32_t count, uint32_t units, uint32_t from, const When& due) {
    Event e = Enabled(tempra::Interval, due);
    e.intervalCount = count;
    e.intervalUnits = units;
    e.rescheduleFrom = from;
    return e;
}

// The FakeTime member sets US Eastern rules for each TEST_F in this file, so At(), the preview and
// the rules all read local dates in that zone; the plain TEST further down builds its own FakeTime
// for each case instead.
class NextTest : public ::testing::Test {
  protected:
    testing::FakeTime fake_{testing::UsEastern()};
};

TEST_F(NextTest, EachFrequencyFollowsItsRuleFromOneRunToTheNext) {
    struct Case {
        const char* name;
        Event event;
        std::vector<When> expected;
    };
    Event daysFromCompleted = Interval(2, IntervalDays, CompletedTime, {2026, 6, 2, 8, 15});
    const Case cases[] = {
        {"daily",
         Enabled(Daily, {2026, 6, 2, 8, 0}),
         {{2026, 6, 2, 8, 0}, {2026, 6, 3, 8, 0}, {2026, 6, 4, 8, 0}}},
        {"hourly across midnight",
         Enabled(Hourly, {2026, 6, 2, 23, 30}),
         {{2026, 6, 2, 23, 30}, {2026, 6, 3, 0, 30}, {2026, 6, 3, 1, 30}}},
        {"weekly on Fridays",
         Enabled(Weekly, {2026, 6, 5, 16, 0}),
         {{2026, 6, 5, 16, 0}, {2026, 6, 12, 16, 0}, {2026, 6, 19, 16, 0}}},
        {"week days skip the week end",
         Enabled(WeekDays, {2026, 6, 5, 9, 0}),
         {{2026, 6, 5, 9, 0}, {2026, 6, 8, 9, 0}, {2026, 6, 9, 9, 0}}},
        {"week ends skip the week",
         Enabled(WeekEnds, {2026, 6, 6, 10, 0}),
         {{2026, 6, 6, 10, 0}, {2026, 6, 7, 10, 0}, {2026, 6, 13, 10, 0}}},
        // Clamped to 28 February, the event stays on the 28th.
        {"monthly on the 31st",
         Enabled(Monthly, {2027, 1, 31, 8, 0}),
         {{2027, 1, 31, 8, 0}, {2027, 2, 28, 8, 0}, {2027, 3, 28, 8, 0}}},
        {"monthly in a leap year",
         Enabled(Monthly, {2028, 1, 31, 8, 0}),
         {{2028, 1, 31, 8, 0}, {2028, 2, 29, 8, 0}, {2028, 3, 29, 8, 0}}},
        // Files of before: the second Tuesday, the 31st, from the due dates.
        {"month days",
         Enabled(MonthDays, {2026, 6, 9, 9, 0}),
         {{2026, 6, 9, 9, 0}, {2026, 7, 14, 9, 0}, {2026, 8, 11, 9, 0}}},
        {"month dates, June has no 31st",
         Enabled(MonthDates, {2026, 5, 31, 9, 0}),
         {{2026, 5, 31, 9, 0}, {2026, 7, 31, 9, 0}, {2026, 8, 31, 9, 0}}},
        // The Yearly rule takes the day it runs on: 29 February moves to the 28th for good.
        {"yearly from 29 February",
         Enabled(Yearly, {2028, 2, 29, 9, 0}),
         {{2028, 2, 29, 9, 0}, {2029, 2, 28, 9, 0}, {2030, 2, 28, 9, 0}}},
        {"90 minutes from the completed time",
         Interval(90, IntervalMinutes, CompletedTime, {2026, 6, 2, 23, 0}),
         {{2026, 6, 2, 23, 0}, {2026, 6, 3, 0, 30}, {2026, 6, 3, 2, 0}}},
        {"7 minutes from the scheduled time",
         Interval(7, IntervalMinutes, ScheduledTime, {2026, 6, 2, 10, 0}),
         {{2026, 6, 2, 10, 0}, {2026, 6, 2, 10, 7}, {2026, 6, 2, 10, 14}}},
        {"5 hours from the scheduled time",
         Interval(5, IntervalHours, ScheduledTime, {2026, 6, 2, 20, 0}),
         {{2026, 6, 2, 20, 0}, {2026, 6, 3, 1, 0}, {2026, 6, 3, 6, 0}}},
        {"2 days from the scheduled time",
         Interval(2, IntervalDays, ScheduledTime, {2026, 6, 2, 8, 15}),
         {{2026, 6, 2, 8, 15}, {2026, 6, 4, 8, 15}, {2026, 6, 6, 8, 15}}},
        // It runs at its due time, so the completed time keeps the clock time.
        {"2 days from the completed time",
         daysFromCompleted,
         {{2026, 6, 2, 8, 15}, {2026, 6, 4, 8, 15}, {2026, 6, 6, 8, 15}}},
        // Past the 32-bit edge (1:28:15 am on 6 February 2037 in New York) and in 2100.
        {"yearly from Christmas 2036",
         Enabled(Yearly, {2036, 12, 25, 8, 0}),
         {{2036, 12, 25, 8, 0}, {2037, 12, 25, 8, 0}, {2038, 12, 25, 8, 0}}},
        {"hourly across the old edge",
         Enabled(Hourly, {2037, 2, 6, 0, 30}),
         {{2037, 2, 6, 0, 30}, {2037, 2, 6, 1, 30}, {2037, 2, 6, 2, 30}}},
        {"daily across the old edge",
         Enabled(Daily, {2037, 2, 5, 8, 0}),
         {{2037, 2, 5, 8, 0}, {2037, 2, 6, 8, 0}, {2037, 2, 7, 8, 0}}},
        {"monthly on the 29th in 2100",
         Enabled(Monthly, {2100, 1, 29, 8, 0}),
         {{2100, 1, 29, 8, 0}, {2100, 2, 28, 8, 0}, {2100, 3, 28, 8, 0}}},
        {"daily through the skipped hour of 2045",
         Enabled(Daily, {2045, 3, 11, 2, 30}),
         {{2045, 3, 11, 2, 30}, {2045, 3, 12, 3, 30}, {2045, 3, 13, 2, 30}}},
        // The clock skips 2:30 on 8 March: that day it runs at 3:30, then at 2:30 again.
        {"daily through the skipped hour",
         Enabled(Daily, {2026, 3, 7, 2, 30}),
         {{2026, 3, 7, 2, 30}, {2026, 3, 8, 3, 30}, {2026, 3, 9, 2, 30}}},
    };
    // Each case previews three runs at a 10 s resolution, starting an hour (3600 s) before the
    // first due time, so the first run is the due time itself; e.g. daily at 8:00 on 2 June,
    // previewed from 7:00, gives 2, 3 and 4 June at 8:00, with no end and nothing past due.
    for (const Case& c : cases) {
        const RunPreview p = PreviewRuns(c.event, c.event.nextScheduled - 3600, 3, 10);
        std::vector<Time> expected;
        for (const When& w : c.expected)
            expected.push_back(w.At());
        EXPECT_EQ(p.times, expected) << c.name;
        EXPECT_EQ(p.end, End::None) << c.name;
        EXPECT_EQ(p.pastDue, PastDue::No) << c.name;
    }
}

// The 0:30 run is EDT. 1:30 EDT would come 3600 s later, but the rule reads 1:30 as EST, 7200 s
// after 0:30; then come 2:30 (10800 s) and 3:30 (14400 s).
TEST_F(NextTest, HourlyReadsTheRepeatedHourAsStandardTime) {
    // 1 November 2026: 1:30 comes twice. The rule builds "1:30 of today", which
    // reads as standard time, so the first pass is left out.
    const Time first = At(2026, 11, 1, 0, 30);
    const RunPreview p = PreviewRuns(Enabled(Hourly, {2026, 11, 1, 0, 30}), first, 4, 10);
    const std::vector<Time> expected = {first, first + 7200, first + 10800, first + 14400};
    EXPECT_EQ(p.times, expected);
    // The second run is the standard-time reading of 1:30: hour 1 with DST off.
    EXPECT_EQ(p.times[1].Hour(), 1u);
    EXPECT_FALSE(p.times[1].IsDST());
}

// On the scheduled grid each step adds 1800 s of absolute time, so both passes of the repeated
// hour appear: 0:30 and 1:00 and 1:30 EDT, then 1:00 and 1:30 and 2:00 EST, six runs in all.
TEST_F(NextTest, HalfHoursOnTheScheduledGridRunInBothPassesOfTheRepeatedHour) {
    const Time first = At(2026, 11, 1, 0, 30);
    const RunPreview p = PreviewRuns(
        Interval(30, IntervalMinutes, ScheduledTime, {2026, 11, 1, 0, 30}), first, 6, 10);
    std::vector<Time> expected;
    for (uint32_t i = 0; i < 6; ++i)
        expected.push_back(first + i * 1800);
    EXPECT_EQ(p.times, expected);
}

// Each case previews up to five runs from noon on 1 June and checks the run count, the first run
// (always the due time) and why the runs stopped.
TEST_F(NextTest, RunsEndWhereTheEventStops) {
    const When due{2026, 6, 2, 8, 0};
    Event oneTime = Enabled(OneTime, due);
    Event until = Enabled(Daily, due);
    until.scheduleIndefinitely = 0;
    until.scheduleUntil = At(2026, 6, 4, 8, 0); // reached by the third time: that never runs
    Event untilASecondLater = until;
    // One second past 4 June 8:00, the third run falls before the limit, so three runs are listed
    // before ScheduleUntil ends them.
    untilASecondLater.scheduleUntil += 1;
    Event untilIgnored = until;
    // With scheduleIndefinitely set, scheduleUntil is not applied: all five requested runs come
    // back and the end is None.
    untilIgnored.scheduleIndefinitely = 1;
    Event disableAfter = Enabled(Daily, due);
    disableAfter.disableAfterExecution = 1;
    Event deleteAfter = Enabled(Weekly, due);
    deleteAfter.deleteAfterExecution = 1;
    Event noRule = Enabled(Hours, due); // a stored code without a rule: it stays due
    // Units 7 match no interval rule, so, as with noRule, only the first run is listed and the
    // event stays due.
    Event unknownUnits = Interval(5, 7, ScheduledTime, due);
    // From 2 June 9999, the yearly rule's next time lies past the representable range, so the
    // preview stops with BeyondRange after one run.
    Event pastTheEnd = Enabled(Yearly, {9999, 6, 2, 8, 0});
    // The session it ends before its launch is saved after a first move.
    Event shutDownUntil = Enabled(Weekly, due);
    // The weekly runs on 2, 9 and 16 June at 8:00 fall before 17 June 21:31, and 23 June falls
    // after it: three runs, then ScheduleUntil.
    shutDownUntil.action = ShutdownSystem;
    shutDownUntil.scheduleIndefinitely = 0;
    shutDownUntil.scheduleUntil = At(2026, 6, 17, 21, 31);

    struct Case {
        const char* name;
        // The references point at the events above, which outlive the case table.
        const Event& event;
        std::size_t runs;
        End end;
    };
    const Case cases[] = {
        {"one time", oneTime, 1, End::OneTime},
        {"until the third time", until, 2, End::ScheduleUntil},
        {"until a second after it", untilASecondLater, 3, End::ScheduleUntil},
        {"until, but indefinitely", untilIgnored, 5, End::None},
        {"disable after execution", disableAfter, 1, End::DisableAfterExecution},
        {"delete after execution", deleteAfter, 1, End::DeleteAfterExecution},
        {"frequency without a rule", noRule, 1, End::StaysDue},
        {"unknown interval units", unknownUnits, 1, End::StaysDue},
        {"beyond 9999", pastTheEnd, 1, End::BeyondRange},
        {"shut down until the third week", shutDownUntil, 3, End::ScheduleUntil},
    };
    for (const Case& c : cases) {
        const RunPreview p = PreviewRuns(c.event, At(2026, 6, 1, 12), 5, 10);
        // ASSERT rather than EXPECT, so p.times[0] is never read from an empty preview.
        ASSERT_EQ(p.times.size(), c.runs) << c.name;
        EXPECT_EQ(p.times[0], c.event.nextScheduled) << c.name;
        EXPECT_EQ(p.end, c.end) << c.name;
    }
}

TEST_F(NextTest, AnEventPastDueIsHandledAsTheFirstCheckHandlesIt) {
    // At noon on 3 June, the daily event due on 1 June at 8:00 is more than two days behind.
    const Time now = At(2026, 6, 3, 12, 0);
    Event daily = Enabled(Daily, {2026, 6, 1, 8, 0});
    Event executes = daily;
    executes.executeIfPastDue = 1;
    Event reschedules = daily;
    reschedules.rescheduleIfPastDue = 1;
    Event hourly = Interval(60, IntervalMinutes, CompletedTime, {2026, 6, 1, 8, 0});
    hourly.executeIfPastDue = 1;
    Event justDue = daily; // late by less than the resolution: not past due
    justDue.nextScheduled = now - 5;

    struct Case {
        const char* name;
        const Event& event;
        PastDue pastDue;
        std::vector<Time> expected;
    };
    const Case cases[] = {
        {"never", daily, PastDue::Never, {}},
        // It runs at the check (today, after 8:00), so tomorrow is its next day.
        {"executes",
         executes,
         PastDue::Runs,
         {At(2026, 6, 1, 8, 0), At(2026, 6, 4, 8, 0), At(2026, 6, 5, 8, 0)}},
        {"reschedules",
         reschedules,
         PastDue::Rescheduled,
         {At(2026, 6, 4, 8, 0), At(2026, 6, 5, 8, 0), At(2026, 6, 6, 8, 0)}},
        {"interval from the run at the check",
         hourly,
         PastDue::Runs,
         {At(2026, 6, 1, 8, 0), At(2026, 6, 3, 13, 0), At(2026, 6, 3, 14, 0)}},
        {"just due",
         justDue,
         PastDue::No,
         {now - 5, At(2026, 6, 4, 11, 59) + 55, At(2026, 6, 5, 11, 59) + 55}},
    };
    // Sets the fake clock to the same noon as now, so any rule that reads the current time, such
    // as a completed-time interval, agrees with the preview's start.
    fake_.SetNow(testing::Local(2026, 6, 3, 12));
    for (const Case& c : cases) {
        const RunPreview p = PreviewRuns(c.event, now, 3, 10);
        EXPECT_EQ(p.pastDue, c.pastDue) << c.name;
        EXPECT_EQ(p.times, c.expected) << c.name;
        // Only a preview that lists nothing ends with PastDue; every other case runs on with
        // End::None.
        EXPECT_EQ(p.end, c.expected.empty() ? End::PastDue : End::None) << c.name;
    }
}

// The scheduler itself, checking every resolution from `now` as tempra does:
// the due times it runs the event for, until `count` runs or the event stops.
// Checks with nothing due are left out.
std::vector<Time> ScheduledRuns(const Event& event, Time now, unsigned count, unsigned interval) {
    // The environment keeps the current zone rules but takes its time from this clock, which the
    // loop moves forward by hand.
    InstantClock clock(now.Seconds());
    const ScopedTimeEnvironment env({&clock, CurrentTimeEnvironment().rules});
    // The list owns a copy, so whatever the scheduler does to the event (moving, disabling,
    // deleting it) leaves the caller's event untouched.
    EventList list;
    list.push_back(std::make_unique<Event>(event));
    DryLaunchEffects fx;
    Launcher launcher(fx);
    // The counter observes the launcher; a launch count that changes across one CheckEvents call
    // is how a run is detected.
    LaunchCounter runs;
    launcher.SetObserver(&runs);
    DrySchedulerHost host(interval);
    Scheduler scheduler(list, host, launcher);

    std::vector<Time> dues;
    // The loop ends after count runs, or once the event has been deleted (the list is empty) or
    // disabled.
    for (Time t = now; dues.size() < count && !list.empty() && list.front()->enabled;) {
        clock.Set(t.Seconds());
        const uint64_t before = runs.Launches();
        // The due time is read before the check, because a run moves nextScheduled on.
        const Time due = list.front()->nextScheduled;
        scheduler.CheckEvents();
        if (runs.Launches() != before)
            dues.push_back(due);
        // The next check that can find it due, on the checks' grid.
        t += interval;
        while (!list.empty() && list.front()->enabled && t < list.front()->nextScheduled)
            t += interval;
    }
    return dues;
}

// What skd next lists is what tempra does, checking every 10 s: a catch-up
// that falls on the event's next time stands for it, and a run in a second
// that lastExecuted already holds still counts.
TEST_F(NextTest, ThePreviewRunsAsTheSchedulerChecking) {
    // The weekly, monthly, hourly, daily and interval events below are all due before this
    // instant, so each case opens with a catch-up.
    const When now{2014, 7, 28, 13, 58}; // a Monday
    Event weekly = Enabled(Weekly, {2014, 7, 21, 13, 58});
    weekly.executeIfPastDue = 1;
    Event weeklyMovedOn = weekly;
    weeklyMovedOn.executeIfPastDue = 0;
    weeklyMovedOn.rescheduleIfPastDue = 1;
    Event monthly = Enabled(Monthly, {2014, 6, 28, 13, 58});
    monthly.executeIfPastDue = 1;
    Event grid = Interval(60, IntervalMinutes, ScheduledTime, {2014, 7, 27, 10, 58});
    grid.executeIfPastDue = 1;
    Event hourly = Enabled(Hourly, {2014, 7, 28, 10, 58});
    hourly.executeIfPastDue = 1;
    Event daily = Enabled(Daily, {2014, 7, 27, 13, 58});
    daily.executeIfPastDue = 1;
    Event ranThisSecond = Enabled(OneTime, now);
    // lastExecuted equal to the due second must not stop the run from counting, as the comment
    // above the test says.
    ranThisSecond.lastExecuted = now.At();
    Event weeklyRanThisSecond = Enabled(Weekly, now);
    weeklyRanThisSecond.lastExecuted = now.At();
    Event shutDown = Enabled(Weekly, now);
    shutDown.action = ShutdownSystem;
    shutDown.scheduleIndefinitely = 0;
    shutDown.scheduleUntil = At(2014, 8, 12, 0, 0);
    Event disabledAfter = Enabled(Weekly, now);
    disabledAfter.disableAfterExecution = 1;

    struct Case {
        const char* name;
        const Event& event;
        std::size_t runs;
    };
    const Case cases[] = {
        {"weekly catch-up", weekly, 4},
        {"weekly moved on", weeklyMovedOn, 4},
        {"monthly catch-up", monthly, 4},
        {"interval catch-up on its grid", grid, 4},
        {"hourly catch-up", hourly, 4},
        {"daily catch-up", daily, 4},
        {"one time, lastExecuted now", ranThisSecond, 1},
        {"weekly, lastExecuted now", weeklyRanThisSecond, 4},
        {"shut down until the end", shutDown, 3},
        {"disable after execution", disabledAfter, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The preview has to match the simulated scheduler run for run, and its size also has to
        // match the count given for the case.
        const std::vector<Time> listed = PreviewRuns(c.event, now.At(), 4, 10).times;
        EXPECT_EQ(listed.size(), c.runs);
        EXPECT_EQ(listed, ScheduledRuns(c.event, now.At(), 4, 10));
    }
}

// An event at a clock time the spring change skips runs an hour later that
// day only and keeps its clock time after it; across the autumn change it
// runs once, at the second reading. Each row: the zone, the event, its runs.
TEST(NextAcrossDaylightChanges, AnEventKeepsItsClockTime) {
    // London: last Sunday of March 01:00 GMT to last Sunday of October 02:00 BST.
    const LocalTimeRules london = testing::WithTransitions(0, {3, 5, 0, 1, 0}, {10, 5, 0, 2, 0});
    // reserved is copied into the event as given; only the London last-Sunday rows set it to
    // LastWeek, and the rest leave it at 0.
    struct Case {
        const char* name;
        LocalTimeRules rules;
        uint32_t frequency;
        uint32_t action;
        uint32_t reserved;
        std::vector<When> runs; // the first is the due time
    };
    constexpr uint32_t shutDown = ShutdownSystem;
    const std::vector<Case> cases = {
        // New York, 8 March 2037: 2:00 is 3:00.
        {"New York weekly",
         testing::UsEastern(),
         Weekly,
         RunProgram,
         0,
         {{2037, 3, 1, 2, 0}, {2037, 3, 8, 3, 0}, {2037, 3, 15, 2, 0}, {2037, 3, 22, 2, 0}}},
        {"New York monthly",
         testing::UsEastern(),
         Monthly,
         RunProgram,
         0,
         {{2037, 2, 8, 2, 0}, {2037, 3, 8, 3, 0}, {2037, 4, 8, 2, 0}, {2037, 5, 8, 2, 0}}},
        {"New York month days (second Sunday)",
         testing::UsEastern(),
         MonthDays,
         RunProgram,
         0,
         {{2037, 2, 8, 2, 0}, {2037, 3, 8, 3, 0}, {2037, 4, 12, 2, 0}, {2037, 5, 10, 2, 0}}},
        {"New York month dates (the 8th)",
         testing::UsEastern(),
         MonthDates,
         RunProgram,
         0,
         {{2037, 2, 8, 2, 0}, {2037, 3, 8, 3, 0}, {2037, 4, 8, 2, 0}, {2037, 5, 8, 2, 0}}},
        {"New York daily shutdown",
         testing::UsEastern(),
         Daily,
         shutDown,
         0,
         {{2037, 3, 6, 2, 0},
          {2037, 3, 7, 2, 0},
          {2037, 3, 8, 3, 0},
          {2037, 3, 9, 2, 0},
          {2037, 3, 10, 2, 0}}},
        {"New York weekly shutdown",
         testing::UsEastern(),
         Weekly,
         shutDown,
         0,
         {{2037, 3, 1, 2, 0}, {2037, 3, 8, 3, 0}, {2037, 3, 15, 2, 0}}},
        {"New York week ends",
         testing::UsEastern(),
         WeekEnds,
         RunProgram,
         0,
         {{2037, 3, 7, 2, 0}, {2037, 3, 8, 3, 0}, {2037, 3, 14, 2, 0}, {2037, 3, 15, 2, 0}}},
        {"New York yearly",
         testing::UsEastern(),
         Yearly,
         RunProgram,
         0,
         {{2036, 3, 8, 2, 0}, {2037, 3, 8, 3, 0}, {2038, 3, 8, 2, 0}}},
        // London, 28 March 2027 and 29 March 2037: 1:30 is 2:30.
        {"London weekly",
         london,
         Weekly,
         RunProgram,
         0,
         {{2037, 3, 22, 1, 30}, {2037, 3, 29, 2, 30}, {2037, 4, 5, 1, 30}, {2037, 4, 12, 1, 30}}},
        {"London monthly",
         london,
         Monthly,
         RunProgram,
         0,
         {{2027, 2, 28, 1, 30}, {2027, 3, 28, 2, 30}, {2027, 4, 28, 1, 30}, {2027, 5, 28, 1, 30}}},
        {"London last Sunday",
         london,
         MonthDays,
         RunProgram,
         LastWeek,
         {{2037, 2, 22, 1, 30}, {2037, 3, 29, 2, 30}, {2037, 4, 26, 1, 30}, {2037, 5, 31, 1, 30}}},
        {"London month dates (the 28th)",
         london,
         MonthDates,
         RunProgram,
         0,
         {{2027, 2, 28, 1, 30}, {2027, 3, 28, 2, 30}, {2027, 4, 28, 1, 30}, {2027, 5, 28, 1, 30}}},
        {"London daily shutdown",
         london,
         Daily,
         shutDown,
         0,
         {{2027, 3, 27, 1, 30}, {2027, 3, 28, 2, 30}, {2027, 3, 29, 1, 30}, {2027, 3, 30, 1, 30}}},
        {"London week ends",
         london,
         WeekEnds,
         RunProgram,
         0,
         {{2037, 3, 28, 1, 30}, {2037, 3, 29, 2, 30}, {2037, 4, 4, 1, 30}}},
        {"London yearly",
         london,
         Yearly,
         RunProgram,
         0,
         {{2036, 3, 29, 1, 30}, {2037, 3, 29, 2, 30}, {2038, 3, 29, 1, 30}}},
        // Autumn: 1:30 comes twice and the event runs once, at the second.
        {"New York weekly in autumn",
         testing::UsEastern(),
         Weekly,
         RunProgram,
         0,
         {{2026, 10, 25, 1, 30}, {2026, 11, 1, 1, 30}, {2026, 11, 8, 1, 30}}},
        {"New York daily shutdown in autumn",
         testing::UsEastern(),
         Daily,
         shutDown,
         0,
         {{2026, 10, 31, 1, 30}, {2026, 11, 1, 1, 30}, {2026, 11, 2, 1, 30}}},
        {"London weekly in autumn",
         london,
         Weekly,
         RunProgram,
         0,
         {{2026, 10, 18, 1, 30}, {2026, 10, 25, 1, 30}, {2026, 11, 1, 1, 30}}},
        {"London month days in autumn",
         london,
         MonthDays,
         RunProgram,
         LastWeek,
         {{2026, 9, 27, 1, 30}, {2026, 10, 25, 1, 30}, {2026, 11, 29, 1, 30}}},
    };
    // A local FakeTime per case puts that case's zone rules in force, so At() and the preview read
    // New York or London times as the row needs.
    for (const Case& c : cases) {
        testing::FakeTime fake(c.rules);
        // The first listed run is the due time, and the rest follow from the rule.
        Event e = Enabled(c.frequency, c.runs[0]);
        e.action = c.action;
        e.reserved = c.reserved;
        std::vector<Time> expected;
        for (const When& w : c.runs)
            expected.push_back(w.At());
        const auto count = static_cast<unsigned>(c.runs.size());
        // Previewed from an hour before the due time, so the first run is the due time itself.
        EXPECT_EQ(PreviewRuns(e, e.nextScheduled - 3600, count, 10).times, expected) << c.name;
        // Run after run over a year, the clock time comes back after the change.
        const RunPreview year = PreviewRuns(e, e.nextScheduled - 3600, 60, 10);
        ASSERT_EQ(year.times.size(), 60u) << c.name;
        EXPECT_EQ(year.times.back().Hour(), c.runs[0].h) << c.name;
        EXPECT_EQ(year.times.back().Minute(), c.runs[0].mi) << c.name;
    }
}

// Shutting down at each run does not move the 7-hour grid: 4:15, 11:15, 18:15, then 1:15 and 8:15
// the next day.
TEST_F(NextTest, AnIntervalThatShutsDownKeepsItsGridAndEnds) {
    // Every 7 hours from the scheduled time, ending the session at each run.
    Event e = Interval(7, IntervalHours, ScheduledTime, {2030, 1, 1, 4, 15});
    e.action = ShutdownSystem;
    const RunPreview p = PreviewRuns(e, At(2030, 1, 1, 0, 0), 5, 10);
    const std::vector<Time> expected = {At(2030, 1, 1, 4, 15), At(2030, 1, 1, 11, 15),
                                        At(2030, 1, 1, 18, 15), At(2030, 1, 2, 1, 15),
                                        At(2030, 1, 2, 8, 15)};
    EXPECT_EQ(p.times, expected);

    // With the limit at 9:00, the 11:15 run falls past it, so only the 4:15 run is listed and the
    // end is ScheduleUntil.
    e.scheduleIndefinitely = 0;
    e.scheduleUntil = At(2030, 1, 1, 9, 0);
    const RunPreview until = PreviewRuns(e, At(2030, 1, 1, 0, 0), 5, 10);
    EXPECT_EQ(until.times, std::vector<Time>{At(2030, 1, 1, 4, 15)});
    EXPECT_EQ(until.end, End::ScheduleUntil);
}

// Even when only one run is asked for, the end reason is given whenever that run is the event's
// last: delete-after and one-time report their stop, while a plain daily reports None.
TEST_F(NextTest, TheStopIsToldWhenTheLastWantedTimeIsTheLastRun) {
    Event deleteAfter = Enabled(Daily, {2026, 6, 2, 8, 0});
    deleteAfter.deleteAfterExecution = 1;
    EXPECT_EQ(PreviewRuns(deleteAfter, At(2026, 6, 1, 12), 1, 10).end, End::DeleteAfterExecution);
    EXPECT_EQ(PreviewRuns(Enabled(OneTime, {2026, 6, 2, 8, 0}), At(2026, 6, 1, 12), 1, 10).end,
              End::OneTime);
    EXPECT_EQ(PreviewRuns(Enabled(Daily, {2026, 6, 2, 8, 0}), At(2026, 6, 1, 12), 1, 10).end,
              End::None);
}

TEST_F(NextTest, ADisabledEventHasNoRuns) {
    Event e = Enabled(Daily, {2026, 6, 2, 8, 0});
    e.enabled = 0;
    // A disabled event lists no times, not even its stored due time.
    EXPECT_TRUE(PreviewRuns(e, At(2026, 6, 1, 12), 3, 10).times.empty());
}

} // namespace
} // namespace tempra::skd
