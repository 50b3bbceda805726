// The next due instant, local time both ways, the texts and the timer arithmetic.
#include "alarm_record.h"
#include "settime_rules.h"
#include "timing.h"

#include "../suite/zone_rules.h"

#include <gtest/gtest.h>

namespace wakely {
namespace {

const LocalTimeRules kUtc{};

using suite::testing::CentralEurope;

// Converts fields read as a UTC date and time; hour, minute and second default to midnight.
int64_t Utc(int64_t y, int64_t mo, int64_t d, int64_t h = 0, int64_t mi = 0, int64_t s = 0) {
    return FromLocal(y, mo, d, h, mi, s, kUtc);
}

// dayMask defaults to kAllDays so the DAILY and YEARLY cases need not set it.
AlarmRecord Rule(int64_t due, uint32_t flags, uint32_t dayMask = kAllDays) {
    AlarmRecord r;
    r.due = due;
    r.flags = flags;
    r.dayMask = dayMask;
    return r;
}

TEST(NextDueTime, Rules) {
    // In the weekly mask bit n is weekday n with Sunday as 0, so bit 1 is Monday and bit 5 Friday.
    const uint32_t monday = 1u << 1, friday = 1u << 5;
    struct Case {
        const char* what;
        AlarmRecord record;
        int64_t now;
        int64_t next;
    };
    const Case cases[] = {
        {"future due unchanged", Rule(Utc(2030, 1, 1, 7), kOnceFlags), Utc(2029, 1, 1),
         Utc(2030, 1, 1, 7)},
        {"due equal to now has passed", Rule(Utc(2026, 6, 1, 7), kDailyFlags), Utc(2026, 6, 1, 7),
         Utc(2026, 6, 2, 7)},
        {"ONCE passed", Rule(Utc(2026, 6, 1, 7), kOnceFlags), Utc(2026, 6, 1, 7, 0, 1), 0},
        {"DAILY two days back", Rule(Utc(2026, 5, 30, 7), kDailyFlags), Utc(2026, 6, 1, 12),
         Utc(2026, 6, 2, 7)},
        {"DAILY thirty years back", Rule(Utc(1996, 3, 5, 7, 5), kDailyFlags), Utc(2026, 6, 1, 6),
         Utc(2026, 6, 1, 7, 5)},
        // 2026-06-01 is a Monday.
        {"WEEKLY Mon+Fri fired Monday", Rule(Utc(2026, 6, 1, 7), kWeekly | monday | friday),
         Utc(2026, 6, 1, 7), Utc(2026, 6, 5, 7)},
        {"WEEKLY Monday only", Rule(Utc(2026, 6, 1, 7), kWeekly | monday), Utc(2026, 6, 1, 8),
         Utc(2026, 6, 8, 7)},
        {"MONTHLY 31st skips short months", Rule(Utc(2026, 3, 31, 9), kMonthlyFlags, 1u << 30),
         Utc(2026, 3, 31, 9), Utc(2026, 5, 31, 9)},
        {"MONTHLY 1st and 15th", Rule(Utc(2026, 6, 1, 9), kMonthlyFlags, 1u | 1u << 14),
         Utc(2026, 6, 2), Utc(2026, 6, 15, 9)},
        {"YEARLY", Rule(Utc(2020, 7, 4, 12), kYearlyFlags), Utc(2026, 7, 4, 12),
         Utc(2027, 7, 4, 12)},
        {"YEARLY 29 February, leap years only", Rule(Utc(2024, 2, 29, 8), kYearlyFlags),
         Utc(2024, 2, 29, 9), Utc(2028, 2, 29, 8)},
        {"YEARLY 29 February over 2100", Rule(Utc(2096, 2, 29, 8), kYearlyFlags), Utc(2096, 3, 1),
         Utc(2104, 2, 29, 8)},
        {"after 2038", Rule(Utc(2038, 1, 19, 3, 14, 7), kDailyFlags), Utc(2038, 1, 19, 4),
         Utc(2038, 1, 20, 3, 14, 7)},
        {"ONCE bit beside DAILY repeats", Rule(Utc(2026, 6, 1, 7), 0xFFFFFFFFu), Utc(2026, 6, 1, 8),
         Utc(2026, 6, 2, 7)},
        {"no kind bit never matches", Rule(Utc(2026, 6, 1, 7), 0x7F), Utc(2026, 6, 1, 8), 0},
        {"WEEKLY without weekdays", Rule(Utc(2026, 6, 1, 7), kWeekly), Utc(2026, 6, 1, 8), 0},
        {"MONTHLY with an empty mask", Rule(Utc(2026, 6, 1, 7), kMonthlyFlags, 0),
         Utc(2026, 6, 1, 8), 0},
        {"MONTHLY day 32 only", Rule(Utc(2026, 6, 1, 7), kMonthlyFlags, 0x80000000u),
         Utc(2026, 6, 1, 8), 0},
    };
    // A next of 0 means no further occurrence. A due equal to now counts as passed. Monthly masks
    // set bit d − 1 for day d: 1u << 30 is the 31st, 1u | 1u << 14 the 1st and 15th, bit 31 a day
    // 32 no month has. 2100 is no leap year, so 2096's 29 February next comes in 2104.
    for (const Case& c : cases)
        EXPECT_EQ(NextDueTime(c.record, c.now, kUtc), c.next) << c.what;
}

TEST(NextDueTime, DailyKeepsItsWallTimeAcrossDaylightChanges) {
    const LocalTimeRules cet = CentralEurope();
    // 2026: daylight time from 29 March to 25 October.
    const int64_t before = FromLocal(2026, 3, 28, 7, 0, 0, cet);
    // The next 07:00 local comes 23 hours later, since the clock jumps forward that night; across
    // the autumn change the gap is 25 hours.
    const int64_t next = NextDueTime(Rule(before, kDailyFlags), before, cet);
    EXPECT_EQ(next - before, 23 * 3600);
    EXPECT_EQ(TimeText(next, cet), "7:00:00");
    const int64_t autumn = FromLocal(2026, 10, 24, 7, 0, 0, cet);
    EXPECT_EQ(NextDueTime(Rule(autumn, kDailyFlags), autumn, cet) - autumn, 25 * 3600);
}

// An alarm set for a clock time that the spring change skips rings an hour on
// that day only; the clock time it was set for stays its time.
TEST(NextDueTime, KeepsTheClockTimeItWasSetForAcrossDaylightChanges) {
    const LocalTimeRules cet = CentralEurope();
    // Day and month are always 29 March, the date the YEARLY case rings on.
    auto choice = [](RepeatKind kind, int hour, int minute, uint32_t weekdays = 0,
                     uint32_t days = 0) {
        SetTimeChoice c;
        c.kind = kind;
        c.hour = hour, c.minute = minute;
        c.day = 29, c.month = 3; // YEARLY: the change day of 2026
        c.weekdays = weekdays, c.days = days;
        return c;
    };
    auto at = [&](int64_t y, int64_t mo, int64_t d, int64_t h, int64_t mi) {
        return FromLocal(y, mo, d, h, mi, 0, cet);
    };
    // Weekday bits: Sunday is bit 0, Monday bit 1.
    const uint32_t sunday = 1u << 0, monday = 1u << 1;
    struct Case {
        const char* what;
        SetTimeChoice choice;
        int64_t setAt;     // when the alarm is set
        int64_t rings[3];  // its first three due instants
        const char* shown; // the time of day of the second
    };
    // Daylight time begins on Sunday 29 March 2026 at 02:00 (02:30 is 03:30
    // that day) and ends on 25 October at 03:00 (02:30 happens twice).
    const Case cases[] = {
        {"DAILY 02:30",
         choice(RepeatKind::Daily, 2, 30),
         at(2026, 3, 28, 1, 0),
         {at(2026, 3, 28, 2, 30), at(2026, 3, 29, 3, 30), at(2026, 3, 30, 2, 30)},
         "3:30:00"},
        {"WEEKLY Sunday and Monday 02:30",
         choice(RepeatKind::Weekly, 2, 30, sunday | monday),
         at(2026, 3, 28, 1, 0),
         {at(2026, 3, 29, 3, 30), at(2026, 3, 30, 2, 30), at(2026, 4, 5, 2, 30)},
         "2:30:00"},
        {"MONTHLY 29th and 30th 02:30",
         choice(RepeatKind::Monthly, 2, 30, 0, 3u << 28),
         at(2026, 3, 28, 1, 0),
         {at(2026, 3, 29, 3, 30), at(2026, 3, 30, 2, 30), at(2026, 4, 29, 2, 30)},
         "2:30:00"},
        {"YEARLY 29 March 02:30",
         choice(RepeatKind::Yearly, 2, 30),
         at(2026, 3, 28, 1, 0),
         {at(2026, 3, 29, 3, 30), at(2027, 3, 29, 2, 30), at(2028, 3, 29, 2, 30)},
         "2:30:00"},
        {"DAILY 03:30 really",
         choice(RepeatKind::Daily, 3, 30),
         at(2026, 3, 28, 1, 0),
         {at(2026, 3, 28, 3, 30), at(2026, 3, 29, 3, 30), at(2026, 3, 30, 3, 30)},
         "3:30:00"},
        {"DAILY 02:30 through the repeated hour",
         choice(RepeatKind::Daily, 2, 30),
         at(2026, 10, 24, 1, 0),
         {at(2026, 10, 24, 2, 30), Utc(2026, 10, 25, 0, 30), at(2026, 10, 26, 2, 30)},
         "2:30:00"},
    };
    // ApplySetTime fills r.due with the first ring after setAt; each later ring comes from
    // NextDueTime on the previous one, as the running alarm would. MONTHLY 3u << 28 sets bits 28
    // and 29, the 29th and 30th.
    for (const Case& c : cases) {
        AlarmRecord r;
        ApplySetTime(r, c.choice, c.setAt, cet);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(r.due, c.rings[i]) << c.what << ", ring " << i << ": " << DateText(r.due, cet)
                                         << " " << TimeText(r.due, cet);
            // Only DAILY 02:30 shows 3:30:00 on its second ring, the change day; the weekly,
            // monthly and yearly second rings are back at 2:30:00, and autumn's second ring is the
            // first pass of 02:30.
            if (i == 1) {
                EXPECT_EQ(TimeText(r.due, cet), c.shown) << c.what;
            }
            // Now is the ring just reached, which counts as passed, so the step always moves
            // forward.
            r.due = NextDueTime(r, r.due, cet);
        }
    }
}

TEST(LocalTime, BothWaysAndAcrossTransitions) {
    const LocalTimeRules cet = CentralEurope();
    // Fields out of range carry over: 31 April is 1 May, month 13 next January.
    EXPECT_EQ(FromLocal(2026, 4, 31, 8, 0, 0, kUtc), Utc(2026, 5, 1, 8));
    EXPECT_EQ(FromLocal(2026, 13, 1, 0, 0, 0, kUtc), Utc(2027, 1, 1));
    // Summer is UTC+2, winter UTC+1.
    EXPECT_EQ(FromLocal(2026, 7, 1, 12, 0, 0, cet), Utc(2026, 7, 1, 10));
    EXPECT_EQ(FromLocal(2026, 1, 1, 12, 0, 0, cet), Utc(2026, 1, 1, 11));
    // 02:30 on 29 March is skipped: read as standard time, shown as 03:30.
    EXPECT_EQ(TimeText(FromLocal(2026, 3, 29, 2, 30, 0, cet), cet), "3:30:00");
    // 02:30 on 25 October happens twice: the first pass.
    EXPECT_EQ(FromLocal(2026, 10, 25, 2, 30, 0, cet), Utc(2026, 10, 25, 0, 30));
    // Each instant must survive ToLocal and FromLocal unchanged, including the last second of a
    // February 2100 without a leap day, kLatestInstant, and the first pass of the repeated hour,
    // which must not come back as the second.
    for (int64_t t : {int64_t(0), int64_t(-86400 * 365), Utc(2100, 2, 28, 23, 59, 59),
                      kLatestInstant, Utc(2026, 10, 25, 0, 30)}) {
        const LocalFields f = ToLocal(t, cet);
        EXPECT_EQ(FromLocal(f.year, f.month, f.day, f.hour, f.minute, f.second, cet), t) << t;
    }
}

// Dates are weekday, full month, two-digit day and year; the hour has no leading zero; a negative
// instant in 1969 still gets its date.
TEST(Texts, DateAndTime) {
    EXPECT_EQ(DateText(Utc(1996, 3, 5, 7, 5), kUtc), "Tuesday, March 05, 1996");
    EXPECT_EQ(TimeText(Utc(1996, 3, 5, 7, 5), kUtc), "7:05:00");
    EXPECT_EQ(DateText(Utc(2040, 12, 31, 23, 59, 59), kUtc), "Monday, December 31, 2040");
    EXPECT_EQ(TimeText(Utc(2040, 12, 31, 23, 59, 59), kUtc), "23:59:59");
    EXPECT_EQ(DateText(Utc(1969, 12, 31), kUtc), "Wednesday, December 31, 1969");
}

TEST(Timing, DelaysStepsAndWaking) {
    const int64_t due = 1780000000;
    // The due is in seconds and now in milliseconds: 1780000000 × 1000 − (1780000000 × 1000 −
    // 1500) = 1500 ms.
    EXPECT_EQ(TimerDelayMs(due, due * 1000 - 1500), 1500u);
    EXPECT_EQ(TimerDelayMs(due, due * 1000 + 5000), 0u) << "a passed alarm fires at once";
    // Further ahead than a timer reaches (49.7 days): the timer waits in steps.
    EXPECT_EQ(TimerDelayMs(due + 60 * 86400, due * 1000), uint32_t(kMaxTimerStepMs));
    // A due 10 ms ahead already counts as due; a whole second ahead does not.
    EXPECT_TRUE(IsDue(due, due * 1000 - 10));
    EXPECT_FALSE(IsDue(due, due * 1000 - 1000));

    AlarmList list;
    // An empty list has nothing to wake for and gives 0.
    EXPECT_EQ(WakeInstant(list, due), 0);
    list.PushFront(Rule(due + 3600, kDailyFlags));
    list.PushFront(Rule(due + 600, kDailyFlags));
    list.PushFront(Rule(due - 5, kOnceFlags)); // passed: no reason to wake
    // The passed ONCE alarm is skipped; the nearest due after now is due + 600.
    EXPECT_EQ(EarliestDue(list, due), due + 600);
    EXPECT_EQ(WakeInstant(list, due), due + 600 - kWakeLeadSeconds);
    // At due + 590 the lead would put the wake before now, so it is held at one second after now,
    // due + 591.
    EXPECT_EQ(WakeInstant(list, due + 590), due + 591) << "never in the past";
    // Instant 0 maps to the FILETIME count for 1970-01-01, in 100-nanosecond steps from 1601.
    EXPECT_EQ(FileTimeOf(0), 116444736000000000LL);

    // A new time zone keeps each alarm at its wall time.
    const LocalTimeRules cet = CentralEurope();
    // Rules compare by content: two CentralEurope() results match, UTC and CET do not.
    EXPECT_FALSE(SameRules(kUtc, cet));
    EXPECT_TRUE(SameRules(cet, CentralEurope()));
    const int64_t sevenUtc = Utc(2026, 7, 1, 7);
    // 07:00 as a UTC wall time kept under CET, UTC+2 in July, becomes 05:00 UTC.
    EXPECT_EQ(KeepWallTime(sevenUtc, -1, kUtc, cet), Utc(2026, 7, 1, 5));
}

} // namespace
} // namespace wakely
