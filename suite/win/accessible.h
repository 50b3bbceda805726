#pragma once
// What a screen reader hears from a control the programs draw themselves: the
// control answers WM_GETOBJECT for its client area with AnswerGetObject and a
// Facts object that tells its role, name, value and state, and those of its
// parts (child ids 1..ChildCount()). The rest (place, parent, navigation)
// comes from the system's standard object for the window.
#include <windows.h>

#include <memory>
#include <string>

namespace a11y {

class Facts {
  public:
    Facts();
    virtual ~Facts();
    Facts(const Facts&) = delete;
    Facts& operator=(const Facts&) = delete;

    // child is 0 (CHILDID_SELF) for the control itself.
    virtual long Role(long child) const = 0;
    virtual std::string Name(long child) const = 0;
    virtual std::string Value(long) const { return {}; }
    // STATE_SYSTEM_* bits added to the system's (focusable, unavailable...);
    // for a part, its whole state.
    virtual long State(long) const { return 0; }
    virtual std::string DefaultAction(long) const { return {}; }
    virtual bool DoDefaultAction(long) { return false; }
    virtual long ChildCount() const { return 0; }
    // A part's rectangle in screen coordinates.
    virtual bool ChildRect(long, RECT&) const { return false; }
    // The selected part, 0 for none.
    virtual long Selected() const { return 0; }

    // Objects handed out stay valid after the control is gone: they then
    // answer that they are disconnected.
    const std::shared_ptr<Facts*>& Anchor() const { return anchor_; }

  private:
    std::shared_ptr<Facts*> anchor_;
};

// The answer to WM_GETOBJECT for hwnd: an object for OBJID_CLIENT, 0 (the
// system's answer) for anything else.
LRESULT AnswerGetObject(HWND hwnd, WPARAM wParam, LPARAM lParam, Facts& facts);

// Gives a control the program did not write (a standard edit, list or
// static that stands for something of its own: one box of a time, a list of
// pictures) the answer of facts, until the control is destroyed.
void AnswerFor(HWND control, std::unique_ptr<Facts> facts);

// The text of the label a control has in its dialog (the static text right
// before it), without its mnemonic's '&' and a closing ':'; empty for none.
std::string LabelOf(HWND control);
// A caption without its '&' marks ("&&" stays one '&').
std::string WithoutMnemonic(const std::string& text);

// What a reader is told: a value changed, a part is selected, a part (or the
// control, child 0) has the focus.
void ValueChanged(HWND hwnd);
void SelectionChanged(HWND hwnd, long child);
void FocusChanged(HWND hwnd, long child);

} // namespace a11y
