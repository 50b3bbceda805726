#pragma once
// A small program for the paste tests: a window with a menu bar that shows
// every command it receives in its caption ("Paste target: 203 ping").
// With an Edit menu its Paste item is command 203; without, nothing pastes.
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

inline LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        Append(window, std::to_string(LOWORD(wParam)));
        return 0;
    case kPing:
        Append(window, "ping");
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

inline HMENU MakeMenu(bool withEdit) {
    HMENU bar = ::CreateMenu();
    HMENU file = ::CreatePopupMenu();
    ::AppendMenuA(file, MF_STRING, 100, "&Open...\tCtrl+O");
    ::AppendMenuA(file, MF_STRING, 101, "E&xit");
    ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    if (withEdit) {
        HMENU edit = ::CreatePopupMenu();
        ::AppendMenuA(edit, MF_STRING, 200, "&Undo\tCtrl+Z");
        ::AppendMenuA(edit, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuA(edit, MF_STRING, 201, "Cu&t\tCtrl+X");
        ::AppendMenuA(edit, MF_STRING, 202, "&Copy\tCtrl+C");
        ::AppendMenuA(edit, MF_STRING, 204, "Paste &Special...");
        ::AppendMenuA(edit, MF_STRING, kPasteId, "&Paste\tCtrl+V");
        ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
    }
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
    HWND window = ::CreateWindowExA(0, kClass, kTitle, WS_OVERLAPPEDWINDOW, 60, 60, 320, 200,
                                    nullptr, MakeMenu(withEdit), wc.hInstance, nullptr);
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
