/*
 * Picks the picture size that suits a DPI and loads it, falling back to the 16-pixel resource.
 * LoadArt loads a device-dependent bitmap as it is. LoadSchemeArt loads a DIB section instead, so
 * that its pixels can be read as 32-bit values, and rewrites its fixed greys and black in place to
 * the current system colours.
 */
#include "art.h"

#include "resource.h"
#include "win/dpi.h"
#include "window.h"

#include <utility>
#include <vector>

namespace tempra {

int ArtSide(int dpi) {
    const int wanted = dpi::Scale(16, dpi);
    // Each larger side is taken only once it is reached: a wanted side of 20 keeps 16, and 28
    // keeps 24.
    return wanted >= 32 ? 32 : wanted >= 24 ? 24 : 16;
}

UINT ArtId(UINT id, int dpi) {
    switch (ArtSide(dpi)) {
    case 32:
        return id + IDB_ART32;
    case 24:
        return id + IDB_ART24;
    default:
        return id;
    }
}

HBITMAP LoadArt(UINT id, int dpi) {
    HINSTANCE module = winlayer::ModuleInstance();
    if (HBITMAP chosen = ::LoadBitmapA(module, MAKEINTRESOURCEA(ArtId(id, dpi))))
        return chosen;
    return ::LoadBitmapA(module, MAKEINTRESOURCEA(id));
}

namespace {

COLORREF AsPixel(COLORREF c) {
    // A COLORREF holds red in its low byte while a 32-bit DIB pixel holds blue there, so colours
    // are swapped both for the comparison and for the value written back.
    return RGB(GetBValue(c), GetGValue(c), GetRValue(c)); // a DIB's blue, green, red
}

HBITMAP InSchemeColours(HBITMAP art) {
    BITMAP bm{};
    if (!art || !::GetObjectA(art, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return art;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = bm.bmWidth;
    info.bmiHeader.biHeight = bm.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    HDC screen = ::GetDC(nullptr);
    const UINT rows = static_cast<UINT>(bm.bmHeight);
    if (::GetDIBits(screen, art, 0, rows, pixels.data(), &info, DIB_RGB_COLORS) == 0) {
        ::ReleaseDC(nullptr, screen);
        return art;
    }
    const std::pair<COLORREF, int> map[] = {{RGB(0, 0, 0), COLOR_BTNTEXT},
                                            {RGB(128, 128, 128), COLOR_BTNSHADOW},
                                            {RGB(192, 192, 192), COLOR_BTNFACE},
                                            {RGB(223, 223, 223), COLOR_3DLIGHT}};
    for (DWORD& p : pixels)
        for (const auto& [from, element] : map)
            if ((p & 0xFFFFFF) == AsPixel(from)) {
                p = AsPixel(::GetSysColor(element));
                break;
            }
    ::SetDIBits(screen, art, 0, rows, pixels.data(), &info, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    return art;
}

} // namespace

HBITMAP LoadSchemeArt(UINT id, int dpi) {
    HINSTANCE module = winlayer::ModuleInstance();
    for (UINT chosen : {ArtId(id, dpi), id})
        if (HANDLE art = ::LoadImageA(module, MAKEINTRESOURCEA(chosen), IMAGE_BITMAP, 0, 0,
                                      LR_CREATEDIBSECTION))
            return InSchemeColours(static_cast<HBITMAP>(art));
    return nullptr;
}

} // namespace tempra
