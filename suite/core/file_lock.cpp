/*
 * Implements FileLock: Acquire opens the lock file that LockFileFor names, then retries the
 * platform's non-blocking try until it locks, fails or the wait runs out. handle_ keeps the handle
 * only while the lock is really held. Release closes it, which frees the lock, and the destructor
 * and move assignment call Release first.
 */
#include "file_lock.h"

#include "file_lock_platform.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace suite {

FileLock::FileLock(FileLock&& other) noexcept : handle_(std::exchange(other.handle_, kNone)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        Release();
        handle_ = std::exchange(other.handle_, kNone);
    }
    return *this;
}

std::string LockFileFor(const std::string& path) {
    return CanonicalPath(path) + ".lock";
}

FileLock::Result FileLock::Acquire(const std::string& path, std::chrono::milliseconds wait,
                                   std::string& error, const std::function<void()>& waiting) {
    using namespace lock_detail;
    using Clock = std::chrono::steady_clock;
    // Release comes first, so a second Acquire on one object drops its old lock before opening the
    // new file.
    Release();
    const std::string lockName = LockFileFor(path);
    const intptr_t handle = OpenLockFile(lockName, error);
    if (handle == kNone)
        return Failed;
    const Clock::time_point deadline = Clock::now() + wait;
    // Short pauses first: a save holds the lock for milliseconds.
    std::chrono::milliseconds pause{5};
    bool told = false;
    for (;;) {
        switch (TryLock(handle, error)) {
        case Try::Locked:
            handle_ = handle;
            return Locked;
        // With no locks on this file system, the handle is closed and Locked is returned with
        // Held() false, so the caller writes unlocked.
        case Try::Unsupported:
            CloseLockFile(handle);
            return Locked;
        case Try::Failed:
            CloseLockFile(handle);
            return Failed;
        case Try::Taken:
            break;
        }
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            CloseLockFile(handle);
            error = "another program is writing " + path + " and holds its lock " + lockName;
            return Busy;
        }
        if (!told && waiting) {
            told = true;
            waiting();
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        // Pauses double up to 100 ms (5, 10, 20, 40, 80, 100, 100…), and the sleep above cuts each
        // one to the time left, so the last try falls at the deadline.
        pause = std::min(pause * 2, std::chrono::milliseconds{100});
    }
}

void FileLock::Release() {
    if (handle_ != kNone)
        lock_detail::CloseLockFile(std::exchange(handle_, kNone));
}

} // namespace suite
