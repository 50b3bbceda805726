// What the set-time boxes accept, how they are completed, and what OK makes
// of the choices.
#include "settime_rules.h"

#include <gtest/gtest.h>

namespace wakely {
namespace {

// Default rules, used as UTC so that the expected instants below need no offset.
const LocalTimeRules kUtc{};

int64_t Utc(int64_t y, int64_t mo, int64_t d, int64_t h = 0, int64_t mi = 0, int64_t s = 0) {
    return FromLocal(y, mo, d, h, mi, s, kUtc);
}

TEST(SetTimeRules, TypingAndLeaving) {
    struct Typed {
        TimeBox box;
        const char* text;
        bool accepted;
    };
    // Each box checks its range while typing: hour 0–23, minute 0–59, day 1–31, month 1–12; hour
    // and month may be empty, day may not; a year may be a beginning such as 205 of an accepted
    // year, but 2051, 1950, non-digits and overlong text are refused.
    const Typed typed[] = {
        {TimeBox::Hour, "23", true},    {TimeBox::Hour, "24", false},
        {TimeBox::Hour, "", true},      {TimeBox::Minute, "59", true},
        {TimeBox::Minute, "60", false}, {TimeBox::Day, "31", true},
        {TimeBox::Day, "32", false},    {TimeBox::Day, "0", false},
        {TimeBox::Day, "", false},      {TimeBox::Month, "", true},
        {TimeBox::Month, "13", false},  {TimeBox::Month, "0", false},
        {TimeBox::Year, "205", true},   {TimeBox::Year, "2050", true},
        {TimeBox::Year, "2051", false}, {TimeBox::Year, "1950", false},
        {TimeBox::Hour, "1x", false},   {TimeBox::Year, "99999999999999", false},
    };
    for (const Typed& t : typed)
        EXPECT_EQ(AcceptWhileTyping(t.box, t.text), t.accepted) << t.text;

    struct Left {
        TimeBox box;
        const char* text;
        const char* fixed;
    };
    // With 2031 as the current year: two digits 00–50 become 20xx and 51–99 become 19xx; one digit
    // is read as 0x; three digits go by their last two (100 is 2000, 150 is 2050); an empty year
    // becomes 2031 and an empty month 1.
    const Left left[] = {
        {TimeBox::Year, "96", "1996"},   {TimeBox::Year, "05", "2005"},
        {TimeBox::Year, "5", "2005"},    {TimeBox::Year, "50", "2050"},
        {TimeBox::Year, "51", "1951"},   {TimeBox::Year, "100", "2000"},
        {TimeBox::Year, "150", "2050"},  {TimeBox::Year, "", "2031"},
        {TimeBox::Year, "2040", "2040"}, {TimeBox::Month, "", "1"},
        {TimeBox::Day, "7", "7"},
    };
    for (const Left& l : left)
        EXPECT_EQ(FixOnLeaving(l.box, l.text, 2031), l.fixed) << l.text;
}

TEST(SetTimeRules, OkByKind) {
    // The previous due carries 42 seconds and dayMask 0x5; every new due below keeps those 42
    // seconds.
    const int64_t now = Utc(2026, 6, 3, 12); // a Wednesday, noon
    AlarmRecord previous;
    previous.due = Utc(2026, 6, 1, 7, 0, 42); // a Monday, 42 seconds
    previous.dayMask = 0x5;
    struct Case {
        const char* what;
        SetTimeChoice choice;
        uint32_t flags;
        uint32_t dayMask;
        int64_t due;
    };
    // Unset fields take day 1, month 1, year 1970 and no weekdays or days, so each case sets only
    // what its kind reads.
    auto choice = [](RepeatKind kind, int h, int mi, int d = 1, int mo = 1, int y = 1970,
                     uint32_t weekdays = 0, uint32_t days = 0) {
        SetTimeChoice c;
        c.kind = kind;
        c.hour = h, c.minute = mi, c.day = d, c.month = mo, c.year = y;
        c.weekdays = weekdays, c.days = days;
        return c;
    };
    // Flags: DAILY 255, WEEKLY 0x100 with a bit per weekday (bit 0 Sunday, so Monday 0x2,
    // Wednesday 0x8, Friday 0x20), MONTHLY 512 with dayMask bit day−1, YEARLY 1024, ONCE 2048.
    // DAILY keeps today's date though 08:30 is before noon. WEEKLY without a day takes Monday from
    // the previous due, next on 8 June. MONTHLY the 1st has passed in June, so 1 July; YEARLY 14
    // February has passed, so 2027; kinds without their own mask keep 0x5.
    const Case cases[] = {
        {"DAILY: today at the time, seconds kept", choice(RepeatKind::Daily, 8, 30), 255, 0x5,
         Utc(2026, 6, 3, 8, 30, 42)},
        {"WEEKLY Friday", choice(RepeatKind::Weekly, 8, 0, 1, 1, 1970, 1u << 5), 0x100 | 0x20, 0x5,
         Utc(2026, 6, 5, 8, 0, 42)},
        {"WEEKLY today, later on", choice(RepeatKind::Weekly, 18, 0, 1, 1, 1970, 1u << 3),
         0x100 | 0x8, 0x5, Utc(2026, 6, 3, 18, 0, 42)},
        {"WEEKLY without a day: the previous due weekday", choice(RepeatKind::Weekly, 7, 0),
         0x100 | 0x2, 0x5, Utc(2026, 6, 8, 7, 0, 42)},
        {"MONTHLY without a day: today's", choice(RepeatKind::Monthly, 13, 0), 512, 1u << 2,
         Utc(2026, 6, 3, 13, 0, 42)},
        {"MONTHLY the 1st", choice(RepeatKind::Monthly, 9, 0, 1, 1, 1970, 0, 1), 512, 1,
         Utc(2026, 7, 1, 9, 0, 42)},
        {"YEARLY, passed this year", choice(RepeatKind::Yearly, 9, 0, 14, 2), 1024, 0x5,
         Utc(2027, 2, 14, 9, 0, 42)},
        {"ONCE on 31 April is 1 May", choice(RepeatKind::Once, 10, 0, 31, 4, 2027), 2048, 0x5,
         Utc(2027, 5, 1, 10, 0, 42)},
        {"ONCE after 2038", choice(RepeatKind::Once, 6, 0, 1, 1, 2045), 2048, 0x5,
         Utc(2045, 1, 1, 6, 0, 42)},
    };
    for (const Case& c : cases) {
        AlarmRecord r = previous;
        ApplySetTime(r, c.choice, now, kUtc);
        EXPECT_EQ(r.flags, c.flags) << c.what;
        EXPECT_EQ(r.dayMask, c.dayMask) << c.what;
        // The message shows the due as date and time text, which reads more easily than seconds.
        EXPECT_EQ(r.due, c.due) << c.what << ": " << DateText(r.due, kUtc) << " "
                                << TimeText(r.due, kUtc);
    }
}

} // namespace
} // namespace wakely
