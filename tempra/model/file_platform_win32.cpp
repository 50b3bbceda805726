#ifdef _WIN32
#include "file_platform.h"

#include <io.h>
#include <sys/stat.h>
#include <windows.h>
// windows.h maps ReplaceFile to ReplaceFileA; ours is the portable one.
#undef ReplaceFile

namespace tempra {

namespace {
std::string SystemMessage(DWORD code) {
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
} // namespace

bool FlushToDisk(std::FILE* file) {
    return _commit(_fileno(file)) == 0;
}

// MoveFileEx with write-through already puts the move on disk.
bool SyncFolder(const std::string&) {
    return true;
}

void SetFolderSyncObserver(FolderSyncObserver) {}

bool ReplaceFile(const std::string& from, const std::string& to, std::string& error) {
    // The C runtime's rename() refuses an existing target; MoveFileEx replaces
    // it, and write-through returns only once the move is on disk.
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    error = "Cannot replace " + to + ": " + SystemMessage(GetLastError());
    return false;
}

std::optional<FileStamp> ReadFileStamp(const std::string& path) {
    struct _stati64 st;
    if (_stati64(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileStamp{static_cast<int64_t>(st.st_mtime), static_cast<uint64_t>(st.st_size)};
}

} // namespace tempra
#endif
