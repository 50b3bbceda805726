// A text kept for good names a due time that passes. Applied later, it gives
// the event the time skd next shows from that due time on (the first at or
// after the time the schedule holds), and applying it again changes nothing.
#include "model/fake_time.h"
#include "month_rules.h"
#include "schedule_file.h"
#include "skd/text_errors.h"
#include "skd_apply.h"
#include "skd_next.h"
#include "skd_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tempra::skd {
namespace {

using testing::At;
using testing::Local;

class ApplyRuleTest : public ::testing::Test {
  protected:
    // Wednesday 3 June 2026, noon, US Eastern rules.
    testing::FakeTime fake_{testing::UsEastern(), Local(2026, 6, 3, 12)};
    Time now_ = At(2026, 6, 3, 12);

    // The export of `text` applied to a schedule that holds the same event due
    // at `held`: the due time it then has.
    Time AppliedOver(const Event& text, Time held, std::size_t* unchanged = nullptr) {
        EventList source;
        source.push_back(std::make_unique<Event>(text));
        std::vector<TextEvent> blocks;
        std::vector<TextError> errors;
        EXPECT_TRUE(ReadScheduleText(WriteScheduleText(source), blocks, errors)) << Joined(errors);
        EventList schedule;
        schedule.push_back(std::make_unique<Event>(text));
        schedule[0]->nextScheduled = held;
        ApplyReport report;
        EXPECT_TRUE(ApplyText(blocks, false, now_, schedule, report, errors)) << Joined(errors);
        if (unchanged)
            *unchanged = report.unchanged;
        return schedule.empty() ? Time() : schedule[0]->nextScheduled;
    }

    // The first time at or after `from` that skd next shows from the event's
    // own due time on; the invalid Time when it shows none there.
    static Time NextShownFrom(const Event& e, Time from, unsigned count) {
        const RunPreview p = PreviewRuns(e, e.nextScheduled, count, 10);
        const auto at = std::lower_bound(p.times.begin(), p.times.end(), from);
        return at == p.times.end() ? Time() : *at;
    }
};

Event Make(uint32_t frequency, Time due) {
    Event e = NewEvent(nullptr, due);
    e.description = "Job";
    e.frequency = frequency;
    e.nextScheduled = due;
    return e;
}

Event Every(uint32_t count, uint32_t units, uint32_t from, Time due) {
    Event e = Make(Interval, due);
    e.intervalCount = count;
    e.intervalUnits = units;
    e.rescheduleFrom = from;
    return e;
}

TEST_F(ApplyRuleTest, APassedDueTimeGivesTheTimeNextShowsAndAgainTheSame) {
    struct Kind {
        const char* name;
        Event event;
        std::vector<int64_t> ago; // seconds before now of the text's due time
        unsigned count;           // due times skd next follows from it
    };
    constexpr int64_t kHour = 3600, kDay = 86400;
    const std::vector<int64_t> longAgo = {kHour, 26 * kHour, 9 * kDay + 7, 40 * kDay, 400 * kDay};
    const std::vector<int64_t> shortAgo = {kHour, 26 * kHour, 9 * kDay + 7};
    const Time due = At(2026, 6, 3, 9, 17, 30);
    Event monthDays = Make(MonthDays, due);
    monthDays.reserved = LastWeek;
    Event monthDates = Make(MonthDates, due);
    monthDates.reserved = DateBit(1) | DateBit(15) | kLastDayBit;
    Event noBase = Every(5, IntervalHours, 2, due); // a stored base of neither kind
    const std::vector<Kind> kinds = {
        {"hourly", Make(Hourly, due), shortAgo, 400},
        {"daily", Make(Daily, due), longAgo, 500},
        {"weekly", Make(Weekly, due), longAgo, 100},
        {"week days", Make(WeekDays, due), longAgo, 400},
        {"week ends", Make(WeekEnds, due), longAgo, 200},
        {"monthly", Make(Monthly, due), longAgo, 40},
        {"monthly on the 31st", Make(Monthly, At(2026, 5, 31, 9, 0)), {3 * kDay}, 40},
        {"yearly", Make(Yearly, due), longAgo, 20},
        {"yearly on 29 February", Make(Yearly, At(2024, 2, 29, 8, 0)), {0}, 20},
        {"month days", monthDays, longAgo, 40},
        {"month dates", monthDates, longAgo, 60},
        {"45 minutes from the scheduled time", Every(45, IntervalMinutes, ScheduledTime, due),
         shortAgo, 1000},
        {"45 minutes from the completed time", Every(45, IntervalMinutes, CompletedTime, due),
         shortAgo, 1000},
        {"7 hours from the scheduled time", Every(7, IntervalHours, ScheduledTime, due), longAgo,
         1500},
        {"7 hours from the completed time", Every(7, IntervalHours, CompletedTime, due), longAgo,
         1500},
        {"3 days from the scheduled time", Every(3, IntervalDays, ScheduledTime, due), longAgo,
         200},
        {"3 days from the completed time", Every(3, IntervalDays, CompletedTime, due), longAgo,
         200},
        {"5 hours from a stored base 2", noBase, shortAgo, 100},
    };
    // Besides June: the days after the spring and the autumn change, the
    // text's event due at 2:30 before the first (skipped), at 1:30 before the
    // second, and at both readings of 1:30.
    struct Moment {
        LocalDateTime now;
        std::vector<int64_t> ago; // empty: each kind's own
    };
    const Moment moments[] = {
        {Local(2026, 6, 3, 12), {}},
        {Local(2026, 3, 9, 12), {56 * kHour + 1800}},
        {Local(2026, 11, 2, 12), {59 * kHour + 1800, 35 * kHour + 1800, 34 * kHour + 1800}},
    };
    for (const Moment& moment : moments) {
        fake_.SetNow(moment.now);
        const LocalDateTime& n = moment.now;
        now_ = At(n.year, n.month, n.day, n.hour, n.minute);
        for (const Kind& kind : kinds) {
            for (const int64_t ago : moment.ago.empty() ? kind.ago : moment.ago) {
                for (const uint32_t executes : {0u, 1u}) {
                    for (const uint32_t reschedules : {0u, 1u}) {
                        Event text = kind.event;
                        if (ago != 0)
                            text.nextScheduled = Time::InRange(now_.Seconds() - ago);
                        text.executeIfPastDue = executes;
                        text.rescheduleIfPastDue = reschedules;
                        const std::string name =
                            std::string(kind.name) + ", " + text.nextScheduled.AsString(true) +
                            ", past due " + std::to_string(executes) + std::to_string(reschedules);
                        SCOPED_TRACE(name);
                        // Held where tempra, running all along, has it: unchanged.
                        const Time moved = NextShownFrom(text, now_, kind.count);
                        ASSERT_TRUE(moved.IsValid());
                        std::size_t unchanged = 0;
                        EXPECT_EQ(AppliedOver(text, moved, &unchanged), moved);
                        EXPECT_EQ(unchanged, 1u);
                        // Held at a time of its own or of another rule, past or to
                        // come: the first time shown at or after it, and applied
                        // again, the same.
                        const Time held[] = {now_ + 5 * kDay + 1037, now_ - 1,
                                             Time::InRange(text.nextScheduled.Seconds() + 1)};
                        for (const Time h : held) {
                            const Time expected = NextShownFrom(text, h, kind.count);
                            ASSERT_TRUE(expected.IsValid()) << h.AsString(true);
                            const Time once = AppliedOver(text, h);
                            EXPECT_EQ(once, expected) << "held " << h.AsString(true);
                            EXPECT_EQ(AppliedOver(text, once, &unchanged), once);
                            EXPECT_EQ(unchanged, 1u);
                        }
                    }
                }
            }
        }
    }
}

// The cases of a script that re-applies a kept text.
TEST_F(ApplyRuleTest, AKeptTextNeverPushesAJobAway) {
    struct Case {
        const char* name;
        Event text;
        Time held, expected;
    };
    Event hourly = Make(Hourly, At(2026, 6, 1, 8, 59));
    Event fromTwo = Every(45, IntervalMinutes, 2, At(2026, 6, 3, 9, 0));
    const Case cases[] = {
        {"yearly, the same day", Make(Yearly, At(2020, 1, 1, 9, 0)), At(2027, 1, 1, 9, 0),
         At(2027, 1, 1, 9, 0)},
        {"yearly, held on another day", Make(Yearly, At(2020, 1, 1, 9, 0)), At(2027, 3, 16, 9, 0),
         At(2028, 1, 1, 9, 0)},
        // 5/1 + 33 days is today's 9:00, passed at noon.
        {"3 days on the grid", Every(3, IntervalDays, ScheduledTime, At(2026, 5, 1, 9, 0)),
         At(2026, 6, 6, 9, 0), At(2026, 6, 6, 9, 0)},
        // 8:00 of 6/1 and every 5 hours: 0:00, 5:00, 10:00, 15:00 on 6/3.
        {"5 hours on the grid", Every(5, IntervalHours, ScheduledTime, At(2026, 6, 1, 8, 0)),
         At(2026, 6, 3, 15, 0), At(2026, 6, 3, 15, 0)},
        {"5 hours, held off the grid", Every(5, IntervalHours, ScheduledTime, At(2026, 6, 1, 8, 0)),
         At(2026, 6, 3, 14, 0), At(2026, 6, 3, 15, 0)},
        {"hourly at minute 59", hourly, At(2026, 6, 3, 9, 0), At(2026, 6, 3, 9, 59)},
        // No times of their own: as written, once and for all.
        {"one time", Make(OneTime, At(2026, 6, 1, 8, 0)), At(2026, 6, 10, 8, 0),
         At(2026, 6, 1, 8, 0)},
        {"a stored frequency without a rule", Make(Hours, At(2026, 6, 1, 8, 0)),
         At(2026, 6, 10, 8, 0), At(2026, 6, 1, 8, 0)},
        {"45 minutes from a stored base 2", fromTwo, At(2026, 6, 3, 12, 0), At(2026, 6, 3, 12, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time held = c.held;
        for (int apply = 0; apply < 3; ++apply) {
            held = AppliedOver(c.text, held);
            EXPECT_EQ(held, c.expected) << "apply " << apply + 1 << ": " << held.AsString(true);
        }
    }
}

// Exports of stored values at the edges of time read back as they were: a due
// time of 0 beside an end of scheduling, month rules at the last second.
TEST(ApplyEdges, AnExportOfTheEdgesOfTimeAppliesUnchanged) {
    const LocalTimeRules zones[] = {testing::UsEastern(), testing::Sydney(), testing::NoDaylight(0),
                                    testing::NoDaylight(-50400), testing::NoDaylight(43200)};
    for (const LocalTimeRules& zone : zones) {
        testing::FakeTime fake(zone, Local(2026, 6, 3, 12));
        const Time now = At(2026, 6, 3, 12);
        const Time last = Time::FromSeconds(Time::kLastSecond);
        std::vector<Event> events;
        Event zero = Make(Daily, Time());
        zero.description = "Zero until 2030";
        zero.scheduleIndefinitely = 0;
        zero.scheduleUntil = At(2030, 1, 1, 9, 0);
        events.push_back(zero);
        Event dates = Make(MonthDates, last);
        dates.description = "Dates";
        dates.reserved = DateBit(1) | DateBit(15) | kLastDayBit;
        events.push_back(dates);
        Event lastWeek = Make(MonthDays, last);
        lastWeek.description = "Last week";
        lastWeek.reserved = LastWeek;
        events.push_back(lastWeek);
        Event ownChoice = Make(MonthDays, last);
        ownChoice.description = "Own choice";
        events.push_back(ownChoice);
        EventList original;
        for (const Event& e : events)
            original.push_back(std::make_unique<Event>(e));
        const std::string text = WriteScheduleText(original);
        SCOPED_TRACE(text);

        std::vector<TextEvent> blocks;
        std::vector<TextError> errors;
        ASSERT_TRUE(ReadScheduleText(text, blocks, errors)) << Joined(errors);
        EventList onEmpty;
        ApplyReport report;
        ASSERT_TRUE(ApplyText(blocks, false, now, onEmpty, report, errors)) << Joined(errors);
        EXPECT_EQ(WriteSchedule(onEmpty), WriteSchedule(original));

        ASSERT_TRUE(ApplyText(blocks, false, now, original, report, errors)) << Joined(errors);
        EXPECT_EQ(report.unchanged, events.size());

        // As a person writes it: the end of scheduling alone leaves the 0.
        blocks.clear();
        ASSERT_TRUE(ReadScheduleText("[event]\ndescription = Zero\nfrequency = daily\n"
                                     "date := 0\nuntil-date = 1/1/2030\nuntil-time = 9:00\n",
                                     blocks, errors))
            << Joined(errors);
        EventList added;
        ASSERT_TRUE(ApplyText(blocks, false, now, added, report, errors)) << Joined(errors);
        EXPECT_EQ(added[0]->nextScheduled, Time());
        EXPECT_EQ(added[0]->scheduleUntil, At(2030, 1, 1, 9, 0));
    }
}

} // namespace
} // namespace tempra::skd
