#include "win/dpi.h"

namespace dpi {

namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetDpiForSystemFn = UINT(WINAPI*)();
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);

// The per-monitor functions of user32, null where the system has none. Looked
// up once; GetProcAddress gives every entry point as one untyped pointer
// (FARPROC), cast here to its own type through void*, which keeps the compiler
// from warning of a cast between unrelated function types.
struct PerMonitor {
    GetDpiForWindowFn getDpiForWindow = nullptr;
    GetDpiForSystemFn getDpiForSystem = nullptr;
    GetSystemMetricsForDpiFn getSystemMetricsForDpi = nullptr;

    PerMonitor() {
        HMODULE user32 = ::GetModuleHandleA("user32.dll");
        if (!user32)
            return;
        getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
            reinterpret_cast<void*>(::GetProcAddress(user32, "GetDpiForWindow")));
        getDpiForSystem = reinterpret_cast<GetDpiForSystemFn>(
            reinterpret_cast<void*>(::GetProcAddress(user32, "GetDpiForSystem")));
        getSystemMetricsForDpi = reinterpret_cast<GetSystemMetricsForDpiFn>(
            reinterpret_cast<void*>(::GetProcAddress(user32, "GetSystemMetricsForDpi")));
    }
};

const PerMonitor& Functions() {
    static const PerMonitor functions;
    return functions;
}

} // namespace

int ForSystem() {
    if (Functions().getDpiForSystem)
        return static_cast<int>(Functions().getDpiForSystem());
    HDC screen = ::GetDC(nullptr);
    const int value = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : kBase;
    if (screen)
        ::ReleaseDC(nullptr, screen);
    return value > 0 ? value : kBase;
}

int ForWindow(HWND window) {
    if (window && Functions().getDpiForWindow)
        if (const UINT value = Functions().getDpiForWindow(window))
            return static_cast<int>(value);
    return ForSystem();
}

int Scale(int pixels96, int dpi) {
    return ::MulDiv(pixels96, dpi, kBase);
}

int Metric(int index, int dpi) {
    if (Functions().getSystemMetricsForDpi)
        return Functions().getSystemMetricsForDpi(index, static_cast<UINT>(dpi));
    // Without per-monitor support the metrics are those of the system's DPI.
    return ::MulDiv(::GetSystemMetrics(index), dpi, ForSystem());
}

int SmallIconSize(int dpi) {
    return Metric(SM_CXSMICON, dpi);
}

int IconSize(int dpi) {
    return Metric(SM_CXICON, dpi);
}

int OnChanged(HWND window, WPARAM wParam, LPARAM lParam) {
    if (const RECT* suggested = reinterpret_cast<const RECT*>(lParam))
        ::SetWindowPos(window, nullptr, suggested->left, suggested->top,
                       suggested->right - suggested->left, suggested->bottom - suggested->top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    const int value = HIWORD(wParam);
    return value > 0 ? value : ForWindow(window);
}

} // namespace dpi
