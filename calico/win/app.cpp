/*
 * Starts, runs and stops the tray program over one shared state record reached through Calico().
 * StartCalico must come first: it resets the record and makes the hidden window. RunCalico then
 * pumps messages until the quit message, while tests call StopCalico instead.
 */
#include "calico.h"

namespace calico {

CalicoState& Calico() {
    static CalicoState state;
    return state;
}

bool StartCalico(HINSTANCE instance, Platform& platform, Keyboard& keyboard, KeyStore& store) {
    CalicoState& s = Calico();
    // Every start begins from a default record, so a second start in one process keeps nothing
    // from the first.
    s = CalicoState();
    s.instance = instance;
    s.platform = &platform;
    s.keyboard = &keyboard;
    s.store = &store;

    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = CalicoWindowProc;
    wc.hInstance = instance;
    wc.hIcon = ::LoadIconA(instance, MAKEINTRESOURCEA(110));
    wc.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClassName;
    // A class still registered by an earlier start in this process is reused, not treated as
    // failure.
    if (!::RegisterClassA(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;
    HWND window = ::CreateWindowExA(0, kClassName, kWindowTitle, WS_OVERLAPPED, 40, 40, 200, 200,
                                    nullptr, nullptr, instance, nullptr);
    if (!window)
        return false;
    ::ShowWindow(window, SW_HIDE);
    return true;
}

int RunCalico() {
    MSG msg;
    int got;
    while ((got = ::GetMessageA(&msg, nullptr, 0, 0)) != 0) {
        // GetMessage returns -1 on an error; the loop ends with code 0 rather than spinning.
        if (got == -1)
            return 0;
        // Keyboard navigation of the help window, then of the options window.
        CalicoState& s = Calico();
        // A message that IsDialogMessage consumed for a modeless window must not also be
        // dispatched.
        if (s.helpWindow && ::IsDialogMessageA(s.helpWindow, &msg))
            continue;
        if (s.optionsWindow && ::IsDialogMessageA(s.optionsWindow, &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    Calico().image.Reset();
    return static_cast<int>(msg.wParam);
}

void StopCalico() {
    CalicoState& s = Calico();
    if (s.window)
        ::DestroyWindow(s.window);
    // Drop the quit message the window posts: tests go on pumping.
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    s.image.Reset();
    ::UnregisterClassA(kClassName, s.instance);
}

} // namespace calico
