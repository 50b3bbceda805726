/*
 * Shows a bitmap resource in a borderless, topmost tool popup centred on the screen and closes it
 * on the first of three events. Show loads the bitmap and creates and shows the window;
 * SetupWindow then starts the close timer and takes mouse capture. The timer, a click and lost
 * capture all end in EvTimer, which destroys the window.
 */
#include "splash.h"

namespace tempra {

namespace {
constexpr UINT_PTR kCloseTimer = 1;
}

// clang-format off
WL_BEGIN_TABLE(TSplashWindow)
    WL_EV(WM_PAINT, EvPaint),
    WL_EV(WM_TIMER, EvTimer),
    WL_EV(WM_LBUTTONDOWN, EvClick),
    WL_EV(WM_RBUTTONDOWN, EvClick),
    WL_EV(WM_CAPTURECHANGED, EvCaptureChanged),
WL_END_TABLE
// clang-format on

bool TSplashWindow::Show(UINT bitmapId, UINT milliseconds) {
    bitmap_.Reset(::LoadBitmapA(winlayer::ModuleInstance(), MAKEINTRESOURCEA(bitmapId)));
    if (!bitmap_)
        return false;
    BITMAP info{};
    ::GetObjectA(bitmap_.Get(), sizeof info, &info);
    milliseconds_ = milliseconds;
    RegisterClass("SplashClass", 0, static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH)));
    // Centred by halving the leftover space: a 400-pixel-wide bitmap on a 1920-pixel screen gives
    // x = 760.
    int x = (::GetSystemMetrics(SM_CXSCREEN) - info.bmWidth) / 2;
    int y = (::GetSystemMetrics(SM_CYSCREEN) - info.bmHeight) / 2;
    CreateWin(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "SplashClass", "", WS_POPUP, x, y, info.bmWidth,
              info.bmHeight, nullptr, 0);
    if (!hwnd_)
        return false;
    ::SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::UpdateWindow(hwnd_);
    return true;
}

void TSplashWindow::SetupWindow() {
    ::SetTimer(hwnd_, kCloseTimer, milliseconds_, nullptr);
    ::SetCapture(hwnd_);
}

LRESULT TSplashWindow::EvPaint(WPARAM, LPARAM) {
    winlayer::PaintDC dc(hwnd_);
    winlayer::MemoryDC mem(dc);
    winlayer::SelectObj sel(mem, bitmap_.Get());
    RECT rc;
    ::GetClientRect(hwnd_, &rc);
    ::BitBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, SRCCOPY);
    return 0;
}

LRESULT TSplashWindow::EvTimer(WPARAM, LPARAM) {
    ::KillTimer(hwnd_, kCloseTimer);
    // Set before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise post a second close.
    closing_ = true;
    ::ReleaseCapture();
    Destroy();
    return 0;
}

LRESULT TSplashWindow::EvClick(WPARAM, LPARAM) {
    return EvTimer(0, 0);
}

// Capture taken away by another window (a message box): the picture goes.
LRESULT TSplashWindow::EvCaptureChanged(WPARAM, LPARAM) {
    if (!closing_)
        ::PostMessageA(hwnd_, WM_TIMER, kCloseTimer, 0);
    return 0;
}

} // namespace tempra
