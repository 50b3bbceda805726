#pragma once
// The numbers behind a spin edit: format, steps, range and value, the
// stepping and clamping rules and the right-click menu of values.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tempra {

class TSpinAttr {
  public:
    // "" for whole numbers; ".2 kg" for two decimals followed by " kg";
    // any other text is a suffix after a whole number.
    void SetFormat(const std::string& format);
    // Also puts the value at the minimum.
    void SetRange(double minimum, double maximum);

    const std::string& Format() const { return format_; }
    int Decimals() const { return decimals_; }
    double Increment() const { return increment_; }
    double LargeIncrement() const { return largeIncrement_; }
    double Minimum() const { return minimum_; }
    double Maximum() const { return maximum_; }

    double value = 0;
    bool clampOnLeaving = true;
    bool popupOnRightClick = false;

    // The text of a value: with decimals as a floating number, else the value
    // cut toward zero to a whole number; then the suffix.
    std::string ValueText(double v) const;
    // The number at the start of a text (at most 9 characters are read); a
    // text that holds none reads as 0. inRange tells whether it lies in the range.
    double ReadValue(std::string_view text, bool* inRange = nullptr) const;
    double Clamp(double v) const;

    // The value after a step up / down from `current`, or `current` itself
    // when it is already at or past that end of the range (no wrap-around).
    double SteppedUp(double current, double step) const;
    double SteppedDown(double current, double step) const;
    bool CanStepUp(double current) const { return current < maximum_; }
    bool CanStepDown(double current) const { return current > minimum_; }

  private:
    std::string format_;
    std::string suffix_;
    int decimals_ = 0;
    double increment_ = 1;
    double largeIncrement_ = 5;
    double minimum_ = 0;
    double maximum_ = 100;
};

// One entry of the right-click menu.
struct SpinMenuEntry {
    double value;
    std::string label;
    unsigned id;      // command id: kSpinMenuFirstId + position
    bool checked;     // the entry within half a step of the current value
    bool columnBreak; // the entry starts a new menu column
};

constexpr unsigned kSpinMenuFirstId = 10000;

// What fits on the screen: rows of a column (screen height / caption
// height) and how many columns are side by side.
struct SpinMenuRoom {
    int rowsPerColumn = 1;
    int columns = 1;
};

// The values minimum, minimum + increment, ... up to the maximum, one entry
// each. When there are more than the screen holds, the menu steps instead by
// the smallest round multiple of the increment (1, 2 or 5 times a power of
// ten) that fits, from the minimum through the round values to the maximum.
std::vector<SpinMenuEntry> BuildSpinMenu(const TSpinAttr& attr, double current,
                                         const SpinMenuRoom& room);

} // namespace tempra
