// What Wakely takes from the platform: the clock, beeps and sounds, staying
// awake, the wake timer, icons, file questions and the place of alarm.ini.
#include "core/file_lock.h"
#include "instance_claim.h"
#include "resource.h"
#include "timing.h"
#include "virtual_store.h"
#include "wakely.h"

#include <commdlg.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <shlobj.h>

namespace wakely {

int64_t SystemAlarmClock::NowMs() const {
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    const int64_t since1601 =
        static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
    return since1601 / 10000 - suite::kSecondsFrom1601To1970 * 1000;
}

Win32Effects::~Win32Effects() {
    if (winmm_) {
        StopSound();
        FreeLibrary(winmm_);
    }
}

// The default sound of the user's sound scheme; where none plays (no scheme,
// no sound device), a real tone: Beep takes 37 to 32,767 Hz, and 0 Hz sounds
// nothing on most systems.
void Win32Effects::Beep() {
    if (!SystemBeep(MB_OK))
        Tone(880, 300);
}

Win32Effects::PlaySoundFn Win32Effects::PlaySoundFunction() {
    if (!winmm_)
        winmm_ = LoadLibraryA("winmm.dll");
    if (!winmm_)
        return nullptr;
    // Through a generic pointer: the platform hands every entry point out as one type.
    return reinterpret_cast<PlaySoundFn>(
        reinterpret_cast<void*>(GetProcAddress(winmm_, "PlaySoundA")));
}

bool Win32Effects::PlayFile(const std::string& file, bool loop) {
    // The platform plays without waiting and tells nothing of a file it
    // cannot play: look at the file first.
    const PlaySoundFn play = IsWaveFile(file) ? PlaySoundFunction() : nullptr;
    const DWORD flags = SND_FILENAME | SND_ASYNC | SND_NODEFAULT | (loop ? SND_LOOP : 0);
    return play && play(file.c_str(), nullptr, flags);
}

void Win32Effects::StopSound() {
    if (winmm_)
        if (const PlaySoundFn play = PlaySoundFunction())
            play(nullptr, nullptr, 0);
}

bool IsWaveFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char head[12];
    DWORD got = 0;
    const BOOL read = ReadFile(file, head, sizeof head, &got, nullptr);
    CloseHandle(file);
    return read && IsWaveHeader(std::string_view(head, got));
}

bool AskFileName(HWND owner, const char* title, const char* filters, std::string& file) {
    char name[MAX_PATH * 2] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filters;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = name;
    ofn.nMaxFile = sizeof name;
    ofn.lpstrTitle = title;
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_NONETWORKBUTTON;
    if (!GetOpenFileNameA(&ofn))
        return false;
    file = name;
    return true;
}

bool AskSoundFileName(HWND owner, std::string& file) {
    return AskFileName(owner, "Choose alarm sound", "Sound (*.wav)\0*.wav\0", file);
}

void Win32Effects::KeepAwake(bool on) {
    SetThreadExecutionState(on ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED
                               : ES_CONTINUOUS);
}

void Win32Effects::SetWakeTimer(int64_t instant) {
    wake_.Set(instant);
}

bool Win32Effects::NotifyIcon(DWORD message, const NOTIFYICONDATAA& data) {
    NOTIFYICONDATAA copy = data;
    return Shell_NotifyIconA(message, &copy) != FALSE;
}

bool Win32Effects::SetIconVersion(const NOTIFYICONDATAA& data) {
    NOTIFYICONDATAA copy = data;
    return Shell_NotifyIconA(NIM_SETVERSION, &copy) != FALSE;
}

std::string DefaultAlarmIniPath() {
    char folder[MAX_PATH];
    const UINT n = GetWindowsDirectoryA(folder, sizeof folder);
    std::string path = n > 0 && n < sizeof folder ? std::string(folder, n) : std::string();
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    return path + "alarm.ini";
}

bool FilesVirtualised() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    DWORD on = 0, size = 0;
    // Not known before Vista, where nothing is virtualised: false.
    const bool asked =
        GetTokenInformation(token, TokenVirtualizationEnabled, &on, sizeof on, &size) != 0;
    CloseHandle(token);
    return asked && on != 0;
}

std::string AlarmIniClaimKey(const std::string& iniPath) {
    if (FilesVirtualised()) {
        char local[MAX_PATH] = "";
        char full[MAX_PATH * 4];
        const DWORD n = GetFullPathNameA(iniPath.c_str(), sizeof full, full, nullptr);
        if (n > 0 && n < sizeof full &&
            SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, local))) {
            // Named, not resolved: the copy may not be there yet.
            std::string copy = VirtualStoreName(std::string(full, n), local);
            if (!copy.empty()) {
                CharLowerBuffA(&copy[0], static_cast<DWORD>(copy.size()));
                return suite::ClaimKey("wakely", copy);
            }
        }
    }
    return suite::ClaimKey("wakely", suite::FileKey(iniPath));
}

suite::Icon LoadBuiltinIcon(const Wakely& app, int number, int size) {
    suite::Icon icon;
    if (number >= 0 && number < kBuiltinIconCount)
        icon.Reset(static_cast<HICON>(LoadImageA(app.instance,
                                                 MAKEINTRESOURCEA(IDI_BUILTIN_FIRST + number),
                                                 IMAGE_ICON, size, size, 0)));
    if (!icon)
        icon.Reset(static_cast<HICON>(LoadImageA(app.instance, MAKEINTRESOURCEA(IDI_BUILTIN_FIRST),
                                                 IMAGE_ICON, size, size, 0)));
    return icon;
}

namespace {

using ExtractIconAtSizeFn = HRESULT(WINAPI*)(LPCSTR, int, UINT, HICON*, HICON*, UINT);

} // namespace

// SHDefExtractIconA draws the file's picture closest to the size; it is
// looked up because older systems export it by number only. Without it, the
// system's small or large icon. A handle below 2 means none, or a file that
// holds no icons: no icon to own.
suite::Icon ExtractFileIcon(const std::string& file, int index, int size) {
    static const auto extract = reinterpret_cast<ExtractIconAtSizeFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("shell32.dll"), "SHDefExtractIconA")));
    const auto owned = [](HICON icon) {
        return suite::Icon(reinterpret_cast<UINT_PTR>(icon) < 2 ? nullptr : icon);
    };
    HICON large = nullptr, small = nullptr;
    if (extract) {
        if (extract(file.c_str(), index, 0, &large, nullptr, static_cast<UINT>(size)) != S_OK)
            large = nullptr;
        return owned(large);
    }
    const UINT found = ExtractIconExA(file.c_str(), index, &large, &small, 1);
    if (found == 0 || found == UINT_MAX) // a missing file may leave anything behind
        large = small = nullptr;
    const bool wantSmall = size <= GetSystemMetrics(SM_CXSMICON);
    if (HICON other = wantSmall ? large : small)
        DestroyIcon(other);
    return owned(wantSmall ? small : large);
}

suite::Icon LoadAlarmIcon(const Wakely& app, const AlarmRecord& record, int size) {
    if (record.iconFile.empty())
        return LoadBuiltinIcon(app, record.iconNumber, size);
    suite::Icon icon = ExtractFileIcon(record.iconFile, record.iconNumber, size);
    if (!icon)
        return LoadBuiltinIcon(app, 0, size);
    return icon;
}

int DialogIconSize(const Wakely& app) {
    return dpi::IconSize(app.main ? app.mainDpi : dpi::ForSystem());
}

HICON SetControlIcon(HWND dialog, int id, HICON icon) {
    return reinterpret_cast<HICON>(
        SendDlgItemMessageA(dialog, id, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0));
}

int MessageBoxWakely(HWND owner, const std::string& text, UINT type) {
    return MessageBoxA(owner, text.c_str(), "Wakely", type);
}

void CheckWritten(Wakely& app, HWND owner, bool written) {
    if (written) {
        app.writeErrorShown = false;
        return;
    }
    if (app.writeErrorShown)
        return;
    app.writeErrorShown = true;
    RunModal(app, [&] {
        MessageBoxWakely(owner,
                         "Wakely cannot save its alarms in " + app.file->Path() + ":\n" +
                             app.file->Error() +
                             "\n\nYour alarms keep working until Wakely ends; Wakely tries "
                             "again with every change.",
                         MB_OK | MB_ICONWARNING);
    });
}

} // namespace wakely
