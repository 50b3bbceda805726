// Two writers of one alarm.ini: Wakely and a hand edit, Wakely and a stale
// copy of itself. Each change Wakely writes is made, under the file's lock, on
// the file as it is now, alarm by alarm; nothing another writer put there is
// undone, and nothing Wakely could not write is dropped.
#include "alarm_list.h"
#include "core/file_lock.h"
#include "core/safe_file.h"
#include "file_profile.h"
#include "scratch_path.h"
#include "snooze.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace wakely {
namespace {

const LocalTimeRules kUtc{};
constexpr int64_t kNow = 1780000000; // 2026-05-28 20:26:40 UTC

const char kThreeAlarms[] = "[Events]\r\n"
                            "Number=3\r\n"
                            "Event1=One\r\nTime1=1780003600\r\nFlag1=255\r\n"
                            "Event2=Two\r\nTime2=1780007200\r\nFlag2=255\r\n"
                            "Event3=Three\r\nTime3=1780010800\r\nFlag3=255\r\n";

// Wakely as it runs: the file read at its start, the alarms in memory.
struct Wakely {
    explicit Wakely(const std::string& path) : file(path) {
        EXPECT_TRUE(file.Load());
        LoadAlarms(file, alarms, kNow, kUtc);
    }
    AlarmRecord& Alarm(uint32_t id) {
        AlarmRecord* r = alarms.FindById(id);
        EXPECT_NE(r, nullptr) << id;
        return *r;
    }
    FileProfile file;
    AlarmList alarms;
};

class TwoWriters : public ::testing::Test {
  protected:
    void TearDown() override {
        std::remove(path.c_str());
        std::remove((path + ".lock").c_str());
    }
    // Another writer replaces the file (a hand edit saved, another copy).
    void Write(const std::string& text) {
        std::string error;
        ASSERT_TRUE(suite::WriteFileSafely(path, text, error)) << error;
    }
    std::string Key(const std::string& key) {
        FileProfile now(path);
        EXPECT_TRUE(now.Load());
        return now.Get("Events", key, "(none)", 1023);
    }
    // The alarms a new start of Wakely finds.
    std::vector<std::string> Loaded() {
        FileProfile now(path);
        EXPECT_TRUE(now.Load());
        AlarmList list;
        LoadAlarms(now, list, kNow, kUtc);
        std::vector<std::string> names;
        for (const AlarmRecord& r : list)
            names.insert(names.begin(), std::to_string(r.id) + " " + r.name);
        return names;
    }
    std::string path = ScratchPath("wakely_two_writers").string() + ".ini";
};

TEST_F(TwoWriters, HandEditsAndAnotherWritersSnoozesStay) {
    Write(kThreeAlarms);
    Wakely wakely(path);
    // By hand: One renamed, a snooze for Two, a comment and a key of its own.
    std::string edited = kThreeAlarms;
    edited.replace(edited.find("Event1=One"), 10, "Event1=First");
    edited += "Snooze2=1780007800,1780007200\r\n; kept by hand\r\nMine=1\r\n";
    Write(edited);

    // Wakely changes Two's repeat: the snooze and the other edits stay.
    AlarmRecord& two = wakely.Alarm(2);
    const AlarmRecord before = two;
    two.flags = kWeekly | 0x02;
    bool written = false;
    EXPECT_EQ(SaveAlarm(wakely.file, 2, two, kUtc, &written, &before), 2u);
    EXPECT_TRUE(written);
    EXPECT_EQ(Key("Flag2"), std::to_string(kWeekly | 0x02));
    EXPECT_EQ(Key("Snooze2"), "1780007800,1780007200");
    EXPECT_EQ(Key("Event1"), "First");
    EXPECT_EQ(Key("Mine"), "1");

    // Wakely snoozes One, which it still knows as "One": its name stays as edited.
    AlarmRecord& one = wakely.Alarm(1);
    const AlarmRecord oneBefore = one;
    one.snooze = kNow + 600;
    EXPECT_EQ(SaveAlarm(wakely.file, 1, one, kUtc, &written, &oneBefore), 1u);
    EXPECT_EQ(Key("Event1"), "First");
    EXPECT_EQ(Key("Snooze1"), SnoozeValue(one));
    EXPECT_EQ(Key("Time1"), std::to_string(one.due)) << "written with its snooze";
    FileProfile now(path);
    ASSERT_TRUE(now.Load());
    const std::vector<std::string> lines = now.SectionLines("Events", 4096);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "; kept by hand"), lines.end());
}

// The same Wakely twice: one copy changes the file, the other still holds
// what it read at its start.
TEST_F(TwoWriters, AStaleCopyNeitherDeletesTwiceNorWritesOverAnotherAlarm) {
    Write(kThreeAlarms);
    Wakely fresh(path), stale(path);

    ASSERT_TRUE(DeleteAlarm(fresh.file, fresh.alarms, &fresh.Alarm(3)));
    ASSERT_TRUE(DeleteAlarm(stale.file, stale.alarms, &stale.Alarm(3)));
    EXPECT_EQ(Key("Number"), "2") << "an alarm that is gone is counted out once";
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"1 One", "2 Two"}));

    // Two deleted, and a new alarm takes its number.
    ASSERT_TRUE(DeleteAlarm(fresh.file, fresh.alarms, &fresh.Alarm(2)));
    AlarmRecord added;
    added.name = "New";
    added.due = kNow + 5400;
    ASSERT_EQ(SaveAlarm(fresh.file, 0, added, kUtc), 2u);

    // The stale copy's change and deletion of its Two leave the new alarm be.
    AlarmRecord& two = stale.Alarm(2);
    const AlarmRecord before = two;
    two.name = "Two, later";
    bool written = false;
    EXPECT_EQ(SaveAlarm(stale.file, 2, two, kUtc, &written, &before), 0u);
    EXPECT_TRUE(written);
    ASSERT_TRUE(DeleteAlarm(stale.file, stale.alarms, &two));
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"1 One", "2 New"}));
    EXPECT_EQ(Key("Time2"), std::to_string(kNow + 5400));

    // The stale copy's change to an alarm both hold reaches the file.
    AlarmRecord& one = stale.Alarm(1);
    const AlarmRecord oneBefore = one;
    one.name = "One, renamed";
    EXPECT_EQ(SaveAlarm(stale.file, 1, one, kUtc, &written, &oneBefore), 1u);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"1 One, renamed", "2 New"}));
    EXPECT_EQ(Key("Number"), "2");
}

TEST_F(TwoWriters, AChangeWhoseWriteFailedIsWrittenWithTheNext) {
    Write(kThreeAlarms);
    Wakely wakely(path);
    suite::FileLock other;
    std::string error;
    ASSERT_EQ(other.Acquire(path, std::chrono::milliseconds(0), error), suite::FileLock::Locked)
        << error;
    AlarmRecord& two = wakely.Alarm(2);
    const AlarmRecord before = two;
    two.name = "Two, renamed";
    bool written = true;
    SaveAlarm(wakely.file, 2, two, kUtc, &written, &before);
    EXPECT_FALSE(written) << "the lock stayed taken";
    other.Release();

    // Another writer changes the file; Wakely's next change is written on it
    // together with the one that could not be written.
    std::string edited = kThreeAlarms;
    edited.replace(edited.find("Event3=Three"), 12, "Event3=Third");
    Write(edited);
    ASSERT_TRUE(WriteWakeOption(wakely.file, true));
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"1 One", "2 Two, renamed", "3 Third"}));
    EXPECT_EQ(Key("WakeComputer"), "1");
}

// A new alarm that could not be written, while another writer adds one under
// the number it had taken: written later under the next free number, and
// counted once.
TEST_F(TwoWriters, ANewAlarmWrittenLateTakesANumberStillFree) {
    Write(kThreeAlarms);
    Wakely wakely(path);
    suite::FileLock other;
    std::string error;
    ASSERT_EQ(other.Acquire(path, std::chrono::milliseconds(0), error), suite::FileLock::Locked)
        << error;
    AlarmRecord mine;
    mine.name = "Mine";
    mine.due = kNow + 5400;
    bool written = true;
    EXPECT_EQ(SaveAlarm(wakely.file, 0, mine, kUtc, &written), 4u);
    EXPECT_FALSE(written);
    other.Release();

    std::string theirs = kThreeAlarms;
    theirs.replace(theirs.find("Number=3"), 8, "Number=4");
    Write(theirs + "Event4=Theirs\r\nTime4=1780014400\r\nFlag4=255\r\n");
    ASSERT_TRUE(WriteWakeOption(wakely.file, true));
    EXPECT_EQ(Loaded(),
              (std::vector<std::string>{"1 One", "2 Two", "3 Three", "4 Theirs", "5 Mine"}));
    EXPECT_EQ(Key("Number"), "5");
}

} // namespace
} // namespace wakely
