/*
 * Finds the work area of the right monitor, lets CentredSpot place the dialog's current size over
 * the given rectangle or that work area while keeping it inside the work area, then moves the
 * dialog without resizing, reordering or activating it.
 */
#include "centre_dialog.h"

#include "centring.h"

namespace suite {

namespace {

RECT WorkAreaOf(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor && ::GetMonitorInfoA(monitor, &info))
        return info.rcWork;
    // When monitor information is unavailable, the primary screen's size is the fallback.
    // SystemParametersInfo then replaces it with the system work area when it succeeds.
    RECT area{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

Area AreaOf(const RECT& r) {
    return Area{r.left, r.top, r.right, r.bottom};
}

} // namespace

RECT MonitorWorkArea(HWND window) {
    return WorkAreaOf(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

void CentreDialog(HWND dialog, const RECT* over) {
    RECT work;
    if (over) {
        work = WorkAreaOf(::MonitorFromRect(over, MONITOR_DEFAULTTONEAREST));
    } else {
        HWND owner = ::GetWindow(dialog, GW_OWNER);
        work = MonitorWorkArea(owner ? owner : dialog);
    }
    RECT box;
    ::GetWindowRect(dialog, &box);
    const Spot spot = CentredSpot(AreaOf(over ? *over : work), box.right - box.left,
                                  box.bottom - box.top, AreaOf(work));
    ::SetWindowPos(dialog, nullptr, spot.x, spot.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace suite
