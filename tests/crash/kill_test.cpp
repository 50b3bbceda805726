// Crash safety of the safe save, proven by killing: a child process saves two
// versions of a file over each other without pause and is killed with SIGKILL
// after varied delays spread over several whole saves. Whatever the moment,
// the file on disk must be exactly one of the two versions and read intact;
// the next successful save must leave no temporary file behind. Every save
// holds the file's lock, so many kills land while it is held: the lock must
// be free the moment the killed saver is gone.
#include "alarm_versions.h"
#include "file_lock.h"
#include "safe_file.h"
#include "scratch_path.h"
#include "versions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tempra {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKills = 300;

// What the kills found on disk.
struct Tally {
    int first = 0, second = 0, other = 0, temporaryLeft = 0;
};

class KillTest : public ::testing::Test {
  protected:
    KillTest() {
        std::random_device random;
        dir_ = ScratchPath("tempra-kill");
        fs::create_directories(dir_);
    }
    ~KillTest() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Kills a child that saves version 0, 1, 0, ... without end,
    // kKills times, each after a delay drawn from zero to three whole saves.
    // saveForever(first) is the child's work, begun with version `first`;
    // check(bytes) classifies what is on disk after each kill: 0 or 1 for a
    // version, -1 for anything else.
    Tally KillWhileSaving(const std::string& path, const std::function<void(int)>& saveForever,
                          const std::function<void(int)>& save,
                          const std::function<int(const std::string&)>& check) {
        save(0);
        const auto start = Clock::now();
        for (int i = 0; i < 5; ++i)
            save(i % 2);
        const auto oneSave = (Clock::now() - start) / 5;
        std::mt19937 random(13);
        std::uniform_int_distribution<long long> delay(0, 3 * oneSave.count());

        Tally tally;
        for (int kill = 0; kill < kKills; ++kill) {
            const pid_t child = fork();
            if (child == 0) {
                saveForever(kill % 2);
                _exit(1); // never reached: the child saves until it is killed
            }
            if (child < 0) {
                ADD_FAILURE() << "fork failed";
                break;
            }
            const auto until = Clock::now() + Clock::duration(delay(random));
            while (Clock::now() < until)
                std::this_thread::yield();
            ::kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

            std::string bytes, error;
            EXPECT_TRUE(ReadWholeFile(path, bytes, error)) << error;
            switch (check(bytes)) {
            case 0:
                ++tally.first;
                break;
            case 1:
                ++tally.second;
                break;
            default:
                ++tally.other;
                ADD_FAILURE() << "kill " << kill << " left " << bytes.size()
                              << " bytes that are neither version";
            }
            if (fs::exists(TemporaryFileFor(path)))
                ++tally.temporaryLeft;
            FileLock lock;
            std::string lockError;
            EXPECT_EQ(lock.Acquire(path, std::chrono::milliseconds(0), lockError), FileLock::Locked)
                << "kill " << kill << " left the lock taken: " << lockError;
        }
        std::printf("%d kills, one save %.2f ms: old/new version %d/%d, other %d, killed "
                    "with the temporary file present %d\n",
                    kKills, std::chrono::duration<double, std::milli>(oneSave).count(), tally.first,
                    tally.second, tally.other, tally.temporaryLeft);

        save(0);
        EXPECT_FALSE(fs::exists(TemporaryFileFor(path)))
            << "the next save leaves no temporary file";
        return tally;
    }

    // Kills must have landed in every phase: before the replace (the
    // temporary file present) and after it, each version seen.
    static void ExpectSpread(const Tally& t) {
        EXPECT_GT(t.first, 0);
        EXPECT_GT(t.second, 0);
        EXPECT_GT(t.temporaryLeft, 0);
        EXPECT_LT(t.temporaryLeft, kKills);
    }

    std::string PathOf(const char* name) const { return (dir_ / name).string(); }

    crash::GmtNoon noon_;
    fs::path dir_;
};

TEST_F(KillTest, ScheduleIsAlwaysTheOldOrTheNewVersion) {
    const EventList versions[] = {crash::ScheduleVersion(0), crash::ScheduleVersion(1)};
    const std::string images[] = {WriteSchedule(versions[0]), WriteSchedule(versions[1])};
    const std::string path = PathOf("kill.skd");
    crash::NoReporter reporter;
    ScheduleFile file(reporter);
    crash::Saver saver; // made before the kills: a child starts saving at once

    const Tally tally = KillWhileSaving(
        path, [&](int first) { saver.SaveForever(path, false, first); },
        [&](int v) { ASSERT_TRUE(file.SaveEventFile(versions[v], path)); },
        [&](const std::string& bytes) {
            EventList read;
            const int version = bytes == images[0] ? 0 : bytes == images[1] ? 1 : -1;
            if (version >= 0) {
                EXPECT_TRUE(ReadSchedule(bytes, read).Complete());
                EXPECT_EQ(read.size(), versions[version].size());
            }
            return version;
        });
    ExpectSpread(tally);
}

TEST_F(KillTest, DesktopFileIsAlwaysTheOldOrTheNewVersion) {
    const DesktopSettings versions[] = {crash::DesktopVersion(0), crash::DesktopVersion(1)};
    const std::string images[] = {WriteDesktop(versions[0]), WriteDesktop(versions[1])};
    const std::string path = PathOf("tempra.dsk");

    crash::Saver saver;

    const Tally tally = KillWhileSaving(
        path, [&](int first) { saver.SaveForever(path, true, first); },
        [&](int v) {
            std::string error;
            ASSERT_TRUE(SaveDesktopFile(path, versions[v], error)) << error;
        },
        [&](const std::string& bytes) {
            const int version = bytes == images[0] ? 0 : bytes == images[1] ? 1 : -1;
            DesktopSettings read;
            if (version >= 0) {
                EXPECT_TRUE(ReadDesktop(bytes, read));
                EXPECT_EQ(read.window, versions[version].window);
            }
            return version;
        });
    ExpectSpread(tally);
}

// Wakely deletes an alarm and adds it again, each a whole write of alarm.ini.
TEST_F(KillTest, AlarmFileIsAlwaysTheOldOrTheNewVersion) {
    using namespace wakely::crash;
    const std::string images[] = {AlarmFileVersion(0), AlarmFileVersion(1)};
    const std::string path = PathOf("alarm.ini");
    std::string error;
    ASSERT_TRUE(WriteFileSafely(path, images[0], error)) << error;
    {
        // The round the children repeat gives exactly the two versions.
        AlarmToggler toggler(path);
        for (int v : {1, 0, 1, 0}) {
            ASSERT_TRUE(toggler.Toggle());
            std::string bytes;
            ASSERT_TRUE(ReadWholeFile(path, bytes, error));
            ASSERT_EQ(bytes, images[v]);
        }
    }

    const Tally tally = KillWhileSaving(
        path,
        // Each child reads the file as Wakely does at start, then saves; the
        // delays (drawn from loads and saves timed alike) cover both.
        [&](int) { AlarmToggler(path).ToggleForever(); },
        [&](int v) { // at least one write, ending with version v
            AlarmToggler toggler(path);
            do
                ASSERT_TRUE(toggler.Toggle());
            while (toggler.Holds() != (v == 0));
        },
        [&](const std::string& bytes) {
            const int version = bytes == images[0] ? 0 : bytes == images[1] ? 1 : -1;
            if (version >= 0) {
                wakely::IniProfile ini(bytes);
                wakely::AlarmList list;
                const wakely::LoadResult result = wakely::LoadAlarms(ini, list, kNow, kGmt);
                EXPECT_TRUE(result.missed.empty() && result.notLoaded == 0);
                EXPECT_EQ(list.Size(), version == 0 ? 1000u : 999u);
                EXPECT_EQ(list.FindById(kToggled) != nullptr, version == 0);
            }
            return version;
        });
    ExpectSpread(tally);
}

} // namespace
} // namespace tempra
