/*
 * The POSIX file operations: fsync on a stream's descriptor, replacing a file by rename, and a
 * stamp of modification time with nanoseconds, size and inode.
 */
#ifndef _WIN32
#include "file_platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace tempra {

bool FlushToDisk(std::FILE* file) {
    // fsync covers only bytes the stream has already passed to the kernel, so stdio buffers need
    // an fflush first.
    return fsync(fileno(file)) == 0;
}

bool ReplaceFile(const std::string& from, const std::string& to, std::string& error) {
    // rename() replaces the target atomically.
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
    // errno is read straight after the failed rename, before any other call can change it.
    error = "Cannot replace " + to + ": " + std::strerror(errno);
    return false;
}

std::optional<FileStamp> ReadFileStamp(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return std::nullopt;
    FileStamp stamp;
    stamp.modified = static_cast<int64_t>(st.st_mtim.tv_sec);
    stamp.modifiedNanos = static_cast<uint32_t>(st.st_mtim.tv_nsec);
    stamp.size = static_cast<uint64_t>(st.st_size);
    stamp.fileId = static_cast<uint64_t>(st.st_ino);
    return stamp;
}

} // namespace tempra
#endif
