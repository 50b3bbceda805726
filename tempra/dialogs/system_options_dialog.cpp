/*
 * Shows and edits the program's system options in a modal dialog. SetupWindow binds the three edit
 * controls to their dialog items, gives them the DPI-scaled variable font, and fills them and the
 * check boxes from the record before centring the dialog. CmOk copies the controls back into the
 * record and closes with IDOK. The resolution's text as first shown is kept so that OK can tell
 * whether the user changed it. Help, by button or F1, opens the system options help.
 */
#include "system_options_dialog.h"
#include "variable_font.h"

#include "dialog_placement.h"
#include "help_window.h"
#include "resource.h"

namespace tempra {

// clang-format off
WL_BEGIN_TABLE(DlgSystemOptions)
    WL_CM(IDC_HELPBUTTON, HelpBNClicked),
    WL_EV(WM_HELP, EvHelp),
WL_END_TABLE
// clang-format on

DlgSystemOptions::DlgSystemOptions(HWND parent, SystemOptions& options)
    : DlgBase(winlayer::ModuleInstance(), IDD_SYSTEMOPTIONS), parent_(parent), options_(options),
      resolution_(IDC_SO_RESOLUTION, 2, kMinScheduleInterval, kMaxScheduleInterval),
      batchEditor_(IDC_SO_BATCHEDITOR, kProgramNameChars),
      logViewer_(IDC_SO_LOGVIEWER, kProgramNameChars) {}

void DlgSystemOptions::SetupWindow() {
    // The controls are bound to their dialog items before any message is sent to them.
    resolution_.Init(hwnd_);
    batchEditor_.Init(hwnd_);
    logViewer_.Init(hwnd_);
    const WPARAM font = reinterpret_cast<WPARAM>(VariableFontFor(hwnd_));
    for (winlayer::Window* edit :
         std::initializer_list<winlayer::Window*>{&resolution_, &batchEditor_, &logViewer_})
        edit->Send(WM_SETFONT, font, TRUE);

    // The value is written without selection or EN_CHANGE, and the text it produces is kept for
    // CmOk's comparison.
    resolution_.SetValue(options_.nScheduleInterval, false, false);
    shownResolution_ = resolution_.GetText();
    batchEditor_.SetText(options_.sBatchFileEditor);
    logViewer_.SetText(options_.sLogFileViewer);
    ::CheckDlgButton(hwnd_, IDC_SO_FREQUENCY,
                     options_.bDisplayFrequency ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(hwnd_, IDC_SO_NEXTSCHEDULED,
                     options_.bDisplayNextScheduled ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(hwnd_, IDC_SO_AUTOLOAD,
                     options_.bAutoLoadChanges ? BST_CHECKED : BST_UNCHECKED);
    CenterOverParent(hwnd_);
}

void DlgSystemOptions::CmOk() {
    options_.bDisplayFrequency = ::IsDlgButtonChecked(hwnd_, IDC_SO_FREQUENCY) == BST_CHECKED;
    options_.bDisplayNextScheduled =
        ::IsDlgButtonChecked(hwnd_, IDC_SO_NEXTSCHEDULED) == BST_CHECKED;
    options_.bAutoLoadChanges = ::IsDlgButtonChecked(hwnd_, IDC_SO_AUTOLOAD) == BST_CHECKED;
    // Enter in the edit closes without leaving it: the range still holds.
    if (resolution_.GetText() != shownResolution_)
        options_.nScheduleInterval =
            static_cast<uint32_t>(resolution_.Attr().Clamp(resolution_.GetCurrentValue()));
    // Program names are cut to kProgramNameChars characters, the same limit the edits were given.
    options_.sBatchFileEditor = batchEditor_.GetText().substr(0, kProgramNameChars);
    options_.sLogFileViewer = logViewer_.GetText().substr(0, kProgramNameChars);
    CloseDialog(IDOK);
}

void DlgSystemOptions::HelpBNClicked() {
    ShowHelp(hwnd_, HELPCTX_SYSTEM_OPTIONS);
}

LRESULT DlgSystemOptions::EvHelp(WPARAM, LPARAM) {
    // F1 runs the same help as the button, and TRUE reports the message as handled.
    HelpBNClicked();
    return TRUE;
}

} // namespace tempra
