// The Duration page: scheduled for ever, or until a date and time.
#include "event_fields.h"
#include "evpages.h"
#include "helpwin.h"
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
      clock_(IDC_DUR_TIME, kTimeTextLimit) {}

void EventDurationPage::SetupWindow() {
    BasePage::SetupWindow();
    date_.Init(hwnd_);
    clock_.Init(hwnd_);
    SetValuesFromEvent();
    SetActiveEdits();
}

void EventDurationPage::SetValuesFromEvent() {
    SetCheck(IDC_DUR_INDEFINITELY, FlagShown(event_.scheduleIndefinitely));
    until_.Show(event_.scheduleUntil);
}

void EventDurationPage::SetEventFromDialog() {
    event_.scheduleIndefinitely = FlagRead(IsChecked(IDC_DUR_INDEFINITELY));
    until_.Read(event_.scheduleUntil);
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
