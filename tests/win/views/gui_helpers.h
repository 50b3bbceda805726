#pragma once
// Helpers for driving real windows from a test: a host window, a message
// pump, real keyboard and mouse input, and an answerer that handles a modal
// dialog while it runs.
#include "windefs.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace viewtest {

// Handles every message waiting for this thread.
inline void Pump() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Handles what is waiting, injected input included, until the queue is
// quiet; `pump` handles the waiting messages once (the application's own
// loop, so its dialogs get their keyboard interface).
template <class PumpFn> void Settle(PumpFn pump) {
    // Injected input reaches the queue through the server: a few quiet
    // rounds in a row say it has all been handled.
    int quiet = 0;
    const DWORD start = ::GetTickCount();
    while (quiet < 3 && ::GetTickCount() - start < 2000) {
        pump();
        if (::GetQueueStatus(QS_ALLINPUT) == 0)
            ++quiet;
        else
            quiet = 0;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

inline INPUT KeyInput(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(vk, 0));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    if (vk == VK_NEXT || vk == VK_PRIOR || vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP ||
        vk == VK_DOWN)
        in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    return in;
}

// Real key input through the system, as the keyboard gives it: the modifiers
// go down, the key is pressed and released, the modifiers come up. The caller
// settles the queue.
inline void SendKeys(WORD vk, std::initializer_list<WORD> modifiers = {}) {
    std::vector<INPUT> inputs;
    for (WORD m : modifiers)
        inputs.push_back(KeyInput(m, false));
    inputs.push_back(KeyInput(vk, false));
    inputs.push_back(KeyInput(vk, true));
    for (auto m = modifiers.end(); m != modifiers.begin();)
        inputs.push_back(KeyInput(*--m, true));
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

inline POINT Centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A left-button press and release on a point of a window's client area.
inline void ClickAt(HWND hwnd, POINT p) {
    ::SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    ::SendMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
}

// A plain top-level window to put the windows under test in. It stays
// hidden: a visible top-level window costs seconds to take down under Wine
// without a window manager.
class HostWindow {
  public:
    HostWindow(int width, int height) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ViewTestHost";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        ::RegisterClassA(&wc);
        hwnd_ = ::CreateWindowExA(0, "ViewTestHost", "Host", WS_OVERLAPPEDWINDOW, 50, 50, width,
                                  height, nullptr, nullptr, wc.hInstance, nullptr);
    }
    ~HostWindow() { ::DestroyWindow(hwnd_); }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    HWND Handle() const { return hwnd_; }

  private:
    HWND hwnd_;
};

inline std::string WindowText(HWND hwnd) {
    char buffer[512] = "";
    ::GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

inline std::string ItemText(HWND dialog, int id) {
    return WindowText(::GetDlgItem(dialog, id));
}

// While it lives, looks every few milliseconds for a visible dialog of this
// thread with the caption; the first time it finds one it calls `answer`
// with it (which reads the dialog and ends it). Thread timers with a
// procedure keep running inside the dialog manager's modal loop.
class DialogAnswerer {
  public:
    DialogAnswerer(std::string caption, std::function<void(HWND)> answer)
        : caption_(std::move(caption)), answer_(std::move(answer)) {
        current_ = this;
        timer_ = ::SetTimer(nullptr, 0, 20, &DialogAnswerer::Tick);
    }
    ~DialogAnswerer() {
        ::KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;
    bool Answered() const { return answered_; }

  private:
    static BOOL CALLBACK Find(HWND hwnd, LPARAM lParam) {
        auto* self = reinterpret_cast<DialogAnswerer*>(lParam);
        if (::IsWindowVisible(hwnd) && WindowText(hwnd) == self->caption_) {
            self->found_ = hwnd;
            return FALSE;
        }
        return TRUE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        DialogAnswerer* self = current_;
        if (!self || self->answered_)
            return;
        self->found_ = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), &DialogAnswerer::Find,
                            reinterpret_cast<LPARAM>(self));
        if (self->found_) {
            self->answered_ = true;
            self->answer_(self->found_);
        }
    }

    static inline DialogAnswerer* current_ = nullptr;
    std::string caption_;
    std::function<void(HWND)> answer_;
    UINT_PTR timer_ = 0;
    bool answered_ = false;
    HWND found_ = nullptr;
};

// Presses a dialog's button the way a click does.
inline void PressButton(HWND dialog, int id) {
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

} // namespace viewtest
