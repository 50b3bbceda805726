/*
 * Checks the Date type against fixed calendar facts and full sweeps: day numbers and weekdays,
 * Gregorian validity, month names and lookup, the two-digit year window, and the round trip
 * between dates, their printed m/d/y text and the two readers StringToDate and Date::ParseFrom.
 * Dates are built as Date(day, month, year), and weekdays run from 1 for Monday to 7 for Sunday.
 * Tests that depend on the window or on today first install a FakeTime, which fixes the platform's
 * window setting and the local clock while it lives, so results do not depend on the machine's own
 * settings.
 */
#include "date.h"
#include "model/fake_time.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tempra {
namespace {

TEST(DateTest, KnownDayNumbersAndWeekdays) {
    // Day numbers count whole days: 1 January 2000 is 2451545, and 2451545 % 7 + 1 = 6, the
    // Saturday checked below, by the same rule the sweep tests.
    EXPECT_EQ(Date(1, 1, 1901).Julian(), 2415386u);
    EXPECT_EQ(Date(1, 1, 1990).Julian(), 2447893u);
    EXPECT_EQ(Date(1, 1, 2000).Julian(), 2451545u);
    EXPECT_EQ(Date(1, 1, 2000).WeekDay(), 6u); // Saturday
    EXPECT_EQ(Date(12, 12, 2026).WeekDay(), 6u);
    EXPECT_EQ(Date(7, 6, 2026).WeekDay(), 7u); // Sunday
}

// Every day of four centuries converts to consecutive day numbers and back.
TEST(DateTest, CivilDatesRoundTripThroughDayNumbers) {
    // Starts one day before 1 January 1800 so that the first pre-increment below gives that date's
    // number; a skipped or repeated day in the conversion then fails at the first date after it.
    uint32_t expected = Date(31, 12, 1799).Julian();
    for (unsigned year = 1800; year <= 2200; ++year)
        for (unsigned month = 1; month <= 12; ++month)
            for (unsigned day = 1; day <= Date::DaysInMonth(month, year); ++day) {
                const Date d(day, month, year);
                ASSERT_EQ(d.Julian(), ++expected) << day << "/" << month << "/" << year;
                ASSERT_EQ(d.DayOfMonth(), day);
                ASSERT_EQ(d.Month(), month);
                ASSERT_EQ(d.Year(), year);
                // A day number divisible by 7 is therefore a Monday, and each later remainder is
                // the next weekday.
                ASSERT_EQ(d.WeekDay(), d.Julian() % 7 + 1);
            }
}

TEST(DateTest, ValidityOfDayMonthYear) {
    struct Case {
        unsigned day, month, year;
        bool valid;
    } cases[] = {
        {29, 2, 1900, false}, {29, 2, 2000, true},  {29, 2, 1996, true},  {29, 2, 2026, false},
        {31, 4, 2026, false}, {30, 4, 2026, true},  {0, 1, 2026, false},  {1, 0, 2026, false},
        {1, 13, 2026, false}, {31, 12, 2037, true}, {29, 2, 2100, false}, {28, 2, 2100, true},
        {29, 2, 2400, true},  {31, 12, 9999, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Date(c.day, c.month, c.year).IsValid(), c.valid)
            << c.day << "/" << c.month << "/" << c.year;
        // DayWithinMonth takes the month before the day, unlike the constructor, and must agree
        // with IsValid on each case, including the century leap rule: 1900 and 2100 have no 29
        // February, while 2000 and 2400 do.
        EXPECT_EQ(Date::DayWithinMonth(c.month, c.day, c.year), c.valid);
    }
}

// A day number past 32 bits must not wrap round to some other, valid date.
TEST(DateTest, YearsBeyondTheDayNumberRangeAreInvalid) {
    // At about 365.2425 days a year, year 11000000 ends near 4.02 billion days, under 2^32 (about
    // 4.29 billion), while year 12000000 needs about 4.38 billion and cannot be held.
    EXPECT_EQ(Date(31, 12, 11000000).Year(), 11000000u);
    for (unsigned year : {12000000u, 3000000000u})
        EXPECT_FALSE(Date(1, 1, year).IsValid()) << year;
}

// Years 0 to 99 are read as 1900 plus the year when a Date is built, without the two-digit window
// that FullYear uses.
TEST(DateTest, NumericYearsBelowHundredAreTwentiethCentury) {
    EXPECT_EQ(Date(1, 1, 96).Year(), 1996u);
    EXPECT_EQ(Date(1, 1, 1).Year(), 1901u);
    EXPECT_EQ(Date(1, 1, 0).Year(), 1900u);
    EXPECT_FALSE(Date(29, 2, 0).IsValid()); // 1900 has no leap day
}

TEST(DateTest, WeekdayOfOtherDateAndPreviousWeekday) {
    const Date d(3, 6, 2026);          // a Wednesday
    // With month and year given as zero, the expected Monday of 1 June 2026 shows that they are
    // taken from d itself.
    EXPECT_EQ(d.WeekDay(1, 0, 0), 1u); // 1 June 2026, a Monday
    EXPECT_EQ(d.WeekDay(1, 1, 2000), 6u);
    // 31 February is no date, so 0 stands for no weekday.
    EXPECT_EQ(d.WeekDay(31, 2, 0), 0u); // invalid
    EXPECT_EQ(d.Previous(3), d);        // same weekday: the date itself
    EXPECT_EQ(d.Previous(1), Date(1, 6, 2026));
    // Previous(n) goes back to the nearest day on or before d whose weekday is n: from Wednesday 3
    // June, Thursday gives 28 May and Sunday gives 31 May.
    EXPECT_EQ(d.Previous(4), Date(28, 5, 2026));
    EXPECT_EQ(d.Previous(7), Date(31, 5, 2026));
}

TEST(DateTest, NamesAndMonthLookup) {
    EXPECT_STREQ(Date::MonthName(1), "January");
    EXPECT_STREQ(Date::MonthName(12), "December");
    // An index out of range gives a null pointer rather than text, so a caller must check it
    // before printing.
    EXPECT_EQ(Date::MonthName(0), nullptr);
    EXPECT_EQ(Date::MonthName(13), nullptr);
    EXPECT_STREQ(Date::DayName(1), "Monday");
    EXPECT_STREQ(Date::DayName(7), "Sunday");
    EXPECT_EQ(Date::DayName(8), nullptr);

    struct Case {
        const char* text;
        unsigned month;
    } cases[] = {{"JU", 7},   {"MA", 5}, {"", 12},          {"jan", 1},       {"Sept", 9},
                 {"dec", 12}, {"x", 0},  {"Septembers", 0}, {"September", 9}, {"j", 7}};
    // IndexOfMonth takes the text as a case-insensitive prefix of a month name, and JU giving July
    // and MA giving May show that the last matching month wins. The empty text matches every month
    // and so gives December; text longer than any name, or matching none, gives 0.
    for (const Case& c : cases)
        EXPECT_EQ(Date::IndexOfMonth(c.text), c.month) << '"' << c.text << '"';
}

// Two-digit years stand for the hundred years up to the platform's setting;
// without a usable one, up to fifty years after the current year (2026 here).
TEST(DateTest, TwoDigitYearsFollowTheWindow) {
    // The window covers the hundred years that end at its last year: with 2049, 50 reads as 1950
    // and 49 as 2049. Settings 0, 1999 and 10000 are unusable and fall back to 2026 plus 50, that
    // is 2076, and a window ending at 9999 maps 0 to 9900.
    struct Case {
        unsigned setting;
        unsigned last; // the last year of the window in force
        unsigned typed, year;
    } cases[] = {
        {2029, 2029, 29, 2029},  {2029, 2029, 30, 1930},   {2029, 2029, 0, 2000},
        {2049, 2049, 49, 2049},  {2049, 2049, 50, 1950},   {2049, 2049, 37, 2037},
        {2049, 2049, 40, 2040},  {2049, 2049, 99, 1999},   {2099, 2099, 99, 2099},
        {2099, 2099, 0, 2000},   {2099, 2099, 45, 2045},   {0, 2076, 76, 2076},
        {0, 2076, 77, 1977},     {0, 2076, 40, 2040},      {1999, 2076, 40, 2040}, // unusable
        {10000, 2076, 40, 2040},                                                   // unusable
        {9999, 9999, 0, 9900},   {2049, 2049, 1996, 1996}, // four digits stand for themselves
    };
    for (const Case& c : cases) {
        // Each case installs its own window setting and a fixed today, and they go out of force
        // when the iteration ends.
        testing::FakeTime fake(testing::TwoDigitYearsUpTo(c.setting), testing::Local(2026, 6, 3));
        EXPECT_EQ(Date::TwoDigitYearMax(), c.last) << c.setting;
        EXPECT_EQ(Date::FullYear(c.typed), c.year) << c.setting << " " << c.typed;
    }
}

// m/d/yy while the two digits read back as the year, the year in full where
// they would not.
TEST(DateTest, AsStringShowsTheYearSoThatItReadsBack) {
    struct Case {
        unsigned setting;
        Date date;
        const char* text;
    } cases[] = {
        {2049, Date(4, 7, 1996), "7/4/96"},       {2049, Date(5, 1, 2001), "1/5/1"},
        {2049, Date(1, 1, 2000), "1/1/0"},        {2049, Date(25, 12, 2040), "12/25/40"},
        {2049, Date(1, 1, 1940), "1/1/1940"},     {2049, Date(1, 1, 2050), "1/1/2050"},
        {2029, Date(25, 12, 2040), "12/25/2040"}, {2099, Date(1, 3, 2045), "3/1/45"},
        {2099, Date(1, 1, 1999), "1/1/1999"},     {0, Date(1, 1, 1990), "1/1/90"},
        {0, Date(31, 12, 9999), "12/31/9999"},    {0, Date(28, 2, 2100), "2/28/2100"},
    };
    // AsString prints the month and day without leading zeros and the year modulo 100 without
    // padding, so 2001 prints as 1 and 2000 as 0. Under the 2029 window, 2040 falls outside 1930
    // to 2029 and is printed in full.
    for (const Case& c : cases) {
        testing::FakeTime fake(testing::TwoDigitYearsUpTo(c.setting), testing::Local(2026, 6, 3));
        EXPECT_EQ(c.date.AsString(), c.text) << c.setting;
    }
}

TEST(StringToDateTest, ReadsTypedDates) {
    testing::FakeTime fake(testing::TwoDigitYearsUpTo(2049));
    struct Case {
        const char* text;
        bool ok;
        unsigned day, month, year; // the date stored on success or when set invalid
    } cases[] = {
        {"7/4/96", true, 4, 7, 1996},
        {"07-04-1996", true, 4, 7, 1996},
        {"12/25/95", true, 25, 12, 1995},
        {"1/5/96", true, 5, 1, 1996},
        {"1/5/01", true, 5, 1, 2001},
        {"1/5/1", true, 5, 1, 2001}, // as the program prints it
        {"1/1/00", true, 1, 1, 2000},
        {"12/12/26", true, 12, 12, 2026},
        {"12/31/37", true, 31, 12, 2037},
        {"1/1/38", true, 1, 1, 2038},
        {"12/25/40", true, 25, 12, 2040},
        {"1/1/50", true, 1, 1, 1950},
        {"3/1/2045", true, 1, 3, 2045},
        {"12/31/9999", true, 31, 12, 9999},
        {"2/29/2100", false, 0, 0, 0},
        {"2/29/1900", false, 0, 0, 0},
        {"7/4/1996 and more", true, 4, 7, 1996}, // only the first 10 characters count
        {"123/4/1996", true, 4, 12, 1996},       // only two digits of the month count
    };
    for (const Case& c : cases) {
        // The output starts as a valid date unlike every case, so a failed read that wrongly left
        // it alone would show.
        Date d(1, 1, 1990);
        EXPECT_EQ(StringToDate(c.text, d), c.ok) << c.text;
        // On failure the output must become the default Date, not keep its old value.
        EXPECT_EQ(d, c.ok ? Date(c.day, c.month, c.year) : Date()) << c.text;
    }
}

TEST(StringToDateTest, InvalidDateSetsOutputToZeroAndShortTextLeavesIt) {
    Date d(1, 1, 1990);
    // Month 13 fails after a full m/d/y shape has been read, and the output is reset to an invalid
    // date.
    EXPECT_FALSE(StringToDate("13/1/96", d));
    EXPECT_FALSE(d.IsValid());

    d = Date(1, 1, 1990);
    // Text too short to hold a date fails before any date is formed, so the output keeps 1 January
    // 1990.
    EXPECT_FALSE(StringToDate("1/5/", d)); // four characters
    EXPECT_EQ(d, Date(1, 1, 1990));
}

// A date printed by the program reads back as the same date, the shortest
// (1/1/0) included: every day of 1901 to 2200 under every kind of window,
// and every few days to the end of 9999.
TEST(StringToDateTest, PrintedDatesReadBack) {
    auto readsBack = [](const Date& d) {
        const std::string text = d.AsString();
        Date back;
        return StringToDate(text, back) && back == d;
    };
    // The four settings give windows ending in 2029, 2049 and 2099, plus the fallback that ends in
    // 2076.
    for (unsigned setting : {2029u, 2049u, 2099u, 0u}) {
        testing::FakeTime fake(testing::TwoDigitYearsUpTo(setting));
        // Goes day by day from the first representable date, so each shortened two-digit form is
        // checked under each window.
        for (Date d = Date::First(); d <= Date(31, 12, 2200); d += 1)
            ASSERT_TRUE(readsBack(d)) << d.AsString() << " under " << setting;
    }
    testing::FakeTime fake(testing::TwoDigitYearsUpTo(2049));
    // A step of 11 days covers the far range in fewer iterations; the step may miss the final
    // date, so that date is checked on its own below.
    for (Date d = Date::First(); d <= Date::Last(); d += 11)
        ASSERT_TRUE(readsBack(d)) << d.AsString();
    ASSERT_TRUE(readsBack(Date::Last()));
}

TEST(ParseDateTest, FreeFormDates) {
    testing::FakeTime fake(testing::TwoDigitYearsUpTo(2049));
    struct Case {
        const char* text;
        unsigned day, month, year; // 0: parse fails
    } cases[] = {
        {"7/4/96", 4, 7, 1996},
        {"July 4 1996", 4, 7, 1996},
        {"Jul 4, 96", 4, 7, 1996},
        {"4 July 96", 4, 7, 1996},
        {"  12-12-26", 12, 12, 2026},
        {"Dec 31, 37", 31, 12, 2037},
        {"Jan 15, 38", 15, 1, 2038},
        {"1/15/1938", 15, 1, 1938},
        {"March 1 2045", 1, 3, 2045},
        {"4 July 50", 4, 7, 1950},
        {"feb 29 2000", 29, 2, 2000},
        {"7", 0, 0, 0},
        {"", 0, 0, 0},
        {"7/4", 0, 0, 0},
        {"13/1/96", 0, 0, 0},
        {"Foo 4 96", 0, 0, 0},
        {"feb 29 2026", 0, 0, 0},
        {"July", 0, 0, 0},
        {"1/1/99999999", 0, 0, 0}, // no 32-bit day number
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        // ParseFrom reads from a stream and accepts m/d/y numbers, or a month name before or after
        // the day with an optional comma, after leading spaces. On failure it returns an invalid
        // date and sets the stream's fail bit, and the test checks both.
        const Date d = Date::ParseFrom(in);
        if (c.day == 0) {
            EXPECT_FALSE(d.IsValid()) << c.text;
            EXPECT_TRUE(in.fail()) << c.text;
        } else {
            EXPECT_EQ(d, Date(c.day, c.month, c.year)) << c.text;
            EXPECT_FALSE(in.fail()) << c.text;
        }
    }
}

TEST(DateTest, TodayComesFromTheInstalledClock) {
    // With a zone offset of zero and one second before midnight, Today must give the clock's local
    // date, 12 December, and not the next day.
    testing::FakeTime fake(testing::NoDaylight(0), testing::Local(2026, 12, 12, 23, 59, 59));
    EXPECT_EQ(Date::Today(), Date(12, 12, 2026));
}

} // namespace
} // namespace tempra
