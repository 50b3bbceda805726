/*
 * Holds shared helpers for dialog edits: a beep that can be replaced, the window that owns message
 * boxes, and TControlEdit's binding, setup and sizing of companion windows. Init binds the edit,
 * and SetupWindow then applies the text limit and creates companions.
 */
#include "ctledit.h"

namespace tempra {

namespace {

std::function<void()>& BeepHook() {
    // A function-local static, so there is one hook per process, created on first use.
    static std::function<void()> hook;
    return hook;
}

} // namespace

void ControlBeep() {
    // With no hook set, the system beep plays.
    if (BeepHook())
        BeepHook()();
    else
        ::MessageBeep(MB_OK);
}

void SetControlBeep(std::function<void()> beep) {
    // Passing an empty function restores the system beep.
    BeepHook() = std::move(beep);
}

HWND MessageOwner(HWND control) {
    HWND root = ::GetAncestor(control, GA_ROOTOWNER);
    // Takes the root owner's last active popup, so boxes go over whatever popup is showing;
    // returns null without a root.
    return root ? ::GetLastActivePopup(root) : nullptr;
}

void TControlEdit::Init(HWND dialog) {
    HWND edit = ::GetDlgItem(dialog, id_);
    // Binds only once; a missing item leaves the edit unbound.
    if (edit && !IsBound())
        Attach(edit);
}

void TControlEdit::SetupWindow() {
    // A limit of 0 keeps the edit's default limit.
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
    // Example: an edit spanning 10..110 that makes room for 20 shrinks to 80 and returns the strip
    // 90..110 in dialog coordinates. The width is clamped at 0.
    const int editWidth = (r.right - r.left) - width;
    ::SetWindowPos(hwnd_, nullptr, 0, 0, editWidth > 0 ? editWidth : 0, r.bottom - r.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return RECT{r.left + (editWidth > 0 ? editWidth : 0), r.top, r.right, r.bottom};
}

// Puts the companion right after the edit in Z order and copies the edit's enabled and visible
// state.
void TControlEdit::AdoptCompanion(HWND companion) const {
    ::SetWindowPos(companion, hwnd_, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::EnableWindow(companion, ::IsWindowEnabled(hwnd_));
    ::ShowWindow(companion,
                 (::GetWindowLongA(hwnd_, GWL_STYLE) & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
}

} // namespace tempra
