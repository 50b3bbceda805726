/*
 * Computes the geometry of a tab strip whose tabs can stack in several rows. BreakTabRows splits
 * the tabs into rows from their basic widths, and StretchTabRows widens each row to fill the
 * control. TabStripLayout keeps the widths, rows and front-to-back row order. TabArea, HitTest and
 * PageArea derive rectangles from that state. StepToUsableTab and FirstUsableTab choose a tab from
 * a usable mask.
 */
#include "tab_layout.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace tempra {

// Example: a caption of 40 gives max(47, 64) = 64, and one of 70 gives 77.
int TabBasicWidth(int captionWidth) {
    return std::max(captionWidth + kTabCaptionMargin, kTabFixedWidth);
}

std::vector<TabRow> BreakTabRows(const std::vector<int>& widths, int controlWidth) {
    std::vector<TabRow> rows;
    int x = 0;
    for (int tab = 0; tab < static_cast<int>(widths.size()); ++tab) {
        // The check uses >=, so a tab that would end exactly at the edge starts a new row. With
        // widths 64, 80, 64 and width 150: tab 0 opens a row (x=64), tab 1 joins (144 < 150), and
        // tab 2 opens a row (208 >= 150). A tab wider than the control sits alone, because the tab
        // after it also starts a row.
        const bool startsRow = rows.empty() || x + widths[tab] >= controlWidth;
        if (startsRow) {
            rows.push_back({tab, tab});
            x = 0;
        } else {
            rows.back().last = tab;
        }
        x += widths[tab];
    }
    return rows;
}

// When a lone tab is wider than the control, remaining is negative and the tab shrinks to the
// control width.
void StretchTabRows(std::vector<int>& widths, const std::vector<TabRow>& rows, int controlWidth) {
    for (const TabRow& row : rows) {
        int remaining = controlWidth;
        for (int tab = row.first; tab <= row.last; ++tab)
            remaining -= widths[tab];
        for (int tab = row.first; tab <= row.last; ++tab) {
            // Counts this tab and the tabs to its right. With 22 left over and 3 tabs the shares
            // are 7, 7, then 8.
            const int tabsLeft = row.last - tab + 1;
            // Rounded down, so the tabs to the right absorb what is left.
            int share = remaining / tabsLeft;
            // Division truncates toward zero, so a negative remainder is rounded up: -7/2 gives
            // -3. Decrementing to -4 makes it a floor division.
            if (share * tabsLeft > remaining)
                --share;
            widths[tab] += share;
            remaining -= share;
        }
    }
}

void TabStripLayout::Compute(const std::vector<int>& basicWidths, int controlWidth, int rowHeight) {
    rowHeight_ = rowHeight;
    widths_ = basicWidths;
    // Rows are broken on the basic widths before stretching changes them.
    rows_ = BreakTabRows(widths_, controlWidth);
    StretchTabRows(widths_, rows_, controlWidth);
    rowAtPosition_.resize(rows_.size());
    // Position p holds row p, so row 0 is in front and any earlier BringToFront is undone.
    std::iota(rowAtPosition_.begin(), rowAtPosition_.end(), 0);
}

// The callback is called once per tab, in tab order.
void TabStripLayout::Compute(int tabCount, const std::function<int(int)>& captionWidth,
                             int controlWidth, int rowHeight) {
    std::vector<int> widths;
    for (int tab = 0; tab < tabCount; ++tab)
        widths.push_back(TabBasicWidth(captionWidth(tab)));
    Compute(widths, controlWidth, rowHeight);
}

int TabStripLayout::RowOf(int tab) const {
    for (int row = 0; row < RowCount(); ++row)
        if (tab >= rows_[row].first && tab <= rows_[row].last)
            return row;
    // Also -1 for a negative tab or one past the last tab.
    return -1;
}

int TabStripLayout::PositionOfRow(int row) const {
    for (int position = 0; position < RowCount(); ++position)
        if (rowAtPosition_[position] == row)
            return position;
    // Inverts rowAtPosition_; a row of -1 matches no entry, so it also returns -1.
    return -1;
}

int TabStripLayout::BringToFront(int tab) {
    const int position = PositionOfTab(tab);
    // Example: positions [0,1,2] with the tab in row 2 become [2,1,0], so the old front row goes
    // to the back.
    if (position > 0)
        std::swap(rowAtPosition_[0], rowAtPosition_[position]);
    return position;
}

TabBox TabStripLayout::TabArea(int tab) const {
    const int row = RowOf(tab);
    // An unknown tab gets an all-zero box, which Contains never matches.
    if (row < 0)
        return {};
    TabBox box;
    // Position 0 lies lowest, right above the pages. With 3 rows of 20, the front row's top is 40
    // and the back row's top is 0.
    box.top = rowHeight_ * (RowCount() - 1 - PositionOfRow(row));
    box.bottom = box.top + rowHeight_;
    for (int t = rows_[row].first; t < tab; ++t)
        box.left += widths_[t];
    box.right = box.left + widths_[tab];
    return box;
}

int TabStripLayout::HitTest(int x, int y) const {
    for (int tab = 0; tab < TabCount(); ++tab)
        if (TabArea(tab).Contains(x, y))
            return tab;
    return -1;
}

TabBox TabStripLayout::PageArea(int controlWidth, int controlHeight) const {
    // The pages start just below all rows. With 2 rows of 20 in a 300x200 control the box is {1,
    // 41, 298, 198}.
    return {1, rowHeight_ * RowCount() + 1, controlWidth - 2, controlHeight - 2};
}

int StepToUsableTab(const std::vector<bool>& usable, int selected, int step) {
    const int count = static_cast<int>(usable.size());
    // With no tabs, selected is returned as it is.
    if (count == 0)
        return selected;
    step = step < 0 ? -1 : 1;
    int tab = selected;
    if (tab < 0 || tab >= count)
        tab = step > 0 ? -1 : count;
    for (int walked = 0; walked < count; ++walked) {
        // Adding count keeps -1 steps in range: ((0 - 1) % 3 + 3) % 3 = 2.
        tab = ((tab + step) % count + count) % count;
        // With usable {true,false,true}, selected 0 and step +1, tab 1 is skipped and 2 is
        // returned. If the walk comes back to selected, no other tab is usable.
        if (tab == selected)
            break;
        if (usable[tab])
            return tab;
    }
    return selected;
}

int FirstUsableTab(const std::vector<bool>& usable) {
    for (int tab = 0; tab < static_cast<int>(usable.size()); ++tab)
        if (usable[tab])
            return tab;
    // Returned for an empty mask as well.
    return -1;
}

} // namespace tempra
