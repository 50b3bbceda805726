#pragma once
// A point in time: unsigned seconds since 1 January 1901 00:00:00 GMT; 0 is invalid.
#include <cstdint>
#include <string>
#include <string_view>

namespace tempra {

class Date;

class Time {
  public:
    static constexpr uint32_t kUnixOffset = 2177452800u; // Unix time + this = Time

    Time() = default;
    static Time FromSeconds(uint32_t s) {
        Time t;
        t.s_ = s;
        return t;
    }
    // Local clock time on a date; no range checks (10:75 is 11:15). Gives 0
    // for the invalid date and for a clock time in the hour skipped when
    // daylight time begins.
    Time(const Date& date, unsigned hour, unsigned minute, unsigned second);
    // As above, but a clock time skipped when daylight time begins is read as
    // standard time: a valid instant that the clock shows moved on by the
    // daylight shift (02:30 becomes 03:30). Still 0 for the invalid date or a
    // result out of range.
    static Time AtClock(const Date& date, unsigned hour, unsigned minute, unsigned second);
    // The same on today's date.
    Time(unsigned hour, unsigned minute, unsigned second);

    static Time Now();

    uint32_t Seconds() const { return s_; }
    bool IsValid() const { return s_ != 0; }
    unsigned Hour() const;   // local 0..23
    unsigned Minute() const; // local 0..59
    unsigned Second() const; // 0..59
    // Whether the instant lies in daylight time under the current rules.
    bool IsDST() const;

    // h:mm:ss am/pm, preceded by m/d/yy and a blank when withDate is set.
    std::string AsString(bool withDate = false) const;

    Time& operator+=(uint32_t n) {
        s_ += n;
        return *this;
    }
    Time& operator-=(uint32_t n) {
        s_ -= n;
        return *this;
    }
    friend Time operator+(Time t, uint32_t n) { return t += n; }
    friend Time operator-(Time t, uint32_t n) { return t -= n; }
    friend bool operator==(const Time& a, const Time& b) { return a.s_ == b.s_; }
    friend bool operator!=(const Time& a, const Time& b) { return a.s_ != b.s_; }
    friend bool operator<(const Time& a, const Time& b) { return a.s_ < b.s_; }
    friend bool operator<=(const Time& a, const Time& b) { return a.s_ <= b.s_; }
    friend bool operator>(const Time& a, const Time& b) { return a.s_ > b.s_; }
    friend bool operator>=(const Time& a, const Time& b) { return a.s_ >= b.s_; }

  private:
    uint32_t s_ = 0;
};

// Reads h:mm[:ss] [am|pm] on today's date. False (output untouched) for a
// text under 4 characters; false when the result is the invalid Time.
bool StringToTime(std::string_view text, Time& time);

} // namespace tempra
