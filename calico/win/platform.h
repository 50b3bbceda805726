#pragma once
// What calico does to the world around it that a test must see or stop: the
// clock, the notification-area icon, the foreground window, timers, the tray
// menu and the system-wide hotkey. Tests install a recorder; the program uses
// Win32Platform. Keystrokes are keyboard.h's.
#include <windows.h>

#include <shellapi.h>

namespace calico {

// MOD_NOREPEAT, which the headers offer only for newer systems: a key held
// down gives one hotkey message, not one per repeat.
constexpr UINT kNoRepeat = 0x4000;

class Platform {
  public:
    virtual ~Platform() = default;
    // The local date and time now.
    virtual void LocalNow(SYSTEMTIME& now) = 0;
    // Shell_NotifyIcon: NIM_ADD, NIM_MODIFY or NIM_DELETE.
    virtual bool NotifyIcon(DWORD message, NOTIFYICONDATAA& data) = 0;
    // Shell_NotifyIcon NIM_SETVERSION: the icon's keyboard form (tray_keys.h).
    virtual bool SetIconVersion(NOTIFYICONDATAA&) { return false; }
    virtual HWND ForegroundWindow() = 0;
    virtual void BringToForeground(HWND window) = 0;
    virtual void StartTimer(HWND window, UINT_PTR id, UINT milliseconds) = 0;
    virtual void StopTimer(HWND window, UINT_PTR id) = 0;
    virtual POINT CursorPos() = 0;
    // Shows a pop-up menu and returns when it closes; a chosen item arrives
    // as WM_COMMAND at the owner.
    virtual void TrackMenu(HMENU popup, UINT flags, int x, int y, HWND owner) = 0;
    // RegisterHotKey: false when the key is taken (another program holds it).
    virtual bool RegisterHotkey(HWND window, int id, UINT modifiers, UINT key) = 0;
    virtual void UnregisterHotkey(HWND window, int id) = 0;
    // Whether the user chose a high-contrast scheme (SPI_GETHIGHCONTRAST).
    virtual bool HighContrast() { return false; }
};

class Win32Platform : public Platform {
  public:
    void LocalNow(SYSTEMTIME& now) override { ::GetLocalTime(&now); }
    bool NotifyIcon(DWORD message, NOTIFYICONDATAA& data) override {
        return ::Shell_NotifyIconA(message, &data) != FALSE;
    }
    bool SetIconVersion(NOTIFYICONDATAA& data) override {
        return ::Shell_NotifyIconA(NIM_SETVERSION, &data) != FALSE;
    }
    HWND ForegroundWindow() override { return ::GetForegroundWindow(); }
    void BringToForeground(HWND window) override { ::SetForegroundWindow(window); }
    void StartTimer(HWND window, UINT_PTR id, UINT milliseconds) override {
        ::SetTimer(window, id, milliseconds, nullptr);
    }
    void StopTimer(HWND window, UINT_PTR id) override { ::KillTimer(window, id); }
    POINT CursorPos() override {
        POINT pt{};
        ::GetCursorPos(&pt);
        return pt;
    }
    void TrackMenu(HMENU popup, UINT flags, int x, int y, HWND owner) override {
        ::TrackPopupMenu(popup, flags, x, y, 0, owner, nullptr);
    }
    bool RegisterHotkey(HWND window, int id, UINT modifiers, UINT key) override {
        if (::RegisterHotKey(window, id, modifiers, key))
            return true;
        // Systems before the no-repeat flag refuse it as a bad parameter.
        return ::GetLastError() != ERROR_HOTKEY_ALREADY_REGISTERED && (modifiers & kNoRepeat) &&
               ::RegisterHotKey(window, id, modifiers & ~kNoRepeat, key);
    }
    void UnregisterHotkey(HWND window, int id) override { ::UnregisterHotKey(window, id); }
    bool HighContrast() override {
        HIGHCONTRASTA contrast{};
        contrast.cbSize = sizeof contrast;
        return ::SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
               (contrast.dwFlags & HCF_HIGHCONTRASTON);
    }
};

} // namespace calico
