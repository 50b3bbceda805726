// Saving the schedule's own file under its lock: what another program wrote
// since tempra last read or wrote the file is kept, a lock that stays taken
// loses nothing, and a failed write after a merge does not merge twice.
#include "file_lock.h"
#include "model/stream_bytes.h"
#include "safe_file.h"
#include "schedule_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

namespace tempra {
namespace {

namespace fs = std::filesystem;

struct RecordingReporter : ErrorReporter {
    std::vector<std::string> messages;
    void Error(const std::string& message) override { messages.push_back(message); }
};

std::unique_ptr<Event> Make(const std::string& description) {
    auto e = std::make_unique<Event>();
    e->description = description;
    e->enabled = 1;
    return e;
}

EventList List(std::initializer_list<const char*> descriptions) {
    EventList events;
    for (const char* d : descriptions)
        events.push_back(Make(d));
    return events;
}

Event* Find(const EventList& events, const std::string& description) {
    for (const auto& e : events)
        if (e->description == description)
            return e.get();
    return nullptr;
}

class ScheduleSaveTest : public ::testing::Test {
  protected:
    ScheduleSaveTest() {
        std::random_device random;
        dir_ = fs::temp_directory_path() / ("tempra-save-" + std::to_string(random()));
        fs::create_directories(dir_);
        path_ = (dir_ / "shared.skd").string();
        file_.SetLockWait(std::chrono::milliseconds(100));
    }
    ~ScheduleSaveTest() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // The schedule as tempra holds it after opening the file.
    void Open(const EventList& onDisk) {
        Write(onDisk);
        file_.SetFileName(path_);
        ASSERT_TRUE(file_.LoadEventFile(events_));
    }
    // Another program's save.
    void Write(const EventList& events) {
        std::string error;
        ASSERT_TRUE(WriteFileSafely(path_, WriteSchedule(events), error)) << error;
    }
    EventList OnDisk() {
        EventList read;
        EXPECT_TRUE(ReadScheduleFile(path_, read).Complete());
        return read;
    }
    std::vector<std::string> Descriptions(const EventList& events) {
        std::vector<std::string> names;
        for (const auto& e : events)
            names.push_back(e->description + (e->enabled ? "" : " off"));
        return names;
    }

    testing::GmtNoon noon_;
    fs::path dir_;
    std::string path_;
    RecordingReporter reporter_;
    ScheduleFile file_{reporter_};
    EventList events_;
};

// skd saves between tempra's read and tempra's save after a launch.
TEST_F(ScheduleSaveTest, WhatAnotherProgramWroteSinceTheReadIsKept) {
    Open(List({"Backup", "Remind"}));
    EventList theirs = List({"Backup", "Remind", "Added by skd"});
    theirs[1]->enabled = 0;
    Write(theirs);

    Event* backup = Find(events_, "Backup");
    const Time ran = backup->nextScheduled;
    backup->lastExecuted = ran;
    backup->nextScheduled += 86400;
    ASSERT_TRUE(file_.SaveAfterLaunch(events_));
    EXPECT_TRUE(reporter_.messages.empty());

    const EventList disk = OnDisk();
    EXPECT_EQ(Descriptions(disk),
              (std::vector<std::string>{"Backup", "Remind off", "Added by skd"}));
    EXPECT_EQ(disk[0]->lastExecuted, ran);
    EXPECT_EQ(disk[0]->nextScheduled, ran + 86400);
    EXPECT_EQ(WriteSchedule(events_), WriteSchedule(disk)) << "the list is what was saved";
    EXPECT_EQ(Find(events_, "Backup"), backup) << "the events stay the same objects";
    EXPECT_EQ(file_.LastMerge().changedByOther, 1u);
    EXPECT_EQ(file_.LastMerge().addedByOther, 1u);
    EXPECT_FALSE(file_.FileHasBeenModified(true)) << "no reload of what was just merged";
    EXPECT_FALSE(file_.IsModified());

    // Nothing written meanwhile: the list is written as it is.
    Find(events_, "Remind")->enabled = 1;
    ASSERT_TRUE(file_.SaveSchedule(events_));
    EXPECT_EQ(file_.LastMerge().changedByOther + file_.LastMerge().addedByOther, 0u);
    EXPECT_EQ(Descriptions(OnDisk()),
              (std::vector<std::string>{"Backup", "Remind", "Added by skd"}));
}

// A lock another writer keeps loses nothing: the save says why, the file
// stays, the list keeps its changes and the save is due again.
TEST_F(ScheduleSaveTest, ALockThatStaysTakenLosesNothing) {
    Open(List({"Backup"}));
    const std::string before = WriteSchedule(OnDisk());
    events_.push_back(Make("New"));
    FileLock other;
    std::string error;
    ASSERT_EQ(other.Acquire(path_, std::chrono::milliseconds(0), error), FileLock::Locked);

    EXPECT_FALSE(file_.SaveAfterLaunch(events_));
    ASSERT_EQ(reporter_.messages.size(), 1u);
    EXPECT_EQ(reporter_.messages[0].rfind("Error saving file.\n\nAnother program is writing", 0),
              0u)
        << reporter_.messages[0];
    EXPECT_NE(reporter_.messages[0].find(LockFileFor(path_)), std::string::npos);
    EXPECT_EQ(WriteSchedule(OnDisk()), before);
    EXPECT_TRUE(file_.IsModified());
    EXPECT_TRUE(file_.SavePending());
    EXPECT_EQ(Descriptions(events_), (std::vector<std::string>{"Backup", "New"}));

    other.Release();
    ASSERT_TRUE(file_.SaveAfterLaunch(events_));
    EXPECT_FALSE(file_.SavePending());
    EXPECT_EQ(Descriptions(OnDisk()), (std::vector<std::string>{"Backup", "New"}));
}

// A merge whose write fails stays in the list; the next save starts from the
// file as it was then, so the other program's events are not added twice.
TEST_F(ScheduleSaveTest, AMergedSaveThatFailsMergesOnlyOnce) {
    Open(List({"Backup"}));
    Write(List({"Backup", "Added by skd"}));
    Find(events_, "Backup")->enabled = 0;
    fs::create_directory(TemporaryFileFor(path_)); // the write cannot begin
    EXPECT_FALSE(file_.SaveAfterLaunch(events_));
    EXPECT_EQ(Descriptions(events_), (std::vector<std::string>{"Backup off", "Added by skd"}));
    EXPECT_TRUE(file_.SavePending());

    fs::remove(TemporaryFileFor(path_));
    ASSERT_TRUE(file_.SaveAfterLaunch(events_));
    EXPECT_EQ(Descriptions(OnDisk()), (std::vector<std::string>{"Backup off", "Added by skd"}));
}

// A save that keeps failing (a full disk, a folder in the way) is tried again
// at each check but reported once; a save inside the report (its message
// loop runs the checks) does nothing; a new failure is reported again.
TEST_F(ScheduleSaveTest, AFailingSaveIsRetriedQuietlyAndNeverFromInsideItsReport) {
    struct NestingReporter : RecordingReporter {
        ScheduleFile* file = nullptr;
        EventList* events = nullptr;
        std::vector<bool> nestedSaves;
        void Error(const std::string& message) override {
            RecordingReporter::Error(message);
            nestedSaves.push_back(file->RetryPendingSave(*events) ||
                                  file->SaveAfterLaunch(*events));
        }
    } reporter;
    ScheduleFile file(reporter);
    reporter.file = &file;
    EventList events = List({"Backup"});
    reporter.events = &events;
    file.SetLockWait(std::chrono::milliseconds(100));
    file.SetFileName(path_);
    ASSERT_TRUE(file.SaveEventFile(events, path_));

    events.push_back(Make("New"));
    fs::create_directory(TemporaryFileFor(path_));
    EXPECT_FALSE(file.SaveAfterLaunch(events));
    EXPECT_FALSE(file.RetryPendingSave(events));
    EXPECT_FALSE(file.RetryPendingSave(events));
    EXPECT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(reporter.nestedSaves, std::vector<bool>{false});
    EXPECT_TRUE(file.SavePending());

    fs::remove(TemporaryFileFor(path_));
    ASSERT_TRUE(file.RetryPendingSave(events));
    EXPECT_FALSE(file.SavePending());
    EXPECT_EQ(Descriptions(OnDisk()), (std::vector<std::string>{"Backup", "New"}));

    // The same failure after a success is news again.
    events.push_back(Make("Later"));
    fs::create_directory(TemporaryFileFor(path_));
    EXPECT_FALSE(file.SaveAfterLaunch(events));
    EXPECT_EQ(reporter.messages.size(), 2u);
    fs::remove(TemporaryFileFor(path_));
}

// A file another program left damaged is not written over by the scheduler;
// the user's Save writes the events shown.
TEST_F(ScheduleSaveTest, AFileLeftDamagedIsReplacedOnlyByTheUsersSave) {
    Open(List({"Backup"}));
    const std::string damaged = WriteSchedule(List({"Backup", "Cut"})).substr(0, 200);
    std::string error;
    ASSERT_TRUE(WriteFileSafely(path_, damaged, error));
    Find(events_, "Backup")->enabled = 0;

    EXPECT_FALSE(file_.SaveAfterLaunch(events_));
    ASSERT_EQ(reporter_.messages.size(), 1u);
    EXPECT_NE(reporter_.messages[0].find("damaged"), std::string::npos) << reporter_.messages[0];
    EXPECT_TRUE(file_.IsDamaged());
    EXPECT_FALSE(file_.SavePending()) << "the scheduler does not try again";
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path_, bytes, error));
    EXPECT_EQ(bytes, damaged);

    ASSERT_TRUE(file_.SaveSchedule(events_));
    EXPECT_EQ(Descriptions(OnDisk()), (std::vector<std::string>{"Backup off"}));
}

// A deleted event's object reused for a new one (as the allocator may do)
// is a new event, once the deletion was told.
TEST_F(ScheduleSaveTest, ADeletedEventIsNotTakenForTheNextOneAtItsAddress) {
    Open(List({"Old", "Kept"}));
    EventList theirs = List({"Old", "Kept"});
    theirs[0]->commandLine = "changed by skd";
    Write(theirs);

    std::unique_ptr<Event> reused = std::move(events_[0]);
    events_.erase(events_.begin());
    file_.Forget(reused.get());
    *reused = *Make("New");
    reused->commandLine = "mine";
    events_.push_back(std::move(reused));
    ASSERT_TRUE(file_.SaveSchedule(events_));
    const EventList disk = OnDisk();
    EXPECT_EQ(Descriptions(disk), (std::vector<std::string>{"Kept", "New"}));
    EXPECT_EQ(disk[1]->commandLine, "mine");
}

TEST_F(ScheduleSaveTest, AFileRemovedMeanwhileIsWrittenAgain) {
    Open(List({"Backup"}));
    fs::remove(path_);
    ASSERT_TRUE(file_.SaveAfterLaunch(events_));
    EXPECT_EQ(Descriptions(OnDisk()), (std::vector<std::string>{"Backup"}));
}

} // namespace
} // namespace tempra

namespace tempra {
namespace {

// The user's unsaved changes meet a file another program changed: the reload
// merges instead of replacing the list, and the user's Save writes both.
TEST_F(ScheduleSaveTest, AReloadKeepsTheUnsavedChanges) {
    struct Case {
        const char* name;
        std::function<void(EventList& events, ScheduleFile& file)> edit;
        std::vector<std::string> merged;
    };
    const Case cases[] = {
        {"an unsaved rename",
         [](EventList& events, ScheduleFile&) { Find(events, "Remind")->description = "Call"; },
         {"Backup", "Call", "Report", "Added by skd"}},
        {"an unsaved delete",
         [](EventList& events, ScheduleFile& file) {
             file.Forget(events[1].get());
             events.erase(events.begin() + 1);
         },
         {"Backup", "Report", "Added by skd"}},
        {"an unsaved switch-off",
         [](EventList& events, ScheduleFile&) { Find(events, "Report")->enabled = 0; },
         {"Backup", "Remind", "Report off", "Added by skd"}},
    };
    for (const Case& c : cases) {
        events_.clear();
        Open(List({"Backup", "Remind", "Report"}));
        c.edit(events_, file_);
        file_.SetModified();
        Write(List({"Backup", "Remind", "Report", "Added by skd"})); // skd add

        ASSERT_TRUE(file_.FileHasBeenModified(true)) << c.name;
        ASSERT_TRUE(file_.ReloadKeepingChanges(events_)) << c.name;
        EXPECT_EQ(Descriptions(events_), c.merged) << c.name;
        EXPECT_TRUE(file_.IsModified()) << c.name << ": still unsaved";
        EXPECT_FALSE(file_.FileHasBeenModified(true)) << c.name << ": read once";
        EXPECT_EQ(file_.LastMerge().addedByOther, 1u) << c.name;

        ASSERT_TRUE(file_.SaveSchedule(events_)) << c.name;
        EXPECT_EQ(file_.LastMerge().addedByOther, 0u) << c.name << ": merged once";
        EXPECT_EQ(Descriptions(OnDisk()), c.merged) << c.name;
        EXPECT_FALSE(file_.IsModified()) << c.name;
        EXPECT_TRUE(reporter_.messages.empty()) << c.name;
    }
}

// A file another program left unreadable is not merged: the list and its
// unsaved changes stay, and the file is not read again until it changes.
TEST_F(ScheduleSaveTest, AReloadOfADamagedFileKeepsTheList) {
    Open(List({"Backup", "Remind"}));
    Find(events_, "Remind")->description = "Call";
    file_.SetModified();
    std::string bytes = WriteSchedule(List({"Backup", "Remind", "Added"}));
    bytes.resize(bytes.size() - 5);
    std::string error;
    ASSERT_TRUE(WriteFileSafely(path_, bytes, error)) << error;

    EXPECT_FALSE(file_.ReloadKeepingChanges(events_));
    EXPECT_EQ(Descriptions(events_), (std::vector<std::string>{"Backup", "Call"}));
    EXPECT_TRUE(file_.IsModified());
    EXPECT_FALSE(file_.FileHasBeenModified(true));
    EXPECT_TRUE(reporter_.messages.empty());
}

} // namespace
} // namespace tempra
