#pragma once
// The few file operations the standard library cannot do portably: forcing
// written data to disk, replacing a file in one step and reading a file's status.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace suite {

// Forces what was written to an open, flushed file onto the disk, so that a
// power loss after the file replaced another cannot leave it empty.
bool FlushToDisk(std::FILE* file);

// What one try at replacing a file gave.
enum class ReplaceTry {
    Replaced,
    InUse,  // another program has the target open (on Windows a reader, a
            // backup or a virus scanner keeps it from being replaced)
    Failed, // anything else
};

// One try at moving `from` over `to`, replacing an existing `to`. On failure
// `to` is left as it was and `error` says why.
ReplaceTry ReplaceFileOnce(const std::string& from, const std::string& to, std::string& error);

// How long ReplaceFile keeps trying while the target is in use.
constexpr int kReplaceWaitMs = 3000;

// Moves `from` over `to`, replacing an existing `to`; while another program
// has `to` open it tries again for up to kReplaceWaitMs. On failure `to` is
// left as it was and `error` says why.
bool ReplaceFile(const std::string& from, const std::string& to, std::string& error);

// Tests put a platform of their own in place of ReplaceFileOnce, and a wait
// of their own; nullptr and a negative wait put back the real ones.
using ReplaceOnceFunction = ReplaceTry (*)(const std::string& from, const std::string& to,
                                           std::string& error);
void SetReplaceOnceForTests(ReplaceOnceFunction replace, int waitMs = -1);

// Forces a folder's entries onto the disk, so that a file just renamed into it
// stays renamed after a power loss. False when the folder cannot be opened or
// synced; where the platform has no such step (Windows writes the move
// through), true.
bool SyncFolder(const std::string& folder);

// The folder holding a path: "." for a bare name, "/" for a file in the root.
std::string FolderOf(const std::string& path);

// The path made absolute against the current folder, without resolving
// links or changing its letters: what a relative name given by the user
// means now, so that a later change of the current folder (the file dialogs
// make one) does not make it name another file. The text itself when empty
// or when nothing can be found out.
std::string FullPath(const std::string& path);

// "the folder F cannot be written (reason)": what a save into a read-only
// folder says, whichever of its files it could not make.
std::string FolderNotWritable(const std::string& folder, const std::string& reason);
// Whether an error text is that one.
bool IsFolderNotWritable(const std::string& error);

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

} // namespace suite
