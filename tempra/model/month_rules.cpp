/*
 * Works out where the two month rules fall: reading the choice from `reserved` or the due date,
 * finding the first matching day, moving an event's due time there, and putting the choice in
 * words. MonthChoice gives the choice, FirstMonthRuleDay searches month by month through
 * MonthOfYear, and MoveToMonthRuleDay joins them, writing `reserved` only through KeepMonthChoice.
 * A day past Date::Last comes back as the invalid date.
 */
#include "month_rules.h"

#include "event.h"
#include "time.h"

namespace tempra {

namespace {

struct MonthOfYear {
    unsigned month, year;

    // December rolls over to January of the next year.
    MonthOfYear Next() const {
        return month == 12 ? MonthOfYear{1, year + 1} : MonthOfYear{month + 1, year};
    }
    unsigned Days() const { return Date::DaysInMonth(month, year); }
};

// The lowest bit set; the word is not 0.
unsigned LowestBit(uint32_t word) {
#if defined(__GNUC__)
    // The word must not be 0: __builtin_ctz is undefined for 0 and the loop below would not end.
    return static_cast<unsigned>(__builtin_ctz(word));
#else
    unsigned bit = 0;
    while (!(word & 1u)) {
        word >>= 1;
        ++bit;
    }
    return bit;
#endif
}

// The day of a month that is the chosen occurrence of a weekday.
unsigned NthWeekday(uint32_t week, unsigned weekday, const MonthOfYear& m) {
    // Example: the 31st is a Wednesday (3) and the weekday Friday (5): (3 + 7 - 5) % 7 is 5, so
    // the 26th.
    if (week == LastWeek) {
        const unsigned last = m.Days();
        return last - (Date(last, m.month, m.year).WeekDay() + 7 - weekday) % 7;
    }
    // Example: the 1st is a Thursday (4), the second Monday (1): 1 + (1 + 7 - 4) % 7 + 7 gives the
    // 12th; weeks 1 to 4 reach at most the 28th, so every month has them.
    return 1 + (weekday + 7 - Date(1, m.month, m.year).WeekDay()) % 7 + 7 * (week - 1);
}

// The chosen dates a month has, as bits: a date it lacks is left out, the
// last day is its own date.
uint32_t DatesIn(uint32_t choice, const MonthOfYear& m) {
    const unsigned days = m.Days();
    // days is at most 31, so the shift stays inside the word; in a 28-day February the mask drops
    // dates 29 to 31, and the last-day bit adds the 28th.
    uint32_t dates = choice & ((1u << days) - 1) & ~kLastDayBit;
    if (choice & kLastDayBit)
        dates |= DateBit(days);
    return dates;
}

// A month's day, or the invalid date past the range of Date.
Date DayOf(unsigned day, const MonthOfYear& m) {
    const Date date(day, m.month, m.year);
    return date <= Date::Last() ? date : Date();
}

} // namespace

bool IsMonthRule(uint32_t frequency) {
    return frequency == MonthDays || frequency == MonthDates;
}

bool HoldsMonthChoice(uint32_t frequency, uint32_t reserved) {
    if (frequency == MonthDays)
        return reserved >= FirstWeek && reserved <= LastWeek;
    return frequency == MonthDates && reserved != 0;
}

uint32_t MonthChoiceOfDate(uint32_t frequency, const Date& due) {
    const unsigned day = due.IsValid() ? due.DayOfMonth() : 1;
    if (frequency == MonthDays)
        return day > 28 ? LastWeek : (day - 1) / 7 + 1;
    return DateBit(day);
}

uint32_t MonthChoice(const Event& e) {
    return HoldsMonthChoice(e.frequency, e.reserved)
               ? e.reserved
               : MonthChoiceOfDate(e.frequency, Date(e.nextScheduled));
}

void KeepMonthChoice(Event& e, uint32_t choice) {
    // A word that already holds a choice is never overwritten, even by a different choice.
    if (!HoldsMonthChoice(e.frequency, e.reserved) &&
        MonthChoiceOfDate(e.frequency, Date(e.nextScheduled)) != choice)
        e.reserved = choice;
}

bool IsMonthRuleDay(uint32_t frequency, uint32_t choice, const Date& day) {
    if (!day.IsValid())
        return false;
    const Date::Parts parts = day.Split();
    const unsigned date = parts.day;
    const unsigned days = Date::DaysInMonth(parts.month, parts.year);
    if (frequency == MonthDays) {
        // The last seven days of the month: in a 30-day month, the 24th to the 30th.
        if (choice == LastWeek)
            return date + 7 > days;
        return choice >= FirstWeek && choice < LastWeek && (date - 1) / 7 + 1 == choice;
    }
    return frequency == MonthDates &&
           ((choice & DateBit(date) & ~kLastDayBit) || ((choice & kLastDayBit) && date == days));
}

Date FirstMonthRuleDay(uint32_t frequency, uint32_t choice, unsigned weekday, const Date& from) {
    return from.IsValid() ? FirstMonthRuleDay(frequency, choice, weekday, from, from.Split())
                          : Date();
}

Date FirstMonthRuleDay(uint32_t frequency, uint32_t choice, unsigned weekday, const Date& from,
                       const Date::Parts& parts) {
    if (!from.IsValid() || from > Date::Last())
        return Date();
    MonthOfYear m{parts.month, parts.year};
    const unsigned fromDay = parts.day;
    if (frequency == MonthDays) {
        if (choice < FirstWeek || choice > LastWeek || weekday < 1 || weekday > 7)
            return Date();
        const unsigned day = NthWeekday(choice, weekday, m);
        // Not reached this month: the next month always has the occurrence, since weeks 1 to 4 end
        // by the 28th and Last always exists.
        if (day >= fromDay)
            return DayOf(day, m);
        m = m.Next();
        return DayOf(NthWeekday(choice, weekday, m), m);
    }
    if (frequency != MonthDates || choice == 0)
        return Date();
    // A date every month has comes within a month; the 31st alone within three.
    uint32_t dates = DatesIn(choice, m) & ~(DateBit(fromDay) - 1);
    for (int months = 0; !dates && months < 12; ++months) {
        m = m.Next();
        dates = DatesIn(choice, m);
    }
    // Bit index plus one is the date.
    return dates ? DayOf(LowestBit(dates) + 1, m) : Date();
}

bool MoveToMonthRuleDay(Event& e) {
    if (!IsMonthRule(e.frequency))
        return true;
    const uint32_t choice = MonthChoice(e);
    const Date due(e.nextScheduled);
    // Month Days follows the weekday of the current due date.
    const Date day = FirstMonthRuleDay(e.frequency, choice, due.WeekDay(), due);
    if (day == due)
        return true;
    const Time t = e.nextScheduled;
    const Time moved = Time::AtClock(day, t.Hour(), t.Minute(), t.Second());
    // Returning before any assignment leaves the event unchanged.
    if (!day.IsValid() || !moved.IsValid())
        return false;
    e.nextScheduled = moved;
    // Runs after the move, when the new due date may no longer give the choice on its own.
    KeepMonthChoice(e, choice);
    return true;
}

std::vector<DateRun> DateRuns(uint32_t choice) {
    std::vector<DateRun> runs;
    const uint32_t dates = choice & ~kLastDayBit;
    for (unsigned day = 1; day <= 31; ++day) {
        if (!(dates & DateBit(day)))
            continue;
        unsigned last = day;
        while (last < 31 && (dates & DateBit(last + 1)))
            ++last;
        runs.push_back({day, last});
        // Skips past the run; the loop's ++day then goes on after it, so 1, 2, 3 and 15 make {1,3}
        // and {15,15}.
        day = last;
    }
    return runs;
}

const char* MonthWeekName(uint32_t week) {
    static const char* const kNames[] = {"First", "Second", "Third", "Fourth", "Last"};
    return week >= FirstWeek && week <= LastWeek ? kNames[week - 1] : nullptr;
}

std::string MonthChoiceText(uint32_t frequency, uint32_t choice, unsigned weekday) {
    if (frequency == MonthDays) {
        const char* week = MonthWeekName(choice);
        const char* day = Date::DayName(weekday);
        return week && day ? std::string(week) + " " + day : std::string();
    }
    if (frequency != MonthDates)
        return {};
    // Runs of three dates or more read "1 to 5".
    std::vector<std::string> items;
    for (const DateRun& run : DateRuns(choice)) {
        // A run of two stays as two items: "1, 2", not "1 to 2".
        if (run.last - run.first >= 2) {
            items.push_back(std::to_string(run.first) + " to " + std::to_string(run.last));
            continue;
        }
        for (unsigned d = run.first; d <= run.last; ++d)
            items.push_back(std::to_string(d));
    }
    if (choice & kLastDayBit)
        items.push_back("the last day");
    std::string text;
    // Joins with ", " and puts " and " before the last item: "1 to 5", "15", "the last day" read
    // "1 to 5, 15 and the last day".
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return text;
}

std::string FrequencyInWords(const Event& e) {
    const std::string name = e.GetFrequencyString();
    if (!IsMonthRule(e.frequency))
        return name;
    return name + ": " +
           MonthChoiceText(e.frequency, MonthChoice(e), Date(e.nextScheduled).WeekDay());
}

} // namespace tempra
