#pragma once
// The platform's part of FileLock: opening the lock file, one try at the
// lock, and closing the file, which releases the lock.
#include <cstdint>
#include <string>

namespace suite::lock_detail {

// What one try at the lock gave.
enum class Try { Locked, Taken, Unsupported, Failed };

// A handle, or -1 with the reason. A folder that cannot be written is named
// as such, not as a missing lock file.
intptr_t OpenLockFile(const std::string& lockName, std::string& error);
Try TryLock(intptr_t handle, std::string& error);
void CloseLockFile(intptr_t handle);

} // namespace suite::lock_detail
