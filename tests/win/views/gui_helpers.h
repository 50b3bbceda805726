#pragma once
// Helpers for driving real windows from a test: a host window, a message
// pump, and an answerer that handles a modal dialog while it runs.
#include "windefs.h"

#include <functional>
#include <string>

namespace viewtest {

// Handles every message waiting for this thread.
inline void Pump() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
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
