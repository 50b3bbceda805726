#ifndef _WIN32
#include "file_platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace suite {

std::string FullPath(const std::string& path) {
    if (path.empty() || path[0] == '/')
        return path;
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer))
        return path;
    std::string full(buffer);
    if (full.back() != '/')
        full += '/';
    return full + (path.compare(0, 2, "./") == 0 ? path.substr(2) : path);
}

bool FlushToDisk(std::FILE* file) {
    return fsync(fileno(file)) == 0;
}

namespace {
FolderSyncObserver folderSyncObserver = nullptr;
}

void SetFolderSyncObserver(FolderSyncObserver observer) {
    folderSyncObserver = observer;
}

bool SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

// rename() is never kept from replacing an open file.
ReplaceTry ReplaceFileOnce(const std::string& from, const std::string& to, std::string& error) {
    // rename() replaces the target atomically; the rename itself lives in the
    // folder, which must reach the disk too. The file is replaced either way,
    // so a folder that cannot be synced (some file systems refuse) is no failure.
    if (std::rename(from.c_str(), to.c_str()) == 0) {
        const std::string folder = FolderOf(to);
        const bool synced = SyncFolder(folder);
        if (folderSyncObserver)
            folderSyncObserver(folder, synced);
        return ReplaceTry::Replaced;
    }
    error = "Cannot replace " + to + ": " + std::strerror(errno);
    return ReplaceTry::Failed;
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

} // namespace suite
#endif
