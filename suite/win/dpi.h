#pragma once
// The DPI a window is shown at, and sizes for it. The programs declare
// per-monitor awareness in their manifests (system awareness where the
// platform has no per-monitor support), so nothing is stretched for them:
// every size they draw or choose in pixels comes from here.
//
// The per-monitor functions (GetDpiForWindow, GetSystemMetricsForDpi,
// Windows 10) are looked up at run time, so the programs still start on
// systems without them; there the system's DPI stands for every window.
#include <windows.h>

namespace dpi {

// 100 %: the DPI that sizes written in pixels were chosen for.
constexpr int kBase = 96;

// WM_DPICHANGED: a per-monitor aware window moved to a monitor of another
// scale, or its monitor's scale changed. HIWORD(wParam) is the new DPI and
// lParam the RECT the system suggests for the window. (The platform headers
// offer it only for newer systems.)
constexpr UINT kChangedMessage = 0x02E0;

// The DPI of the system: of the primary monitor when the user logged on.
int ForSystem();
// The DPI a window is drawn at: its monitor's where per-monitor awareness is
// on, otherwise the system's.
int ForWindow(HWND window);

// A size in 100 % pixels at a DPI (rounded to the nearest pixel).
int Scale(int pixels96, int dpi);

// A system metric (SM_CXSMICON, SM_CXVSCROLL ...) at a DPI.
int Metric(int index, int dpi);
// The side of a small icon (lists, title bars, the notification area) and of
// a large one (dialogs) at a DPI: 16 and 32 at 100 %, 24 and 48 at 150 %.
int SmallIconSize(int dpi);
int IconSize(int dpi);

// Handles WM_DPICHANGED: places the window on the rectangle the system
// suggests and returns the new DPI.
int OnChanged(HWND window, WPARAM wParam, LPARAM lParam);

} // namespace dpi
