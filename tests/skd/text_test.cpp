// A schedule as text and back: every stored field survives, errors name their
// line and key, and a text applied to a schedule changes exactly what it says.
#include "model/fake_time.h"
#include "month_rules.h"
#include "schedule_file.h"
#include "skd/text_errors.h"
#include "skd_apply.h"
#include "skd_text.h"

#include <gtest/gtest.h>

namespace tempra::skd {
namespace {

using testing::At;
using testing::Local;

// Starts from NewEvent with the given due time, so every field the caller does not set afterwards
// keeps the value a new event gets; tests set only the fields they mean to check.
Event Make(const std::string& description, uint32_t frequency, Time next) {
    Event e = NewEvent(nullptr, next);
    e.description = description;
    e.frequency = frequency;
    return e;
}

// Each event is copied into its own unique_ptr, so the list owns copies and later edits to the
// caller's Event values never reach it.
EventList ListOf(const std::vector<Event>& events) {
    EventList list;
    for (const Event& e : events)
        list.push_back(std::make_unique<Event>(e));
    return list;
}

class TextTest : public ::testing::Test {
  protected:
    // Wednesday 3 June 2026, noon, US Eastern rules.
    testing::FakeTime fake_{testing::UsEastern(), Local(2026, 6, 3, 12)};
    // The same moment as the fake clock, in the form ApplyText takes as "now"; due times that must
    // come round again are measured from it.
    const Time now_ = At(2026, 6, 3, 12);

    // Reads the text and applies it to the events; false with the errors.
    bool Apply(const std::string& text, EventList& events, ApplyReport& report,
               std::vector<TextError>& errors, bool keepOthers = false) {
        // The && stops before ApplyText when reading fails, so a text that does not parse never
        // touches the events; errors from either step land in the one vector.
        std::vector<TextEvent> blocks;
        return ReadScheduleText(text, blocks, errors) &&
               ApplyText(blocks, keepOthers, now_, events, report, errors);
    }
    // The events are taken by value and returned after applying. A failed apply is recorded with
    // the errors and the text, but the test goes on with the events as they stand.
    EventList Applied(const std::string& text, EventList events, bool keepOthers = false) {
        ApplyReport report;
        std::vector<TextError> errors;
        EXPECT_TRUE(Apply(text, events, report, errors, keepOthers)) << Joined(errors) << text;
        return events;
    }
};

// Every code, flag and text a stored record may hold, times in both passes of
// the repeated hour, and times no local reading gives.
EventList OddSchedule(Time first, Time second) {
    std::vector<Event> events;
    // The codes run from 0 to 12, so each modulus below meets every one of its remainders: code %
    // 9 reaches 8, code % 4 reaches 3 and code % 3 reaches 2.
    for (uint32_t code = 0; code <= 12; ++code) {
        Event e = Make("Frequency " + std::to_string(code), code, At(2026, 7, 1, 8, 0, 5));
        e.action = code % 9;           // 8: no action at all
        e.runStyle = code;             // 2, 3 and 5 have names
        e.intervalUnits = code % 4;    // 3: no unit
        e.rescheduleFrom = code % 3;   // 2: no base
        e.intervalCount = code * 1000; // 0 and 10000 beyond the sheet
        e.keysDelay = code * 10000;    // 100000 and more beyond the sheet
        e.logToFile = code % 3;        // 2: a flag neither on nor off
        e.enabled = code % 2;
        e.reserved = code % 2 ? 7 : 0;
        e.scheduleIndefinitely = code % 2; // kept end dates below
        // Every third code keeps an end date, with the indefinitely flag both ways. Codes 3 and 9
        // are odd, so they have the flag on. Codes 0, 6 and 12 are even, so they have it off.
        if (code % 3 == 0)
            e.scheduleUntil = At(2026, 12, 31, 23, 59, 59);
        events.push_back(e);
    }
    // These texts carry quotes, backslashes, "#" and ":=" inside a command, control bytes, a byte
    // above 127 and an empty log name. Each must come back byte for byte.
    Event texts = Make(" padded ", Daily, first);
    texts.commandLine = "\"C:\\Program Files\\Tool\\tool.exe\" /a=1 #2 := x";
    texts.workingDirectory = "C:\\";
    texts.keysToSend = "{ENTER}\r\n\tline\x01\x7F\"\\";
    texts.logFileName = "";
    texts.messageText = std::string(301, 'm') + "\xE9";
    // Both passes of the repeated hour are stored, in different fields. The round trip has to tell
    // them apart.
    texts.lastExecuted = second;
    texts.lastScheduled = first;
    texts.scheduleUntil = second;
    texts.scheduleIndefinitely = 0;
    events.push_back(texts);

    Event second_pass = Make("Second pass", Hourly, second);
    second_pass.lastExecuted = Time();                // no local reading at all
    second_pass.lastScheduled = Time::FromSeconds(1); // before 1901 locally
    // This is the largest value a 32-bit unsigned count of seconds holds.
    second_pass.scheduleUntil = Time::FromSeconds(0xFFFFFFFFu);
    events.push_back(second_pass);

    // The 60-character description is longer than the 40 an "=" line accepts (see the error
    // cases), and the due time is zero. Both must still survive the round trip.
    Event zero = Make(std::string(60, 'L'), Weekly, Time());
    events.push_back(zero);

    // A job with every option away from its default; a stored code that no
    // copy writes stays a number.
    Event job = Make("Nightly job", Daily, At(2026, 7, 2, 2, 0));
    job.ifRunning = SkipRun;
    job.timeLimitMinutes = 90;
    job.wake = 1;
    events.push_back(job);
    Event odd = Make("Odd job", Daily, At(2026, 7, 2, 3, 0));
    odd.ifRunning = 7;
    events.push_back(odd);

    // Month rules due Wednesday 1 July: choices it is a day of (named), and
    // choices it is not (kept as the number).
    const std::pair<uint32_t, uint32_t> choices[] = {
        {MonthDays, FirstWeek},
        {MonthDays, LastWeek},
        {MonthDates, DateBit(1) | DateBit(15) | kLastDayBit},
        {MonthDates, DateBit(2)},
    };
    for (const auto& [frequency, choice] : choices) {
        Event e = Make("Month rule " + std::to_string(choice), frequency, At(2026, 7, 1, 8, 0));
        e.reserved = choice;
        events.push_back(e);
    }
    // The event order is fixed, so the binary file written from it is the same on every run within
    // one zone.
    return ListOf(events);
}

TEST_F(TextTest, ExportedTextAppliedAnywhereGivesTheSameFileByteForByte) {
    // One time zone to export and re-apply in, with a reading that falls in its repeated hour.
    struct Zone {
        const char* name;
        LocalTimeRules rules;
        LocalDateTime repeated; // a reading in the hour repeated when daylight time ends
    };
    const Zone zones[] = {
        {"US Eastern", testing::UsEastern(), Local(2026, 11, 1, 1, 30, 15)},
        {"Sydney", testing::Sydney(), Local(2026, 4, 5, 2, 45)},
        {"Lord Howe (half an hour)", testing::LordHowe(), Local(2026, 4, 5, 1, 40)},
        {"no daylight time", testing::NoDaylight(-19800), Local(2026, 11, 1, 1, 30)},
    };
    for (const Zone& zone : zones) {
        testing::FakeTime fake(zone.rules, Local(2026, 6, 3, 12));
        const LocalDateTime& r = zone.repeated;
        const Time second = At(r.year, r.month, r.day, r.hour, r.minute, r.second);
        Time first = second;
        // In a zone without daylight time there is no other pass, so first stays equal to second.
        if (zone.rules.daylight) {
            // OtherPass finds the earlier reading of the same local time, which the next assertion
            // checks is in daylight time.
            ASSERT_TRUE(OtherPass(second, first)) << zone.name;
            ASSERT_TRUE(first < second && first.IsDST()) << zone.name;
        }
        const EventList original = OddSchedule(first, second);
        const std::string bytes = WriteSchedule(original);
        const std::string text = WriteScheduleText(original);

        // Applied to an empty schedule, the text alone must rebuild the exact file. This proves
        // the text carries every stored field, however odd its value.
        EventList onEmpty = Applied(text, EventList());
        EXPECT_EQ(WriteSchedule(onEmpty), bytes) << zone.name << "\n" << text;
        EXPECT_EQ(WriteScheduleText(onEmpty), text) << zone.name;

        // The schedule is a fresh copy of the original. Applying the text to it must match every
        // event and report nothing changed.
        EventList onItself = ListOf({});
        for (const auto& e : original)
            onItself.push_back(std::make_unique<Event>(*e));
        ApplyReport report;
        std::vector<TextError> errors;
        ASSERT_TRUE(Apply(text, onItself, report, errors)) << Joined(errors);
        EXPECT_EQ(report.unchanged, original.size()) << zone.name;
        EXPECT_TRUE(report.changes.empty()) << zone.name;
        EXPECT_EQ(WriteSchedule(onItself), bytes) << zone.name;
    }
}

TEST_F(TextTest, AnEventIsWrittenAsTheFlagsOfAddWouldSayIt) {
    // In the fixture's US Eastern rules, 1:30 on 11/1/2026 comes twice. The event is due at the
    // first of the two.
    const Time second = At(2026, 11, 1, 1, 30);
    Time first;
    ASSERT_TRUE(OtherPass(second, first));
    Event e = Make("Nightly backup", Daily, first);
    e.commandLine = "\"C:\\Program Files\\Backup\\backup.exe\" /all #1";
    e.workingDirectory = "C:\\";
    e.runStyle = 2;
    e.intervalCount = 5; // kept by the sheet for a Daily event, unused
    e.messageText = "Line one\r\nLine two";
    e.enabled = 0;
    e.logToFile = 1;
    e.logFileName = "backup.log";
    e.scheduleUntil = At(2026, 12, 31, 23, 59, 59); // kept, not in force
    e.lastExecuted = At(2026, 10, 31, 1, 30, 4);
    e.reserved = 1;
    // Hours and Log Off are values the Event sheet does not offer. The expected text writes them
    // as stored numbers with ":=", each after a "#" line that names them.
    Event odd = Make("Odd", Hours, At(2026, 7, 1, 8, 0));
    odd.action = LogOff;
    odd.runStyle = 6;
    odd.scheduleIndefinitely = 0;

    // The "#" line is written only for a time in the repeated hour. It gives the raw seconds so
    // the pass can be checked by hand, and "daylight" after the time picks that pass when the text
    // is read.
    EXPECT_EQ(WriteScheduleText(ListOf({e, odd})),
              std::string(kTextHeader) +
                  "\n[event]\n"
                  "description = Nightly backup\n"
                  "command = \"C:\\Program Files\\Backup\\backup.exe\" /all #1\n"
                  "directory = C:\\\n"
                  "run-style = minimized\n"
                  "frequency = daily\n"
                  "date = 11/1/2026\n"
                  "# 11/1/2026 1:30:00 comes twice: this is the first, in daylight time "
                  "(raw seconds " +
                  std::to_string(first.Seconds()) +
                  ")\n"
                  "time = 1:30:00 daylight\n"
                  "interval = 5\n"
                  "message := \"Line one\\r\\nLine two\"\n"
                  "enable = no\n"
                  "log = yes\n"
                  "log-file = backup.log\n"
                  "indefinitely = yes\n"
                  "until-date = 12/31/2026\n"
                  "until-time = 23:59:59\n"
                  "last-executed = 10/31/2026 1:30:04\n"
                  "reserved = 1\n"
                  "\n[event]\n"
                  "description = Odd\n"
                  "run-style := 6\n"
                  "# Hours, a frequency the Event sheet does not offer\n"
                  "frequency := 2\n"
                  "date = 7/1/2026\n"
                  "time = 8:00:00\n"
                  "# Log Off, an action the Event sheet does not offer\n"
                  "action := 6\n"
                  "indefinitely = no\n");
}

TEST_F(TextTest, ErrorsNameTheirLineAndKeyAndChangeNothing) {
    // The stored event is due on 3/8/2026, a day when US Eastern clocks skip 2:00 to 3:00. The
    // "description = Stored" case below keeps that date and so meets the gap.
    const EventList stored = ListOf({Make("Stored", Daily, At(2026, 3, 8, 8, 0))});
    const std::string bytes = WriteSchedule(stored);
    struct Case {
        std::string text;
        std::size_t line;
        const char* message; // the start of the first error
    };
    const std::string a = "[event]\ndescription = A\n";
    const Case cases[] = {
        {"description = A\n", 1, "description: comes before the first [event]"},
        {"[events]\ndescription = A\n", 1, "unknown block [events]"},
        {a + "just words\n", 3, "not a line of the form key = value"},
        {a + "Frequency = daily\n", 3, "not a key: \"Frequency\""},
        {a + "colour = red\n", 3, "colour: unknown key"},
        {a + "no-log = yes\n", 3, "no-log: unknown key; write log = no"},
        {a + "disable = yes\n", 3, "disable: unknown key; write enable = no"},
        {a + "log = maybe\n", 3, "log: yes or no"},
        {a + "frequency = fortnightly\n", 3, "frequency: unknown frequency \"fortnightly\""},
        {a + "time = 25:00\n", 3, "time: no such time"},
        {a + "date = 2/30/2027\n", 3, "date: no such date"},
        {"[event]\ndescription = " + std::string(41, 'x') + "\n", 2,
         "description: at most 40 characters"},
        {"[event]\ndescription =\n", 2, "description: an event needs a description"},
        {a + "interval = 0\n", 3, "interval: not a number from 1 to 9999"},
        {a + "run-style := six\n", 3, "run-style: := takes the stored number"},
        {a + "message := \"open\n", 3, "message: := takes a text in double quotes"},
        {a + "message := \"a \\q\"\n", 3, "message: unknown escape \\q"},
        {a + "log = yes\nlog = no\n", 4, "log: given twice in one event (first on line 3)"},
        {"[event]\ncommand = x\n", 1, "[event] without a description"},
        {a + "\n# again\n" + a, 6, "description: \"A\" is also on line 2"},
        {a + "date := 0\ntime = 8:00\n", 4, "date := SECONDS is the whole due time"},
        {a + "time := 5\n", 3, "time: takes no :="},
        {a + "last-executed := 255579796800\n", 3, "last-executed: := takes a time as seconds"},
        {a + "last-executed = 13/1/2026 1:00:00\n", 3, "last-executed: no such date"},
        // Checked against the event as a whole, as add and set check it.
        {a + "date = 3/8/2026\ntime = 2:30\n", 4, "time: 2:30:00 does not exist on 3/8/26"},
        {a + "frequency = daily\nweekday = monday\n", 4, "weekday belongs to Weekly and Month"},
        {a + "date = 1/5/2026\ntime = 9:00 daylight\n", 4,
         "time: 1/5/26 9:00:00 am is standard time"},
        {a + "until-date = 3/8/2026\nuntil-time = 2:15\n", 4,
         "until-time: end of scheduling: 2:15:00 does not exist"},
        // The stored event's date is kept: 3/8/2026 skips 2:30.
        {"[event]\ndescription = Stored\ntime = 2:30\n", 3, "time: 2:30:00 does not exist"},
        // A date without a time at all is the date's fault, not the clock time's.
        {a + "date = 1/1/1900\ntime = 9:00\n", 3, "date: out of range: 1/1/1900"},
        {a + "until-date = 1/1/1900\nuntil-time = 9:00\n", 3,
         "until-date: end of scheduling: out of range"},
        // Blanks are no description, given with "=" or with ":=".
        {"[event]\ndescription := \"   \"\n", 2, "description: an event needs a description"},
        // Windows ends a text at a NUL byte: a value must not hold one.
        {a + std::string("command = a\0b\n", 14), 3, "command: holds a NUL byte"},
    };
    // Each case starts from a fresh copy of the stored event, so one failed case cannot leave
    // changes for the next.
    for (const Case& c : cases) {
        EventList events = ListOf({*stored[0]});
        ApplyReport report;
        std::vector<TextError> errors;
        EXPECT_FALSE(Apply(c.text, events, report, errors)) << c.text;
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_EQ(errors[0].line, c.line) << c.text << Joined(errors);
        // rfind with position 0 matches only at the start, so this checks that the message begins
        // with the expected text.
        EXPECT_EQ(errors[0].message.rfind(c.message, 0), 0u) << c.text << Joined(errors);
        // A text with any error must leave the schedule byte for byte as it was.
        EXPECT_EQ(WriteSchedule(events), bytes) << c.text;
    }
}

// An error quotes the start of a long line or value, not all of it.
TEST_F(TextTest, AnErrorQuotesTheStartOfALongValue) {
    // Each text has one line or value 1 << 20 = 1,048,576 characters long.
    const std::string huge(1 << 20, 'x');
    const std::string a = "[event]\ndescription = A\n";
    const std::string texts[] = {
        a + huge + "\n",
        a + huge + " = 1\n",
        "[" + huge + "]\n",
        a + "frequency = " + huge + "\n",
        a + "time = " + huge + "\n",
        a + "run-style := " + huge + "\n",
        a + "log = " + huge + "\n",
        a + "last-executed = " + huge + "\n",
        a + "last-scheduled = 1/1/2020 " + huge + "\n",
        a + "reserved = " + huge + "\n",
    };
    // The long part may sit in a key, a block name or a value. Each case must give exactly one
    // error, under 500 characters, that still quotes at least ten of its x's.
    for (const std::string& text : texts) {
        std::vector<TextEvent> blocks;
        std::vector<TextError> errors;
        EXPECT_FALSE(ReadScheduleText(text, blocks, errors));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_LT(errors[0].message.size(), 500u) << errors[0].message.substr(0, 100);
        EXPECT_NE(errors[0].message.find("xxxxxxxxxx"), std::string::npos) << errors[0].message;
    }
}

// A change line names a stored value with ":=" once.
TEST_F(TextTest, AChangeLineNamesAStoredValueOnce) {
    EventList events = ListOf({Make("A", Daily, At(2026, 6, 10, 8, 0))});
    ApplyReport report;
    std::vector<TextError> errors;
    // run-style 6 has no name, so it can be given only as the stored number. The report shows it
    // the same way, with ":=".
    ASSERT_TRUE(Apply("[event]\ndescription = A\nfrequency = daily\nrun-style := 6\n", events,
                      report, errors))
        << Joined(errors);
    ASSERT_EQ(report.changes.size(), 1u);
    EXPECT_EQ(report.changes[0].fields, std::vector<std::string>{"run-style := 6 (was normal)"});
    // The second text leaves run-style out. The event goes back to the default, and the report now
    // shows the number as the old value.
    ASSERT_TRUE(Apply("[event]\ndescription = A\nfrequency = daily\n", events, report, errors))
        << Joined(errors);
    ASSERT_EQ(report.changes.size(), 1u);
    EXPECT_EQ(report.changes[0].fields, std::vector<std::string>{"run-style = normal (was := 6)"});
}

// A month rule's choice is written as week or dates where its due date is a
// day of it; a text that names one moves the due date onto its rule.
TEST_F(TextTest, MonthRulesCarryTheirChoiceAsWeekOrDates) {
    Event meeting = Make("Meeting", MonthDays, At(2026, 6, 9, 9, 0)); // the second Tuesday
    meeting.reserved = SecondWeek;
    Event pay = Make("Pay", MonthDates, At(2026, 6, 15, 9, 0));
    pay.reserved = DateBit(1) | DateBit(15) | kLastDayBit;
    // With reserved 0 this event has no choice to write. The check below shows that no "reserved"
    // line appears for it or for the named choices.
    const Event old = Make("Old", MonthDays, At(2026, 6, 30, 9, 0)); // reserved 0
    const std::string text = WriteScheduleText(ListOf({meeting, pay, old}));
    EXPECT_NE(text.find("frequency = month-days\ndate = 6/9/2026\ntime = 9:00:00\n"
                        "week = second\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("frequency = month-dates\ndate = 6/15/2026\ntime = 9:00:00\n"
                        "dates = 1,15,last\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("reserved"), std::string::npos) << text;

    // The schedule holds only Meeting, so the text changes Meeting and adds Pay.
    EventList events = ListOf({meeting});
    ApplyReport report;
    std::vector<TextError> errors;
    // "week = last" moves Meeting from the second Tuesday, 6/9, to the last, 6/30. Pay is written
    // as due on 6/3 but lands on 6/15, the first of its dates 1, 15 and last on or after 6/3. The
    // spaces in "1, 15, last" are accepted.
    ASSERT_TRUE(Apply("[event]\ndescription = Meeting\nfrequency = month-days\nweek = last\n"
                      "[event]\ndescription = Pay\nfrequency = month-dates\n"
                      "dates = 1, 15, last\ndate = 6/3/2026\ntime = 9:00\n",
                      events, report, errors))
        << Joined(errors);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->reserved, uint32_t(LastWeek));
    EXPECT_EQ(events[0]->nextScheduled, At(2026, 6, 30, 9, 0));
    EXPECT_EQ(
        report.changes.at(0).fields,
        (std::vector<std::string>{"date = 6/30/2026 (was 6/9/2026)", "week = last (was second)"}));
    EXPECT_EQ(events[1]->reserved, pay.reserved);
    EXPECT_EQ(events[1]->nextScheduled, At(2026, 6, 15, 9, 0));

    const std::string a = "[event]\ndescription = A\n";
    const struct {
        std::string text;
        std::size_t line;
        const char* message;
    } cases[] = {
        {a + "frequency = daily\nweek = last\n", 4, "week belongs to Month Days events"},
        {a + "frequency = month-days\ndates = 1\n", 4, "dates belongs to Month Dates events"},
        {a + "frequency = month-dates\ndates = 1\nreserved = 1\n", 5, "reserved holds the choice"},
        {a + "frequency = month-dates\ndates = 0\n", 4, "dates: not dates of the month"},
        {a + "frequency = month-days\nweek = fifth\n", 4, "week: unknown week"},
    };
    // The same report and errors are reused across cases. The check for exactly one error relies
    // on each apply starting the errors afresh.
    for (const auto& c : cases) {
        EventList unchanged = ListOf({meeting});
        EXPECT_FALSE(Apply(c.text, unchanged, report, errors)) << c.text;
        ASSERT_EQ(errors.size(), 1u) << Joined(errors);
        EXPECT_EQ(errors[0].line, c.line) << c.text;
        EXPECT_EQ(errors[0].message.rfind(c.message, 0), 0u) << errors[0].message;
    }
}

TEST_F(TextTest, EveryErrorOfATextIsToldAtOnce) {
    std::vector<TextEvent> blocks;
    std::vector<TextError> errors;
    EXPECT_FALSE(ReadScheduleText("[event]\ndescription = A\ntime = 9\r\n\r\n[event]\n"
                                  "description = B\nlog = on\nrun-style = tiny\n",
                                  blocks, errors));
    ASSERT_EQ(errors.size(), 3u) << Joined(errors);
    EXPECT_EQ(errors[0].line, 3u);
    EXPECT_EQ(errors[1].line, 7u);
    EXPECT_EQ(errors[2].line, 8u);
}

TEST_F(TextTest, ApplyUpdatesInPlaceAddsAtTheEndAndRemovesTheRest) {
    Event alpha = Make("Alpha", Daily, At(2026, 6, 10, 8, 0));
    alpha.commandLine = "a.exe";
    alpha.logToFile = 1;
    alpha.lastExecuted = At(2026, 6, 2, 8, 0, 5);
    alpha.lastScheduled = At(2026, 6, 2, 8, 0);
    const Event beta = Make("Beta", Weekly, At(2026, 6, 8, 9, 0));
    Event gamma = Make("Gamma", OneTime, At(2026, 6, 1, 9, 0));
    gamma.enabled = 0; // tempra switched it off after its run
    gamma.lastExecuted = At(2026, 6, 1, 9, 0, 2);
    const std::string text = "# in any order\n"
                             "[event]\ndescription = Gamma\ndate = 7/1/2026\ntime = 9:00\n"
                             "[event]\ndescription = Delta\nfrequency = daily\ntime = 7:00\n"
                             "[event]\ndescription = Alpha\nfrequency = daily\ncommand = b.exe\n";

    // Alpha and Gamma are matched to the text's blocks by description. Beta is not named, so it is
    // removed. Delta is new and goes at the end.
    EventList events = ListOf({alpha, beta, gamma});
    ApplyReport report;
    std::vector<TextError> errors;
    ASSERT_TRUE(Apply(text, events, report, errors)) << Joined(errors);
    ASSERT_EQ(events.size(), 3u);

    Event alpha2 = alpha; // the text's fields; a field left out is a new event's
    alpha2.commandLine = "b.exe";
    // The text gives no "log" line, so log goes back to a new event's "no". lastExecuted and
    // lastScheduled are bookkeeping, so they keep their stored values.
    alpha2.logToFile = 0;
    EXPECT_TRUE(*events[0] == alpha2) << WriteScheduleText(events);
    Event gamma2 = gamma;
    // The text gives neither "enable" nor "frequency". The equality shows that Gamma comes back
    // enabled and still One Time, with its last run kept.
    gamma2.enabled = 1;
    gamma2.nextScheduled = At(2026, 7, 1, 9, 0);
    EXPECT_TRUE(*events[1] == gamma2);
    Event delta = Make("Delta", Daily, At(2026, 6, 4, 7, 0)); // 7:00 comes round tomorrow
    EXPECT_TRUE(*events[2] == delta) << events[2]->nextScheduled.AsString(true);

    EXPECT_EQ(report.added, 1u);
    EXPECT_EQ(report.changed, 2u);
    EXPECT_EQ(report.removed, 1u);
    EXPECT_EQ(report.unchanged, 0u);
    // The changes follow the schedule's order, Alpha, Beta and Gamma, and the addition comes last.
    // Its index is Delta's place in the new list.
    ASSERT_EQ(report.changes.size(), 4u);
    EXPECT_EQ(report.changes[0].kind, EventChange::Change);
    EXPECT_EQ(report.changes[0].fields,
              (std::vector<std::string>{"command = b.exe (was a.exe)", "log = no (was yes)"}));
    EXPECT_EQ(report.changes[1].kind, EventChange::Remove);
    EXPECT_EQ(report.changes[1].description, "Beta");
    EXPECT_EQ(report.changes[2].fields, (std::vector<std::string>{"date = 7/1/2026 (was 6/1/2026)",
                                                                  "enable = yes (was no)"}));
    EXPECT_EQ(report.changes[3].kind, EventChange::Add);
    EXPECT_EQ(report.changes[3].index, 2u);

    // The same text again changes nothing, whatever order tempra saved.
    const std::string bytes = WriteSchedule(events);
    // This swaps Alpha and Delta, so the stored order differs from the text's.
    std::swap(events[0], events[2]);
    const std::string reordered = WriteSchedule(events);
    ASSERT_TRUE(Apply(text, events, report, errors)) << Joined(errors);
    EXPECT_EQ(report.unchanged, 3u);
    EXPECT_EQ(WriteSchedule(events), reordered);
    // This shows the swap really changed the file, so the "unchanged" check above is not empty.
    EXPECT_NE(reordered, bytes);

    // --keep-others leaves the events the text does not name in their place.
    EventList kept = Applied(text, ListOf({alpha, beta, gamma}), true);
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_TRUE(*kept[1] == beta);
    EXPECT_TRUE(*kept[3] == delta);
}

TEST_F(TextTest, BookkeepingSurvivesUnlessTheTextSetsIt) {
    Event ran = Make("Ran", Daily, At(2026, 6, 4, 8, 0));
    ran.lastExecuted = At(2026, 6, 3, 8, 0, 3);
    ran.lastScheduled = At(2026, 6, 3, 8, 0);
    struct Case {
        const char* lines;
        Time next, lastExecuted, lastScheduled;
    };
    // Each case applies the listed lines to Ran. A date or a time alone keeps the other half of
    // the due time: 9:15 stays on 6/4, and 6/20 keeps 8:00. The last case is the largest seconds
    // value accepted. One more, 255579796800, is rejected in the error cases.
    const Case cases[] = {
        {"", ran.nextScheduled, ran.lastExecuted, ran.lastScheduled},
        {"time = 9:15\n", At(2026, 6, 4, 9, 15), ran.lastExecuted, ran.lastScheduled},
        {"date = 6/20/2026\n", At(2026, 6, 20, 8, 0), ran.lastExecuted, ran.lastScheduled},
        {"last-executed = none\nlast-scheduled = 6/1/2026 8:00:00\n", ran.nextScheduled,
         NeverTime(), At(2026, 6, 1, 8, 0)},
        {"date := 3900000000\n", Time::FromSeconds(3900000000u), ran.lastExecuted,
         ran.lastScheduled},
        // Past 2037 and up to the last second a Time holds.
        {"date = 12/25/2040\ntime = 8:00\n", At(2040, 12, 25, 8, 0), ran.lastExecuted,
         ran.lastScheduled},
        {"last-executed := 255579796799\n", ran.nextScheduled, Time::FromSeconds(Time::kLastSecond),
         ran.lastScheduled},
    };
    // Each case applies its text to a fresh copy of Ran.
    for (const Case& c : cases) {
        const EventList events =
            Applied(std::string("[event]\ndescription = Ran\nfrequency = daily\n") + c.lines,
                    ListOf({ran}));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]->nextScheduled, c.next) << c.lines;
        EXPECT_EQ(events[0]->lastExecuted, c.lastExecuted) << c.lines;
        EXPECT_EQ(events[0]->lastScheduled, c.lastScheduled) << c.lines;
    }
}

// A text kept for good names the due time it was exported with; applied after
// tempra has moved the event on, it must not move a repeating event back.
TEST_F(TextTest, AnOldDueTimeInTheTextNeverMovesARepeatingEventBack) {
    struct Case {
        const char* block;
        Time stored, expected;
    };
    const Case cases[] = {
        // The same rule: the time the schedule holds stays.
        {"frequency = daily\ndate = 6/1/2026\ntime = 8:00\n", At(2026, 6, 10, 8, 0),
         At(2026, 6, 10, 8, 0)},
        {"frequency = weekly\ndate = 5/25/2026\ntime = 9:00\n", At(2026, 6, 8, 9, 0),
         At(2026, 6, 8, 9, 0)},
        {"frequency = monthly\ndate = 5/15/2026\ntime = 9:00\n", At(2026, 7, 15, 9, 0),
         At(2026, 7, 15, 9, 0)},
        {"frequency = month-days\nweek = second\ndate = 5/12/2026\ntime = 9:00\n",
         At(2026, 7, 14, 9, 0), At(2026, 7, 14, 9, 0)},
        {"frequency = interval\ninterval = 45\nfrom = scheduled\ndate = 6/2/2026\n"
         "time = 9:00\n",
         At(2026, 6, 3, 11, 15), At(2026, 6, 3, 11, 15)},
        // A changed rule: its first time at or after the one held.
        {"frequency = weekly\ndate = 5/25/2026\ntime = 10:00\n", At(2026, 6, 8, 9, 0),
         At(2026, 6, 8, 10, 0)},
        {"frequency = weekly\ndate = 5/26/2026\ntime = 9:00\n", At(2026, 6, 8, 9, 0),
         At(2026, 6, 9, 9, 0)},
        // An Interval from the completed time run at each of its times: 9:00,
        // 11:00, 13:00.
        {"frequency = interval\ninterval = 2\nunits = hours\ndate = 6/3/2026\ntime = 9:00\n",
         At(2026, 6, 3, 13, 0), At(2026, 6, 3, 13, 0)},
        {"frequency = interval\ninterval = 2\nunits = hours\ndate = 6/3/2026\ntime = 9:00\n",
         At(2026, 6, 3, 12, 30), At(2026, 6, 3, 13, 0)},
        // As written: a later time, a time still to come, a One Time event and
        // a rule that ends before the time held.
        {"frequency = daily\ndate = 6/20/2026\ntime = 8:00\n", At(2026, 6, 10, 8, 0),
         At(2026, 6, 20, 8, 0)},
        {"frequency = daily\ndate = 6/4/2026\ntime = 7:00\n", At(2026, 6, 10, 8, 0),
         At(2026, 6, 4, 7, 0)},
        {"date = 6/1/2026\ntime = 8:00\n", At(2026, 6, 10, 8, 0), At(2026, 6, 1, 8, 0)},
        {"frequency = daily\ndate = 6/1/2026\ntime = 8:00\nuntil-date = 6/5/2026\n"
         "until-time = 8:00\n",
         At(2026, 6, 10, 8, 0), At(2026, 6, 1, 8, 0)},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("[event]\ndescription = Job\n") + c.block;
        std::vector<TextEvent> blocks;
        std::vector<TextError> errors;
        // The text is read once and its blocks are applied twice: first to an empty schedule, then
        // after the due time has been moved on by hand.
        ASSERT_TRUE(ReadScheduleText(text, blocks, errors)) << Joined(errors) << text;
        // The schedule holds the text's event, moved on by tempra to `stored`.
        EventList held;
        ApplyReport report;
        ASSERT_TRUE(ApplyText(blocks, false, now_, held, report, errors)) << Joined(errors);
        ASSERT_EQ(held.size(), 1u);
        // This stands for tempra having run the event and moved it on to c.stored.
        held[0]->nextScheduled = c.stored;
        ASSERT_TRUE(ApplyText(blocks, false, now_, held, report, errors)) << Joined(errors);
        EXPECT_EQ(held[0]->nextScheduled, c.expected)
            << text << held[0]->nextScheduled.AsString(true);
    }
}

// The daylight pass is stored. A text that names the time without a pass keeps the stored pass.
// "standard" moves to the later pass.
TEST_F(TextTest, ARepeatedHourKeepsItsPassUnlessTheTextNamesOne) {
    const Time second = At(2026, 11, 1, 1, 30);
    Time first;
    ASSERT_TRUE(OtherPass(second, first));
    const Event stored = Make("Fall back", Daily, first);
    const std::string block = "[event]\ndescription = Fall back\nfrequency = daily\n";
    struct Case {
        const char* lines;
        bool storedToo; // applied to the stored event, else to an empty schedule
        Time expected;
    };
    const Case cases[] = {
        {"time = 1:30\n", true, first},
        {"date = 11/1/2026\ntime = 1:30\n", true, first},
        {"time = 1:30 standard\n", true, second},
        {"date = 11/1/2026\ntime = 1:30\n", false, second}, // tempra's own reading
        {"date = 11/1/2026\ntime = 1:30:00 Daylight\n", false, first},
        {"date = 11/1/2026\ntime = 1:30 am daylight\n", false, first},
    };
    // "Daylight" with a capital and "1:30 am daylight" are also read as the daylight pass.
    for (const Case& c : cases) {
        const EventList events =
            Applied(block + c.lines, c.storedToo ? ListOf({stored}) : EventList());
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]->nextScheduled, c.expected) << c.lines << c.storedToo;
    }
}

// Only the first Twin is matched, and the second, not named, is removed. The text asks for exactly
// what the first already holds, so the first stays equal, lastExecuted included.
TEST_F(TextTest, AScheduleWithADescriptionTwiceKeepsTheFirstForTheText) {
    Event one = Make("Twin", Daily, At(2026, 6, 4, 8, 0));
    one.lastExecuted = At(2026, 6, 3, 8, 0, 1);
    const Event two = Make("Twin", Weekly, At(2026, 6, 8, 8, 0));
    const EventList events =
        Applied("[event]\ndescription = Twin\nfrequency = daily\n", ListOf({one, two}));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(*events[0] == one);
}

} // namespace
} // namespace tempra::skd
