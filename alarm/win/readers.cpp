// What a screen reader hears from the controls Wakely composes or draws: one
// box of a time or date is named by its field and part (a bare number box
// would be read as its number), the alarm's picture by what it is and what
// a double-click does, the chooser's pictures by their place in the file.
#include "readers.h"

#include "win/accessible.h"

#include <commctrl.h>
#include <oleacc.h>

namespace wakely {

namespace {

std::string WindowTextOf(HWND hwnd) {
    char text[256] = "";
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

class BoxFacts final : public a11y::Facts {
  public:
    BoxFacts(HWND box, std::string name) : box_(box), name_(std::move(name)) {}
    long Role(long) const override { return ROLE_SYSTEM_TEXT; }
    std::string Name(long) const override { return name_; }
    std::string Value(long) const override { return WindowTextOf(box_); }

  private:
    HWND box_;
    std::string name_;
};

class PictureFacts final : public a11y::Facts {
  public:
    PictureFacts(HWND picture, std::string name, std::string action)
        : picture_(picture), name_(std::move(name)), action_(std::move(action)) {}
    long Role(long) const override { return ROLE_SYSTEM_GRAPHIC; }
    std::string Name(long) const override { return name_; }
    std::string DefaultAction(long) const override { return action_; }
    // What the dialog does for a double-click on the picture.
    bool DoDefaultAction(long child) override {
        if (child != CHILDID_SELF)
            return false;
        PostMessageA(GetParent(picture_), WM_COMMAND,
                     MAKEWPARAM(GetDlgCtrlID(picture_), STN_DBLCLK),
                     reinterpret_cast<LPARAM>(picture_));
        return true;
    }

  private:
    HWND picture_;
    std::string name_, action_;
};

// Up and down arrows serve the box of their field that has the focus.
class ArrowsFacts final : public a11y::Facts {
  public:
    ArrowsFacts(HWND arrows, std::string name) : arrows_(arrows), name_(std::move(name)) {}
    long Role(long) const override { return ROLE_SYSTEM_SPINBUTTON; }
    std::string Name(long) const override { return name_; }
    std::string Value(long) const override {
        HWND buddy = reinterpret_cast<HWND>(SendMessageA(arrows_, UDM_GETBUDDY, 0, 0));
        return buddy ? WindowTextOf(buddy) : std::string();
    }

  private:
    HWND arrows_;
    std::string name_;
};

// The icon list holds numbers, not texts: each item is read as "Icon n".
class PicturesFacts final : public a11y::Facts {
  public:
    PicturesFacts(HWND list, std::string name) : list_(list), name_(std::move(name)) {}
    long Role(long child) const override {
        return child == CHILDID_SELF ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM;
    }
    std::string Name(long child) const override {
        return child == CHILDID_SELF ? name_ : "Icon " + std::to_string(child);
    }
    std::string Value(long child) const override {
        const long selected = Selected();
        return child == CHILDID_SELF && selected ? Name(selected) : std::string();
    }
    long State(long child) const override {
        if (child == CHILDID_SELF)
            return 0;
        long state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
        if (child == Selected()) {
            state |= STATE_SYSTEM_SELECTED;
            if (GetFocus() == list_)
                state |= STATE_SYSTEM_FOCUSED;
        }
        return state;
    }
    long ChildCount() const override {
        const LRESULT n = SendMessageA(list_, LB_GETCOUNT, 0, 0);
        return n < 0 ? 0 : static_cast<long>(n);
    }
    bool ChildRect(long child, RECT& rect) const override {
        if (SendMessageA(list_, LB_GETITEMRECT, static_cast<WPARAM>(child - 1),
                         reinterpret_cast<LPARAM>(&rect)) == LB_ERR)
            return false;
        MapWindowPoints(list_, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        return true;
    }
    long Selected() const override {
        const LRESULT at = SendMessageA(list_, LB_GETCURSEL, 0, 0);
        return at < 0 ? 0 : static_cast<long>(at) + 1;
    }

  private:
    HWND list_;
    std::string name_;
};

} // namespace

void NameBox(HWND dialog, int id, const char* name) {
    HWND box = GetDlgItem(dialog, id);
    a11y::AnswerFor(box, std::make_unique<BoxFacts>(box, name));
}

void NameArrows(HWND dialog, int id, const char* name) {
    HWND arrows = GetDlgItem(dialog, id);
    a11y::AnswerFor(arrows, std::make_unique<ArrowsFacts>(arrows, name));
}

void NamePicture(HWND dialog, int id, const char* name, const char* action) {
    HWND picture = GetDlgItem(dialog, id);
    a11y::AnswerFor(picture, std::make_unique<PictureFacts>(picture, name, action));
}

void NamePictureList(HWND dialog, int id, const char* name) {
    HWND list = GetDlgItem(dialog, id);
    a11y::AnswerFor(list, std::make_unique<PicturesFacts>(list, name));
}

} // namespace wakely
