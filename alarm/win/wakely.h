#pragma once
// The Wakely program's one state record and the procedures over it.
#include "alarm_list.h"
#include "alarm_sound.h"
#include "file_profile.h"
#include "handle.h"
#include "list_columns.h"
#include "logon_start.h"
#include "snooze.h"
#include "wake_timer.h"
#include "win/dpi.h"

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace wakely {

// Effects that must not reach the machine in a test: the sounds, and the
// following.
class AlarmEffects : public SoundPlayer {
  public:
    // Keeps the machine awake and the display on while a notification shows.
    virtual void KeepAwake(bool on) = 0;
    // Sets the timer that wakes a sleeping computer; 0 cancels it.
    virtual void SetWakeTimer(int64_t instant) = 0;
    // Adds (NIM_ADD), changes (NIM_MODIFY) or deletes (NIM_DELETE) the
    // notification-area icon.
    virtual bool NotifyIcon(DWORD message, const NOTIFYICONDATAA& data) = 0;
    // NIM_SETVERSION: the icon's keyboard form (tray_keys.h).
    virtual bool SetIconVersion(const NOTIFYICONDATAA&) { return false; }
};

// The platform's: MessageBeep, PlaySound, the thread's execution state, a
// waitable timer with resume.
class Win32Effects : public AlarmEffects {
  public:
    ~Win32Effects() override;
    void Beep() override;
    bool PlayFile(const std::string& file, bool loop) override;
    void StopSound() override;
    void KeepAwake(bool on) override;
    void SetWakeTimer(int64_t instant) override;
    bool NotifyIcon(DWORD message, const NOTIFYICONDATAA& data) override;
    bool SetIconVersion(const NOTIFYICONDATAA& data) override;
    // Whether the last SetWakeTimer reached the platform.
    bool WakeTimerSet() const { return wake_.IsSet(); }

  protected:
    // The platform's calls behind Beep, which a test records.
    virtual BOOL SystemBeep(UINT type) { return ::MessageBeep(type); }
    virtual BOOL Tone(DWORD hertz, DWORD ms) { return ::Beep(hertz, ms); }

  private:
    using PlaySoundFn = BOOL(WINAPI*)(LPCSTR, HMODULE, DWORD);
    PlaySoundFn PlaySoundFunction();

    suite::WakeTimer wake_;
    // The sound library, loaded when a file is first played: most starts
    // never need it.
    HMODULE winmm_ = nullptr;
};

// Whether a file can be read and holds a wave sound.
bool IsWaveFile(const std::string& path);

// The platform's clock: GetSystemTimeAsFileTime.
class SystemAlarmClock : public AlarmClock {
  public:
    int64_t NowMs() const override;
};

using RowImageKey = std::pair<std::string, int32_t>;

// A notification on the screen and the alarm it rang for.
struct RingingWindow {
    HWND window;
    uint32_t alarm;
};

// Everything the program holds while it runs.
struct Wakely {
    HINSTANCE instance = nullptr;
    AlarmList alarms;
    std::unique_ptr<FileProfile> file; // alarm.ini
    const AlarmClock* clock = nullptr;
    LocalTimeRules rules;
    std::function<LocalTimeRules()> readRules; // again after a clock or zone change
    AlarmEffects* effects = nullptr;
    // The file questions of the icon chooser and the sound dialog; false
    // when cancelled.
    std::function<bool(HWND owner, std::string& file)> askIconFile;
    std::function<bool(HWND owner, std::string& file)> askSoundFile;
    bool wakeComputer = false;
    AlarmSound sound;                          // what a ringing alarm sounds like
    int snoozeMinutes = kDefaultSnoozeMinutes; // the length offered first
    Ringer ringer;                             // sounds while notifications are open

    // The user's Run key ("Start Wakely When I Log On"); the registry's when none.
    suite::RunKey* runKey = nullptr;
    // Started at log-on: the main window stays hidden (the icon shows) until
    // the user opens it.
    bool startHidden = false;
    // What this copy claims: one Wakely per alarm.ini; another copy started
    // on it brings this one forward.
    std::string claimKey;

    HWND main = nullptr;
    bool modal = true;           // the main window runs as a modal dialog
    int mainDpi = dpi::kBase;    // the DPI the main window is shown at
    HIMAGELIST images = nullptr; // owned by the list view
    // The list's rows in order, one alarm each (the list asks for what it shows).
    std::vector<AlarmRecord*> rows;
    // The list's image of each icon (icon file, number) shown so far.
    std::map<RowImageKey, int> rowImages;
    ColumnWidths userColumns{};  // set by dragging a divider, at 100 %; 0 for none
    ColumnWidths shownColumns{}; // as last set, in the main window's pixels
    suite::Icon trayIcon;        // small: the notification area, the title bar
    suite::Icon windowIcon;      // large: the task switcher
    UINT taskbarCreated = 0;
    int modalDepth = 0; // our modal windows open over the main window
    // In the order they opened; the main window is disabled while any is.
    std::vector<RingingWindow> notifications;
    HHOOK keysHook = nullptr; // gives the notifications their keys
    bool writeErrorShown = false;

    int64_t Now() const { return clock->Now(); }
};

// Runs one of our modal windows, counted in modalDepth while it is open.
// Its end enables the main window; with notifications still open it stays
// disabled until they are answered.
template <class Dialog> auto RunModal(Wakely& app, Dialog dialog) {
    struct Open {
        Wakely& app;
        ~Open() {
            --app.modalDepth;
            if (!app.notifications.empty() && app.main)
                EnableWindow(app.main, FALSE);
        }
    } open{app};
    ++app.modalDepth;
    return dialog();
}

// alarm.ini where the profile functions keep it: the Windows folder.
std::string DefaultAlarmIniPath();
// Whether this process runs with file virtualisation (a standard user's
// 32-bit program without an execution level, on Vista and later).
bool FilesVirtualised();
// The key of the one-copy claim: the file Wakely really reads and writes,
// which under virtualisation is the user's copy in the VirtualStore whether
// or not that copy exists yet (a key taken from the file found would change
// with the first write, and let a second Wakely run on the same copy).
std::string AlarmIniClaimKey(const std::string& iniPath);

// The main window (dialog 103). Modal for the program; modeless for tests,
// which then pump messages and end it with EndMainWindow.
INT_PTR RunMainWindow(Wakely& app);
HWND CreateMainWindow(Wakely& app);
void EndMainWindow(Wakely& app);

// Dialogs over one working record; true for OK.
bool RunAlarmDialog(Wakely& app, HWND owner, AlarmRecord& record, suite::Icon& icon);
bool RunSetTimeDialog(Wakely& app, HWND owner, AlarmRecord& record);
// The new 32 x 32 image, or nullptr for Cancel (record unchanged).
suite::Icon RunIconChooser(Wakely& app, HWND owner, AlarmRecord& record);
// Opens the notification of an alarm, sounding until it is answered; `shownAt`
// is the instant its texts tell; the icon becomes the notification's. It
// answers at once, whatever else is open: `answered` gets the instant it was
// snoozed until, 0 when dismissed. False when no window could be made.
bool OpenNotification(Wakely& app, HWND owner, const AlarmRecord& record, suite::Icon icon,
                      int64_t shownAt, std::function<void(int64_t snoozeUntil)> answered);
// Whether the alarm's notification is on the screen.
bool NotificationOpenFor(const Wakely& app, uint32_t alarm);
// The alarm sound question (system menu); true when a sound was chosen.
bool RunSoundDialog(Wakely& app, HWND owner);
void RunAboutBox(Wakely& app, HWND owner);
// The exit question: true for OK.
bool AskExit(Wakely& app, HWND owner);

// Timers: one per alarm, identified by its number.
void ArmAlarm(Wakely& app, const AlarmRecord& record);
void DisarmAlarm(Wakely& app, const AlarmRecord& record);
void ArmAll(Wakely& app);
void UpdateWakeTimer(Wakely& app);
// A timer of the main window expired.
void OnAlarmTimer(Wakely& app, UINT_PTR id);
// The clock, the time zone or the machine's sleep changed what "now" is.
void OnClockChanged(Wakely& app);

// Icons: from the icon file or the built-in set, 175 the fallback; size is
// the side in pixels (dpi::SmallIconSize or dpi::IconSize of the window that
// shows it).
suite::Icon LoadAlarmIcon(const Wakely& app, const AlarmRecord& record, int size);
suite::Icon LoadBuiltinIcon(const Wakely& app, int number, int size);
// Icon `index` of an icon file, program or library at a size; none (or a
// handle below 2) when the file has no such icon.
suite::Icon ExtractFileIcon(const std::string& file, int index, int size);
// The large icon for the dialogs that show an alarm's icon at the main
// window's DPI.
int DialogIconSize(const Wakely& app);
// Puts an icon into a dialog's icon control; the icon it showed before is
// returned (the caller's to release).
HICON SetControlIcon(HWND dialog, int id, HICON icon);

// After a write of alarm.ini: a failure is reported, once until a write succeeds again.
void CheckWritten(Wakely& app, HWND owner, bool written);
// Message box captioned "Wakely".
int MessageBoxWakely(HWND owner, const std::string& text, UINT type);

// The main window's list of alarms (alarm_rows.cpp).
// Columns, the image list and one row per alarm, when the main window opens.
void FillList(Wakely& app);
// The main window's DPI changed from oldDpi to app.mainDpi: icons of the new
// size and columns as wide as before, in the new pixels.
void RescaleList(Wakely& app, int oldDpi);
// Each column as wide as its texts, the subject the rest of the list; a width
// the user set stays. Again with every RefreshList.
void FitListColumns(Wakely& app);
// The user dragged a divider: the widths that changed are kept in alarm.ini.
void KeepUserColumns(Wakely& app);
void AppendRow(Wakely& app, AlarmRecord& record);
// After an edit: the row drawn again, its icon too.
void UpdateRow(Wakely& app, AlarmRecord& record);
// The row of a record, -1 when it has none.
int RowOf(const Wakely& app, const AlarmRecord* record);
int SelectedRow(const Wakely& app);
AlarmRecord* SelectedRecord(const Wakely& app);
// Edit and Delete only while a row is selected.
void EnableRowCommands(Wakely& app);
// Every column and the icon come from the record each time a row is drawn.
void SupplyRow(Wakely& app, NMLVDISPINFOA& info);
// Typing in the list: the next row whose name begins with the typed text, -1 for none.
int FindRow(const Wakely& app, const NMHDR& find);
// Removes the alarm's row and timer before it is deleted.
void RemoveAlarmRow(Wakely& app, const AlarmRecord* record);
void RefreshList(Wakely& app);

// The platform's file-open dialog, for an icon file and for a sound file.
bool AskFileName(HWND owner, const char* title, const char* filters, std::string& file);
bool AskIconFileName(HWND owner, std::string& file);
bool AskSoundFileName(HWND owner, std::string& file);

} // namespace wakely
