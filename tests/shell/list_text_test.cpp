/*
 * Checks the text of the event list: the frequency and next-scheduled columns, the tab-joined
 * ListLine, DisplayText with columns switched on or off, tab stops and pixel widths, the line
 * cache, the scrolling sizes and the sort order. Events come from MakeEvent. ListTextTest fixes
 * the clock at noon on 12/12/26 through GmtNoon and passes the same moment as now_. Sorting is
 * compared, on many random lists, with AdjacentSwapSort, a plain stable reference.
 */
#include "list_text.h"

#include "model/fake_time.h"
#include "model/stream_bytes.h"

#include <gtest/gtest.h>

#include <random>

namespace tempra {
namespace {

using testing::GmtNoon;

// A next of 0 leaves nextScheduled unset, so these events can't be given a due time of 0.
std::unique_ptr<Event> MakeEvent(const std::string& description, uint32_t frequency = Daily,
                                 uint32_t enabled = 1, uint32_t next = 0) {
    auto e = std::make_unique<Event>();
    e->description = description;
    e->frequency = frequency;
    e->enabled = enabled;
    if (next)
        e->nextScheduled = Time::FromSeconds(next);
    return e;
}

class ListTextTest : public ::testing::Test {
  protected:
    GmtNoon noon_; // 12/12/26 12:00:00 pm
    const Time now_ = Time::FromSeconds(testing::kNoon20261212);
};

TEST_F(ListTextTest, FrequencyColumnNamesTheFrequencyOrDisabled) {
    EXPECT_EQ(FrequencyText(*MakeEvent("a", Weekly, 1)), "Weekly");
    EXPECT_EQ(FrequencyText(*MakeEvent("a", Weekly, 0)), "Disabled");
    // Any non-zero enabled value counts as enabled.
    EXPECT_EQ(FrequencyText(*MakeEvent("a", Weekly, 7)), "Weekly");
}

TEST_F(ListTextTest, PastDueWithoutPastDueOptionsShowsNever) {
    // The interval is how late a due time may be and still show: more than 10 seconds past shows
    // "Never" unless a past-due option is set.
    const uint32_t interval = 10;
    const struct {
        int32_t dueOffset; // seconds from now
        bool execute, reschedule;
        const char* text;
    } cases[] = {
        {-11, false, false, "Never"},
        {-10, false, false, "12/12/26 11:59:50 am"},
        {-3600, true, false, "12/12/26 11:00:00 am"},
        {-3600, false, true, "12/12/26 11:00:00 am"},
        {+60, false, false, "12/12/26 12:01:00 pm"},
    };
    for (const auto& c : cases) {
        // The due time is noon plus the offset: -10 gives 11:59:50, exactly 10 seconds late and
        // still shown.
        auto e = MakeEvent("a", OneTime, 1, testing::kNoon20261212 + c.dueOffset);
        e->executeIfPastDue = c.execute;
        e->rescheduleIfPastDue = c.reschedule;
        EXPECT_EQ(NextScheduledText(*e, now_, interval), c.text) << c.dueOffset;
    }
}

TEST_F(ListTextTest, LineJoinsTheThreeColumnsWithTabs) {
    auto e = MakeEvent("Backup", Daily, 0, testing::kNoon20261212 + 60);
    // A disabled event shows "Disabled" as its frequency but keeps its next time.
    EXPECT_EQ(ListLine(*e, now_, 10), "Backup\tDisabled\t12/12/26 12:01:00 pm");
}

// Past the 32-bit edge the list shows m/d/yy while the two digits read back
// as the year, and the year in full where they would not.
TEST_F(ListTextTest, TimesPast2037ShowDatesThatReadBack) {
    // With two-digit years read up to 2049, "40" reads back as 2040 and is shown. Up to 2029 it
    // would read as 1940, so the year is written in full, as it is for 2100 beyond 2049.
    const struct {
        unsigned window;
        uint64_t next;
        const char* text;
    } cases[] = {
        {2049, testing::kChristmas2040, "Christmas\tYearly\t12/25/40 8:00:00 am"},
        {2029, testing::kChristmas2040, "Christmas\tYearly\t12/25/2040 8:00:00 am"},
        {2099, 0x100000000u, "Christmas\tYearly\t2/6/37 6:28:16 am"},
        {2049, 6284995200u, "Christmas\tYearly\t3/1/2100 0:00:00 am"},
    };
    for (const auto& c : cases) {
        // Each case sets its own clock and two-digit-year window, and both last only for that
        // iteration.
        FixedClock clock(LocalDateTime{2026, 12, 12, 12, 0, 0});
        ScopedTimeEnvironment window({&clock, testing::TwoDigitYearsUpTo(c.window)});
        auto e = MakeEvent("Christmas", Yearly, 1);
        e->nextScheduled = Time::FromSeconds(int64_t(c.next));
        EXPECT_EQ(ListLine(*e, now_, 10), c.text) << c.window;
    }
}

TEST_F(ListTextTest, OverlongDescriptionIsCutToKeepTheLineShort) {
    auto e = MakeEvent(std::string(120, 'd'), Interval, 1, testing::kNoon20261212 + 60);
    const std::string line = ListLine(*e, now_, 10);
    // The 120-character description is cut so the line is kMaxLineLength - 1 long, while the two
    // later columns stay whole.
    EXPECT_EQ(line.size(), kMaxLineLength - 1);
    EXPECT_EQ(line.substr(line.find('\t')), "\tInterval\t12/12/26 12:01:00 pm");
}

// DisplayText starts with a blank and puts each switched-on column after a tab. The frequency
// column switched off drops out completely, but the next-scheduled one still leaves its tab.
TEST(ListDisplayText, ShowsOnlyTheSwitchedOnColumns) {
    const struct {
        const char* line;
        bool frequency, next;
        const char* text;
    } cases[] = {
        {"Backup\tDaily\tNever", true, true, " Backup\tDaily\tNever"},
        {"Backup\tDaily\tNever", false, true, " Backup\tNever"},
        {"Backup\tDaily\tNever", true, false, " Backup\tDaily\t"},
        {"Backup\tDaily\tNever", false, false, " Backup\t"},
        {"Backup\t\tNever", true, true, " Backup\tNever\t"}, // a run of tabs is one separator
        {"Backup", true, true, " Backup\t\t"},
        {"\tDaily\tNever", true, true, " Daily\tNever\t"}, // leading tabs separate nothing
        {"", true, true, " \t\t"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayText(c.line, c.frequency, c.next), c.text) << c.line;
    // DescriptionPart keeps the text before the first tab.
    EXPECT_EQ(DescriptionPart("Backup\tDaily\tNever"), "Backup");
}

TEST(ListColumnsTest, TabStopsFollowTheWidestDescriptionAndShownColumns) {
    const struct {
        int minimum, longest;
        bool frequency;
        ListColumns expected;
    } cases[] = {
        {80, 50, true, {80, 70, 80, 150}},
        {80, 120, true, {120, 70, 120, 190}},
        {80, 120, false, {120, 0, 120, 120}},
    };
    for (const auto& c : cases) {
        // The description column is the larger of minimum and longest. The second tab adds the
        // frequency width (70) to the first, or nothing with that column off: 80 + 70 = 150, 120 +
        // 0 = 120.
        const ListColumns got = CalculateTabs(c.minimum, c.longest, c.frequency, 70);
        EXPECT_EQ(got.descriptionWidth, c.expected.descriptionWidth);
        EXPECT_EQ(got.frequencyWidth, c.expected.frequencyWidth);
        EXPECT_EQ(got.firstTab, c.expected.firstTab);
        EXPECT_EQ(got.secondTab, c.expected.secondTab);
    }
}

TEST(ListColumnsTest, LongestDescriptionOnlyGrowsUntilReset) {
    LongestDescription longest;
    EXPECT_TRUE(longest.Offer(40, 6, 0));
    EXPECT_EQ(longest.Width(), 52);
    // Only a strictly wider offer replaces the longest width and its index.
    EXPECT_FALSE(longest.Offer(40, 6, 1)); // equal is not longer
    EXPECT_FALSE(longest.Offer(10, 6, 2));
    EXPECT_TRUE(longest.Offer(41, 6, 3));
    EXPECT_EQ(longest.Index(), 3);
    longest.Reset();
    EXPECT_EQ(longest.Width(), 0);
    // After Reset even a narrow width counts as longer.
    EXPECT_TRUE(longest.Offer(10, 6, 0));
}

// Every character 5 pixels wide except 'W' (9) and the tab (0).
CharWidths FiveWide() {
    CharWidths w;
    w.fill(5);
    w['W'] = 9;
    // Tabs measure 0, so only the characters add to a column's width.
    w['\t'] = 0;
    return w;
}

TEST(ListWidthsTest, TextsMeasureAsTheSumOfTheirCharacters) {
    const CharWidths w = FiveWide();
    EXPECT_EQ(TextWidth(w, ""), 0);
    // 9 + 9 + 5 = 23.
    EXPECT_EQ(TextWidth(w, "WWa"), 23);
    EXPECT_EQ(TextWidth(w, "\xe9\xff"), 10); // bytes above 127 index as unsigned
}

// The display text starts with a blank; each shown column starts at its stop.
TEST(ListWidthsTest, FittingLinesTabToTheirStopsAndOthersAreLeftToTheSystem) {
    const CharWidths w = FiveWide();
    const struct {
        const char* line;
        bool frequency, next;
        int extent; // tab stops at 50 and 80
    } cases[] = {
        {"abc\tDaily\t1/2/35", true, true, 80 + 30},  // both fields short of their stops
        {"abc\tDaily\t1/2/35", false, true, 50 + 30}, // frequency column off
        {"abc\tDaily\t1/2/35", true, false, 80},      // next-scheduled column off
        {"abc\tDaily\t1/2/35", false, false, 50},     // both off
        {"abc\t\tDaily\t1/2/35", true, true, 110},    // a run of tabs is one
        {"abc", true, true, 80},                      // missing fields are empty
        {"abcdefghi\tx\ty", true, true, -1},          // the description reaches the first stop
        {"abc\tWWW\tx", true, true, 85},              // 50 + 27 is short of 80
        {"abc\tWWWa\tx", true, true, -1},             // 50 + 32 passes the second stop
        {"abc\tWWWa\tx", false, true, 55},            // but not with its column off
    };
    // -1 means the line doesn't fit its stops and is left to the system; otherwise the extent is
    // the last shown column's stop plus its width. The leading blank counts: " abcdefghi" is 10 ×
    // 5 = 50 and reaches the first stop, while " abc" is 20. In the first case "Daily" ends at 75,
    // short of 80, and "1/2/35" gives 80 + 30 = 110.
    for (const auto& c : cases)
        EXPECT_EQ(FittingLineExtent(w, c.line, c.frequency, c.next, 50, 80), c.extent)
            << c.line << " " << c.frequency << c.next;
}

// Lines come again from the cache, anew for an event whose shown fields
// changed (or that turned past due), and match ListLine either way.
TEST_F(ListTextTest, CachedLinesFollowEveryShownChange) {
    EventList events;
    events.push_back(MakeEvent("Backup", Daily, 1, testing::kNoon20261212 + 3600));
    events.push_back(MakeEvent("Mail", Weekly, 0, testing::kNoon20261212 + 60));
    ListLineCache cache;
    auto expect = [&](Time now) {
        // Each line must equal ListLine at every step, so a stale cached line fails.
        std::vector<std::string> lines = cache.Lines(events, now, 10);
        ASSERT_EQ(lines.size(), events.size());
        for (size_t i = 0; i < events.size(); ++i)
            EXPECT_EQ(lines[i], ListLine(*events[i], now, 10)) << i;
    };
    expect(now_);
    events[0]->description = "Backup all";
    expect(now_);
    events[0]->enabled = 0;
    events[1]->frequency = Monthly;
    expect(now_);
    events[1]->nextScheduled += 86400;
    expect(now_);
    expect(now_ + 7200); // the first event is past due now: "Never"
    events[0]->executeIfPastDue = 1;
    expect(now_ + 7200);
    // Swapping and adding events checks that cached lines follow the events, not the positions
    // they held.
    std::swap(events[0], events[1]);
    events.push_back(MakeEvent("New"));
    expect(now_);
}

TEST(ListScrollingTest, WideListGetsATenthMoreAndScrollsByTheExcess) {
    const struct {
        int total, client, listWidth, range;
    } cases[] = {
        {500, 400, 550, 150}, {0, 400, 400, 0},     {399, 400, 400, 0},
        {400, 400, 440, 40},  {509, 400, 559, 159},
    };
    for (const auto& c : cases) {
        // Text narrower than the client area keeps the client width with no scrolling. Wider text
        // gets a tenth more and scrolls by the excess: 509 + 50 = 559, and 559 - 400 = 159. A
        // width of exactly 400 already gets 440.
        const HorizontalExtent got = AdjustScroller(c.total, c.client);
        EXPECT_EQ(got.listWidth, c.listWidth) << c.total;
        EXPECT_EQ(got.scrollRange, c.range) << c.total;
    }
    EXPECT_EQ(TotalTextWidth(true, 300, 7), 0);
    EXPECT_EQ(TotalTextWidth(false, 300, 7), 307);
    EXPECT_EQ(ItemHeight(13, 0), 15);
}

// The order made by swapping out-of-order neighbours until a pass swaps none.
void AdjacentSwapSort(EventList& events, uint32_t key) {
    if (events.size() < 2)
        return;
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (std::size_t k = 0; k + 1 < events.size(); ++k) {
            if (BelongsAfter(*events[k], *events[k + 1], key)) {
                std::swap(events[k], events[k + 1]);
                swapped = true;
            }
        }
    }
}

std::vector<std::string> Descriptions(const EventList& events) {
    std::vector<std::string> d;
    for (const auto& e : events)
        d.push_back(e->description);
    return d;
}

class ListSortTest : public ListTextTest {};

// Bytes compare as unsigned: 'Z' (0x5A) comes before 'a' (0x61), and 0xE9 comes after all ASCII.
// The two "same" events keep their order, Weekly then Hourly.
TEST_F(ListSortTest, DescriptionsSortByByteValueKeepingTies) {
    EventList events;
    events.push_back(MakeEvent("apple"));
    events.push_back(MakeEvent("Zebra"));
    events.push_back(MakeEvent("same", Weekly));
    events.push_back(MakeEvent("\xE9t\xE9"));
    events.push_back(MakeEvent("same", Hourly));
    SortEventList(events, SortByDescription);
    EXPECT_EQ(Descriptions(events),
              (std::vector<std::string>{"Zebra", "apple", "same", "same", "\xE9t\xE9"}));
    EXPECT_EQ(events[2]->frequency, Weekly);
    EXPECT_EQ(events[3]->frequency, Hourly);
}

// The disabled event lands where its shown text would: "Daily" < "Disabled" < "Hourly".
TEST_F(ListSortTest, FrequencySortPlacesDisabledAmongTheNames) {
    EventList events;
    events.push_back(MakeEvent("h", Hourly));
    events.push_back(MakeEvent("x", Yearly, 0));
    events.push_back(MakeEvent("d", Daily));
    SortEventList(events, SortByFrequency);
    EXPECT_EQ(Descriptions(events), (std::vector<std::string>{"d", "x", "h"}));
}

TEST_F(ListSortTest, ScheduleSortIsByNextTimeAndOtherKeysKeepTheOrder) {
    EventList events;
    events.push_back(MakeEvent("late", Daily, 1, 3000));
    events.push_back(MakeEvent("early", Daily, 1, 1000));
    events.push_back(MakeEvent("middle", Daily, 1, 2000));
    // 7 is not a sort key, so the order is left as it was.
    SortEventList(events, 7);
    EXPECT_EQ(Descriptions(events), (std::vector<std::string>{"late", "early", "middle"}));
    SortEventList(events, SortByNextScheduled);
    EXPECT_EQ(Descriptions(events), (std::vector<std::string>{"early", "middle", "late"}));
}

TEST_F(ListSortTest, GivesTheOrderOfRepeatedAdjacentSwaps) {
    // A fixed seed makes every round repeat. Few names, times 1000 to 1004 and enabled values 0 to
    // 2 give many ties.
    std::mt19937 random(20261212);
    const char* const names[] = {"a", "B", "b", "ab", "", "\xFF", "Backup"};
    for (int round = 0; round < 300; ++round) {
        EventList events;
        const int size = static_cast<int>(random() % 40);
        for (int i = 0; i < size; ++i)
            events.push_back(MakeEvent(names[random() % 7], random() % 13, random() % 3,
                                       1000 + static_cast<uint32_t>(random() % 5)));
        const uint32_t key = random() % 4;
        // `reserved` plays no part in sorting: it names each event.
        for (std::size_t i = 0; i < events.size(); ++i)
            events[i]->reserved = static_cast<uint32_t>(i);
        // Copies taken before sorting give the reference its own list of the same events.
        EventList expected;
        for (const auto& e : events)
            expected.push_back(std::make_unique<Event>(*e));
        SortEventList(events, key);
        AdjacentSwapSort(expected, key);
        std::vector<uint32_t> got, want;
        for (std::size_t i = 0; i < events.size(); ++i) {
            got.push_back(events[i]->reserved);
            want.push_back(expected[i]->reserved);
        }
        // Comparing the reserved numbers checks where tied events land, not just that the keys are
        // in order.
        ASSERT_EQ(got, want) << "round " << round << ", key " << key;
    }
}

} // namespace
} // namespace tempra
