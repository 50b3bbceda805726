#include "property_sheet.h"
#include "variable_font.h"

#include "errors.h"
#include "property_sheet_keys.h"
#include "scoped_flag.h"

#include <stdexcept>
#include <vector>

namespace tempra {

namespace {

constexpr int kMargin = 8; // between the dialog's edge and the tab strip

// While a property dialog runs: the windows up its parent chain that are not
// child windows are disabled; afterwards they are enabled again and the
// dialog destroyed.
class ModalRun {
  public:
    ModalRun(TPropertyDialog& dialog, HWND parent, std::vector<HWND>& disabled)
        : dialog_(dialog), disabled_(disabled) {
        for (HWND w = parent; w; w = ::GetParent(w))
            if (!(::GetWindowLongA(w, GWL_STYLE) & WS_CHILD) && ::IsWindowEnabled(w)) {
                ::EnableWindow(w, FALSE);
                disabled_.push_back(w);
            }
    }
    ~ModalRun() {
        EnableAgain(disabled_);
        if (dialog_.IsBound())
            ::DestroyWindow(dialog_.Handle());
    }
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;

    static void EnableAgain(std::vector<HWND>& disabled) {
        for (HWND w : disabled)
            ::EnableWindow(w, TRUE);
        disabled.clear();
    }

  private:
    TPropertyDialog& dialog_;
    std::vector<HWND>& disabled_;
};

} // namespace

// ---- pages ----

void TPropertyPage::SelectTab(int index) {
    if (dialog_)
        dialog_->SelectTab(index < 0 ? index_ : index);
}

void TPropertyPage::SelectNext() {
    if (dialog_)
        dialog_->SelectNext();
}

void TPropertyPage::SelectPrevious() {
    if (dialog_)
        dialog_->SelectPrevious();
}

void TPropertyPage::EnableTab(int index, bool enable) {
    if (dialog_)
        dialog_->EnableTab(index < 0 ? index_ : index, enable);
}

bool TPropertyPage::IsTabEnabled(int index) const {
    return dialog_ && dialog_->IsTabEnabled(index < 0 ? index_ : index);
}

int TPropertyPage::MessageBox(const std::string& text, const std::string& caption, UINT type) {
    return ::MessageBoxA(GetParentWindow(), text.c_str(), caption.c_str(), type);
}

HWND TPropertyPage::GetParentWindow() const {
    return dialog_ ? dialog_->Handle() : nullptr;
}

void TPropertyPage::CmOk() {
    if (dialog_)
        dialog_->CmOk();
}

void TPropertyPage::CmCancel() {
    if (dialog_)
        dialog_->CmCancel();
}

namespace {

BOOL CALLBACK SetSmallFont(HWND child, LPARAM) {
    char cls[16] = "";
    ::GetClassNameA(child, cls, sizeof cls);
    const bool literalStatic =
        lstrcmpiA(cls, "Static") == 0 && (::GetWindowLongA(child, GWL_STYLE) & SS_NOPREFIX);
    if (!literalStatic)
        ::SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(VariableFontFor(child)), TRUE);
    return TRUE;
}

} // namespace

void UseSmallFont(HWND window) {
    ::EnumChildWindows(window, &SetSmallFont, 0);
}

// ---- the dialog ----

// clang-format off
WL_BEGIN_TABLE(TPropertyDialog)
    WL_EV(WM_SYSCOLORCHANGE, EvSysColorChange),
    WL_EV(WM_SIZE, EvSize),
WL_END_TABLE
// clang-format on

TPropertyDialog::TPropertyDialog(HWND parent, UINT templateId, int tabStyle, HINSTANCE module)
    : DlgBase(module, templateId), parent_(parent),
      tab_(std::make_unique<TPropertyTab>(*this, tabStyle)) {}

TPropertyDialog::~TPropertyDialog() {
    // Taken down while every member is still there.
    UnregisterPropertyTab(tab_.get());
    Destroy();
}

void TPropertyDialog::Add(const std::string& caption, std::unique_ptr<TPropertyPage> page,
                          bool enabled) {
    if (!page)
        throw std::invalid_argument("A property dialog's page is missing.");
    page->dialog_ = this;
    page->index_ = tab_->Count();
    tab_->Add(caption, std::move(page), enabled);
}

void TPropertyDialog::SetupWindow() {
    DlgBase::SetupWindow();
    if (tab_->Count() == 0)
        return; // nothing to show: no strip at all
    RegisterPropertyTab(tab_.get());
    AdjustMargin();
    tab_->Open();
    ::SetFocus(tab_->Handle());
    Center();
}

void TPropertyDialog::AdjustMargin() {
    RECT area;
    ::GetClientRect(hwnd_, &area);
    ::InflateRect(&area, -kMargin, -kMargin);
    if (!tab_->IsBound())
        tab_->Create(hwnd_, area);
    else
        ::MoveWindow(tab_->Handle(), area.left, area.top, area.right - area.left,
                     area.bottom - area.top, TRUE);
}

LRESULT TPropertyDialog::EvSize(WPARAM, LPARAM) {
    if (tab_->IsBound())
        AdjustMargin();
    return 0;
}

void TPropertyDialog::CleanupWindow() {
    UnregisterPropertyTab(tab_.get());
}

INT_PTR TPropertyDialog::Execute(winlayer::Application& app) {
    done_ = false;
    result_ = IDCANCEL; // also when the loop ends for WM_QUIT
    const suite::ScopedFlag modal(runsModally_); // also down when an error leaves
    HWND hwnd = CreateModeless(parent_);
    if (!hwnd) {
        winlayer::RethrowPendingError();
        return 0;
    }
    {
        ModalRun run(*this, parent_, disabledOwners_);
        winlayer::RethrowPendingError(); // an error while the windows were set up
        ::ShowWindow(hwnd, SW_SHOW);
        if (tab_->IsBound())
            ::SetFocus(tab_->Handle());
        app.ModalLoop(done_);
    }
    done_ = false;
    return result_;
}

void TPropertyDialog::CloseAction(INT_PTR result) {
    if (runsModally_) {
        // As the system's own modal dialogs end: the owner is enabled before
        // the dialog goes out of sight, so that activation returns to it.
        result_ = result;
        done_ = true;
        ModalRun::EnableAgain(disabledOwners_);
        ::ShowWindow(hwnd_, SW_HIDE);
    } else {
        CloseDialog(result);
    }
}

void TPropertyDialog::CmOk() {
    if (done_)
        return; // ended already; the window goes when the loop returns
    for (int i = 0; i < tab_->Count(); ++i)
        if (!tab_->Entry(i).page->MayClose()) {
            SelectTab(i);
            return;
        }
    for (int i = 0; i < tab_->Count(); ++i) {
        TPropertyPage& page = *tab_->Entry(i).page;
        if (page.IsBound() && !page.SaveData())
            return;
    }
    if (CanClose())
        CloseAction(IDOK);
}

bool TPropertyDialog::CanClose() {
    for (int i = 0; i < tab_->Count(); ++i) {
        TPropertyPage& page = *tab_->Entry(i).page;
        if (page.IsBound() && !page.CanClose()) {
            // The page said what is wrong and put the focus on it; selecting
            // its tab moves the focus to the strip, so it goes back.
            HWND wrong = ::GetFocus();
            SelectTab(i);
            if (wrong && ::IsChild(page.Handle(), wrong))
                ::SetFocus(wrong);
            return false;
        }
    }
    return true;
}

void TPropertyDialog::CmCancel() {
    if (!done_)
        CloseAction(IDCANCEL);
}

void TPropertyDialog::SelectTab(int index) {
    tab_->SelectTab(index);
}

void TPropertyDialog::SelectNext() {
    tab_->SelectNext();
}

void TPropertyDialog::SelectPrevious() {
    tab_->SelectPrevious();
}

void TPropertyDialog::ForEachPage(PageAction action, void* data) {
    for (int i = 0; i < tab_->Count(); ++i)
        action(*tab_->Entry(i).page, data);
}

TPropertyPage* TPropertyDialog::FirstPageThat(PageTest test, void* data) {
    for (int i = 0; i < tab_->Count(); ++i)
        if (test(*tab_->Entry(i).page, data))
            return tab_->Entry(i).page.get();
    return nullptr;
}

TPropertyPage& TPropertyDialog::GetPageRef(int index) {
    if (index < 0)
        index = tab_->Selected();
    if (index < 0 || index >= tab_->Count())
        throw std::out_of_range("The property dialog has no page " + std::to_string(index) + ".");
    return *tab_->Entry(index).page;
}

void TPropertyDialog::SendMsgToEachPage(UINT msg, WPARAM wParam, LPARAM lParam) {
    for (int i = 0; i < tab_->Count(); ++i) {
        TPropertyPage& page = *tab_->Entry(i).page;
        if (page.IsBound())
            page.Send(msg, wParam, lParam);
    }
}

// Only top-level windows hear of new system colours; the strip draws with them.
LRESULT TPropertyDialog::EvSysColorChange(WPARAM wParam, LPARAM lParam) {
    if (tab_->IsBound())
        tab_->Send(WM_SYSCOLORCHANGE, wParam, lParam);
    SendMsgToEachPage(WM_SYSCOLORCHANGE, wParam, lParam);
    return 0;
}

} // namespace tempra
