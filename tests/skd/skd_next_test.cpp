// skd next and the month rules, past 2037 and over years.
#include "skd/skd_run.h"

#include <gtest/gtest.h>

namespace tempra {
namespace {

using testing::At; // the local instant of a date and clock time, as skd reads it
using testing::Bytes;
using testing::StoredEvent;

// next lists each enabled event in file order, under its 1-based number, with up to -n due times
// counted from --at.
TEST_F(SkdTest, NextShowsTheComingDueTimesOfEnabledEvents) {
    const Event backup = Stored("Backup", Daily, At(2030, 6, 16, 8, 0));
    const Event off = Stored("Off", Daily, At(2030, 6, 16, 9, 0), false);
    const Event dentist = Stored("Dentist", OneTime, At(2030, 6, 20, 14, 15));
    const Event old = Stored("Old", Daily, At(2030, 6, 1, 8, 0));
    // Off is stored with enabled set to false; it is not shown, but it still takes position 2, so
    // Dentist is shown as 3.
    const std::string path = Put("next.skd", ScheduleOf({backup, off, dentist, old}));
    // --at reads "6/15/30" with a two-digit year, and the JSON's now field must equal this
    // instant.
    const Time at = At(2030, 6, 15, 12, 0);

    SkdRun run = Skd({"next", path, "-n", "2", "--at", "6/15/30 12:00"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Backup gets two times a day apart; Dentist, a One Time event, gets its single time and a
    // line saying there are no more; Old, due on 1 June, is already past due on 15 June and is
    // shown as never running again.
    EXPECT_EQ(run.out, "1 \"Backup\" Daily\n"
                       "    " +
                           At(2030, 6, 16, 8, 0).AsString(true) +
                           "\n"
                           "    " +
                           At(2030, 6, 17, 8, 0).AsString(true) +
                           "\n"
                           "3 \"Dentist\" One Time\n"
                           "    " +
                           dentist.nextScheduled.AsString(true) +
                           "\n"
                           "    no more: a One Time event runs once\n"
                           "4 \"Old\" Daily\n"
                           "    Never: past due since " +
                           old.nextScheduled.AsString(true) +
                           ", and it neither executes nor reschedules when past due\n");

    // --json may come before the path, and 12:00 pm reads as the same noon as 12:00.
    run = Skd({"next", "--json", path, "--at", "6/15/30 12:00 pm"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // JSON times are whole seconds, and without -n, Backup's list holds just its next due time.
    const std::string s = std::to_string(backup.nextScheduled.Seconds());
    EXPECT_EQ(run.out.rfind("{\"now\": " + std::to_string(at.Seconds()) + ", ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("{\"event\": 1, \"description\": \"Backup\", \"frequency\": \"Daily\", "
                           "\"nextScheduled\": " +
                           s + ", \"pastDue\": \"no\", \"next\": [" + s + "], \"nextText\": [\"" +
                           backup.nextScheduled.AsString(true) + "\"], \"end\": null}"),
              std::string::npos)
        << run.out;
    // An event that will never run gets an empty list and end "pastDue"; Old is the last enabled
    // event, so the array and the object close right after it.
    EXPECT_NE(run.out.find("\"pastDue\": \"never\", \"next\": [], \"nextText\": [], "
                           "\"end\": \"pastDue\"}\n]}\n"),
              std::string::npos)
        << run.out;
    // A disabled event is left out of the JSON as well.
    EXPECT_EQ(run.out.find("\"Off\""), std::string::npos);
}

// An event past the 32-bit edge of 2037: added with a four-digit year,
// written as a wide record in a file of version 104, shown with its date,
// its full seconds in JSON and due times that go on past 2037.
TEST_F(SkdTest, AnEventPast2037IsAddedShownAndRunOn) {
    // far.skd does not exist yet, so add creates it.
    const std::string path = PathOf("far.skd");
    SkdRun run = Skd({"add", path, "--description", "Christmas", "--frequency", "yearly", "--date",
                      "12/25/2040", "--time", "8:00", "--action", "message", "--message",
                      "Merry Christmas"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Time christmas = At(2040, 12, 25, 8, 0);
    const std::string bytes = Contents(path);
    // The four bytes at offset 5 hold the file version and are compared with the Bytes builder's
    // encoding of the same word; more than 13 bytes leaves room for that word.
    ASSERT_GT(bytes.size(), 13u);
    EXPECT_EQ(bytes.substr(5, 4), Bytes().Word(104).s);
    EventList events;
    ASSERT_TRUE(ReadScheduleFile(path, events).Complete());
    ASSERT_EQ(events.size(), 1u);
    // Read back, the due time is the same instant, so the wide record kept all of it.
    EXPECT_EQ(events[0]->nextScheduled, christmas);

    run = Skd({"dump", path});
    EXPECT_NE(run.out.find(christmas.AsString(true)), std::string::npos) << run.out;
    run = Skd({"dump", "--json", path});
    // The JSON shows the full count of seconds, not a 32-bit value.
    EXPECT_NE(run.out.find("\"nextScheduled\": " + std::to_string(christmas.Seconds()) + ","),
              std::string::npos)
        << run.out;

    // From 1 December 2040, the three yearly times are Christmas 2040, 2041 and 2042, all beyond
    // the 32-bit edge.
    run = Skd({"next", path, "-n", "3", "--json", "--at", "12/1/2040 12:00"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string times;
    // The expected list is joined with ", ", the separator the JSON uses.
    for (unsigned year : {2040u, 2041u, 2042u})
        times += (times.empty() ? "" : ", ") + std::to_string(At(year, 12, 25, 8, 0).Seconds());
    EXPECT_NE(run.out.find("\"next\": [" + times + "]"), std::string::npos) << run.out;

    // Moved back before the edge, the file is one of version 103 again.
    ASSERT_EQ(Skd({"set", path, "1", "--date", "12/25/2036"}).exitCode, 0);
    // Once every time falls before the edge again, the file is written as version 103.
    EXPECT_EQ(Contents(path).substr(5, 4), Bytes().Word(103).s);
    // Five times from 2036 cross the edge in 2038 and run on to 2040, even though the file is
    // version 103.
    run = Skd({"next", path, "-n", "5", "--at", "12/1/2036 12:00"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string expected = "1 \"Christmas\" Yearly\n";
    for (unsigned year = 2036; year <= 2040; ++year)
        expected += "    " + At(year, 12, 25, 8, 0).AsString(true) + "\n";
    EXPECT_EQ(run.out, expected);
}

// Hand-made records of the two month rules, with the choice stored and with
// `reserved` 0 as files written before hold it: skd reads, shows, previews
// and upgrades them without changing a byte. June 2030 begins on a Saturday.
TEST_F(SkdTest, RecordsOfTheMonthRulesAreShownPreviewedAndKept) {
    // Builds one record from a frequency, a reserved word and a due instant.
    const auto record = [](const char* name, uint32_t frequency, uint32_t reserved, Time due) {
        return testing::DueEvent(name, frequency, reserved, due.Seconds()).Record().s;
    };
    // Meeting and Rent have reserved 0, so their choice comes from the due date; Report and Pay
    // store theirs. With 1 June a Saturday, the Tuesdays fall on 4, 11, 18 and 25, and the Fridays
    // on 7, 14, 21 and 28, where 28 is the last because 28 + 7 > 30.
    const std::string bytes =
        Bytes().Schedule(103, 4).s +
        record("Meeting", MonthDays, 0, At(2030, 6, 11, 9, 0)) +        // a second Tuesday
        record("Report", MonthDays, LastWeek, At(2030, 6, 28, 16, 0)) + // the last Friday
        record("Rent", MonthDates, 0, At(2030, 6, 30, 8, 0)) +          // the 30th
        record("Pay", MonthDates, DateBit(1) | DateBit(15) | kLastDayBit, At(2030, 6, 15, 8, 0));
    const std::string path = Put("months.skd", bytes);

    SkdRun run = Skd({"dump", path});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // dump adds "(from the due date)" only to a choice worked out from reserved 0.
    for (const char* line : {"  frequency               7 (Month Days)\n"
                             "  choice                  Second Tuesday (from the due date)\n",
                             "  choice                  Last Friday\n",
                             "  choice                  30 (from the due date)\n",
                             "  choice                  1, 15 and the last day\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;

    run = Skd({"dump", "--json", path});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The JSON keeps reserved as it was stored, splits the choice into week and weekday or into
    // dates and lastDay, and says through choiceFromDueDate where the choice came from.
    for (const char* json :
         {"\"reserved\": 0,",
          "\"week\": \"second\", \"weekday\": \"tuesday\", \"choice\": "
          "\"Second Tuesday\", \"choiceFromDueDate\": true}",
          "\"week\": \"last\", \"weekday\": \"friday\", \"choice\": \"Last Friday\", "
          "\"choiceFromDueDate\": false}",
          "\"dates\": [30], \"lastDay\": false, \"choice\": \"30\", \"choiceFromDueDate\": true}",
          "\"dates\": [1, 15], \"lastDay\": true, \"choice\": \"1, 15 and the last day\", "
          "\"choiceFromDueDate\": false}"})
        EXPECT_NE(run.out.find(json), std::string::npos) << json << "\n" << run.out;

    // July 2030 begins on a Monday and August on a Thursday, so the second Tuesdays are 9 July and
    // 13 August, and the last Fridays are 26 July and 30 August.
    run = Skd({"next", path, "-n", "3", "--at", "6/1/30 12:00"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string expected;
    const auto block = [&](const char* head, std::initializer_list<Time> times) {
        expected += head;
        for (const Time& t : times)
            expected += "    " + t.AsString(true) + "\n";
    };
    block("1 \"Meeting\" Month Days: Second Tuesday\n",
          {At(2030, 6, 11, 9, 0), At(2030, 7, 9, 9, 0), At(2030, 8, 13, 9, 0)});
    block("2 \"Report\" Month Days: Last Friday\n",
          {At(2030, 6, 28, 16, 0), At(2030, 7, 26, 16, 0), At(2030, 8, 30, 16, 0)});
    // Rent runs on the 30th of each month shown.
    block("3 \"Rent\" Month Dates: 30\n",
          {At(2030, 6, 30, 8, 0), At(2030, 7, 30, 8, 0), At(2030, 8, 30, 8, 0)});
    // Pay's stored due time is 15 June, so its list starts there, then 30 June, the last day, then
    // 1 July.
    block("4 \"Pay\" Month Dates: 1, 15 and the last day\n",
          {At(2030, 6, 15, 8, 0), At(2030, 6, 30, 8, 0), At(2030, 7, 1, 8, 0)});
    EXPECT_EQ(run.out, expected);

    // check, upgrade and an export-and-apply round trip all leave the hand-made records byte for
    // byte, reserved 0 included.
    EXPECT_EQ(Skd({"check", path}).out, "ok: 4 events\n");
    run = Skd({"upgrade", path});
    EXPECT_EQ(run.out, "up to date: " + path + " (4 events)\n") << run.err;
    EXPECT_EQ(Contents(path), bytes);
    const SkdRun exported = Skd({"export", path});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(Skd({"apply", path, Put("months.txt", exported.out)}).out, "unchanged: 4 events\n");
    EXPECT_EQ(Contents(path), bytes);
}

// Added and changed from the command line, the two rules read back in
// tempra's model with their choice, on the first day of their rule from the
// date given.
TEST_F(SkdTest, MonthRulesAreAddedAndChangedWithTheirChoice) {
    // 4 June 2030 is the first Tuesday of the month, so with --week second the event lands on the
    // second Tuesday, 11 June.
    const std::string path = PathOf("added.skd");
    SkdRun run = Skd({"add", path, "--description", "Meeting", "--frequency", "month-days",
                      "--week", "second", "--date", "6/4/2030", "--time", "9:00"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "added: event 1 \"Meeting\", next due " +
                           At(2030, 6, 11, 9, 0).AsString(true) + "\n");
    // From 2 June, the first day of 1, 15 and the last day is 15 June.
    run = Skd({"add", path, "--description", "Pay", "--frequency", "month-dates", "--dates",
               "1,15,last", "--date", "6/2/2030", "--time", "8:00"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // month-days without --week is a usage error with its own message.
    run = Skd({"add", path, "--description", "Which", "--frequency", "month-days"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "skd: --frequency month-days needs --week first|second|third|fourth|last\n");
    // The event is addressed by its description, and --week last moves it to the last Tuesday of
    // June, the 25th, because 25 + 7 > 30.
    run = Skd({"set", path, "Meeting", "--week", "last"});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    EventList events;
    ASSERT_TRUE(ReadScheduleFile(path, events).Complete());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->frequency, uint32_t(MonthDays));
    // The choice is kept in reserved: LastWeek for the week rule, and date bits with kLastDayBit
    // for the date rule.
    EXPECT_EQ(events[0]->reserved, uint32_t(LastWeek));
    EXPECT_EQ(events[0]->nextScheduled, At(2030, 6, 25, 9, 0));
    EXPECT_EQ(events[1]->frequency, uint32_t(MonthDates));
    EXPECT_EQ(events[1]->reserved, DateBit(1) | DateBit(15) | kLastDayBit);
    EXPECT_EQ(events[1]->nextScheduled, At(2030, 6, 15, 8, 0));
}

// skd next against a model of the two rules of its own: every day from the
// first due date on, in turn, counted by hand (a weekday that steps with the
// days, the lengths of the months), over five years.
TEST_F(SkdTest, NextFollowsTheMonthRulesDayByDayOverYears) {
    // Each rule is stored with its frequency and reserved word and is first due at 9:30 on its
    // January 2030 date.
    struct Rule {
        uint32_t frequency, choice;
        unsigned y, m, d; // the first due date, a day of the rule
    };
    // 1 January is a Tuesday, so the 7th is the first Monday, the 8th the second Tuesday, the 17th
    // the third Thursday and the 25th the fourth Friday; the 27th (a Sunday) and the 31st (a
    // Thursday) fall in the last seven days; with choice 0, the 30th takes week 5.
    const Rule rules[] = {
        {MonthDays, FirstWeek, 2030, 1, 7},
        {MonthDays, SecondWeek, 2030, 1, 8},
        {MonthDays, ThirdWeek, 2030, 1, 17},
        {MonthDays, FourthWeek, 2030, 1, 25},
        {MonthDays, LastWeek, 2030, 1, 27},
        {MonthDays, LastWeek, 2030, 1, 31},
        {MonthDays, 0, 2030, 1, 30},
        {MonthDates, DateBit(31), 2030, 1, 31},
        {MonthDates, DateBit(29) | DateBit(30), 2030, 1, 29},
        {MonthDates, DateBit(1) | DateBit(15) | kLastDayBit, 2030, 1, 1},
        {MonthDates, kLastDayBit, 2030, 1, 31},
        {MonthDates, DateBit(28) | kLastDayBit, 2030, 1, 28},
    };
    // At most three days a month over five years gives 180 times, below -n 200, so each list
    // reaches past 2034 and the extra times are dropped.
    constexpr unsigned kYears = 5;
    std::vector<Event> events;
    for (std::size_t i = 0; i < std::size(rules); ++i) {
        const Rule& r = rules[i];
        Event e = Stored("Rule " + std::to_string(i + 1), r.frequency, At(r.y, r.m, r.d, 9, 30));
        e.reserved = r.choice;
        events.push_back(e);
    }
    const std::string path = Put("rules.skd", ScheduleOf(events));
    const SkdRun run = Skd({"next", path, "-n", "200", "--json", "--at", "1/1/2030 0:00"});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // 1 January 2030 is a Tuesday (weekday 2, Monday being 1).
    const auto leap = [](unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
    const auto daysIn = [&](unsigned y, unsigned m) {
        const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        return days[m - 1] + (m == 2 && leap(y) ? 1 : 0);
    };
    // from moves forward through the output, so each rule reads the next "next" list, which relies
    // on events appearing in file order.
    std::size_t from = 0;
    for (std::size_t i = 0; i < std::size(rules); ++i) {
        const Rule& r = rules[i];
        // After each day the weekday steps as weekday % 7 + 1, so 7 wraps round to 1.
        unsigned weekday = 2; // of 1/1/2030, where the count starts
        unsigned wanted = 0;
        uint32_t week = r.choice;
        bool started = false;
        std::vector<std::string> model;
        for (unsigned y = 2030; y < 2030 + kYears; ++y)
            for (unsigned m = 1; m <= 12; ++m)
                for (unsigned d = 1; d <= daysIn(y, m); ++d, weekday = weekday % 7 + 1) {
                    // Days before the first due date are walked only to keep the weekday right;
                    // nothing is recorded until started is set.
                    if (y == r.y && m == r.m && d == r.d) {
                        started = true;
                        // A Month Days rule keeps the weekday of its first due date.
                        wanted = weekday;
                        if (week == 0) // reserved 0: the week of the first due date
                            week = d > 28 ? 5 : (d - 1) / 7 + 1;
                    }
                    const bool last = d == daysIn(y, m);
                    // For Month Days, the weekday must match and the day must fall in the chosen
                    // block of seven, or, for week 5, within the last seven days of the month; for
                    // Month Dates, bit d-1 of the choice with kLastDayBit masked off must be set,
                    // or the day must be the last one while that bit is set.
                    const bool runs =
                        r.frequency == MonthDays
                            ? weekday == wanted &&
                                  (week == 5 ? d + 7 > daysIn(y, m) : (d - 1) / 7 + 1 == week)
                            : ((r.choice & ~kLastDayBit) >> (d - 1) & 1u) ||
                                  ((r.choice & kLastDayBit) && last);
                    if (started && runs)
                        model.push_back(std::to_string(m) + "/" + std::to_string(d) + "/" +
                                        std::to_string(y) + " 9:30");
                }
        // The times skd gives, as local readings, up to the end of the years.
        from = run.out.find("\"next\": [", from);
        ASSERT_NE(from, std::string::npos) << i;
        const std::size_t end = run.out.find(']', from);
        std::vector<std::string> shown;
        // 9 is the length of `"next": [`, so the substring holds only the comma-separated seconds.
        std::string list = run.out.substr(from + 9, end - from - 9);
        for (std::size_t at = 0; at < list.size();) {
            const std::size_t comma = list.find(',', at);
            // stoll skips the space that follows each comma.
            const Time t = Time::FromSeconds(std::stoll(list.substr(at, comma - at)));
            const Date day(t);
            // Times from 2035 on lie beyond the model and are not compared.
            if (day.Year() < 2030 + kYears)
                shown.push_back(std::to_string(day.Month()) + "/" +
                                std::to_string(day.DayOfMonth()) + "/" +
                                std::to_string(day.Year()) + " " + std::to_string(t.Hour()) + ":" +
                                (t.Minute() < 10 ? "0" : "") + std::to_string(t.Minute()));
            // The last number has no comma after it, and that ends the loop.
            at = comma == std::string::npos ? list.size() : comma + 1;
        }
        from = end;
        EXPECT_EQ(shown, model) << "rule " << i + 1;
        // Rule 8 runs only on the 31st, seven months a year, so its 35 times over five years are
        // the fewest of any rule.
        EXPECT_GE(model.size(), kYears * 7) << "rule " << i + 1; // the 31st: seven a year
    }
}

} // namespace
} // namespace tempra
