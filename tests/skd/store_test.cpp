// The loop every writing command of skd shares: the change is made again on
// what another program saved meanwhile, and a failed save is tried again.
#include "safe_file.h"
#include "schedule_file.h"
#include "scratch_path.h"
#include "skd_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace tempra::skd {
namespace {

namespace fs = std::filesystem;
using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

// Serializes one default event per description, in the given order, so tests can make schedule
// bytes without a file.
std::string ScheduleOf(const std::vector<std::string>& descriptions) {
    EventList events;
    for (const std::string& d : descriptions) {
        events.push_back(std::make_unique<Event>());
        events.back()->description = d;
    }
    return WriteSchedule(events);
}

std::vector<std::string> DescriptionsIn(const std::string& bytes) {
    EventList events;
    // A partial parse fails the test through EXPECT_TRUE, but the events read so far are still
    // returned for comparison.
    EXPECT_TRUE(ReadSchedule(bytes, events).Complete());
    std::vector<std::string> descriptions;
    for (const auto& e : events)
        descriptions.push_back(e->description);
    return descriptions;
}

// Renames the last event; another program's save may come first.
Outcome RenameLast(Schedule& s) {
    // The schedule must hold at least one event, since back() on an empty list is undefined; every
    // test here starts from a file with "One".
    s.events.back()->description += " (changed)";
    Outcome out;
    out.verb = "changed";
    out.what = "the last event";
    return out;
}

class StoreTest : public ::testing::Test {
  protected:
    StoreTest() { fs::create_directories(dir_); }
    // The error_code overload of remove_all keeps a failed cleanup from throwing out of the
    // destructor.
    ~StoreTest() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Writes the schedule file as another program would.
    void Put(const std::string& bytes) const { std::ofstream(path_, std::ios::binary) << bytes; }

    std::string Contents() const {
        std::string bytes, error;
        ReadWholeFile(path_, bytes, error);
        return bytes;
    }

    // Runs the loop with stdout and stderr captured.
    int Run(const ChangeRules& rules, const Change& change) {
        CaptureStdout();
        CaptureStderr();
        // Output is captured around the call so tests can compare the exact lines ChangeSchedule
        // prints to stdout and stderr.
        const int code = ChangeSchedule(path_, rules, change);
        out_ = GetCapturedStdout();
        err_ = GetCapturedStderr();
        return code;
    }

    static fs::path UniqueFolder() {
        std::random_device random;
        return ScratchPath("skd-store-test");
    }

    // dir_ is declared before path_, so it is set first; path_ is built from it.
    fs::path dir_ = UniqueFolder();
    std::string path_ = (dir_ / "store.skd").string();
    std::string out_, err_;
};

TEST_F(StoreTest, AChangeIsMadeAgainOnWhatAnotherProgramSavedMeanwhile) {
    Put(ScheduleOf({"One"}));
    int calls = 0;
    // On the first call the file gains a second event after skd read it, so the first rename is
    // done on the stale one-event copy. The loop must then call the change again on "One", "Two",
    // which makes calls equal 2 and renames only "Two".
    const int code = Run({}, [&](Schedule& s) {
        if (++calls == 1)
            Put(ScheduleOf({"One", "Two"})); // saved after skd read the file
        return RenameLast(s);
    });
    EXPECT_EQ(code, kOk) << err_;
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(DescriptionsIn(Contents()), (std::vector<std::string>{"One", "Two (changed)"}));
    EXPECT_EQ(out_, "changed: the last event\n");
}

TEST_F(StoreTest, AFileThatKeepsChangingIsLeftAsTheOtherProgramSavedIt) {
    Put(ScheduleOf({"One"}));
    int calls = 0;
    std::string last;
    ChangeRules rules;
    rules.notDone = "not upgraded";
    const int code = Run(rules, [&](Schedule& s) {
        // Every call saves a different file, so the file never stays as skd read it; the loop
        // gives up, the last write survives, and rules.notDone ends the error message.
        last = ScheduleOf({"One", "Save " + std::to_string(++calls)});
        Put(last);
        return RenameLast(s);
    });
    EXPECT_EQ(code, kFailed);
    EXPECT_GT(calls, 1) << "read again after the first change";
    EXPECT_EQ(Contents(), last);
    EXPECT_EQ(err_, "skd: " + path_ + ": kept changing while skd worked on it; not upgraded\n");
    EXPECT_TRUE(out_.empty()) << out_;
}

TEST_F(StoreTest, AFailedSaveIsTriedAgainAndThenReported) {
    const std::string bytes = ScheduleOf({"One"});
    Put(bytes);
    // A folder standing at the temporary file's path makes every save fail, so the change is
    // retried, then reported, and the file keeps its bytes.
    fs::create_directory(TemporaryFileFor(path_)); // the temporary file cannot be made
    int calls = 0;
    const int code = Run({}, [&](Schedule& s) {
        ++calls;
        return RenameLast(s);
    });
    EXPECT_EQ(code, kFailed);
    EXPECT_GT(calls, 1) << "a save that failed is tried again";
    EXPECT_EQ(Contents(), bytes);
    EXPECT_EQ(err_.rfind("skd: Error saving file. ", 0), 0u) << err_;
}

TEST_F(StoreTest, NothingToWriteLeavesTheFileAndSaysSo) {
    const std::string bytes = ScheduleOf({"One"});
    Put(bytes);
    // With no unchangedLine, the loop prints "unchanged: " followed by what; upToDate shows that a
    // set unchangedLine is printed instead.
    const auto keep = [](Schedule&) {
        Outcome out;
        out.what = "the schedule";
        return out;
    };
    const auto upToDate = [&](Schedule& s) {
        Outcome out = keep(s);
        out.unchangedLine = "up to date: the schedule";
        return out;
    };
    EXPECT_EQ(Run({}, keep), kOk);
    EXPECT_EQ(out_, "unchanged: the schedule\n");
    EXPECT_EQ(Run({}, upToDate), kOk);
    EXPECT_EQ(out_, "up to date: the schedule\n");
    EXPECT_EQ(Contents(), bytes);
    // A run that writes nothing must also leave no temporary file behind.
    EXPECT_FALSE(fs::exists(TemporaryFileFor(path_)));
}

} // namespace
} // namespace tempra::skd
