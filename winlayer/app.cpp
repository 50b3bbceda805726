#include "app.h"

#include "errors.h"

namespace winlayer {

int Application::Run() {
    try {
        InitInstance();
        RethrowPendingError();
        return MessageLoop();
    } catch (...) {
        ::MessageBoxA(nullptr, ErrorText(std::current_exception()).c_str(), "Exception",
                      MB_OK | MB_ICONSTOP | MB_TASKMODAL);
        return -1;
    }
}

void Application::Handle(MSG& msg) {
    if (!msg.hwnd && !(msg.message == WM_TIMER && msg.lParam)) {
        // A thread message such as the tick of a window-less timer (one with
        // a callback of its own is dispatched to it below).
        LRESULT ignored = 0;
        OnMessage(msg.message, msg.wParam, msg.lParam, ignored);
        return;
    }
    HWND main = MainHandle();
    if (accel_ && main && (msg.hwnd == main || ::IsChild(main, msg.hwnd)) &&
        ::TranslateAcceleratorA(main, accel_, &msg))
        return;
    HWND root = ::GetAncestor(msg.hwnd, GA_ROOT);
    if (root && root != main) {
        // The innermost dialog around the window gets the keyboard interface,
        // so a dialog nested in another (a page of a tabbed dialog) moves
        // among its own controls.
        for (HWND w = msg.hwnd; w; w = (w == root) ? nullptr : ::GetParent(w)) {
            char cls[16] = "";
            ::GetClassNameA(w, cls, sizeof cls);
            if (lstrcmpA(cls, "#32770") == 0) {
                if (::IsDialogMessageA(w, &msg))
                    return;
                break;
            }
        }
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
}

int Application::MessageLoop() {
    MSG msg;
    for (;;) {
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            IdleAction();
            RethrowPendingError();
        }
        BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1)
            return got == 0 ? static_cast<int>(msg.wParam) : -1;
        Handle(msg);
        RethrowPendingError();
    }
}

void Application::ModalLoop(const bool& done) {
    MSG msg;
    while (!done) {
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
            IdleAction();
        BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (got == -1)
            return;
        Handle(msg);
        RethrowPendingError();
    }
}

void Application::PumpWaitingMessages() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        Handle(msg);
        RethrowPendingError();
    }
}

} // namespace winlayer
