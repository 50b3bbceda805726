#pragma once
// Reads a window as a screen reader does: its client object through
// AccessibleObjectFromWindow (so through WM_GETOBJECT), and the events a
// window raises, through a WinEvent hook of this thread.
#include <windows.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace accesstest {

struct Heard {
    bool found = false; // an object answered
    std::string name, value;
    long role = 0, state = 0;
    long children = 0;
};

// The client object of hwnd, or one of its parts (child id 1..).
Heard Hear(HWND hwnd, long child = 0);

// The role's name as a reader speaks it ("spin button").
std::string RoleText(long role);

// A control of a window as a reader hears it.
struct ControlHeard {
    HWND hwnd;
    int id;
    std::string className, text; // the window's own
    Heard heard;
    // The text of the static right before it, which Windows' oleacc names a
    // standard control by (Wine's names only the classes it knows so).
    std::string label;
};

// Every control shown with its window that a reader lands on, in tab order: all
// but the pictures, frames and empty texts that only decorate (statics
// without SS_NOTIFY and without a text).
std::vector<ControlHeard> HearControls(HWND window);

// What a reader is told of a control, for a message: "Edit 1003 'Event
// time, hours' role text value '9'".
std::string Described(const ControlHeard& control);

// The mnemonics of the window's visible labels, buttons and groups that
// more than one uses: "A: &Add, &About" for each.
std::vector<std::string> SharedMnemonics(HWND window);

struct WinEvent {
    DWORD event;
    HWND hwnd;
    LONG object, child;
};

// Records the focus, selection and value-change events raised in this
// process while it lives (delivered as the thread handles its messages).
class EventRecorder {
  public:
    EventRecorder();
    ~EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    const std::vector<WinEvent>& Events() const;
    void Clear();
    // Whether an event of that kind came for hwnd (and that part, when given).
    bool Heard(DWORD event, HWND hwnd, LONG child = -1) const;

  private:
    HWINEVENTHOOK hook_ = nullptr;
};

// A key pressed and released through the system (SendInput), with
// modifiers held around it, as a keyboard gives it; the caller lets the
// queue take it.
void PressKey(WORD vk, std::initializer_list<WORD> modifiers = {});
// Letters and digits typed (upper-case letters give lower case, no Shift).
void TypeKeys(const std::string& keys);

// Sets system colours (a high-contrast scheme) for a test and puts the old
// ones back.
class SchemeColours {
  public:
    SchemeColours(std::initializer_list<std::pair<int, COLORREF>> colours);
    ~SchemeColours();
    SchemeColours(const SchemeColours&) = delete;
    SchemeColours& operator=(const SchemeColours&) = delete;

  private:
    std::vector<int> elements_;
    std::vector<COLORREF> saved_, wanted_;
};

// The colours of a window's client area as it shows them once repainted,
// with how many pixels have each.
std::map<COLORREF, int> ColoursOf(HWND hwnd);
// How many pixels of that colour.
int PixelsOf(const std::map<COLORREF, int>& colours, COLORREF colour);

} // namespace accesstest
