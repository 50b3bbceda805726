// The Description page: description, command line, working directory and
// run style; its Test button launches the event as it stands on screen.
#include "event_fields.h"
#include "event_pages.h"
#include "help_window.h"
#include "resource.h"
#include "scoped_flag.h"

namespace tempra {

// clang-format off
WL_BEGIN_TABLE(EventDescriptionPage)
    WL_CM(IDC_PAGE_TEST, CmTest),
    WL_NOTIFY(IDC_DESC_RUNSTYLE, CBN_SELCHANGE, EvRunStyleChosen),
WL_END_TABLE
// clang-format on

EventDescriptionPage::EventDescriptionPage(Event& event, bool validateDescription,
                                           const EventSheetContext& context)
    : BasePage(IDD_EVENT_DESCRIPTION, event), validateDescription_(validateDescription),
      testLaunch_(context.testLaunch),
      commandLine_(IDC_DESC_COMMANDLINE, kCommandLineLimit, context.editor),
      workingDirectory_(IDC_DESC_WORKINGDIR, kWorkingDirectoryLimit) {}

void EventDescriptionPage::SetupWindow() {
    BasePage::SetupWindow();
    commandLine_.Init(hwnd_);
    workingDirectory_.Init(hwnd_);
    LimitText(IDC_DESC_DESCRIPTION, kDescriptionLimit);
    HWND list = Item(IDC_DESC_RUNSTYLE);
    for (const char* name : kRunStyleNames)
        ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    SetValuesFromEvent();
}

void EventDescriptionPage::SetValuesFromEvent() {
    SetItemText(IDC_DESC_DESCRIPTION, event_.description);
    commandLine_.SetText(event_.commandLine);
    workingDirectory_.SetText(event_.workingDirectory);
    ::SendDlgItemMessageA(hwnd_, IDC_DESC_RUNSTYLE, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>(RunStyleShown(event_.runStyle)));
    runStyleChosen_ = false;
}

void EventDescriptionPage::SetEventFromDialog() {
    event_.description = ItemTextUpTo(IDC_DESC_DESCRIPTION, kDescriptionLimit);
    event_.commandLine = ItemTextUpTo(IDC_DESC_COMMANDLINE, kCommandLineLimit);
    event_.workingDirectory = ItemTextUpTo(IDC_DESC_WORKINGDIR, kWorkingDirectoryLimit);
    event_.runStyle =
        RunStyleRead(SelectedText(IDC_DESC_RUNSTYLE), event_.runStyle, runStyleChosen_);
}

bool EventDescriptionPage::SaveData() {
    SetEventFromDialog();
    if (validateDescription_ && event_.description.empty()) {
        MessageBox("Invalid description.", "Tempra", MB_OK | MB_ICONSTOP);
        return false;
    }
    return true;
}

// Every page writes into the working event, then the event runs as the
// scheduler would run it. The sheet stays open.
//
// A launch that types keys waits in a loop that serves this sheet: the pages
// may write into the working event meanwhile (OK) or ask for another test.
// So a copy runs, the same in every field a launch reads, and Test does
// nothing until the launch it started has ended.
void EventDescriptionPage::CmTest() {
    if (testing_)
        return;
    SetEventFromDialog();
    if (Dialog())
        Dialog()->ForEachPage(&SetEventFromDlg, nullptr);
    if (!testLaunch_)
        return;
    const suite::ScopedFlag testing(testing_);
    Event tested(event_);
    testLaunch_(tested);
}

void EventDescriptionPage::CmHelp() {
    ShowHelp(GetParentWindow(), HELPCTX_EVENT_DESCRIPTION);
}

} // namespace tempra
