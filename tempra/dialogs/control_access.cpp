/*
 * Adapts the edits, spin arrows, edit buttons and the property tab strip to the questions a screen
 * reader asks through a11y::Facts, with one small class per kind of control behind the four Make
 * functions. Each Facts object holds only a reference to its control, so it must not outlive that
 * control. It reads the control's state each time it is asked rather than keeping a copy. Child 0
 * (CHILDID_SELF) is the control itself and children numbered from 1 are its parts, so every
 * conversion from a child to an index subtracts 1.
 */
#include "control_access.h"

#include "pathedit.h"
#include "property_tab_strip.h"
#include "spinedit.h"

#include <oleacc.h>

namespace tempra {

namespace {

class EditFacts final : public a11y::Facts {
  public:
    explicit EditFacts(const TControlEdit& edit) : edit_(edit) {}
    // The edit reports the same role whatever child is asked about, since it exposes no parts of
    // its own.
    long Role(long) const override { return ROLE_SYSTEM_TEXT; }
    std::string Name(long) const override { return edit_.AccessibleName(); }
    std::string Value(long) const override { return edit_.GetText(); }

  private:
    const TControlEdit& edit_;
};

class SpinnerFacts final : public a11y::Facts {
  public:
    explicit SpinnerFacts(TSpinner& spinner) : spinner_(spinner) {}
    long Role(long child) const override {
        // Child 1 is the up arrow and child 2 the down arrow, matching the names below and the
        // 0-based index that ArrowOnScreen receives.
        return child == CHILDID_SELF ? ROLE_SYSTEM_SPINBUTTON : ROLE_SYSTEM_PUSHBUTTON;
    }
    std::string Name(long child) const override {
        if (child == 1)
            return "Up";
        if (child == 2)
            return "Down";
        return spinner_.Edit().AccessibleName();
    }
    std::string Value(long child) const override {
        // Text is read only while the edit is bound to its window; otherwise, and for either
        // arrow, the value is empty.
        return child == CHILDID_SELF && spinner_.Edit().IsBound() ? spinner_.Edit().GetText()
                                                                  : std::string();
    }
    long State(long child) const override {
        if (child == CHILDID_SELF)
            return 0;
        // An arrow that cannot move the value reports only unavailable. Pressed() counts arrows
        // from 0, so a pressed up arrow is 0 and matches child 1.
        const bool enabled = child == 1 ? spinner_.UpEnabled() : spinner_.DownEnabled();
        long state = enabled ? 0 : STATE_SYSTEM_UNAVAILABLE;
        if (spinner_.Pressed() == child - 1)
            state |= STATE_SYSTEM_PRESSED;
        return state;
    }
    std::string DefaultAction(long child) const override {
        return child == CHILDID_SELF ? std::string() : "Press";
    }
    bool DoDefaultAction(long child) override {
        TSpinEdit& edit = spinner_.Edit();
        // Both arrows use the step that StepFor gives with both flags false.
        const double step = edit.StepFor(false, false);
        if (child == 1 && spinner_.UpEnabled())
            edit.SpinUp(step);
        else if (child == 2 && spinner_.DownEnabled())
            edit.SpinDown(step);
        else
            return false;
        // Only a press that actually spun reaches AssessArrows. A disabled arrow, or the strip
        // itself, returns false without touching the edit.
        edit.AssessArrows();
        return true;
    }
    long ChildCount() const override { return 2; }
    bool ChildRect(long child, RECT& r) const override {
        if (!spinner_.IsBound())
            return false;
        // Without a window there is no rectangle to give.
        r = spinner_.ArrowOnScreen(static_cast<int>(child - 1));
        return true;
    }

  private:
    TSpinner& spinner_;
};

class ButtonFacts final : public a11y::Facts {
  public:
    explicit ButtonFacts(TEditBtn& button) : button_(button) {}
    long Role(long) const override { return ROLE_SYSTEM_PUSHBUTTON; }
    std::string Name(long) const override { return button_.AccessibleName(); }
    std::string DefaultAction(long) const override { return "Press"; }
    // Posted: the click opens a dialog, which must not hold the reader.
    bool DoDefaultAction(long) override {
        // Returns false when the button has no window or the post fails. True only means the click
        // was queued, not that it has run.
        return button_.IsBound() && ::PostMessageA(button_.Handle(), BM_CLICK, 0, 0);
    }

  private:
    TEditBtn& button_;
};

class TabStripFacts final : public a11y::Facts {
  public:
    explicit TabStripFacts(TPropertyTab& strip) : strip_(strip) {}
    long Role(long child) const override {
        return child == CHILDID_SELF ? ROLE_SYSTEM_PAGETABLIST : ROLE_SYSTEM_PAGETAB;
    }
    // The strip is called after its dialog ("Event"); a tab by its caption.
    std::string Name(long child) const override {
        if (child != CHILDID_SELF)
            return a11y::WithoutMnemonic(strip_.Entry(static_cast<int>(child - 1)).caption);
        std::string name = "Pages";
        if (HWND dialog = strip_.DialogHandle()) {
            // The caption is read into 128 bytes, so a longer one is cut. An empty or missing
            // caption keeps the plain name "Pages".
            char caption[128] = "";
            ::GetWindowTextA(dialog, caption, sizeof caption);
            if (caption[0])
                name = std::string(caption) + " pages";
        }
        return name;
    }
    std::string Value(long child) const override {
        const int selected = strip_.Selected();
        // Only the strip itself has a value, and only while the selection is a valid index. A
        // selection of -1 or a stale index gives an empty string.
        if (child != CHILDID_SELF || selected < 0 || selected >= strip_.Count())
            return {};
        return a11y::WithoutMnemonic(strip_.Entry(selected).caption);
    }
    long State(long child) const override {
        if (child == CHILDID_SELF)
            return 0;
        const int tab = static_cast<int>(child - 1);
        long state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
        // An unusable tab loses selectable and focusable and is reported only as unavailable, yet
        // it can still be marked selected below.
        if (!strip_.IsUsable(tab))
            state = STATE_SYSTEM_UNAVAILABLE;
        if (tab == strip_.Selected()) {
            state |= STATE_SYSTEM_SELECTED;
            // Focused is added only to the selected tab, and only while the strip's own window
            // holds the keyboard focus.
            if (strip_.IsBound() && ::GetFocus() == strip_.Handle())
                state |= STATE_SYSTEM_FOCUSED;
        }
        return state;
    }
    std::string DefaultAction(long child) const override {
        return child == CHILDID_SELF ? std::string() : "Switch";
    }
    bool DoDefaultAction(long child) override {
        const int tab = static_cast<int>(child - 1);
        // The strip itself has no action, and an unusable tab is refused without changing the
        // selection.
        if (child == CHILDID_SELF || !strip_.IsUsable(tab))
            return false;
        strip_.SelectTab(tab);
        return true;
    }
    long ChildCount() const override { return strip_.Count(); }
    bool ChildRect(long child, RECT& r) const override {
        if (!strip_.IsBound())
            return false;
        // TabRect is in the strip's client coordinates; mapping both corners to the desktop gives
        // the screen rectangle a reader expects.
        r = strip_.TabRect(static_cast<int>(child - 1));
        ::MapWindowPoints(strip_.Handle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
        return true;
    }
    // The 0-based selection becomes a child id. With no selection (-1) the answer is 0, which
    // means the strip itself.
    long Selected() const override { return strip_.Selected() + 1; }

  private:
    TPropertyTab& strip_;
};

} // namespace

std::unique_ptr<a11y::Facts> MakeEditFacts(const TControlEdit& edit) {
    return std::make_unique<EditFacts>(edit);
}

std::unique_ptr<a11y::Facts> MakeSpinnerFacts(TSpinner& spinner) {
    return std::make_unique<SpinnerFacts>(spinner);
}

std::unique_ptr<a11y::Facts> MakeButtonFacts(TEditBtn& button) {
    return std::make_unique<ButtonFacts>(button);
}

std::unique_ptr<a11y::Facts> MakeTabStripFacts(TPropertyTab& strip) {
    return std::make_unique<TabStripFacts>(strip);
}

} // namespace tempra
