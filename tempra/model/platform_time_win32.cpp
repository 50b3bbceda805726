/*
 * Supplies the program's clock and local-time rules on Windows through kernel calls. SystemClock
 * reports the local wall-clock time and the current instant as seconds since 1901, and refuses any
 * instant that 32 bits cannot hold. PlatformLocalTimeRules copies the zone biases and transition
 * dates into a ZoneInformation and builds the rules from it with RulesFromZoneInformation.
 */
#ifdef _WIN32
// The platform's clock and local-time rules from the Windows kernel.
#include "local_time.h"

#include <windows.h>

namespace tempra {

// The id returned by GetTimeZoneInformation is stored in info.id unchanged, so both sets of
// constants must agree.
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
    bool Instant(uint32_t& seconds) const override {
        // FILETIME counts 100 ns steps from 1601; 1901 is 9,467,020,800 s later.
        FILETIME ft;
        GetSystemTimeAsFileTime(&ft);
        const uint64_t since1601 =
            ((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) / 10000000u;
        const uint64_t since1901 = since1601 - 9467020800u;
        // since1901 is computed unsigned and wraps before 1901; the first test catches that case
        // before the value is used.
        if (since1601 < 9467020800u || since1901 > UINT32_MAX)
            return false;
        seconds = static_cast<uint32_t>(since1901);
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

} // namespace

const Clock& PlatformClock() {
    // One clock object serves the whole program and is built on the first call.
    static const SystemClock clock;
    return clock;
}

LocalTimeRules PlatformLocalTimeRules() {
    // Value-initialized, so every field starts at zero.
    TIME_ZONE_INFORMATION tzi{};
    ZoneInformation info;
    info.id = GetTimeZoneInformation(&tzi);
    info.bias = tzi.Bias;
    info.standardBias = tzi.StandardBias;
    info.daylightBias = tzi.DaylightBias;
    info.standardDate = WhenFrom(tzi.StandardDate);
    info.daylightDate = WhenFrom(tzi.DaylightDate);
    return RulesFromZoneInformation(info);
}

} // namespace tempra
#endif
