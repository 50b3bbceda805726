/*
 * Binds the shared edit base to its dialog control, resizes the edit to make room for companion
 * windows and adopts them, and answers a reader's WM_GETOBJECT through the Facts object made in
 * the constructor. Text set with WM_SETTEXT is reported through ValueShown. The refusal beep and
 * the owner for message boxes are free helpers that every control shares.
 */
#include "control_edit.h"

#include "control_access.h"
#include "win/accessible.h"

namespace tempra {

namespace {

std::function<void()>& BeepHook() {
    // The hook is a function-local static, so it exists on first use; an empty function means the
    // system beep is used.
    static std::function<void()> hook;
    return hook;
}

} // namespace

void ControlBeep() {
    if (BeepHook())
        BeepHook()();
    else
        ::MessageBeep(MB_OK);
}

void SetControlBeep(std::function<void()> beep) {
    BeepHook() = std::move(beep);
}

HWND MessageOwner(HWND control) {
    HWND root = ::GetAncestor(control, GA_ROOTOWNER);
    // A control with no root owner gives null. Otherwise the box goes over whichever popup of that
    // root was active last.
    return root ? ::GetLastActivePopup(root) : nullptr;
}

// clang-format off
WL_BEGIN_TABLE(TControlEdit)
    WL_EV(WM_GETOBJECT, EvGetObject),
    WL_EV(WM_SETTEXT, EvSetText),
WL_END_TABLE
// clang-format on

TControlEdit::TControlEdit(int id, unsigned textLimit)
    : id_(id), textLimit_(textLimit), reader_(MakeEditFacts(*this)) {}

TControlEdit::~TControlEdit() = default;

std::string TControlEdit::AccessibleName() const {
    return hwnd_ ? a11y::LabelOf(hwnd_) : std::string();
}

void TControlEdit::ValueShown() {
    a11y::ValueChanged(hwnd_);
}

LRESULT TControlEdit::EvGetObject(WPARAM wParam, LPARAM lParam) {
    // A zero answer from AnswerGetObject falls through to the edit's default handling.
    if (reader_)
        if (const LRESULT answer = a11y::AnswerGetObject(hwnd_, wParam, lParam, *reader_))
            return answer;
    return DefaultProc(WM_GETOBJECT, wParam, lParam);
}

LRESULT TControlEdit::EvSetText(WPARAM wParam, LPARAM lParam) {
    // The edit stores the text first, so the value a reader fetches after the notification is
    // already the new one.
    const LRESULT r = DefaultProc(WM_SETTEXT, wParam, lParam);
    ValueShown();
    return r;
}

void TControlEdit::Init(HWND dialog) {
    HWND edit = ::GetDlgItem(dialog, id_);
    // A second Init on a bound object, or an id that the dialog lacks, changes nothing.
    if (edit && !IsBound())
        Attach(edit);
}

void TControlEdit::SetupWindow() {
    if (textLimit_)
        Send(EM_LIMITTEXT, textLimit_);
    CreateCompanions();
}

void TControlEdit::SelectAll() const {
    Send(EM_SETSEL, 0, -1);
}

RECT TControlEdit::MakeRoomFor(int width) const {
    RECT r;
    ::GetWindowRect(hwnd_, &r);
    ::MapWindowPoints(nullptr, Dialog(), reinterpret_cast<POINT*>(&r), 2);
    // Example: an edit 100 wide at dialog x 10, given a width of 16, becomes 84 wide, and the
    // returned rectangle spans x 94 to 110. A width larger than the edit clamps the edit to 0 and
    // returns the whole old edit.
    const int editWidth = (r.right - r.left) - width;
    ::SetWindowPos(hwnd_, nullptr, 0, 0, editWidth > 0 ? editWidth : 0, r.bottom - r.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return RECT{r.left + (editWidth > 0 ? editWidth : 0), r.top, r.right, r.bottom};
}

void TControlEdit::AdoptCompanion(HWND companion) const {
    ::SetWindowPos(companion, hwnd_, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::EnableWindow(companion, ::IsWindowEnabled(hwnd_));
    ::ShowWindow(companion,
                 (::GetWindowLongA(hwnd_, GWL_STYLE) & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
}

} // namespace tempra
