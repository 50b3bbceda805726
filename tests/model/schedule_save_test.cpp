// Saving the schedule's own file under its lock: what another program wrote
// since tempra last read or wrote the file is kept, a lock that stays taken
// loses nothing, and a failed write after a merge does not merge twice.
#include "file_lock.h"
#include "model/stream_bytes.h"
#include "safe_file.h"
#include "schedule_file.h"
#include "scratch_path.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace tempra {
namespace {

namespace fs = std::filesystem;

struct RecordingReporter : ErrorReporter {
    std::vector<std::string> messages;
    std::vector<std::string> notices;
    void Error(const std::string& message) override { messages.push_back(message); }
    void Notice(const std::string& text) override { notices.push_back(text); }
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
        dir_ = ScratchPath("tempra-save");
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

// A lock another writer keeps loses nothing: the save says why without a
// box (it would hold the clock), the file stays, the list keeps its changes
// and the save is due again.
TEST_F(ScheduleSaveTest, ALockThatStaysTakenLosesNothing) {
    Open(List({"Backup"}));
    const std::string before = WriteSchedule(OnDisk());
    events_.push_back(Make("New"));
    FileLock other;
    std::string error;
    ASSERT_EQ(other.Acquire(path_, std::chrono::milliseconds(0), error), FileLock::Locked);

    EXPECT_FALSE(file_.SaveAfterLaunch(events_));
    EXPECT_TRUE(reporter_.messages.empty()) << reporter_.messages[0];
    ASSERT_EQ(reporter_.notices.size(), 1u);
    EXPECT_EQ(reporter_.notices[0].rfind("Schedule not saved, another program is writing", 0), 0u)
        << reporter_.notices[0];
    EXPECT_NE(reporter_.notices[0].find(LockFileFor(path_)), std::string::npos);
    EXPECT_EQ(WriteSchedule(OnDisk()), before);
    EXPECT_TRUE(file_.IsModified());
    EXPECT_TRUE(file_.SavePending());
    EXPECT_EQ(Descriptions(events_), (std::vector<std::string>{"Backup", "New"}));

    other.Release();
    ASSERT_TRUE(file_.SaveAfterLaunch(events_));
    EXPECT_FALSE(file_.SavePending());
    EXPECT_EQ(Descriptions(OnDisk()), (std::vector<std::string>{"Backup", "New"}));
    EXPECT_EQ(reporter_.notices.back(), "") << "the notice has passed";

    // The user's own Save says it in a box.
    ASSERT_EQ(other.Acquire(path_, std::chrono::milliseconds(0), error), FileLock::Locked);
    EXPECT_FALSE(file_.SaveSchedule(events_));
    ASSERT_EQ(reporter_.messages.size(), 1u);
    EXPECT_EQ(reporter_.messages[0].rfind("Error saving file.\n\nAnother program is writing", 0),
              0u)
        << reporter_.messages[0];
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

// A file another program left damaged (perhaps while it rewrites it) is
// never written over by the scheduler: the save after a launch says so
// without a box and is tried again at each check; once the file reads whole
// again the run records join what it holds. The user's Save writes the
// events shown over a file that stays damaged.
TEST_F(ScheduleSaveTest, AFileLeftDamagedIsReplacedOnlyByTheUsersSave) {
    const std::string whole = WriteSchedule(List({"Backup", "Cut"}));
    for (const std::string& damaged : {whole.substr(0, 200), std::string()}) {
        SCOPED_TRACE(damaged.empty() ? "empty" : "cut short");
        Open(List({"Backup"}));
        reporter_.notices.clear();
        std::string error;
        ASSERT_TRUE(WriteFileSafely(path_, damaged, error));
        Find(events_, "Backup")->enabled = 0;

        EXPECT_FALSE(file_.SaveAfterLaunch(events_));
        EXPECT_TRUE(reporter_.messages.empty());
        ASSERT_EQ(reporter_.notices.size(), 1u);
        EXPECT_NE(reporter_.notices[0].find("damaged"), std::string::npos) << reporter_.notices[0];
        EXPECT_TRUE(file_.SavePending()) << "tried again at the next check";
        EXPECT_FALSE(file_.RetryPendingSave(events_));
        EXPECT_EQ(reporter_.notices.size(), 1u) << "said once";
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(path_, bytes, error));
        EXPECT_EQ(bytes, damaged);

        // The other program is done: its file and the run records are merged.
        ASSERT_TRUE(WriteFileSafely(path_, whole, error));
        ASSERT_TRUE(file_.RetryPendingSave(events_));
        EXPECT_EQ(Descriptions(OnDisk()), (std::vector<std::string>{"Backup off", "Cut"}));
        EXPECT_EQ(reporter_.notices.back(), "");
    }

    std::string error;
    ASSERT_TRUE(WriteFileSafely(path_, whole.substr(0, 200), error));
    Find(events_, "Cut")->enabled = 0;
    ASSERT_TRUE(file_.SaveSchedule(events_));
    EXPECT_EQ(Descriptions(OnDisk()), (std::vector<std::string>{"Backup off", "Cut off"}));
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

// Another program empties, cuts short, locks or removes the file for a
// while (a copy over it, a sync tool, an editor saving in place): the reload
// keeps the list and its name, says why without a box, and reads the file
// again at each check until it reads whole.
TEST_F(ScheduleSaveTest, AReloadThatFailsKeepsTheListAndTriesAgain) {
    const std::string whole = WriteSchedule(List({"Backup", "Remind"}));
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> spoil;
        const char* said;
    };
    const Case cases[] = {
        {"empty", [](const std::string& p) { std::ofstream(p, std::ios::trunc); },
         "the file is empty"},
        {"damaged",
         [&](const std::string& p) {
             std::ofstream(p, std::ios::binary | std::ios::trunc) << whole.substr(0, 150);
         },
         "record 1 of 2"},
        {"unreadable", // what a program that holds the file open alone causes
         [](const std::string& p) {
             fs::remove(p);
             fs::create_directory(p);
         },
         "cannot "},
        {"gone", [](const std::string& p) { fs::remove(p); }, "cannot be found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(List({"Backup"}));
        reporter_.notices.clear();
        Event* kept = events_[0].get();
        c.spoil(path_);

        EXPECT_FALSE(file_.Reload(events_));
        ASSERT_EQ(events_.size(), 1u);
        EXPECT_EQ(events_[0].get(), kept) << "the list stays as it was";
        EXPECT_EQ(file_.FileName(), path_);
        EXPECT_TRUE(reporter_.messages.empty());
        ASSERT_EQ(reporter_.notices.size(), 1u);
        EXPECT_EQ(reporter_.notices[0].rfind("Schedule not reloaded, ", 0), 0u)
            << reporter_.notices[0];
        EXPECT_NE(reporter_.notices[0].find(c.said), std::string::npos) << reporter_.notices[0];
        if (std::string(c.name) != "gone") {
            EXPECT_TRUE(file_.FileHasBeenModified(true)) << "read again at the next check";
        }

        std::error_code ignored;
        fs::remove(path_, ignored);
        Write(List({"Backup", "Remind"}));
        ASSERT_TRUE(file_.FileHasBeenModified(true));
        ASSERT_TRUE(file_.Reload(events_));
        EXPECT_EQ(Descriptions(events_), (std::vector<std::string>{"Backup", "Remind"}));
        EXPECT_EQ(reporter_.notices.back(), "") << "the notice has passed";
        EXPECT_FALSE(file_.FileHasBeenModified(true));
    }
}

// A file that is gone is said as such at each check, and not once it is back.
TEST_F(ScheduleSaveTest, AScheduleThatIsGoneIsSaid) {
    Open(List({"Backup"}));
    fs::rename(path_, path_ + ".away");
    EXPECT_FALSE(file_.FileHasBeenModified(true)) << "nothing to reload from";
    file_.NoteIfGone();
    ASSERT_EQ(reporter_.notices.size(), 1u);
    EXPECT_EQ(reporter_.notices[0].rfind("Schedule not found, " + path_, 0), 0u)
        << reporter_.notices[0];
    fs::rename(path_ + ".away", path_);
    file_.NoteIfGone();
    EXPECT_EQ(reporter_.notices.back(), "");
}

// On Windows a file another program has open for reading cannot be replaced:
// the replace is tried again for a while, and gives up in the end.
TEST(ReplaceRetryTest, AReplaceKeptFromItsTargetIsTriedAgain) {
    static int refusals;
    const auto inUse = [](const std::string& from, const std::string& to, std::string& error) {
        if (refusals > 0) {
            --refusals;
            error = "Cannot replace " + to + ": in use";
            return ReplaceTry::InUse;
        }
        return ReplaceFileOnce(from, to, error);
    };
    std::random_device random;
    const fs::path dir = ScratchPath("tempra-replace");
    fs::create_directories(dir);
    const std::string path = (dir / "a.skd").string();
    std::string error;

    SetReplaceOnceForTests(inUse, 5000);
    refusals = 3;
    EXPECT_TRUE(WriteFileSafely(path, "new", error)) << error;
    EXPECT_EQ(refusals, 0);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes, error));
    EXPECT_EQ(bytes, "new");

    SetReplaceOnceForTests(inUse, 100);
    refusals = 1000000;
    EXPECT_FALSE(WriteFileSafely(path, "newer", error));
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(TemporaryFileFor(path)));
    ASSERT_TRUE(ReadWholeFile(path, bytes, error));
    EXPECT_EQ(bytes, "new");

    SetReplaceOnceForTests(nullptr);
    fs::remove_all(dir);
}

#ifdef _WIN32
// The real thing: another program reads the schedule (skd dump, a backup)
// with no sharing for deletion, and lets go a moment later. The save waits
// for it rather than fail; while it holds on, the save fails in the end and
// the file stays as it was.
TEST_F(ScheduleSaveTest, ASaveWaitsForAReaderThatHoldsTheFile) {
    Open(List({"Backup"}));
    const std::string before = WriteSchedule(OnDisk());
    HANDLE reader = ::CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    std::string error;
    SetReplaceOnceForTests(nullptr, 200);
    EXPECT_FALSE(WriteFileSafely(path_, "held", error)) << "the reader keeps it";
    SetReplaceOnceForTests(nullptr);
    EXPECT_FALSE(fs::exists(TemporaryFileFor(path_)));

    std::thread letGo([reader] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ::CloseHandle(reader);
    });
    events_.push_back(Make("New"));
    const bool saved = file_.SaveAfterLaunch(events_);
    letGo.join();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(reporter_.messages.empty());
    EXPECT_EQ(Descriptions(OnDisk()), (std::vector<std::string>{"Backup", "New"}));
}
#endif

#ifndef _WIN32
// A schedule in a folder that cannot be written: the scheduler's save says
// so without a box (not that a lock file is missing), keeps the run records
// in memory and tries again at each check without saying it again.
TEST_F(ScheduleSaveTest, AScheduleInAReadOnlyFolderRunsOnWithItsRecordsInMemory) {
    const fs::path folder = dir_ / "read-only";
    fs::create_directory(folder);
    path_ = (folder / "daily.skd").string();
    Open(List({"Backup"}));
    const std::string before = WriteSchedule(OnDisk());
    fs::permissions(folder,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const auto runs = [&] {
        // Root writes anywhere: the save runs as nobody then.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            std::_Exit(2);
        Find(events_, "Backup")->enabled = 0;
        bool ok = !file_.SaveAfterLaunch(events_) && !file_.RetryPendingSave(events_);
        ok = ok && reporter_.messages.empty() && reporter_.notices.size() == 1;
        const std::string said = reporter_.notices.empty() ? "" : reporter_.notices[0];
        ok = ok &&
             said.find("the folder " + folder.string() + " cannot be written") != std::string::npos;
        ok = ok && said.find("kept in memory") != std::string::npos;
        ok = ok && said.find("lock file") == std::string::npos;
        ok = ok && file_.SavePending() && file_.IsModified() && WriteSchedule(OnDisk()) == before;
        if (!ok)
            std::fprintf(stderr, "said: %s\n", said.c_str());
        std::_Exit(ok ? 0 : 1); // no exit handlers: a leak check cannot run as another user
    };
    EXPECT_EXIT(runs(), ::testing::ExitedWithCode(0), "");
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
}
#endif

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

// A file another program left damaged is not merged: the list and its
// unsaved changes stay, the reason is said without a box, and the file is
// read again at each check until it reads whole.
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
    EXPECT_TRUE(file_.FileHasBeenModified(true));
    EXPECT_TRUE(reporter_.messages.empty());
    ASSERT_FALSE(reporter_.notices.empty());
    EXPECT_EQ(reporter_.notices.back().rfind("Schedule not reloaded, ", 0), 0u);
}

} // namespace
} // namespace tempra
