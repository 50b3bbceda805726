#include "day_icons.h"

#include <algorithm>

namespace calico {

namespace {

constexpr std::array<int, 96> MakeTable() {
    std::array<int, 96> t{};
    // White: days 1..30 at 111..140, 31 at 145, feedback 148.
    for (int d = 1; d <= 30; ++d)
        t[d - 1] = 110 + d;
    t[30] = 145;
    t[31] = 148;
    // Transparent: days 1..8 at 152..159, 9..30 at 161..182 (160 is not a
    // day image), 31 at 183, feedback 184.
    for (int d = 1; d <= 30; ++d)
        t[32 + d - 1] = d <= 8 ? 151 + d : 152 + d;
    t[32 + 30] = 183;
    t[32 + 31] = 184;
    // Gray: days 1..30 at 185..214, 31 at 215, feedback shared with White.
    for (int d = 1; d <= 30; ++d)
        t[64 + d - 1] = 184 + d;
    t[64 + 30] = 215;
    t[64 + 31] = 148;
    return t;
}

} // namespace

const std::array<int, 96> kDayIconTable = MakeTable();

int DayImage(IconStyle style, int day) {
    day = std::clamp(day, 1, kFeedbackDay);
    return kDayIconTable[static_cast<int>(style) * 32 + day - 1];
}

} // namespace calico
