// The lock every writer of a schedule takes: one lock file for every spelling
// of the file, a taken lock waited for and given up after the wait, and a
// lock that goes with its holder, also when the holder is killed.
#include "ascii_case.h"
#include "file_lock.h"
#include "safe_file.h"
#include "scratch_path.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#ifndef _WIN32
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#else
#include <windows.h>
#endif

namespace suite {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Each test gets its own scratch folder with a sub folder and a written a.skd, and the whole
// folder is removed afterwards.
class FileLockTest : public ::testing::Test {
  protected:
    FileLockTest() {
        std::random_device random;
        dir_ = ScratchPath("tempra-lock");
        fs::create_directories(dir_ / "sub");
        std::string error;
        // a.skd exists before every test, while new.skd below is never written.
        WriteFileSafely(PathOf("a.skd"), "schedule", error);
    }
    ~FileLockTest() override {
        // remove_all with an error_code reports failure through it instead of throwing, so the
        // destructor does not throw.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(FileLockTest, EverySpellingOfAFileFindsTheSameLock) {
    std::vector<std::pair<std::string, std::string>> same = {
        {PathOf("a.skd"), PathOf("sub/../a.skd")},
        {PathOf("a.skd"), PathOf("./a.skd")},
        {PathOf("new.skd"), PathOf("sub/../new.skd")}, // not written yet
    };
#ifdef _WIN32
    // On Windows, letter case does not tell file names apart. The 8.3 short name is added only
    // when GetShortPathNameA returns one.
    same.push_back({PathOf("a.skd"), suite::AsciiUppered(PathOf("a.skd"))});
    char shortName[MAX_PATH];
    if (GetShortPathNameA(PathOf("a.skd").c_str(), shortName, MAX_PATH))
        same.push_back({PathOf("a.skd"), shortName});
#else
    // On POSIX, a symbolic link to the schedule must lead to the schedule's own lock.
    fs::create_symlink(dir_ / "a.skd", dir_ / "link.skd");
    same.push_back({PathOf("a.skd"), PathOf("link.skd")});
#endif
    for (const auto& [a, b] : same) {
        EXPECT_EQ(FileKey(a), FileKey(b)) << a << " / " << b;
        EXPECT_EQ(LockFileFor(a), LockFileFor(b)) << a << " / " << b;
        // Both locks are made inside the loop, so each pair's lock is let go before the next pair
        // takes it.
        FileLock held, other;
        std::string error;
        ASSERT_EQ(held.Acquire(a, milliseconds(0), error), FileLock::Locked) << error;
        EXPECT_EQ(other.Acquire(b, milliseconds(0), error), FileLock::Busy) << b;
    }
    EXPECT_NE(FileKey(PathOf("a.skd")), FileKey(PathOf("sub/a.skd")));
    // The lock file's name is the canonical path with .lock added, which places it in the
    // schedule's folder.
    EXPECT_EQ(LockFileFor(PathOf("a.skd")), CanonicalPath(PathOf("a.skd")) + ".lock");
    EXPECT_TRUE(fs::exists(PathOf("a.skd.lock"))) << "the lock file lies beside the schedule";
}

TEST_F(FileLockTest, ATakenLockIsWaitedForThenGivenUp) {
    const std::string path = PathOf("a.skd");
    FileLock held;
    std::string error;
    ASSERT_EQ(held.Acquire(path, milliseconds(0), error), FileLock::Locked) << error;
    EXPECT_TRUE(held.Held());

    FileLock waiter;
    int told = 0;
    const auto start = std::chrono::steady_clock::now();
    // With a 300 ms wait, the callback runs once, Acquire returns Busy after at least 300 ms, and
    // the error names the lock file.
    EXPECT_EQ(waiter.Acquire(path, milliseconds(300), error, [&] { ++told; }), FileLock::Busy);
    EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(300)) << "it waited";
    EXPECT_EQ(told, 1) << "the wait is told once";
    EXPECT_FALSE(waiter.Held());
    EXPECT_NE(error.find(LockFileFor(path)), std::string::npos) << error;

    held.Release();
    EXPECT_EQ(waiter.Acquire(path, milliseconds(0), error), FileLock::Locked) << "free at once";
    // Moving hands the held lock over: the source no longer reports Held, and the lock stays
    // taken, so held gets Busy.
    FileLock moved = std::move(waiter);
    EXPECT_TRUE(moved.Held());
    EXPECT_FALSE(waiter.Held());
    EXPECT_EQ(held.Acquire(path, milliseconds(0), error), FileLock::Busy) << "a moved lock stays";
}

// A writer that finds the lock taken gets it as soon as its holder lets go.
TEST_F(FileLockTest, AWaiterGetsTheLockWhenItsHolderLetsGo) {
    const std::string path = PathOf("a.skd");
    FileLock held;
    std::string error;
    ASSERT_EQ(held.Acquire(path, milliseconds(0), error), FileLock::Locked) << error;
    std::atomic<bool> waiting{false};
    FileLock::Result got = FileLock::Failed;
    FileLock waiter;
    std::thread second([&] {
        std::string e;
        got = waiter.Acquire(path, milliseconds(60000), e, [&] { waiting = true; });
    });
    // Releasing only after the callback has run puts the release inside the waiter's wait, and the
    // 60 s limit leaves it ample time.
    while (!waiting)
        std::this_thread::sleep_for(milliseconds(1));
    held.Release();
    // join orders the thread's write of got before the reads below.
    second.join();
    EXPECT_EQ(got, FileLock::Locked);
    EXPECT_TRUE(waiter.Held());
}

TEST_F(FileLockTest, ALockFileThatCannotBeMadeFails) {
    FileLock lock;
    std::string error;
    EXPECT_EQ(lock.Acquire(PathOf("no-such-folder/x.skd"), milliseconds(0), error),
              FileLock::Failed);
    EXPECT_NE(error.find("Cannot open the lock file"), std::string::npos) << error;
}

#ifndef _WIN32
// The system takes the lock away from a killed holder: nobody waits for it.
TEST_F(FileLockTest, AKilledHolderLeavesTheLockFree) {
    const std::string path = PathOf("a.skd");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    // The child takes the lock and sends 1 or 0 through the pipe. The parent blocks in read until
    // then, so its Busy check runs while the child holds the lock.
    if (child == 0) {
        FileLock lock;
        std::string error;
        const char got = lock.Acquire(path, milliseconds(0), error) == FileLock::Locked;
        // _exit ends the child without running the test program's exit handlers.
        if (write(ready[1], &got, 1) != 1)
            _exit(2);
        for (;;)
            pause(); // holds the lock until it is killed
    }
    ASSERT_GT(child, 0);
    char got = 0;
    ASSERT_EQ(read(ready[0], &got, 1), 1);
    ASSERT_EQ(got, 1) << "the child holds the lock";
    FileLock lock;
    std::string error;
    EXPECT_EQ(lock.Acquire(path, milliseconds(0), error), FileLock::Busy);
    // SIGKILL cannot be caught, so the child runs no code that releases the lock. waitpid returns
    // once the child is gone.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(lock.Acquire(path, milliseconds(0), error), FileLock::Locked) << error;
    close(ready[0]);
    close(ready[1]);
}
#endif

} // namespace
} // namespace suite
