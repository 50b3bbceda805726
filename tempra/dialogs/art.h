#pragma once
// tempra's small pictures come drawn at 16, 24 and 32 pixels (the larger
// ones under the 16-pixel id plus IDB_ART24 or IDB_ART32): a window takes
// the largest that is not larger than 16 pixels at its DPI, so a picture is
// never stretched; between the sizes it keeps the smaller one.
#include <windows.h>

namespace tempra {

// 16, 24 or 32.
int ArtSide(int dpi);
// The resource id of picture `id` (its 16-pixel id) for a DPI.
UINT ArtId(UINT id, int dpi);
// The picture for a DPI; the 16-pixel one when the module lacks the larger.
HBITMAP LoadArt(UINT id, int dpi);
// The picture in the system's colours: its greys become the 3-D colours (as
// LR_LOADMAP3DCOLORS makes them) and its black the button text, so that it
// stays visible in a high-contrast scheme. At the standard colours it is
// the picture as drawn.
HBITMAP LoadSchemeArt(UINT id, int dpi);

} // namespace tempra
