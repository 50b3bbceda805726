#include "property_sheet_keys.h"

#include "errors.h"
#include "mnemonic.h"
#include "property_sheet.h"
#include "property_tab_strip.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

namespace tempra {

namespace {

struct HookState {
    std::vector<TPropertyTab*> tabs;
    HHOOK hook = nullptr;
    // An Alt+letter the hook carried out: the Alt release that follows must
    // not open the dialog's system menu, as it would after a lone Alt.
    bool swallowAltUp = false;
};

HookState& State() {
    static HookState state;
    return state;
}

bool HasClass(HWND hwnd, const char* name) {
    char cls[32] = "";
    ::GetClassNameA(hwnd, cls, sizeof cls);
    return lstrcmpiA(cls, name) == 0;
}

LONG StyleOf(HWND hwnd) {
    return ::GetWindowLongA(hwnd, GWL_STYLE);
}

bool IsTabStop(HWND hwnd) {
    return ::IsWindowVisible(hwnd) && ::IsWindowEnabled(hwnd) && (StyleOf(hwnd) & WS_TABSTOP);
}

// The first tab stop among the siblings that follow (or precede) a window.
HWND TabStopBeyond(HWND from, bool backward) {
    for (HWND w = ::GetWindow(from, backward ? GW_HWNDPREV : GW_HWNDNEXT); w;
         w = ::GetWindow(w, backward ? GW_HWNDPREV : GW_HWNDNEXT))
        if (IsTabStop(w))
            return w;
    return nullptr;
}

// A container's first (or last) tab stop.
HWND EdgeTabStop(HWND container, bool last) {
    HWND first = ::GetWindow(container, GW_CHILD);
    if (!first)
        return nullptr;
    HWND start = last ? ::GetWindow(first, GW_HWNDLAST) : first;
    return IsTabStop(start) ? start : TabStopBeyond(start, last);
}

// The tab strip of the property dialog the window belongs to.
TPropertyTab* TabAround(HWND hwnd) {
    if (!hwnd)
        hwnd = ::GetActiveWindow();
    if (!hwnd)
        return nullptr;
    for (TPropertyTab* tab : State().tabs) {
        HWND dialog = tab->DialogHandle();
        if (dialog && (hwnd == dialog || ::IsChild(dialog, hwnd)))
            return tab;
    }
    return nullptr;
}

// Gives a control of a dialog or page the focus the way the dialog manager
// does; an edit gets its whole text selected.
void FocusControl(HWND container, HWND control) {
    ::SendMessageA(container, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    if (HasClass(control, "Edit"))
        ::SendMessageA(control, EM_SETSEL, 0, -1);
}

// Tab on the last tab stop of a page moves to the dialog's first, and on the
// dialog's last to the selected page's first; Shift+Tab the other way round.
bool CrossWithTab(TPropertyTab& tab, HWND focus, bool backward) {
    HWND dialog = tab.DialogHandle();
    HWND page = nullptr;
    int selected = tab.Selected();
    if (selected >= 0 && selected < tab.Count() && tab.Entry(selected).page)
        page = tab.Entry(selected).page->Handle();
    if (!page)
        return false;

    // The control that counts: the child of the page or of the dialog that
    // holds the focus (the combo box around its edit, for one).
    HWND control = focus;
    HWND container = focus == dialog ? dialog : ::GetParent(focus);
    while (control != dialog && container && container != dialog && !tab.PageOf(container)) {
        control = container;
        container = ::GetParent(control);
    }
    if (!container)
        return false;
    const bool inPage = tab.PageOf(container) != nullptr;
    if (control != dialog && TabStopBeyond(control, backward))
        return false; // not at the edge: the ordinary dialog navigation

    HWND target = inPage ? EdgeTabStop(dialog, backward) : EdgeTabStop(page, backward);
    if (!target)
        return false;
    FocusControl(inPage ? dialog : page, target);
    return true;
}

// The character the key gives without Alt.
char TypedCharacter(UINT vk, LPARAM lParam) {
    BYTE keys[256];
    if (!::GetKeyboardState(keys))
        return 0;
    keys[VK_MENU] = keys[VK_LMENU] = keys[VK_RMENU] = 0;
    WORD chars[2] = {0, 0};
    const UINT scan = (static_cast<UINT>(lParam) >> 16) & 0xFF;
    if (::ToAscii(vk, scan, keys, chars, 0) != 1)
        return 0;
    return static_cast<char>(chars[0] & 0xFF);
}

// The control of a container that Alt with the character stands for: a
// button with that mnemonic, or the tab stop after a label with it.
HWND MnemonicTarget(HWND container, char typed) {
    for (HWND w = ::GetWindow(container, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(w) || !::IsWindowEnabled(w))
            continue;
        const bool isStatic = HasClass(w, "Static");
        const bool isButton = HasClass(w, "Button");
        if (!isStatic && !isButton)
            continue; // the text of an edit or a list is content, not a caption
        if (isStatic && (StyleOf(w) & SS_NOPREFIX))
            continue;
        char text[256] = "";
        ::GetWindowTextA(w, text, sizeof text);
        if (!MatchesMnemonic(text, typed))
            continue;
        const bool label = isStatic || (StyleOf(w) & BS_TYPEMASK) == BS_GROUPBOX;
        return label ? TabStopBeyond(w, false) : w;
    }
    return nullptr;
}

// A simulated click; an edit then has its whole text selected. A combo box
// only takes the focus: a click would drop its list open.
void ClickControl(HWND control) {
    if (HasClass(control, "ComboBox")) {
        FocusControl(::GetParent(control), control);
        return;
    }
    ::SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    ::SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    if (HasClass(control, "Edit"))
        ::SendMessageA(control, EM_SETSEL, 0, -1);
}

bool SelectByMnemonic(TPropertyTab& tab, char typed) {
    for (int i = 0; i < tab.Count(); ++i)
        if (tab.IsUsable(i) && MatchesMnemonic(tab.Entry(i).caption, typed)) {
            tab.SelectTab(i);
            return true;
        }
    // The current page's controls, then the dialog's own.
    HWND target = nullptr;
    const int selected = tab.Selected();
    if (selected >= 0 && selected < tab.Count() && tab.Entry(selected).page &&
        tab.Entry(selected).page->IsBound())
        target = MnemonicTarget(tab.Entry(selected).page->Handle(), typed);
    if (!target)
        target = MnemonicTarget(tab.DialogHandle(), typed);
    if (!target)
        return false;
    ClickControl(target);
    return true;
}

// True when the key was used up.
bool HandleKey(TPropertyTab& tab, HWND focus, UINT vk, LPARAM lParam) {
    const bool alt = (HIWORD(lParam) & KF_ALTDOWN) || ::GetKeyState(VK_MENU) < 0;
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    if (ctrl && !alt && (vk == VK_NEXT || vk == VK_PRIOR)) {
        if (vk == VK_NEXT)
            tab.SelectNext();
        else
            tab.SelectPrevious();
        return true;
    }
    if (vk == VK_TAB && !alt && !ctrl)
        return CrossWithTab(tab, focus, shift);
    if (alt && !ctrl && vk != VK_MENU) {
        const char typed = TypedCharacter(vk, lParam);
        if (typed && SelectByMnemonic(tab, typed)) {
            State().swallowAltUp = true;
            return true;
        }
    }
    return false;
}

} // namespace

void RegisterPropertyTab(TPropertyTab* tab) {
    HookState& state = State();
    if (std::find(state.tabs.begin(), state.tabs.end(), tab) != state.tabs.end())
        return;
    if (state.tabs.empty() && !state.hook)
        state.hook =
            ::SetWindowsHookExA(WH_KEYBOARD, &PropdlgKbdProc, nullptr, ::GetCurrentThreadId());
    state.tabs.push_back(tab);
}

void UnregisterPropertyTab(TPropertyTab* tab) {
    HookState& state = State();
    state.tabs.erase(std::remove(state.tabs.begin(), state.tabs.end(), tab), state.tabs.end());
    if (state.tabs.empty() && state.hook) {
        ::UnhookWindowsHookEx(state.hook);
        state.hook = nullptr;
        state.swallowAltUp = false;
    }
}

bool PropdlgHookInstalled() {
    return State().hook != nullptr;
}

LRESULT CALLBACK PropdlgKbdProc(int code, WPARAM wParam, LPARAM lParam) {
    const LRESULT next = ::CallNextHookEx(State().hook, code, wParam, lParam);
    // Only keys taken from the queue: a peek that leaves the key there
    // comes back with the same key later.
    if (code != HC_ACTION)
        return next;
    const UINT vk = static_cast<UINT>(wParam);
    const bool released = (lParam & 0x80000000) != 0;
    if (released) {
        if (vk == VK_MENU && State().swallowAltUp) {
            State().swallowAltUp = false;
            return 1;
        }
        return next;
    }
    TPropertyTab* tab = TabAround(::GetFocus());
    if (!tab)
        return next;
    try {
        return HandleKey(*tab, ::GetFocus(), vk, lParam) ? 1 : next;
    } catch (...) {
        // Errors cannot cross the system's frames: the message loop raises it.
        winlayer::StorePendingError(std::current_exception());
        return 1;
    }
}

} // namespace tempra
