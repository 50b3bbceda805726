#pragma once
// Wakely under test: alarm.ini in a scratch folder, a clock that runs with
// the real one from a settable offset, UTC rules, recorded effects, and a
// script that answers the dialogs and message boxes as they open.
#include "resource.h"
#include "wakely.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <sstream>

namespace wakelytest {

using namespace wakely;

class TestClock : public AlarmClock {
  public:
    int64_t NowMs() const override { return SystemAlarmClock().NowMs() + offsetMs; }
    int64_t offsetMs = 0;
};

class RecordingEffects : public AlarmEffects {
  public:
    void Beep() override {
        ++beeps;
        sounds.push_back("beep");
    }
    bool PlayFile(const std::string& file, bool loop) override {
        sounds.push_back((loop ? "loop " : "once ") + file);
        return playable;
    }
    void StopSound() override { sounds.push_back("stop"); }
    void KeepAwake(bool on) override { awake.push_back(on); }
    void SetWakeTimer(int64_t instant) override { wakeTimes.push_back(instant); }
    bool NotifyIcon(DWORD message, const NOTIFYICONDATAA& data) override {
        trayCalls.push_back({message, data});
        return true;
    }
    bool SetIconVersion(const NOTIFYICONDATAA& data) override {
        versions.push_back(data);
        return true;
    }
    std::vector<std::pair<DWORD, NOTIFYICONDATAA>> trayCalls;
    std::vector<NOTIFYICONDATAA> versions; // NIM_SETVERSION records
    int beeps = 0;
    std::vector<std::string> sounds; // "beep", "loop FILE", "once FILE", "stop"
    bool playable = true;            // what PlayFile answers
    std::vector<bool> awake;
    std::vector<int64_t> wakeTimes;
};

inline void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

inline std::string TextOf(HWND hwnd) {
    char text[2048] = "";
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

inline std::string ItemText(HWND dialog, int id) {
    return TextOf(GetDlgItem(dialog, id));
}

inline void Click(HWND dialog, int id) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Answers windows as they open: each step waits for an enabled, visible
// window of this thread with its caption, then acts on it. A thread timer
// keeps running inside the modal loops of dialogs, boxes and menus.
class Script {
  public:
    using Step = std::function<void(HWND)>;
    Script() {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 15, &Script::Tick);
    }
    ~Script() {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    Script& On(std::string caption, Step step) {
        steps_.push_back({std::move(caption), std::move(step)});
        return *this;
    }
    bool Done() const { return steps_.empty(); }
    // Pumps until every step ran or the time is up.
    bool Run(int timeoutMs = 30000) {
        const DWORD start = GetTickCount();
        while (!Done() && GetTickCount() - start < DWORD(timeoutMs)) {
            Pump();
            Sleep(5);
        }
        Pump();
        return Done();
    }
    std::vector<std::string> seen;

  private:
    struct Pending {
        std::string caption;
        Step step;
    };
    static BOOL CALLBACK Find(HWND hwnd, LPARAM lParam) {
        auto* found = reinterpret_cast<std::pair<const std::string*, HWND>*>(lParam);
        if (IsWindowVisible(hwnd) && IsWindowEnabled(hwnd) && TextOf(hwnd) == *found->first) {
            found->second = hwnd;
            return FALSE;
        }
        return TRUE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        Script* self = current_;
        if (!self || self->steps_.empty() || self->busy_)
            return;
        std::pair<const std::string*, HWND> found{&self->steps_.front().caption, nullptr};
        EnumThreadWindows(GetCurrentThreadId(), &Script::Find, reinterpret_cast<LPARAM>(&found));
        if (!found.second)
            return;
        Pending step = std::move(self->steps_.front());
        self->steps_.pop_front();
        self->seen.push_back(step.caption);
        self->busy_ = true;
        step.step(found.second);
        self->busy_ = false;
    }
    static inline Script* current_ = nullptr;
    std::deque<Pending> steps_;
    UINT_PTR timer_ = 0;
    bool busy_ = false;
};

// The text of a message box.
inline std::string BoxText(HWND box) {
    return ItemText(box, 0xFFFF);
}

// The items of the pop-up menu open on this thread ("" for a separator).
inline std::vector<std::pair<std::string, UINT>> OpenMenuItems() {
    std::vector<std::pair<std::string, UINT>> items;
    HWND window = nullptr;
    while ((window = FindWindowExA(nullptr, window, "#32768", nullptr)) &&
           !IsWindowVisible(window)) {
    }
    HMENU menu = window ? reinterpret_cast<HMENU>(SendMessageA(window, 0x01E1, 0, 0)) : nullptr;
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        char text[64] = "";
        GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        items.push_back({text, GetMenuItemID(menu, i)});
    }
    return items;
}

// A window left open with no script to answer it would hang the run: after
// half a minute the test fails and the window is closed instead.
class Watchdog {
  public:
    Watchdog() { timer_ = SetTimer(nullptr, 0, 30000, &Watchdog::Fire); }
    ~Watchdog() { KillTimer(nullptr, timer_); }

  private:
    static BOOL CALLBACK Close(HWND hwnd, LPARAM) {
        // Owned windows only: the main window stays.
        if (GetWindow(hwnd, GW_OWNER) && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
            ADD_FAILURE() << "nothing answered \"" << TextOf(hwnd) << "\"";
            PostMessageA(hwnd, WM_COMMAND, IDCANCEL, 0);
        }
        return TRUE;
    }
    static void CALLBACK Fire(HWND, UINT, UINT_PTR, DWORD) {
        EnumThreadWindows(GetCurrentThreadId(), &Watchdog::Close, 0);
    }
    UINT_PTR timer_ = 0;
};

class WakelyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        static int serial = 0;
        path = std::string(temp) + "wakely_test_" + std::to_string(GetCurrentProcessId()) + "_" +
               std::to_string(++serial) + ".ini";
        DeleteFileA(path.c_str());
        app.instance = GetModuleHandleA(nullptr);
        app.clock = &clock;
        app.effects = &effects;
        app.rules = LocalTimeRules{};
        app.askIconFile = [this](HWND, std::string& file) {
            if (iconFiles.empty())
                return false;
            file = iconFiles.front();
            iconFiles.pop_front();
            return !file.empty();
        };
        app.askSoundFile = [this](HWND, std::string& file) {
            if (soundFiles.empty())
                return false;
            file = soundFiles.front();
            soundFiles.pop_front();
            return true;
        };
    }
    void TearDown() override {
        if (app.main)
            DestroyWindow(app.main);
        Pump();
        DeleteFileA(path.c_str());
        DeleteFileA((path + ".lock").c_str());
    }

    void WriteIni(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string ReadIni() {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    IniProfile Ini() { return IniProfile(ReadIni()); }

    // Loads alarm.ini as the program does at start and opens the main window.
    LoadResult Start() {
        app.file = std::make_unique<FileProfile>(path);
        EXPECT_TRUE(app.file->Load());
        app.wakeComputer = ReadWakeOption(*app.file);
        app.sound = ReadAlarmSound(*app.file);
        app.snoozeMinutes = ReadSnoozeMinutes(*app.file);
        const LoadResult result = LoadAlarms(*app.file, app.alarms, app.Now(), app.rules);
        main = CreateMainWindow(app);
        EXPECT_TRUE(main != nullptr);
        Pump();
        return result;
    }

    HWND List() { return GetDlgItem(main, IDC_LIST); }
    int Rows() { return static_cast<int>(SendMessageA(List(), LVM_GETITEMCOUNT, 0, 0)); }
    std::string Cell(int row, int column) {
        char text[256] = "";
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(List(), LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
        return text;
    }
    void Select(int row) {
        LVITEMA item{};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(List(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
    }
    void Command(UINT id) { PostMessageA(main, WM_COMMAND, id, 0); }

    std::string path;
    TestClock clock;
    RecordingEffects effects;
    Wakely app;
    HWND main = nullptr;
    std::deque<std::string> iconFiles, soundFiles;
    Watchdog watchdog;
};

} // namespace wakelytest
