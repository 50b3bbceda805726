#pragma once
// Notification-area icons that answer the keyboard as the system's own do.
// Asked for version 4, the shell tells a keyboard choice (Enter or Space:
// NIN_KEYSELECT) and the menu key or Shift+F10 (WM_CONTEXTMENU) and says
// where the icon is; its callback then carries the event and the icon's id
// in lParam and that place in wParam. A shell that does not know version 4
// keeps the first form (wParam the id, lParam the mouse message).
#include <windows.h>

#include <shellapi.h>

namespace suite {

// The standard tip of a version-4 icon (Vista and later); without it the
// shell leaves the tip to the program.
constexpr UINT kShowTip = 0x80; // NIF_SHOWTIP

// The record that asks the shell for version 4 (NIM_SETVERSION).
NOTIFYICONDATAA VersionRecord(HWND owner, UINT id);

// A callback of the icon, in either form, in the first form's words: the
// keyboard's choice reads as a left double-click, the menu request as a
// right button press. A version-4 right press (its WM_CONTEXTMENU follows)
// and a single click's NIN_SELECT read as 0, so that nothing happens twice.
struct TrayCallback {
    bool ours = false;     // the callback is for this icon
    UINT mouse = 0;        // WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_MOUSEMOVE...
    bool anchored = false; // the shell said where the icon is (version 4)
    POINT anchor{0, 0};    // there, on the screen: where the menu opens
};
TrayCallback ReadTrayCallback(UINT id, WPARAM wParam, LPARAM lParam);

} // namespace suite
