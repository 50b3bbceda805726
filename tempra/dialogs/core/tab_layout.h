#pragma once
// The arithmetic of a tab strip with stacked rows: tab widths, how tabs break
// into rows and stretch to fill them, where each row lies (the row holding
// the selected tab always directly above the pages), the page rectangle, hit
// testing, and the walk to the next usable tab. Pixel widths of captions are
// measured by the window side and passed in.
#include <functional>
#include <string>
#include <vector>

namespace tempra {

constexpr int kTabFixedWidth = 64;   // narrowest tab
constexpr int kTabCaptionMargin = 7; // added to a caption's width
constexpr int kTabTextMargin = 10;   // added to the caption height
constexpr int kTabBodyInset = 2;     // unselected tabs start this much lower

// A tab's width before stretching: its caption's width plus the margin, but
// at least the fixed width.
int TabBasicWidth(int captionWidth);
// The height of one row of tabs for a caption font of this text height.
inline int TabRowHeight(int textHeight) {
    return textHeight + kTabTextMargin;
}

// Left, top, right, bottom; right and bottom lie just outside.
struct TabBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    friend bool operator==(const TabBox& a, const TabBox& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

// First and last tab index of one row.
struct TabRow {
    int first;
    int last;
};

class TabStripLayout {
  public:
    // Lays the tabs out for a strip of this width and row height: breaks
    // them into rows, stretches every row to the full width and puts the
    // rows back in their natural order (first row in front).
    void Compute(const std::vector<int>& basicWidths, int controlWidth, int rowHeight);
    // The same, the caption widths measured by the callback (tab index in,
    // pixel width out).
    void Compute(int tabCount, const std::function<int(int)>& captionWidth, int controlWidth,
                 int rowHeight);

    int TabCount() const { return static_cast<int>(widths_.size()); }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    int RowHeight() const { return rowHeight_; }
    const std::vector<TabRow>& Rows() const { return rows_; }
    // Stretched widths in tab order.
    const std::vector<int>& Widths() const { return widths_; }

    // The row a tab belongs to (rows counted in tab order), -1 for no tab.
    int RowOf(int tab) const;
    // A row's position counted from the pages upward: 0 is the front row.
    int PositionOfRow(int row) const;
    int PositionOfTab(int tab) const { return PositionOfRow(RowOf(tab)); }
    // Puts the tab's row in front by swapping it with the front row (the
    // other rows keep their places). Returns the position the row came
    // from: 0 when it was in front already, -1 for no tab.
    int BringToFront(int tab);

    // The tab's area in the strip (unselected size).
    TabBox TabArea(int tab) const;
    // The tab under a point, or -1.
    int HitTest(int x, int y) const;
    // The area the pages fill in a strip of this size.
    TabBox PageArea(int controlWidth, int controlHeight) const;

  private:
    int rowHeight_ = 0;
    std::vector<int> widths_;
    std::vector<TabRow> rows_;
    std::vector<int> rowAtPosition_; // front to back
};

// Breaks tabs into rows: a tab joins the current row while the running sum of
// the widths stays below the control's width; the tab that reaches or passes
// the edge starts the next row. A row always holds at least one tab.
std::vector<TabRow> BreakTabRows(const std::vector<int>& widths, int controlWidth);
// Shares each row's space left over out from left to right, so that the row
// spans exactly the control's width; the last tabs absorb the rounding.
void StretchTabRows(std::vector<int>& widths, const std::vector<TabRow>& rows, int controlWidth);

// The next usable tab from `selected` stepping by +1 or -1 and wrapping at
// both ends; `selected` itself when no other tab is usable. With no tab
// selected (-1) the walk starts before the first tab (after the last one for
// -1 steps).
int StepToUsableTab(const std::vector<bool>& usable, int selected, int step);
// The first usable tab, or -1.
int FirstUsableTab(const std::vector<bool>& usable);

} // namespace tempra
