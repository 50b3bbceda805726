// skd's readers of command-line values and the placing of a new event's
// first due time, at fixed instants (US Eastern rules).
#include "model/fake_time.h"
#include "month_rules.h"
#include "skd_edit.h"

#include <gtest/gtest.h>

namespace tempra::skd {
namespace {

using testing::At;
using testing::Local;

// Two clock times match when hour, minute and second all agree; no other member of ClockTime is
// compared.
bool SameClock(const ClockTime& a, const ClockTime& b) {
    return a.hour == b.hour && a.minute == b.minute && a.second == b.second;
}

// fake_ sets the local time, under US Eastern rules, that the code under test sees. now_ is the
// same instant as a Time and is passed to NewEvent and ApplyEdits explicitly, so the two must be
// moved together, as the Saturday case below does by hand.
class EditTest : public ::testing::Test {
  protected:
    // Wednesday 3 June 2026, noon.
    testing::FakeTime fake_{testing::UsEastern(), Local(2026, 6, 3, 12)};
    const Time now_ = At(2026, 6, 3, 12);

    // The edits of a command line, which must read.
    EventEdits Edits(const std::vector<std::string>& args) {
        // Reads the whole command line into one EventEdits. ReadEditFlag moves i onto a value
        // given as a separate argument, so "--description Backup" takes one pass and ++i lands on
        // the next flag. Any argument that fails to read is reported with its text and the error.
        EventEdits edits;
        for (std::size_t i = 0; i < args.size(); ++i) {
            std::string error;
            EXPECT_EQ(ReadEditFlag(args, i, edits, error), FlagRead::Read) << args[i] << error;
        }
        return edits;
    }
    // A new event made from the flags; invalid Time when refused.
    Time AddedDue(const std::vector<std::string>& args, std::string* error = nullptr) {
        // With no base the event starts from the built-in defaults and is due at now_, as the last
        // test checks.
        Event e = NewEvent(nullptr, now_);
        std::string reason;
        // true applies the edits as skd add does; the set cases below pass false. Either way, the
        // resulting due time is read from e.nextScheduled.
        const bool ok = ApplyEdits(e, Edits(args), true, now_, reason);
        if (error)
            *error = reason;
        // A refused edit yields a default Time, so a caller can compare it against an invalid
        // expected value.
        return ok ? e.nextScheduled : Time();
    }
};

// Without the platform's setting (as here) two-digit years run to fifty years
// after the current one: 1977 to 2076.
TEST_F(EditTest, DatesAreReadStrictlyWithTheTwoDigitYearWindow) {
    // Date takes day, month, year, so "7/4/96" expects Date(4, 7, 1996). A default Date is invalid
    // and marks text that must be refused.
    struct Case {
        const char* text;
        Date expected; // invalid: refused
    };
    // With the window running to 2076, "1/1/76" reads as 2076 and "1/1/77" as 1977, while
    // four-digit years are taken as written. 29 February reads in 2028 but not in 2027. Years of
    // one or three digits, trailing text, a missing year or mixed separators are all refused.
    const Case cases[] = {
        {"7/4/96", Date(4, 7, 1996)},
        {"07-04-1996", Date(4, 7, 1996)},
        {"12/12/26", Date(12, 12, 2026)},
        {"1/1/00", Date(1, 1, 2000)},
        {"1/1/37", Date(1, 1, 2037)},
        {"1/1/38", Date(1, 1, 2038)},
        {"12/25/40", Date(25, 12, 2040)},
        {"12/25/2040", Date(25, 12, 2040)},
        {"1/1/76", Date(1, 1, 2076)},
        {"1/1/77", Date(1, 1, 1977)},
        {"1/1/1938", Date(1, 1, 1938)},
        {"12/31/9999", Date(31, 12, 9999)},
        {"2/29/28", Date(29, 2, 2028)},
        {"2/29/27", Date()},
        {"13/1/96", Date()},
        {"1/5/1", Date()},
        {"7/4/96abc", Date()},
        {"7/4", Date()},
        {"7/4/996", Date()},
        {"7/4-96", Date()},
        {"", Date()},
        {"today", Date()},
    };
    for (const Case& c : cases) {
        Date read;
        std::string error;
        // The returned bool must match whether a date was expected. A refusal must also quote the
        // offending text in its error.
        EXPECT_EQ(ParseDate(c.text, read, error), c.expected.IsValid()) << c.text;
        if (c.expected.IsValid()) {
            EXPECT_EQ(read, c.expected) << c.text;
        } else {
            EXPECT_NE(error.find(c.text), std::string::npos) << c.text << ": " << error;
        }
    }
}

// Without a suffix the hour is read on 24 hours, 0 to 23. With am or pm, 12 am gives 0 and 9 pm
// gives 21, while an hour of 13 or 0 with pm is refused. Minutes need two digits, seconds are
// optional, and the suffix may follow with or without a space in either case.
TEST_F(EditTest, ClockTimesAreReadOnTwentyFourHoursOrWithAmAndPm) {
    struct Case {
        const char* text;
        bool ok;
        ClockTime expected;
    };
    const Case cases[] = {
        {"9:05", true, {9, 5, 0}},
        {"21:05:30", true, {21, 5, 30}},
        {"12:30", true, {12, 30, 0}}, // noon: a 24-hour reading
        {"12:30 am", true, {0, 30, 0}},
        {"12:00 pm", true, {12, 0, 0}},
        {"9:05 PM", true, {21, 5, 0}},
        {"9:05pm", true, {21, 5, 0}},
        {"0:05:09 am", true, {0, 5, 9}}, // as the list prints it
        {"25:00", false, {}},
        {"24:00", false, {}},
        {"9:60", false, {}},
        {"9:00:60", false, {}},
        {"9:5", false, {}},
        {"13:00 pm", false, {}},
        {"0:30 pm", false, {}},
        {"9", false, {}},
        {"9:00:00:00", false, {}},
        {"9:00 xm", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        ClockTime read;
        std::string error;
        EXPECT_EQ(ParseClockTime(c.text, read, error), c.ok) << c.text;
        // The value read is checked only when the text is expected to read.
        if (c.ok) {
            EXPECT_TRUE(SameClock(read, c.expected))
                << c.text << " read " << read.hour << ":" << read.minute << ":" << read.second;
        }
    }
}

// The frequency names match in any case, with a space, hyphen or underscore between words, as
// "Week Days", "WEEK_ENDS" and "Month-Dates" show.
TEST_F(EditTest, NamesAreTheSheetsChoicesInAnyCase) {
    uint32_t code = 99;
    std::string error;
    const std::pair<const char*, uint32_t> frequencies[] = {
        {"one-time", OneTime},      {"Week Days", WeekDays}, {"WEEK_ENDS", WeekEnds},
        {"interval", Interval},     {"Monthly", Monthly},    {"month days", MonthDays},
        {"Month-Dates", MonthDates}};
    for (const auto& [text, expected] : frequencies) {
        EXPECT_TRUE(ParseFrequency(text, code, error)) << text;
        EXPECT_EQ(code, expected) << text;
    }
    // Codes the sheet does not offer have no rule to run by.
    for (const char* text : {"hours", "month", "fortnightly", ""})
        EXPECT_FALSE(ParseFrequency(text, code, error)) << text;

    // Actions, run styles and weekdays are read by name. "fri" gives weekday 5 but the two-letter
    // "fr" is refused.
    EXPECT_TRUE(ParseAction("display-message", code, error) && code == DisplayMessage);
    EXPECT_TRUE(ParseAction("shutdown", code, error) && code == ShutdownSystem);
    EXPECT_FALSE(ParseAction("logoff", code, error));
    EXPECT_TRUE(ParseRunStyle("Minimized", code, error) && code == 2);
    EXPECT_FALSE(ParseRunStyle("hidden", code, error));
    unsigned weekday = 0;
    EXPECT_TRUE(ParseWeekday("fri", weekday, error) && weekday == 5);
    EXPECT_FALSE(ParseWeekday("fr", weekday, error));
}

TEST_F(EditTest, FlagsAreReadOnceWithTheirValues) {
    EventEdits edits;
    std::string error;
    // This line mixes three forms: a value joined by "=", a value as the next argument, and a
    // "--no-" form that sets the word to 0.
    std::vector<std::string> args = {"--time=9:00", "--description", "Backup", "--no-log"};
    for (std::size_t i = 0; i < args.size(); ++i)
        ASSERT_EQ(ReadEditFlag(args, i, edits, error), FlagRead::Read) << error;
    // Text gives a pointer to the stored text, which is checked for null before it is read.
    ASSERT_NE(edits.Text("description"), nullptr);
    EXPECT_EQ(*edits.Text("description"), "Backup");
    EXPECT_EQ(edits.Word("log"), 0u);

    struct Case {
        std::vector<std::string> args;
        FlagRead result;
    };
    // Bad covers a flag and its opposite together, a repeated flag, a missing value, a value out
    // of range or not among the choices, and a switch given "=value". NotAnEditFlag covers an
    // unknown flag and a plain argument such as a file name.
    const Case cases[] = {
        {{"--enable", "--disable"}, FlagRead::Bad},
        {{"--log", "--log"}, FlagRead::Bad},
        {{"--description"}, FlagRead::Bad},
        {{"--description", std::string(41, 'x')}, FlagRead::Bad},
        {{"--keys-delay", "100000"}, FlagRead::Bad},
        {{"--interval", "0"}, FlagRead::Bad},
        {{"--log=yes"}, FlagRead::Bad},
        {{"--if-running", "later"}, FlagRead::Bad},
        {{"--time-limit", "10000"}, FlagRead::Bad},
        {{"--time-limit", "-1"}, FlagRead::Bad},
        {{"--wake=yes"}, FlagRead::Bad},
        {{"--wake", "--no-wake"}, FlagRead::Bad},
        {{"--colour", "red"}, FlagRead::NotAnEditFlag},
        {{"file.skd"}, FlagRead::NotAnEditFlag},
    };
    for (const Case& c : cases) {
        EventEdits x;
        FlagRead last = FlagRead::Read;
        // Reading stops at the first result other than Read, so the result compared is that of the
        // argument that failed, or Read if none did.
        for (std::size_t i = 0; i < c.args.size() && last == FlagRead::Read; ++i)
            last = ReadEditFlag(c.args, i, x, error);
        EXPECT_EQ(last, c.result) << c.args[0];
    }
}

TEST_F(EditTest, JobOptionsAreReadAndStored) {
    Event e = NewEvent(nullptr, now_);
    std::string error;
    // Applied as an add, these edits store the if-running choice, a 90-minute limit and the wake
    // switch.
    ASSERT_TRUE(ApplyEdits(
        e, Edits({"--description", "Backup", "--if-running", "Skip", "--time-limit=90", "--wake"}),
        true, now_, error))
        << error;
    EXPECT_EQ(e.ifRunning, uint32_t(SkipRun));
    EXPECT_EQ(e.timeLimitMinutes, 90u);
    EXPECT_EQ(e.wake, 1u);
    // Applied as a set, "start", a limit of 0 and --no-wake return each option to the value at
    // which UsesJobOptions reports false.
    ASSERT_TRUE(ApplyEdits(e, Edits({"--if-running", "start", "--time-limit", "0", "--no-wake"}),
                           false, now_, error))
        << error;
    EXPECT_FALSE(e.UsesJobOptions());
}

TEST_F(EditTest, ANewEventStartsWhenItsTimeNextComesRound) {
    struct Case {
        std::vector<std::string> args;
        Time expected;
    };
    // At Wednesday noon, 13:00 is still due today while 8:00 has passed and goes to Thursday. An
    // Hourly event keeps only the minute, so 8:15 gives 12:15 today. A weekly Wednesday at 11:00
    // has passed and moves a week on, to 10 June. A given date is kept even when past, and without
    // --time it takes noon.
    const Case cases[] = {
        {{"--time", "13:00"}, At(2026, 6, 3, 13)},
        {{"--time", "8:00"}, At(2026, 6, 4, 8)},
        {{}, At(2026, 6, 3, 12)}, // no time given: now, like a new event in the sheet
        // An Hourly event starts when its minute next comes round.
        {{"--frequency", "hourly", "--time", "8:15"}, At(2026, 6, 3, 12, 15)},
        {{"--frequency", "weekly", "--weekday", "friday", "--time", "16:00"}, At(2026, 6, 5, 16)},
        {{"--frequency", "weekly", "--weekday", "wed", "--time", "11:00"}, At(2026, 6, 10, 11)},
        {{"--frequency", "weekly", "--weekday", "wed", "--time", "13:00"}, At(2026, 6, 3, 13)},
        // June has no 31st.
        {{"--frequency", "monthly", "--monthday", "31", "--time", "8:00"}, At(2026, 7, 31, 8)},
        {{"--date", "6/1/26", "--time", "8:00"}, At(2026, 6, 1, 8)}, // a date is taken as given
        {{"--date", "7/4/30"}, At(2030, 7, 4, 12)},
        {{"--date", "12/25/40", "--time", "8:00"}, At(2040, 12, 25, 8)}, // past the old edge
        {{"--date", "3/1/2045"}, At(2045, 3, 1, 12)},
        {{"--frequency", "monthly", "--date", "1/29/2100"}, At(2100, 1, 29, 12)},
        // A month rule starts on the first day of its rule from the day placed:
        // 9:00 comes round on Thursday the 4th, the second Thursday is the 11th.
        {{"--frequency", "month-days", "--week", "second", "--time", "9:00"}, At(2026, 6, 11, 9)},
        {{"--frequency", "month-days", "--week", "last", "--weekday", "fri", "--time", "16:00"},
         At(2026, 6, 26, 16)},
        {{"--frequency", "month-days", "--week", "first", "--weekday", "wed", "--time", "13:00"},
         At(2026, 6, 3, 13)},
        {{"--frequency", "month-dates", "--dates", "1,15,last", "--time", "9:00"},
         At(2026, 6, 15, 9)},
        {{"--frequency", "month-dates", "--dates", "3", "--time", "13:00"}, At(2026, 6, 3, 13)},
        {{"--frequency", "month-dates", "--dates", "last", "--date", "2/1/27", "--time", "9:00"},
         At(2027, 2, 28, 9)},
    };
    for (const Case& c : cases) {
        // Every case gets a description so that only the flags under test differ between cases. A
        // failure is labelled with the case's last argument.
        std::vector<std::string> args = {"--description", "Job"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(AddedDue(args), c.expected) << (c.args.empty() ? "" : c.args.back());
    }

    // On a Saturday a Week Days event starts on Monday, a Week Ends event today.
    fake_.SetNow(Local(2026, 6, 6, 12));
    // This must name the instant just set on fake_.
    const Time saturday = At(2026, 6, 6, 12);
    // weekEnds is copied before either edit, so both events start alike.
    Event weekDays = NewEvent(nullptr, saturday), weekEnds = weekDays;
    std::string error;
    ASSERT_TRUE(ApplyEdits(
        weekDays, Edits({"--description", "J", "--frequency", "week-days", "--time", "13:00"}),
        true, saturday, error));
    // Saturday the 6th and Sunday the 7th are skipped, giving Monday the 8th. A Week Ends event
    // keeps today, since 13:00 has not yet passed.
    EXPECT_EQ(weekDays.nextScheduled, At(2026, 6, 8, 13));
    ASSERT_TRUE(ApplyEdits(
        weekEnds, Edits({"--description", "J", "--frequency", "week-ends", "--time", "13:00"}),
        true, saturday, error));
    EXPECT_EQ(weekEnds.nextScheduled, At(2026, 6, 6, 13));
}

TEST_F(EditTest, ChangingOnePartOfATimeKeepsTheOther) {
    Event e = NewEvent(nullptr, now_);
    e.description = "Job";
    e.nextScheduled = At(2026, 6, 10, 9, 45);
    // A past until-time is set here so the --until-date edit below is seen to replace it.
    e.scheduleUntil = At(1999, 1, 1, 12);
    std::string error;
    // Only the date changes; 9:45 is kept from the stored due time.
    ASSERT_TRUE(ApplyEdits(e, Edits({"--date", "6/20/26"}), false, now_, error)) << error;
    EXPECT_EQ(e.nextScheduled, At(2026, 6, 20, 9, 45));
    ASSERT_TRUE(ApplyEdits(e, Edits({"--time", "7:00"}), false, now_, error)) << error;
    EXPECT_EQ(e.nextScheduled, At(2026, 6, 20, 7)); // the stored date, even when it is past
    // --until-date stores 12:00 on the given day and clears scheduleIndefinitely. --indefinitely
    // then sets that flag but leaves scheduleUntil as it was.
    ASSERT_TRUE(ApplyEdits(e, Edits({"--until-date", "12/31/26"}), false, now_, error)) << error;
    EXPECT_EQ(e.scheduleUntil, At(2026, 12, 31, 12));
    EXPECT_EQ(e.scheduleIndefinitely, 0u);
    ASSERT_TRUE(ApplyEdits(e, Edits({"--indefinitely"}), false, now_, error)) << error;
    EXPECT_EQ(e.scheduleIndefinitely, 1u);
    EXPECT_EQ(e.scheduleUntil, At(2026, 12, 31, 12));
}

// Set on a Month Days event of before (reserved 0) due on the second
// Tuesday: the choice stays unless given, and the date moves onto the rule.
TEST_F(EditTest, SetKeepsAMonthRulesChoiceAndMovesItsDateOntoIt) {
    // 9 June 2026 is the second Tuesday. The reserved field holds the week choice for Month Days
    // and the date bits for Month Dates.
    Event stored = NewEvent(nullptr, now_);
    stored.description = "Meeting";
    stored.frequency = MonthDays;
    stored.nextScheduled = At(2026, 6, 9, 9);
    const struct {
        std::vector<std::string> args;
        Time next;
        uint32_t reserved;
    } cases[] = {
        {{"--week", "last"}, At(2026, 6, 30, 9), LastWeek},
        {{"--date", "6/3/26"}, At(2026, 6, 10, 9), SecondWeek}, // the second Wednesday
        {{"--time", "7:00"}, At(2026, 6, 9, 7), 0},
        {{"--weekday", "friday"}, At(2026, 6, 12, 9), SecondWeek},
        {{"--frequency", "month-dates", "--dates", "1,15"},
         At(2026, 6, 15, 9),
         DateBit(1) | DateBit(15)},
        {{"--frequency", "daily"}, At(2026, 6, 9, 9), 0},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh copy of stored, so the cases do not affect one another.
        Event e = stored;
        std::string error;
        ASSERT_TRUE(ApplyEdits(e, Edits(c.args), false, now_, error)) << c.args[0] << error;
        EXPECT_EQ(e.nextScheduled, c.next) << c.args[0];
        EXPECT_EQ(e.reserved, c.reserved) << c.args[0];
    }
}

// Items are separated by commas, and spaces around them are ignored. "last" is read in any case,
// and a range runs low to high. DatesValue writes the days in ascending order and joins
// consecutive days into ranges, so "31,30,29" is written back as "29-31". The case "1-5" matching
// 0x1F puts day 1 in the lowest bit.
TEST_F(EditTest, WeeksAndDatesOfTheMonthRead) {
    const struct {
        const char* text;
        bool reads;
        uint32_t dates;
        const char* written;
    } cases[] = {
        {"1,15,last", true, DateBit(1) | DateBit(15) | kLastDayBit, "1,15,last"},
        {" 1 , 2 ", true, DateBit(1) | DateBit(2), "1,2"},
        {"1-5,LAST", true, 0x1Fu | kLastDayBit, "1-5,last"},
        {"31,30,29", true, DateBit(29) | DateBit(30) | DateBit(31), "29-31"},
        {"last", true, kLastDayBit, "last"},
        {"", false, 0, ""},
        {"0", false, 0, ""},
        {"32", false, 0, ""},
        {"5-1", false, 0, ""},
        {"1,,2", false, 0, ""},
        {"first", false, 0, ""},
        {"1-5-7", false, 0, ""},
        {"1.5", false, 0, ""},
    };
    for (const auto& c : cases) {
        uint32_t dates = 0;
        std::string error;
        EXPECT_EQ(ParseDates(c.text, dates, error), c.reads) << c.text;
        if (c.reads) {
            EXPECT_EQ(dates, c.dates) << c.text;
            EXPECT_EQ(DatesValue(dates), c.written) << c.text;
        }
    }
    // Week names read in any case, and "fifth" is refused. WeekValue gives the lower-case name, or
    // null for a code outside the weeks, such as 6.
    uint32_t week = 0;
    std::string error;
    EXPECT_TRUE(ParseWeek("Second", week, error) && week == SecondWeek);
    EXPECT_TRUE(ParseWeek("last", week, error) && week == LastWeek);
    EXPECT_FALSE(ParseWeek("fifth", week, error));
    EXPECT_STREQ(WeekValue(FourthWeek), "fourth");
    EXPECT_EQ(WeekValue(6), nullptr);
}

TEST_F(EditTest, EditsThatMakeNoSoundEventAreRefusedWhole) {
    const std::vector<std::vector<std::string>> cases = {
        {"--weekday", "monday"},        // the event is One Time
        {"--week", "last"},             // not Month Days
        {"--frequency", "month-days"},  // which week?
        {"--frequency", "month-dates"}, // which dates?
        {"--frequency", "month-days", "--week", "first", "--dates", "1"},
        {"--frequency", "daily", "--interval", "5"},  // not an Interval event
        {"--frequency", "weekly", "--monthday", "3"}, // not Monthly
        {"--frequency", "weekly", "--weekday", "mon", "--date", "6/8/26"},
        {"--until-date", "1/1/27", "--indefinitely"},
        {"--description", ""},
        {"--date", "3/8/26", "--time", "2:30"},          // the clock skips 2:30 that day
        {"--date", "12/31/1900"},                        // before the start of Time
        {"--action", "message", "--if-running", "skip"}, // only a program runs on
        {"--action", "message", "--time-limit", "5"},
    };
    // Each case starts from an otherwise valid new event with a description. A refusal must give
    // an error and leave the whole event as it was; nextScheduled is checked explicitly alongside
    // ==.
    for (const auto& args : cases) {
        Event e = NewEvent(nullptr, now_);
        e.description = "Job";
        const Event before = e;
        std::string error;
        EXPECT_FALSE(ApplyEdits(e, Edits(args), true, now_, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
        EXPECT_TRUE(e == before && e.nextScheduled == before.nextScheduled) << args[0];
    }
}

TEST_F(EditTest, ANewEventIsEnabledAndHasNeverRun) {
    // defaults sets values that a new event either copies from its base or resets.
    Event defaults;
    defaults.description = "From the desktop";
    defaults.logToFile = 1;
    defaults.logFileName = "jobs.log";
    defaults.runStyle = 2;
    defaults.lastExecuted = At(2026, 6, 1, 8);
    defaults.nextScheduled = At(2020, 1, 1, 8);
    // Each event is made once with no base and once with defaults as the base.
    for (const Event* base :
         {static_cast<const Event*>(nullptr), static_cast<const Event*>(&defaults)}) {
        const Event e = NewEvent(base, now_);
        // Whatever the base, a new event is enabled, due at now_, and has never run or been
        // scheduled. Only settings such as the log file and run style come from the base.
        EXPECT_EQ(e.enabled, 1u);
        EXPECT_EQ(e.nextScheduled, now_);
        EXPECT_EQ(e.lastExecuted, NeverTime());
        EXPECT_EQ(e.lastScheduled, NeverTime());
        EXPECT_EQ(e.logFileName, base ? "jobs.log" : "tempra.log");
        EXPECT_EQ(e.runStyle, base ? 2u : 5u);
    }
}

} // namespace
} // namespace tempra::skd
