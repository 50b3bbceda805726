#include "civil_date.h"
#include "local_time.h"
#include "suite/zone_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace suite {
namespace {

// The local reading of an instant (seconds since 1901) under the rules.
LocalDateTime ReadingOf(int64_t t, const LocalTimeRules& rules) {
    const InstantClock clock(t);
    ScopedTimeEnvironment env(TimeEnvironment{&clock, rules});
    return clock.Now();
}

// The platform's instant read under the platform's rules gives back the
// platform's clock reading.
TEST(PlatformTimeTest, ClockReadingRoundTripsUnderPlatformRules) {
    const Clock& clock = PlatformClock();
    const LocalTimeRules rules = PlatformLocalTimeRules();
    // Read again when the minute turned between the readings.
    LocalDateTime r, after;
    int64_t instant = 0;
    do {
        r = clock.Now();
        if (!clock.Instant(instant))
            GTEST_SKIP() << "the platform's clock tells no instant";
        after = clock.Now();
    } while (after.minute != r.minute);
    const LocalDateTime ours = ReadingOf(instant, rules);
    EXPECT_EQ(ours.year, r.year);
    EXPECT_EQ(ours.month, r.month);
    EXPECT_EQ(ours.day, r.day);
    EXPECT_EQ(ours.hour, r.hour);
    EXPECT_EQ(ours.minute, r.minute);
}

ZoneInformation UsEasternInformation() {
    ZoneInformation info;
    info.id = ZoneInformation::Daylight;
    info.bias = 300;
    info.daylightBias = -60;
    info.standardDate = {0, 11, 0, 1, 2, 0, 0}; // first Sunday of November, 02:00
    info.daylightDate = {0, 3, 0, 2, 2, 0, 0};  // second Sunday of March, 02:00
    return info;
}

TEST(ZoneInformationTest, YearlyRulesBecomeTransitions) {
    const LocalTimeRules rules = RulesFromZoneInformation(UsEasternInformation());
    const LocalTimeRules expected = testing::UsEastern();
    EXPECT_EQ(rules.zone, expected.zone);
    EXPECT_TRUE(rules.daylight);
    EXPECT_TRUE(rules.hasTransitions);
    EXPECT_EQ(rules.daylightShift, 3600);
    EXPECT_TRUE(SameTransitionRule(rules.daylightStart, expected.daylightStart));
    EXPECT_TRUE(SameTransitionRule(rules.daylightEnd, expected.daylightEnd));
}

TEST(ZoneInformationTest, BiasesAndEndOfDayTransitions) {
    // A zone whose standard bias is not 0, whose daylight time moves the clock
    // by half an hour, and whose changes fall at "23:59:59.999".
    ZoneInformation info = UsEasternInformation();
    info.bias = -600;
    info.standardBias = 30;
    info.daylightBias = 0;
    info.daylightDate = {0, 10, 6, 1, 23, 59, 59};
    const LocalTimeRules rules = RulesFromZoneInformation(info);
    EXPECT_EQ(rules.zone, -570 * 60);
    EXPECT_EQ(rules.daylightShift, 1800);
    EXPECT_EQ(rules.daylightStart.hour, 24u);
    EXPECT_EQ(rules.daylightStart.minute, 0u);
    EXPECT_EQ(rules.daylightEnd.hour, 2u);
}

TEST(ZoneInformationTest, NoDaylightSavingWithoutAYearlyRule) {
    struct Case {
        const char* what;
        void (*change)(ZoneInformation&);
        int32_t zone;
    } cases[] = {
        {"unknown id", [](ZoneInformation& i) { i.id = ZoneInformation::Unknown; }, 18000},
        {"invalid id", [](ZoneInformation& i) { i.id = ZoneInformation::Invalid; }, 0},
        {"no daylight date", [](ZoneInformation& i) { i.daylightDate.month = 0; }, 18000},
        {"absolute start", [](ZoneInformation& i) { i.daylightDate.year = 2026; }, 18000},
        {"absolute end", [](ZoneInformation& i) { i.standardDate.year = 2026; }, 18000},
        {"no shift", [](ZoneInformation& i) { i.daylightBias = 0; }, 18000},
    };
    for (const Case& c : cases) {
        ZoneInformation info = UsEasternInformation();
        c.change(info);
        const LocalTimeRules rules = RulesFromZoneInformation(info);
        EXPECT_FALSE(rules.daylight) << c.what;
        EXPECT_EQ(rules.zone, c.zone) << c.what;
    }
}

#ifdef _WIN32
// Windows' own conversion of every half hour of this year to local time
// agrees with the rules taken from its time-zone information.
TEST(PlatformTimeTest, RulesFromWindowsMatchItsLocalTime) {
    const LocalTimeRules rules = PlatformLocalTimeRules();
    const int64_t jan1 = DaysFromCivil(PlatformClock().Now().year, 1, 1);
    const int64_t begin = (jan1 + kJulianOf1970 - kJulianOf1901) * kSecondsPerDay;
    for (int64_t s = begin; s < begin + 366 * kSecondsPerDay; s += 1800) {
        // FILETIME counts 100 ns from 1601; instants count seconds from 1901.
        const ULONGLONG ticks = (ULONGLONG(s) + 9467020800ULL) * 10000000ULL;
        FILETIME ft{DWORD(ticks), DWORD(ticks >> 32)};
        SYSTEMTIME utc, local;
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &utc));
        ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local));
        const LocalDateTime ours = ReadingOf(s, rules);
        ASSERT_EQ(ours.year, unsigned(local.wYear)) << s;
        ASSERT_EQ(ours.month, unsigned(local.wMonth)) << s;
        ASSERT_EQ(ours.day, unsigned(local.wDay)) << s;
        ASSERT_EQ(ours.hour, unsigned(local.wHour)) << s;
        ASSERT_EQ(ours.minute, unsigned(local.wMinute)) << s;
    }
}
#else
// Sets TZ for the test and puts the previous value back afterwards.
class ScopedTz {
  public:
    explicit ScopedTz(const char* tz) {
        if (const char* old = std::getenv("TZ")) {
            had_ = true;
            old_ = old;
        }
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ScopedTz() {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    bool had_ = false;
    std::string old_;
};

// The rules taken from the C library show every instant of the year with the
// same local date and clock time as the C library itself. POSIX TZ strings
// need no time-zone database on the machine.
TEST(PlatformTimeTest, RulesFromTheCLibraryMatchItsLocalTime) {
    struct Zone {
        const char* tz;
        int32_t zone;
        bool daylight;
    } zones[] = {
        {"EST5EDT,M3.2.0,M11.1.0", 18000, true},
        {"CET-1CEST,M3.5.0,M10.5.0/3", -3600, true},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", -36000, true},
        {"LHST-10:30LHDT-11,M10.1.0,M4.1.0", -37800, true},
        // Ireland as the zone database has it: the flag marks the winter, an
        // hour behind the summer's clock.
        {"IST-1GMT0,M10.5.0,M3.5.0/1", 0, true},
        {"IST-5:30", -19800, false},
        {"UTC0", 0, false},
    };
    for (const Zone& z : zones) {
        ScopedTz tz(z.tz);
        const LocalTimeRules rules = PlatformLocalTimeRules();
        EXPECT_EQ(rules.zone, z.zone) << z.tz;
        EXPECT_EQ(rules.daylight, z.daylight) << z.tz;

        std::tm jan1{};
        const std::time_t now = std::time(nullptr);
        localtime_r(&now, &jan1);
        jan1.tm_mon = 0;
        jan1.tm_mday = 1;
        jan1.tm_hour = 0;
        jan1.tm_isdst = -1;
        const std::time_t begin = std::mktime(&jan1);
        for (std::time_t t = begin; t < begin + 366 * 86400; t += 1800) {
            std::tm local{};
            localtime_r(&t, &local);
            const int64_t s = int64_t(t) + kSecondsFrom1901To1970;
            const LocalDateTime ours = ReadingOf(s, rules);
            ASSERT_EQ(ours.year, unsigned(local.tm_year + 1900)) << z.tz << " " << t;
            ASSERT_EQ(ours.month, unsigned(local.tm_mon + 1)) << z.tz << " " << t;
            ASSERT_EQ(ours.day, unsigned(local.tm_mday)) << z.tz << " " << t;
            ASSERT_EQ(ours.hour, unsigned(local.tm_hour)) << z.tz << " " << t;
            ASSERT_EQ(ours.minute, unsigned(local.tm_min)) << z.tz << " " << t;
            // Daylight time is the part of the year with the larger offset.
            ASSERT_EQ(IsDaylightTime(s, rules), local.tm_gmtoff != -z.zone) << z.tz << " " << t;
        }
    }
}
#endif

} // namespace
} // namespace suite
