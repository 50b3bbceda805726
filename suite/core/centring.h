#pragma once

// Where a dialog goes when it is centred over an area (its owner, or the
// work area itself) and then kept inside a work area. Plain arithmetic.

namespace suite {

// Screen coordinates, right and bottom excluded, as a Windows RECT.
struct Area {
    int left, top, right, bottom;
};

struct Spot {
    int x, y;
};

// Halves are truncated toward zero; an edge past the work area's right or
// bottom is pulled back to it, then one past its left or top, so that a
// dialog larger than the work area shows its top left corner (its caption).
constexpr Spot CentredSpot(const Area& over, int width, int height, const Area& work) {
    Spot spot{over.left + (over.right - over.left - width) / 2,
              over.top + (over.bottom - over.top - height) / 2};
    if (spot.x + width > work.right)
        spot.x = work.right - width;
    if (spot.y + height > work.bottom)
        spot.y = work.bottom - height;
    if (spot.x < work.left)
        spot.x = work.left;
    if (spot.y < work.top)
        spot.y = work.top;
    return spot;
}

} // namespace suite
