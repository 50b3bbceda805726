#pragma once
// The pop-up month calendar apart from its window: its size from the
// measured cell, where each day of a month sits (Monday first), and the
// month arrows.
#include "date.h"

#include <string>

namespace tempra {

struct CalendarRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The layout for a cell of w x h pixels (the size of the text "Abc"): a
// title row, a row of day headings, then up to six rows of days.
class CalendarGeometry {
  public:
    CalendarGeometry(int cellWidth, int cellHeight) : w_(cellWidth), h_(cellHeight) {}

    int CellWidth() const { return w_; }
    int CellHeight() const { return h_; }
    int Width() const { return 7 * w_ + 8; }
    int Height() const { return 8 * h_ + 8; }
    int GridLeft() const { return 4; }
    int GridTop() const { return 2 * h_ + 4; }

    // The cell of grid column c (0 Monday .. 6 Sunday) and row r.
    CalendarRect Cell(int column, int row) const;
    // The grid cell under a point; false outside the grid.
    bool CellAt(int x, int y, int& column, int& row) const;
    // The title row and the headings row (each a cell high, the grid's width).
    CalendarRect TitleRow() const;
    CalendarRect HeadingRow() const;

  private:
    int w_, h_;
};

// The days of the month of a date, laid out Monday first: day 1 in the
// column of its weekday on row 0, a new row after each Sunday.
class MonthGrid {
  public:
    explicit MonthGrid(const Date& anyDayOfMonth);

    unsigned Month() const { return month_; }
    unsigned Year() const { return year_; }
    unsigned Days() const { return days_; }
    // Weekday of the 1st, 1 Monday .. 7 Sunday.
    unsigned FirstWeekDay() const { return first_; }
    int Rows() const;

    void CellOfDay(unsigned day, int& column, int& row) const;
    // The day in a cell, 0 for a cell outside the month.
    unsigned DayAt(int column, int row) const;
    Date DateOf(unsigned day) const { return Date(day, month_, year_); }
    // "%s %d": the month's name and the year.
    std::string Title() const;

  private:
    unsigned month_, year_, days_, first_;
};

// The headings of the seven columns.
const char* DayHeading(int column);

// The same day `months` months away, lowered to that month's last day when
// it is shorter; the date itself when that month has no dates (a year below
// 100, which the date type reads as a two-digit year).
Date SameDayMonthsAway(const Date& date, int months);

// The previous-month arrow: the same day a month back, or that month's last
// day when it is shorter. The next-month arrow adds the days of the shown
// month (so 31 January goes to 3 March, or 2 March in a leap year). Neither
// leaves the days a Time falls on (1 January 1901 to 31 December 9999).
Date CalendarPreviousMonth(const Date& date);
Date CalendarNextMonth(const Date& date);

} // namespace tempra
