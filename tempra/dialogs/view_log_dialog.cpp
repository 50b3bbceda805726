/*
 * Lists the given names in a list box with the variable font and selects the first. On OK or a
 * double-click, the selected name is stored in chosen_ and the dialog closes with IDOK.
 */
#include "view_log_dialog.h"
#include "variable_font.h"

#include "dialog_placement.h"
#include "help_window.h"
#include "resource.h"

namespace tempra {

namespace {
constexpr int kChosenChars = 199;
}

// clang-format off
WL_BEGIN_TABLE(DlgViewLog)
    WL_CM(IDC_HELPBUTTON, HelpBNClicked),
    WL_EV(WM_HELP, EvHelp),
    WL_NOTIFY(IDC_VIEWLOG_LIST, LBN_DBLCLK, EvListDblClk),
WL_END_TABLE
// clang-format on

DlgViewLog::DlgViewLog(HWND parent, const std::vector<std::string>& names)
    : DlgBase(winlayer::ModuleInstance(), IDD_VIEWLOG), parent_(parent), names_(names) {}

void DlgViewLog::SetupWindow() {
    HWND list = Item(IDC_VIEWLOG_LIST);
    ::SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(VariableFontFor(list)), TRUE);
    for (const std::string& name : names_)
        ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    ::SendMessageA(list, LB_SETCURSEL, 0, 0);
    CenterOverParent(hwnd_);
}

void DlgViewLog::CmOk() {
    HWND list = Item(IDC_VIEWLOG_LIST);
    const LRESULT sel = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
    // With no selection, OK does nothing and the dialog stays open.
    if (sel == LB_ERR)
        return;
    const LRESULT n = ::SendMessageA(list, LB_GETTEXTLEN, sel, 0);
    // The buffer holds the reported length plus the terminating zero LB_GETTEXT writes, and is
    // then cut back; a negative length counts as empty.
    std::string text(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
    ::SendMessageA(list, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(n > 0 ? n : 0));
    // The stored choice is at most kChosenChars characters long.
    chosen_ = text.substr(0, kChosenChars);
    CloseDialog(IDOK);
}

void DlgViewLog::EvListDblClk() {
    CmOk();
}

void DlgViewLog::HelpBNClicked() {
    ShowHelp(hwnd_, HELPCTX_SYSTEM_OPTIONS);
}

LRESULT DlgViewLog::EvHelp(WPARAM, LPARAM) {
    HelpBNClicked();
    return TRUE;
}

} // namespace tempra
