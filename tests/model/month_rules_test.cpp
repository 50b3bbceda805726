// The days of the two month rules and their choice in words.
#include "event.h"
#include "model/fake_time.h"
#include "month_rules.h"

#include <gtest/gtest.h>

namespace tempra {
namespace {

using testing::At;

class MonthRulesTest : public ::testing::Test {
  protected:
    // UTC without daylight saving, so due dates and weekdays are not shifted by a zone.
    testing::FakeTime fake_{testing::NoDaylight(0)};
};

TEST_F(MonthRulesTest, DaysOfTheRules) {
    // A date choice is a set of bits, one per day of the month, and kLastDayBit adds the month's
    // last day whatever its number.
    const uint32_t the31st = DateBit(31);
    const struct {
        uint32_t frequency, choice;
        Date day;
        bool runs;
    } cases[] = {
        {MonthDays, LastWeek, Date(30, 6, 2026), true}, // Tuesday; July's last is the 28th
        {MonthDays, LastWeek, Date(23, 6, 2026), false},
        {MonthDays, LastWeek, Date(28, 7, 2026), true},
        {MonthDays, FourthWeek, Date(28, 7, 2026), true},
        {MonthDays, FourthWeek, Date(30, 6, 2026), false},
        {MonthDays, FirstWeek, Date(7, 6, 2026), true},
        {MonthDays, SecondWeek, Date(8, 6, 2026), true},
        {MonthDays, 0, Date(8, 6, 2026), false},
        {MonthDates, the31st, Date(31, 5, 2026), true},
        {MonthDates, the31st, Date(30, 4, 2026), false},
        {MonthDates, the31st | kLastDayBit, Date(30, 4, 2026), true},
        {MonthDates, kLastDayBit, Date(29, 2, 2028), true},
        {MonthDates, kLastDayBit, Date(28, 2, 2028), false},
        {MonthDates, kLastDayBit, Date(28, 2, 2027), true},
        {MonthDates, DateBit(1) | DateBit(15), Date(15, 6, 2026), true},
        {MonthDates, DateBit(1) | DateBit(15), Date(16, 6, 2026), false},
        {Monthly, DateBit(16), Date(16, 6, 2026), false},
    };
    // 30 June 2026 is the fifth and last Tuesday of June, so it matches LastWeek but not
    // FourthWeek, while 28 July is both the fourth and the last Tuesday of July. A zero choice
    // matches no day, and Monthly is not a month rule, so it matches nothing here. In leap year
    // 2028 the last day of February is the 29th; in 2027 it is the 28th.
    for (const auto& c : cases)
        EXPECT_EQ(IsMonthRuleDay(c.frequency, c.choice, c.day), c.runs)
            << c.frequency << " " << c.choice << " " << c.day.AsString();
}

TEST_F(MonthRulesTest, FirstDayFromADateUpToTheEndOf9999) {
    const struct {
        uint32_t frequency, choice;
        unsigned weekday;
        Date from, first;
    } cases[] = {
        {MonthDays, SecondWeek, 2, Date(9, 6, 2026), Date(9, 6, 2026)},
        {MonthDays, SecondWeek, 2, Date(10, 6, 2026), Date(14, 7, 2026)},
        {MonthDays, LastWeek, 5, Date(1, 12, 2026), Date(25, 12, 2026)},
        {MonthDays, FirstWeek, 1, Date(8, 12, 2026), Date(4, 1, 2027)},
        {MonthDates, DateBit(31), 0, Date(1, 2, 2026), Date(31, 3, 2026)},
        {MonthDates, DateBit(29), 0, Date(1, 2, 2100), Date(29, 3, 2100)},
        {MonthDates, DateBit(31), 0, Date(1, 12, 9999), Date(31, 12, 9999)},
        {MonthDates, DateBit(30), 0, Date(31, 12, 9999), Date()},
        {MonthDays, FirstWeek, 1, Date(28, 12, 9999), Date()},
        {MonthDates, 0, 0, Date(1, 6, 2026), Date()},
        {MonthDays, 6, 1, Date(1, 6, 2026), Date()},
        {MonthDates, DateBit(1), 0, Date(), Date()},
    };
    // FirstMonthRuleDay finds the first matching day on or after from: 9 June 2026 is itself the
    // second Tuesday, so starting from the 10th the next one is 14 July. A month without the
    // chosen date is skipped, such as February for the 31st, or for the 29th in 2100, which is not
    // a leap year. An empty choice, a MonthDays choice of 6, an invalid start, or no match before
    // the end of 9999 each give the default invalid Date.
    for (const auto& c : cases)
        EXPECT_EQ(FirstMonthRuleDay(c.frequency, c.choice, c.weekday, c.from), c.first)
            << c.frequency << " " << c.choice << " from " << c.from.AsString();
}

TEST_F(MonthRulesTest, TheChoiceInWords) {
    uint32_t firstFive = 0;
    for (unsigned day = 1; day <= 5; ++day)
        firstFive |= DateBit(day);
    const struct {
        uint32_t frequency, choice;
        unsigned weekday;
        const char* text;
    } cases[] = {
        {MonthDays, SecondWeek, 2, "Second Tuesday"},
        {MonthDays, LastWeek, 5, "Last Friday"},
        {MonthDays, FirstWeek, 7, "First Sunday"},
        {MonthDates, DateBit(1) | DateBit(15) | kLastDayBit, 0, "1, 15 and the last day"},
        {MonthDates, DateBit(1) | DateBit(15), 0, "1 and 15"},
        {MonthDates, DateBit(15), 0, "15"},
        {MonthDates, kLastDayBit, 0, "the last day"},
        {MonthDates, DateBit(1) | DateBit(2), 0, "1 and 2"},
        {MonthDates, firstFive | DateBit(15) | kLastDayBit, 0, "1 to 5, 15 and the last day"},
        {MonthDates, 0x7FFFFFFFu, 0, "1 to 31"},
        {MonthDates, DateBit(29) | DateBit(30) | DateBit(31), 0, "29 to 31"},
        {MonthDays, 0, 2, ""},
        {Daily, SecondWeek, 2, ""},
    };
    // Dates are listed in order. A run of three or more joins as a to b, while two neighbours stay
    // apart as 1 and 2. The last item is joined with and, and the last-day bit comes last as the
    // last day. A zero choice, or a frequency other than the two month rules, gives empty text.
    for (const auto& c : cases)
        EXPECT_EQ(MonthChoiceText(c.frequency, c.choice, c.weekday), c.text);
}

TEST_F(MonthRulesTest, AnEventsFrequencyInWords) {
    Event e;
    e.frequency = Daily;
    e.reserved = 3;
    // For a frequency other than the month rules only the name is given, whatever reserved holds.
    EXPECT_EQ(FrequencyInWords(e), "Daily");
    e.frequency = MonthDays;
    e.nextScheduled = At(2026, 6, 30, 9, 0); // a Tuesday
    EXPECT_EQ(FrequencyInWords(e), "Month Days: Third Tuesday");
    // With reserved zero the choice comes from nextScheduled: 30 June 2026 is the last Tuesday of
    // June, and for MonthDates the choice is its day of the month, 30.
    e.reserved = 0; // the choice of the due date
    EXPECT_EQ(FrequencyInWords(e), "Month Days: Last Tuesday");
    e.frequency = MonthDates;
    EXPECT_EQ(FrequencyInWords(e), "Month Dates: 30");
    e.reserved = DateBit(1) | DateBit(15) | kLastDayBit;
    EXPECT_EQ(FrequencyInWords(e), "Month Dates: 1, 15 and the last day");
}

} // namespace
} // namespace tempra
