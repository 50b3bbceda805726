// The Schedule page: frequency, next scheduled date and time; for "Interval"
// the units, the count and where rescheduling counts from; for "Month Days"
// the week and the weekday; for "Month Dates" the dates and the last day.
#include "date_time_fields.h"
#include "event_fields.h"
#include "event_pages.h"
#include "help_window.h"
#include "month_rules.h"
#include "resource.h"

namespace tempra {

// ---- TimeEdits ----

void TimeEdits::Show(const Time& time) {
    // SplitTime divides the instant into the date and the clock reading that the two edits show.
    const DateAndClock parts = SplitTime(time);
    date_.SetDate(parts.date);
    clock_.SetTime(parts.clock);
    // The instant is kept along with the exact texts the edits display after formatting it.
    // Unchanged compares those texts, so the comparison follows the controls' own formatting.
    shown_ = time;
    shownDate_ = date_.GetText();
    shownClock_ = clock_.GetText();
}

// A text comparison: retyping the very same text still counts as unchanged.
bool TimeEdits::Unchanged() const {
    return date_.GetText() == shownDate_ && clock_.GetText() == shownClock_;
}

// With both texts untouched, the stored instant comes back as it was, so an instant the clock
// cannot name, such as one in the repeated hour, survives an OK.
void TimeEdits::Read(Time& time) {
    if (Unchanged()) {
        time = shown_;
        return;
    }
    // When the date and clock form no valid Time, the caller's time is left as it was; IsValid has
    // already refused OK in that case.
    const Time joined = JoinTime(date_.GetDate(), clock_.GetTime());
    if (joined.IsValid())
        time = joined;
}

// The edits' own validators come first. After that, a disabled date edit (Duration with
// Indefinitely ticked), untouched texts, or a date and clock that join into a valid Time all pass.
bool TimeEdits::IsValid() {
    if (!date_.IsValid() || !clock_.IsValid())
        return false;
    if (!::IsWindowEnabled(date_.Handle()) || Unchanged() ||
        JoinTime(date_.GetDate(), clock_.GetTime()).IsValid())
        return true;
    date_.ReportInvalid();
    return false;
}

// Only the edits change; shown_ stays, so Read joins the new texts unless they match what was
// shown.
void TimeEdits::SetNow() {
    date_.SetDate(Date::Today());
    clock_.SetTime(Time::Now());
}

void TimeEdits::ShowAndEnable(bool on) {
    date_.EnableWindow(on);
    date_.ShowWindow(on ? SW_SHOWNA : SW_HIDE);
    ::EnableWindow(clock_.Handle(), on);
    ::ShowWindow(clock_.Handle(), on ? SW_SHOWNA : SW_HIDE);
}

// ---- EventSchedulePage ----

namespace {

// One check box for each day 1 to 31.
constexpr int kDates = 31;

// Expects the date boxes to have consecutive ids: day 1 gives IDC_SCHED_FIRSTDATE, and day 31
// gives IDC_SCHED_FIRSTDATE + 30.
int DateBox(unsigned day) {
    return IDC_SCHED_FIRSTDATE + static_cast<int>(day) - 1;
}

} // namespace

// clang-format off
WL_BEGIN_TABLE(EventSchedulePage)
    WL_CM(IDC_PAGE_NOW, CmNow),
    WL_NOTIFY(IDC_SCHED_FREQUENCY, CBN_SELCHANGE, SetActiveEdits),
    WL_NOTIFY(IDC_SCHED_WEEKDAY, CBN_SELCHANGE, EvWeekdayChosen),
    WL_NOTIFY(IDC_SCHED_DATE, EN_CHANGE, EvDateChanged),
WL_END_TABLE
// clang-format on

EventSchedulePage::EventSchedulePage(Event& event)
    : BasePage(IDD_EVENT_SCHEDULE, event), date_(IDC_SCHED_DATE),
      clock_(IDC_SCHED_TIME, kTimeTextLimit),
      interval_(IDC_SCHED_INTERVAL, kIntervalTextLimit, kIntervalCountMin, kIntervalCountMax) {}

// The edits are bound to the page window before any value is set. The lists are filled before
// SetValuesFromEvent because CB_SETCURSEL can only select entries that exist.
void EventSchedulePage::SetupWindow() {
    BasePage::SetupWindow();
    date_.Init(hwnd_);
    clock_.Init(hwnd_);
    interval_.Init(hwnd_);
    HWND list = Item(IDC_SCHED_FREQUENCY);
    for (const char* name : kFrequencyNames)
        ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    for (uint32_t week = FirstWeek; week <= LastWeek; ++week)
        ::SendDlgItemMessageA(hwnd_, IDC_SCHED_WEEK, CB_ADDSTRING, 0,
                              reinterpret_cast<LPARAM>(MonthWeekName(week)));
    // Weekday n is entry n - 1, which is the index that SetValuesFromEvent, MonthRuleOnPage and
    // EvDateChanged use.
    for (unsigned weekday = 1; weekday <= 7; ++weekday)
        ::SendDlgItemMessageA(hwnd_, IDC_SCHED_WEEKDAY, CB_ADDSTRING, 0,
                              reinterpret_cast<LPARAM>(Date::DayName(weekday)));
    SetValuesFromEvent();
    SetActiveEdits();
}

void EventSchedulePage::SetValuesFromEvent() {
    ::SendDlgItemMessageA(hwnd_, IDC_SCHED_FREQUENCY, CB_SETCURSEL,
                          static_cast<WPARAM>(FrequencyListIndex(event_)), 0);
    when_.Show(event_.nextScheduled);
    const IntervalUnitChecks units = IntervalUnitsShown(event_.intervalUnits);
    SetCheck(IDC_SCHED_MINUTES, units.minutes);
    SetCheck(IDC_SCHED_HOURS, units.hours);
    SetCheck(IDC_SCHED_DAYS, units.days);
    interval_.SetValue(event_.intervalCount, false, false);
    const RescheduleFromChecks from = RescheduleFromShown(event_.rescheduleFrom);
    SetCheck(IDC_SCHED_COMPLETED, from.completedTime);
    SetCheck(IDC_SCHED_SCHEDULED, from.scheduledTime);

    // Kept so that SetEventFromDialog can give MonthRuleRead both the rule that was shown and the
    // rule now on the page.
    monthShown_ = MonthRuleShown(event_);
    ::SendDlgItemMessageA(hwnd_, IDC_SCHED_WEEK, CB_SETCURSEL, monthShown_.week - 1, 0);
    ::SendDlgItemMessageA(hwnd_, IDC_SCHED_WEEKDAY, CB_SETCURSEL, monthShown_.weekday - 1, 0);
    for (unsigned day = 1; day <= kDates; ++day)
        SetCheck(DateBox(day), (monthShown_.dates & DateBit(day) & ~kLastDayBit) != 0);
    SetCheck(IDC_SCHED_LASTDAY, (monthShown_.dates & kLastDayBit) != 0);
}

// The reverse of SetValuesFromEvent: a list index + 1, or 0 with nothing selected. For example,
// index 2 gives week 3, and index 0 gives weekday 1.
MonthRuleChoices EventSchedulePage::MonthRuleOnPage() const {
    MonthRuleChoices onPage;
    const LRESULT week = ::SendDlgItemMessageA(hwnd_, IDC_SCHED_WEEK, CB_GETCURSEL, 0, 0);
    const LRESULT weekday = ::SendDlgItemMessageA(hwnd_, IDC_SCHED_WEEKDAY, CB_GETCURSEL, 0, 0);
    onPage.week = week == CB_ERR ? 0 : static_cast<uint32_t>(week) + 1;
    onPage.weekday = weekday == CB_ERR ? 0 : static_cast<unsigned>(weekday) + 1;
    for (unsigned day = 1; day <= kDates; ++day)
        if (IsChecked(DateBox(day)))
            onPage.dates |= DateBit(day);
    if (IsChecked(IDC_SCHED_LASTDAY))
        onPage.dates |= kLastDayBit;
    return onPage;
}

// A weekday of 0 (none selected) or a date that does not parse leaves the date as it is.
void EventSchedulePage::EvWeekdayChosen() {
    const unsigned weekday = MonthRuleOnPage().weekday;
    const Date shown = date_.GetDate();
    if (weekday != 0 && shown.IsValid())
        date_.SetDate(OnWeekday(shown, weekday));
}

// Only a text that reads as a whole date moves the weekday list; a half-typed date leaves the list
// alone.
void EventSchedulePage::EvDateChanged() {
    Date typed;
    if (ReadDateField(date_.GetText(), typed))
        ::SendDlgItemMessageA(hwnd_, IDC_SCHED_WEEKDAY, CB_SETCURSEL, typed.WeekDay() - 1, 0);
}

// Only Month Dates is checked. Since dates includes the last-day bit, ticking just Last day also
// passes.
bool EventSchedulePage::MonthDatesChosen() {
    if (SelectedText(IDC_SCHED_FREQUENCY) != "Month Dates" || MonthRuleOnPage().dates != 0)
        return true;
    MessageBox("Choose at least one date, or the last day.", "Tempra", MB_OK | MB_ICONSTOP);
    ::SetFocus(Item(DateBox(1)));
    return false;
}

// The old frequency and due time are captured before FrequencyRead and when_.Read overwrite them,
// so MonthRuleRead can compare before with after; that call has to stay last.
void EventSchedulePage::SetEventFromDialog() {
    const uint32_t frequencyBefore = event_.frequency;
    const Time dueBefore = event_.nextScheduled;
    FrequencyRead(event_, SelectedText(IDC_SCHED_FREQUENCY));
    when_.Read(event_.nextScheduled);
    IntervalUnitsRead(
        {IsChecked(IDC_SCHED_MINUTES), IsChecked(IDC_SCHED_HOURS), IsChecked(IDC_SCHED_DAYS)},
        event_.intervalUnits);
    // Read even while the interval controls are hidden, as the sheet writes hidden contents back
    // too.
    event_.intervalCount = IntervalCountRead(interval_.GetCurrentValue());
    RescheduleFromRead({IsChecked(IDC_SCHED_COMPLETED), IsChecked(IDC_SCHED_SCHEDULED)},
                       event_.rescheduleFrom);
    MonthRuleRead(event_, frequencyBefore, dueBefore, monthShown_, MonthRuleOnPage());
}

bool EventSchedulePage::SaveData() {
    SetEventFromDialog();
    return true;
}

// The interval's controls apply to "Interval" alone, the week and weekday to
// "Month Days", the dates to "Month Dates"; the date and time always do.
void EventSchedulePage::SetActiveEdits() {
    // These literals have to match the entries of kFrequencyNames exactly, or no group of controls
    // applies.
    const std::string frequency = SelectedText(IDC_SCHED_FREQUENCY);
    const bool interval = frequency == "Interval";
    for (int id :
         {IDC_SCHED_TYPEGROUP, IDC_SCHED_MINUTES, IDC_SCHED_HOURS, IDC_SCHED_DAYS,
          IDC_SCHED_INTERVALLABEL, IDC_SCHED_FROMGROUP, IDC_SCHED_COMPLETED, IDC_SCHED_SCHEDULED})
        Activate(id, interval);
    // The spin edit is switched through its own window methods, not through Activate.
    interval_.EnableWindow(interval);
    interval_.ShowWindow(interval ? SW_SHOWNA : SW_HIDE);

    const bool days = frequency == "Month Days";
    for (int id : {IDC_SCHED_DAYSGROUP, IDC_SCHED_WEEKLABEL, IDC_SCHED_WEEK, IDC_SCHED_WEEKDAYLABEL,
                   IDC_SCHED_WEEKDAY})
        Activate(id, days);
    const bool dates = frequency == "Month Dates";
    Activate(IDC_SCHED_DATESGROUP, dates);
    // Each of the 31 date boxes follows Month Dates, located by its id from DateBox.
    for (unsigned day = 1; day <= kDates; ++day)
        Activate(DateBox(day), dates);
    Activate(IDC_SCHED_LASTDAY, dates);
}

void EventSchedulePage::CmHelp() {
    ShowHelp(GetParentWindow(), HELPCTX_EVENT_SCHEDULE);
}

} // namespace tempra
