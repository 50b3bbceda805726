/*
 * Centres dialogs over the parent's client area in screen coordinates, or on screen when the
 * parent is gone.
 */
#include "dialog_placement.h"

#include "centre_dialog.h"

namespace tempra {

void CenterOverParent(HWND dialog) {
    HWND parent = ::GetParent(dialog);
    // A parent that is missing or already destroyed falls back to centring on screen.
    if (!parent || !::IsWindow(parent)) {
        CenterOnScreen(dialog);
        return;
    }
    RECT area;
    ::GetClientRect(parent, &area);
    ::MapWindowPoints(parent, HWND_DESKTOP, reinterpret_cast<POINT*>(&area), 2);
    suite::CentreDialog(dialog, &area);
}

void CenterOnScreen(HWND dialog) {
    suite::CentreDialog(dialog, nullptr);
}

} // namespace tempra
