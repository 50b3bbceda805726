#pragma once
// The lock every writer of a shared file takes around its read, compare and
// replace: tempra and skd for a schedule, Wakely for alarm.ini. It is an
// operating-system lock on a small empty file beside the target, named after
// the target's full name with ".lock" added ("daily.skd.lock"). The lock file
// is made when first needed and left in place: removing it would let two
// writers lock two different files. The system releases the lock when its
// holder closes the file or dies, so a killed writer never blocks anyone.
// Readers take no lock: the safe save replaces the file in one step.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace suite {

// How long a writer that finds the lock taken waits for it before giving up.
constexpr std::chrono::milliseconds kLockWait{3000};

class FileLock {
  public:
    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    ~FileLock() { Release(); }

    enum Result {
        Locked, // also on a file system without locks: the writer goes on unlocked (not Held)
        Busy,   // another writer held it for all of the wait
        Failed, // the lock file cannot be made or locked
    };
    // Takes the lock of the file `path`, trying again for up to `wait`;
    // `waiting` is called once when the first try finds it taken. The reason
    // goes to `error` unless the result is Locked.
    Result Acquire(const std::string& path, std::chrono::milliseconds wait, std::string& error,
                   const std::function<void()>& waiting = nullptr);
    bool Held() const { return handle_ != kNone; }
    void Release();

  private:
    static constexpr intptr_t kNone = -1;
    intptr_t handle_ = kNone; // a file descriptor, or a HANDLE on Windows
};

// The lock file of a target: its full name as the system knows it, with
// ".lock" added, so that every spelling of one file finds the same lock.
std::string LockFileFor(const std::string& path);

// The full name of a file as the system knows it: links and relative parts
// resolved, and on Windows short names made long and the letters as stored.
// A file that does not exist yet gets the full name of its folder. The text
// itself when nothing can be found out.
std::string CanonicalPath(const std::string& path);

// What tells two names of one file apart from names of two files: the
// canonical path, on Windows in lower case (its file names ignore case).
std::string FileKey(const std::string& path);

} // namespace suite
