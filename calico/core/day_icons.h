#pragma once
// The pre-drawn tray images: one per (icon style, day of the month), and day
// 32 for the copy feedback picture.
#include "settings.h"

#include <array>

namespace calico {

constexpr int kProgramIcon = 110;
constexpr int kFeedbackDay = 32;

// Three rows of 32 image numbers (White, Transparent, Gray), looked up at
// row * 32 + day - 1.
extern const std::array<int, 96> kDayIconTable;

// The image number for a style and a day 1..32 (out-of-range days are clamped).
int DayImage(IconStyle style, int day);

} // namespace calico
