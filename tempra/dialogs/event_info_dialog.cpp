/*
 * Fills the read-only event information dialog from an Event held by reference, so the event must
 * outlive the dialog. SetLastMissed and SetLastResult must be called before Execute for their
 * values to appear, because SetupWindow writes every field once and then centres the dialog.
 */
#include "event_info_dialog.h"
#include "variable_font.h"

#include "dialog_placement.h"
#include "help_window.h"
#include "month_rules.h"
#include "resource.h"

namespace tempra {

namespace {

// A time that is still the never time has not happened yet.
std::string TimeOrNone(const Time& t) {
    // The never time is shown as "None" instead of a date.
    return t == NeverTime() ? "None" : t.AsString(true);
}

} // namespace

// clang-format off
WL_BEGIN_TABLE(DlgEventInfo)
    WL_CM(IDC_HELPBUTTON, CmHelp),
    WL_EV(WM_HELP, EvHelp),
WL_END_TABLE
// clang-format on

DlgEventInfo::DlgEventInfo(HWND parent, const Event& event)
    : DlgBase(winlayer::ModuleInstance(), IDD_EVENTINFO), parent_(parent), event_(event) {}

void DlgEventInfo::SetupWindow() {
    static const int kValues[] = {
        IDC_INFO_DESCRIPTION,   IDC_INFO_WORKINGDIR,   IDC_INFO_COMMANDLINE, IDC_INFO_LASTSCHEDULED,
        IDC_INFO_NEXTSCHEDULED, IDC_INFO_LASTEXECUTED, IDC_INFO_FREQUENCY,   IDC_INFO_LASTMISSED,
        IDC_INFO_LASTRESULT};
    // Only the value fields get this font; the labels keep the dialog's font.
    HGDIOBJ font = VariableFontFor(hwnd_);
    for (int id : kValues)
        ::SendMessageA(Item(id), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);

    SetItemText(IDC_INFO_DESCRIPTION, event_.description);
    SetItemText(IDC_INFO_WORKINGDIR, event_.workingDirectory);
    SetItemText(IDC_INFO_COMMANDLINE, event_.commandLine);
    SetItemText(IDC_INFO_FREQUENCY, FrequencyInWords(event_)); // with a month rule's choice
    SetItemText(IDC_INFO_LASTEXECUTED, TimeOrNone(event_.lastExecuted));
    SetItemText(IDC_INFO_LASTSCHEDULED, TimeOrNone(event_.lastScheduled));
    SetItemText(IDC_INFO_NEXTSCHEDULED, event_.nextScheduled.AsString(true));
    // An invalid time here means no run has been missed.
    SetItemText(IDC_INFO_LASTMISSED, lastMissed_.IsValid() ? lastMissed_.AsString(true) : "None");
    SetItemText(IDC_INFO_LASTRESULT, lastResult_);
    // Runs after the texts are set.
    Center();
}

void DlgEventInfo::Center() {
    CenterOverParent(hwnd_);
}

void DlgEventInfo::CmHelp() {
    ShowHelp(hwnd_, HELPCTX_EVENT_INFO);
}

LRESULT DlgEventInfo::EvHelp(WPARAM, LPARAM) {
    CmHelp();
    // TRUE marks WM_HELP as handled.
    return TRUE;
}

} // namespace tempra
