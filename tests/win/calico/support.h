#pragma once
// Helpers for driving calico's hidden window in a test: a platform that
// records what the program does to the world, registry clean-up, the
// clipboard, and started programs.
#include "calico.h"
#include "registry.h"

#include <windows.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace calicotest {

struct IconCall {
    DWORD message;
    NOTIFYICONDATAA data;
    int image; // the image number the program had selected
};

struct MenuItem {
    std::string text; // "-" for a separator
    UINT id;
    std::vector<MenuItem> popup;
    bool checked = false;
};

class RecordingPlatform : public calico::Platform {
  public:
    SYSTEMTIME now{};
    HWND foreground = nullptr;
    POINT cursor{500, 700};
    std::vector<IconCall> icons;
    std::vector<HWND> broughtForward;
    std::map<UINT_PTR, UINT> timers; // running timers and their periods
    std::vector<MenuItem> shownMenu;
    UINT menuFlags = 0;
    POINT menuAt{};
    int menusShown = 0;
    bool foregroundRefused = false; // the system keeps another window in front
    struct Hotkey {
        UINT modifiers, key;
    };
    std::map<int, Hotkey> hotkeys; // registered, by id
    bool hotkeyTaken = false;      // another program holds every key

    void SetDate(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
    // The balloon texts shown so far.
    std::vector<std::string> Notices() const;

    void LocalNow(SYSTEMTIME& out) override { out = now; }
    bool NotifyIcon(DWORD message, NOTIFYICONDATAA& data) override;
    bool SetIconVersion(NOTIFYICONDATAA& data) override {
        versions.push_back(data);
        return true;
    }
    std::vector<NOTIFYICONDATAA> versions; // NIM_SETVERSION records, in order
    HWND ForegroundWindow() override { return foreground; }
    void BringToForeground(HWND window) override {
        broughtForward.push_back(window);
        if (!foregroundRefused)
            foreground = window;
    }
    void StartTimer(HWND, UINT_PTR id, UINT ms) override { timers[id] = ms; }
    void StopTimer(HWND, UINT_PTR id) override { timers.erase(id); }
    POINT CursorPos() override { return cursor; }
    void TrackMenu(HMENU popup, UINT flags, int x, int y, HWND owner) override;
    bool RegisterHotkey(HWND, int id, UINT modifiers, UINT key) override {
        if (hotkeyTaken)
            return false;
        hotkeys[id] = Hotkey{modifiers, key};
        return true;
    }
    void UnregisterHotkey(HWND, int id) override { hotkeys.erase(id); }
    bool highContrast = false; // the user's scheme is a high-contrast one
    bool HighContrast() override { return highContrast; }
};

// Keys held down as the test says; keystrokes recorded, not typed.
class RecordingKeyboard : public calico::Keyboard {
  public:
    std::set<int> down;
    bool reachable = true;
    bool refuse = false; // the system takes none of the keystrokes
    std::vector<std::vector<calico::KeyStroke>> sent;

    bool IsDown(int key) override { return down.count(key) != 0; }
    bool CanReach(HWND) override { return reachable; }
    std::size_t Send(const std::vector<calico::KeyStroke>& strokes) override {
        sent.push_back(strokes);
        return refuse ? 0 : strokes.size();
    }
    std::vector<int> swallowed; // keys held back until released
    void SwallowUntilReleased(int key) override { swallowed.push_back(key); }
};

// The settings store that refuses every change under HKEY_LOCAL_MACHINE, as
// current Windows does for a standard user.
class StandardUserStore : public calico::Win32KeyStore {
  public:
    bool CreateKey(calico::Root root, const std::string& path) override {
        return root != calico::Root::Machine && Win32KeyStore::CreateKey(root, path);
    }
    bool WriteValue(calico::Root root, const std::string& path, const std::string& name,
                    const std::string& text) override {
        return root != calico::Root::Machine && Win32KeyStore::WriteValue(root, path, name, text);
    }
};

std::vector<MenuItem> ReadMenu(HMENU menu);

// Removes Software\Orvane under both roots.
void ForgetSettings();
// Makes the key under a root with these values (a value left empty is not written).
void StoreSettings(HKEY root, const std::string& settings, const std::string& userFormat);
// A string value's text, or "<none>".
std::string StoredValue(HKEY root, const char* name);

std::string ClipboardText();
void SetClipboardText(const std::string& text);

void Pump();
// Pumps messages until the condition holds or about five seconds pass.
bool WaitFor(const std::function<bool()>& condition);

// A program started from the test's own folder; ended (if still running) on
// destruction.
class Program {
  public:
    // From the test's own folder, or else (inFolder false) as the system finds it.
    Program(const std::string& exeName, const std::string& args = std::string(),
            bool inFolder = true);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    bool Started() const { return process_ != nullptr; }
    // Waits for the end; false when it still runs after the milliseconds.
    bool WaitEnd(DWORD milliseconds);
    DWORD ExitCode();
    bool Running();

  private:
    HANDLE process_ = nullptr;
};

std::string WindowText(HWND window);
// Today's date in the user's regional short or long format.
std::string TodayText(DWORD flags);

} // namespace calicotest
