#include "mnemonic.h"
#include "tab_layout.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace tempra {
namespace {

int RowSum(const TabStripLayout& layout, const TabRow& row) {
    int sum = 0;
    for (int tab = row.first; tab <= row.last; ++tab)
        sum += layout.Widths()[tab];
    return sum;
}

TEST(TabLayout, BasicWidthIsCaptionPlusMarginButAtLeastTheFixedWidth) {
    const struct {
        int caption, width;
    } cases[] = {{0, 64}, {40, 64}, {56, 64}, {57, 64}, {58, 65}, {100, 107}};
    for (const auto& c : cases)
        EXPECT_EQ(TabBasicWidth(c.caption), c.width) << c.caption;
    EXPECT_EQ(TabRowHeight(16), 26);
}

TEST(TabLayout, SixNarrowTabsFitOneRowAndStretchToTheFullWidth) {
    // The event sheet: captions narrower than the fixed width, a strip ~500 px.
    TabStripLayout layout;
    layout.Compute(std::vector<int>(6, 64), 500, 26);
    ASSERT_EQ(layout.RowCount(), 1);
    // 500 - 384 = 116 shared out left to right: 19, 19, 19, 19, 20, 20.
    EXPECT_EQ(layout.Widths(), (std::vector<int>{83, 83, 83, 83, 84, 84}));
    EXPECT_EQ(RowSum(layout, layout.Rows()[0]), 500);
    EXPECT_EQ(layout.TabArea(0), (TabBox{0, 0, 83, 26}));
    EXPECT_EQ(layout.TabArea(5), (TabBox{416, 0, 500, 26}));
    EXPECT_EQ(layout.PageArea(500, 200), (TabBox{1, 27, 498, 198}));
}

TEST(TabLayout, RowsBreakWhereTheRunningSumReachesTheEdge) {
    const struct {
        std::vector<int> widths;
        int controlWidth;
        std::vector<std::pair<int, int>> rows;
    } cases[] = {
        {{64, 64, 64}, 192, {{0, 1}, {2, 2}}}, // reaching the edge exactly starts a row
        {{64, 64, 64}, 193, {{0, 2}}},         // one pixel more and all fit
        {{64, 64, 64, 64, 64}, 150, {{0, 1}, {2, 3}, {4, 4}}},
        {{200, 64}, 100, {{0, 0}, {1, 1}}}, // a tab wider than the strip keeps its row
        {{64, 64}, 0, {{0, 0}, {1, 1}}},    // no width at all: one tab a row
        {{}, 300, {}},
    };
    for (const auto& c : cases) {
        const std::vector<TabRow> rows = BreakTabRows(c.widths, c.controlWidth);
        ASSERT_EQ(rows.size(), c.rows.size()) << c.controlWidth;
        for (size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(rows[r].first, c.rows[r].first) << c.controlWidth << " row " << r;
            EXPECT_EQ(rows[r].last, c.rows[r].second) << c.controlWidth << " row " << r;
        }
    }
}

TEST(TabLayout, EveryRowSpansExactlyTheControlWidth) {
    // Uneven captions in strips of many widths, more tabs than fit one row.
    const std::vector<int> widths = {77, 64, 64, 91, 64, 64, 120, 64, 70};
    for (int controlWidth = 60; controlWidth <= 700; controlWidth += 7) {
        TabStripLayout layout;
        layout.Compute(widths, controlWidth, 20);
        int tabs = 0;
        for (const TabRow& row : layout.Rows()) {
            EXPECT_EQ(RowSum(layout, row), controlWidth) << controlWidth;
            tabs += row.last - row.first + 1;
            // Stretching never narrows a tab that shares its row.
            for (int tab = row.first; tab <= row.last && row.first != row.last; ++tab)
                EXPECT_GE(layout.Widths()[tab], widths[tab]) << controlWidth;
            EXPECT_EQ(layout.TabArea(row.last).right, controlWidth);
        }
        EXPECT_EQ(tabs, int(widths.size()));
    }
}

TEST(TabLayout, StretchingGivesTheRoundingToTheLastTabs) {
    std::vector<int> widths = {64, 64, 64};
    StretchTabRows(widths, {{0, 2}}, 200); // 8 left over: 2, 3, 3
    EXPECT_EQ(widths, (std::vector<int>{66, 67, 67}));
    std::vector<int> wide = {150};
    StretchTabRows(wide, {{0, 0}}, 100); // a lone tab wider than the strip fits it
    EXPECT_EQ(wide, (std::vector<int>{100}));
}

// Six tabs of 64 in a 150 px strip: rows {0,1}, {2,3}, {4,5}, each tab 75 wide.
class ThreeRows : public ::testing::Test {
  protected:
    void SetUp() override { layout.Compute(std::vector<int>(6, 64), 150, 20); }
    TabStripLayout layout;
};

TEST_F(ThreeRows, FirstRowStartsInFrontDirectlyAboveThePages) {
    ASSERT_EQ(layout.RowCount(), 3);
    EXPECT_EQ(layout.TabArea(0).top, 40);
    EXPECT_EQ(layout.TabArea(2).top, 20);
    EXPECT_EQ(layout.TabArea(5).top, 0);
    EXPECT_EQ(layout.PageArea(150, 150).top, 61);
}

TEST_F(ThreeRows, SelectingABackRowSwapsOnlyItAndTheFrontRow) {
    EXPECT_EQ(layout.BringToFront(4), 2); // row 2 came from the back
    EXPECT_EQ(layout.PositionOfTab(4), 0);
    EXPECT_EQ(layout.PositionOfTab(0), 2); // the former front row took its place
    EXPECT_EQ(layout.PositionOfTab(2), 1); // the middle row stays
    EXPECT_EQ(layout.TabArea(5).top, 40);
    EXPECT_EQ(layout.TabArea(1).top, 0);

    EXPECT_EQ(layout.BringToFront(5), 0); // already in front: nothing moves
    EXPECT_EQ(layout.BringToFront(3), 1);
    EXPECT_EQ(layout.PositionOfTab(3), 0);
    EXPECT_EQ(layout.PositionOfTab(4), 1);
    EXPECT_EQ(layout.PositionOfTab(0), 2);
    EXPECT_EQ(layout.BringToFront(-1), -1);

    layout.Compute(std::vector<int>(6, 64), 150, 20); // a new layout starts in order
    EXPECT_EQ(layout.PositionOfTab(0), 0);
}

TEST_F(ThreeRows, HitTestFindsTheTabUnderAPointWhereverItsRowLies) {
    layout.BringToFront(4);
    const struct {
        int x, y, tab;
    } cases[] = {
        {0, 0, 0},   {74, 5, 0},   {75, 5, 1},    {149, 19, 1}, {50, 25, 2}, {100, 39, 3},
        {10, 45, 4}, {100, 59, 5}, {100, 60, -1}, {150, 5, -1}, {-1, 5, -1}, {5, -1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layout.HitTest(c.x, c.y), c.tab) << c.x << "," << c.y;
}

TEST(TabLayout, NextAndPreviousWrapAndSkipUnusableTabs) {
    const std::vector<bool> usable = {true, false, true, true, false, true};
    const struct {
        int selected, step, result;
    } cases[] = {
        {0, +1, 2},  {3, +1, 5},  {5, +1, 0}, // skips 1 and 4, wraps from the last
        {0, -1, 5},  {2, -1, 0},  {5, -1, 3}, // wraps from the first
        {-1, +1, 0}, {-1, -1, 5},             // nothing selected yet
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepToUsableTab(usable, c.selected, c.step), c.result)
            << c.selected << " step " << c.step;
    // Coming back to the selected tab changes nothing.
    EXPECT_EQ(StepToUsableTab({false, true, false}, 1, +1), 1);
    EXPECT_EQ(StepToUsableTab({false, false}, -1, +1), -1);
    EXPECT_EQ(StepToUsableTab({}, -1, +1), -1);
    EXPECT_EQ(FirstUsableTab({false, false, true}), 2);
    EXPECT_EQ(FirstUsableTab({false}), -1);
}

TEST(Mnemonic, TheLetterAfterAnAmpersandInUpperCase) {
    const struct {
        const char* caption;
        char mnemonic;
    } cases[] = {
        {"&Description", 'D'},  {"D&uration", 'U'}, {"Da&ys", 'Y'}, {"No&w", 'W'}, {"Cancel", 0},
        {"Save && &Quit", 'Q'}, {"A&&B", 0},        {"End&", 0},    {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MnemonicOf(c.caption), c.mnemonic) << c.caption;
    EXPECT_TRUE(MatchesMnemonic("D&uration", 'u'));
    EXPECT_TRUE(MatchesMnemonic("D&uration", 'U'));
    EXPECT_FALSE(MatchesMnemonic("D&uration", 'd'));
    EXPECT_FALSE(MatchesMnemonic("Cancel", 0));
}

} // namespace
} // namespace tempra
