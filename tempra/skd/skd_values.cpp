/*
 * Reads the values typed on skd's command line into event codes and texts and writes codes back as
 * those values. Each name table feeds both directions: Lookup matches a typed name after folding
 * case, blanks, hyphens and underscores, and NameOf gives the first name listed for a code. The
 * date and clock readers check the shape themselves, then pass the text to the model's
 * StringToDate and StringToTime, so an accepted value means what the model means by it.
 * ParseDateTime chains ParseDate, ParseClockTime and TimeOnDay, and the first step that fails
 * leaves its reason in error.
 */
#include "skd_values.h"

#include "ascii_case.h"
#include "event.h"
#include "local_time.h"
#include "month_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace tempra::skd {

namespace {

// An empty text is not digits, so an empty piece (as in "7//96") or an empty value is refused
// here.
bool IsDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// There is no overflow check: callers bound the length first (two digits for dates, clock parts
// and month days, nine in ParseNumber), so the value stays below 10^9 and fits a 32-bit unsigned.
unsigned Number(std::string_view digits) {
    unsigned value = 0;
    for (char c : digits)
        value = value * 10 + static_cast<unsigned>(c - '0');
    return value;
}

std::string Quote(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Lower case without blanks, hyphens and underscores: "Week Days" and
// "week-days" both become "weekdays".
std::string Folded(std::string_view text) {
    std::string folded;
    for (const unsigned char c : text)
        if (c != ' ' && c != '-' && c != '_')
            folded += suite::AsciiLower(static_cast<char>(c));
    return folded;
}

// A value a reader takes for a code, as skd writes it. Reading compares it
// folded, so "week-days" also reads "Week Days" and "weekdays". The first
// name of a code is the one written.
struct Name {
    const char* name;
    uint32_t code;
};

// Whether a folded text equals a name once folded.
bool FoldedEquals(std::string_view folded, const char* name) {
    // Folds the name as it walks instead of building a folded copy. Both texts must end together,
    // so "week" does not match "week-days"; "weekdays" against "week-days" skips the hyphen,
    // matches eight letters and ends with i == 8.
    std::size_t i = 0;
    for (; *name; ++name) {
        const char c = *name;
        if (c == ' ' || c == '-' || c == '_')
            continue;
        if (i == folded.size() || folded[i] != suite::AsciiLower(c))
            return false;
        ++i;
    }
    return i == folded.size();
}

// The first entry that matches wins; aliases such as "run" and "run-program" only need to share a
// code.
template <std::size_t N>
bool Lookup(const Name (&names)[N], std::string_view text, uint32_t& code) {
    const std::string folded = Folded(text);
    for (const Name& n : names)
        if (FoldedEquals(folded, n.name)) {
            code = n.code;
            return true;
        }
    return false;
}

// The first entry with the code is returned, so RunProgram is written "run" and CompletedTime
// "completed", and the short aliases must stay first in their tables.
template <std::size_t N> const char* NameOf(const Name (&names)[N], uint32_t code) {
    for (const Name& n : names)
        if (n.code == code)
            return n.name;
    return nullptr;
}

const Name kFrequencies[] = {
    {"one-time", OneTime}, {"hourly", Hourly},        {"daily", Daily},
    {"weekly", Weekly},    {"week-days", WeekDays},   {"week-ends", WeekEnds},
    {"monthly", Monthly},  {"month-days", MonthDays}, {"month-dates", MonthDates},
    {"yearly", Yearly},    {"interval", Interval}};
const Name kWeeks[] = {{"first", FirstWeek},
                       {"second", SecondWeek},
                       {"third", ThirdWeek},
                       {"fourth", FourthWeek},
                       {"last", LastWeek}};
const Name kActions[] = {{"run", RunProgram},          {"run-program", RunProgram},
                         {"message", DisplayMessage},  {"display-message", DisplayMessage},
                         {"shutdown", ShutdownSystem}, {"shutdown-system", ShutdownSystem},
                         {"reboot", RebootSystem},     {"reboot-system", RebootSystem}};
const Name kRunStyles[] = {{"normal", 5}, {"maximized", 3}, {"minimized", 2}};
const Name kIntervalUnits[] = {
    {"minutes", IntervalMinutes}, {"hours", IntervalHours}, {"days", IntervalDays}};
const Name kRescheduleFrom[] = {{"completed", CompletedTime},
                                {"completed-time", CompletedTime},
                                {"scheduled", ScheduledTime},
                                {"scheduled-time", ScheduledTime}};

const Name kIfRunning[] = {{"start", StartAnother}, {"skip", SkipRun}};

// A text split at one separator character into exactly `count` pieces.
bool SplitInto(std::string_view text, char separator, std::size_t count, std::string_view* pieces) {
    // A missing separator leaves substr with npos, which takes the rest of the text. Examples:
    // "7/4/96" split at '/' into 3 gives "7", "4", "96" and true; "7/4" stops at two pieces and
    // gives false; "1/2/3/4" fills three pieces before the text ends and gives false. Empty pieces
    // are allowed here, and callers refuse them.
    std::size_t found = 0, start = 0;
    while (found < count) {
        const std::size_t end = text.find(separator, start);
        pieces[found++] = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (end == std::string_view::npos)
            return found == count;
        start = end + 1;
    }
    return false; // more pieces than wanted
}

// Reads a checked 24-hour clock reading through the model's own reader, in the
// am/pm form it reads unambiguously (without am or pm it takes 12:30 for half
// past midnight). Read on 1 January 2001, a day on which no zone changes its
// clocks, so every reading exists.
ClockTime ReadWithModel(unsigned hour, unsigned minute, unsigned second) {
    // Hour 0 is written "12:... am" and 13 becomes "1:... pm". If the model refuses the text, the
    // checked reading is returned unchanged.
    char text[32];
    std::snprintf(text, sizeof text, "%u:%02u:%02u %s", hour % 12 == 0 ? 12 : hour % 12, minute,
                  second, hour < 12 ? "am" : "pm");
    const FixedClock newYear(LocalDateTime{2001, 1, 1, 12, 0, 0});
    const ScopedTimeEnvironment onNewYear({&newYear, CurrentTimeEnvironment().rules});
    Time time;
    if (!StringToTime(text, time))
        return {hour, minute, second};
    return ClockOf(time);
}

} // namespace

ClockTime ClockOf(const Time& time) {
    return {time.Hour(), time.Minute(), time.Second()};
}

bool ParseDate(std::string_view text, Date& date, std::string& error) {
    // This message is set first and stays for any fault of shape; only a text of the right shape
    // that names no date replaces it.
    error = "not a date (m/d/yy or m/d/yyyy): " + Quote(text);
    // Any hyphen makes '-' the separator, so a text that mixes both fails the split into three or
    // the digit check.
    const char separator = text.find('-') != std::string_view::npos ? '-' : '/';
    std::string_view parts[3];
    // Month and day may have one or two digits and the year two or four: "7/4/96" and "07/04/1996"
    // pass, "7/4/196" does not.
    if (!SplitInto(text, separator, 3, parts) || parts[0].size() > 2 || parts[1].size() > 2 ||
        (parts[2].size() != 2 && parts[2].size() != 4))
        return false;
    for (std::string_view part : parts)
        if (!IsDigits(part))
            return false;
    Date read;
    // The shape check lets through days that do not exist, such as 2/30/2026; the model refuses
    // them here with "no such date".
    if (!StringToDate(text, read)) {
        error = "no such date: " + Quote(text);
        return false;
    }
    // On any failure the caller's date is left unchanged.
    date = read;
    return true;
}

bool ParseClockTime(std::string_view text, ClockTime& clock, std::string& error) {
    error = "not a time (h:mm, h:mm:ss, optionally am or pm): " + Quote(text);
    // The am or pm, in any case, with or without a blank before it.
    std::string_view digits = text;
    std::string half;
    // Only the last two characters are examined, so "9:05pm", "9:05 PM" and "9:05 pm" all give
    // half "pm" and digits "9:05".
    if (digits.size() >= 2) {
        const std::string tail = Folded(digits.substr(digits.size() - 2));
        if (tail == "am" || tail == "pm") {
            half = tail;
            digits.remove_suffix(2);
            while (!digits.empty() && digits.back() == ' ')
                digits.remove_suffix(1);
        }
    }
    std::string_view parts[3];
    // The colons fix the count: "9:05" gives 2, "9:05:00" gives 3, and "9" or "1:2:3:4" is
    // refused.
    const std::size_t count = std::count(digits.begin(), digits.end(), ':') + 1;
    if ((count != 2 && count != 3) || !SplitInto(digits, ':', count, parts))
        return false;
    // The hour takes one or two digits; minutes and seconds need exactly two, so "9:5" is refused.
    if (parts[0].empty() || parts[0].size() > 2 || !IsDigits(parts[0]))
        return false;
    for (std::size_t i = 1; i < count; ++i)
        if (parts[i].size() != 2 || !IsDigits(parts[i]))
            return false;
    const unsigned hour = Number(parts[0]), minute = Number(parts[1]);
    const unsigned second = count == 3 ? Number(parts[2]) : 0;
    // With am or pm the hour must be 1 to 12, or 0 with am as the list prints the hour after
    // midnight: "0:30 am" passes, while "0:30 pm" and "13:00 pm" are refused. Without a half, 0 to
    // 23 are allowed.
    const bool hourFits =
        half.empty() ? hour <= 23 : (hour >= 1 && hour <= 12) || (hour == 0 && half == "am");
    if (!hourFits || minute > 59 || second > 59) {
        error = "no such time: " + Quote(text);
        return false;
    }
    // 12 am becomes 0, 12 pm stays 12, and 9 pm becomes 21.
    unsigned hour24 = hour;
    if (half == "am" && hour == 12)
        hour24 = 0;
    else if (half == "pm" && hour < 12)
        hour24 = hour + 12;
    clock = ReadWithModel(hour24, minute, second);
    return true;
}

bool TimeOnDay(const Date& date, const ClockTime& clock, Time& time, std::string& error) {
    // A valid result of the constructor is taken at once. Otherwise AtClock separates the two
    // reasons: a valid result from it means the clock skips that time on the date, and anything
    // else is reported as outside the range.
    const Time on(date, clock.hour, clock.minute, clock.second);
    if (on.IsValid()) {
        time = on;
        return true;
    }
    char reading[16];
    std::snprintf(reading, sizeof reading, "%u:%02u:%02u", clock.hour, clock.minute, clock.second);
    if (Time::AtClock(date, clock.hour, clock.minute, clock.second).IsValid())
        error = std::string(reading) + " does not exist on " + date.AsString() +
                ": the clock skips that hour when daylight time begins";
    else
        error = "out of range: " + date.AsString() + " " + reading +
                " (times run from 1901 to the end of 9999)";
    return false;
}

bool ParseDateTime(std::string_view text, Time& time, std::string& error) {
    // The split is at the first blank: "7/4/96 9:05:00 pm" gives the date "7/4/96" and the clock
    // "9:05:00 pm", where ParseClockTime takes the second blank before pm.
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) {
        error = "not a date and time (m/d/yy h:mm[:ss] [am|pm]): " + Quote(text);
        return false;
    }
    Date date;
    ClockTime clock;
    return ParseDate(text.substr(0, blank), date, error) &&
           ParseClockTime(text.substr(blank + 1), clock, error) &&
           TimeOnDay(date, clock, time, error);
}

bool ParseFrequency(std::string_view text, uint32_t& frequency, std::string& error) {
    if (Lookup(kFrequencies, text, frequency))
        return true;
    error = "unknown frequency " + Quote(text) +
            " (one-time, hourly, daily, weekly, week-days, week-ends, monthly, month-days, "
            "month-dates, yearly, interval)";
    return false;
}

bool ParseWeek(std::string_view text, uint32_t& week, std::string& error) {
    if (Lookup(kWeeks, text, week))
        return true;
    error = "unknown week " + Quote(text) + " (first, second, third, fourth, last)";
    return false;
}

bool ParseDates(std::string_view text, uint32_t& dates, std::string& error) {
    error = "not dates of the month (1 to 31 or last, separated by commas, a run as 1-5): " +
            Quote(text);
    // The bits build in a local and reach dates only on success. Overlapping items simply OR
    // together: "1-3,last,2" gives the bits of days 1 to 3 and kLastDayBit.
    uint32_t read = 0;
    std::string_view rest = text;
    while (true) {
        const std::size_t comma = rest.find(',');
        // Each item between commas is trimmed of blanks at both ends. An empty item, as in "1,,2"
        // or an empty text, then fails the digit check.
        std::string_view item = rest.substr(0, comma);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        if (Folded(item) == "last") {
            read |= kLastDayBit;
        } else {
            std::string_view ends[2];
            // "1-5" splits into a run; "5" does not split and becomes a run from 5 to 5; "1-2-3"
            // fails the split and then the digit check.
            const bool run = SplitInto(item, '-', 2, ends);
            if (!run)
                ends[0] = ends[1] = item;
            if (!IsDigits(ends[0]) || !IsDigits(ends[1]) || ends[0].size() > 2 ||
                ends[1].size() > 2)
                return false;
            const unsigned first = Number(ends[0]), last = Number(ends[1]);
            // This refuses day 0, days past 31 and a run written backwards, such as "5-1".
            if (first < 1 || last > 31 || first > last)
                return false;
            for (unsigned day = first; day <= last; ++day)
                read |= DateBit(day);
        }
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    dates = read;
    return true;
}

bool ParseAction(std::string_view text, uint32_t& action, std::string& error) {
    if (Lookup(kActions, text, action))
        return true;
    error = "unknown action " + Quote(text) + " (run, message, shutdown, reboot)";
    return false;
}

bool ParseRunStyle(std::string_view text, uint32_t& runStyle, std::string& error) {
    if (Lookup(kRunStyles, text, runStyle))
        return true;
    error = "unknown run style " + Quote(text) + " (normal, maximized, minimized)";
    return false;
}

bool ParseIntervalUnits(std::string_view text, uint32_t& units, std::string& error) {
    if (Lookup(kIntervalUnits, text, units))
        return true;
    error = "unknown interval units " + Quote(text) + " (minutes, hours, days)";
    return false;
}

bool ParseRescheduleFrom(std::string_view text, uint32_t& from, std::string& error) {
    if (Lookup(kRescheduleFrom, text, from))
        return true;
    error = "unknown reschedule base " + Quote(text) + " (completed, scheduled)";
    return false;
}

bool ParseIfRunning(std::string_view text, uint32_t& ifRunning, std::string& error) {
    if (Lookup(kIfRunning, text, ifRunning))
        return true;
    error = "unknown choice " + Quote(text) + " (start, skip)";
    return false;
}

bool ParseTimeLimit(std::string_view text, uint32_t& minutes, std::string& error) {
    return ParseNumber(text, 0, 9999, minutes, error); // the Event sheet's range
}

bool ParseWeekday(std::string_view text, unsigned& weekday, std::string& error) {
    const std::string folded = Folded(text);
    // A folded text of at least three letters matches when a folded day name begins with it
    // ("Wed", "wednes"), and the first day in order 1 to 7 wins. A text longer than every name
    // never matches.
    for (unsigned day = 1; folded.size() >= 3 && day <= 7; ++day)
        if (Folded(Date::DayName(day)).compare(0, folded.size(), folded) == 0) {
            weekday = day;
            return true;
        }
    error = "unknown weekday " + Quote(text) + " (monday .. sunday)";
    return false;
}

bool ParseNumber(std::string_view text, uint32_t low, uint32_t high, uint32_t& value,
                 std::string& error) {
    error = "not a number from " + std::to_string(low) + " to " + std::to_string(high) + ": " +
            Quote(text);
    // Nine digits at most keep Number from overflowing. Leading zeros are accepted ("0009" is 9),
    // and signs are refused.
    if (!IsDigits(text) || text.size() > 9)
        return false;
    const unsigned number = Number(text);
    if (number < low || number > high)
        return false;
    value = number;
    return true;
}

const char* FrequencyValue(uint32_t frequency) {
    return NameOf(kFrequencies, frequency);
}
const char* WeekValue(uint32_t week) {
    return NameOf(kWeeks, week);
}

std::string DatesValue(uint32_t dates) {
    std::string text;
    // A run of three or more days is written "a-b", a run of two "a,b", and a single day alone.
    // Days 1, 2, 3, 5, 6 and 15 with the last-day bit give "1-3,5,6,15,last".
    for (const DateRun& run : DateRuns(dates)) {
        const std::string first = std::to_string(run.first), last = std::to_string(run.last);
        const std::string written = run.last - run.first >= 2 ? first + "-" + last
                                    : run.last > run.first    ? first + "," + last
                                                              : first;
        text += (text.empty() ? "" : ",") + written;
    }
    if (dates & kLastDayBit)
        text += text.empty() ? "last" : ",last";
    return text;
}

const char* ActionValue(uint32_t action) {
    return NameOf(kActions, action);
}
const char* RunStyleValue(uint32_t runStyle) {
    return NameOf(kRunStyles, runStyle);
}
const char* IntervalUnitsValue(uint32_t units) {
    return NameOf(kIntervalUnits, units);
}
const char* RescheduleFromValue(uint32_t from) {
    return NameOf(kRescheduleFrom, from);
}
const char* IfRunningValue(uint32_t ifRunning) {
    return NameOf(kIfRunning, ifRunning);
}

// Indexed by code: 0 to 7 have captions, and any higher code gets nullptr.
const char* ActionName(uint32_t action) {
    static const char* const names[] = {"Run Program",     "Display Message", "Exit Windows",
                                        "Restart Windows", "Reboot System",   "Shutdown System",
                                        "Log Off",         "Power Off"};
    return action < 8 ? names[action] : nullptr;
}

const char* RunStyleName(uint32_t runStyle) {
    // The same show codes as kRunStyles, here under the Event sheet's captions.
    switch (runStyle) {
    case 2:
        return "Minimized";
    case 3:
        return "Maximized";
    case 5:
        return "Normal";
    default:
        return nullptr;
    }
}

const char* IntervalUnitsName(uint32_t units) {
    static const char* const names[] = {"Minutes", "Hours", "Days"};
    return units < 3 ? names[units] : nullptr;
}

const char* RescheduleFromName(uint32_t from) {
    static const char* const names[] = {"Completed Time", "Scheduled Time"};
    return from < 2 ? names[from] : nullptr;
}

} // namespace tempra::skd
