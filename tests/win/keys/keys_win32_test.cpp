// The Win32 key sink types into the window with the focus; Pause keeps the
// thread's windows served while it waits.
#include "keys_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace tempra {
namespace {

// A window class registered for the life of one test.
class WindowClass {
  public:
    WindowClass(const char* name, WNDPROC proc) : name_(name) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = name;
        atom_ = RegisterClassA(&wc);
    }
    ~WindowClass() {
        if (atom_ != 0)
            UnregisterClassA(name_, GetModuleHandleA(nullptr));
    }
    WindowClass(const WindowClass&) = delete;
    WindowClass& operator=(const WindowClass&) = delete;
    bool ok() const { return atom_ != 0; }

  private:
    const char* name_;
    ATOM atom_ = 0;
};

class Window {
  public:
    explicit Window(HWND hwnd) : hwnd_(hwnd) {}
    ~Window() {
        if (hwnd_ != nullptr)
            DestroyWindow(hwnd_);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    HWND get() const { return hwnd_; }

  private:
    HWND hwnd_;
};

int g_userMessages = 0;
int g_timerCalls = 0;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_USER)
        ++g_userMessages;
    return DefWindowProcA(hwnd, msg, wp, lp);
}

VOID CALLBACK CountingTimer(HWND, UINT, UINT_PTR, DWORD) {
    ++g_timerCalls;
}

TEST(Win32Pause, DispatchesWindowMessagesDropsThreadMessagesAndKeepsQuit) {
    WindowClass cls("TempraPauseTest", CountingProc);
    ASSERT_TRUE(cls.ok());
    Window window(CreateWindowA("TempraPauseTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleA(nullptr), nullptr));
    ASSERT_NE(window.get(), nullptr);
    g_userMessages = 0;
    g_timerCalls = 0;
    PostMessageA(window.get(), WM_USER, 0, 0);
    PostMessageA(window.get(), WM_USER, 0, 0);
    // A timer without a window, like the scheduler's: its ticks must not run inside a pause.
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, CountingTimer);
    ASSERT_NE(timer, 0u);
    PostQuitMessage(3);

    Pause(200);
    KillTimer(nullptr, timer);

    EXPECT_EQ(g_userMessages, 2);
    EXPECT_EQ(g_timerCalls, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
}

// A visible frame with an edit control that holds the keyboard focus.
class TypingTarget {
  public:
    TypingTarget()
        : frame_(CreateWindowA("STATIC", "tempra keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                               400, 120, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr)),
          edit_(CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 360, 24,
                              frame_.get(), nullptr, GetModuleHandleA(nullptr), nullptr)) {
        SetForegroundWindow(frame_.get());
        SetFocus(edit_.get());
        Pause(200); // let activation and focus settle
    }
    bool HasFocus() const { return GetFocus() == edit_.get(); }
    std::string Text() const {
        char buffer[256] = {};
        GetWindowTextA(edit_.get(), buffer, sizeof buffer);
        return buffer;
    }

  private:
    Window frame_;
    Window edit_;
};

TEST(Win32KeySink, TypesTheKeyStringIntoTheFocusedWindow) {
    TypingTarget target;
    ASSERT_TRUE(target.HasFocus());
    Win32KeySink sink;
    Win32KeyboardLayout layout;
    EXPECT_EQ(SendKeys("Hello{bksp}!+ab{left 2}{delete}@", sink, layout), 0);
    Pause(300); // the injected input arrives through the message queue
    EXPECT_EQ(target.Text(), "Hell!@b");
}

} // namespace
} // namespace tempra
