/*
 * Rules for the boxes in which an hour, minute, day, month and year are typed, and for turning the
 * chosen time into an alarm record. BoxRange gives each box's limits. AcceptWhileTyping vets each
 * partial text as it is typed, and FixOnLeaving completes a box's text when it is left.
 * ApplySetTime then sets the record's clock, flags and first due instant from now in local time.
 */
#include "settime_rules.h"

namespace wakely {

namespace {

// Digits only; -1 for text that is not a number, a large value for a long one.
long long Value(std::string_view text) {
    // Empty text reads as 0. Accumulating stops once v reaches 1000000, so text of any length
    // stays within long long.
    if (text.empty())
        return 0;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        if (v < 1000000)
            v = v * 10 + (c - '0');
    }
    return v;
}

} // namespace

void BoxRange(TimeBox box, int& lo, int& hi) {
    switch (box) {
    case TimeBox::Hour:
        lo = 0, hi = 23;
        break;
    case TimeBox::Minute:
        lo = 0, hi = 59;
        break;
    case TimeBox::Day:
        lo = 1, hi = 31;
        break;
    case TimeBox::Month:
        lo = 1, hi = 12;
        break;
    case TimeBox::Year:
        lo = 1951, hi = 2050;
        break;
    }
}

bool AcceptWhileTyping(TimeBox box, std::string_view text) {
    const long long v = Value(text);
    if (v < 0)
        return false;
    switch (box) {
    case TimeBox::Hour:
        return v <= 23;
    case TimeBox::Minute:
        return v <= 59;
    case TimeBox::Day:
        return v >= 1 && v <= 31;
    case TimeBox::Month:
        // Empty text reads as 0, which fails Day. Month allows empty text, which becomes "1" on
        // leaving, and Year allows any text under four digits while it is typed.
        return text.empty() || (v >= 1 && v <= 12);
    case TimeBox::Year:
        return text.size() < 4 || (v >= 1951 && v <= 2050);
    }
    return true;
}

std::string FixOnLeaving(TimeBox box, const std::string& text, int64_t dueYear) {
    if (box == TimeBox::Month && text.empty())
        return "1";
    if (box != TimeBox::Year)
        return text;
    if (text.empty())
        return std::to_string(dueYear);
    if (text.size() > 3)
        return text;
    long long v = Value(text);
    if (v < 0)
        return std::to_string(dueYear);
    // Short years pivot at 50: "7" gives 2007 and "85" gives 1985. A value above 100 becomes 50,
    // so "999" gives 2050.
    if (v > 100)
        v = 50;
    return std::to_string(v <= 50 ? 2000 + v : 1900 + v);
}

void ApplySetTime(AlarmRecord& record, const SetTimeChoice& c, int64_t now,
                  const LocalTimeRules& rules) {
    const LocalFields today = ToLocal(now, rules);
    const LocalFields previous = MeantLocalTime(record.due, record.clock, rules);
    // A new record (due 0) starts on the minute, while an existing one keeps its seconds.
    const int second = record.due != 0 ? static_cast<int>(previous.second) : 0;
    auto at = [&](int64_t y, int64_t m, int64_t d) {
        return FromLocal(y, m, d, c.hour, c.minute, second, rules);
    };
    // What was chosen, which the due shows an hour on where that time is skipped.
    record.clock = c.kind == RepeatKind::Once ? -1 : c.hour * 3600 + c.minute * 60 + second;
    switch (c.kind) {
    case RepeatKind::Daily:
    case RepeatKind::None:
        // Daily and None both become daily, due today at the chosen time.
        record.flags = kDailyFlags;
        record.due = at(today.year, today.month, today.day);
        break;
    case RepeatKind::Weekly:
        // With no weekdays chosen, the weekday of the record's previous time is used.
        record.flags = kWeekly | (c.weekdays ? c.weekdays & kWeekdayBits : 1u << previous.weekday);
        // today.day - 1 may be 0, which FromLocal carries over into the last day of the previous
        // month.
        record.due = at(today.year, today.month, int64_t(today.day) - 1);
        record.due = NextDueTime(record, now, rules);
        break;
    case RepeatKind::Monthly:
        // With no days chosen, only today's day of the month is set, with bit 0 for the 1st.
        record.dayMask = c.days ? c.days : 1u << (today.day - 1);
        record.flags = kMonthlyFlags;
        record.due = at(today.year, today.month, int64_t(today.day) - 1);
        record.due = NextDueTime(record, now, rules);
        break;
    case RepeatKind::Yearly:
        record.flags = kYearlyFlags;
        record.due = at(today.year, c.month, c.day);
        record.due = NextDueTime(record, now, rules);
        break;
    case RepeatKind::Once:
        record.flags = kOnceFlags;
        // The typed date is taken as it is, and NextDueTime is not called.
        record.due = at(c.year, c.month, c.day);
        break;
    }
}

} // namespace wakely
