// The Action page: run a program, show a message, shut down or reboot.
#include "event_fields.h"
#include "event_pages.h"
#include "help_window.h"
#include "resource.h"

namespace tempra {

// clang-format off
WL_BEGIN_TABLE(EventActionPage)
    WL_NOTIFY(IDC_ACTION_RUN, BN_CLICKED, SetActiveEdits),
    WL_NOTIFY(IDC_ACTION_MESSAGE, BN_CLICKED, SetActiveEdits),
    WL_NOTIFY(IDC_ACTION_SHUTDOWN, BN_CLICKED, SetActiveEdits),
    WL_NOTIFY(IDC_ACTION_REBOOT, BN_CLICKED, SetActiveEdits),
WL_END_TABLE
// clang-format on

EventActionPage::EventActionPage(Event& event) : BasePage(IDD_EVENT_ACTION, event) {}

// Order matters: the checks must be set before SetActiveEdits reads IsChecked.
void EventActionPage::SetupWindow() {
    BasePage::SetupWindow();
    LimitText(IDC_ACTION_TEXT, kMessageTextLimit);
    SetValuesFromEvent();
    SetActiveEdits();
}

// A code the page does not offer checks no button.
void EventActionPage::SetValuesFromEvent() {
    // ActionShown maps the stored code to the four radio checks.
    const ActionChecks checks = ActionShown(event_.action);
    SetCheck(IDC_ACTION_RUN, checks.runProgram);
    SetCheck(IDC_ACTION_MESSAGE, checks.displayMessage);
    SetCheck(IDC_ACTION_SHUTDOWN, checks.shutdownSystem);
    SetCheck(IDC_ACTION_REBOOT, checks.rebootSystem);
    SetItemText(IDC_ACTION_TEXT, event_.messageText);
}

void EventActionPage::SetEventFromDialog() {
    ActionChecks checks;
    checks.runProgram = IsChecked(IDC_ACTION_RUN);
    checks.displayMessage = IsChecked(IDC_ACTION_MESSAGE);
    checks.shutdownSystem = IsChecked(IDC_ACTION_SHUTDOWN);
    checks.rebootSystem = IsChecked(IDC_ACTION_REBOOT);
    // The four checks are turned back into event_.action by ActionRead.
    ActionRead(checks, event_.action);
    // Read even while the text is disabled, so a message typed earlier is kept.
    event_.messageText = ItemTextUpTo(IDC_ACTION_TEXT, kMessageTextLimit);
}

bool EventActionPage::SaveData() {
    // Accepts every state; this page does no validation.
    SetEventFromDialog();
    return true;
}

// The message applies to "Display Message" alone.
void EventActionPage::SetActiveEdits() {
    // Runs on each radio click and once after loading, so the text and its label follow the
    // Display Message check.
    const bool message = IsChecked(IDC_ACTION_MESSAGE);
    Activate(IDC_ACTION_TEXT, message);
    Activate(IDC_ACTION_TEXTLABEL, message);
}

void EventActionPage::CmHelp() {
    // Help is shown for the parent window, not the page.
    ShowHelp(GetParentWindow(), HELPCTX_EVENT_ACTION);
}

} // namespace tempra
