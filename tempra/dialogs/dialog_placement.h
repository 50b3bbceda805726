#pragma once
// Placing dialogs: centred over the parent's client area or on the screen,
// and always kept on the screen.
#include "windefs.h"

namespace tempra {

// Over the client area of the dialog's parent when it still exists,
// otherwise on the screen. The size does not change.
void CenterOverParent(HWND dialog);
// On the screen, whatever the parent.
void CenterOnScreen(HWND dialog);

} // namespace tempra
