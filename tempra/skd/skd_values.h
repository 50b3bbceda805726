#pragma once
// Values typed on skd's command line: dates, clock times, the names of
// frequencies, actions, run styles, interval units and weekdays, and whole
// numbers in a range. Each reader is strict (a time of 25:00 or an unknown
// frequency is refused, never bent into something else) and gives a reason
// when it refuses.
#include "date.h"
#include "time.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tempra::skd {

// A local clock reading without a date.
struct ClockTime {
    unsigned hour = 0, minute = 0, second = 0;
};

// m/d/yy or m/d/yyyy (or with '-'), read by the model's own StringToDate, so
// two-digit years follow the same window as tempra's (Date::FullYear).
bool ParseDate(std::string_view text, Date& date, std::string& error);

// h:mm or h:mm:ss on a 24-hour clock (12:30 is half past noon), or followed
// by am or pm (hours 1 to 12, and 0 am as the list prints the hour after
// midnight). Read by the model's own StringToTime once the text has been
// checked.
bool ParseClockTime(std::string_view text, ClockTime& clock, std::string& error);

// "DATE TIME", as the list prints a point in time: 7/4/96 9:05:00 pm.
bool ParseDateTime(std::string_view text, Time& time, std::string& error);

// The instant of a clock time on a date; false with the reason when that date
// is outside 1901..9999 or the clock skips that time (daylight time begins).
bool TimeOnDay(const Date& date, const ClockTime& clock, Time& time, std::string& error);

ClockTime ClockOf(const Time& time);

// The eleven frequencies the Event sheet offers, by name without regard to
// case, blanks, hyphens or underscores: "daily", "Week Days", "one-time",
// "month-days".
bool ParseFrequency(std::string_view text, uint32_t& frequency, std::string& error);
// Month Days' week: first, second, third, fourth, last (1 to 5).
bool ParseWeek(std::string_view text, uint32_t& week, std::string& error);
// Month Dates' dates: 1 to 31 and "last" (the last day), separated by commas,
// a run written "1-5": "1,15,last". As the bits the event keeps.
bool ParseDates(std::string_view text, uint32_t& dates, std::string& error);
// run, message, shutdown, reboot (or run-program, display-message, ...).
bool ParseAction(std::string_view text, uint32_t& action, std::string& error);
// normal, maximized, minimized: the show codes 5, 3 and 2.
bool ParseRunStyle(std::string_view text, uint32_t& runStyle, std::string& error);
// minutes, hours, days.
bool ParseIntervalUnits(std::string_view text, uint32_t& units, std::string& error);
// completed, scheduled (or completed-time, scheduled-time).
bool ParseRescheduleFrom(std::string_view text, uint32_t& from, std::string& error);
// start, skip: what a Run Program event does while its program still runs.
bool ParseIfRunning(std::string_view text, uint32_t& ifRunning, std::string& error);
// Minutes, 0 (never) to 9999, after which a started program is stopped.
bool ParseTimeLimit(std::string_view text, uint32_t& minutes, std::string& error);
// Monday..Sunday or an abbreviation of at least three letters; 1 Monday .. 7 Sunday.
bool ParseWeekday(std::string_view text, unsigned& weekday, std::string& error);
// Decimal digits only, within [low, high].
bool ParseNumber(std::string_view text, uint32_t low, uint32_t high, uint32_t& value,
                 std::string& error);

// The value each reader above takes for a code, as skd writes it back
// ("week-days", "run", "minimized"); nullptr for a code it does not take.
const char* FrequencyValue(uint32_t frequency);
const char* WeekValue(uint32_t week);
// "1,15,last", runs of three or more as "1-5"; empty for no date.
std::string DatesValue(uint32_t dates);
const char* ActionValue(uint32_t action);
const char* RunStyleValue(uint32_t runStyle);
const char* IfRunningValue(uint32_t ifRunning);
const char* IntervalUnitsValue(uint32_t units);
const char* RescheduleFromValue(uint32_t from);

// The names skd prints for codes (the Event sheet's captions).
// nullptr for a code without one.
const char* ActionName(uint32_t action);
const char* RunStyleName(uint32_t runStyle);
const char* IntervalUnitsName(uint32_t units);
const char* RescheduleFromName(uint32_t from);

} // namespace tempra::skd
