/*
 * Tests the pairs of functions the event dialog uses between an event's stored fields and its
 * controls: a Shown side gives what a control shows for a stored value, and a Read side turns the
 * control back into a value on OK. Most reads keep a code the control does not offer while the
 * user leaves the control alone, and store the entry's code once the user chooses. Number and text
 * reads are held to the control's limits, and a Time is split into a date and a clock reading and
 * joined back.
 */
#include "event_fields.h"
#include "month_rules.h"

#include "model/fake_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tempra {
namespace {

using testing::At;
using testing::FakeTime;
using testing::Local;
using testing::UsEastern;

// Codes 5, 3 and 2 have entries; the other codes tested show Normal, and the one-argument read
// turns Normal into 5.
TEST(EventFields, RunStyleShowsItsEntryAndReadsBackItsCode) {
    const struct {
        uint32_t code;
        const char* shown;
        uint32_t read; // after OK with the shown entry untouched
    } cases[] = {
        {5, "Normal", 5}, {3, "Maximized", 3}, {2, "Minimized", 2},
        {1, "Normal", 5}, {6, "Normal", 5},    {0, "Normal", 5},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(RunStyleShown(c.code), c.shown) << c.code;
        EXPECT_EQ(RunStyleRead(RunStyleShown(c.code)), c.read) << c.code;
    }
    // Compared exactly; a text that is no entry reads as Normal.
    EXPECT_EQ(RunStyleRead("maximized"), 5u);
    EXPECT_EQ(RunStyleRead(""), 5u);
    EXPECT_STREQ(kRunStyleNames[0], "Normal");
    EXPECT_STREQ(kRunStyleNames[2], "Minimized");
}

// On OK a code the list does not offer survives until the user chooses an
// entry; a choice stores the entry's code, "Normal" included.
TEST(EventFields, RunStyleKeepsAStoredCodeUntilTheUserChooses) {
    const struct {
        uint32_t stored;
        const char* selected;
        bool chosen;
        uint32_t read;
    } cases[] = {
        {1, "Normal", false, 1},   {7, "Normal", false, 7},   {0, "Normal", false, 0},
        {1, "Normal", true, 5},    {0, "Minimized", true, 2}, {3, "Maximized", false, 3},
        {5, "Maximized", true, 3}, {2, "Normal", true, 5},
    };
    // Unchosen, the stored code comes back whatever entry is selected; chosen, the entry's code,
    // with Normal as 5.
    for (const auto& c : cases)
        EXPECT_EQ(RunStyleRead(c.selected, c.stored, c.chosen), c.read)
            << c.stored << " " << c.selected << " " << c.chosen;
}

TEST(EventFields, FrequencyIsShownByNameAndUnofferedCodesSurviveOk) {
    const struct {
        uint32_t code;
        int index;
    } cases[] = {
        {OneTime, 0},   {Hourly, 1},  {Daily, 2},     {Weekly, 3},      {WeekDays, 4},
        {WeekEnds, 5},  {Monthly, 6}, {MonthDays, 7}, {MonthDates, 8},  {Yearly, 9},
        {Interval, 10}, {Hours, -1},  {12, -1},       {0xFFFFFFFF, -1},
    };
    // Indices follow kFrequencyNames; Hours, 12 and 0xFFFFFFFF have no entry, show as -1, and an
    // empty read keeps them.
    for (const auto& c : cases) {
        Event e;
        e.frequency = c.code;
        EXPECT_EQ(FrequencyListIndex(e), c.index) << c.code;
        // OK with the list untouched reads the selected text, or "" for none.
        FrequencyRead(e, c.index < 0 ? "" : kFrequencyNames[c.index]);
        EXPECT_EQ(e.frequency, c.code) << c.code;
    }
    Event e;
    FrequencyRead(e, "Week Ends");
    EXPECT_EQ(e.frequency, uint32_t(WeekEnds));
    FrequencyRead(e, "Hours"); // not an entry of the list
    EXPECT_EQ(e.frequency, uint32_t(WeekEnds));
}

// The Schedule page's month rules on an event due Tuesday 9 June 2026, 9:00
// (the second Tuesday, the 9th).
TEST(EventFields, MonthRulesShowTheirChoiceAndOkStoresWhatWasChosen) {
    // Zero offset, no daylight, and a clock at noon on 1 June 2026; the page's choices are given
    // as week, weekday and date bits, so {2, 2, the9th} is the second week, Tuesday and the 9th.
    FakeTime fake(testing::NoDaylight(0), Local(2026, 6, 1, 12));
    const Time due = Time(Date(9, 6, 2026), 9, 0, 0);
    const uint32_t the9th = DateBit(9);
    const struct {
        const char* what;
        uint32_t frequencyBefore, reservedBefore;
        Time dueBefore;
        uint32_t frequency; // as read from the list
        Time typed;         // as read from the date and time edits
        MonthRuleChoices onPage;
        uint32_t reserved;
        Time next;
    } cases[] = {
        {"month days, untouched", MonthDays, 0, due, MonthDays, due, {2, 2, the9th}, 0, due},
        {"month days, a stored choice the date does not fit, untouched",
         MonthDays,
         LastWeek,
         due,
         MonthDays,
         due,
         {5, 2, the9th},
         LastWeek,
         due},
        {"month days, Last chosen",
         MonthDays,
         0,
         due,
         MonthDays,
         due,
         {5, 2, the9th},
         LastWeek,
         Time(Date(30, 6, 2026), 9, 0, 0)},
        {"month days, the date moved to the 2nd",
         MonthDays,
         0,
         due,
         MonthDays,
         Time(Date(2, 6, 2026), 9, 0, 0),
         {2, 2, the9th},
         SecondWeek,
         due},
        {"daily becomes month days",
         Daily,
         7,
         due,
         MonthDays,
         due,
         {2, 2, the9th},
         SecondWeek,
         due},
        {"daily becomes month dates, 1st and 15th",
         Daily,
         7,
         due,
         MonthDates,
         due,
         {2, 2, DateBit(1) | DateBit(15)},
         DateBit(1) | DateBit(15),
         Time(Date(15, 6, 2026), 9, 0, 0)},
        {"month dates, the date moved to the 3rd",
         MonthDates,
         0,
         due,
         MonthDates,
         Time(Date(3, 6, 2026), 9, 0, 0),
         {2, 2, the9th},
         the9th,
         due},
        {"month dates, the time changed",
         MonthDates,
         0,
         due,
         MonthDates,
         Time(Date(9, 6, 2026), 10, 30, 0),
         {2, 2, the9th},
         0,
         Time(Date(9, 6, 2026), 10, 30, 0)},
        {"month dates, no box ticked",
         MonthDates,
         the9th,
         due,
         MonthDates,
         due,
         {2, 2, 0},
         the9th,
         due},
        {"another frequency keeps its word",
         Daily,
         7,
         due,
         Weekly,
         Time(Date(3, 6, 2026), 9, 0, 0),
         {5, 2, 0},
         7,
         Time(Date(3, 6, 2026), 9, 0, 0)},
    };
    // Each case shows the page from the old event, then sets the frequency and time the other
    // controls read, then lets MonthRuleRead weigh them against the old values and the page.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Event e;
        e.frequency = c.frequencyBefore;
        e.reserved = c.reservedBefore;
        e.nextScheduled = c.dueBefore;
        const MonthRuleChoices shown = MonthRuleShown(e);
        e.frequency = c.frequency;
        e.nextScheduled = c.typed;
        // A stored week the date does not fit is kept while the page is untouched; choosing Last
        // moves the event to the last Tuesday, 30 June; a date typed as 2 June comes out as the
        // second week and 9 June; a time change alone leaves reserved at 0; no ticked date box
        // keeps the stored bits; Weekly keeps reserved as it was.
        MonthRuleRead(e, c.frequencyBefore, c.dueBefore, shown, c.onPage);
        EXPECT_EQ(e.reserved, c.reserved);
        EXPECT_EQ(e.nextScheduled, c.next);
    }

    Event e;
    e.nextScheduled = Time(Date(30, 6, 2026), 9, 0, 0);
    e.frequency = Daily;
    MonthRuleChoices shown = MonthRuleShown(e);
    // Shown from a Daily event on Tuesday 30 June, the week, weekday and date come from the date
    // itself: last week, Tuesday, the 30th.
    EXPECT_EQ(shown.week, uint32_t(LastWeek));
    EXPECT_EQ(shown.weekday, 2u);
    EXPECT_EQ(shown.dates, DateBit(30));
    e.frequency = MonthDays;
    e.reserved = ThirdWeek;
    // A month-days event shows its stored week instead, and a month-dates event its stored bits,
    // with the week still taken from the date.
    EXPECT_EQ(MonthRuleShown(e).week, uint32_t(ThirdWeek));
    EXPECT_EQ(MonthRuleShown(e).dates, DateBit(30));
    e.frequency = MonthDates;
    e.reserved = kLastDayBit;
    EXPECT_EQ(MonthRuleShown(e).dates, kLastDayBit);
    EXPECT_EQ(MonthRuleShown(e).week, uint32_t(LastWeek));

    // OnWeekday gives the first day on or after the date with the weekday, 1 Monday to 7 Sunday:
    // from Tuesday 9 June, Monday is the 15th and Sunday the 14th.
    EXPECT_EQ(OnWeekday(Date(9, 6, 2026), 2), Date(9, 6, 2026));
    EXPECT_EQ(OnWeekday(Date(9, 6, 2026), 1), Date(15, 6, 2026));
    EXPECT_EQ(OnWeekday(Date(9, 6, 2026), 7), Date(14, 6, 2026));
}

TEST(EventFields, ActionShowsOnlyItsOwnButtonAndReadsInFixedOrder) {
    // Over codes 0 to 8, only the four offered actions check one button; reading an untouched set
    // gives the code back.
    for (uint32_t action = 0; action < 9; ++action) {
        const ActionChecks shown = ActionShown(action);
        const int checked =
            shown.runProgram + shown.displayMessage + shown.shutdownSystem + shown.rebootSystem;
        const bool offered = action == RunProgram || action == DisplayMessage ||
                             action == RebootSystem || action == ShutdownSystem;
        EXPECT_EQ(checked, offered ? 1 : 0) << action;
        uint32_t read = action;
        ActionRead(shown, read);
        EXPECT_EQ(read, action) << action; // untouched, every code survives
    }
    // Several checked at once (not possible with auto radio buttons, but the
    // order decides): Message, then Run, Reboot, Shutdown.
    const struct {
        ActionChecks checks;
        uint32_t result;
    } cases[] = {
        {{true, true, true, true}, DisplayMessage},
        {{true, false, true, true}, RunProgram},
        {{false, false, true, true}, RebootSystem},
        {{false, false, true, false}, ShutdownSystem},
    };
    for (const auto& c : cases) {
        // LogOff is overwritten by whichever checked button comes first.
        uint32_t action = LogOff;
        ActionRead(c.checks, action);
        EXPECT_EQ(action, c.result);
    }
}

TEST(EventFields, IntervalUnitsAndRescheduleFromKeepUnknownCodesWhenNoneIsChecked) {
    const IntervalUnitChecks hours = IntervalUnitsShown(IntervalHours);
    EXPECT_TRUE(!hours.minutes && hours.hours && !hours.days);
    uint32_t units = 7;
    // Code 7 matches no box, so none is checked and the read keeps 7; with several checked,
    // Minutes wins over Days, and Hours over Days.
    IntervalUnitsRead(IntervalUnitsShown(units), units);
    EXPECT_EQ(units, 7u);
    IntervalUnitsRead({false, true, true}, units); // Hours is tested before Days
    EXPECT_EQ(units, uint32_t(IntervalHours));
    IntervalUnitsRead({true, false, true}, units);
    EXPECT_EQ(units, uint32_t(IntervalMinutes));

    const RescheduleFromChecks scheduled = RescheduleFromShown(ScheduledTime);
    EXPECT_TRUE(!scheduled.completedTime && scheduled.scheduledTime);
    uint32_t from = ScheduledTime;
    RescheduleFromRead({true, false}, from);
    EXPECT_EQ(from, uint32_t(CompletedTime));
    RescheduleFromRead({false, true}, from);
    EXPECT_EQ(from, uint32_t(ScheduledTime));
    from = 9;
    // Code 9 leaves both reschedule boxes clear and survives the read.
    RescheduleFromRead(RescheduleFromShown(from), from);
    EXPECT_EQ(from, 9u);
}

TEST(EventFields, SpinNumbersGoTowardZeroAndStayUsable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double value;
        uint32_t interval, delay;
    } cases[] = {
        {1, 1, 1},  {9999, 9999, 9999},  {12.9, 12, 12},         {0.99, 1, 0}, {0, 1, 0},
        {-5, 1, 0}, {1e12, 9999, 99999}, {99999.5, 9999, 99999}, {nan, 1, 0},
    };
    // Values are cut toward zero and held to 1 to 9999 for the interval and 0 to 99999 for the
    // delay; NaN gives the bottom of each, 1 and 0.
    for (const auto& c : cases) {
        EXPECT_EQ(IntervalCountRead(c.value), c.interval) << c.value;
        EXPECT_EQ(KeysDelayRead(c.value), c.delay) << c.value;
    }
}

TEST(EventFields, TextsAreCutAtTheEditsLimit) {
    // The description is cut to 40 characters; FlagShown is true for 7, while FlagRead writes only
    // 1 or 0.
    EXPECT_EQ(TextRead(std::string(50, 'd'), kDescriptionLimit), std::string(40, 'd'));
    EXPECT_EQ(TextRead("notepad.exe", kCommandLineLimit), "notepad.exe");
    EXPECT_EQ(TextRead("", kKeysToSendLimit), "");
    EXPECT_TRUE(FlagShown(7));
    EXPECT_EQ(FlagRead(true), 1u);
    EXPECT_EQ(FlagRead(false), 0u);
}

TEST(EventFields, PointInTimeSplitsIntoDateAndClockAndJoinsBack) {
    FakeTime time(UsEastern(), Local(2026, 6, 3, 12));
    const Time t = At(2026, 12, 31, 23, 59, 58);
    // Split and join under US Eastern rules give back the same instant.
    const DateAndClock parts = SplitTime(t);
    EXPECT_EQ(parts.date, Date(31, 12, 2026));
    EXPECT_EQ(JoinTime(parts.date, parts.clock), t);

    // A new date keeps the clock time; a clock from another day (the time
    // edit reads onto today) gives only its hour, minute and second.
    EXPECT_EQ(JoinTime(Date(29, 2, 2028), t), At(2028, 2, 29, 23, 59, 58));
    EXPECT_EQ(JoinTime(Date(1, 1, 2027), At(2026, 6, 3, 7, 5, 0)), At(2027, 1, 1, 7, 5, 0));

    // Across a daylight change: the clock reading is kept, not the offset.
    EXPECT_EQ(JoinTime(Date(1, 7, 2026), At(2026, 1, 10, 9, 30, 0)).Hour(), 9u);

    // 2:30 am on the day the clocks spring forward does not exist: it reads
    // as the instant the clock then shows as 3:30, never as the invalid time.
    const Time skipped = JoinTime(Date(8, 3, 2026), At(2026, 6, 3, 2, 30, 0));
    ASSERT_TRUE(skipped.IsValid());
    EXPECT_EQ(skipped.Hour(), 3u);
    EXPECT_EQ(skipped.Minute(), 30u);

    EXPECT_FALSE(JoinTime(Date(), t).IsValid());
    EXPECT_FALSE(JoinTime(Date(1, 1, 2027), Time()).IsValid());
}

} // namespace
} // namespace tempra
