#include "time.h"

#include "core/civil_date.h"
#include "date.h"
#include "local_time.h"

#include <cctype>
#include <cstdio>

namespace tempra {

namespace {

using suite::FloorDiv;
using suite::FloorMod;
using suite::kJulianOf1901;
using suite::kSecondsPerDay;

// The local clock reading of an instant, in seconds from the start of Time.
int64_t LocalSeconds(int64_t t) {
    return suite::LocalSeconds(t, CurrentTimeEnvironment().rules);
}

// The instant of a local clock time read as standard time, or nothing for the
// invalid date and a date past the last a Time reaches.
bool StandardInstant(const Date& date, unsigned hour, unsigned minute, unsigned second,
                     int64_t& s0) {
    if (!date.IsValid() || date > Date::Last())
        return false;
    s0 = (int64_t(date.Julian()) - kJulianOf1901) * kSecondsPerDay + int64_t(hour) * 3600 +
         int64_t(minute) * 60 + second + CurrentTimeEnvironment().rules.zone;
    return true;
}

} // namespace

Time::Time(const Date& date, unsigned hour, unsigned minute, unsigned second) {
    int64_t s0 = 0;
    if (!StandardInstant(date, hour, minute, second, s0))
        return;
    const LocalTimeRules& rules = CurrentTimeEnvironment().rules;
    const bool standardInDaylight = IsDaylightTime(s0, rules);
    const int64_t daylightReading = s0 - rules.daylightShift;
    if (standardInDaylight && IsDaylightTime(daylightReading, rules))
        *this = InRange(daylightReading);
    else if (standardInDaylight)
        *this = Time(); // skipped when daylight time begins
    else
        *this = InRange(s0); // the repeated hour reads as standard time
}

Time::Time(unsigned hour, unsigned minute, unsigned second)
    : Time(Date::Today(), hour, minute, second) {}

Time Time::AtClock(const Date& date, unsigned hour, unsigned minute, unsigned second) {
    const Time exact(date, hour, minute, second);
    int64_t s0 = 0;
    if (exact.IsValid() || !StandardInstant(date, hour, minute, second, s0))
        return exact;
    // The clock skipped this reading: the standard-time instant shows as the
    // same reading moved on by the daylight shift (02:30 becomes 03:30).
    return InRange(s0);
}

Time Time::Now() {
    const Clock& clock = *CurrentTimeEnvironment().clock;
    int64_t instant = 0;
    if (clock.Instant(instant) && InRange(instant).IsValid())
        return FromSeconds(instant);
    const LocalDateTime now = clock.Now();
    return AtClock(Date(now.day, now.month, now.year), now.hour, now.minute, now.second);
}

unsigned Time::Hour() const {
    return static_cast<unsigned>(FloorMod(LocalSeconds(s_), kSecondsPerDay) / 3600);
}

unsigned Time::Minute() const {
    return static_cast<unsigned>(FloorMod(LocalSeconds(s_), 3600) / 60);
}

unsigned Time::Second() const {
    return static_cast<unsigned>(FloorMod(LocalSeconds(s_), 60));
}

bool Time::IsDST() const {
    return IsDaylightTime(s_, CurrentTimeEnvironment().rules);
}

std::string Time::AsString(bool withDate) const {
    const int64_t local = LocalSeconds(s_);
    const unsigned hour = static_cast<unsigned>(FloorMod(local, kSecondsPerDay) / 3600);
    char clock[32];
    std::snprintf(clock, sizeof clock, "%u:%02u:%02u %s", hour > 12 ? hour - 12 : hour,
                  static_cast<unsigned>(FloorMod(local, 3600) / 60),
                  static_cast<unsigned>(FloorMod(local, 60)), hour < 12 ? "am" : "pm");
    if (!withDate)
        return clock;
    const Date date(static_cast<uint32_t>(kJulianOf1901 + FloorDiv(local, kSecondsPerDay)));
    return date.AsString() + " " + clock;
}

Date::Date(const Time& t) {
    if (t.IsValid())
        jd_ = static_cast<uint32_t>(kJulianOf1901 +
                                    FloorDiv(LocalSeconds(t.Seconds()), kSecondsPerDay));
}

namespace {

// Leading decimal digits of at most two characters; none gives 0.
unsigned TwoDigitNumber(std::string_view piece) {
    unsigned value = 0;
    for (char c : piece.substr(0, 2)) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value;
}

// Whether the second blank-separated word begins with a lower-case p.
bool IsAfternoon(std::string_view text) {
    int word = 0;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i == text.size())
            break;
        if (++word == 2)
            return text[i] == 'p';
        while (i < text.size() && text[i] != ' ')
            ++i;
    }
    return false;
}

} // namespace

bool StringToTime(std::string_view text, Time& time) {
    if (text.size() < 4)
        return false;
    text = text.substr(0, 19);

    unsigned parts[3] = {0, 0, 0}; // hour, minute, second; missing pieces count as 0
    size_t start = 0;
    for (int i = 0; i < 3 && start <= text.size(); ++i) {
        size_t end = text.find(':', start);
        if (end == std::string_view::npos)
            end = text.size();
        parts[i] = TwoDigitNumber(text.substr(start, end - start));
        start = end + 1;
    }

    unsigned hour = parts[0];
    const bool afternoon = IsAfternoon(text);
    if (afternoon && hour < 12)
        hour += 12;
    else if (!afternoon && hour == 12)
        hour = 0;

    time = Time(Date::Today(), hour, parts[1], parts[2]);
    return time.IsValid();
}

} // namespace tempra
