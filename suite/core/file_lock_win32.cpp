#ifdef _WIN32
#include "file_lock.h"
#include "file_lock_platform.h"
#include "file_platform.h"

#include <windows.h>

namespace suite {

namespace lock_detail {

intptr_t OpenLockFile(const std::string& lockName, std::string& error) {
    // Every sharing allowed: the lock is the byte range, not the file. Hidden,
    // as it means nothing to the user.
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE file = CreateFileA(lockName.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    const DWORD code = file == INVALID_HANDLE_VALUE ? GetLastError() : NO_ERROR;
    if (code == ERROR_ACCESS_DENIED || code == ERROR_WRITE_PROTECT) {
        // Made by another user, or a folder nobody may write to: then there
        // is no lock file to open either.
        file = CreateFileA(lockName.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0,
                           nullptr);
        if (file == INVALID_HANDLE_VALUE &&
            GetFileAttributesA(lockName.c_str()) == INVALID_FILE_ATTRIBUTES) {
            error = FolderNotWritable(FolderOf(lockName), SystemErrorText(code));
            return -1;
        }
    }
    if (file == INVALID_HANDLE_VALUE) {
        error = "Cannot open the lock file " + lockName + ": " + SystemErrorText(GetLastError());
        return -1;
    }
    return reinterpret_cast<intptr_t>(file);
}

Try TryLock(intptr_t handle, std::string& error) {
    OVERLAPPED at{};
    if (LockFileEx(reinterpret_cast<HANDLE>(handle),
                   LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return Try::Locked;
    const DWORD code = GetLastError();
    if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING)
        return Try::Taken;
    if (code == ERROR_NOT_SUPPORTED || code == ERROR_INVALID_FUNCTION)
        return Try::Unsupported;
    error = "Cannot lock: " + SystemErrorText(code);
    return Try::Failed;
}

void CloseLockFile(intptr_t handle) {
    // Closing the handle releases its locks.
    CloseHandle(reinterpret_cast<HANDLE>(handle));
}

} // namespace lock_detail

namespace {

// GetFinalPathNameByHandleA is not there before Vista: asked for by name.
using FinalPathFn = DWORD(WINAPI*)(HANDLE, LPSTR, DWORD, DWORD);
FinalPathFn FinalPathFunction() {
    static const FinalPathFn function = [] {
        HMODULE kernel = GetModuleHandleA("kernel32.dll");
        return kernel ? reinterpret_cast<FinalPathFn>(reinterpret_cast<void*>(
                            GetProcAddress(kernel, "GetFinalPathNameByHandleA")))
                      : nullptr;
    }();
    return function;
}

// The name the system resolved an open file to, without the "\\?\" prefix.
bool FinalName(const std::string& path, std::string& name) {
    const FinalPathFn finalPath = FinalPathFunction();
    if (!finalPath)
        return false;
    HANDLE file =
        CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char buffer[MAX_PATH * 4];
    const DWORD n = finalPath(file, buffer, sizeof buffer, 0); // normalized, with a drive letter
    CloseHandle(file);
    if (n == 0 || n >= sizeof buffer)
        return false;
    name.assign(buffer, n);
    if (name.compare(0, 8, "\\\\?\\UNC\\") == 0)
        name = "\\\\" + name.substr(8);
    else if (name.compare(0, 4, "\\\\?\\") == 0)
        name = name.substr(4);
    return true;
}

std::string FullName(const std::string& path) {
    char full[MAX_PATH * 4];
    const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full)
        return path;
    char longName[MAX_PATH * 4];
    const DWORD m = GetLongPathNameA(full, longName, sizeof longName);
    return m > 0 && m < sizeof longName ? std::string(longName, m) : std::string(full, n);
}

} // namespace

std::string CanonicalPath(const std::string& path) {
    std::string name;
    if (FinalName(path, name))
        return name;
    // Not there yet (or no final names): the folder's name and the file's own.
    const std::string full = FullName(path);
    const auto slash = full.find_last_of("\\/");
    if (slash == std::string::npos || slash == 0)
        return full;
    std::string folder = full.substr(0, slash);
    if (folder.size() == 2 && folder[1] == ':') // a file in a drive's root
        folder += '\\';
    if (!FinalName(folder, name))
        return full;
    if (name.back() != '\\')
        name += '\\';
    return name + full.substr(slash + 1);
}

std::string FileKey(const std::string& path) {
    std::string key = CanonicalPath(path);
    if (!key.empty())
        CharLowerBuffA(&key[0], static_cast<DWORD>(key.size()));
    return key;
}

} // namespace suite
#endif
