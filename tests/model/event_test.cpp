/*
 * Checks the Event record: its defaults under a fixed clock and zone, that every stored field
 * takes part in equality and copying while processInfo, the running program, does not, what Clear
 * keeps, the names of the frequency codes, and how a dropped file path fills the program fields.
 * FieldChanges walks the table of stored fields through ForEachStoredField and makes one change
 * per row, so the tests built on it grow with the table without edits. The EventTest fixture
 * installs US Eastern rules and a local now of 3 June 2026 14:15:16 for each test.
 */
#include "event.h"
#include "stored_fields.h"
#include "model/fake_time.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <type_traits>

namespace tempra {
namespace {

using testing::At;
using testing::FakeTime;
using testing::Local;

class EventTest : public ::testing::Test {
  protected:
    FakeTime fake_{testing::UsEastern(), Local(2026, 6, 3, 14, 15, 16)};
};

TEST_F(EventTest, DefaultEventIsADisabledOneTimeEventDueNow) {
    const Event e;
    // A default event is due at the installed clock's now, which is why the fixture fixes that
    // reading.
    EXPECT_EQ(e.nextScheduled, At(2026, 6, 3, 14, 15, 16));
    EXPECT_EQ(e.lastExecuted, NeverTime());
    EXPECT_EQ(e.lastScheduled, NeverTime());
    EXPECT_EQ(e.scheduleUntil, At(1999, 1, 1, 12, 0, 0));
    EXPECT_EQ(e.enabled, 0u);
    EXPECT_EQ(e.frequency, uint32_t(OneTime));
    EXPECT_EQ(e.action, uint32_t(RunProgram));
    EXPECT_EQ(e.logFileName, "tempra.log");
    EXPECT_EQ(e.description, "");
    EXPECT_EQ(e.scheduleIndefinitely, 1u);
    EXPECT_EQ(e.runStyle, 5u);
    EXPECT_EQ(e.intervalCount, 1u);
    EXPECT_EQ(e.intervalUnits, uint32_t(IntervalMinutes));
    EXPECT_EQ(e.rescheduleFrom, uint32_t(CompletedTime));
    // One sum of unsigned fields stands in for a check of each: it is zero only when every term
    // is.
    EXPECT_EQ(e.logToFile + e.audibleAlarm + e.reserved + e.executeIfPastDue +
                  e.rescheduleIfPastDue + e.deleteAfterExecution + e.disableAfterExecution +
                  e.promptBeforeExecution + e.suspendSchedule + e.sendKeys + e.keysDelay +
                  e.ifRunning + e.timeLimitMinutes + e.wake,
              0u);
    EXPECT_FALSE(e.UsesJobOptions());
}

TEST_F(EventTest, NeverTimeIsLocalMidnightInTheCurrentZone) {
    // NeverTime is 1 January 1990 at local midnight, so its instant moves with the zone: under UTC
    // it comes 18000 seconds, five hours, earlier than under Eastern standard time.
    EXPECT_EQ(NeverTime(), At(1990, 1, 1, 0, 0, 0));
    const Time eastern = NeverTime();
    // This inner FakeTime replaces the fixture's rules until the end of the test.
    FakeTime utc(testing::NoDaylight(0));
    EXPECT_EQ(NeverTime().Seconds() + 18000, eastern.Seconds());
}

// Each mutation changes exactly one stored field of an event, one per row of
// the table of stored fields.
const std::vector<std::function<void(Event&)>>& FieldChanges() {
    // Built once on the first call as a static and returned by reference, so every test sees the
    // same list in table order.
    static const std::vector<std::function<void(Event&)>> changes = [] {
        std::vector<std::function<void(Event&)>> all;
        ForEachStoredField([&](const auto& field) {
            // Captures the row's pointer to member, so the closure does not depend on the row
            // object after the walk.
            all.push_back([member = field.member](Event& e) {
                // if constexpr picks the branch at compile time, so the numeric increment is never
                // compiled for a string member and the append never for a number.
                if constexpr (std::is_same_v<FieldType<decltype(field)>, std::string>)
                    e.*member += "x";
                else
                    e.*member += 1;
            });
        });
        return all;
    }();
    return changes;
}

TEST_F(EventTest, StoredFieldRowsNameEachFieldOnce) {
    std::set<std::string> names, flags;
    std::set<std::size_t> places;
    std::set<const void*> members;
    const Event e;
    uint32_t since = 1;
    ForEachStoredField([&](const auto& field) {
        EXPECT_TRUE(names.insert(field.name).second) << field.name;
        // The member's address within one event identifies the field, which catches two rows that
        // point at the same field under different names.
        EXPECT_TRUE(members.insert(&(e.*field.member)).second) << field.name;
        EXPECT_TRUE(places.insert(field.shown).second) << field.name;
        EXPECT_LT(field.shown, kStoredFieldCount) << field.name;
        // A row may lack either flag, given as null, and only the flags that are present must be
        // unique.
        for (const char* flag : {field.flag, field.off})
            EXPECT_TRUE(!flag || flags.insert(flag).second) << flag;
        // A later class version only appends: records of old stay a prefix.
        EXPECT_GE(field.since, since) << field.name;
        since = field.since;
    });
    // Since every name was unique, this shows the table has exactly kStoredFieldCount rows.
    EXPECT_EQ(names.size(), kStoredFieldCount);
}

TEST_F(EventTest, EveryFieldTakesPartInEquality) {
    const Event base;
    // Each change is applied alone to a fresh copy, so a field left out of operator== shows up as
    // the one change that leaves the events equal.
    for (size_t i = 0; i < FieldChanges().size(); ++i) {
        Event changed = base;
        EXPECT_EQ(changed, base) << "field change " << i;
        FieldChanges()[i](changed);
        EXPECT_NE(changed, base) << "field change " << i;
    }
}

TEST_F(EventTest, CopiesCarryEveryFieldButTheRunningProgram) {
    Event original;
    for (const auto& change : FieldChanges())
        change(original); // every field away from its default
    original.processInfo = {11, 22, 33, 44};

    // Copy construction carries every stored field but starts with a zeroed processInfo, and
    // assignment keeps the target's own processInfo, so a copy does not take over another event's
    // running program.
    const Event copy(original);
    EXPECT_EQ(copy, original);
    EXPECT_EQ(copy.processInfo.hProcess, 0u);
    EXPECT_EQ(copy.processInfo.dwThreadId, 0u);

    Event assigned;
    assigned.processInfo = {5, 6, 7, 8};
    assigned = original;
    EXPECT_EQ(assigned, original);
    EXPECT_EQ(assigned.processInfo.hProcess, 5u); // keeps its own program
}

TEST_F(EventTest, ProcessInfoDoesNotTakePartInEquality) {
    Event a;
    Event b = a;
    b.processInfo.hProcess = 1234;
    EXPECT_EQ(a, b);
}

TEST_F(EventTest, ClearKeepsTextAndNextTimeAndRestoresTheRest) {
    Event e;
    for (const auto& change : FieldChanges())
        change(e);
    const Event changed = e;
    // Clear keeps the six text fields and the next due time and resets every other field to its
    // default.
    e.Clear();

    Event expected; // defaults, with the kept fields of the changed event
    expected.description = changed.description;
    expected.commandLine = changed.commandLine;
    expected.workingDirectory = changed.workingDirectory;
    expected.keysToSend = changed.keysToSend;
    expected.logFileName = changed.logFileName;
    expected.messageText = changed.messageText;
    expected.nextScheduled = changed.nextScheduled;
    EXPECT_EQ(e, expected);
}

TEST_F(EventTest, FrequencyNames) {
    const char* const names[] = {"One Time", "Hourly",    "Hours",       "Daily",
                                 "Weekly",   "Week Days", "Month Dates", "Month Days",
                                 "Monthly",  "Yearly",    "Week Ends",   "Interval"};
    Event e;
    // Codes 0 to 11 map in order to the names above; any other code, even the largest unsigned
    // value, gives empty text.
    for (uint32_t code = 0; code < 12; ++code) {
        e.frequency = code;
        EXPECT_EQ(e.GetFrequencyString(), names[code]);
    }
    e.frequency = 12;
    EXPECT_EQ(e.GetFrequencyString(), "");
    e.frequency = 0xFFFFFFFFu;
    EXPECT_EQ(e.GetFrequencyString(), "");
}

TEST_F(EventTest, SetFrequencyAcceptsOnlyTheEditorsNames) {
    struct Case {
        const char* name;
        uint32_t code;
    } accepted[] = {{"One Time", OneTime}, {"Hourly", Hourly},        {"Daily", Daily},
                    {"Weekly", Weekly},    {"Week Days", WeekDays},   {"Week Ends", WeekEnds},
                    {"Monthly", Monthly},  {"Month Days", MonthDays}, {"Month Dates", MonthDates},
                    {"Yearly", Yearly},    {"Interval", Interval}};
    for (const Case& c : accepted) {
        Event e;
        // No accepted name gives Hours, so every case shows a change.
        e.frequency = Hours;
        e.SetFrequency(c.name);
        EXPECT_EQ(e.frequency, c.code) << c.name;
    }
    // Matching is exact and case-sensitive. Hours is rejected even though GetFrequencyString
    // produces it, and a rejected name leaves the frequency as it was.
    for (const char* rejected : {"hourly", "month days", "Month Date", "Hours", "", "Daily "}) {
        Event e;
        e.frequency = Weekly;
        e.SetFrequency(rejected);
        EXPECT_EQ(e.frequency, uint32_t(Weekly)) << '"' << rejected << '"';
    }
}

TEST_F(EventTest, DroppedFileFillsTheProgramFields) {
    struct Case {
        const char* path;
        const char* description;
        const char* workingDirectory;
    } cases[] = {
        {"C:\\TOOLS\\EDIT.COM", "Edit", "C:\\TOOLS\\"},
        {"C:\\AUTOEXEC.BAT", "Autoexec", "C:\\"},
        {"notes.txt", "Notes", ""},
        {"C:README", "Readme", "C:"},
        {"D:\\dir.v2\\tool", "Tool", "D:\\dir.v2\\"},
        {"\\\\server\\share\\My App.EXE", "My app", "\\\\server\\share\\"},
        {"c:/work/archive.tar.gz", "Archive.tar", "c:/work/"},
    };
    for (const Case& c : cases) {
        Event e;
        const Event before = e;
        // The command line takes the whole path. The description is the file name without its last
        // extension, with the first letter upper case and the rest lower case: My App.EXE gives My
        // app, and archive.tar.gz gives Archive.tar. The working directory is the path up to and
        // including the last backslash, slash or colon, and a dot inside a directory name is not
        // treated as an extension.
        e.SetEventFromFileName(c.path);
        EXPECT_EQ(e.description, c.description) << c.path;
        EXPECT_EQ(e.commandLine, c.path);
        EXPECT_EQ(e.workingDirectory, c.workingDirectory) << c.path;
        // Nothing else changes.
        e.description = before.description;
        e.commandLine = before.commandLine;
        e.workingDirectory = before.workingDirectory;
        EXPECT_EQ(e, before) << c.path;
    }
}

} // namespace
} // namespace tempra
