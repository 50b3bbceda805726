/*
 * Holds a spin edit's numeric settings; it turns values into text and back, steps and clamps them,
 * and lists values for the right-click menu. SetFormat derives the decimals, the suffix and both
 * increments. SetRange resets value to the minimum. BuildSpinMenu reads the range and the
 * increment from the attribute and labels each entry with ValueText.
 */
#include "spin_attr.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace tempra {

namespace {

// Floating values that should be equal may differ in the last bits.
constexpr double kSlack = 1e-9;

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

void TSpinAttr::SetFormat(const std::string& format) {
    format_ = format;
    decimals_ = 0;
    suffix_ = format;
    if (!format.empty() && format[0] == '.') {
        size_t i = 1;
        int digits = 0;
        // Decimals are capped at 9; ".2 kg" gives 2 decimals, suffix " kg", increment 0.01 and
        // large increment 0.05.
        while (i < format.size() && IsDigit(format[i]))
            digits = std::min(digits * 10 + (format[i++] - '0'), 9);
        decimals_ = digits;
        suffix_ = format.substr(i);
    }
    increment_ = std::pow(10.0, -decimals_);
    largeIncrement_ = 5 * increment_;
}

void TSpinAttr::SetRange(double minimum, double maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
    value = minimum;
}

std::string TSpinAttr::ValueText(double v) const {
    char text[64];
    // As in SetFormat, only a leading '.' selects decimals; otherwise the cast cuts toward zero,
    // so -2.7 prints as -2.
    if (format_.size() > 0 && format_[0] == '.')
        std::snprintf(text, sizeof text, "%.*f", decimals_, v);
    else
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(v));
    return text + suffix_;
}

double TSpinAttr::ReadValue(std::string_view text, bool* inRange) const {
    // "1234567890" thus reads as 123456789.
    text = text.substr(0, 9);
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    double v = 0;
    while (i < text.size() && IsDigit(text[i]))
        v = v * 10 + (text[i++] - '0');
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && IsDigit(text[i]); ++i, scale /= 10)
            v += (text[i] - '0') * scale;
    }
    if (negative)
        v = -v;
    // The range test uses the unclamped number; clamping is left to the caller.
    if (inRange)
        *inRange = v >= minimum_ && v <= maximum_;
    return v;
}

double TSpinAttr::Clamp(double v) const {
    return std::min(std::max(v, minimum_), maximum_);
}

double TSpinAttr::SteppedUp(double current, double step) const {
    // A value already above the maximum is returned as it is, not pulled down to the maximum.
    return current >= maximum_ ? current : std::min(current + step, maximum_);
}

double TSpinAttr::SteppedDown(double current, double step) const {
    return current > minimum_ ? std::max(current - step, minimum_) : current;
}

namespace {

// How many values the menu holds when it steps by `step`: the minimum, the
// multiples of the step between the ends, and the maximum.
long CountAtStep(double minimum, double maximum, double step) {
    // first and last are the multiples of the step strictly inside the range; kSlack stops an end
    // that is itself a multiple from being counted twice. For 0..100 by 20, first is 1 and last is
    // 4, giving 2 + 4 = 6 values.
    const double first = std::floor(minimum / step + kSlack) + 1;
    const double last = std::ceil(maximum / step - kSlack) - 1;
    return 2 + static_cast<long>(std::max(0.0, last - first + 1));
}

} // namespace

std::vector<SpinMenuEntry> BuildSpinMenu(const TSpinAttr& attr, double current,
                                         const SpinMenuRoom& room) {
    std::vector<double> values;
    const double minimum = attr.Minimum(), maximum = attr.Maximum(), inc = attr.Increment();
    if (maximum < minimum || inc <= 0)
        return {};
    const long rows = std::max(1, room.rowsPerColumn);
    // The capacity is at least 2, so the minimum and maximum always fit.
    const long capacity = std::max(2L, rows * std::max(1, room.columns));
    const double count = std::floor((maximum - minimum) / inc + kSlack) + 1;
    double step = inc;
    if (count <= capacity) {
        for (long k = 0; k < static_cast<long>(count); ++k)
            values.push_back(minimum + k * inc);
    } else {
        static const int kRound[] = {1, 2, 5};
        // Tries 1, 2, 5, 10, 20, 50 ... times the increment until the values fit; 0..100 by 1 with
        // 30 rows gives 101, then 51, then 21 at step 5. The count falls toward 2 as the step
        // grows, so the loop ends.
        for (double power = inc;; power *= 10) {
            bool found = false;
            for (int r : kRound) {
                step = power * r;
                if (CountAtStep(minimum, maximum, step) <= capacity) {
                    found = true;
                    break;
                }
            }
            if (found)
                break;
        }
        values.push_back(minimum);
        // Only multiples strictly between the ends are listed, so a minimum of 3 with step 5 is
        // followed by 5, 10, ...
        for (double j = std::floor(minimum / step + kSlack) + 1; j * step < maximum - kSlack; ++j)
            values.push_back(j * step);
        values.push_back(maximum);
    }

    // The one entry nearest the current value is checked, if it is within half a step.
    size_t nearest = 0;
    for (size_t k = 1; k < values.size(); ++k)
        if (std::fabs(values[k] - current) < std::fabs(values[nearest] - current))
            nearest = k;
    // values holds at least one entry here. Between coarse entries no entry may be checked,
    // because the half-step limit uses the step in use.
    const bool anyChecked = std::fabs(values[nearest] - current) < step / 2;

    std::vector<SpinMenuEntry> entries;
    entries.reserve(values.size());
    // Every rows-th entry starts a new column; with 30 rows, entries 30, 60, ... break.
    for (size_t k = 0; k < values.size(); ++k)
        entries.push_back(SpinMenuEntry{
            values[k], attr.ValueText(values[k]), kSpinMenuFirstId + static_cast<unsigned>(k),
            anyChecked && k == nearest, k > 0 && k % static_cast<size_t>(rows) == 0});
    return entries;
}

} // namespace tempra
