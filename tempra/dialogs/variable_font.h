#pragma once
// The small variable-pitch font tempra's controls use for dates, times, keys
// and texts. The system's stock font (ANSI_VAR_FONT) has one size made for
// 100 %; at another DPI the same font is made as much larger.
#include <windows.h>

namespace tempra {

// The stock font at 96 dpi; at other DPIs a font of its face scaled to the
// DPI, made once and kept while the program runs.
HFONT VariableFont(int dpi);
// The font for a window's DPI.
HFONT VariableFontFor(HWND window);

} // namespace tempra
