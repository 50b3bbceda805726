/*
 * Test helpers for the tray program: a platform double that records icon calls, menus, timers and
 * hotkeys in public fields instead of touching the shell, plus registry, clipboard, message-pump
 * and child-process helpers that act on the real system. Tests drive the program, then read those
 * fields. LocalNow returns whatever SetDate last stored, so a new date shows only at the program's
 * next read of the clock. WaitFor is built on Pump. Program owns one process handle from
 * construction to destruction.
 */
#include "support.h"

#include <cstring>

namespace calicotest {

// Zeroing first clears milliseconds and weekday, so the round trip below derives the weekday only
// from the given fields; e.g. SetDate(2026, 1, 31) yields wDayOfWeek 6 (Saturday).
void RecordingPlatform::SetDate(int year, int month, int day, int hour, int minute, int second) {
    now = SYSTEMTIME{};
    now.wYear = static_cast<WORD>(year);
    now.wMonth = static_cast<WORD>(month);
    now.wDay = static_cast<WORD>(day);
    now.wHour = static_cast<WORD>(hour);
    now.wMinute = static_cast<WORD>(minute);
    now.wSecond = static_cast<WORD>(second);
    // The weekday from the date, as the platform's clock would give it.
    FILETIME ft;
    ::SystemTimeToFileTime(&now, &ft);
    ::FileTimeToSystemTime(&ft, &now);
}

bool RecordingPlatform::NotifyIcon(DWORD message, NOTIFYICONDATAA& data) {
    // The image number is read from the program's state at the moment of each call, so a test can
    // tell which image each add or modify carried even after it changes again.
    icons.push_back({message, data, calico::Calico().imageShown});
    return true;
}

std::vector<std::string> RecordingPlatform::Notices() const {
    std::vector<std::string> texts;
    for (const IconCall& call : icons) {
        // Only calls carrying NIF_INFO show a balloon; plain icon or tip updates are skipped.
        if (call.data.uFlags & NIF_INFO)
            texts.push_back(call.data.szInfo);
    }
    return texts;
}

// Walks the menu by position and recurses into submenus; item texts longer than 127 characters are
// cut. A separator has no text, so it is stored as "-" to keep its place in comparisons.
std::vector<MenuItem> ReadMenu(HMENU menu) {
    std::vector<MenuItem> items;
    int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MenuItem item;
        char text[128] = "";
        ::GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        UINT state = ::GetMenuState(menu, i, MF_BYPOSITION);
        item.text = (state & MF_SEPARATOR) && !text[0] ? "-" : text;
        // For an item that opens a submenu this gives 0xFFFFFFFF, so such items are told apart by
        // text and popup.
        item.id = ::GetMenuItemID(menu, i);
        item.checked = (state & MF_CHECKED) != 0;
        if (HMENU sub = ::GetSubMenu(menu, i))
            item.popup = ReadMenu(sub);
        items.push_back(item);
    }
    return items;
}

// Records the menu's items, flags and point instead of running a modal menu loop, so the test
// never waits for a choice; menusShown counts the calls.
void RecordingPlatform::TrackMenu(HMENU popup, UINT flags, int x, int y, HWND) {
    ++menusShown;
    shownMenu = ReadMenu(popup);
    menuFlags = flags;
    menuAt = POINT{x, y};
}

void ForgetSettings() {
    // The inner key goes before its parent because RegDeleteKeyA does not remove a key that still
    // has subkeys; a missing key only makes a call fail.
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        ::RegDeleteKeyA(root, "Software\\Orvane\\Calico");
        ::RegDeleteKeyA(root, "Software\\Orvane");
    }
}

void StoreSettings(HKEY root, const std::string& settings, const std::string& userFormat) {
    HKEY key;
    if (::RegCreateKeyExA(root, calico::kCalicoKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                          nullptr) != ERROR_SUCCESS)
        return;
    // Sizes include the terminating null; an empty argument leaves any existing value untouched
    // rather than writing an empty one.
    if (!settings.empty())
        ::RegSetValueExA(key, "Settings", 0, REG_SZ,
                         reinterpret_cast<const BYTE*>(settings.c_str()),
                         static_cast<DWORD>(settings.size() + 1));
    if (!userFormat.empty())
        ::RegSetValueExA(key, "Date Format", 0, REG_SZ,
                         reinterpret_cast<const BYTE*>(userFormat.c_str()),
                         static_cast<DWORD>(userFormat.size() + 1));
    ::RegCloseKey(key);
}

std::string StoredValue(HKEY root, const char* name) {
    char text[256] = "";
    DWORD size = sizeof text;
    HKEY key;
    if (::RegOpenKeyExA(root, calico::kCalicoKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "<none>";
    LONG rc = ::RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
    ::RegCloseKey(key);
    return rc == ERROR_SUCCESS ? std::string(text) : "<none>";
}

std::string ClipboardText() {
    // Three outcomes: the text, "<empty>" when there is no CF_TEXT data, or "<unavailable>" when
    // the clipboard cannot be opened.
    std::string text = "<empty>";
    if (!::OpenClipboard(nullptr))
        return "<unavailable>";
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(::GlobalLock(data))) {
            text = p;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

void SetClipboardText(const std::string& text) {
    // Once SetClipboardData succeeds, the clipboard owns the block, so it is not freed here.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(::GlobalLock(block), text.c_str(), text.size() + 1);
    ::GlobalUnlock(block);
    ::OpenClipboard(nullptr);
    ::EmptyClipboard();
    ::SetClipboardData(CF_TEXT, block);
    ::CloseClipboard();
}

void Pump() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

bool WaitFor(const std::function<bool()>& condition) {
    // By the clock, not by a count of waits: a stream of messages ends each
    // wait early.
    const DWORD start = ::GetTickCount();
    // Unsigned subtraction keeps the elapsed time right across the tick counter's wrap. The wait
    // below sleeps at most 10 ms and returns early when input or a message arrives.
    while (::GetTickCount() - start < 30000) {
        Pump();
        if (condition())
            return true;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    // One last check after the 30 seconds, so a condition that became true during the final wait
    // still counts.
    return condition();
}

Program::Program(const std::string& exeName, const std::string& args, bool inFolder) {
    char path[MAX_PATH];
    ::GetModuleFileNameA(nullptr, path, sizeof path);
    std::string dir(path);
    // Keeps the folder with its trailing separator, so it can prefix exeName directly and serve as
    // the working directory.
    dir.erase(dir.find_last_of("\\/") + 1);
    std::string commandLine = "\"" + (inFolder ? dir : std::string()) + exeName + "\" " + args;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcessA may write into the command line, hence the mutable buffer. On failure
    // process_ stays null and Started() reports false. The thread handle is closed at once, since
    // only the process is waited on.
    if (::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                         dir.c_str(), &si, &pi)) {
        ::CloseHandle(pi.hThread);
        process_ = pi.hProcess;
    }
}

Program::~Program() {
    if (process_) {
        // A program still running is ended with exit code 1, so no process outlives its object.
        if (Running())
            ::TerminateProcess(process_, 1);
        ::CloseHandle(process_);
    }
}

bool Program::WaitEnd(DWORD milliseconds) {
    return process_ && ::WaitForSingleObject(process_, milliseconds) == WAIT_OBJECT_0;
}

DWORD Program::ExitCode() {
    // Starts as STILL_ACTIVE, which is also what a process that has not ended reports.
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeProcess(process_, &code);
    return code;
}

bool Program::Running() {
    // A zero timeout only polls: WAIT_TIMEOUT means the process has not ended.
    return process_ && ::WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

std::string WindowText(HWND window) {
    char text[256] = "";
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string TodayText(DWORD flags) {
    char text[128] = "";
    ::GetDateFormatA(LOCALE_USER_DEFAULT, flags, nullptr, nullptr, text, sizeof text);
    return text;
}

} // namespace calicotest
