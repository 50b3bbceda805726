#include "alarm_record.h"

#include <algorithm>

namespace wakely {

namespace {

// The longest wait between two occurrences of any rule that can match: a
// YEARLY 29 February over a century year not leap (2096 to 2104).
constexpr int64_t kLongestGapDays = 8 * 366 + 1;

bool DayMatches(uint32_t flags, uint32_t dayMask, const CivilDate& date, unsigned weekday,
                const CivilDate& anniversary) {
    if ((flags & (kDaily | kWeekly)) && (flags & (1u << weekday)))
        return true;
    if ((flags & kMonthly) && (dayMask & (1u << (date.day - 1))))
        return true;
    return (flags & kYearly) && date.day == anniversary.day && date.month == anniversary.month;
}

} // namespace

RepeatKind KindOf(uint32_t flags) {
    if (flags & kDaily)
        return RepeatKind::Daily;
    if (flags & kWeekly)
        return RepeatKind::Weekly;
    if (flags & kMonthly)
        return RepeatKind::Monthly;
    if (flags & kYearly)
        return RepeatKind::Yearly;
    if (flags & kOnce)
        return RepeatKind::Once;
    return RepeatKind::None;
}

const char* KindName(RepeatKind kind) {
    static const char* const kNames[] = {"DAILY", "WEEKLY", "MONTHLY", "YEARLY", "ONCE", ""};
    return kNames[static_cast<int>(kind)];
}

bool CanRepeat(uint32_t flags, uint32_t dayMask) {
    return ((flags & (kDaily | kWeekly)) && (flags & kWeekdayBits)) ||
           ((flags & kMonthly) && (dayMask & 0x7FFFFFFFu)) || (flags & kYearly);
}

LocalFields MeantLocalTime(int64_t due, int32_t clock, const LocalTimeRules& rules) {
    const LocalFields wall = ToLocal(due, rules);
    if (due == 0 || clock < 0 || clock >= kSecondsPerDay || clock == SecondOfDay(wall))
        return wall;
    for (const int64_t day : {wall.days, wall.days - 1}) {
        if (FromLocalDays(day, clock, rules) == due)
            return LocalReading(day, clock);
    }
    return wall; // a clock the due did not come from
}

int32_t ClockOf(const AlarmRecord& record, const LocalTimeRules& rules) {
    return static_cast<int32_t>(SecondOfDay(MeantLocalTime(record.due, record.clock, rules)));
}

int32_t SkippedClock(int64_t due, int32_t clock, const LocalTimeRules& rules) {
    const LocalFields meant = MeantLocalTime(due, clock, rules);
    return SecondOfDay(meant) == SecondOfDay(ToLocal(due, rules)) ? -1 : clock;
}

int64_t NextDueTime(const AlarmRecord& record, int64_t now, const LocalTimeRules& rules) {
    if (now < record.due)
        return record.due;
    // A ONCE bit beside a repeating kind is not what the list shows: the
    // lowest kind decides, as it does everywhere else.
    if (!CanRepeat(record.flags, record.dayMask))
        return 0;

    // From the clock time the alarm is meant for, not the due's wall time: a
    // due an hour on from a skipped clock time must not move the alarm for good.
    const LocalFields due = MeantLocalTime(record.due, record.clock, rules);
    const int64_t timeOfDay = SecondOfDay(due);
    const CivilDate anniversary{due.year, due.month, due.day};

    // Base: the latest day on which the due time of day is not after now.
    int64_t day = ToLocal(now, rules).days;
    while (day > due.days && FromLocalDays(day, timeOfDay, rules) > now)
        --day;
    for (int64_t step = 1; step <= kLongestGapDays; ++step) {
        const int64_t candidate = day + step;
        if (!DayMatches(record.flags, record.dayMask, CivilFromDays(candidate),
                        WeekdayOfDays(candidate), anniversary))
            continue;
        const int64_t at = FromLocalDays(candidate, timeOfDay, rules);
        if (at > now)
            return std::min(at, kLatestInstant);
    }
    return 0;
}

std::vector<std::string> FitSubject(const std::vector<std::string>& lines) {
    std::vector<std::string> fitted;
    std::size_t room = kSubjectBytes - 1; // the list's closing NUL
    for (const std::string& line : lines) {
        if (line.empty() || room < 2)
            break;
        if (line.size() + 1 <= room) {
            fitted.push_back(line);
            room -= line.size() + 1;
            continue;
        }
        fitted.push_back(line.substr(0, room - 1));
        break;
    }
    return fitted;
}

std::string SubjectText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::string FitName(std::string_view name) {
    return std::string(name.substr(0, kNameMax));
}

namespace {

// Blanks, sign and digits; the magnitude wraps modulo 2^64.
uint64_t ReadSignedDigits(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    uint64_t value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        value = value * 10 + static_cast<uint64_t>(text[i++] - '0');
    return negative ? 0 - value : value;
}

} // namespace

uint32_t ReadNumber32(std::string_view text) {
    return static_cast<uint32_t>(ReadSignedDigits(text));
}

int64_t ReadInstant(std::string_view text) {
    // Every value a 32-bit file held reads as before; wider ones as written.
    const int64_t value = static_cast<int64_t>(ReadSignedDigits(text));
    return std::clamp(value, kEarliestInstant, kLatestInstant);
}

int32_t ReadClock(std::string_view text) {
    if (text.empty() || text.size() > 5)
        return -1;
    int32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value < kSecondsPerDay ? value : -1;
}

std::string WriteNumber32(uint32_t value) {
    return std::to_string(static_cast<int32_t>(value));
}

} // namespace wakely
