/*
 * Holds a calendar date as a Julian day number in jd_ and converts it to and from Gregorian day,
 * month and year through the suite civil-date functions, offset by kJulianOf1970. Two-digit years
 * are resolved against a hundred-year window ending at TwoDigitYearMax. That end comes from the
 * time environment's rules, or, when the setting is out of range, lies fifty years after the
 * clock's year. ParseFrom reads free-form text from a stream in three orders, StringToDate reads
 * the fixed month/day/year form, and both report an invalid result.
 */
#include "date.h"

#include "ascii_case.h"
#include "core/civil_date.h"
#include "local_time.h"
#include "time.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace tempra {

namespace {

const char* const kMonthNames[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};
const char* const kDayNames[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                 "Friday", "Saturday", "Sunday"};

using suite::kJulianOf1970;

// Gregorian date of a Julian day number, valid for any day number.
suite::CivilDate CivilFromJulian(int64_t julian) {
    return suite::CivilFromDays(julian - kJulianOf1970);
}

// The window of two-digit years lies within the years a Time holds.
constexpr unsigned kFirstWindowEnd = 2000;
constexpr unsigned kLastWindowEnd = 9999;
constexpr unsigned kFallbackYearsAhead = 50;

} // namespace

unsigned Date::TwoDigitYearMax() {
    const TimeEnvironment& env = CurrentTimeEnvironment();
    const unsigned setting = env.rules.twoDigitYearMax;
    if (setting >= kFirstWindowEnd && setting <= kLastWindowEnd)
        return setting;
    const unsigned ahead = env.clock->Now().year + kFallbackYearsAhead;
    // The clamp keeps the window's end within 2000 to 9999. For example, a clock year of 1930
    // gives 1980, which is raised to 2000.
    return std::min(std::max(ahead, kFirstWindowEnd), kLastWindowEnd);
}

unsigned Date::FullYear(unsigned year) {
    if (year >= 100)
        return year;
    const unsigned last = TwoDigitYearMax();
    // Example with last 2049: year 49 gives 2000 + 49 = 2049 and is kept, while year 50 gives
    // 2050, which is above the end, so it becomes 1950.
    const unsigned full = last - last % 100 + year;
    return full > last ? full - 100 : full;
}

bool Date::ShowsInTwoDigits(unsigned year) {
    const unsigned last = TwoDigitYearMax();
    // True for the hundred years from last-99 through last, the ones FullYear can give back from
    // two digits. With last 2049, that is 1950 through 2049.
    return year <= last && year + 99 >= last;
}

Date::Date(unsigned day, unsigned month, unsigned year) {
    // Here two-digit years always mean the 1900s; the parsers pass their years through FullYear
    // first.
    if (year < 100)
        year += 1900;
    if (!DayWithinMonth(month, day, year))
        return;
    // In 64 bits: a year in the millions has a day number that no longer
    // fits the 32 bits of a Date.
    const int64_t julian = suite::DaysFromCivil(year, month, day) + kJulianOf1970;
    if (julian <= int64_t(UINT32_MAX))
        jd_ = static_cast<uint32_t>(julian);
}

Date Date::Today() {
    const LocalDateTime now = CurrentTimeEnvironment().clock->Now();
    return Date(now.day, now.month, now.year);
}

unsigned Date::Month() const {
    return CivilFromJulian(jd_).month;
}
unsigned Date::DayOfMonth() const {
    return CivilFromJulian(jd_).day;
}
unsigned Date::Year() const {
    return static_cast<unsigned>(CivilFromJulian(jd_).year);
}
Date::Parts Date::Split() const {
    const suite::CivilDate c = CivilFromJulian(jd_);
    return {c.day, c.month, static_cast<unsigned>(c.year)};
}
unsigned Date::WeekDay() const {
    // Julian day 0 fell on a Monday, so this gives 1 for Monday through 7 for Sunday, matching
    // kDayNames.
    return jd_ % 7 + 1;
}

unsigned Date::WeekDay(unsigned day, unsigned month, unsigned year) const {
    // A zero month or year takes this date's own, and an impossible date gives 0.
    const Date other(day, month == 0 ? Month() : month, year == 0 ? Year() : year);
    return other.IsValid() ? other.WeekDay() : 0;
}

Date Date::Previous(unsigned weekday) const {
    if (weekday < 1 || weekday > 7)
        return *this;
    // Example: a Wednesday (3) asking for Monday (1) goes back (3+7-1)%7 = 2 days. The same
    // weekday goes back 0 days and returns the date itself.
    const unsigned daysBack = (WeekDay() + 7 - weekday) % 7;
    return *this - static_cast<int>(daysBack);
}

bool Date::LeapYear(unsigned year) {
    return suite::IsLeapYear(year);
}

unsigned Date::DaysInMonth(unsigned month, unsigned year) {
    return suite::DaysInMonth(year, month);
}

bool Date::DayWithinMonth(unsigned month, unsigned day, unsigned year) {
    return day >= 1 && day <= DaysInMonth(month, year);
}

const char* Date::MonthName(unsigned month) {
    return month >= 1 && month <= 12 ? kMonthNames[month - 1] : nullptr;
}

const char* Date::DayName(unsigned weekday) {
    return weekday >= 1 && weekday <= 7 ? kDayNames[weekday - 1] : nullptr;
}

unsigned Date::IndexOfMonth(std::string_view text) {
    // From December backwards: the first name that begins with the text wins.
    for (unsigned month = 12; month >= 1; --month) {
        // Thus "Ju" gives July rather than June.
        if (suite::StartsWithIgnoreAsciiCase(kMonthNames[month - 1], text))
            return month;
    }
    return 0;
}

std::string Date::AsString() const {
    const suite::CivilDate c = CivilFromJulian(jd_);
    // The invalid date (day 0, in 4713 BC) keeps the two-digit form.
    const bool twoDigits = c.year < 0 || ShowsInTwoDigits(static_cast<unsigned>(c.year));
    // Keeps the last two digits, made positive for negative years: -4713 gives ((-13)+100)%100 =
    // 87.
    const int64_t year = twoDigits ? ((c.year % 100) + 100) % 100 : c.year;
    return std::to_string(c.month) + "/" + std::to_string(c.day) + "/" + std::to_string(year);
}

namespace {

// Readers for the free-form date: each field is preceded by any run of
// characters that are neither letters nor digits.
void SkipSeparators(std::istream& in) {
    for (int c = in.peek(); c != EOF && !std::isalnum(c); c = in.peek())
        in.get();
}

bool AtEnd(std::istream& in) {
    return in.peek() == EOF;
}

bool ReadNumber(std::istream& in, unsigned& value) {
    if (!std::isdigit(in.peek()))
        return false;
    value = 0;
    for (int c = in.peek(); c != EOF && std::isdigit(c); c = in.peek()) {
        // Digits past this bound are still consumed but ignored, so the value cannot overflow.
        if (value < 100000000u) // more digits cannot make a valid year anyway
            value = value * 10 + static_cast<unsigned>(c - '0');
        in.get();
    }
    return true;
}

std::string ReadWord(std::istream& in) {
    std::string word;
    // Ten letters are more than any month name needs. A longer word leaves letters behind, and the
    // number read after it then fails.
    for (int c = in.peek(); c != EOF && std::isalpha(c) && word.size() < 10; c = in.peek())
        word += static_cast<char>(in.get());
    return word;
}

} // namespace

Date Date::ParseFrom(std::istream& in) {
    unsigned month = 0, day = 0, year = 0;
    bool ok = true;

    SkipSeparators(in);
    unsigned first = 0;
    if (AtEnd(in)) {
        ok = false;
    } else if (ReadNumber(in, first)) {
        SkipSeparators(in);
        unsigned second = 0;
        if (AtEnd(in)) {
            ok = false;
        } else if (ReadNumber(in, second)) {
            month = first; // 7/4/96
            day = second;
        } else {
            day = first; // 4 July 96
            month = IndexOfMonth(ReadWord(in));
        }
    } else {
        month = IndexOfMonth(ReadWord(in)); // July 4 1996
        SkipSeparators(in);
        ok = ReadNumber(in, day);
    }
    if (ok) {
        SkipSeparators(in);
        ok = ReadNumber(in, year);
    }

    // The year passes through FullYear, so "7/4/96" gives 1996 when the window ends at 2049. A
    // failed read yields the default Date.
    const Date date = ok ? Date(day, month, FullYear(year)) : Date();
    if (!date.IsValid())
        in.setstate(std::ios::failbit);
    return date;
}

bool StringToDate(std::string_view text, Date& date) {
    // Five characters is the shortest date the program prints itself (1/5/1).
    if (text.size() < 5)
        return false;
    // Characters past the tenth, the length of mm/dd/yyyy, are ignored.
    text = text.substr(0, 10);

    // month / day / year, split at '/' and '-'; a missing piece counts as 0.
    unsigned parts[3] = {0, 0, 0};
    const size_t widths[3] = {2, 2, 4};
    size_t start = 0;
    for (int i = 0; i < 3 && start <= text.size(); ++i) {
        size_t end = text.find_first_of("/-", start);
        if (end == std::string_view::npos)
            end = text.size();
        // Each piece is cut to its width before its digits are read, and reading stops at the
        // first non-digit, so "123/5/2001" gives month 12.
        const std::string_view piece = text.substr(start, end - start).substr(0, widths[i]);
        for (char c : piece) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                break;
            parts[i] = parts[i] * 10 + static_cast<unsigned>(c - '0');
        }
        start = end + 1;
    }

    // Example: "07-04-96" gives parts 7, 4 and 96, and so July 4 of FullYear(96).
    date = Date(parts[1], parts[0], Date::FullYear(parts[2]));
    return date.IsValid();
}

} // namespace tempra
