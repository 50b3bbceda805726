/*
 * Adapts the event list and the label bar to a11y::Facts, which a screen reader queries. Children
 * are numbered from 1 while lines and labels are numbered from 0, so each child id is shifted down
 * by one before it reaches TMainListBox or TLabelBar. A line's name is its painted text with tabs
 * spoken as ", ". A default action does what the mouse would do, by sending or posting commands to
 * the control's parent.
 */
#include "list_access.h"

#include "event_list_box.h"
#include "labelbar.h"

#include <oleacc.h>

namespace tempra {

namespace {

class ListFacts final : public a11y::Facts {
  public:
    explicit ListFacts(TMainListBox& list) : list_(list) {}

    long Role(long child) const override {
        return child == CHILDID_SELF ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM;
    }
    std::string Name(long child) const override {
        if (child == CHILDID_SELF)
            return "Events";
        return SpokenLine(list_.DisplayText(list_.GetLine(static_cast<int>(child - 1))));
    }
    std::string Value(long child) const override {
        const int selected = list_.GetSel();
        // The list's own value is the selected line's name; with nothing selected, GetSel gives -1
        // and the value is empty.
        return child == CHILDID_SELF && selected >= 0 ? Name(selected + 1) : std::string();
    }
    long State(long child) const override {
        if (child == CHILDID_SELF)
            return 0;
        long state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
        const int index = static_cast<int>(child - 1);
        // Only the selected line is ever focused, and only while the list window holds the
        // keyboard focus.
        if (index == list_.GetSel()) {
            state |= STATE_SYSTEM_SELECTED;
            if (::GetFocus() == list_.Handle())
                state |= STATE_SYSTEM_FOCUSED;
        }
        RECT line{}, client{};
        ::GetClientRect(list_.Handle(), &client);
        // An index the box rejects, or a line scrolled wholly above or below the client area, is
        // reported hidden and offscreen.
        if (::SendMessageA(list_.Handle(), LB_GETITEMRECT, static_cast<WPARAM>(index),
                           reinterpret_cast<LPARAM>(&line)) == LB_ERR ||
            line.bottom <= client.top || line.top >= client.bottom)
            state |= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
        return state;
    }
    std::string DefaultAction(long child) const override {
        return child == CHILDID_SELF ? std::string() : "Double Click";
    }
    // The line is chosen as a click chooses it; its default is the list's
    // double click (the event's sheet), posted so that the reader is not held.
    bool DoDefaultAction(long child) override {
        const int index = static_cast<int>(child - 1);
        // Selecting first makes the double click act on this line; a line the box will not select
        // ends the action here.
        if (child == CHILDID_SELF || !list_.SetSel(index))
            return false;
        // The selection change is sent, so the parent has taken it in before the posted double
        // click arrives.
        HWND parent = ::GetParent(list_.Handle());
        const WPARAM id = static_cast<WPARAM>(::GetDlgCtrlID(list_.Handle()));
        ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(list_.Handle()));
        ::PostMessageA(parent, WM_COMMAND, MAKEWPARAM(id, LBN_DBLCLK),
                       reinterpret_cast<LPARAM>(list_.Handle()));
        return true;
    }
    // Before the list window exists, it offers no children.
    long ChildCount() const override { return list_.IsBound() ? list_.Count() : 0; }
    bool ChildRect(long child, RECT& r) const override {
        // Item rectangles are in the list's client coordinates; mapping to a null window turns
        // both corners into screen coordinates.
        if (::SendMessageA(list_.Handle(), LB_GETITEMRECT, static_cast<WPARAM>(child - 1),
                           reinterpret_cast<LPARAM>(&r)) == LB_ERR)
            return false;
        ::MapWindowPoints(list_.Handle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
        return true;
    }
    // GetSel's -1 for no selection becomes 0, which is CHILDID_SELF.
    long Selected() const override { return list_.GetSel() + 1; }

  private:
    TMainListBox& list_;
};

class LabelBarFacts final : public a11y::Facts {
  public:
    explicit LabelBarFacts(TLabelBar& bar) : bar_(bar) {}

    long Role(long child) const override {
        return child == CHILDID_SELF ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_COLUMNHEADER;
    }
    std::string Name(long child) const override {
        if (child == CHILDID_SELF)
            return "Columns";
        return bar_.LabelText(Label(child));
    }
    long State(long child) const override {
        if (child == CHILDID_SELF)
            return 0;
        // A label given no width is reported hidden.
        return bar_.LabelWidth(Label(child)) > 0 ? 0
                                                 : STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
    }
    std::string DefaultAction(long child) const override {
        return child == CHILDID_SELF ? std::string() : "Sort";
    }
    // What a click on the title does: its sort command, posted to the frame.
    bool DoDefaultAction(long child) override {
        RECT r{};
        if (child == CHILDID_SELF || !bar_.IsBound())
            return false;
        r = bar_.LabelRect(Label(child));
        // The command is found by hit testing the label's centre, as a click there would be.
        const UINT command = bar_.CommandAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        // This succeeds only when a command was found and the post went through.
        return command &&
               ::PostMessageA(::GetParent(bar_.Handle()), WM_COMMAND, MAKEWPARAM(command, 0), 0);
    }
    // All three titles are counted, whatever their widths.
    long ChildCount() const override { return TLabelBar::LabelCount; }
    bool ChildRect(long child, RECT& r) const override {
        if (!bar_.IsBound())
            return false;
        r = bar_.LabelRect(Label(child));
        ::MapWindowPoints(bar_.Handle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
        return true;
    }

  private:
    static TLabelBar::Label Label(long child) { return static_cast<TLabelBar::Label>(child - 1); }
    TLabelBar& bar_;
};

} // namespace

// For example, "Backup\tDaily" becomes "Backup, Daily".
std::string SpokenLine(const std::string& shown) {
    std::string spoken;
    spoken.reserve(shown.size() + 8);
    for (char c : shown) {
        if (c == '\t')
            spoken += ", ";
        else
            spoken += c;
    }
    return spoken;
}

std::unique_ptr<a11y::Facts> MakeListFacts(TMainListBox& list) {
    return std::make_unique<ListFacts>(list);
}

std::unique_ptr<a11y::Facts> MakeLabelBarFacts(TLabelBar& bar) {
    return std::make_unique<LabelBarFacts>(bar);
}

} // namespace tempra
