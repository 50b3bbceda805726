/*
 * Checks the calendar's geometry against a measured cell size, where each day of a month sits in a
 * Monday-first week grid, and how the month arrows step: next lets a day run past a short month
 * into the month after, previous cuts it to the last day, and neither leaves 1901 to 9999.
 */
#include "calendar_grid.h"

#include <gtest/gtest.h>

namespace tempra {
namespace {

TEST(CalendarGeometry, SizesFollowTheMeasuredCell) {
    // A cell 21 wide and 13 high gives width 7 × 21 + 8 = 155 and height 8 × 13 + 8 = 112, and the
    // grid starts at y 2 × 13 + 4 = 30, below the headings.
    const CalendarGeometry g(21, 13);
    EXPECT_EQ(g.Width(), 7 * 21 + 8);
    EXPECT_EQ(g.Height(), 8 * 13 + 8);
    EXPECT_EQ(g.GridTop(), 2 * 13 + 4);
    int c = -1, r = -1;
    // The grid's top-left pixel is (4, 30); the next case is the last pixel of column 6, row 5.
    ASSERT_TRUE(g.CellAt(4, 30, c, r));
    EXPECT_EQ(c, 0);
    EXPECT_EQ(r, 0);
    ASSERT_TRUE(g.CellAt(4 + 6 * 21 + 20, 30 + 5 * 13 + 12, c, r));
    EXPECT_EQ(c, 6);
    EXPECT_EQ(r, 5);
    EXPECT_FALSE(g.CellAt(3, 30, c, r));
    EXPECT_FALSE(g.CellAt(10, 29, c, r)) << "the headings are not the grid";
    // x 4 + 147 = 151 is one past column 6, and y 30 + 78 = 108 is one past row 5: seven columns,
    // six rows.
    EXPECT_FALSE(g.CellAt(4 + 7 * 21, 40, c, r));
    EXPECT_FALSE(g.CellAt(10, 30 + 6 * 13, c, r));
    const CalendarRect cell = g.Cell(2, 3);
    EXPECT_EQ(cell.left, 4 + 2 * 21);
    EXPECT_EQ(cell.top, 30 + 3 * 13);
    EXPECT_TRUE(cell.Contains(cell.left, cell.top));
    EXPECT_FALSE(cell.Contains(cell.right, cell.top));
}

// Monday is column 0; each Sunday ends a row.
TEST(MonthGrid, DaysSitInTheirWeekdayColumns) {
    struct {
        Date month;
        unsigned firstWeekDay;
        int rows;
    } cases[] = {
        {Date(15, 12, 2026), 2, 5}, // December 2026 begins on a Tuesday
        {Date(1, 2, 2027), 1, 4},   // February 2027: Monday the 1st, four whole weeks
        {Date(9, 8, 2026), 6, 6},   // August 2026: Saturday the 1st, 31 days
        {Date(29, 2, 1996), 4, 5},  // a leap February
    };
    // Rows follow from the first column and the length: August 2026 starts in column 5, and 5 + 31
    // = 36 cells need six rows; February 2027 fills 28 cells in four.
    for (const auto& c : cases) {
        const MonthGrid m(c.month);
        EXPECT_EQ(m.FirstWeekDay(), c.firstWeekDay) << m.Title();
        EXPECT_EQ(m.Rows(), c.rows) << m.Title();
        for (unsigned day = 1; day <= m.Days(); ++day) {
            int col, row;
            m.CellOfDay(day, col, row);
            EXPECT_EQ(col, static_cast<int>(m.DateOf(day).WeekDay()) - 1)
                << m.Title() << " " << day;
            EXPECT_EQ(m.DayAt(col, row), day);
        }
        int col, row;
        m.CellOfDay(1, col, row);
        EXPECT_EQ(row, 0);
        if (col > 0) {
            EXPECT_EQ(m.DayAt(col - 1, 0), 0u) << "before the 1st";
        }
        m.CellOfDay(m.Days(), col, row);
        if (col < 6) {
            EXPECT_EQ(m.DayAt(col + 1, row), 0u) << "after the last day";
        }
    }
    EXPECT_EQ(MonthGrid(Date(4, 7, 1996)).Title(), "July 1996");
    EXPECT_STREQ(DayHeading(0), "Mo");
    EXPECT_STREQ(DayHeading(6), "Su");
}

TEST(MonthGrid, ArrowsMoveByMonths) {
    // The day number is kept and may run over: 31 February 2027 is 3 days past its 28, so 3 March;
    // in leap 1996 it is 2 March.
    EXPECT_EQ(CalendarNextMonth(Date(31, 1, 2027)), Date(3, 3, 2027)) << "January 31 shows March";
    EXPECT_EQ(CalendarNextMonth(Date(31, 1, 1996)), Date(2, 3, 1996));
    EXPECT_EQ(CalendarNextMonth(Date(15, 12, 2026)), Date(15, 1, 2027));
    EXPECT_EQ(CalendarPreviousMonth(Date(31, 3, 1996)), Date(29, 2, 1996));
    EXPECT_EQ(CalendarPreviousMonth(Date(15, 1, 2027)), Date(15, 12, 2026));
    EXPECT_EQ(CalendarPreviousMonth(Date(30, 5, 2026)), Date(30, 4, 2026));
    // On past 2037 to the end of 9999, and no further either way.
    EXPECT_EQ(CalendarNextMonth(Date(15, 12, 2037)), Date(15, 1, 2038));
    EXPECT_EQ(CalendarPreviousMonth(Date(15, 1, 2038)), Date(15, 12, 2037));
    EXPECT_EQ(CalendarNextMonth(Date(29, 1, 2100)), Date(1, 3, 2100)) << "2100 has 28 days";
    EXPECT_EQ(CalendarPreviousMonth(Date(31, 3, 2100)), Date(28, 2, 2100));
    // Stepping past December 9999 or before January 1901 returns the date unchanged.
    EXPECT_EQ(CalendarNextMonth(Date(15, 12, 9999)), Date(15, 12, 9999));
    EXPECT_EQ(CalendarPreviousMonth(Date(15, 1, 1901)), Date(15, 1, 1901));
    EXPECT_EQ(MonthGrid(Date(1, 1, 2038)).Title(), "January 2038");
}

} // namespace
} // namespace tempra
