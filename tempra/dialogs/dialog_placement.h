#pragma once
// Placing dialogs: centred over the parent's client area or on the screen of
// the owner's monitor, and always kept inside that monitor's work area.
#include "windefs.h"

namespace tempra {

// Over the client area of the dialog's parent when it still exists,
// otherwise in the work area of its monitor. The size does not change.
void CenterOverParent(HWND dialog);
// In the work area of the owner's monitor, whatever the parent's place.
void CenterOnScreen(HWND dialog);

} // namespace tempra
