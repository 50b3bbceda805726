/*
 * Reads windows the way assistive technology does. Hear asks a window's MSAA client object for
 * name, value, role and state, and HearControls and SharedMnemonics walk a dialog's children in
 * z-order. OnEvent appends WinEvents to one process-wide list, which every EventRecorder clears on
 * construction and reads afterwards, so only one recorder's results mean anything at a time.
 * PressKey and TypeKeys feed real input through SendInput. SchemeColours swaps system colours for
 * its lifetime, and ColoursOf counts a repainted window's pixels by colour.
 */
#include "access_probe.h"

#include <oleacc.h>

#include <cctype>

namespace accesstest {

namespace {

// Two passes: the first call only measures the converted length, and the second fills a string of
// exactly that size. Passing SysStringLen rather than -1 converts every character and no
// terminator, so the result has no trailing null.
std::string Narrow(BSTR text) {
    if (!text)
        return {};
    const int length = static_cast<int>(::SysStringLen(text));
    const int n = ::WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text, length, &out[0], n, nullptr, nullptr);
    return out;
}

// Only S_OK counts: S_FALSE or an error, as for a control without a value, leaves the text empty.
// Freeing a null BSTR does nothing, so the free needs no check.
std::string ReadText(IAccessible* object, VARIANT child,
                     HRESULT (STDMETHODCALLTYPE IAccessible::*read)(VARIANT, BSTR*)) {
    BSTR text = nullptr;
    std::string out;
    if ((object->*read)(child, &text) == S_OK)
        out = Narrow(text);
    ::SysFreeString(text);
    return out;
}

// Only a VT_I4 answer is taken; any other type, such as a role given as a string, reads as 0.
// VariantClear releases whatever the call put into v.
long ReadNumber(IAccessible* object, VARIANT child,
                HRESULT (STDMETHODCALLTYPE IAccessible::*read)(VARIANT, VARIANT*)) {
    VARIANT v;
    ::VariantInit(&v);
    long out = 0;
    if (SUCCEEDED((object->*read)(child, &v)) && v.vt == VT_I4)
        out = v.lVal;
    ::VariantClear(&v);
    return out;
}

// One list for the whole process, because OnEvent is a plain callback with no recorder pointer;
// each recorder clears and reads this same list.
std::vector<WinEvent>& Recorded() {
    static std::vector<WinEvent> events;
    return events;
}

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD,
                      DWORD) {
    Recorded().push_back(WinEvent{event, hwnd, object, child});
}

} // namespace

Heard Hear(HWND hwnd, long child) {
    // The static initialises COM once per process, on the first thread that calls Hear.
    static const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)com;
    Heard heard;
    IAccessible* object = nullptr;
    if (FAILED(::AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                            reinterpret_cast<void**>(&object))) ||
        !object)
        return heard;
    heard.found = true;
    VARIANT id;
    ::VariantInit(&id);
    // Child id 0 is CHILDID_SELF, the window's own object; 1 and up name its parts, such as list
    // items.
    id.vt = VT_I4;
    id.lVal = child;
    heard.name = ReadText(object, id, &IAccessible::get_accName);
    heard.value = ReadText(object, id, &IAccessible::get_accValue);
    heard.role = ReadNumber(object, id, &IAccessible::get_accRole);
    heard.state = ReadNumber(object, id, &IAccessible::get_accState);
    // The child count is read only for the object itself; for a part it stays 0.
    if (child == 0)
        object->get_accChildCount(&heard.children);
    object->Release();
    return heard;
}

std::string RoleText(long role) {
    char text[128] = "";
    ::GetRoleTextA(static_cast<DWORD>(role), text, sizeof text);
    return text;
}

namespace {

std::string ClassOf(HWND hwnd) {
    char name[64] = "";
    ::GetClassNameA(hwnd, name, sizeof name);
    return name;
}

std::string TextOf(HWND hwnd) {
    char text[512] = "";
    ::GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

bool IsStatic(HWND hwnd) {
    return ::lstrcmpiA(ClassOf(hwnd).c_str(), "Static") == 0;
}

// Shown with its window: a window kept off the screen is read all the same.
bool Shown(HWND hwnd) {
    return (::GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool Decorates(HWND hwnd) {
    return IsStatic(hwnd) && !(::GetWindowLongA(hwnd, GWL_STYLE) & SS_NOTIFY) &&
           TextOf(hwnd).empty();
}

// Returns the upper-cased letter after the first single '&'; "&&" is a literal ampersand and is
// skipped. E.g. "Save && &Quit" gives 'Q', "A&&B" gives 0, and a trailing '&' is ignored.
char MnemonicOf(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
        ++i;
    }
    return 0;
}

} // namespace

std::vector<ControlHeard> HearControls(HWND window) {
    std::vector<ControlHeard> controls;
    // Children are visited in z-order, which for a dialog built from a template is its tab order.
    for (HWND child = ::GetWindow(window, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!Shown(child) || Decorates(child))
            continue;
        // The label is the sibling just above in z-order, where a template puts a control's static
        // caption; a sibling of any other class gives no label.
        HWND before = ::GetWindow(child, GW_HWNDPREV);
        const std::string label = before && IsStatic(before) ? TextOf(before) : std::string();
        controls.push_back(ControlHeard{child, ::GetDlgCtrlID(child), ClassOf(child), TextOf(child),
                                        Hear(child), label});
    }
    return controls;
}

std::string Described(const ControlHeard& c) {
    return c.className + " " + std::to_string(c.id) + " '" + c.heard.name + "' role " +
           RoleText(c.heard.role) + " value '" + c.heard.value + "'";
}

std::vector<std::string> SharedMnemonics(HWND window) {
    // The map keeps the result sorted by letter, and only letters used by two or more windows are
    // returned; e.g. "&Add" and "&About" give the line "A: &Add &About".
    std::map<char, std::vector<std::string>> users;
    for (HWND child = ::GetWindow(window, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        const std::string name = ClassOf(child);
        // Statics with SS_NOPREFIX show '&' literally, so they claim no mnemonic; the Button class
        // also covers check boxes, radio buttons and group boxes.
        const bool label = IsStatic(child) && !(::GetWindowLongA(child, GWL_STYLE) & SS_NOPREFIX);
        if (!Shown(child) || !(label || ::lstrcmpiA(name.c_str(), "Button") == 0))
            continue;
        const std::string text = TextOf(child);
        if (const char letter = MnemonicOf(text))
            users[letter].push_back(text);
    }
    std::vector<std::string> shared;
    for (const auto& [letter, texts] : users) {
        if (texts.size() < 2)
            continue;
        std::string line(1, letter);
        line += ":";
        for (const std::string& text : texts)
            line += " " + text;
        shared.push_back(line);
    }
    return shared;
}

// Modifiers go down in the given order and up in reverse: {VK_CONTROL, VK_SHIFT} with 'S' gives
// Ctrl down, Shift down, S down, S up, Shift up, Ctrl up. A single SendInput call keeps the
// sequence from being interleaved with other input.
void PressKey(WORD vk, std::initializer_list<WORD> modifiers) {
    auto key = [](WORD code, bool up) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = code;
        in.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(code, 0));
        in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        // Page Up through the arrow keys, Insert and Delete are flagged extended, so they are not
        // taken for their numeric-keypad twins.
        if ((code >= VK_PRIOR && code <= VK_DOWN) || code == VK_INSERT || code == VK_DELETE)
            in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
        return in;
    };
    std::vector<INPUT> inputs;
    for (WORD m : modifiers)
        inputs.push_back(key(m, false));
    inputs.push_back(key(vk, false));
    inputs.push_back(key(vk, true));
    for (auto m = modifiers.end(); m != modifiers.begin();)
        inputs.push_back(key(*--m, true));
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Each character is used directly as a virtual-key code, and the two match only for upper-case
// letters and digits.
void TypeKeys(const std::string& keys) {
    for (char c : keys)
        PressKey(static_cast<WORD>(c));
}

// Events left from an earlier recorder are cleared first. The range covers every object event from
// EVENT_OBJECT_FOCUS to EVENT_OBJECT_VALUECHANGE, from any thread of this process.
EventRecorder::EventRecorder() {
    Recorded().clear();
    hook_ = ::SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_VALUECHANGE, nullptr, OnEvent,
                              ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
}

EventRecorder::~EventRecorder() {
    if (hook_)
        ::UnhookWinEvent(hook_);
}

const std::vector<WinEvent>& EventRecorder::Events() const {
    return Recorded();
}

void EventRecorder::Clear() {
    Recorded().clear();
}

// A negative child matches any part; e.g. Heard(EVENT_OBJECT_FOCUS, edit) is true for a focus
// event on edit whatever its child id.
bool EventRecorder::Heard(DWORD event, HWND hwnd, LONG child) const {
    for (const WinEvent& e : Recorded())
        if (e.event == event && e.hwnd == hwnd && (child < 0 || e.child == child))
            return true;
    return false;
}

// Each element's current colour is saved before any change so the destructor can restore it;
// SetSysColors changes the colours for every window in the session at once.
SchemeColours::SchemeColours(std::initializer_list<std::pair<int, COLORREF>> colours) {
    for (auto [element, colour] : colours) {
        elements_.push_back(element);
        saved_.push_back(::GetSysColor(element));
        wanted_.push_back(colour);
    }
    ::SetSysColors(static_cast<int>(elements_.size()), elements_.data(), wanted_.data());
}

SchemeColours::~SchemeColours() {
    ::SetSysColors(static_cast<int>(elements_.size()), elements_.data(), saved_.data());
}

// Invalidating with erase and then calling UpdateWindow repaints at once, so the pixels read show
// the window's current drawing. Client coordinates start at 0, so right and bottom are the width
// and height.
std::map<COLORREF, int> ColoursOf(HWND hwnd) {
    ::InvalidateRect(hwnd, nullptr, TRUE);
    ::UpdateWindow(hwnd);
    RECT r;
    ::GetClientRect(hwnd, &r);
    std::map<COLORREF, int> count;
    HDC dc = ::GetDC(hwnd);
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x)
            ++count[::GetPixel(dc, x, y)];
    ::ReleaseDC(hwnd, dc);
    return count;
}

int PixelsOf(const std::map<COLORREF, int>& colours, COLORREF colour) {
    const auto found = colours.find(colour);
    // A colour never seen counts 0; using find instead of operator[] leaves the map unchanged.
    return found == colours.end() ? 0 : found->second;
}

} // namespace accesstest
