/*
 * Carries out the LaunchEffects operations with Win32 calls: beeps, appending to a log file,
 * message boxes, the current directory, starting, waiting for, watching and ending processes, the
 * wake timer, the foreground window and ending the session. Process handles travel through the
 * interface as uintptr_t and are cast back with AsHandle. StartProcess closes the thread handle at
 * once and gives the process handle to the caller. Notices that a program has ended come from the
 * ProcessWatch member, and the message dialog falls back to a plain box until one is installed.
 */
#include "win32_launch_effects.h"

#include "error_texts.h"
#include "handle.h"
#include "message_boxes.h"
#include "shell_windows.h"

#include <windows.h>

#include <vector>

namespace tempra {

namespace {

HANDLE AsHandle(uintptr_t h) {
    return reinterpret_cast<HANDLE>(h);
}

// Rebooting and shutting down need the shutdown privilege, which a standard
// user holds but has not enabled.
void EnableShutdownPrivilege() {
    suite::KernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Out()))
        return;
    TOKEN_PRIVILEGES tp{};
    if (!LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &tp.Privileges[0].Luid))
        return;
    tp.PrivilegeCount = 1;
    tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    AdjustTokenPrivileges(token.Get(), FALSE, &tp, 0, nullptr, nullptr);
}

} // namespace

void Win32LaunchEffects::Beep() {
    MessageBeep(MB_ICONEXCLAMATION);
}

void Win32LaunchEffects::DefaultBeep() {
    MessageBeep(MB_OK);
}

bool Win32LaunchEffects::AppendToFile(const std::string& fileName, const std::string& text) {
    suite::KernelHandle file(CreateFileA(fileName.c_str(), GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    // The low part of a file's end can equal INVALID_SET_FILE_POINTER, so only a set last-error
    // marks failure. Clearing it first keeps an older code from counting.
    SetLastError(NO_ERROR);
    if (SetFilePointer(file.Get(), 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR)
        return false;
    DWORD written = 0;
    // A short write counts as a failure, as does one that fails outright.
    const bool ok =
        WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
        written == text.size();
    return CloseHandle(file.Release()) && ok; // a write the close fails is not kept
}

bool Win32LaunchEffects::AskOkCancel(const std::string& text) {
    return MsgBox(text, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

std::string Win32LaunchEffects::GetCurrentDir() {
    std::string dir;
    GetDirectory(dir);
    return dir;
}

bool Win32LaunchEffects::SetCurrentDir(const std::string& dir) {
    return SetCurrentDirectoryA(dir.c_str()) != 0;
}

bool Win32LaunchEffects::StartProcess(const std::string& commandLine, const std::string& workingDir,
                                      uint32_t showState, ProcessInfo& info) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showState); // any stored value, unchanged
    // bInheritHandle TRUE makes the returned handles inheritable by later children of this
    // program. The FALSE passed to CreateProcessA keeps the new process from inheriting this
    // process's handles.
    SECURITY_ATTRIBUTES processSecurity{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    SECURITY_ATTRIBUTES threadSecurity{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // CreateProcessA may write into its command line, so it gets a zero-terminated copy rather
    // than the string's own buffer.
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back('\0');
    PROCESS_INFORMATION started{};
    // An empty workingDir passes null, so the child starts in this process's current directory.
    if (!CreateProcessA(nullptr, writable.data(), &processSecurity, &threadSecurity, FALSE, 0,
                        nullptr, workingDir.empty() ? nullptr : workingDir.c_str(), &startup,
                        &started))
        return false;
    // The thread handle is not needed, so it is closed here and hThread is reported as 0. The
    // process handle passes to the caller.
    CloseHandle(started.hThread);
    info.hProcess = reinterpret_cast<uintptr_t>(started.hProcess);
    info.hThread = 0;
    info.dwProcessId = started.dwProcessId;
    info.dwThreadId = started.dwThreadId;
    return true;
}

void Win32LaunchEffects::WaitForInputIdle(const ProcessInfo& info, uint32_t ms) {
    ::WaitForInputIdle(AsHandle(info.hProcess), ms);
}

ProcessWait Win32LaunchEffects::WaitForProcess(uintptr_t processHandle, uint32_t ms) {
    // Every result other than a timeout, WAIT_FAILED included, is reported as Ended.
    return WaitForSingleObject(AsHandle(processHandle), ms) == WAIT_TIMEOUT ? ProcessWait::TimedOut
                                                                            : ProcessWait::Ended;
}

void Win32LaunchEffects::CloseProcessHandle(uintptr_t processHandle) {
    CloseHandle(AsHandle(processHandle));
}

bool Win32LaunchEffects::WatchProcess(uintptr_t processHandle) {
    return watch_.Watch(AsHandle(processHandle));
}

uintptr_t Win32LaunchEffects::DuplicateProcessHandle(uintptr_t processHandle) {
    HANDLE copy = nullptr;
    // The copy belongs to this process and has the same access as the original. A failure returns
    // 0.
    if (!DuplicateHandle(GetCurrentProcess(), AsHandle(processHandle), GetCurrentProcess(), &copy,
                         0, FALSE, DUPLICATE_SAME_ACCESS))
        return 0;
    return reinterpret_cast<uintptr_t>(copy);
}

namespace {
BOOL CALLBACK CloseWindowOf(HWND window, LPARAM processId) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == static_cast<DWORD>(processId))
        PostMessageA(window, WM_CLOSE, 0, 0);
    // TRUE continues the enumeration over every top-level window, since one process may own
    // several.
    return TRUE;
}
} // namespace

// As the user would: WM_CLOSE to each of its top-level windows, so that it
// may save and end in its own way.
void Win32LaunchEffects::AskToClose(uint32_t processId) {
    EnumWindows(&CloseWindowOf, static_cast<LPARAM>(processId));
}

void Win32LaunchEffects::EndProcess(uintptr_t processHandle) {
    TerminateProcess(AsHandle(processHandle), 1);
}

void Win32LaunchEffects::SetWakeTimer(Time at) {
    // An invalid time passes 0; a valid one passes its seconds less Time::kUnixOffset.
    wake_.Set(at.IsValid() ? at.Seconds() - Time::kUnixOffset : 0);
}

std::string Win32LaunchEffects::LastErrorText() {
    return tempra::LastErrorText(GetLastError());
}

namespace {

bool IsDesktopOrShellWindow(HWND window) {
    if (window == GetDesktopWindow() || window == GetShellWindow())
        return true;
    // The empty start keeps the text defined if GetClassNameA fails; longer class names are cut to
    // the buffer.
    char className[64] = "";
    GetClassNameA(window, className, sizeof className);
    return suite::IsDesktopClass(className) || suite::IsShellTrayClass(className);
}

} // namespace

FrontWindow Win32LaunchEffects::ForegroundWindow() {
    // With no foreground window, the default FrontWindow is returned unchanged.
    FrontWindow front;
    if (HWND window = GetForegroundWindow()) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        front.handle = reinterpret_cast<uintptr_t>(window);
        front.processId = process;
        front.desktop = IsDesktopOrShellWindow(window);
    }
    return front;
}

uint32_t Win32LaunchEffects::OwnProcessId() {
    return GetCurrentProcessId();
}

void Win32LaunchEffects::ShowMessageDialog(const Event& event) {
    if (messageDialog_)
        messageDialog_(event);
    else
        MsgBox(event.messageText, MB_OK | MB_ICONINFORMATION);
}

void Win32LaunchEffects::EndSession(uint32_t action) {
    UINT flags = 0;
    DWORD reserved = 0;
    switch (action) {
    case ExitWindows:
    case RestartWindows:
        // These two pass flags 0, which is EWX_LOGOFF, with the reserved value set to all ones.
        reserved = 0xFFFFFFFF;
        break;
    case RebootSystem:
        flags = EWX_REBOOT;
        break;
    case ShutdownSystem:
        flags = EWX_SHUTDOWN;
        break;
    case LogOff:
        flags = EWX_LOGOFF;
        break;
    case PowerOff:
        flags = EWX_POWEROFF;
        break;
    default:
        return;
    }
    if (action == RebootSystem || action == ShutdownSystem || action == PowerOff)
        EnableShutdownPrivilege();
    ExitWindowsEx(flags, reserved); // only starts it; Windows then asks the programs
}

void Win32LaunchEffects::ReportLastError() {
    DisplayLastError();
}

void Win32LaunchEffects::ErrorBox(const std::string& text) {
    tempra::ErrorBox(text);
}

void Win32LaunchEffects::ShowErrorText(const std::string& text) {
    // Unlike ErrorBox, this box has no owner and no icon.
    MessageBoxExA(nullptr, text.c_str(), "Tempra", MB_OK, 0);
}

} // namespace tempra
