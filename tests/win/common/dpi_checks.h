#pragma once
// Checks for the GUI tests that a window drawn at the DPI the test runs at
// (the test command runs the GUI tests at 96, 144 and 192) cuts nothing off:
// each control's text fits the control in its font, list lines are as tall
// as their font and pictures, header and tab captions fit their items, and
// every shown control lies inside its window. Call NothingClipped on each
// window a test opens, in each of its states.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dpicheck {

// The DPI the window is drawn at (its monitor's where the system knows
// per-monitor DPI, else the system's).
int DpiOf(HWND window);
// A length in 100 % pixels at the window's DPI.
int Scaled(HWND window, int pixels96);

// One line for each thing cut off among the window's controls (all of them,
// hidden ones too, so a state not shown yet is checked as well); empty when
// nothing is.
std::vector<std::string> ClippedControls(HWND window);
// EXPECT_TRUE(NothingClipped(window)): fails with the window's caption, its
// DPI and the lines of ClippedControls.
::testing::AssertionResult NothingClipped(HWND window);

// Sends WM_DPICHANGED as the system does when a window moves to a monitor of
// another scale: DPI `to` and the window's rectangle scaled from its top
// left corner (from DPI `from`) as the place suggested. Returns that place.
RECT SendDpiChanged(HWND window, int from, int to);
// A DPI other than the one given, for such a change.
int OtherDpi(int dpi);

// The side of the picture LoadImage takes from icon resource `iconId` of a
// module for a size: `size` itself when there is art drawn for it, another
// side when the picture would be stretched.
int IconArtSize(HMODULE module, int iconId, int size);
// The side of an icon's picture (0 for none).
int IconSide(HICON icon);

} // namespace dpicheck
