/*
 * Converts between an Event's stored fields and the event sheet's controls. Each Shown function
 * gives what a control displays, and each Read function turns the control's state back into the
 * field. A Read function leaves the field unchanged when nothing is chosen, so codes the sheet
 * does not offer survive an OK. The month-rule pair works as a pair: MonthRuleShown records the
 * choices before editing, and MonthRuleRead compares the page against them after the frequency and
 * due time are read.
 */
#include "event_fields.h"

#include "ascii_case.h"
#include "month_rules.h"

#include <cctype>
#include <cmath>

namespace tempra {

const char* const kRunStyleNames[kRunStyleCount] = {"Normal", "Maximized", "Minimized"};

const char* const kFrequencyNames[kFrequencyCount] = {
    "One Time", "Hourly",     "Daily",       "Weekly", "Week Days", "Week Ends",
    "Monthly",  "Month Days", "Month Dates", "Yearly", "Interval"};

namespace {

// Toward zero, then into [minimum, maximum]; not a number gives the minimum.
uint32_t WholeWithin(double value, uint32_t minimum, uint32_t maximum) {
    // Every comparison with NaN is false, so without this test it would fall through to the cast.
    if (std::isnan(value))
        return minimum;
    const double whole = std::trunc(value);
    // The range tests come before the cast, so no negative or oversized double is cast to
    // uint32_t; -3.7 truncates to -3, which is at most 1, so an interval count reads as 1.
    if (whole <= minimum)
        return minimum;
    if (whole >= maximum)
        return maximum;
    return static_cast<uint32_t>(whole);
}

} // namespace

std::string TextRead(std::string_view text, std::size_t limit) {
    return std::string(text.substr(0, limit));
}

const char* RunStyleShown(uint32_t runStyle) {
    switch (runStyle) {
    case kRunMinimized:
        return "Minimized";
    case kRunMaximized:
        return "Maximized";
    default:
        return "Normal";
    }
}

uint32_t RunStyleRead(std::string_view selectedText) {
    if (selectedText == "Normal")
        return kRunNormal;
    if (selectedText == "Maximized")
        return kRunMaximized;
    if (selectedText == "Minimized")
        return kRunMinimized;
    return kRunNormal;
}

uint32_t RunStyleRead(std::string_view selectedText, uint32_t stored, bool chosen) {
    return chosen ? RunStyleRead(selectedText) : stored;
}

int FrequencyListIndex(const Event& event) {
    const std::string name = event.GetFrequencyString();
    // A code without a name would match every entry; it is shown as none.
    if (name.empty())
        return -1;
    // The event's name may be only the start of an entry, and the first such entry wins; a name
    // "Week" would match "Weekly" (index 3) before "Week Days".
    for (int i = 0; i < kFrequencyCount; ++i)
        if (suite::StartsWithIgnoreAsciiCase(kFrequencyNames[i], name))
            return i;
    return -1;
}

void FrequencyRead(Event& event, std::string_view selectedText) {
    event.SetFrequency(std::string(selectedText));
}

MonthRuleChoices MonthRuleShown(const Event& e) {
    // The due date gives the weekday shown and the choice for whichever month rule the event does
    // not use.
    const Date due(e.nextScheduled);
    MonthRuleChoices shown;
    shown.week = e.frequency == MonthDays ? MonthChoice(e) : MonthChoiceOfDate(MonthDays, due);
    // An invalid due date shows Monday (1).
    shown.weekday = due.IsValid() ? due.WeekDay() : 1;
    shown.dates = e.frequency == MonthDates ? MonthChoice(e) : MonthChoiceOfDate(MonthDates, due);
    return shown;
}

void MonthRuleRead(Event& e, uint32_t frequencyBefore, Time dueBefore,
                   const MonthRuleChoices& shown, const MonthRuleChoices& onPage) {
    // Other frequencies leave reserved and the due time untouched.
    if (!IsMonthRule(e.frequency))
        return;
    const bool days = e.frequency == MonthDays;
    const uint32_t choice = days ? onPage.week : onPage.dates;
    // Zero means no week or no dates on the page; nothing is stored and the due time does not
    // move.
    if (choice == 0)
        return;
    // A change of frequency counts as a choice even if the page's choice is the one shown;
    // switching from Weekly to Month Days stores the shown week.
    const bool chosen =
        e.frequency != frequencyBefore || choice != (days ? shown.week : shown.dates);
    // A word without a choice stays so while the due date gives the choice shown.
    if (chosen)
        e.reserved = choice;
    else
        KeepMonthChoice(e, choice);
    // The due time also moves when the user entered a new one, even with the choice unchanged.
    if (chosen || e.nextScheduled != dueBefore)
        MoveToMonthRuleDay(e);
}

Date OnWeekday(const Date& shown, unsigned weekday) {
    // Adding 7 before the modulo keeps the unsigned difference from wrapping; from a Friday (5) to
    // Tuesday (2) gives (2+7-5)%7 = 4 days, and the same weekday gives 0, the shown date itself.
    return shown + static_cast<int>((weekday + 7 - shown.WeekDay()) % 7);
}

ActionChecks ActionShown(uint32_t action) {
    ActionChecks checks;
    checks.runProgram = action == RunProgram;
    checks.displayMessage = action == DisplayMessage;
    checks.shutdownSystem = action == ShutdownSystem;
    checks.rebootSystem = action == RebootSystem;
    return checks;
}

void ActionRead(const ActionChecks& checks, uint32_t& action) {
    // The order of the tests decides which action wins when several buttons are checked.
    if (checks.displayMessage)
        action = DisplayMessage;
    else if (checks.runProgram)
        action = RunProgram;
    else if (checks.rebootSystem)
        action = RebootSystem;
    else if (checks.shutdownSystem)
        action = ShutdownSystem;
}

IntervalUnitChecks IntervalUnitsShown(uint32_t units) {
    IntervalUnitChecks checks;
    checks.minutes = units == IntervalMinutes;
    checks.hours = units == IntervalHours;
    checks.days = units == IntervalDays;
    return checks;
}

void IntervalUnitsRead(const IntervalUnitChecks& checks, uint32_t& units) {
    if (checks.minutes)
        units = IntervalMinutes;
    else if (checks.hours)
        units = IntervalHours;
    else if (checks.days)
        units = IntervalDays;
}

RescheduleFromChecks RescheduleFromShown(uint32_t rescheduleFrom) {
    RescheduleFromChecks checks;
    checks.completedTime = rescheduleFrom == CompletedTime;
    checks.scheduledTime = rescheduleFrom == ScheduledTime;
    return checks;
}

void RescheduleFromRead(const RescheduleFromChecks& checks, uint32_t& rescheduleFrom) {
    if (checks.completedTime)
        rescheduleFrom = CompletedTime;
    else if (checks.scheduledTime)
        rescheduleFrom = ScheduledTime;
}

uint32_t IntervalCountRead(double value) {
    return WholeWithin(value, kIntervalCountMin, kIntervalCountMax);
}

uint32_t KeysDelayRead(double value) {
    return WholeWithin(value, 0, kKeysDelayMax);
}

const char* const kIfRunningNames[2] = {"Start another copy", "Skip this run"};

uint32_t TimeLimitRead(double value) {
    return WholeWithin(value, 0, kTimeLimitMax);
}

DateAndClock SplitTime(Time time) {
    // The clock keeps the whole instant; JoinTime uses only its hour, minute and second.
    return {Date(time), time};
}

Time JoinTime(const Date& date, const Time& clock) {
    if (!date.IsValid() || !clock.IsValid())
        return Time();
    return Time::AtClock(date, clock.Hour(), clock.Minute(), clock.Second());
}

} // namespace tempra
