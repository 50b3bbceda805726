#ifndef _WIN32
#include "file_lock.h"
#include "file_lock_platform.h"
#include "file_platform.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace suite {

namespace lock_detail {

intptr_t OpenLockFile(const std::string& lockName, std::string& error) {
    int fd = open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        // Made by another user (locking needs no write access), or a folder
        // nobody may write to: then there is no lock file to open either.
        const int denied = errno;
        fd = open(lockName.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            error = FolderNotWritable(FolderOf(lockName), std::strerror(denied));
            return -1;
        }
    }
    if (fd < 0) {
        error = "Cannot open the lock file " + lockName + ": " + std::strerror(errno);
        return -1;
    }
    return fd;
}

// flock, not fcntl: an fcntl lock would go when any other descriptor of the
// same file closes in this process.
Try TryLock(intptr_t handle, std::string& error) {
    for (;;) {
        if (flock(static_cast<int>(handle), LOCK_EX | LOCK_NB) == 0)
            return Try::Locked;
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK)
            return Try::Taken;
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS)
            return Try::Unsupported;
        error = std::string("Cannot lock: ") + std::strerror(errno);
        return Try::Failed;
    }
}

void CloseLockFile(intptr_t handle) {
    close(static_cast<int>(handle)); // releases the lock
}

} // namespace lock_detail

std::string CanonicalPath(const std::string& path) {
    if (char* resolved = realpath(path.c_str(), nullptr)) {
        std::string full(resolved);
        std::free(resolved);
        return full;
    }
    // Not there yet: the folder's full name and the file's own.
    const std::string folder = FolderOf(path);
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (char* resolved = realpath(folder.c_str(), nullptr)) {
        std::string full(resolved);
        std::free(resolved);
        return full + (full.size() > 1 ? "/" : "") + name;
    }
    return path;
}

std::string FileKey(const std::string& path) {
    return CanonicalPath(path);
}

} // namespace suite
#endif
