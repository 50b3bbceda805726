#pragma once
// The one place that pulls in the Win32 headers for the window layer, with the
// narrow-character API (schedule and desktop files hold narrow strings).
#ifdef UNICODE
#undef UNICODE
#endif
#ifdef _UNICODE
#undef _UNICODE
#endif
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
// clang-format on
