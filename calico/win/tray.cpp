// The hidden window: the notification-area icon, its timers, the mouse, the
// hotkey and the tray menu.
#include "auto_insert.h"
#include "calico.h"
#include "day_icons.h"
#include "resource.h"
#include "shell_windows.h"
#include "text_cut.h"
#include "tray_keys.h"

#include <algorithm>
#include <cstring>

namespace calico {

namespace {

constexpr UINT kDateCheckMs = 5000;
constexpr UINT kFeedbackMs = 1250;
constexpr UINT kShiftDelayMs = 60000;
constexpr UINT kNoticeMs = 10000;
constexpr char kTipAction[] = " - Calico: double-click or Enter copies the date";

// The weekday name of the current reading as the icon's tip, and what the
// icon does: the tip is also what a screen reader calls the icon.
void SetTip() {
    CalicoState& s = Calico();
    NOTIFYICONDATAA& icon = s.icon;
    char weekday[32] = "";
    if (::GetDateFormatA(LOCALE_USER_DEFAULT, 0, &s.now, "dddd", weekday, sizeof weekday) <= 0)
        weekday[0] = '\0';
    ::lstrcpynA(icon.szTip, (std::string(weekday) + kTipAction).c_str(), sizeof icon.szTip);
}

// The program's own window to the front: the options window when it is open.
void BringProgramForward() {
    CalicoState& s = Calico();
    s.platform->BringToForeground(s.optionsWindow ? s.optionsWindow : s.window);
}

// Items of the tray menu that show a state (a check mark, a note), each set
// when the menu opens.
void (*const kMenuStates[])(HMENU) = {ShowHotkeyItem, ShowLogonItem};

// At the cursor for a click; where the shell says the icon is for a key.
void ShowTrayMenu(const suite::TrayCallback& call) {
    CalicoState& s = Calico();
    s.platform->BringToForeground(s.window);
    HMENU menu = ::LoadMenuA(s.instance, MAKEINTRESOURCEA(IDM_TRAY));
    if (!menu)
        return;
    HMENU popup = ::GetSubMenu(menu, 0);
    HMENU dates = ::CreatePopupMenu();
    ::AppendMenuA(dates, MF_STRING, CM_COPYSHORT, "&Short");
    ::AppendMenuA(dates, MF_STRING, CM_COPYLONG, "&Long");
    ::AppendMenuA(dates, MF_STRING, CM_COPYUSER, "&User");
    const char* title = s.options.settings.AutoInsert() ? "&Insert Date" : "&Copy Date";
    ::InsertMenuA(popup, 2, MF_BYPOSITION | MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(dates),
                  title);
    for (auto showState : kMenuStates)
        showState(popup);
    POINT at = call.anchored ? call.anchor : s.platform->CursorPos();
    int x = std::min<int>(at.x, ::GetSystemMetrics(SM_CXSCREEN) - dpi::Scale(65, s.windowDpi));
    s.platform->TrackMenu(popup, TPM_RIGHTALIGN | TPM_RIGHTBUTTON, x, at.y, s.window);
    // Lets the menu close when the user clicks elsewhere next time.
    ::PostMessageA(s.window, WM_NULL, 0, 0);
    ::DestroyMenu(menu);
}

void OnDoubleClick() {
    CopyWithFeedback(Calico().target, 0);
}

void RememberTarget() {
    CalicoState& s = Calico();
    HWND foreground = s.platform->ForegroundWindow();
    if (IsTargetCandidate(foreground))
        s.target = foreground;
}

void OnTrayIcon(WPARAM wParam, LPARAM lParam) {
    CalicoState& s = Calico();
    const suite::TrayCallback call = suite::ReadTrayCallback(ID_TRAYICON, wParam, lParam);
    if (!call.ours)
        return;
    const UINT mouse = call.mouse;
    if (s.optionsWindow || s.busy) {
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN)
            BringProgramForward();
        return;
    }
    switch (mouse) {
    case WM_RBUTTONDOWN:
        return ShowTrayMenu(call);
    case WM_LBUTTONDBLCLK:
        return OnDoubleClick();
    case WM_MOUSEMOVE:
        return RememberTarget();
    }
}

void OnFeedbackOver() {
    CalicoState& s = Calico();
    s.platform->StopTimer(s.window, TIMER_FEEDBACK);
    ShowDayImage(s.dayShown);
    s.busy = false;
}

void OnShiftTime() {
    CalicoState& s = Calico();
    ShiftIcon();
    s.platform->StopTimer(s.window, TIMER_SHIFT);
}

void OnShiftCommand() {
    CalicoState& s = Calico();
    ShiftIcon();
    if (s.target && ::IsWindow(s.target))
        s.platform->BringToForeground(s.target);
}

void OnExit() {
    ::DestroyWindow(Calico().window);
}

struct CommandEntry {
    UINT id;
    void (*handler)();
};

const CommandEntry kCommands[] = {
    {CM_OPTIONS, OpenOptions},
    {CM_SHIFTICON, OnShiftCommand},
    {CM_HOTKEY, ToggleHotkey},
    {CM_LOGON, ToggleLogon},
    {CM_COPYSHORT, [] { CopyDate('S'); }},
    {CM_COPYLONG, [] { CopyDate('L'); }},
    {CM_COPYUSER, [] { CopyDate('U'); }},
    {CM_EXIT, OnExit},
};

const CommandEntry kTimers[] = {
    {TIMER_DATECHECK, DateCheck},
    {TIMER_FEEDBACK, OnFeedbackOver},
    {TIMER_SHIFT, OnShiftTime},
    {TIMER_PASTE, PasteIntoTarget},
};

bool Dispatch(const CommandEntry* begin, const CommandEntry* end, UINT id) {
    for (const CommandEntry* e = begin; e != end; ++e) {
        if (e->id == id) {
            e->handler();
            return true;
        }
    }
    return false;
}

// The picture for a day (kFeedbackDay: the copy's feedback), image `number`
// of the user's style; in a high-contrast scheme one drawn in its colours.
HICON DayIcon(int day, int number) {
    CalicoState& s = Calico();
    if (!s.platform->HighContrast())
        return LoadDayImage(number);
    const bool feedback = day == kFeedbackDay;
    return DrawContrastDayIcon(feedback ? s.dayShown : day, dpi::SmallIconSize(s.windowDpi),
                               feedback);
}

void OnCreate(HWND window) {
    CalicoState& s = Calico();
    s.window = window;
    s.taskbarCreated = ::RegisterWindowMessageA("TaskbarCreated");
    s.platform->LocalNow(s.now);
    s.options = LoadOptions(*s.store);
    s.dayShown = s.now.wDay;

    NOTIFYICONDATAA& icon = s.icon;
    icon.cbSize = NOTIFYICONDATAA_V1_SIZE;
    icon.hWnd = window;
    icon.uID = ID_TRAYICON;
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | suite::kShowTip;
    icon.uCallbackMessage = WM_TRAYICON;
    SetTip();
    s.windowDpi = dpi::ForWindow(window);
    s.imageShown = DayImage(s.options.settings.Style(), s.dayShown);
    s.image.Reset(DayIcon(s.dayShown, s.imageShown));
    icon.hIcon = s.image.Get();
    AddIcon();
    s.platform->StartTimer(window, TIMER_DATECHECK, kDateCheckMs);
    if (s.options.settings.ShiftAtStartup())
        s.platform->StartTimer(window, TIMER_SHIFT, kShiftDelayMs);
    // After the icon: a taken key is told in a balloon from it.
    if (s.options.hotkey)
        RegisterDateHotkey();
}

// The DPI of the hidden window changed (its monitor's scale): the icon is
// drawn again for the size the notification area now asks.
void OnDpiChanged(WPARAM wParam, LPARAM lParam) {
    CalicoState& s = Calico();
    s.windowDpi = dpi::OnChanged(s.window, wParam, lParam);
    ShowDayImage(s.busy ? kFeedbackDay : s.dayShown);
}

void OnDestroy() {
    CalicoState& s = Calico();
    for (UINT_PTR id : {TIMER_DATECHECK, TIMER_FEEDBACK, TIMER_SHIFT, TIMER_PASTE})
        s.platform->StopTimer(s.window, id);
    UnregisterDateHotkey();
    s.platform->NotifyIcon(NIM_DELETE, s.icon);
    s.window = nullptr;
    ::PostQuitMessage(0);
}

} // namespace

bool IsOwnWindow(HWND window) {
    const CalicoState& s = Calico();
    return window == s.window || window == s.optionsWindow || window == s.helpWindow;
}

bool IsTargetCandidate(HWND window) {
    if (!window || IsOwnWindow(window))
        return false;
    char className[64] = "";
    ::GetClassNameA(window, className, sizeof className);
    return !suite::IsShellTrayClass(className);
}

void CopyWithFeedback(HWND target, int heldKey) {
    CalicoState& s = Calico();
    s.busy = true;
    ShowDayImage(kFeedbackDay);
    s.platform->StartTimer(s.window, TIMER_FEEDBACK, kFeedbackMs);
    CopyDateInto(s.options.settings.DefaultFormat(), target, heldKey);
}

void ShowNotice(const std::string& text) {
    CalicoState& s = Calico();
    NOTIFYICONDATAA note = s.icon;
    note.cbSize = NOTIFYICONDATAA_V2_SIZE; // the first size with a balloon
    note.uFlags = NIF_INFO;
    std::string info = CutText(text, sizeof note.szInfo - 1, AnsiLeadByte);
    std::memcpy(note.szInfo, info.c_str(), info.size() + 1);
    std::strcpy(note.szInfoTitle, "Calico");
    note.uTimeout = kNoticeMs;
    note.dwInfoFlags = NIIF_WARNING;
    s.platform->NotifyIcon(NIM_MODIFY, note);
}

// Each add asks for the keyboard's form: Enter copies, the menu key opens the menu.
void AddIcon() {
    CalicoState& s = Calico();
    if (s.platform->NotifyIcon(NIM_ADD, s.icon)) {
        NOTIFYICONDATAA version = suite::VersionRecord(s.window, ID_TRAYICON);
        s.platform->SetIconVersion(version);
    }
}

void ShiftIcon() {
    CalicoState& s = Calico();
    s.platform->NotifyIcon(NIM_DELETE, s.icon);
    AddIcon();
}

HICON LoadDayImage(int number) {
    CalicoState& s = Calico();
    // The notification area shows small icons: 16 pixels at 100 %, 24 at 150 %.
    const int size = dpi::SmallIconSize(s.windowDpi);
    return static_cast<HICON>(::LoadImageA(s.instance, MAKEINTRESOURCEA(number), IMAGE_ICON, size,
                                           size, LR_DEFAULTCOLOR));
}

void ShowDayImage(int day) {
    CalicoState& s = Calico();
    int number = DayImage(s.options.settings.Style(), day);
    HICON image = DayIcon(day, number);
    if (!image)
        return;
    s.icon.hIcon = image;
    s.imageShown = number;
    s.platform->NotifyIcon(NIM_MODIFY, s.icon);
    // The shell has its own copy now; the previous image can go.
    s.image.Reset(image);
}

void DateCheck() {
    CalicoState& s = Calico();
    s.platform->LocalNow(s.now);
    if (s.now.wDay == s.dayShown)
        return;
    s.dayShown = s.now.wDay;
    SetTip();
    // While the feedback picture shows, its timer puts the new day up.
    if (s.busy)
        s.platform->NotifyIcon(NIM_MODIFY, s.icon);
    else
        ShowDayImage(s.dayShown);
}

LRESULT CALLBACK CalicoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CalicoState& s = Calico();
    switch (message) {
    case WM_CREATE:
        OnCreate(window);
        return 0;
    case WM_TRAYICON:
        OnTrayIcon(wParam, lParam);
        return 0;
    case WM_HOTKEY:
        OnHotkey(static_cast<int>(wParam));
        return 0;
    case WM_TIMER:
        Dispatch(std::begin(kTimers), std::end(kTimers), static_cast<UINT>(wParam));
        return 0;
    case WM_COMMAND:
        if (Dispatch(std::begin(kCommands), std::end(kCommands), LOWORD(wParam)))
            return 0;
        break;
    case dpi::kChangedMessage:
        OnDpiChanged(wParam, lParam);
        return 0;
    case WM_SETTINGCHANGE:
        if (wParam != SPI_SETHIGHCONTRAST)
            break;
        [[fallthrough]];
    case WM_SYSCOLORCHANGE:
        // A scheme switched on or off, or its colours changed: the icon follows.
        ShowDayImage(s.busy ? kFeedbackDay : s.dayShown);
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    default:
        if (message == s.taskbarCreated && message != 0) {
            AddIcon(); // the shell restarted and forgot our icon
            return 0;
        }
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

} // namespace calico
