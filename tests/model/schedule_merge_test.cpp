// Both writers' changes kept: the merge of what another program wrote into
// tempra's list, against the version tempra last read or wrote.
#include "stored_fields.h"
#include "model/stream_bytes.h"
#include "schedule_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>

namespace tempra {
namespace {

// Builds an enabled event with the given description and command; every other field keeps Event's
// default.
std::unique_ptr<Event> Make(const std::string& description, const std::string& command) {
    auto e = std::make_unique<Event>();
    e->description = description;
    e->commandLine = command;
    e->enabled = 1;
    return e;
}

// The base: A, B, C, D, and two events alike in every field, P and P.
EventList Base() {
    EventList events;
    for (const char* d : {"A", "B", "C", "D", "P", "P"})
        events.push_back(Make(d, std::string(1, static_cast<char>(d[0] + 32))));
    for (std::size_t i = 0; i < events.size(); ++i)
        events[i]->nextScheduled += static_cast<int32_t>(60 * (i < 4 ? i : 4));
    return events;
}

// A deep copy, so a change in one list never reaches another and pointer identity tells the lists'
// events apart.
EventList Copy(const EventList& events) {
    EventList copy;
    for (const auto& e : events)
        copy.push_back(std::make_unique<Event>(*e));
    return copy;
}

// "A a +0": description, command, minutes after the base's first due time,
// "off" for a disabled event and "ran" for one with a run record.
std::string Show(const Event& e, Time first) {
    // Minutes are counted from the base's first due time; for example, a P event run once shows
    // +1444, its 4 minutes plus the day RunOnce adds.
    return e.description + " " + e.commandLine + " +" +
           std::to_string((e.nextScheduled.Seconds() - first.Seconds()) / 60) +
           (e.enabled ? "" : " off") + (e.lastExecuted == NeverTime() ? "" : " ran");
}

// Tempra runs an event: its run record, and its next time a day on.
void RunOnce(Event& e) {
    e.lastExecuted = e.nextScheduled;
    e.lastScheduled = e.nextScheduled;
    e.nextScheduled += 1440 * 60;
}

// Matches are counted only when the description fits, because the && skips nth-- otherwise; throws
// when there are fewer matches than nth + 1, failing that case.
Event& Named(EventList& events, const std::string& description, int nth = 0) {
    for (auto& e : events)
        if (e->description == description && nth-- == 0)
            return *e;
    throw std::runtime_error("no event " + description);
}

// One scenario: both sides start from the base and change it their own way, and the result is
// compared as Show strings plus the report's four counts.
struct MergeCase {
    const char* name;
    std::function<void(EventList& ours)> ourChange;
    std::function<void(EventList& theirs)> theirChange;
    std::vector<std::string> merged;
    std::size_t changed, added, removed, conflicts;
    std::function<void(EventList& base)> baseChange = nullptr; // before either side's
};

class ScheduleMergeTest : public ::testing::Test {
  protected:
    testing::GmtNoon noon_;
};

TEST_F(ScheduleMergeTest, EachSidesChangesAreKept) {
    // Erases the first event with the description, which must be present because the result of
    // find_if is erased unchecked.
    auto erase = [](EventList& events, const std::string& description) {
        events.erase(std::find_if(events.begin(), events.end(),
                                  [&](const auto& e) { return e->description == description; }));
    };
    const MergeCase cases[] = {
        {"tempra runs A while skd adds E",
         [](EventList& ours) {
             // A moves a day on and its run record takes the new time, which shows as "+1440 ran".
             Named(ours, "A").nextScheduled += 1440 * 60;
             Named(ours, "A").lastExecuted = Named(ours, "A").nextScheduled;
         },
         [](EventList& theirs) { theirs.push_back(Make("E", "e")); },
         {"A a +1440 ran", "B b +1", "C c +2", "D d +3", "P p +4", "P p +4", "E e +0"},
         0,
         1,
         0,
         0},
        {"each side changes another field of A",
         [](EventList& ours) { Named(ours, "A").nextScheduled += 60; },
         [](EventList& theirs) { Named(theirs, "A").enabled = 0; },
         {"A a +1 off", "B b +1", "C c +2", "D d +3", "P p +4", "P p +4"},
         1,
         0,
         0,
         0},
        {"both move A: the other program's time stands",
         [](EventList& ours) { Named(ours, "A").nextScheduled += 600; },
         [](EventList& theirs) { Named(theirs, "A").nextScheduled += 1200; },
         {"A a +20", "B b +1", "C c +2", "D d +3", "P p +4", "P p +4"},
         1,
         0,
         0,
         1},
        {"skd removes B while tempra runs it",
         [](EventList& ours) { Named(ours, "B").nextScheduled += 600; },
         [&](EventList& theirs) { erase(theirs, "B"); },
         {"A a +0", "C c +2", "D d +3", "P p +4", "P p +4"},
         0,
         0,
         1,
         1},
        {"tempra deletes C after its run while skd changes it",
         [&](EventList& ours) { erase(ours, "C"); },
         [](EventList& theirs) { Named(theirs, "C").commandLine = "c2"; },
         {"A a +0", "B b +1", "D d +3", "P p +4", "P p +4"},
         0,
         0,
         0,
         1},
        {"skd renames B, found between its neighbours",
         [](EventList& ours) { Named(ours, "B").nextScheduled += 300; },
         [](EventList& theirs) { Named(theirs, "B").description = "B2"; },
         {"A a +0", "B2 b +6", "C c +2", "D d +3", "P p +4", "P p +4"},
         1,
         0,
         0,
         0},
        {"skd removes A and changes C, found by its description",
         [](EventList& ours) { Named(ours, "C").nextScheduled += 300; },
         [&](EventList& theirs) {
             erase(theirs, "A");
             Named(theirs, "C").commandLine = "c2";
         },
         {"B b +1", "C c2 +7", "D d +3", "P p +4", "P p +4"},
         1,
         0,
         1,
         0},
        {"events alike pair in order",
         [](EventList& ours) { Named(ours, "P", 0).nextScheduled += 300; },
         [](EventList& theirs) { Named(theirs, "P", 1).commandLine = "p2"; },
         {"A a +0", "B b +1", "C c +2", "D d +3", "P p +9", "P p2 +4"},
         1,
         0,
         0,
         0},
        {"both add: tempra's where it stands, the other's at the end",
         [](EventList& ours) { ours.insert(ours.begin() + 1, Make("X", "x")); },
         [](EventList& theirs) { theirs.push_back(Make("Y", "y")); },
         {"A a +0", "X x +0", "B b +1", "C c +2", "D d +3", "P p +4", "P p +4", "Y y +0"},
         0,
         1,
         0,
         0},
        {"tempra's list in its own order",
         [](EventList& ours) {
             // Reversed first, so the merge must keep tempra's order rather than the base's.
             std::reverse(ours.begin(), ours.end());
             Named(ours, "A").nextScheduled += 60;
         },
         [](EventList& theirs) { Named(theirs, "D").enabled = 0; },
         {"P p +4", "P p +4", "D d +3 off", "C c +2", "B b +1", "A a +1"},
         1,
         0,
         0,
         0},
        // A new event never inherits an old one's run, on/off state or deletion.
        {"skd replaces B (remove, add alike) while tempra runs it",
         [](EventList& ours) { RunOnce(Named(ours, "B")); },
         [&](EventList& theirs) {
             // Removed, then appended alike: the appended B must count as new, with no run and at
             // +0, not as the base's B.
             erase(theirs, "B");
             theirs.push_back(Make("B", "b"));
         },
         {"A a +0", "C c +2", "D d +3", "P p +4", "P p +4", "B b +0"},
         0,
         1,
         1,
         1},
        {"skd replaces B while tempra runs it and switches the One Time B off",
         [](EventList& ours) {
             RunOnce(Named(ours, "B"));
             Named(ours, "B").enabled = 0;
         },
         [&](EventList& theirs) {
             erase(theirs, "B");
             theirs.push_back(Make("B", "b"));
         },
         {"A a +0", "C c +2", "D d +3", "P p +4", "P p +4", "B b +0"},
         0,
         1,
         1,
         1},
        {"skd replaces B while tempra runs it and deletes it after execution",
         [&](EventList& ours) { erase(ours, "B"); },
         [&](EventList& theirs) {
             erase(theirs, "B");
             theirs.push_back(Make("B", "b"));
         },
         {"A a +0", "C c +2", "D d +3", "P p +4", "P p +4", "B b +0"},
         0,
         1,
         0,
         0},
        {"skd replaces the last event, which ran before, by one alike that never ran",
         [](EventList&) {},
         [](EventList& theirs) {
             // The base's last P has a run record while its replacement never ran, so they are
             // counted as one removal and one addition rather than matched.
             theirs.pop_back();
             theirs.push_back(Make("P", "p"));
         },
         {"A a +0", "B b +1", "C c +2", "D d +3", "P p +4", "P p +0"},
         0,
         1,
         1,
         0,
         [](EventList& base) { base.back()->lastExecuted = base.back()->nextScheduled - 60; }},
        {"skd removes the last event while tempra runs it and adds another",
         [](EventList& ours) { RunOnce(Named(ours, "P", 1)); },
         [](EventList& theirs) {
             // pop_back removes the second P, the one tempra ran, so that run is dropped and
             // counted as a conflict.
             theirs.pop_back();
             theirs.push_back(Make("E", "e"));
         },
         {"A a +0", "B b +1", "C c +2", "D d +3", "P p +4", "E e +0"},
         0,
         1,
         1,
         1},
        {"skd renames the last event while tempra runs it and adds another",
         [](EventList& ours) { RunOnce(Named(ours, "P", 1)); },
         [](EventList& theirs) {
             // The rename keeps the event matched, so tempra's run shows on Q.
             Named(theirs, "P", 1).description = "Q";
             theirs.push_back(Make("E", "e"));
         },
         {"A a +0", "B b +1", "C c +2", "D d +3", "P p +4", "Q p +1444 ran", "E e +0"},
         1,
         1,
         0,
         0},
        {"skd changes two adjacent events of one description while tempra runs the first",
         [](EventList& ours) { RunOnce(Named(ours, "P", 0)); },
         [](EventList& theirs) {
             // Both P events change, so the merge must pair them in order to keep the run on the
             // first.
             Named(theirs, "P", 0).commandLine = "p2";
             Named(theirs, "P", 1).commandLine = "p3";
         },
         {"A a +0", "B b +1", "C c +2", "D d +3", "P p2 +1444 ran", "P p3 +4"},
         2,
         0,
         0,
         0},
        {"skd rewrites and moves A, which ran: found by its run record",
         [](EventList& ours) { Named(ours, "A").nextScheduled += 60; },
         [&](EventList& theirs) {
             // Copied with its run record, then rewritten and moved to the end, leaving the run
             // record as the only thing that identifies it.
             auto a = std::make_unique<Event>(Named(theirs, "A"));
             erase(theirs, "A");
             a->description = "A2";
             a->commandLine = "a2";
             a->frequency = Daily;
             theirs.push_back(std::move(a));
         },
         {"A2 a2 +1 ran", "B b +1", "C c +2", "D d +3", "P p +4", "P p +4"},
         1,
         0,
         0,
         0,
         [](EventList& base) { base.front()->lastExecuted = base.front()->nextScheduled - 60; }},
    };
    for (const MergeCase& c : cases) {
        EventList base = Base();
        if (c.baseChange)
            c.baseChange(base);
        const Time first = base[0]->nextScheduled;
        EventList ours = Copy(base), theirs = Copy(base);
        // The copies' addresses before tempra's change, so an event's base index is found by
        // identity whatever the change did to the order.
        std::vector<const Event*> origin;
        for (const auto& e : ours)
            origin.push_back(e.get());
        c.ourChange(ours);
        c.theirChange(theirs);
        std::vector<std::size_t> baseOf;
        std::vector<const Event*> before;
        for (const auto& e : ours) {
            const auto at = std::find(origin.begin(), origin.end(), e.get());
            // An event not found in origin was added by tempra and gets kAddedEvent.
            baseOf.push_back(at == origin.end() ? kAddedEvent
                                                : static_cast<std::size_t>(at - origin.begin()));
            before.push_back(e.get());
        }
        EventList removed;
        std::vector<std::size_t> inTheirs;
        // The merge updates ours in place, collects the events the other program removed into
        // removed, and gives each merged event's index in theirs.
        const MergeReport report = MergeSchedule(base, baseOf, ours, theirs, removed, inTheirs);

        std::vector<std::string> shown;
        for (const auto& e : ours)
            shown.push_back(Show(*e, first));
        EXPECT_EQ(shown, c.merged) << c.name;
        EXPECT_EQ(report.changedByOther, c.changed) << c.name;
        EXPECT_EQ(report.addedByOther, c.added) << c.name;
        EXPECT_EQ(report.removedByOther, c.removed) << c.name;
        EXPECT_EQ(report.conflicts, c.conflicts) << c.name;
        EXPECT_EQ(removed.size(), c.removed) << c.name;
        ASSERT_EQ(inTheirs.size(), ours.size()) << c.name;
        // Tempra's events stay the objects they were; each merged event
        // stands where theirs holds it.
        for (std::size_t i = 0; i < ours.size(); ++i) {
            const bool tempras =
                std::find(before.begin(), before.end(), ours[i].get()) != before.end();
            // All but the events the other program added must still be tempra's own objects.
            if (i < c.merged.size() - c.added) {
                EXPECT_TRUE(tempras) << c.name << " " << i;
            }
            if (inTheirs[i] != kAddedEvent) {
                // A fresh copy of the base with their change applied is the list the other program
                // wrote, against which the reported index is checked.
                EventList now = Copy(base);
                c.theirChange(now);
                EXPECT_EQ(now[inTheirs[i]]->description, ours[i]->description) << c.name;
            }
        }
    }
}

} // namespace
} // namespace tempra

namespace tempra {
namespace {

// A schedule another program rewrote whole (every event moved a minute on):
// too large to weigh every pair, each event is still found in order, and the
// events tempra ran keep their runs.
// Every field of the definition, one row of the table of stored fields at a
// time: the other program's change alone reaches tempra's event; when both
// change it, the other program's value stands and counts as a conflict.
TEST_F(ScheduleMergeTest, EachFieldOfTheDefinitionIsMerged) {
    // Visits each row of the stored-field table and skips rows whose role is not Definition.
    ForEachStoredField([&](const auto& field) {
        if (field.role != FieldRole::Definition)
            return;
        for (const bool bothChange : {false, true}) {
            const EventList base = Base();
            EventList ours = Copy(base), theirs = Copy(base), removed;
            Event& their = Named(theirs, "B");
            Event& our = Named(ours, "B");
            // Strings get text appended and other fields get a number added; theirs adds 2 and
            // ours 1, so when both change, the values differ.
            if constexpr (std::is_same_v<FieldType<decltype(field)>, std::string>) {
                their.*field.member += "y";
                if (bothChange)
                    our.*field.member += "o";
            } else {
                their.*field.member += 2;
                if (bothChange)
                    our.*field.member += 1;
            }
            // The other program's value must stand whether or not tempra changed the field too.
            const auto expected = their.*field.member;
            // Nothing was added or moved, so each of tempra's events maps to its own base index.
            const std::vector<std::size_t> baseOf = {0, 1, 2, 3, 4, 5};
            std::vector<std::size_t> inTheirs;
            const MergeReport report = MergeSchedule(base, baseOf, ours, theirs, removed, inTheirs);
            ASSERT_EQ(ours.size(), base.size()) << field.name;
            // ours[1] is B, the only event either side touched.
            EXPECT_TRUE((*ours[1]).*field.member == expected) << field.name;
            EXPECT_EQ(report.changedByOther, 1u) << field.name;
            EXPECT_EQ(report.conflicts, bothChange ? 1u : 0u) << field.name;
            EXPECT_EQ(report.addedByOther + report.removedByOther, 0u) << field.name;
        }
    });
}

TEST(ScheduleMergeLarge, EveryEventChangedIsFoundAgain) {
    testing::GmtNoon noon;
    constexpr std::size_t kEvents = 1100; // past the pairs weighed one by one
    EventList base;
    for (std::size_t i = 0; i < kEvents; ++i) {
        // Descriptions repeat every 7 events, so a description alone cannot identify an event.
        base.push_back(Make("Event " + std::to_string(i % 7), "c"));
        base.back()->nextScheduled += static_cast<int32_t>(60 * i);
    }
    EventList ours = Copy(base), theirs = Copy(base);
    std::vector<std::size_t> baseOf;
    for (std::size_t i = 0; i < kEvents; ++i)
        baseOf.push_back(i);
    // Tempra runs event 3 while the other program moves every event a minute on, renames event 5
    // and appends one.
    RunOnce(*ours[3]);
    for (auto& e : theirs)
        e->nextScheduled += 60;
    theirs[5]->description = "Renamed";
    theirs.push_back(Make("Added", "a"));
    EventList removed;
    std::vector<std::size_t> inTheirs;
    const MergeReport report = MergeSchedule(base, baseOf, ours, theirs, removed, inTheirs);
    // Every event moved, so all 1100 count as changed by the other program.
    EXPECT_EQ(report.changedByOther, kEvents);
    EXPECT_EQ(report.addedByOther, 1u);
    EXPECT_EQ(report.removedByOther, 0u);
    ASSERT_EQ(ours.size(), kEvents + 1);
    // Each event is found again at its own index even though every one changed.
    for (std::size_t i = 0; i < kEvents; ++i)
        EXPECT_EQ(inTheirs[i], i);
    // Event 3's run survives the other program's rewrite.
    EXPECT_NE(ours[3]->lastExecuted, NeverTime());
    EXPECT_EQ(ours[5]->description, "Renamed");
}

} // namespace
} // namespace tempra
