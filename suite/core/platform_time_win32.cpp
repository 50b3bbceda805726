/*
 * Supplies the Windows clock and local-time rules. SystemClock reads the local date and time, and
 * gives the system time as an instant. PlatformLocalTimeRules copies GetTimeZoneInformation into
 * the portable ZoneInformation and leaves the conversion to RulesFromZoneInformation. It then adds
 * the user's two-digit-year setting.
 */
#ifdef _WIN32
// The platform's clock and local-time rules from the Windows kernel.
#include "local_time.h"

#include <windows.h>

namespace suite {

// The ids match, so the return value is stored in info.id without any mapping.
static_assert(TIME_ZONE_ID_UNKNOWN == ZoneInformation::Unknown &&
                  TIME_ZONE_ID_STANDARD == ZoneInformation::Standard &&
                  TIME_ZONE_ID_DAYLIGHT == ZoneInformation::Daylight &&
                  TIME_ZONE_ID_INVALID == ZoneInformation::Invalid,
              "zone ids as GetTimeZoneInformation returns them");

namespace {

class SystemClock : public Clock {
  public:
    LocalDateTime Now() const override {
        SYSTEMTIME st;
        GetLocalTime(&st);
        LocalDateTime local;
        local.year = st.wYear;
        local.month = st.wMonth;
        local.day = st.wDay;
        local.hour = st.wHour;
        local.minute = st.wMinute;
        local.second = st.wSecond;
        return local;
    }
    bool Instant(int64_t& seconds) const override {
        // FILETIME counts 100 ns steps from 1601; 1901 is 9,467,020,800 s later.
        FILETIME ft;
        GetSystemTimeAsFileTime(&ft);
        // Integer division by ten million drops the fraction of a second.
        const uint64_t since1601 =
            ((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) / 10000000u;
        seconds = static_cast<int64_t>(since1601) - 9467020800;
        return true;
    }
};

ZoneInformation::When WhenFrom(const SYSTEMTIME& st) {
    ZoneInformation::When when;
    when.year = st.wYear;
    when.month = st.wMonth;
    when.dayOfWeek = st.wDayOfWeek;
    when.day = st.wDay;
    when.hour = st.wHour;
    when.minute = st.wMinute;
    when.second = st.wSecond;
    return when;
}

// The user's "When a two-digit year is entered, interpret it as a year
// between" setting of the Gregorian calendar; 0 where there is none.
unsigned PlatformTwoDigitYearMax() {
    DWORD year = 0;
    // CAL_RETURN_NUMBER makes the call write a number into year instead of text. A failed call
    // gives 0, the value that means no setting.
    if (!GetCalendarInfoA(LOCALE_USER_DEFAULT, CAL_GREGORIAN,
                          CAL_ITWODIGITYEARMAX | CAL_RETURN_NUMBER, nullptr, 0, &year))
        return 0;
    return static_cast<unsigned>(year);
}

} // namespace

const Clock& PlatformClock() {
    static const SystemClock clock;
    return clock;
}

LocalTimeRules PlatformLocalTimeRules() {
    TIME_ZONE_INFORMATION tzi{};
    ZoneInformation info;
    // The id is the raw result, Invalid included. Interpreting it is left to
    // RulesFromZoneInformation.
    info.id = GetTimeZoneInformation(&tzi);
    info.bias = tzi.Bias;
    info.standardBias = tzi.StandardBias;
    info.daylightBias = tzi.DaylightBias;
    info.standardDate = WhenFrom(tzi.StandardDate);
    info.daylightDate = WhenFrom(tzi.DaylightDate);
    LocalTimeRules rules = RulesFromZoneInformation(info);
    // Set after the conversion, so it replaces whatever RulesFromZoneInformation left there.
    rules.twoDigitYearMax = PlatformTwoDigitYearMax();
    return rules;
}

} // namespace suite
#endif
