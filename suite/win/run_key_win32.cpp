/*
 * Reads, writes and removes string values under the current user's Run key, opening the key afresh
 * for each call with only the access that call needs. It also gives the running program's path,
 * the Documents folder and the start arguments. FollowMovedProgram joins the two: it hands the
 * program's own path, with FileExists as the test, to LogonOption::FollowMove.
 */
#include "run_key_win32.h"

#include "file_exists.h"
#include "handle.h"

#include <shlobj.h>

#include <cstdlib>

namespace suite {

namespace {

// The Run key, opened (or created) with the access asked for; an empty owner
// where that fails.
RegistryKey OpenRunKey(REGSAM access, bool create) {
    RegistryKey key;
    // Write creates the key when it is missing, while Read and Remove only open it, so a profile
    // without a Run key reads as having no value and is left without one.
    const LONG result = create
                            ? RegCreateKeyExA(HKEY_CURRENT_USER, kRunKeyPath, 0, nullptr, 0, access,
                                              nullptr, key.Out(), nullptr)
                            : RegOpenKeyExA(HKEY_CURRENT_USER, kRunKeyPath, 0, access, key.Out());
    if (result != ERROR_SUCCESS)
        key.Release(); // nothing was opened: nothing to close
    return key;
}

} // namespace

std::optional<std::string> Win32RunKey::Read(const std::string& name) {
    const RegistryKey key = OpenRunKey(KEY_QUERY_VALUE, false);
    if (!key.Get())
        return std::nullopt;
    DWORD type = 0, size = 0;
    // The first query passes no buffer and only learns the type and byte size; a value of another
    // type, such as a number, reads as absent.
    if (RegQueryValueExA(key.Get(), name.c_str(), nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::nullopt;
    // size counts bytes, including any terminating nulls. The second query may report fewer, hence
    // the resize, and every trailing null is then stripped: "a b" stored with its null is 4 bytes
    // and reads back as 3 characters.
    std::string value(size, '\0');
    if (size > 0 && RegQueryValueExA(key.Get(), name.c_str(), nullptr, &type,
                                     reinterpret_cast<BYTE*>(&value[0]), &size) != ERROR_SUCCESS)
        return std::nullopt;
    value.resize(size);
    while (!value.empty() && value.back() == '\0')
        value.pop_back();
    return value;
}

bool Win32RunKey::Write(const std::string& name, const std::string& value) {
    const RegistryKey key = OpenRunKey(KEY_SET_VALUE, true);
    // The size includes the terminating null, as REG_SZ expects: "abc" is written as 4 bytes.
    return key.Get() && RegSetValueExA(key.Get(), name.c_str(), 0, REG_SZ,
                                       reinterpret_cast<const BYTE*>(value.c_str()),
                                       static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

bool Win32RunKey::Remove(const std::string& name) {
    const RegistryKey key = OpenRunKey(KEY_SET_VALUE, false);
    if (!key.Get())
        return true; // no key, no value
    const LONG result = RegDeleteValueA(key.Get(), name.c_str());
    // A value that was already gone counts as removed.
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

std::string ThisProgram() {
    char path[MAX_PATH * 2];
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    // A result that fills the whole buffer may have been cut short, so only a shorter one is kept;
    // a failed call (0) also gives an empty string.
    return n > 0 && n < sizeof path ? std::string(path, n) : std::string();
}

std::string DocumentsFolder() {
    char path[MAX_PATH] = "";
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path)))
        return std::string();
    return path;
}

std::vector<std::string> ProgramArguments() {
    std::vector<std::string> arguments;
    // __argc and __argv are the C runtime's parsed command line; entry 0, the program, is skipped
    // and a null entry becomes an empty string.
    for (int i = 1; i < __argc; ++i)
        arguments.push_back(__argv[i] ? __argv[i] : "");
    return arguments;
}

void FollowMovedProgram(RunKey& key, const std::string& name) {
    const std::string program = ThisProgram();
    // An empty path leaves the Run value untouched.
    if (!program.empty())
        LogonOption(key, name).FollowMove(program, FileExists);
}

} // namespace suite
