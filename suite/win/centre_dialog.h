#pragma once

// Centring a dialog on the monitor it belongs to: over its owner, kept inside
// the work area (the screen less the taskbar) of the monitor that shows the
// owner, which need not be the primary one.

#include <windows.h>

namespace suite {

// The work area of the monitor that shows most of the window, or of the
// nearest monitor when it shows on none.
RECT MonitorWorkArea(HWND window);

// Moves the dialog, its size unchanged, centred over `over` (screen
// coordinates) and kept inside the work area of the monitor that shows most
// of `over`. Without `over`: centred in the work area of its owner's monitor,
// or of its own when it has no owner.
void CentreDialog(HWND dialog, const RECT* over);

} // namespace suite
