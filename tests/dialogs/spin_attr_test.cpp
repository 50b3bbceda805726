/*
 * Tests TSpinAttr, a numeric range whose format string sets both the step sizes and the displayed
 * text. It covers reading typed text, clamping it into the range, and stepping that stops at both
 * ends. It also covers BuildSpinMenu, which turns the range into menu entries with consecutive
 * ids, one checked entry near the current value, and column breaks set by the room given.
 */
#include "spin_attr.h"

#include <gtest/gtest.h>

namespace tempra {
namespace {

// Sets the format before the range; the default empty format gives whole numbers.
TSpinAttr Range(double minimum, double maximum, const std::string& format = "") {
    TSpinAttr a;
    a.SetFormat(format);
    a.SetRange(minimum, maximum);
    return a;
}

TEST(SpinAttr, FormatsGiveStepsAndText) {
    TSpinAttr plain = Range(1, 9999);
    EXPECT_EQ(plain.Increment(), 1);
    EXPECT_EQ(plain.LargeIncrement(), 5);
    EXPECT_EQ(plain.value, 1) << "a new range starts at its minimum";
    EXPECT_EQ(plain.ValueText(42.9), "42") << "cut toward zero";
    EXPECT_EQ(plain.ValueText(-42.9), "-42");

    TSpinAttr decimals = Range(0, 10, ".2 kg");
    EXPECT_EQ(decimals.Decimals(), 2);
    EXPECT_DOUBLE_EQ(decimals.Increment(), 0.01);
    EXPECT_DOUBLE_EQ(decimals.LargeIncrement(), 0.05);
    EXPECT_EQ(decimals.ValueText(3.14159), "3.14 kg");

    TSpinAttr suffix = Range(0, 10, " sec");
    EXPECT_EQ(suffix.Decimals(), 0);
    EXPECT_EQ(suffix.ValueText(7.5), "7 sec");
    EXPECT_EQ(Range(0, 10, "%s%n").ValueText(3), "3%s%n") << "the format is never a printf format";
}

TEST(SpinAttr, ReadsTheNumberAtTheStartOfTheText) {
    TSpinAttr a = Range(1, 59);
    // The flag is reused across cases, so each case proves ReadValue sets it to false and back to
    // true itself.
    bool inRange = true;
    struct {
        const char* text;
        double value;
        bool inRange;
    } cases[] = {{"10", 10, true},    {" 59", 59, true},
                 {"0", 0, false},     {"75", 75, false},
                 {"abc", 0, false},   {"", 0, false},
                 {"12abc", 12, true}, {"-3", -3, false},
                 {"2.5", 2.5, true},  {"1234567891", 123456789, false}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(a.ReadValue(c.text, &inRange), c.value) << c.text;
        EXPECT_EQ(inRange, c.inRange) << c.text;
    }
    // Leaving the edit: anything that is not in the range is pulled into it.
    EXPECT_EQ(a.Clamp(a.ReadValue("0")), 1);
    EXPECT_EQ(a.Clamp(a.ReadValue("75")), 59);
    EXPECT_EQ(a.Clamp(a.ReadValue("abc")), 1);
}

TEST(SpinAttr, StepsStopAtTheEndsWithoutWrapping) {
    TSpinAttr a = Range(1, 9999);
    // Steps saturate at the ends instead of wrapping: 9997 + 5 gives 9999 and 3 − 5 gives 1.
    // Stepping by Maximum() from either end lands on the other end.
    EXPECT_EQ(a.SteppedUp(9999, 1), 9999);
    EXPECT_FALSE(a.CanStepUp(9999));
    EXPECT_TRUE(a.CanStepDown(9999));
    EXPECT_EQ(a.SteppedDown(9999, a.Maximum()), 1) << "Ctrl+Shift+Down";
    EXPECT_EQ(a.SteppedUp(1, a.Maximum()), 9999) << "Ctrl+Shift+Up";
    EXPECT_EQ(a.SteppedUp(9997, a.LargeIncrement()), 9999);
    EXPECT_EQ(a.SteppedDown(3, a.LargeIncrement()), 1);
    EXPECT_EQ(a.SteppedDown(1, 1), 1);
    EXPECT_FALSE(a.CanStepDown(1));
    EXPECT_EQ(a.SteppedUp(0, 1), 1) << "from below the range";
    // A five-digit maximum checks that the full-range step still reaches 1 and that the text keeps
    // all five digits.
    TSpinAttr big = Range(1, 99999);
    EXPECT_EQ(big.SteppedDown(99999, big.Maximum()), 1);
    EXPECT_EQ(big.ValueText(big.SteppedUp(99998, 1)), "99999");
}

TEST(SpinMenu, ListsEveryValueInColumns) {
    TSpinAttr a = Range(1, 59);
    // Room {25, 10} gives 25 entries per column, so breaks fall on "26" and "51". Ids run from
    // 10000 upward by index.
    const auto menu = BuildSpinMenu(a, 10, SpinMenuRoom{25, 10});
    ASSERT_EQ(menu.size(), 59u);
    EXPECT_EQ(menu[0].label, "1");
    EXPECT_EQ(menu[0].id, 10000u);
    EXPECT_EQ(menu[58].label, "59");
    EXPECT_EQ(menu[58].id, 10058u);
    for (const auto& e : menu) {
        EXPECT_EQ(e.checked, e.label == "10") << e.label;
        EXPECT_EQ(e.columnBreak, e.label == "26" || e.label == "51") << e.label;
    }
    // Nothing within half a step: nothing checked.
    const auto none = BuildSpinMenu(Range(0, 10, ".1"), 10.2, SpinMenuRoom{200, 1});
    ASSERT_EQ(none.size(), 101u);
    EXPECT_EQ(none[50].label, "5.0");
    for (const auto& e : none)
        EXPECT_FALSE(e.checked) << e.label;
    EXPECT_TRUE(BuildSpinMenu(Range(0, 10, ".1"), 5.04, SpinMenuRoom{200, 1})[50].checked);
}

// The largest ranges hold more values than a screen shows: the menu steps by
// round numbers from the minimum to the maximum instead.
TEST(SpinMenu, LargeRangesStepByRoundNumbers) {
    struct {
        double maximum;
        double current;
        std::vector<std::string> head;
        std::string checked;
        size_t size;
    } cases[] = {
        {9999, 1234, {"1", "200", "400"}, "1200", 51}, // 9999 / 200 = 49 round values
        {99999, 99999, {"1", "2000", "4000"}, "99999", 51},
    };
    for (const auto& c : cases) {
        TSpinAttr a = Range(1, c.maximum);
        const auto menu = BuildSpinMenu(a, c.current, SpinMenuRoom{40, 2});
        ASSERT_EQ(menu.size(), c.size) << c.maximum;
        EXPECT_LE(menu.size(), 80u);
        for (size_t k = 0; k < c.head.size(); ++k)
            EXPECT_EQ(menu[k].label, c.head[k]);
        EXPECT_EQ(menu.back().label, a.ValueText(c.maximum));
        // The last id follows the first id by the entry count minus one, so the maximum is
        // numbered like any other entry.
        EXPECT_EQ(menu.back().id, kSpinMenuFirstId + menu.size() - 1);
        int checked = 0;
        for (const auto& e : menu)
            if (e.checked) {
                ++checked;
                EXPECT_EQ(e.label, c.checked);
            }
        EXPECT_EQ(checked, 1);
        // A column holds 40 entries, so index 40 starts the second.
        EXPECT_TRUE(menu[40].columnBreak);
    }
}

} // namespace
} // namespace tempra
