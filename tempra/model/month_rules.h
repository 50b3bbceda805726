#pragma once
// The two month frequencies and the choice each keeps in the event's
// `reserved` word: Month Days, the first to fourth or the last given weekday
// of every month, and Month Dates, chosen dates of every month and its last
// day.
//
// In `reserved`, Month Days holds 1 to 4 for First to Fourth and 5 for Last
// (its weekday is that of the due date); Month Dates holds bit d-1 for date
// d and bit 31 for "last day". A word that holds no choice (0, as every file
// written before these rules holds; for Month Days any value but 1 to 5)
// stands for the choice the due date gives: its week (days 1-7 First, ...,
// 22-28 Fourth, 29-31 Last) or its own date. Such a word is written only when
// a change of the due date would no longer tell the choice (KeepMonthChoice),
// so a file that is only loaded and saved keeps its bytes.
#include "date.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tempra {

class Event;

enum MonthWeek : uint32_t {
    FirstWeek = 1,
    SecondWeek = 2,
    ThirdWeek = 3,
    FourthWeek = 4,
    LastWeek = 5,
};

// Month Dates: the bit of a date of the month (1..31), and of the last day.
constexpr uint32_t DateBit(unsigned day) {
    return 1u << (day - 1);
}
constexpr uint32_t kLastDayBit = 0x80000000u;

// Month Days (7) and Month Dates (6).
bool IsMonthRule(uint32_t frequency);

// Whether a `reserved` word holds a choice of the frequency.
bool HoldsMonthChoice(uint32_t frequency, uint32_t reserved);

// The choice a due date gives: its week of the month, or its own date.
uint32_t MonthChoiceOfDate(uint32_t frequency, const Date& due);

// The choice a Month Days or Month Dates event follows: its `reserved` word,
// or the one its due date gives when the word holds none.
uint32_t MonthChoice(const Event& event);

// Keeps the event's choice where its due date alone no longer gives it: a
// `reserved` word without a choice is set to it then, and left alone
// otherwise. For a "Last" taken from the 29th that a move brings to the 22nd.
void KeepMonthChoice(Event& event, uint32_t choice);

// Whether the rule runs on a day. For Month Days the day's own weekday counts:
// the day is the chosen occurrence of its weekday in its month.
bool IsMonthRuleDay(uint32_t frequency, uint32_t choice, const Date& day);

// The first day from `from` on (itself included) that the rule runs on; for
// Month Days on the weekday given (1 Monday .. 7 Sunday). The invalid date
// past 31 December 9999, for an invalid `from`, and for a choice that names
// no day.
Date FirstMonthRuleDay(uint32_t frequency, uint32_t choice, unsigned weekday, const Date& from);
// The same where the calendar parts of `from` are known already.
Date FirstMonthRuleDay(uint32_t frequency, uint32_t choice, unsigned weekday, const Date& from,
                       const Date::Parts& parts);

// Moves the due time of a Month Days or Month Dates event on to the first day
// of its choice from its due date (the date itself when it is one), at the
// same clock time, and keeps the choice. False, with the event unchanged,
// when no such day comes before the end of 9999.
bool MoveToMonthRuleDay(Event& event);

// The chosen dates 1 to 31 of a Month Dates choice as runs of days in a row,
// in order (the last-day bit aside): 1, 2, 3 and 15 are 1-3 and 15-15.
struct DateRun {
    unsigned first, last;
};
std::vector<DateRun> DateRuns(uint32_t choice);

// "First" .. "Fourth", "Last"; nullptr for another value.
const char* MonthWeekName(uint32_t week);

// The choice in words: "Second Tuesday", "Last Friday"; "1 and 15",
// "1 to 5, 15 and the last day". Empty for another frequency.
std::string MonthChoiceText(uint32_t frequency, uint32_t choice, unsigned weekday);

// An event's frequency in words: its name, and for the two month rules the
// choice after it ("Month Days: Second Tuesday").
std::string FrequencyInWords(const Event& event);

} // namespace tempra
