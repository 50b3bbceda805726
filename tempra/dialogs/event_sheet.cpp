/*
 * Implements the shared page helpers and the modal run of the event sheet. Each BasePage reads and
 * sets its own controls by id, through the Win32 dialog-item calls, and its message table sends
 * Next, Previous, the Help button and F1 to the page's handlers. DlgEvent's constructor adds six
 * pages to one TPropertyDialog, and every page holds a reference to the same Event, so each of
 * them writes into that one working event. Execute runs the dialog in the application from the
 * context. Every failure, thrown or returned, ends in one "Error" box and a result of 0.
 */
#include "event_sheet.h"

#include "errors.h"
#include "event_fields.h"
#include "event_pages.h"
#include "help_window.h"
#include "resource.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace tempra {

// ---- BasePage ----

// clang-format off
WL_BEGIN_TABLE(BasePage)
    WL_CM(IDC_PAGE_NEXT, CmNext),
    WL_CM(IDC_PAGE_PREVIOUS, CmPrevious),
    WL_CM(IDC_HELPBUTTON, HelpClicked),
    WL_EV(WM_HELP, EvHelp),
WL_END_TABLE
// clang-format on

BasePage::BasePage(UINT templateId, Event& event)
    : TPropertyPage(winlayer::ModuleInstance(), templateId), event_(event) {}

void BasePage::CmHelp() {
    ShowHelp(GetParentWindow(), HELPCTX_CONTENTS);
}

// BST_CHECKED or BST_UNCHECKED only; the page never sets the third, indeterminate state through
// this helper.
void BasePage::SetCheck(int id, bool checked) const {
    ::CheckDlgButton(hwnd_, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

// Only BST_CHECKED counts as true, so an indeterminate box reads as false.
bool BasePage::IsChecked(int id) const {
    return ::IsDlgButtonChecked(hwnd_, id) == BST_CHECKED;
}

// SW_SHOWNA shows the control without activating it, so showing a control does not take focus away
// from the control the user is working in.
void BasePage::Activate(int id, bool on) const {
    HWND control = Item(id);
    ::EnableWindow(control, on);
    ::ShowWindow(control, on ? SW_SHOWNA : SW_HIDE);
}

// EM_LIMITTEXT caps what the user can type; ItemTextUpTo applies the same kind of cap to text that
// is read back.
void BasePage::LimitText(int id, size_t limit) const {
    ::SendDlgItemMessageA(hwnd_, id, EM_LIMITTEXT, limit, 0);
}

std::string BasePage::ItemTextUpTo(int id, size_t limit) const {
    return TextRead(GetItemText(id), limit);
}

// The buffer holds length + 1 characters so CB_GETLBTEXT has room for its terminator; the resize
// then trims it. For example, "Interval" has a length of 8, so the buffer is 9 characters and the
// result is 8. No selection, or a failed length query, gives "".
std::string BasePage::SelectedText(int id) const {
    const LRESULT index = ::SendDlgItemMessageA(hwnd_, id, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR)
        return std::string();
    const LRESULT length = ::SendDlgItemMessageA(hwnd_, id, CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR)
        return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    ::SendDlgItemMessageA(hwnd_, id, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(length));
    return text;
}

// F1 anywhere on the page.
LRESULT BasePage::EvHelp(WPARAM, LPARAM) {
    // Returning TRUE marks WM_HELP as handled; the topic comes from the virtual CmHelp, so each
    // page opens its own topic.
    CmHelp();
    return TRUE;
}

// SaveData's result is dropped here, so a page that returned false would still count as visited in
// the Test walk.
void SetEventFromDlg(TPropertyPage& page, void*) {
    page.SaveData();
}

// ---- DlgEvent ----

DlgEvent::DlgEvent(HWND parent, Event& event, bool validateDescription, EventSheetContext context)
    : parent_(parent), context_(std::move(context)),
      dialog_(std::make_unique<TPropertyDialog>(parent, IDD_EVENT_FRAME, kTabStyle)) {
    // The pages are added in tab order, and each one gets the same Event reference. Only the
    // Description page also receives the context, which holds the test launch and the editor.
    dialog_->Add("&Description",
                 std::make_unique<EventDescriptionPage>(event, validateDescription, context_));
    dialog_->Add("&Schedule", std::make_unique<EventSchedulePage>(event));
    dialog_->Add("&Action", std::make_unique<EventActionPage>(event));
    dialog_->Add("&Options", std::make_unique<EventOptionsPage>(event));
    dialog_->Add("&Keys", std::make_unique<EventKeysPage>(event));
    dialog_->Add("D&uration", std::make_unique<EventDurationPage>(event));
}

DlgEvent::~DlgEvent() = default;

// A dialog result of 0 is taken to mean that the window was not created. A missing application is
// thrown as a logic_error so that it lands in the same catch as framework errors, and every
// failure path reaches the one message box and returns 0.
INT_PTR DlgEvent::Execute() {
    std::string cause;
    try {
        if (!context_.app)
            throw std::logic_error("The event sheet has no application to run in.");
        const INT_PTR result = dialog_->Execute(*context_.app);
        if (result != 0)
            return result;
        cause = "The window of the event sheet could not be created.";
    } catch (...) {
        cause = winlayer::ErrorText(std::current_exception());
    }
    const std::string text = "A framework exception occurred:\n" + cause;
    ::MessageBoxA(parent_, text.c_str(), "Error", MB_OK | MB_ICONSTOP);
    return 0;
}

} // namespace tempra
