#include "model/fake_time.h"
#include "time.h"

#include <gtest/gtest.h>

namespace tempra {
namespace {

using testing::At;
using testing::FakeTime;
using testing::Local;

// Seconds of Time at which a GMT clock shows the given reading.
int64_t GmtSeconds(unsigned y, unsigned mo, unsigned d, unsigned h, unsigned mi) {
    return (int64_t(Date(d, mo, y).Julian()) - 2415386) * 86400 + h * 3600 + mi * 60;
}

constexpr int32_t kSkipped = 1 << 30;

struct LocalReading {
    const char* zone;
    LocalTimeRules (*rules)();
    unsigned y, mo, d, h, mi;
    int32_t offsetWest; // the offset the reading resolves to, or kSkipped
};

LocalTimeRules Eastern1996() {
    return testing::FixedRuleEastern();
}
LocalTimeRules NoDaylightEastern() {
    return testing::NoDaylight(18000);
}

const LocalReading kReadings[] = {
    // The fixed rule of old.
    {"fixed", Eastern1996, 1996, 4, 7, 1, 59, 18000},
    {"fixed", Eastern1996, 1996, 4, 7, 2, 30, kSkipped},
    {"fixed", Eastern1996, 1996, 4, 7, 3, 0, 14400},
    {"fixed", Eastern1996, 1996, 10, 27, 0, 59, 14400},
    {"fixed", Eastern1996, 1996, 10, 27, 1, 30, 18000}, // repeated hour reads as standard
    {"fixed", Eastern1996, 1974, 1, 6, 2, 30, kSkipped},
    {"fixed", Eastern1996, 1975, 2, 23, 2, 30, kSkipped},
    {"fixed", Eastern1996, 1980, 4, 27, 2, 30, kSkipped}, // last Sunday of April
    {"fixed", Eastern1996, 2026, 3, 15, 12, 0, 18000},
    {"none", NoDaylightEastern, 1996, 4, 7, 2, 30, 18000},
    {"none", NoDaylightEastern, 1996, 7, 1, 12, 0, 18000},
    // The platform's transitions: US Eastern since 2007.
    {"US", testing::UsEastern, 2026, 3, 8, 1, 59, 18000},
    {"US", testing::UsEastern, 2026, 3, 8, 2, 30, kSkipped},
    {"US", testing::UsEastern, 2026, 3, 8, 3, 0, 14400},
    {"US", testing::UsEastern, 2026, 3, 15, 12, 0, 14400},
    {"US", testing::UsEastern, 2026, 4, 5, 2, 30, 14400}, // the old rule's start hour is fine
    {"US", testing::UsEastern, 2026, 10, 27, 12, 0, 14400},
    {"US", testing::UsEastern, 2026, 11, 1, 0, 59, 14400},
    {"US", testing::UsEastern, 2026, 11, 1, 1, 30, 18000},
    {"US", testing::UsEastern, 2026, 11, 1, 2, 0, 18000},
    {"EU", testing::CentralEurope, 2026, 3, 29, 1, 59, -3600},
    {"EU", testing::CentralEurope, 2026, 3, 29, 2, 30, kSkipped},
    {"EU", testing::CentralEurope, 2026, 3, 29, 3, 0, -7200},
    {"EU", testing::CentralEurope, 2026, 10, 25, 1, 59, -7200},
    {"EU", testing::CentralEurope, 2026, 10, 25, 2, 30, -3600},
    {"EU", testing::CentralEurope, 2026, 10, 25, 3, 0, -3600},
    // Southern hemisphere: daylight time spans the new year.
    {"Sydney", testing::Sydney, 2026, 1, 1, 0, 30, -39600},
    {"Sydney", testing::Sydney, 2026, 4, 5, 1, 59, -39600},
    {"Sydney", testing::Sydney, 2026, 4, 5, 2, 30, -36000},
    {"Sydney", testing::Sydney, 2026, 7, 1, 12, 0, -36000},
    {"Sydney", testing::Sydney, 2026, 10, 4, 2, 30, kSkipped},
    {"Sydney", testing::Sydney, 2026, 10, 4, 3, 0, -39600},
    {"Sydney", testing::Sydney, 2026, 12, 31, 23, 30, -39600},
    {"LordHowe", testing::LordHowe, 2026, 10, 4, 2, 15, kSkipped},
    {"LordHowe", testing::LordHowe, 2026, 10, 4, 2, 30, -39600},
    {"LordHowe", testing::LordHowe, 2026, 4, 5, 1, 29, -39600},
    {"LordHowe", testing::LordHowe, 2026, 4, 5, 1, 45, -37800},
    // The same rules far past the 32-bit edge of 2037.
    {"fixed", Eastern1996, 2045, 4, 2, 2, 30, kSkipped},
    {"fixed", Eastern1996, 2045, 10, 29, 1, 30, 18000},
    {"US", testing::UsEastern, 2045, 3, 12, 2, 30, kSkipped},
    {"US", testing::UsEastern, 2045, 3, 12, 3, 0, 14400},
    {"US", testing::UsEastern, 2045, 7, 4, 12, 0, 14400},
    {"US", testing::UsEastern, 2045, 11, 5, 1, 30, 18000},
    {"EU", testing::CentralEurope, 2045, 3, 26, 2, 30, kSkipped},
    {"EU", testing::CentralEurope, 2045, 10, 29, 2, 30, -3600},
    {"Sydney", testing::Sydney, 2045, 1, 1, 0, 30, -39600},
    {"Sydney", testing::Sydney, 2045, 10, 1, 2, 30, kSkipped},
    {"US", testing::UsEastern, 2100, 3, 14, 2, 30, kSkipped},
    {"US", testing::UsEastern, 9999, 7, 4, 12, 0, 14400},
};

TEST(TimeTest, LocalReadingsResolveByTheZoneRules) {
    for (const LocalReading& r : kReadings) {
        FakeTime fake(r.rules());
        const Time t = At(r.y, r.mo, r.d, r.h, r.mi);
        const std::string where = std::string(r.zone) + " " + std::to_string(r.mo) + "/" +
                                  std::to_string(r.d) + "/" + std::to_string(r.y) + " " +
                                  std::to_string(r.h) + ":" + std::to_string(r.mi);
        if (r.offsetWest == kSkipped) {
            EXPECT_EQ(t.Seconds(), 0) << where;
            continue;
        }
        EXPECT_EQ(t.Seconds(), GmtSeconds(r.y, r.mo, r.d, r.h, r.mi) + r.offsetWest) << where;
        EXPECT_EQ(t.Hour(), r.h) << where;
        EXPECT_EQ(t.Minute(), r.mi) << where;
        EXPECT_EQ(Date(t), Date(r.d, r.mo, r.y)) << where;
    }
}

// Every quarter hour of a year, this one and one past the 32-bit edge, in
// every kind of zone: the local reading of an instant builds that instant
// again, except in the repeated hour, whose daylight half reads back as
// standard time.
TEST(TimeTest, LocalReadingsOfAWholeYearBuildTheInstantAgain) {
    LocalTimeRules (*const zones[])() = {Eastern1996,        NoDaylightEastern,
                                         testing::UsEastern, testing::CentralEurope,
                                         testing::Sydney,    testing::LordHowe};
    for (unsigned year : {2026u, 2045u})
        for (auto zone : zones) {
            const LocalTimeRules rules = zone();
            FakeTime fake(rules);
            const int64_t begin = GmtSeconds(year, 1, 1, 0, 0),
                          end = GmtSeconds(year + 1, 1, 1, 0, 0);
            for (int64_t s = begin; s < end; s += 900) {
                const Time t = Time::FromSeconds(s);
                const Date d(t);
                const Time back(d, t.Hour(), t.Minute(), t.Second());
                if (back != t) {
                    ASSERT_TRUE(t.IsDST() && back == t + rules.daylightShift)
                        << t.AsString(true) << " zone " << rules.zone;
                }
            }
        }
}

TEST(TimeTest, WithoutDaylightTheHourIsStandardTime) {
    FakeTime fake(testing::NoDaylight(18000));
    const Time t = Time::FromSeconds(GmtSeconds(1996, 7, 1, 3, 0));
    EXPECT_FALSE(t.IsDST());
    EXPECT_EQ(t.Hour(), 22u);
    EXPECT_EQ(Date(t), Date(30, 6, 1996));
}

// Around the old 32-bit edge (6 February 2037 06:28:15 GMT), the Unix one
// (19 January 2038 03:14:07), the year 2100 (no 29 February) and the end of
// 9999: each reading is the instant it names and reads back as itself. The
// last instant is the end of 9999 in the zone twelve hours west of GMT.
TEST(TimeTest, ReadingsFrom1901ToTheEndOf9999) {
    struct Case {
        int32_t zone;
        unsigned y, mo, d, h, mi, s;
        int64_t seconds;
        const char* text;
    } cases[] = {
        {0, 1901, 1, 1, 0, 0, 1, 1, "1/1/1901 0:00:01 am"},
        {0, 2037, 2, 6, 6, 28, 15, 0xFFFFFFFF, "2/6/37 6:28:15 am"},
        {0, 2037, 2, 6, 6, 28, 16, 0x100000000, "2/6/37 6:28:16 am"},
        {0, 2037, 2, 7, 6, 28, 15, 4295053695, "2/7/37 6:28:15 am"},
        {0, 2037, 2, 7, 6, 28, 16, 4295053696, "2/7/37 6:28:16 am"},
        {0, 2038, 1, 19, 3, 14, 7, 4324936447, "1/19/38 3:14:07 am"},
        {0, 2038, 1, 19, 3, 14, 8, 4324936448, "1/19/38 3:14:08 am"},
        {0, 2100, 2, 28, 23, 59, 59, 6284995199, "2/28/2100 11:59:59 pm"},
        {0, 2100, 3, 1, 0, 0, 0, 6284995200, "3/1/2100 0:00:00 am"},
        {0, 9999, 12, 31, 23, 59, 59, 255579753599, "12/31/9999 11:59:59 pm"},
        {43200, 9999, 12, 31, 23, 59, 59, Time::kLastSecond, "12/31/9999 11:59:59 pm"},
        {-50400, 9999, 12, 31, 23, 59, 59, 255579703199, "12/31/9999 11:59:59 pm"},
    };
    for (const Case& c : cases) {
        FakeTime fake(testing::NoDaylight(c.zone));
        const Time t = At(c.y, c.mo, c.d, c.h, c.mi, c.s);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(t.Seconds(), c.seconds);
        EXPECT_TRUE(t.IsValid());
        EXPECT_EQ(Date(t), Date(c.d, c.mo, c.y));
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
        EXPECT_EQ(t.AsString(true), c.text);
    }
    FakeTime gmt(testing::NoDaylight(0));
    EXPECT_EQ(At(2100, 2, 28, 23, 59, 59) + 1, At(2100, 3, 1));
    EXPECT_EQ(Date(At(2100, 2, 28, 23, 59, 59) + 1), Date(1, 3, 2100));
}

TEST(TimeTest, ReadingsOutsideTheRangeAreInvalid) {
    struct Case {
        int32_t zone;
        unsigned y, mo, d, h, mi;
    } cases[] = {
        {0, 2100, 2, 29, 12, 0},     // no such day
        {0, 10000, 1, 1, 0, 0},      // past 9999
        {-50400, 10000, 1, 1, 0, 0}, // the same far east, though the instant is within 9999 GMT
        {43200, 10000, 1, 1, 0, 0},  {-3600, 1901, 1, 1, 0, 30}, // before the start of Time
        {0, 1901, 1, 1, 0, 0}, // the start itself is the invalid Time
    };
    for (const Case& c : cases) {
        FakeTime fake(testing::NoDaylight(c.zone));
        EXPECT_FALSE(At(c.y, c.mo, c.d, c.h, c.mi).IsValid())
            << c.mo << "/" << c.d << "/" << c.y << " zone " << c.zone;
    }
    EXPECT_FALSE(Time(Date(), 12, 0, 0).IsValid());
    EXPECT_FALSE(Time::FromSeconds(Time::kLastSecond + 1).IsValid());
    EXPECT_FALSE(Time::FromSeconds(-1).IsValid());
    EXPECT_EQ(Time::InRange(Time::kLastSecond + 1), Time());
    EXPECT_EQ(Time::InRange(Time::kLastSecond).Seconds(), Time::kLastSecond);
}

TEST(TimeTest, NoRangeChecksOnClockFields) {
    FakeTime fake(testing::NoDaylight(18000));
    EXPECT_EQ(At(2026, 6, 3, 10, 75), At(2026, 6, 3, 11, 15));
    EXPECT_EQ(At(2026, 6, 3, 24, 0), At(2026, 6, 4, 0, 0));
}

TEST(TimeTest, AtClockMovesSkippedReadingsForward) {
    FakeTime fake(testing::UsEastern());
    const Time moved = Time::AtClock(Date(8, 3, 2026), 2, 30, 0);
    EXPECT_EQ(moved.Seconds(), GmtSeconds(2026, 3, 8, 7, 30));
    EXPECT_EQ(moved.Hour(), 3u);
    EXPECT_EQ(moved.Minute(), 30u);
    EXPECT_EQ(Time::AtClock(Date(8, 3, 2026), 1, 30, 0), At(2026, 3, 8, 1, 30));
    EXPECT_FALSE(Time::AtClock(Date(), 1, 30, 0).IsValid());
}

TEST(TimeTest, NowIsTheClockReading) {
    FakeTime fake(testing::UsEastern(), Local(2026, 7, 4, 9, 5, 7));
    EXPECT_EQ(Time::Now(), At(2026, 7, 4, 9, 5, 7));
    EXPECT_EQ(Time(9, 5, 7), At(2026, 7, 4, 9, 5, 7));

    // A clock cannot show a skipped reading, but Now never yields the invalid Time.
    fake.SetNow(Local(2026, 3, 8, 2, 30, 0));
    EXPECT_TRUE(Time::Now().IsValid());
    EXPECT_EQ(Time::Now().Hour(), 3u);
}

// A platform clock that also tells the instant: both passes of the hour
// repeated when daylight time ends come out as the instants they are.
TEST(TimeTest, NowTakesTheInstantWhereTheClockTellsIt) {
    struct InstantClock : FixedClock {
        int64_t instant = 0;
        bool Instant(int64_t& seconds) const override {
            seconds = instant;
            return true;
        }
    } clock;
    ScopedTimeEnvironment scope(TimeEnvironment{&clock, testing::UsEastern()});
    // 1 November 2026 01:30 shows twice in New York: 05:30 GMT (daylight), then 06:30 GMT.
    const int64_t firstPass = At(2026, 11, 1, 0, 30).Seconds() + 3600;
    for (int64_t instant : {firstPass, firstPass + 3600}) {
        clock.Set(Local(2026, 11, 1, 1, 30));
        clock.instant = instant;
        EXPECT_EQ(Time::Now().Seconds(), instant);
        EXPECT_EQ(Time::Now().Hour(), 1u);
        EXPECT_EQ(Time::Now().Minute(), 30u);
    }
}

TEST(TimeTest, AsStringUsesATwelveHourClock) {
    FakeTime fake(testing::UsEastern());
    struct Case {
        unsigned h, mi, s;
        bool withDate;
        const char* text;
    } cases[] = {
        {0, 5, 9, false, "0:05:09 am"},        {12, 0, 0, false, "12:00:00 pm"},
        {23, 59, 59, false, "11:59:59 pm"},    {21, 5, 0, false, "9:05:00 pm"},
        {11, 59, 59, false, "11:59:59 am"},    {0, 30, 15, true, "7/4/96 0:30:15 am"},
        {13, 0, 0, true, "7/4/96 1:00:00 pm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(At(1996, 7, 4, c.h, c.mi, c.s).AsString(c.withDate), c.text);
}

TEST(StringToTimeTest, ReadsTypedTimesOnToday) {
    FakeTime fake(testing::UsEastern(), Local(2026, 6, 3, 12));
    struct Case {
        const char* text;
        unsigned h, mi, s;
    } cases[] = {
        {"9:05:00 pm", 21, 5, 0}, {"12:30", 0, 30, 0},     {"12:30:00 pm", 12, 30, 0},
        {"13:15", 13, 15, 0},     {"9:05:00 PM", 9, 5, 0}, {"10:75", 11, 15, 0},
        {"7:08:09", 7, 8, 9},     {"11:00 pm", 23, 0, 0},  {"12:00 am", 0, 0, 0},
        {"1230", 0, 0, 0}, // no separator: hour "12", read as midnight
    };
    for (const Case& c : cases) {
        Time t;
        EXPECT_TRUE(StringToTime(c.text, t)) << c.text;
        EXPECT_EQ(t, At(2026, 6, 3, c.h, c.mi, c.s)) << c.text;
    }
}

TEST(StringToTimeTest, ShortTextAndSkippedHourFail) {
    FakeTime fake(testing::UsEastern(), Local(2026, 3, 8, 12));
    const Time before = At(2026, 3, 8, 12);
    Time t = before;
    EXPECT_FALSE(StringToTime("1:5", t));
    EXPECT_EQ(t, before);
    EXPECT_FALSE(StringToTime("2:30 am", t)); // does not exist on this day
    EXPECT_TRUE(StringToTime("3:30 am", t));
}

} // namespace
} // namespace tempra
