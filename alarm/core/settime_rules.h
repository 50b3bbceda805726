#pragma once
// The rules of the set-time dialog: what the boxes accept while typing and
// on leaving, and how the choices become the alarm's repeat rule and instant.
#include "alarm_record.h"

#include <string>
#include <string_view>

namespace wakely {

enum class TimeBox { Hour, Minute, Day, Month, Year };

// The range the up-down control gives a box.
void BoxRange(TimeBox box, int& lo, int& hi);
// False when a change is to be undone: hour above 23, minute above 59, a day
// outside 1..31 (an empty day too), a month outside 1..12, a year of four
// or more digits outside 1951..2050.
bool AcceptWhileTyping(TimeBox box, std::string_view text);
// The text a box gets when the focus leaves it: an empty year is the due
// instant's; a year of one to three digits is read in 1951..2050 (96 is
// 1996, 5 is 2005); an empty month is 1.
std::string FixOnLeaving(TimeBox box, const std::string& text, int64_t dueYear);

struct SetTimeChoice {
    RepeatKind kind = RepeatKind::Daily;
    int hour = 0, minute = 0;
    int day = 1, month = 1, year = 1970;
    uint32_t weekdays = 0; // bit 0 Sunday
    uint32_t days = 0;     // bit d-1 for day d
};

// Sets the record's repeat flags, day mask (MONTHLY only), due instant and
// the clock time chosen (none for ONCE).
void ApplySetTime(AlarmRecord& record, const SetTimeChoice& choice, int64_t now,
                  const LocalTimeRules& rules);

} // namespace wakely
