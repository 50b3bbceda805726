#pragma once
// Where a dialog goes when it is centred over an area (its parent's client
// area or the screen) and then kept on the screen. Plain arithmetic.

namespace tempra {

struct DialogSpot {
    int x;
    int y;
};

// areaX, areaY, areaWidth, areaHeight: the area in screen coordinates;
// width, height: the dialog's size; screenWidth, screenHeight: the screen.
// Halves are truncated toward zero; an edge past the screen's right or bottom
// is pulled back to it, and a negative coordinate becomes 0.
inline DialogSpot CenterDialog(int areaX, int areaY, int areaWidth, int areaHeight, int width,
                               int height, int screenWidth, int screenHeight) {
    DialogSpot spot{areaX + (areaWidth - width) / 2, areaY + (areaHeight - height) / 2};
    if (spot.x + width > screenWidth)
        spot.x = screenWidth - width;
    if (spot.y + height > screenHeight)
        spot.y = screenHeight - height;
    if (spot.x < 0)
        spot.x = 0;
    if (spot.y < 0)
        spot.y = 0;
    return spot;
}

} // namespace tempra
