// Loading, saving and deleting alarms in alarm.ini.
#include "alarm_list.h"

#include "../suite/zone_rules.h"

#include <gtest/gtest.h>

namespace wakely {
namespace {

// Default-constructed rules, which these tests treat as UTC, so no offset or daylight change moves
// an instant.
const LocalTimeRules kUtc{};
constexpr int64_t kNow = 1780000000; // 2026-05-28 20:26:40 UTC

// Collects the ids in the list's iteration order; in the lists built here the last added comes
// first, so the expected vectors run from the newest back.
std::vector<uint32_t> Ids(const AlarmList& list) {
    std::vector<uint32_t> ids;
    for (const AlarmRecord& r : list)
        ids.push_back(r.id);
    return ids;
}

// Only name, due and flags are set; every other field keeps AlarmRecord's defaults, so two records
// saved from it differ only where a test sets a field.
AlarmRecord Alarm(const std::string& name, int64_t due, uint32_t flags = kDailyFlags) {
    AlarmRecord r;
    r.name = name;
    r.due = due;
    r.flags = flags;
    return r;
}

TEST(AlarmFile, FirstAlarmCreatesTheFileInTheFixedKeyOrder) {
    IniProfile ini;
    AlarmRecord r = Alarm("Tea 100%", 3000000000); // after 2038
    r.dayMask = kAllDays;
    r.iconNumber = 7;
    r.subject = {"Kettle on", "Two cups", "Biscuits"};
    // Id 0 asks SaveAlarm for a new number; on an empty file that is 1, and the returned id is the
    // suffix every key carries.
    EXPECT_EQ(SaveAlarm(ini, 0, r, kUtc), 1u);
    // The keys go under [Events] in this fixed order; kDailyFlags writes as 255 and kAllDays as
    // -1, since 32-bit numbers are written signed; after a blank line the subject lines form the
    // body of a section named after the alarm.
    EXPECT_EQ(ini.Text(), "[Events]\r\n"
                          "Number=1\r\n"
                          "Event1=Tea 100%\r\n"
                          "Time1=3000000000\r\n"
                          "IconNumber1=7\r\n"
                          "Flag1=255\r\n"
                          "DayFlag1=-1\r\n"
                          "\r\n"
                          "[Event1]\r\n"
                          "Kettle on\r\n"
                          "Two cups\r\n"
                          "Biscuits\r\n");

    AlarmList list;
    // Now is before the due, so the due is read back unchanged and each saved field can be
    // compared directly.
    LoadAlarms(ini, list, kNow, kUtc);
    ASSERT_EQ(list.Size(), 1u);
    const AlarmRecord& back = *list.begin();
    EXPECT_EQ(back.name, "Tea 100%");
    EXPECT_EQ(back.due, 3000000000);
    EXPECT_EQ(back.dayMask, kAllDays);
    EXPECT_EQ(back.iconNumber, 7);
    EXPECT_EQ(back.subject, r.subject);
}

TEST(AlarmFile, IconFileKeyIsWrittenOrRemoved) {
    IniProfile ini;
    AlarmRecord r = Alarm("A", kNow + 60);
    r.iconFile = "C:\\icons\\bell.ico";
    ASSERT_EQ(SaveAlarm(ini, 0, r, kUtc), 1u);
    EXPECT_EQ(ini.Get("Events", "IconFile1", "", 515), "C:\\icons\\bell.ico");
    r.iconFile.clear();
    // Saving again under id 1 rewrites that alarm's keys, and an empty iconFile removes IconFile1
    // instead of writing it empty.
    ASSERT_EQ(SaveAlarm(ini, 1, r, kUtc), 1u);
    EXPECT_EQ(ini.Get("Events", "IconFile1", "gone", 515), "gone");
    EXPECT_EQ(ini.Get("Events", "Number", "", 9), "1") << "a save under an id counts nothing";
}

TEST(AlarmFile, DeletingLeavesAGapThatTheNextAlarmFills) {
    IniProfile ini;
    AlarmList list;
    // Each save with id 0 takes the next number, 1 to 3, and PushFront puts the newest at the
    // front.
    for (const char* name : {"One", "Two", "Three"}) {
        AlarmRecord r = Alarm(name, kNow + 3600);
        r.id = SaveAlarm(ini, 0, r, kUtc);
        list.PushFront(r);
    }
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{3, 2, 1}));
    // FindById gives a pointer into the list; DeleteAlarm takes the alarm out of both the list and
    // the file.
    ASSERT_TRUE(DeleteAlarm(ini, list, list.FindById(2)));
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{3, 1}));
    // Number counts alarms, not the highest id, so it falls to 2 while ids 1 and 3 remain.
    EXPECT_EQ(ini.Get("Events", "Number", "", 9), "2");
    // Each key of id 2 is removed, not blanked, so every read falls back to the default.
    for (const char* key : {"Event2", "Time2", "Flag2", "DayFlag2", "IconNumber2"})
        EXPECT_EQ(ini.Get("Events", key, "none", 99), "none") << key;
    EXPECT_TRUE(ini.SectionLines("Event2", 512).empty());
    // A new alarm takes the lowest free number, 2 rather than 4, and Number rises back to 3.
    EXPECT_EQ(SaveAlarm(ini, 0, Alarm("Four", kNow + 60), kUtc), 2u);
    EXPECT_EQ(ini.Get("Events", "Number", "", 9), "3");
}

TEST(AlarmFile, HandWrittenFileWithGapsMissingKeysAndOddNumbers) {
    IniProfile ini("[Events]\n"
                   "Number=  +4xyz\n" // leading digits count
                   "Event2=Defaults\n"
                   "Event5=Masks\n"
                   "Time5=1780003600\n"
                   "Flag5=4294967295\n" // every bit: DAILY shows first
                   "DayFlag5=-2\n"
                   "IconNumber5=-3\n"
                   "Event7=Named\n"
                   "Time7=1780007200\n"
                   "Event07=not a number the program writes\n"
                   "Event9=\n" // empty name: a free number
                   "Event12=Fourth\n"
                   "Time12=1780010800\n"
                   "Event13=Beyond Number\n"
                   "[Event7]\n"
                   "line 1\n"
                   "\n"
                   "line 2\n");
    AlarmList list;
    LoadAlarms(ini, list, kNow, kUtc);
    // Number reads as 4 and exactly four alarms load, 2, 5, 7 and 12: 9 has an empty name, Event07
    // is not the key written for id 7, and 13 is not loaded.
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{12, 7, 5, 2}));
    const AlarmRecord& defaults = *list.FindById(2);
    // A missing Flag reads as 255, the value kDailyFlags is written as; a missing DayFlag gives
    // every day and a missing IconNumber 0.
    EXPECT_EQ(defaults.flags, 255u);
    EXPECT_EQ(defaults.dayMask, kAllDays);
    EXPECT_EQ(defaults.iconNumber, 0);
    EXPECT_GT(defaults.due, kNow) << "time 0 has passed: a DAILY alarm moves on";
    const AlarmRecord& masks = *list.FindById(5);
    // Flag5 has every bit set, and KindOf resolves that to Daily.
    EXPECT_EQ(KindOf(masks.flags), RepeatKind::Daily);
    // DayFlag -2 is read as the bit pattern 0xFFFFFFFE, every day but the lowest bit.
    EXPECT_EQ(masks.dayMask, 0xFFFFFFFEu);
    EXPECT_EQ(masks.iconNumber, -3);
    // The blank line inside [Event7] is not part of the subject, yet the line after it still is.
    EXPECT_EQ(list.FindById(7)->subject, (std::vector<std::string>{"line 1", "line 2"}));
}

TEST(AlarmFile, NumberBeyondTheAlarmsPresentEndsTheLoad) {
    // Ids need not be dense: 4000000000 still fits a uint32_t and loads, though Number claims far
    // more alarms than exist.
    IniProfile ini("[Events]\nNumber=1000000000\nEvent4000000000=Far\nEvent3=Near\n");
    AlarmList list;
    LoadAlarms(ini, list, kNow, kUtc);
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{4000000000u, 3}));
    // Number 1 is unused, so a new alarm still takes it.
    EXPECT_EQ(SaveAlarm(ini, 0, Alarm("New", kNow + 60), kUtc), 1u);
}

TEST(AlarmFile, PassedAlarmsAtStartUp) {
    IniProfile ini;
    // The due is 600 seconds later in the day than kNow, two days back, so its next daily
    // occurrence is kNow + 600.
    const int64_t twoDaysAgo = kNow - 2 * 86400 + 600; // 20:36:40, two days back
    SaveAlarm(ini, 0, Alarm("Daily", twoDaysAgo), kUtc);
    SaveAlarm(ini, 0, Alarm("Once", twoDaysAgo, kOnceFlags), kUtc);
    SaveAlarm(ini, 0, Alarm("Never", twoDaysAgo, kWeekly), kUtc); // no weekday: cannot repeat
    AlarmList list;
    // LoadAlarms moves on each passed alarm that has a further occurrence and writes the new due
    // back; result.missed lists the ids of those that have none.
    const LoadResult result = LoadAlarms(ini, list, kNow, kUtc);
    EXPECT_EQ(list.FindById(1)->due, kNow + 600) << "first occurrence after now";
    // The moved due is saved at once, so the next start already finds it current.
    EXPECT_EQ(ini.Get("Events", "Time1", "", 99), std::to_string(kNow + 600));
    // Alarms without a further occurrence stay, unchanged in the file, to be shown as missed.
    EXPECT_EQ(result.missed, (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(list.FindById(2)->due, twoDaysAgo);
    EXPECT_EQ(ini.Get("Events", "Time2", "", 99), std::to_string(twoDaysAgo));
}

// Central Europe, where 2026's daylight time begins on 29 March at 02:00.
using suite::testing::CentralEurope;

// A DAILY alarm at 02:30 rings at 03:30 on the change day: only then does the
// file keep its clock time beside the due, and only in a key of its own.
TEST(AlarmFile, ClockKeyOnlyBesideADueMovedOnFromASkippedHour) {
    const LocalTimeRules cet = CentralEurope();
    // Builds an instant in March 2026 on the Central European clock, the month of the spring
    // change.
    auto at = [&](int64_t d, int64_t h, int64_t mi) {
        return FromLocal(2026, 3, d, h, mi, 0, cet);
    };
    // Saves one record into a fresh file and returns the text, so two records' saved forms can be
    // compared.
    auto saved = [&](const AlarmRecord& r) {
        IniProfile ini;
        SaveAlarm(ini, 0, r, cet);
        return ini.Text();
    };
    AlarmRecord early = Alarm("Early", at(28, 2, 30));
    // clock counts seconds since midnight: 2 × 3600 + 30 × 60 = 9000 for 02:30.
    early.clock = 2 * 3600 + 30 * 60;
    IniProfile ini(saved(early));
    // While the due itself falls at its clock time, the text equals that of a record without a
    // clock.
    EXPECT_EQ(ini.Text(), saved(Alarm("Early", at(28, 2, 30)))) << "no key while due at 02:30";

    AlarmList list;
    // At 03:00 on the 28th the 02:30 due has passed, and 02:30 on the 29th does not exist, so the
    // due becomes 03:30 that day.
    LoadAlarms(ini, list, at(28, 3, 0), cet);
    EXPECT_EQ(list.begin()->due, at(29, 3, 30));
    // The due's wall time, 03:30, now differs from the 02:30 it was set for, so Clock1=9000 is
    // written directly after DayFlag1.
    EXPECT_NE(ini.Text().find("DayFlag1=-1\r\nClock1=9000\r\n"), std::string::npos) << ini.Text();
    // A separate copy is loaded and deleted from, so ini stays intact for the next step.
    IniProfile toDelete(ini.Text());
    AlarmList other;
    LoadAlarms(toDelete, other, at(28, 3, 0), cet);
    ASSERT_TRUE(DeleteAlarm(toDelete, other, &*other.begin()));
    EXPECT_EQ(toDelete.Text(), "[Events]\r\nNumber=0\r\n") << "the key goes with the alarm";

    list.Clear();
    // At 04:00 on the 29th the 03:30 due has passed; the next occurrence comes from the stored
    // 02:30, not from 03:30.
    LoadAlarms(ini, list, at(29, 4, 0), cet);
    EXPECT_EQ(list.begin()->due, at(30, 2, 30)) << "back at its time the day after";
    EXPECT_EQ(ini.Text(), saved(Alarm("Early", at(30, 2, 30)))) << "the key gone again";

    // What a file says, read on the change day at 04:00 (the day after is the 30th).
    struct Case {
        const char* what;
        const char* clock; // nullptr: no key
        int64_t due;
        int64_t next;
    };
    // Each case loads one passed alarm at 04:00 on the 29th. Key 9000 counts only beside the due
    // where 02:30 lands that day, 03:30; with a 03:00 due, a key not in plain seconds, or 95400
    // (26.5 hours, over a day), the due's own wall time decides.
    const Case cases[] = {
        {"set for 02:30", "9000", at(29, 3, 30), at(30, 2, 30)},
        {"no key: the due's wall time, as before", nullptr, at(29, 3, 30), at(30, 3, 30)},
        {"a key the due did not come from", "9000", at(29, 3, 0), at(30, 3, 0)},
        {"a key not in seconds", "2:30:00", at(29, 3, 30), at(30, 3, 30)},
        {"a key beyond a day", "95400", at(29, 3, 30), at(30, 3, 30)},
    };
    for (const Case& c : cases) {
        // Plain \n endings are accepted on reading as well as \r\n.
        std::string text = "[Events]\nNumber=1\nEvent1=A\nTime1=" + std::to_string(c.due) + "\n";
        if (c.clock)
            text += std::string("Clock1=") + c.clock + "\n";
        IniProfile file(text);
        AlarmList loaded;
        LoadAlarms(file, loaded, at(29, 4, 0), cet);
        EXPECT_EQ(loaded.begin()->due, c.next) << c.what;
    }
}

TEST(AlarmFile, InstantsKeepTheirWidth) {
    struct Case {
        const char* text;
        int64_t due;
    };
    // ReadInstant parses into 64 bits, so 2147483648 and 4102444800 come back whole instead of
    // wrapped.
    const Case cases[] = {
        {"2147483647", 2147483647},
        {"-2147483648", -2147483648LL}, // what 32-bit files held
        {"2147483648", 2147483648LL},
        {"4102444800", 4102444800LL}, // after 2038, after 2100
        {"  -0", 0},
        {"x12", 0},
        {"99999999999999999", kLatestInstant},
    };
    // Leading blanks are skipped, -0 is 0, text starting with a letter reads as 0, and a value
    // beyond kLatestInstant is held at it.
    for (const Case& c : cases)
        EXPECT_EQ(ReadInstant(c.text), c.due) << c.text;
}

TEST(AlarmFile, NumbersWrapAndWriteSigned) {
    struct Case {
        const char* text;
        uint32_t value;
    };
    // -1 and 4294967295 give the same bits and -2147483648 the top bit alone; blanks before and a
    // plus sign are allowed and trailing junk ignored; a sign followed by a blank, an empty text,
    // or 4294967296 give 0.
    const Case cases[] = {{"4294967295", 0xFFFFFFFFu},
                          {"-1", 0xFFFFFFFFu},
                          {" \t 12ab", 12},
                          {"+7", 7},
                          {"- 5", 0},
                          {"", 0},
                          {"4294967296", 0},
                          {"-2147483648", 0x80000000u}};
    for (const Case& c : cases)
        EXPECT_EQ(ReadNumber32(c.text), c.value) << c.text;
    // The bits are written as a signed 32-bit number, so values with the top bit set come out
    // negative and read back to the same pattern.
    EXPECT_EQ(WriteNumber32(0xFFFFFFFFu), "-1");
    EXPECT_EQ(WriteNumber32(0x80000000u), "-2147483648");
    EXPECT_EQ(WriteNumber32(255), "255");
}

TEST(AlarmFile, StoreHoldsAThousand) {
    IniProfile ini;
    // 1002 alarms, all due after kNow so none is moved on.
    std::string text = "[Events]\nNumber=1002\n";
    for (int n = 1; n <= 1002; ++n)
        text += "Event" + std::to_string(n) + "=A\nTime" + std::to_string(n) + "=" +
                std::to_string(kNow + n) + "\n";
    ini.Parse(text);
    AlarmList list;
    const LoadResult result = LoadAlarms(ini, list, kNow, kUtc);
    // The list stops at kMaxAlarms; the two left over are counted in notLoaded.
    EXPECT_EQ(list.Size(), kMaxAlarms);
    EXPECT_EQ(result.notLoaded, 2u);
    EXPECT_TRUE(list.Full());
    // A full list refuses another alarm: PushFront returns nullptr instead of a pointer to the
    // added record.
    EXPECT_EQ(list.PushFront(Alarm("extra", kNow + 5)), nullptr);
}

TEST(AlarmFile, SubjectAndNameAreCutToTheirAreas) {
    const std::vector<std::string> lines = {std::string(400, 'a'), std::string(200, 'b'), "c"};
    // Each line takes its length plus one terminator and one more byte ends the 512-byte area: 400
    // chars use 401, the next is cut to 512 − 1 − 401 − 1 = 109, and the third no longer fits.
    const auto fitted = FitSubject(lines);
    ASSERT_EQ(fitted.size(), 2u);
    EXPECT_EQ(fitted[1].size(), 512u - 1 - 401 - 1);
    // An empty line ends the subject; lines after it are dropped.
    EXPECT_EQ(FitSubject({"one", "", "after the empty line"}), std::vector<std::string>{"one"});
    EXPECT_EQ(FitName(std::string(80, 'n')).size(), 63u);
}

TEST(AlarmFile, WakeOptionLivesBesideTheAlarms) {
    IniProfile ini("[Events]\nNumber=1\nEvent1=A\nTime1=1780003600\n");
    // The option reads as false while its key is absent.
    EXPECT_FALSE(ReadWakeOption(ini));
    WriteWakeOption(ini, true);
    EXPECT_TRUE(ReadWakeOption(ini));
    AlarmList list;
    LoadAlarms(ini, list, kNow, kUtc);
    // Writing the option into the same file leaves the alarms as they were: alarm 1 alone loads.
    EXPECT_EQ(Ids(list), std::vector<uint32_t>{1});
}

} // namespace
} // namespace wakely
