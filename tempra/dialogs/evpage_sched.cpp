// The Schedule page: frequency, next scheduled date and time, and for
// "Interval" the units, the count and where rescheduling counts from.
#include "date_time_fields.h"
#include "event_fields.h"
#include "evpages.h"
#include "helpwin.h"
#include "resource.h"

namespace tempra {

// ---- TimeEdits ----

void TimeEdits::Show(const Time& time) {
    // SplitTime gives the date and clock reading that the two edits display for this instant.
    const DateAndClock parts = SplitTime(time);
    date_.SetDate(parts.date);
    clock_.SetTime(parts.clock);
    // The instant and the formatted texts are stored together, so Unchanged can tell an untouched
    // pair of edits from an edited one by text alone.
    shown_ = time;
    shownDate_ = date_.GetText();
    shownClock_ = clock_.GetText();
}

bool TimeEdits::Unchanged() const {
    return date_.GetText() == shownDate_ && clock_.GetText() == shownClock_;
}

// An untouched pair returns the original instant, which keeps a time the clock reading alone could
// not pin down.
void TimeEdits::Read(Time& time) {
    if (Unchanged()) {
        time = shown_;
        return;
    }
    // An invalid join leaves the caller's time unchanged; OK has already been stopped by IsValid
    // in that case.
    const Time joined = JoinTime(date_.GetDate(), clock_.GetTime());
    if (joined.IsValid())
        time = joined;
}

// The validators run first. A disabled date edit, unchanged texts, or a valid join then pass;
// otherwise the date edit reports the problem and OK is refused.
bool TimeEdits::IsValid() {
    if (!date_.IsValid() || !clock_.IsValid())
        return false;
    if (!::IsWindowEnabled(date_.Handle()) || Unchanged() ||
        JoinTime(date_.GetDate(), clock_.GetTime()).IsValid())
        return true;
    date_.ReportInvalid();
    return false;
}

// Fills both edits only; Read picks the new values up because the texts now differ from those
// shown.
void TimeEdits::SetNow() {
    date_.SetDate(Date::Today());
    clock_.SetTime(Time::Now());
}

// The date edit is switched through its own methods, the clock through its raw handle; both are
// enabled and shown, or disabled and hidden, together.
void TimeEdits::ShowAndEnable(bool on) {
    date_.EnableWindow(on);
    date_.ShowWindow(on ? SW_SHOWNA : SW_HIDE);
    ::EnableWindow(clock_.Handle(), on);
    ::ShowWindow(clock_.Handle(), on ? SW_SHOWNA : SW_HIDE);
}

// ---- EventSchedulePage ----

// clang-format off
WL_BEGIN_TABLE(EventSchedulePage)
    WL_CM(IDC_PAGE_NOW, CmNow),
    WL_NOTIFY(IDC_SCHED_FREQUENCY, CBN_SELCHANGE, SetActiveEdits),
WL_END_TABLE
// clang-format on

EventSchedulePage::EventSchedulePage(Event& event)
    : BasePage(IDD_EVENT_SCHEDULE, event), date_(IDC_SCHED_DATE),
      clock_(IDC_SCHED_TIME, kTimeTextLimit),
      interval_(IDC_SCHED_INTERVAL, kIntervalTextLimit, kIntervalCountMin, kIntervalCountMax) {}

// The edits are bound before the values are shown. The frequency list is filled before
// SetValuesFromEvent selects an entry by index.
void EventSchedulePage::SetupWindow() {
    BasePage::SetupWindow();
    date_.Init(hwnd_);
    clock_.Init(hwnd_);
    interval_.Init(hwnd_);
    HWND list = Item(IDC_SCHED_FREQUENCY);
    for (const char* name : kFrequencyNames)
        ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    SetValuesFromEvent();
    SetActiveEdits();
}

// FrequencyListIndex maps the stored frequency to its position in the list that SetupWindow filled
// from kFrequencyNames.
void EventSchedulePage::SetValuesFromEvent() {
    ::SendDlgItemMessageA(hwnd_, IDC_SCHED_FREQUENCY, CB_SETCURSEL,
                          static_cast<WPARAM>(FrequencyListIndex(event_)), 0);
    when_.Show(event_.nextScheduled);
    const IntervalUnitChecks units = IntervalUnitsShown(event_.intervalUnits);
    SetCheck(IDC_SCHED_MINUTES, units.minutes);
    SetCheck(IDC_SCHED_HOURS, units.hours);
    SetCheck(IDC_SCHED_DAYS, units.days);
    // The stored count goes straight into the spin edit, whose range was set in the constructor.
    interval_.SetValue(event_.intervalCount, false, false);
    const RescheduleFromChecks from = RescheduleFromShown(event_.rescheduleFrom);
    SetCheck(IDC_SCHED_COMPLETED, from.completedTime);
    SetCheck(IDC_SCHED_SCHEDULED, from.scheduledTime);
}

// Every field is written back, the interval ones included, whether or not their controls are
// shown.
void EventSchedulePage::SetEventFromDialog() {
    FrequencyRead(event_, SelectedText(IDC_SCHED_FREQUENCY));
    when_.Read(event_.nextScheduled);
    IntervalUnitsRead(
        {IsChecked(IDC_SCHED_MINUTES), IsChecked(IDC_SCHED_HOURS), IsChecked(IDC_SCHED_DAYS)},
        event_.intervalUnits);
    // IntervalCountRead converts the spin edit's current value into the stored count.
    event_.intervalCount = IntervalCountRead(interval_.GetCurrentValue());
    RescheduleFromRead({IsChecked(IDC_SCHED_COMPLETED), IsChecked(IDC_SCHED_SCHEDULED)},
                       event_.rescheduleFrom);
}

// This version has no page-level check, so SaveData always succeeds.
bool EventSchedulePage::SaveData() {
    SetEventFromDialog();
    return true;
}

// The interval's controls apply to "Interval" alone; the date and time
// always do.
void EventSchedulePage::SetActiveEdits() {
    // Compared against the list text, so it has to match the "Interval" entry of kFrequencyNames.
    const bool interval = SelectedText(IDC_SCHED_FREQUENCY) == "Interval";
    for (int id :
         {IDC_SCHED_TYPEGROUP, IDC_SCHED_MINUTES, IDC_SCHED_HOURS, IDC_SCHED_DAYS,
          IDC_SCHED_INTERVALLABEL, IDC_SCHED_FROMGROUP, IDC_SCHED_COMPLETED, IDC_SCHED_SCHEDULED})
        Activate(id, interval);
    // The spin edit follows the same rule as the other interval controls but is switched through
    // its own methods.
    interval_.EnableWindow(interval);
    interval_.ShowWindow(interval ? SW_SHOWNA : SW_HIDE);
}

void EventSchedulePage::CmHelp() {
    ShowHelp(GetParentWindow(), HELPCTX_EVENT_SCHEDULE);
}

} // namespace tempra
