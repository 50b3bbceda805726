#pragma once
// For tests that start the suite's programs as processes: a started program
// that is ended by force if the test leaves it running, a file of the user's
// put back afterwards, the user's Run values, set aside while a test runs, and
// the started programs' windows.
#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace startedtest {

// A started program; ended by force when the test leaves before it ended.
class Program {
  public:
    Program(std::string commandLine, const std::string& directory) {
        STARTUPINFOA si{};
        si.cb = sizeof si;
        started_ = CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                                  directory.empty() ? nullptr : directory.c_str(), &si, &pi_);
    }
    ~Program() {
        if (!started_)
            return;
        if (!Ended(0))
            TerminateProcess(pi_.hProcess, 1);
        CloseHandle(pi_.hThread);
        CloseHandle(pi_.hProcess);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Started() const { return started_; }
    HANDLE Process() const { return pi_.hProcess; }
    DWORD Id() const { return pi_.dwProcessId; }
    bool Ended(DWORD ms) const { return WaitForSingleObject(pi_.hProcess, ms) == WAIT_OBJECT_0; }
    DWORD ExitCode() const {
        DWORD code = 0;
        GetExitCodeProcess(pi_.hProcess, &code);
        return code;
    }

  private:
    bool started_ = false;
    PROCESS_INFORMATION pi_{};
};

// A file of the user's the test writes over: put back as it was at the end.
class SavedFile {
  public:
    explicit SavedFile(std::string path) : path_(std::move(path)) { had_ = ReadAll(path_, bytes_); }
    ~SavedFile() {
        if (had_)
            WriteAll(path_, bytes_);
        else
            DeleteFileA(path_.c_str());
    }
    SavedFile(const SavedFile&) = delete;
    SavedFile& operator=(const SavedFile&) = delete;

    static bool ReadAll(const std::string& path, std::string& bytes) {
        HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
        if (f == INVALID_HANDLE_VALUE)
            return false;
        bytes.clear();
        char buffer[4096];
        DWORD n = 0;
        while (ReadFile(f, buffer, sizeof buffer, &n, nullptr) && n > 0)
            bytes.append(buffer, n);
        CloseHandle(f);
        return true;
    }
    static void WriteAll(const std::string& path, const std::string& bytes) {
        HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD n = 0;
        WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
        CloseHandle(f);
    }

  private:
    std::string path_, bytes_;
    bool had_;
};

// ---- the user's Run key ----

constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kRunValues[] = {"Tempra", "Wakely", "Calico"};

// A value of the user's Run key; false when it is missing.
inline bool ReadRunValue(const char* name, std::string& value) {
    char buffer[2048];
    DWORD size = sizeof buffer;
    if (RegGetValueA(HKEY_CURRENT_USER, kRunKey, name, RRF_RT_REG_SZ, nullptr, buffer, &size) !=
        ERROR_SUCCESS)
        return false;
    value = buffer;
    return true;
}

inline void WriteRunValue(const char* name, const std::string& value) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
}

inline void RemoveRunValue(const char* name) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueA(key, name);
    RegCloseKey(key);
}

// The suite's Run values, taken away while it lives (no program of the test
// is to start at the prefix's next log-on) and put back afterwards.
class SavedRunValues {
  public:
    SavedRunValues() {
        for (const char* name : kRunValues) {
            std::string value;
            if (ReadRunValue(name, value))
                saved_.emplace_back(name, value);
            RemoveRunValue(name);
        }
    }
    ~SavedRunValues() {
        for (const char* name : kRunValues)
            RemoveRunValue(name);
        for (const auto& [name, value] : saved_)
            WriteRunValue(name.c_str(), value);
    }
    SavedRunValues(const SavedRunValues&) = delete;
    SavedRunValues& operator=(const SavedRunValues&) = delete;

  private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

// ---- the started programs' windows ----

inline std::string Lower(std::string s) {
    if (!s.empty())
        CharLowerBuffA(&s[0], static_cast<DWORD>(s.size()));
    return s;
}

// Waits for a condition, up to 30 seconds.
inline bool WaitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 300; ++i) {
        if (condition())
            return true;
        Sleep(100);
    }
    return condition();
}

struct WindowSearch {
    DWORD process;
    const char* className;
    std::vector<HWND> found;
};

inline BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    char name[64] = "";
    GetClassNameA(hwnd, name, sizeof name);
    if (owner == search->process && (!search->className || std::string(name) == search->className))
        search->found.push_back(hwnd);
    return TRUE;
}

// The top-level windows of a process; of one class when it is given.
inline std::vector<HWND> WindowsOf(DWORD process, const char* className = nullptr) {
    WindowSearch search{process, className, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline std::string CaptionOf(HWND hwnd) {
    char text[512] = "";
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

} // namespace startedtest
