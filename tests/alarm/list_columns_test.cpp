// The list's column widths: fitted to their texts and the list, the user's
// widths kept in alarm.ini, and a file with them still the same alarms to the
// release before them.
#include "list_columns.h"

#include "alarm_list.h"
#include "released_loader.h"

#include <gtest/gtest.h>

namespace wakely {
namespace {

const LocalTimeRules kUtc{};
constexpr int64_t kNow = 1780000000;

TEST(ListColumns, FitTheirTextsAndTheList) {
    const ColumnWidths none{};
    struct Case {
        const char* what;
        ColumnWidths content, user;
        int available;
        ColumnWidths expected;
    } cases[] = {
        {"room for all: the subject takes the rest",
         {120, 180, 60, 90},
         none,
         470,
         {120, 180, 60, 110}},
        {"a long name gives way down to the subject's minimum",
         {300, 180, 60, 90},
         none,
         600,
         {280, 180, 60, 80}},
        {"but keeps a third of the list", {300, 250, 60, 90}, none, 470, {156, 250, 60, 80}},
        {"a short name is not cut for the subject",
         {60, 180, 60, 400},
         none,
         300,
         {60, 180, 60, 80}},
        {"the user's widths stay as they are",
         {120, 180, 60, 90},
         {40, 0, 0, 300},
         470,
         {40, 180, 60, 300}},
        {"a user's wide name is not cut",
         {120, 180, 60, 90},
         {400, 0, 0, 0},
         470,
         {400, 180, 60, 80}},
    };
    // The last argument is the subject's minimum. Case one: 120 + 180 + 60 = 360, leaving 470 −
    // 360 = 110. Case two: 600 − 180 − 60 − 80 = 280 for the name. Case three: the name stops at a
    // third of 470, 156, though the columns then exceed the list. A nonzero user width replaces
    // the fitted one.
    for (const Case& c : cases)
        EXPECT_EQ(FitColumns(c.content, c.user, c.available, 80), c.expected) << c.what;
}

TEST(ListColumns, TheUsersWidthsAreKeptAndNonsenseReadsAsNone) {
    IniProfile ini("[Events]\r\nNumber=0\r\n");
    // An absent key reads as all zeros, no widths set.
    EXPECT_EQ(ReadColumnWidths(ini), ColumnWidths{});
    ASSERT_TRUE(WriteColumnWidths(ini, {140, 0, 0, 200}));
    // The four widths go comma-separated into one Columns key appended to [Events].
    EXPECT_EQ(ini.Text(), "[Events]\r\nNumber=0\r\nColumns=140,0,0,200\r\n");
    EXPECT_EQ(ReadColumnWidths(ini), (ColumnWidths{140, 0, 0, 200}));
    ASSERT_TRUE(WriteColumnWidths(ini, {}));
    EXPECT_EQ(ini.Text(), "[Events]\r\nNumber=0\r\n") << "none set: the key goes";
    // Anything but exactly four non-negative whole numbers, comma-separated without blanks, reads
    // as no widths, and so do over-large values such as 4001.
    for (const char* bad : {"1,2,3", "1,2,3,4,5", "a,2,3,4", "-1,2,3,4", "1,,3,4", "4001,1,1,1",
                            "99999,1,1,1", "1, 2,3,4"}) {
        IniProfile odd(std::string("[Events]\r\nColumns=") + bad + "\r\n");
        EXPECT_EQ(ReadColumnWidths(odd), ColumnWidths{}) << bad;
    }
}

TEST(ListColumns, AFileWithColumnsLoadsInTheReleaseBeforeThemAsTheSameAlarms) {
    IniProfile ini("[Events]\r\nNumber=0\r\n");
    AlarmRecord r;
    r.name = "Dentist";
    r.due = kNow + 3600;
    SaveAlarm(ini, 0, r, kUtc);
    IniProfile with(ini.Text());
    WriteColumnWidths(with, {150, 0, 0, 0});
    std::vector<uint32_t> missed, missedWith;
    // The earlier release's loader must give the same name, due and missed list whether or not the
    // Columns key is present.
    const auto old = released::LoadAlarms(ini, kNow, kUtc, missed);
    const auto oldWith = released::LoadAlarms(with, kNow, kUtc, missedWith);
    ASSERT_EQ(old.size(), 1u);
    ASSERT_EQ(oldWith.size(), 1u);
    EXPECT_EQ(oldWith[0].name, "Dentist");
    EXPECT_EQ(oldWith[0].due, old[0].due);
    EXPECT_EQ(missedWith, missed);
}

} // namespace
} // namespace wakely
