// The Options page: the event's flags and its log file.
#include "event_fields.h"
#include "event_pages.h"
#include "help_window.h"
#include "resource.h"

namespace tempra {

namespace {

// Each check box with the flag it edits.
struct FlagBox {
    // The dialog id of the check box.
    int id;
    // A pointer to a member of Event, so that one loop can both read and write whichever uint32_t
    // flag this box edits.
    uint32_t Event::*flag;
};

// Drives both SetValuesFromEvent and SetEventFromDialog; a new flag box needs only an entry here
// for both directions to work.
const FlagBox kFlagBoxes[] = {
    {IDC_OPT_ENABLED, &Event::enabled},
    {IDC_OPT_AUDIBLE, &Event::audibleAlarm},
    {IDC_OPT_LOGTOFILE, &Event::logToFile},
    {IDC_OPT_PROMPT, &Event::promptBeforeExecution},
    {IDC_OPT_EXECUTEPASTDUE, &Event::executeIfPastDue},
    {IDC_OPT_RESCHEDULEPASTDUE, &Event::rescheduleIfPastDue},
    {IDC_OPT_DELETEAFTER, &Event::deleteAfterExecution},
    {IDC_OPT_DISABLEAFTER, &Event::disableAfterExecution},
    {IDC_OPT_SUSPEND, &Event::suspendSchedule},
};

} // namespace

// clang-format off
WL_BEGIN_TABLE(EventOptionsPage)
    WL_NOTIFY(IDC_OPT_LOGTOFILE, BN_CLICKED, SetActiveEdits),
WL_END_TABLE
// clang-format on

EventOptionsPage::EventOptionsPage(Event& event) : BasePage(IDD_EVENT_OPTIONS, event) {}

// The text limit is set before the name is shown. SetActiveEdits runs last because it reads the
// log check box, which SetValuesFromEvent has just set.
void EventOptionsPage::SetupWindow() {
    BasePage::SetupWindow();
    LimitText(IDC_OPT_LOGFILE, kLogFileNameLimit);
    SetValuesFromEvent();
    SetActiveEdits();
}

// FlagShown turns the stored uint32_t into the check state.
void EventOptionsPage::SetValuesFromEvent() {
    for (const FlagBox& box : kFlagBoxes)
        SetCheck(box.id, FlagShown(event_.*box.flag));
    SetItemText(IDC_OPT_LOGFILE, event_.logFileName);
}

void EventOptionsPage::SetEventFromDialog() {
    for (const FlagBox& box : kFlagBoxes)
        event_.*box.flag = FlagRead(IsChecked(box.id));
    // The name is cut to the same limit that LimitText put on typing, so a name is never stored
    // longer than the edit allows.
    event_.logFileName = ItemTextUpTo(IDC_OPT_LOGFILE, kLogFileNameLimit);
}

// This page has no check that can refuse OK.
bool EventOptionsPage::SaveData() {
    SetEventFromDialog();
    return true;
}

// The file name applies while logging is on.
void EventOptionsPage::SetActiveEdits() {
    // Reads the box, not the event, so a click the user has not saved yet still changes which
    // controls apply.
    const bool logging = IsChecked(IDC_OPT_LOGTOFILE);
    Activate(IDC_OPT_LOGFILE, logging);
    Activate(IDC_OPT_LOGFILELABEL, logging);
}

void EventOptionsPage::CmHelp() {
    ShowHelp(GetParentWindow(), HELPCTX_EVENT_OPTIONS);
}

} // namespace tempra
