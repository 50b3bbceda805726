#pragma once
// A small program for the paste tests: a window with a menu bar that shows
// every command it receives in its caption ("Paste target: 203 ping").
// With an Edit menu its Paste item is command 203. Without, the window is an
// edit box that shows in the caption every key it receives ("+Ctrl +V[Ctrl]
// -V -Ctrl": down, up, and the modifiers down with a V).
#include <windows.h>

#include <string>

namespace pastetarget {

constexpr char kClass[] = "CalicoPasteTarget";
constexpr char kTitle[] = "Paste target:";
constexpr UINT kPasteId = 203;
constexpr UINT kPing = WM_APP + 1; // answered in the caption, in queue order

inline void Append(HWND window, const std::string& word) {
    char caption[256];
    ::GetWindowTextA(window, caption, sizeof caption);
    ::SetWindowTextA(window, (std::string(caption) + " " + word).c_str());
}

inline std::string KeyName(WPARAM key) {
    switch (key) {
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
        return "Ctrl";
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
        return "Alt";
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
        return "Shift";
    case VK_LWIN:
    case VK_RWIN:
        return "Win";
    }
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return std::string(1, static_cast<char>(key));
    return "#" + std::to_string(key);
}

inline std::string ModifiersDown() {
    std::string text;
    for (int key : {VK_CONTROL, VK_MENU, VK_SHIFT, VK_LWIN, VK_RWIN}) {
        if (::GetKeyState(key) & 0x8000)
            text += (text.empty() ? "" : " ") + KeyName(key);
    }
    return "[" + text + "]";
}

inline WNDPROC& EditProc() {
    static WNDPROC proc = nullptr;
    return proc;
}

// The edit box's keys go to the caption before the edit box sees them.
inline LRESULT CALLBACK KeyLogProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        Append(::GetParent(edit), "+" + KeyName(wParam) + (wParam == 'V' ? ModifiersDown() : ""));
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        Append(::GetParent(edit), "-" + KeyName(wParam));
        break;
    }
    return ::CallWindowProcA(EditProc(), edit, message, wParam, lParam);
}

inline LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (lParam == 0) // not the edit box's notices
            Append(window, std::to_string(LOWORD(wParam)));
        return 0;
    case kPing:
        Append(window, "ping");
        return 0;
    case WM_SETFOCUS:
        if (HWND edit = ::GetWindow(window, GW_CHILD))
            ::SetFocus(edit);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

inline HMENU MakeMenu() {
    HMENU bar = ::CreateMenu();
    HMENU file = ::CreatePopupMenu();
    ::AppendMenuA(file, MF_STRING, 100, "&Open...\tCtrl+O");
    ::AppendMenuA(file, MF_STRING, 101, "E&xit");
    ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    HMENU edit = ::CreatePopupMenu();
    ::AppendMenuA(edit, MF_STRING, 200, "&Undo\tCtrl+Z");
    ::AppendMenuA(edit, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(edit, MF_STRING, 201, "Cu&t\tCtrl+X");
    ::AppendMenuA(edit, MF_STRING, 202, "&Copy\tCtrl+C");
    ::AppendMenuA(edit, MF_STRING, 204, "Paste &Special...");
    ::AppendMenuA(edit, MF_STRING, kPasteId, "&Paste\tCtrl+V");
    ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
    HMENU view = ::CreatePopupMenu();
    ::AppendMenuA(view, MF_STRING, 300, "&Paste");
    ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
    return bar;
}

// Creates the target window (hidden unless shown) on the calling thread.
inline HWND Create(bool withEdit, bool show) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = kClass;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    ::RegisterClassA(&wc);
    HWND window =
        ::CreateWindowExA(0, kClass, kTitle, WS_OVERLAPPEDWINDOW, 60, 60, 320, 200, nullptr,
                          withEdit ? MakeMenu() : nullptr, wc.hInstance, nullptr);
    if (window && !withEdit) {
        HWND edit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0,
                                      300, 24, window, nullptr, wc.hInstance, nullptr);
        EditProc() = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KeyLogProc)));
    }
    if (show)
        ::ShowWindow(window, SW_SHOW);
    return window;
}

inline void RunLoop() {
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

} // namespace pastetarget
