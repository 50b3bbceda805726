/*
 * Checks the schedule file format and its handling on disk, using two fixtures. ScheduleBytesTest
 * builds expected bytes with the Bytes helper and StoredEvent records, passes them to ReadSchedule
 * and compares WriteSchedule's output. It checks byte-for-byte round trips, which file and class
 * version the writer picks, and how NotASchedule and Damaged results are reported.
 * ScheduleFileTest drives a ScheduleFile tied to a RecordingReporter inside a scratch folder that
 * is removed after each test. It checks that a save replaces the target only when every step
 * succeeds, that load failures and damage are reported once, and that changes made by another
 * program are noticed.
 */
#include "model/stream_bytes.h"
#include "safe_file.h"
#include "schedule_file.h"
#include "scratch_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <vector>

namespace tempra {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::StoredEvent;

// Collects every message that ScheduleFile hands to Error instead of showing it, so a test can
// count the reports and match their prefixes.
struct RecordingReporter : ErrorReporter {
    std::vector<std::string> messages;
    void Error(const std::string& message) override { messages.push_back(message); }
};

// Turns stored-form test events into the owned Event list that WriteSchedule and ScheduleFile
// take, in the same order; an empty input gives an empty list.
EventList EventsOf(const std::vector<StoredEvent>& stored) {
    EventList events;
    for (const StoredEvent& s : stored)
        events.push_back(std::make_unique<Event>(testing::ToEvent(s)));
    return events;
}

class ScheduleBytesTest : public ::testing::Test {
  protected:
    // Kept as a member so that whatever testing::GmtNoon sets up lasts through each test; the
    // expected time strings below are checked under it.
    testing::GmtNoon noon_;
};

TEST_F(ScheduleBytesTest, EmptyScheduleIsThirteenBytes) {
    // The bytes of a file with no events are spelled out in full, so any change to the header the
    // writer emits for an empty list fails here.
    const std::string expected("\x3A\x01\x01\x00\x00\x67\x00\x00\x00\x00\x00\x00\x00", 13);
    EXPECT_EQ(WriteSchedule(EventList()), expected);
}

TEST_F(ScheduleBytesTest, LoadThenSaveReproducesTheFileByteForByte) {
    const StoredEvent busy = testing::BusyEvent("Backup");
    // A default event, a described one and a busy event with an empty description, so empty and
    // non-empty strings both make the round trip.
    const std::string file = Bytes().Schedule(103, 3).s + StoredEvent().Record().s +
                             busy.Record().s + testing::BusyEvent("").Record().s;
    EventList events;
    const ScheduleReadResult result = ReadSchedule(file, events);
    ASSERT_EQ(result.status, ScheduleReadResult::Intact) << result.Describe();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1]->description, "Backup");
    // Writing the loaded events must give back exactly the bytes read, with version 103 and count
    // 3 unchanged.
    EXPECT_EQ(WriteSchedule(events), file);
}

// Only an event with a time past the 32-bit edge becomes a wide record; the
// file version is then 104, which the readers of old refuse as "not a
// schedule" (they take 102 and 103 only) instead of misreading the record.
// Without such an event the file is the 103 file of old again.
TEST_F(ScheduleBytesTest, AFarEventIsAWideRecordInAFileOfVersion104) {
    StoredEvent christmas = testing::BusyEvent("Christmas 2040");
    christmas.nextScheduled = testing::kChristmas2040;
    const StoredEvent near = testing::BusyEvent("Backup");
    // Record(4) gives the wide form for the far event only; the two near events stay narrow, so
    // one version 104 file mixes both record forms.
    const std::string file = Bytes().Schedule(104, 3).s + StoredEvent().Record().s +
                             christmas.Record(4).s + near.Record().s;

    EventList events = EventsOf({StoredEvent(), christmas, near});
    EXPECT_EQ(WriteSchedule(events), file);

    EventList read;
    const ScheduleReadResult result = ReadSchedule(file, read);
    ASSERT_EQ(result.status, ScheduleReadResult::Intact) << result.Describe();
    EXPECT_EQ(result.fileVersion, 104u);
    ASSERT_EQ(read.size(), 3u);
    // Compared as int64_t because the far time does not fit a 32-bit count of seconds.
    EXPECT_EQ(read[1]->nextScheduled.Seconds(), int64_t(testing::kChristmas2040));
    EXPECT_EQ(read[1]->nextScheduled.AsString(true), "12/25/40 8:00:00 am");
    EXPECT_EQ(WriteSchedule(read), file);

    // Moving the only far time back to a near one returns the whole file to version 103 with
    // narrow records, so the writer chooses the version from the events' times at each write, not
    // from the file it read.
    read[1]->nextScheduled = Time::FromSeconds(testing::kNoon20261212);
    christmas.nextScheduled = testing::kNoon20261212;
    EXPECT_EQ(WriteSchedule(read), Bytes().Schedule(103, 3).s + StoredEvent().Record().s +
                                       christmas.Record().s + near.Record().s);
}

// An event that uses a job option (skip while running, a time limit, wake)
// is a record of class version 5 in a file of version 105, which every
// earlier reader refuses whole; taking the options off gives the file of old.
TEST_F(ScheduleBytesTest, JobOptionsMakeARecordOfClassVersion5InAFileOfVersion105) {
    const struct {
        uint32_t ifRunning, timeLimitMinutes, wake;
    } cases[] = {{1, 0, 0}, {0, 90, 0}, {0, 0, 1}, {1, 4294967295u, 1}};
    const StoredEvent near = testing::BusyEvent("Backup");
    for (const auto& c : cases) {
        StoredEvent job = testing::BusyEvent("Job");
        job.ifRunning = c.ifRunning;
        job.timeLimitMinutes = c.timeLimitMinutes;
        job.wake = c.wake;
        const std::string file = Bytes().Schedule(105, 2).s + job.Record(5).s + near.Record().s;
        EXPECT_EQ(WriteSchedule(EventsOf({job, near})), file);

        EventList read;
        const ScheduleReadResult result = ReadSchedule(file, read);
        ASSERT_EQ(result.status, ScheduleReadResult::Intact) << result.Describe();
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(read[0]->ifRunning, c.ifRunning);
        EXPECT_EQ(read[0]->timeLimitMinutes, c.timeLimitMinutes);
        EXPECT_EQ(read[0]->wake, c.wake);
        // Besides the three options, the whole event read back must equal the one the record was
        // built from.
        EXPECT_EQ(*read[0], testing::ToEvent(job));
        EXPECT_EQ(WriteSchedule(read), file);

        // With all three options at zero the writer drops back to version 103 and a plain record,
        // since any one option was enough to raise it.
        read[0]->ifRunning = read[0]->timeLimitMinutes = read[0]->wake = 0;
        EXPECT_EQ(WriteSchedule(read), Bytes().Schedule(103, 2).s +
                                           testing::BusyEvent("Job").Record().s + near.Record().s);
    }
    // A far time and a job option: still class version 5 (its times are wide).
    StoredEvent far = testing::BusyEvent("Far");
    far.nextScheduled = testing::kChristmas2040;
    far.wake = 1;
    // The single Record(5) carries both the option and the far time; no separate wide record of
    // class version 4 is written.
    EXPECT_EQ(WriteSchedule(EventsOf({far})), Bytes().Schedule(105, 1).s + far.Record(5).s);
    // A record of version 5 cut short is damaged, not misread.
    const std::string whole = Bytes().Schedule(105, 1).s + far.Record(5).s;
    EventList cut;
    // Dropping the last 5 bytes leaves the header and part of the record, which must read as
    // Damaged and not as an event with short fields.
    EXPECT_EQ(ReadSchedule(whole.substr(0, whole.size() - 5), cut).status,
              ScheduleReadResult::Damaged);
}

// Hand-made files may mix the versions: a wide record in a file of version
// 103, narrow records in one of 104.
TEST_F(ScheduleBytesTest, EitherFileVersionTakesEitherRecord) {
    StoredEvent far;
    // Only scheduleUntil is far here, showing that a time field other than nextScheduled also
    // needs the wide record.
    far.scheduleUntil = testing::kChristmas2040;
    for (uint32_t version : {102u, 103u, 104u}) {
        const std::string file =
            Bytes().Schedule(version, 2).s + far.Record(4).s + StoredEvent().Record(3).s;
        EventList events;
        const ScheduleReadResult result = ReadSchedule(file, events);
        ASSERT_EQ(result.status, ScheduleReadResult::Intact) << version << result.Describe();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0]->scheduleUntil.Seconds(), int64_t(testing::kChristmas2040));
        // Whatever version was read, the writer emits version 104, because the far time alone
        // decides it.
        EXPECT_EQ(WriteSchedule(events),
                  Bytes().Schedule(104, 2).s + far.Record(4).s + StoredEvent().Record(3).s);
    }
}

// Version 102 files, class versions 1 and 2 and stored no-string lengths are
// read with the defaults filled in and written back in the current format.
TEST_F(ScheduleBytesTest, OldFormatsAreWrittenBackAsCurrent) {
    const StoredEvent busy = testing::BusyEvent("Old");
    // A record whose six string fields each hold the length 0xFFFFFFFF instead of any text.
    std::string noStrings = Bytes().Byte('[').Str("Event").Word(3).s;
    for (int i = 0; i < 6; ++i)
        noStrings += Bytes().Word(0xFFFFFFFF).s;
    // The offset skips the '[' byte, the class name's 4-byte length and 5 characters, the 4-byte
    // class version, and the six strings of a default record (six 4-byte lengths plus 10 bytes of
    // text), so the default record's remaining fields are reused.
    noStrings += StoredEvent().Record().s.substr(1 + 4 + 5 + 4 + 6 * 4 + 10);
    const std::string file =
        Bytes().Schedule(102, 3).s + busy.Record(1).s + busy.Record(2).s + noStrings;

    EventList events;
    const ScheduleReadResult result = ReadSchedule(file, events);
    ASSERT_EQ(result.status, ScheduleReadResult::Intact) << result.Describe();
    EXPECT_EQ(result.fileVersion, 102u);

    // The class-version 1 record is read with these defaults in place of fields it does not hold,
    // so the expected event carries them.
    StoredEvent v1 = busy;
    v1.scheduleIndefinitely = 1;
    v1.intervalCount = 1;
    v1.intervalUnits = 0;
    v1.scheduleUntil = testing::kUntil1999;
    v1.rescheduleFrom = 0;
    // The class-version 2 record differs from the current one only in rescheduleFrom, which reads
    // as 0.
    StoredEvent v2 = busy;
    v2.rescheduleFrom = 0;
    StoredEvent empty;
    // A no-string length reads back as an empty string; for a default event this changes only the
    // log file name.
    empty.logFileName = "";
    const std::string expected =
        Bytes().Schedule(103, 3).s + v1.Record().s + v2.Record().s + empty.Record().s;
    EXPECT_EQ(WriteSchedule(events), expected);
}

TEST_F(ScheduleBytesTest, MoreThanAHundredEventsLoad) {
    // 250 events, well past a hundred; checking the last one shows none was dropped or shifted.
    std::string file = Bytes().Schedule(103, 250).s;
    for (int i = 0; i < 250; ++i)
        file += testing::BusyEvent("Event " + std::to_string(i)).Record().s;
    EventList events;
    EXPECT_EQ(ReadSchedule(file, events).status, ScheduleReadResult::Intact);
    ASSERT_EQ(events.size(), 250u);
    EXPECT_EQ(events[249]->description, "Event 249");
}

TEST_F(ScheduleBytesTest, FilesThatAreNoScheduleLoadNothing) {
    struct Case {
        const char* name;
        std::string data;
    };
    // Each case fails before any record is read: no header, a cut header, a version outside what
    // is taken, or plain text.
    const Case cases[] = {
        {"empty", ""},
        {"no header", Bytes().Word(103).Word(0).s},
        {"cut in the header", Bytes().Byte(':').Byte(1).s},
        {"no file version", Bytes().Byte(':').Word(257).s},
        {"version 101", Bytes().Schedule(101, 0).s},
        {"version 106", Bytes().Schedule(106, 1).s + StoredEvent().Record().s},
        {"a text file", "[Settings]\r\nDelay=5\r\n"},
    };
    for (const Case& c : cases) {
        EventList events;
        // A placeholder event shows that a refused file empties the list passed in rather than
        // leaving its old contents.
        events.push_back(std::make_unique<Event>());
        const ScheduleReadResult result = ReadSchedule(c.data, events);
        EXPECT_EQ(result.status, ScheduleReadResult::NotASchedule) << c.name;
        EXPECT_FALSE(result.reason.empty()) << c.name;
        EXPECT_TRUE(events.empty()) << c.name;
    }
}

// A damaged file keeps the events before the damage and names the record.
TEST_F(ScheduleBytesTest, DamagedFilesKeepTheIntactEventsBeforeTheDamage) {
    const std::string one = testing::BusyEvent("One").Record().s;
    const std::string two = testing::BusyEvent("Two").Record().s;
    std::string twoWithoutClose = two;
    // The last byte becomes '}', so the record keeps its length but loses its closing ']'.
    twoWithoutClose.back() = '}';
    struct Case {
        const char* name;
        std::string data;
        std::size_t kept;
        std::size_t failedRecord;
        const char* reason;
    };
    // kept is the number of events read before the damage; failedRecord is the 1-based record at
    // fault, with 0 when the file ends before the event count.
    const Case cases[] = {
        {"truncated in record 2", Bytes().Schedule(103, 2).s + one + two.substr(0, two.size() - 10),
         1, 2, "ends inside the record"},
        {"count larger than the records", Bytes().Schedule(103, 3).s + one + two, 2, 3,
         "ends before the record"},
        {"absurd count", Bytes().Schedule(103, 0xFFFFFFFF).s + one, 1, 2, "ends before the record"},
        {"missing [", Bytes().Schedule(103, 2).s + one + "?" + two.substr(1), 1, 2, "missing '['"},
        {"missing ]", Bytes().Schedule(103, 2).s + one + twoWithoutClose, 1, 2, "missing ']'"},
        {"unregistered class",
         Bytes().Schedule(103, 2).s + Bytes().Byte('[').Str("Alarm").Word(3).Byte(']').s + one, 0,
         1, "\"Alarm\" is not registered"},
        {"huge string length",
         Bytes().Schedule(103, 2).s + one +
             Bytes().Byte('[').Str("Event").Word(3).Word(0xFFFFFF00).Raw("abc").s,
         1, 2, "runs past the end"},
        {"data after the last record", Bytes().Schedule(103, 1).s + one + two, 1, 2,
         "follows the last record"},
        {"no event count", Bytes().Byte(':').Word(257).Word(103).Byte(0).s, 0, 0,
         "before the event count"},
    };
    for (const Case& c : cases) {
        EventList events;
        const ScheduleReadResult result = ReadSchedule(c.data, events);
        EXPECT_EQ(result.status, ScheduleReadResult::Damaged) << c.name;
        EXPECT_EQ(events.size(), c.kept) << c.name;
        EXPECT_EQ(result.failedRecord, c.failedRecord) << c.name;
        // Describe() is matched by substring, so the wording around each reason can change without
        // failing these cases.
        EXPECT_NE(result.Describe().find(c.reason), std::string::npos)
            << c.name << ": " << result.Describe();
        // Any kept event must be the first record, read intact.
        if (c.kept > 0) {
            EXPECT_EQ(events[0]->description, "One") << c.name;
        }
    }
}

TEST_F(ScheduleBytesTest, DescriptionNamesRecordCountAndOffset) {
    const std::string one = StoredEvent().Record().s;
    EventList events;
    const ScheduleReadResult result =
        ReadSchedule(Bytes().Schedule(103, 5).s + one + one + "x", events);
    // 295 is the offset of the stray 'x': the 13-byte header (as in the empty schedule) plus two
    // default records of 141 bytes each; the record count in the text is 1-based.
    EXPECT_EQ(result.Describe(),
              "record 3 of 5 (byte 295): missing '[' at the start of the record");
}

// --- The schedule file on disk ----------------------------------------------

class ScheduleFileTest : public ::testing::Test {
  protected:
    // Each test gets its own scratch folder, created up front so saves and blocking folders can be
    // made inside it.
    ScheduleFileTest() {
        std::random_device random;
        dir_ = ScratchPath("tempra-test");
        fs::create_directories(dir_);
    }
    // The error_code overload of remove_all does not throw, so leftovers such as folders made to
    // block a save cannot make the destructor fail.
    ~ScheduleFileTest() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    std::string PathOf(const char* name) const { return (dir_ / name).string(); }

    // Writes raw bytes without going through ScheduleFile, standing in for another program or an
    // old file.
    static void Put(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The error text is dropped; a failed read simply gives contents that do not match the
    // expected bytes.
    static std::string Contents(const std::string& path) {
        std::string bytes, error;
        ReadWholeFile(path, bytes, error);
        return bytes;
    }

    testing::GmtNoon noon_;
    fs::path dir_;
    RecordingReporter reporter_;
    // Declared after reporter_ so the reporter is built before the ScheduleFile that is given it,
    // as members are initialized in declaration order.
    ScheduleFile file_{reporter_};
};

TEST_F(ScheduleFileTest, SaveWritesTheFileAndAdoptsItsName) {
    const std::string path = PathOf("work.skd");
    Put(path, "old contents");
    const EventList events = EventsOf({testing::BusyEvent("A"), StoredEvent()});
    // Marked modified first so the test can see a successful save clear the flag.
    file_.SetModified();

    ASSERT_TRUE(file_.SaveEventFile(events, path));
    EXPECT_TRUE(reporter_.messages.empty());
    EXPECT_EQ(Contents(path), WriteSchedule(events));
    EXPECT_EQ(file_.FileName(), path);
    EXPECT_FALSE(file_.IsModified());
    // The save goes through a temporary file beside the target, which must be gone after a
    // success.
    EXPECT_FALSE(fs::exists(TemporaryFileFor(path)));
    // The save records the details of the file it wrote, so that file is not taken for another
    // program's change.
    EXPECT_FALSE(file_.FileHasBeenModified(true)) << "our own save is no change";
}

TEST_F(ScheduleFileTest, EmptyNameSavesNothing) {
    // An empty target name fails without any report.
    EXPECT_FALSE(file_.SaveEventFile(EventList(), ""));
    EXPECT_TRUE(reporter_.messages.empty());
}

// A save that fails keeps the old file, reports why and stays modified.
TEST_F(ScheduleFileTest, FailedSaveLeavesTheOldFileUntouched) {
    const std::string path = PathOf("keep.skd");
    const std::string old = Bytes().Schedule(103, 1).s + StoredEvent().Record().s;
    Put(path, old);
    file_.SetFileName(path);
    const EventList events = EventsOf({testing::BusyEvent("New")});

    struct Case {
        const char* name;
        std::string target;
        std::function<void()> sabotage;
    };
    // Computed before the cases so the sabotage lambdas can capture them by reference.
    const std::string blockedTemp = TemporaryFileFor(path);
    const std::string dirTarget = PathOf("folder.skd");
    // The last case needs no sabotage: the target's folder does not exist, so nothing can be
    // written there.
    const Case cases[] = {
        // The temporary file cannot be created: its name is taken by a folder.
        {"temporary file", path, [&] { fs::create_directory(blockedTemp); }},
        // The new file cannot replace the target: the target is a folder.
        {"replace", dirTarget, [&] { fs::create_directory(dirTarget); }},
        {"missing folder", PathOf("no-such-folder/x.skd"), [] {}},
    };
    for (const Case& c : cases) {
        reporter_.messages.clear();
        c.sabotage();
        // Cleared before each attempt, so IsModified() being true afterwards shows that the failed
        // save set it.
        file_.SetModified(false);
        EXPECT_FALSE(file_.SaveEventFile(events, c.target)) << c.name;
        ASSERT_EQ(reporter_.messages.size(), 1u) << c.name;
        EXPECT_EQ(reporter_.messages[0].rfind("Error saving file.\n\n", 0), 0u)
            << c.name << ": " << reporter_.messages[0];
        // The fixed prefix is 20 characters, so a length above 22 means a reason follows it.
        EXPECT_GT(reporter_.messages[0].size(), 22u) << "the reason is given";
        EXPECT_TRUE(file_.IsModified()) << c.name;
        // A failed save to another name keeps the file name that was set before.
        EXPECT_EQ(file_.FileName(), path) << c.name;
        EXPECT_EQ(Contents(path), old) << c.name;
    }
    // The folder that blocked the replace is left as it was, with no temporary file beside it.
    EXPECT_TRUE(fs::is_directory(dirTarget));
    EXPECT_FALSE(fs::exists(TemporaryFileFor(dirTarget)));
}

// A full disk shows only when the written data is flushed.
TEST_F(ScheduleFileTest, FullDiskLeavesTheOldFileUntouched) {
    // On Linux, writes to /dev/full fail with no space left, so a symlink at the temporary file's
    // name makes the save run into a full disk.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no full device to write to";
    const std::string path = PathOf("full.skd");
    const std::string old = WriteSchedule(EventList());
    Put(path, old);
    fs::create_symlink("/dev/full", TemporaryFileFor(path));

    EXPECT_FALSE(file_.SaveEventFile(EventsOf({testing::BusyEvent("New")}), path));
    ASSERT_EQ(reporter_.messages.size(), 1u);
    EXPECT_EQ(reporter_.messages[0].rfind("Error saving file.\n\nCannot write", 0), 0u)
        << reporter_.messages[0];
    EXPECT_EQ(Contents(path), old);
    // symlink_status checks the link itself rather than the device it points to, which exists
    // regardless; the failed save must remove the link.
    EXPECT_FALSE(fs::exists(fs::symlink_status(TemporaryFileFor(path))));
}

#ifndef _WIN32
// The rename that replaces the file lives in its folder: the folder is synced
// after the rename, and a rename that failed syncs nothing.
struct FolderSync {
    std::string folder;
    bool synced;
    // The target's contents as read at the moment of the sync, proving the rename had already
    // happened.
    std::string targetContents;
};
// Globals, because the observer lambda captures nothing and reaches them directly; the test clears
// them at its start.
std::vector<FolderSync> folderSyncs;
std::string folderSyncTarget;

TEST_F(ScheduleFileTest, SaveSyncsTheFolderAfterTheRename) {
    folderSyncs.clear();
    // The observer reads the target at every sync, so each entry shows what the file held at that
    // moment.
    SetFolderSyncObserver([](const std::string& folder, bool synced) {
        std::string bytes, error;
        ReadWholeFile(folderSyncTarget, bytes, error);
        folderSyncs.push_back({folder, synced, bytes});
    });
    folderSyncTarget = PathOf("synced.skd");
    Put(folderSyncTarget, "old");
    const EventList events = EventsOf({testing::BusyEvent("A")});
    EXPECT_TRUE(file_.SaveEventFile(events, folderSyncTarget));
    // A folder at the target name makes the second save fail at the rename, which must sync
    // nothing, so exactly one sync is recorded.
    fs::create_directory(PathOf("taken.skd"));
    EXPECT_FALSE(file_.SaveEventFile(events, PathOf("taken.skd")));
    // Unset before the assertions so a failing check cannot leave the observer installed for later
    // tests.
    SetFolderSyncObserver(nullptr);

    ASSERT_EQ(folderSyncs.size(), 1u);
    EXPECT_EQ(folderSyncs[0].folder, dir_.string());
    EXPECT_TRUE(folderSyncs[0].synced);
    EXPECT_EQ(folderSyncs[0].targetContents, WriteSchedule(events)) << "synced after the rename";
}

TEST(FolderSync, FolderOfAPathAndSyncingIt) {
    // FolderOf gives "." for a bare name and "/" for a file at the root, never an empty folder.
    EXPECT_EQ(FolderOf("/a/b/x.skd"), "/a/b");
    EXPECT_EQ(FolderOf("x.skd"), ".");
    EXPECT_EQ(FolderOf("/x.skd"), "/");
    EXPECT_EQ(FolderOf("b/x.skd"), "b");
    EXPECT_TRUE(SyncFolder("."));
    EXPECT_TRUE(SyncFolder("/"));
    // Syncing a folder that does not exist reports failure.
    EXPECT_FALSE(SyncFolder("/no/such/folder"));
}
#endif

TEST_F(ScheduleFileTest, LoadReadsTheFileAndRecordsItsStatus) {
    const std::string path = PathOf("load.skd");
    // A version 102 file holding a class-version 2 record followed by a current one.
    Put(path, Bytes().Schedule(102, 2).s + testing::BusyEvent("A").Record(2).s +
                  testing::BusyEvent("B").Record().s);
    file_.SetFileName(path);
    // Marked modified and given a placeholder event, so the test can see the load replace the list
    // and clear the flag.
    file_.SetModified();
    EventList events = EventsOf({StoredEvent()});

    ASSERT_TRUE(file_.LoadEventFile(events));
    EXPECT_TRUE(reporter_.messages.empty());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->description, "A");
    // The current record keeps the rescheduleFrom stored in it, while the class-version 2 record
    // before it reads 0.
    EXPECT_EQ(events[1]->rescheduleFrom, 1u);
    EXPECT_FALSE(file_.IsModified());
    EXPECT_FALSE(file_.IsDamaged());
    EXPECT_FALSE(file_.FileHasBeenModified(true));
}

TEST_F(ScheduleFileTest, UnreadableOrForeignFilesFailWithErrorLoadingFile) {
    const std::string notSchedule = PathOf("notes.txt");
    Put(notSchedule, "hello");
    const std::string folder = PathOf("folder.skd");
    fs::create_directory(folder);
    // A missing file, a file that is not a schedule and a folder must all fail the same way.
    for (const std::string& path : {PathOf("missing.skd"), notSchedule, folder}) {
        reporter_.messages.clear();
        file_.SetFileName(path);
        EventList events = EventsOf({StoredEvent()});
        EXPECT_FALSE(file_.LoadEventFile(events)) << path;
        // Even on failure the list is emptied rather than keeping the placeholder.
        EXPECT_TRUE(events.empty()) << path;
        ASSERT_EQ(reporter_.messages.size(), 1u) << path;
        EXPECT_EQ(reporter_.messages[0].rfind("Error loading file.", 0), 0u)
            << reporter_.messages[0];
    }
}

// The damage is reported once; the scheduler's save after a launch must not
// overwrite the damaged file, while the user's own Save may.
TEST_F(ScheduleFileTest, DamagedFileIsNeverOverwrittenAutomatically) {
    const std::string path = PathOf("damaged.skd");
    // A count of 3, one good record, then a record of an unregistered class, so record 2 is the
    // failure.
    const std::string damaged = Bytes().Schedule(103, 3).s + testing::BusyEvent("One").Record().s +
                                Bytes().Byte('[').Str("Alarm").Word(1).Byte(']').s;
    Put(path, damaged);
    file_.SetFileName(path);
    EventList events;

    // A damaged file still loads and returns true, with the events that came before the damage.
    ASSERT_TRUE(file_.LoadEventFile(events));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(file_.IsDamaged());
    ASSERT_EQ(reporter_.messages.size(), 1u);
    const std::string& message = reporter_.messages[0];
    // Unlike the message for unreadable files, this prefix has no period after "file".
    EXPECT_EQ(message.rfind("Error loading file\n\n", 0), 0u) << message;
    EXPECT_NE(message.find("Record 2 of 3"), std::string::npos) << message;
    EXPECT_NE(message.find("\"Alarm\" is not registered"), std::string::npos) << message;

    events[0]->description = "Rescheduled";
    // SaveAfterLaunch declines while the file is damaged: the bytes on disk stay, and the change
    // remains marked unsaved.
    EXPECT_FALSE(file_.SaveAfterLaunch(events));
    EXPECT_EQ(Contents(path), damaged);
    EXPECT_TRUE(file_.IsModified());
    EXPECT_EQ(reporter_.messages.size(), 1u) << "the damage is not reported again";

    // An explicit save overwrites the file and clears the damage, after which SaveAfterLaunch
    // writes again.
    ASSERT_TRUE(file_.SaveEventFile(events, path));
    EXPECT_EQ(Contents(path), WriteSchedule(events));
    EXPECT_FALSE(file_.IsDamaged());
    events[0]->description = "Again";
    EXPECT_TRUE(file_.SaveAfterLaunch(events));
    EXPECT_EQ(Contents(path), WriteSchedule(events));
}

TEST_F(ScheduleFileTest, ChangesByAnotherProgramAreNoticed) {
    const std::string path = PathOf("watched.skd");
    // With no file name there is nothing to have changed.
    EXPECT_FALSE(file_.FileHasBeenModified(true)) << "no file name";
    ASSERT_TRUE(file_.SaveEventFile(EventsOf({StoredEvent()}), path));

    // Another program writes a different schedule (of another size, so the
    // change shows even within the same second).
    Put(path, WriteSchedule(EventsOf({StoredEvent(), StoredEvent()})));
    EXPECT_FALSE(file_.FileHasBeenModified(false)) << "automatic reload is off";
    EXPECT_TRUE(file_.FileHasBeenModified(true));
    // StoreFileInformation accepts the current file as known, so the same change is not reported
    // twice.
    file_.StoreFileInformation();
    EXPECT_FALSE(file_.FileHasBeenModified(true));

    // A file that is gone cannot be reloaded: nothing in memory is dropped.
    fs::remove(path);
    EXPECT_FALSE(file_.FileHasBeenModified(true));
    // When it comes back changed, it is reloaded.
    Put(path, WriteSchedule(EventList()));
    EXPECT_TRUE(file_.FileHasBeenModified(true));
}

TEST_F(ScheduleFileTest, ASameSizeChangeSavedInTheSameSecondIsNoticed) {
    // What a script does when it switches an event off right after tempra
    // looked at the file: same size, same second.
    const std::string path = PathOf("switched.skd");
    StoredEvent on;
    on.enabled = 1;
    ASSERT_TRUE(file_.SaveEventFile(EventsOf({on}), path));
    std::string error;
    // WriteFileSafely is called directly, not through file_, so file_ has no record of this write;
    // a default event stores the same size as the enabled one.
    ASSERT_TRUE(WriteFileSafely(path, WriteSchedule(EventsOf({StoredEvent()})), error)) << error;
    // Noticed even with the same size in the same second, so the check cannot rest on size and
    // modification second alone.
    EXPECT_TRUE(file_.FileHasBeenModified(true));
}

} // namespace
} // namespace tempra
