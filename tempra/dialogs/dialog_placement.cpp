#include "dialog_placement.h"

#include "centering.h"

namespace tempra {

namespace {

void PlaceOver(HWND dialog, HWND parent) {
    RECT box;
    ::GetWindowRect(dialog, &box);
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    RECT area{0, 0, screenWidth, screenHeight};
    if (parent) {
        ::GetClientRect(parent, &area);
        POINT origin{0, 0};
        ::ClientToScreen(parent, &origin);
        ::OffsetRect(&area, origin.x, origin.y);
    }
    const DialogSpot spot =
        CenterDialog(area.left, area.top, area.right - area.left, area.bottom - area.top,
                     box.right - box.left, box.bottom - box.top, screenWidth, screenHeight);
    ::SetWindowPos(dialog, nullptr, spot.x, spot.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

void CenterOverParent(HWND dialog) {
    HWND parent = ::GetParent(dialog);
    PlaceOver(dialog, parent && ::IsWindow(parent) ? parent : nullptr);
}

void CenterOnScreen(HWND dialog) {
    PlaceOver(dialog, nullptr);
}

} // namespace tempra
