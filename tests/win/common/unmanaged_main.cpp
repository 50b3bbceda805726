// The entry point of the Windows test programs whose windows come and go on
// screen. Under Wine without a window manager every window that leaves the
// screen waits seconds for the manager that never answers; the windows of the
// test program are therefore made unmanaged (a per-program Wine setting, read
// when a process starts: the first run sets it and runs the tests again in a
// new process).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

bool UnderWine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

std::string SettingKey() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string name = path;
    const size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    return "Software\\Wine\\AppDefaults\\" + name + "\\X11 Driver";
}

bool Unmanaged() {
    char value[8] = "";
    DWORD size = sizeof value;
    return RegGetValueA(HKEY_CURRENT_USER, SettingKey().c_str(), "Managed", RRF_RT_REG_SZ, nullptr,
                        value, &size) == ERROR_SUCCESS &&
           (value[0] == 'N' || value[0] == 'n');
}

int RunAgain() {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, SettingKey().c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return -1;
    RegSetValueExA(key, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2);
    RegCloseKey(key);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::string commandLine = GetCommandLineA();
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                        &pi))
        return -1;
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return static_cast<int>(code);
}

} // namespace

int main(int argc, char** argv) {
    if (UnderWine() && !Unmanaged())
        return RunAgain();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
