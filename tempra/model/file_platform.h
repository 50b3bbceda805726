#pragma once
// The few file operations the standard library cannot do portably: forcing
// written data to disk, replacing a file in one step and reading a file's status.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace tempra {

// Forces what was written to an open, flushed file onto the disk, so that a
// power loss after the file replaced another cannot leave it empty.
bool FlushToDisk(std::FILE* file);

// Moves `from` over `to`, replacing an existing `to`. On failure `to` is left
// as it was and `error` says why.
bool ReplaceFile(const std::string& from, const std::string& to, std::string& error);

// Forces a folder's entries onto the disk, so that a file just renamed into it
// stays renamed after a power loss. False when the folder cannot be opened or
// synced; where the platform has no such step (Windows writes the move
// through), true.
bool SyncFolder(const std::string& folder);

// The folder holding a path: "." for a bare name, "/" for a file in the root.
std::string FolderOf(const std::string& path);

// Tests watch the folder syncs ReplaceFile makes through this; nullptr stops it.
using FolderSyncObserver = void (*)(const std::string& folder, bool synced);
void SetFolderSyncObserver(FolderSyncObserver observer);

// What identifies one version of a file on disk.
// Seconds alone would miss a change of the same size made within the second
// (a script switching an event off right after tempra looked): the stamp also
// holds the fraction of the second and which file it is, as a safe save puts
// a new file in the old one's place.
struct FileStamp {
    int64_t modified = 0; // last modification, seconds
    uint64_t size = 0;
    uint32_t modifiedNanos = 0; // the fraction of that second, where the platform keeps it
    uint64_t fileId = 0;        // the file's number on its volume, where the platform tells it
    friend bool operator==(const FileStamp& a, const FileStamp& b) {
        return a.modified == b.modified && a.modifiedNanos == b.modifiedNanos && a.size == b.size &&
               a.fileId == b.fileId;
    }
    friend bool operator!=(const FileStamp& a, const FileStamp& b) { return !(a == b); }
};

// Nothing when the file cannot be examined (missing, moved away, no access).
std::optional<FileStamp> ReadFileStamp(const std::string& path);

#ifdef _WIN32
// The system's text for an error code, without its line end.
std::string SystemErrorText(unsigned long code);
#endif

} // namespace tempra
