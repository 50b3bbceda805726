#ifdef _WIN32
#include "file_platform.h"

#include "civil_date.h"

#include <io.h>
#include <sys/stat.h>
#include <windows.h>
// windows.h maps ReplaceFile to ReplaceFileA; ours is the portable one.
#undef ReplaceFile

namespace suite {

std::string SystemErrorText(unsigned long code) {
    char* text = nullptr;
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = n ? std::string(text, n) : "system error " + std::to_string(code);
    if (text)
        LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    return message;
}

std::string FullPath(const std::string& path) {
    if (path.empty())
        return path;
    char full[MAX_PATH * 4];
    const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    return n > 0 && n < sizeof full ? std::string(full, n) : path;
}

bool FlushToDisk(std::FILE* file) {
    return _commit(_fileno(file)) == 0;
}

// MoveFileEx with write-through already puts the move on disk.
bool SyncFolder(const std::string&) {
    return true;
}

void SetFolderSyncObserver(FolderSyncObserver) {}

ReplaceTry ReplaceFileOnce(const std::string& from, const std::string& to, std::string& error) {
    // The C runtime's rename() refuses an existing target; MoveFileEx replaces
    // it, and write-through returns only once the move is on disk.
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return ReplaceTry::Replaced;
    const DWORD code = GetLastError();
    error = "Cannot replace " + to + ": " + SystemErrorText(code);
    // A target open without delete sharing gives a sharing violation, or on
    // some systems access denied; a read-only target stays so however long
    // one waits.
    if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION)
        return ReplaceTry::InUse;
    if (code != ERROR_ACCESS_DENIED)
        return ReplaceTry::Failed;
    const DWORD attributes = GetFileAttributesA(to.c_str());
    const bool readOnly =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    return readOnly ? ReplaceTry::Failed : ReplaceTry::InUse;
}

namespace {
// FILETIME counts 100 ns from 1601; the stamp counts seconds from 1970.
constexpr uint64_t kFileTimeOf1970 = FileTimeOfUnix(0);

void SetModified(FileStamp& stamp, const FILETIME& written) {
    const uint64_t ticks = (uint64_t(written.dwHighDateTime) << 32) | written.dwLowDateTime;
    const uint64_t since1970 = ticks > kFileTimeOf1970 ? ticks - kFileTimeOf1970 : 0;
    stamp.modified = static_cast<int64_t>(since1970 / 10000000u);
    stamp.modifiedNanos = static_cast<uint32_t>(since1970 % 10000000u * 100u);
}
} // namespace

std::optional<FileStamp> ReadFileStamp(const std::string& path) {
    FileStamp stamp;
    // No access asked and every sharing allowed: looking never stands in the
    // way of another program reading, writing or replacing the file.
    const HANDLE file =
        CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION info;
        const BOOL ok = GetFileInformationByHandle(file, &info);
        CloseHandle(file);
        if (ok) {
            SetModified(stamp, info.ftLastWriteTime);
            stamp.size = (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
            stamp.fileId = (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
            return stamp;
        }
    }
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    SetModified(stamp, data.ftLastWriteTime);
    stamp.size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return stamp;
}

} // namespace suite
#endif
