/*
 * Computes the calendar popup's pixel layout and the mapping between the days of a month and grid
 * cells, with no window involved. CalendarGeometry places cells from a fixed 4-pixel margin below
 * two header rows. MonthGrid converts between a day number and a column and row using the weekday
 * of the 1st. The month functions step a date for the arrows and the Page keys.
 */
#include "calendar_grid.h"

#include <algorithm>
#include <cstdio>

namespace tempra {

CalendarRect CalendarGeometry::Cell(int column, int row) const {
    // Example with a 20 x 16 cell: column 1, row 0 spans x 24 to 44 and y 36 to 52, below the
    // title and heading rows.
    const int left = GridLeft() + column * w_;
    const int top = GridTop() + row * h_;
    return CalendarRect{left, top, left + w_, top + h_};
}

bool CalendarGeometry::CellAt(int x, int y, int& column, int& row) const {
    if (w_ <= 0 || h_ <= 0 || x < GridLeft() || y < GridTop())
        return false;
    // Integer division picks the cell. Column and row are written even when the point then turns
    // out to be right of or below the grid and false is returned.
    column = (x - GridLeft()) / w_;
    row = (y - GridTop()) / h_;
    return column < 7 && row < 6;
}

CalendarRect CalendarGeometry::TitleRow() const {
    return CalendarRect{GridLeft(), 2, GridLeft() + 7 * w_, 2 + h_};
}

CalendarRect CalendarGeometry::HeadingRow() const {
    return CalendarRect{GridLeft(), 2 + h_, GridLeft() + 7 * w_, 2 + 2 * h_};
}

MonthGrid::MonthGrid(const Date& anyDayOfMonth)
    : month_(anyDayOfMonth.Month()), year_(anyDayOfMonth.Year()),
      days_(Date::DaysInMonth(month_, year_)), first_(Date(1, month_, year_).WeekDay()) {}

int MonthGrid::Rows() const {
    int column, row;
    CellOfDay(days_, column, row);
    return row + 1;
}

void MonthGrid::CellOfDay(unsigned day, int& column, int& row) const {
    // Example: in a month whose 1st is a Wednesday (3), day 1 is slot 2 (column 2, row 0) and day
    // 31 is slot 32 (column 4, row 4), so Rows is 5.
    const int slot = static_cast<int>(day + first_) - 2; // day 1 sits in its weekday's column
    column = slot % 7;
    row = slot / 7;
}

unsigned MonthGrid::DayAt(int column, int row) const {
    // Inverse of CellOfDay: cells before day 1 or after the last day give 0.
    const int day = row * 7 + column - static_cast<int>(first_) + 2;
    return day >= 1 && day <= static_cast<int>(days_) ? static_cast<unsigned>(day) : 0;
}

std::string MonthGrid::Title() const {
    const char* name = Date::MonthName(month_);
    char text[48];
    // A name too long for the buffer is cut; a null name leaves only the year.
    std::snprintf(text, sizeof text, "%s %d", name ? name : "", static_cast<int>(year_));
    return text;
}

const char* DayHeading(int column) {
    static const char* const kHeadings[] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
    return column >= 0 && column < 7 ? kHeadings[column] : "";
}

Date SameDayMonthsAway(const Date& date, int months) {
    int month = static_cast<int>(date.Month()) - 1 + months;
    int year = static_cast<int>(date.Year());
    // Negative offsets use floor division. Example: January 2000 minus one month gives index -1,
    // year 1999 and month 12.
    year += month >= 0 ? month / 12 : (month - 11) / 12;
    month = ((month % 12) + 12) % 12 + 1;
    if (year < 100)
        return date;
    const unsigned m = static_cast<unsigned>(month), y = static_cast<unsigned>(year);
    // 31 March one month back becomes 28 or 29 February. A date that still fails to construct
    // falls back to the original date.
    const unsigned day = std::min(date.DayOfMonth(), Date::DaysInMonth(m, y));
    const Date moved(day, m, y);
    return moved.IsValid() ? moved : date;
}

namespace {
// A step that would leave the days a Time falls on is not made.
Date WithinTime(const Date& moved, const Date& date) {
    return moved >= Date::First() && moved <= Date::Last() ? moved : date;
}
} // namespace

Date CalendarPreviousMonth(const Date& date) {
    return WithinTime(SameDayMonthsAway(date, -1), date);
}

Date CalendarNextMonth(const Date& date) {
    // Example: 15 January plus 31 days gives 15 February.
    return WithinTime(date + static_cast<int>(Date::DaysInMonth(date.Month(), date.Year())), date);
}

} // namespace tempra
