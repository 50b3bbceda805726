/*
 * Checks that CentredSpot centres a w by h box over an owner area and then moves it back inside a
 * work area, both on a screen at the origin and on a work area with negative and offset
 * coordinates. Areas read left, top, right, bottom, and each expected spot below is worked out by
 * hand.
 */
#include "centring.h"

#include <gtest/gtest.h>

namespace {

using suite::Area;
using suite::CentredSpot;
using suite::Spot;

TEST(CentredSpotTest, CentresThenKeepsInsideTheWorkArea) {
    struct Case {
        const char* what;
        Area over;
        int w, h;
        Spot spot;
    };
    const Area screen{0, 0, 1024, 768};
    // Centring adds half the leftover to the owner's edge, so 100 + (400 - 200) / 2 = 200 and 100
    // + (300 - 101) / 2 = 199. A box past the edge is pulled back, so 950 becomes 1024 - 200 =
    // 824. A box wider than the area would sit at -88, but it ends at 0, so the left and top edges
    // win.
    const Case cases[] = {
        {"inside the owner", {100, 100, 500, 400}, 200, 101, {200, 199}},
        {"half the overflow up and left", {300, 200, 400, 250}, 200, 150, {250, 150}},
        {"odd overflow truncates toward zero", {300, 200, 400, 250}, 201, 151, {250, 150}},
        {"past the right and bottom edges", {900, 700, 1200, 900}, 200, 100, {824, 668}},
        {"larger than the work area", {0, 0, 1024, 768}, 1200, 900, {0, 0}},
        {"owner off the top left", {-300, -200, -200, -100}, 50, 50, {0, 0}},
    };
    for (const Case& c : cases) {
        const Spot s = CentredSpot(c.over, c.w, c.h, screen);
        EXPECT_EQ(s.x, c.spot.x) << c.what;
        EXPECT_EQ(s.y, c.spot.y) << c.what;
    }
}

// A second monitor left of the primary one, its taskbar at the top: the
// dialog stays on that monitor, below its taskbar.
TEST(CentredSpotTest, KeepsToAWorkAreaAwayFromTheOrigin) {
    const Area work{-1280, 40, 0, 1024};
    struct Case {
        const char* what;
        Area over;
        Spot spot;
    };
    const Case cases[] = {
        {"centred over the work area", work, {-740, 452}},
        {"owner at the left edge", {-1400, 500, -1200, 600}, {-1280, 470}},
        {"owner under the taskbar", {-800, 0, -600, 60}, {-800, 40}},
        {"owner past the right edge", {-100, 900, 300, 1100}, {-200, 864}},
    };
    for (const Case& c : cases) {
        const Spot s = CentredSpot(c.over, 200, 160, work);
        EXPECT_EQ(s.x, c.spot.x) << c.what;
        EXPECT_EQ(s.y, c.spot.y) << c.what;
    }
}

} // namespace
