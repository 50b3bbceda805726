/*
 * Hands out the stock variable-pitch font at 96 dpi, or a copy of its LOGFONT with height and
 * width scaled to another DPI, cached per DPI.
 */
#include "variable_font.h"

#include "gdi.h"
#include "win/dpi.h"

#include <map>

namespace tempra {

HFONT VariableFont(int dpi) {
    HFONT stock = static_cast<HFONT>(::GetStockObject(ANSI_VAR_FONT));
    if (dpi == dpi::kBase || dpi <= 0)
        return stock;
    // One font per DPI a window of the program was shown at.
    static std::map<int, winlayer::Font> made;
    winlayer::Font& font = made[dpi];
    if (!font) {
        LOGFONTA lf{};
        ::GetObjectA(stock, sizeof lf, &lf);
        lf.lfHeight = dpi::Scale(lf.lfHeight, dpi);
        lf.lfWidth = dpi::Scale(lf.lfWidth, dpi);
        font.Reset(::CreateFontIndirectA(&lf));
    }
    // If creation fails the stock font is used instead, and the empty cache entry is tried again
    // on the next call.
    return font ? font.Get() : stock;
}

HFONT VariableFontFor(HWND window) {
    return VariableFont(dpi::ForWindow(window));
}

} // namespace tempra
