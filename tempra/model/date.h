#pragma once
// A calendar date as a Julian day number (1 January 1901 is 2415386); 0 is invalid.
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace tempra {

class Time;

class Date {
  public:
    Date() = default;
    explicit Date(uint32_t julianDay) : jd_(julianDay) {}
    // A year below 100 means 1900 plus that year; an invalid combination gives 0.
    Date(unsigned day, unsigned month, unsigned year);
    // The local date of an instant (0 for the invalid Time).
    explicit Date(const Time& t);

    static Date Today();
    // The first and the last day a Time falls on: 1 January 1901 and
    // 31 December 9999.
    static Date First() { return Date(2415386u); }
    static Date Last() { return Date(5373484u); }

    uint32_t Julian() const { return jd_; }
    bool IsValid() const { return jd_ != 0; }

    unsigned Month() const;
    unsigned DayOfMonth() const;
    unsigned Year() const;
    // The three at once, for the price of one.
    struct Parts {
        unsigned day, month, year;
    };
    Parts Split() const;
    unsigned WeekDay() const; // 1 Monday .. 7 Sunday
    // Weekday of another date; a month or year of 0 stands for this date's own.
    unsigned WeekDay(unsigned day, unsigned month, unsigned year) const;
    // The latest date on or before this one that falls on the weekday.
    Date Previous(unsigned weekday) const;

    static bool DayWithinMonth(unsigned month, unsigned day, unsigned year);
    static unsigned DaysInMonth(unsigned month, unsigned year);
    static bool LeapYear(unsigned year);
    static const char* MonthName(unsigned month); // nullptr outside 1..12
    static const char* DayName(unsigned weekday); // nullptr outside 1..7
    static unsigned IndexOfMonth(std::string_view text);

    // Two-digit years, as typed and as shown. They stand for the hundred
    // years that end with TwoDigitYearMax: the platform's own setting ("when
    // a two-digit year is entered, interpret it as a year between ..."), or,
    // where it gives none or one outside 2000..9999, fifty years after the
    // current year. Years from 100 on stand for themselves.
    static unsigned TwoDigitYearMax();
    static unsigned FullYear(unsigned year);
    // Whether the year, written with two digits, reads back as itself.
    static bool ShowsInTwoDigits(unsigned year);

    // m/d/yy without leading zeros; the year in full (m/d/yyyy) when its two
    // digits would read back as another century.
    std::string AsString() const;
    // Free-form date as typed in the calendar pop-up; sets failbit and gives 0
    // when nothing valid is read. Two-digit years read as FullYear says.
    static Date ParseFrom(std::istream& in);

    Date& operator+=(int days) {
        jd_ += static_cast<uint32_t>(days);
        return *this;
    }
    Date& operator-=(int days) {
        jd_ -= static_cast<uint32_t>(days);
        return *this;
    }
    friend Date operator+(Date d, int days) { return d += days; }
    friend Date operator-(Date d, int days) { return d -= days; }
    friend long operator-(const Date& a, const Date& b) { return long(a.jd_) - long(b.jd_); }
    friend bool operator==(const Date& a, const Date& b) { return a.jd_ == b.jd_; }
    friend bool operator!=(const Date& a, const Date& b) { return a.jd_ != b.jd_; }
    friend bool operator<(const Date& a, const Date& b) { return a.jd_ < b.jd_; }
    friend bool operator<=(const Date& a, const Date& b) { return a.jd_ <= b.jd_; }
    friend bool operator>(const Date& a, const Date& b) { return a.jd_ > b.jd_; }
    friend bool operator>=(const Date& a, const Date& b) { return a.jd_ >= b.jd_; }

  private:
    uint32_t jd_ = 0;
};

// Reads m/d/yy or m-d-yyyy as typed in a date field. Two-digit years read as
// Date::FullYear says. False (and the date untouched) for a text under 5
// characters.
bool StringToDate(std::string_view text, Date& date);

} // namespace tempra
