// The Duration page: scheduled for ever, or until a date and time; and each
// run: a second copy or none while the program still runs, its time limit,
// waking the computer for it.
#include "event_fields.h"
#include "event_pages.h"
#include "help_window.h"
#include "resource.h"

namespace tempra {

// clang-format off
WL_BEGIN_TABLE(EventDurationPage)
    WL_CM(IDC_PAGE_NOW, CmNow),
    WL_NOTIFY(IDC_DUR_INDEFINITELY, BN_CLICKED, SetActiveEdits),
WL_END_TABLE
// clang-format on

EventDurationPage::EventDurationPage(Event& event)
    : BasePage(IDD_EVENT_DURATION, event), date_(IDC_DUR_DATE),
      clock_(IDC_DUR_TIME, kTimeTextLimit),
      timeLimit_(IDC_DUR_TIMELIMIT, kTimeLimitTextLimit, 0, kTimeLimitMax) {}

void EventDurationPage::SetupWindow() {
    BasePage::SetupWindow();
    date_.Init(hwnd_);
    clock_.Init(hwnd_);
    timeLimit_.Init(hwnd_);
    HWND choices = Item(IDC_DUR_IFRUNNING);
    for (const char* name : kIfRunningNames)
        ::SendMessageA(choices, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    SetValuesFromEvent();
    SetActiveEdits();
}

void EventDurationPage::SetValuesFromEvent() {
    SetCheck(IDC_DUR_INDEFINITELY, FlagShown(event_.scheduleIndefinitely));
    until_.Show(event_.scheduleUntil);
    ifRunningShown_ = event_.ifRunning == SkipRun ? 1 : 0;
    ::SendDlgItemMessageA(hwnd_, IDC_DUR_IFRUNNING, CB_SETCURSEL, ifRunningShown_, 0);
    timeLimit_.SetValue(event_.timeLimitMinutes, false, false);
    SetCheck(IDC_DUR_WAKE, FlagShown(event_.wake));
}

void EventDurationPage::SetEventFromDialog() {
    event_.scheduleIndefinitely = FlagRead(IsChecked(IDC_DUR_INDEFINITELY));
    until_.Read(event_.scheduleUntil);
    const auto chosen =
        static_cast<int>(::SendDlgItemMessageA(hwnd_, IDC_DUR_IFRUNNING, CB_GETCURSEL, 0, 0));
    if (chosen != ifRunningShown_ && chosen >= 0)
        event_.ifRunning = chosen == 1 ? SkipRun : StartAnother;
    event_.timeLimitMinutes = TimeLimitRead(timeLimit_.GetCurrentValue());
    event_.wake = FlagRead(IsChecked(IDC_DUR_WAKE));
}

bool EventDurationPage::SaveData() {
    SetEventFromDialog();
    return true;
}

// The end of scheduling applies unless the event runs indefinitely.
void EventDurationPage::SetActiveEdits() {
    const bool until = !IsChecked(IDC_DUR_INDEFINITELY);
    for (int id : {IDC_DUR_GROUP, IDC_DUR_DATELABEL, IDC_DUR_TIMELABEL})
        Activate(id, until);
    until_.ShowAndEnable(until);
}

void EventDurationPage::CmHelp() {
    ShowHelp(GetParentWindow(), HELPCTX_EVENT_DURATION);
}

} // namespace tempra
