#include "art.h"

#include "resource.h"
#include "win/dpi.h"
#include "window.h"

namespace tempra {

int ArtSide(int dpi) {
    const int wanted = dpi::Scale(16, dpi);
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

} // namespace tempra
