#pragma once
// A point in time: seconds since 1 January 1901 00:00:00 GMT; 0 is invalid.
// Sixty-four bits of them, so a Time reaches to the end of the year 9999.
#include "core/civil_date.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tempra {

class Date;

class Time {
  public:
    static constexpr int64_t kUnixOffset = suite::kSecondsFrom1901To1970; // Unix time + this = Time
    // The last instant a Time holds: the end of 31 December 9999 on every
    // clock, that of the zone furthest west (twelve hours behind GMT)
    // included, so 1 January 10000 12:00:00 GMT less a second.
    static constexpr int64_t kLastSecond = 255579796799;

    Time() = default;
    // The seconds as they are; one outside the range gives a Time that is
    // not valid.
    static Time FromSeconds(int64_t s) {
        Time t;
        t.s_ = s;
        return t;
    }
    // The same, but the invalid Time (0) for seconds outside the range.
    static Time InRange(int64_t s) { return s > 0 && s <= kLastSecond ? FromSeconds(s) : Time(); }
    // Local clock time on a date; no range checks (10:75 is 11:15). Gives 0
    // for the invalid date, a date after 9999, a result out of range, and a
    // clock time in the hour skipped when daylight time begins.
    Time(const Date& date, unsigned hour, unsigned minute, unsigned second);
    // As above, but a clock time skipped when daylight time begins is read as
    // standard time: a valid instant that the clock shows moved on by the
    // daylight shift (02:30 becomes 03:30). Still 0 for the invalid date or a
    // result out of range.
    static Time AtClock(const Date& date, unsigned hour, unsigned minute, unsigned second);
    // The same on today's date.
    Time(unsigned hour, unsigned minute, unsigned second);

    static Time Now();

    int64_t Seconds() const { return s_; }
    bool IsValid() const { return s_ > 0 && s_ <= kLastSecond; }
    unsigned Hour() const;   // local 0..23
    unsigned Minute() const; // local 0..59
    unsigned Second() const; // 0..59
    // Whether the instant lies in daylight time under the current rules.
    bool IsDST() const;

    // h:mm:ss am/pm, preceded by the date (Date::AsString) and a blank when
    // withDate is set.
    std::string AsString(bool withDate = false) const;

    Time& operator+=(int64_t n) {
        s_ += n;
        return *this;
    }
    Time& operator-=(int64_t n) {
        s_ -= n;
        return *this;
    }
    friend Time operator+(Time t, int64_t n) { return t += n; }
    friend Time operator-(Time t, int64_t n) { return t -= n; }
    friend bool operator==(const Time& a, const Time& b) { return a.s_ == b.s_; }
    friend bool operator!=(const Time& a, const Time& b) { return a.s_ != b.s_; }
    friend bool operator<(const Time& a, const Time& b) { return a.s_ < b.s_; }
    friend bool operator<=(const Time& a, const Time& b) { return a.s_ <= b.s_; }
    friend bool operator>(const Time& a, const Time& b) { return a.s_ > b.s_; }
    friend bool operator>=(const Time& a, const Time& b) { return a.s_ >= b.s_; }

  private:
    int64_t s_ = 0;
};

// Reads h:mm[:ss] [am|pm] on today's date. False (output untouched) for a
// text under 4 characters; false when the result is the invalid Time.
bool StringToTime(std::string_view text, Time& time);

} // namespace tempra
