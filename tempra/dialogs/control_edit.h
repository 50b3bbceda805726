#pragma once
// The base of the program's own edit controls. Each is an ordinary edit of a
// dialog template with extra behaviour: the object is made in the dialog's
// constructor from the control's id and a text limit, and the dialog calls
// Init once its windows exist (in its SetupWindow). Init binds the object to
// the edit (subclassing) and creates the edit's companion windows (buttons,
// arrows) as siblings in the same dialog, placed over the edit's right end.
#include "win/accessible.h"
#include "window.h"

#include <functional>
#include <memory>
#include <string>

namespace tempra {

class TControlEdit : public winlayer::Window {
  public:
    // textLimit: at most that many characters; 0 for the edit's own limit.
    TControlEdit(int id, unsigned textLimit);
    ~TControlEdit() override;

    // Binds to the dialog's control and creates the companions.
    void Init(HWND dialog);
    int Id() const { return id_; }
    HWND Dialog() const { return ::GetParent(hwnd_); }

    // Selects the whole text.
    void SelectAll() const;

    // Makes room for a companion of the given width at the edit's right end:
    // the edit narrows by that width and the rectangle freed (as tall as the
    // edit, in dialog coordinates) is returned. A second companion therefore
    // sits to the left of the first.
    RECT MakeRoomFor(int width) const;
    // Puts a companion right after the edit in the dialog's tab order and
    // gives it the edit's visibility and enabled state.
    void AdoptCompanion(HWND companion) const;

    // What a reader hears the edit called: its label in the dialog.
    virtual std::string AccessibleName() const;

  protected:
    void SetupWindow() override;
    // Creates the companions; called once the edit is bound.
    virtual void CreateCompanions() {}
    // The text was set from the program (a spin, a key that moves a date):
    // a reader hears the new value.
    virtual void ValueShown();

  private:
    LRESULT EvGetObject(WPARAM, LPARAM);
    LRESULT EvSetText(WPARAM, LPARAM);

    int id_;
    unsigned textLimit_;
    std::unique_ptr<a11y::Facts> reader_;

    WL_MESSAGE_TABLE(TControlEdit, winlayer::Window);
};

// The short refusal sound of the controls (a refused keystroke, a spin edit
// without a value). Tests install their own; null puts the system's back.
void ControlBeep();
void SetControlBeep(std::function<void()> beep);

// Where a control's message box goes: over the last active popup of the
// program's main window (the root owner of the control's dialog).
HWND MessageOwner(HWND control);

} // namespace tempra
