// The main window (dialog 103): its buttons, menus and keys, the
// notification-area icon, and the commands Add, Edit, Delete, Hide, Exit.
#include "instance_claim.h"
#include "resource.h"
#include "run_key_win32.h"
#include "tray_keys.h"
#include "wakely.h"

#include <commctrl.h>
#include <shellapi.h>

namespace wakely {

namespace {

constexpr UINT kTrayMessage = 0x8064;
constexpr UINT kColumnsDragged = WM_APP + 1; // after the list has taken the new width
constexpr UINT kTrayId = 1;
constexpr UINT kPbtResumeSuspend = 7;    // PBT_APMRESUMESUSPEND
constexpr UINT kPbtResumeAutomatic = 18; // PBT_APMRESUMEAUTOMATIC

HWND List(const Wakely& app) {
    return GetDlgItem(app.main, IDC_LIST);
}

// ---- menus ----

// `above`: the menu rises from the point, its last item nearest to it (the
// tray's, clear of the icon's tip, which shows below the pointer).
void ShowMenu(Wakely& app, UINT menuId, POINT at, bool above = false) {
    HMENU menu = LoadMenuA(app.instance, MAKEINTRESOURCEA(menuId));
    if (!menu)
        return;
    TrackPopupMenu(GetSubMenu(menu, 0),
                   TPM_LEFTALIGN | TPM_RIGHTBUTTON | (above ? TPM_BOTTOMALIGN : TPM_TOPALIGN), at.x,
                   at.y, 0, app.main, nullptr);
    DestroyMenu(menu);
    PostMessageA(app.main, WM_NULL, 0, 0); // lets a menu of the tray close properly
}

void ContextMenu(Wakely& app, LPARAM where) {
    const bool rowSelected = SelectedRow(app) >= 0;
    POINT at{static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
    if (where == -1) {
        // From the keyboard: beside the row that is focused and selected.
        const int row = static_cast<int>(SendMessageA(
            List(app), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED | LVNI_SELECTED));
        POINT pos{0, 0};
        if (row >= 0)
            SendMessageA(List(app), LVM_GETITEMPOSITION, row, reinterpret_cast<LPARAM>(&pos));
        at.x = pos.x + dpi::Scale(8, app.mainDpi);
        at.y = pos.y + dpi::Scale(pos.y <= 0 ? 24 : 8, app.mainDpi);
        ClientToScreen(List(app), &at);
    }
    ShowMenu(app, rowSelected ? IDM_CONTEXT_ROW : IDM_CONTEXT_EMPTY, at);
}

// ---- the notification-area icon ----

void AddTrayIcon(Wakely& app) {
    NOTIFYICONDATAA data{};
    data.cbSize = 88; // the first form of the record, understood by every shell
    data.hWnd = app.main;
    data.uID = kTrayId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | suite::kShowTip;
    data.uCallbackMessage = kTrayMessage;
    data.hIcon = app.trayIcon.Get();
    lstrcpynA(data.szTip, "Wakely", 64);
    // Enter on the icon then opens the window, the menu key its menu.
    if (app.effects->NotifyIcon(NIM_ADD, data))
        app.effects->SetIconVersion(suite::VersionRecord(app.main, kTrayId));
}

// The tray icon shows a new picture (one of another size).
void ModifyTrayIcon(Wakely& app) {
    NOTIFYICONDATAA data{};
    data.cbSize = 88;
    data.hWnd = app.main;
    data.uID = kTrayId;
    data.uFlags = NIF_ICON;
    data.hIcon = app.trayIcon.Get();
    app.effects->NotifyIcon(NIM_MODIFY, data);
}

void DeleteTrayIcon(Wakely& app) {
    NOTIFYICONDATAA data{};
    data.cbSize = 88;
    data.hWnd = app.main;
    data.uID = kTrayId;
    app.effects->NotifyIcon(NIM_DELETE, data);
}

void ShowMainWindow(Wakely& app) {
    app.startHidden = false;
    ShowWindow(app.main, IsIconic(app.main) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(app.main);
}

suite::RunKey& RunKeyOf(Wakely& app) {
    static suite::Win32RunKey registry;
    return app.runKey ? *app.runKey : registry;
}

BOOL CALLBACK FindNotification(HWND hwnd, LPARAM found) {
    if (IsWindowVisible(hwnd) && GetDlgItem(hwnd, IDC_SNOOZE_LENGTH)) {
        *reinterpret_cast<HWND*>(found) = hwnd;
        return FALSE;
    }
    return TRUE;
}

// A notification takes no keys of its own accord (they belong to the program
// in use); the icon's double-click or Enter hands it the keyboard.
bool FocusNotification() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindNotification, reinterpret_cast<LPARAM>(&found));
    if (!found)
        return false;
    SetForegroundWindow(found);
    SetActiveWindow(found);
    return true;
}

void OnTray(Wakely& app, WPARAM wParam, LPARAM lParam) {
    const suite::TrayCallback call = suite::ReadTrayCallback(kTrayId, wParam, lParam);
    if (!call.ours)
        return;
    const UINT event = call.mouse;
    if (event == WM_LBUTTONDBLCLK) {
        if (app.notifications.empty() || !FocusNotification())
            ShowMainWindow(app);
    } else if (event == WM_RBUTTONDOWN) {
        // With one of our boxes open, its question comes first.
        if (app.modalDepth > 0 || !app.notifications.empty()) {
            SetForegroundWindow(GetLastActivePopup(app.main));
            return;
        }
        POINT at = call.anchor;
        if (!call.anchored)
            GetCursorPos(&at);
        SetForegroundWindow(app.main);
        ShowMenu(app, IDM_TRAY, at, true);
    }
}

// ---- commands ----

void CmAdd(Wakely& app) {
    if (app.alarms.Full()) {
        RunModal(app, [&] {
            MessageBoxWakely(app.main,
                             "Wakely holds at most 1,000 alarms. Delete an alarm before adding "
                             "another one.",
                             MB_OK | MB_ICONINFORMATION);
        });
        return;
    }
    AlarmRecord record;
    record.dayMask = 0; // no days yet: made MONTHLY, it offers the day it is due
    const int64_t now = app.Now();
    record.due = FloorDiv(now, 60) * 60 + 3600;
    suite::Icon icon = LoadBuiltinIcon(app, 0, DialogIconSize(app)); // the list keeps its own copy
    if (!RunModal(app, [&] { return RunAlarmDialog(app, app.main, record, icon); }))
        return;
    record.clock = ClockOf(record, app.rules); // the due may move to another day
    record.due = NextDueTime(record, app.Now(), app.rules);
    if (record.due == 0) // a ONCE alarm in the past: nothing to add
        return;
    bool written;
    record.id = SaveAlarm(*app.file, 0, record, app.rules, &written);
    AlarmRecord* stored = app.alarms.PushFront(record);
    AppendRow(app, *stored);
    RefreshList(app);
    ArmAlarm(app, *stored);
    UpdateWakeTimer(app);
    CheckWritten(app, app.main, written);
}

void CmEdit(Wakely& app) {
    AlarmRecord* record = SelectedRecord(app);
    if (!record)
        return;
    AlarmRecord copy = *record;
    DisarmAlarm(app, *record);
    suite::Icon icon = LoadAlarmIcon(app, copy, DialogIconSize(app));
    const bool ok = RunModal(app, [&] { return RunAlarmDialog(app, app.main, copy, icon); });
    // The record may have gone meanwhile (a ONCE alarm whose notification ended).
    record = RowOf(app, record) >= 0 ? record : nullptr;
    if (ok && record) {
        copy.clock = ClockOf(copy, app.rules);
        copy.due = NextDueTime(copy, app.Now(), app.rules);
        copy.snooze = 0; // changed, it rings next at the time it is set for
    }
    if (!ok || !record || copy.due == 0) {
        if (record)
            ArmAlarm(app, *record);
        return;
    }
    bool written;
    // Only what the edit changed is written; an alarm another program removed
    // meanwhile comes back as a new one, since the user has just set it.
    copy.id = SaveAlarm(*app.file, record->id, copy, app.rules, &written, record);
    if (copy.id == 0 && written)
        copy.id = SaveAlarm(*app.file, 0, copy, app.rules, &written);
    *record = copy;
    UpdateRow(app, *record);
    RefreshList(app);
    ArmAlarm(app, *record);
    UpdateWakeTimer(app);
    CheckWritten(app, app.main, written);
}

void CmDelete(Wakely& app) {
    AlarmRecord* record = SelectedRecord(app);
    if (!record)
        return;
    RemoveAlarmRow(app, record);
    const bool written = DeleteAlarm(*app.file, app.alarms, record);
    EnableRowCommands(app);
    UpdateWakeTimer(app);
    CheckWritten(app, app.main, written);
}

void CmExit(Wakely& app) {
    if (RunModal(app, [&] { return AskExit(app, app.main); }))
        EndMainWindow(app);
}

void CmAbout(Wakely& app) {
    RunModal(app, [&] { RunAboutBox(app, app.main); });
}

void CmWake(Wakely& app) {
    app.wakeComputer = !app.wakeComputer;
    CheckMenuItem(GetSystemMenu(app.main, FALSE), CM_WAKE,
                  MF_BYCOMMAND | (app.wakeComputer ? MF_CHECKED : MF_UNCHECKED));
    const bool written = WriteWakeOption(*app.file, app.wakeComputer);
    UpdateWakeTimer(app);
    CheckWritten(app, app.main, written);
}

void ShowLogonItem(Wakely& app) {
    CheckMenuItem(
        GetSystemMenu(app.main, FALSE), CM_LOGON,
        MF_BYCOMMAND |
            (suite::LogonOption(RunKeyOf(app), "Wakely").IsOn() ? MF_CHECKED : MF_UNCHECKED));
}

// Switched on, Wakely starts at log-on with its icon only.
void CmLogon(Wakely& app) {
    suite::LogonOption option(RunKeyOf(app), "Wakely");
    if (option.IsOn())
        option.SwitchOff();
    else
        option.SwitchOn(suite::ThisProgram(), {});
    ShowLogonItem(app);
}

void CmSound(Wakely& app) {
    RunModal(app, [&] { return RunSoundDialog(app, app.main); });
}

// What Wakely adds to its window's system menu, in order; 0 is a separator.
struct SystemMenuItem {
    UINT id;
    const char* text;
};
constexpr SystemMenuItem kSystemMenu[] = {
    {0, nullptr},
    {CM_ABOUT, "&About"},
    {CM_LOGON, "Start Wakely When I &Log On"},
    {CM_WAKE, "&Wake the computer for alarms"},
    {CM_SOUND, "Alarm &Sound..."},
};

static_assert((CM_ABOUT | CM_LOGON | CM_WAKE | CM_SOUND) % 16 == 0,
              "system-menu ids must leave the four low bits free");

void AddSystemMenuItems(Wakely& app) {
    HMENU system = GetSystemMenu(app.main, FALSE);
    for (const SystemMenuItem& item : kSystemMenu)
        AppendMenuA(system, item.id ? MF_STRING : MF_SEPARATOR, item.id, item.text);
    CheckMenuItem(system, CM_WAKE, MF_BYCOMMAND | (app.wakeComputer ? MF_CHECKED : MF_UNCHECKED));
    ShowLogonItem(app);
}

// False for the system's own commands. The system uses the four low bits of
// the id, so they are masked off before the comparison.
bool OnSystemCommand(Wakely& app, WPARAM id) {
    switch (id & 0xFFF0) {
    case CM_ABOUT:
        CmAbout(app);
        return true;
    case CM_WAKE:
        CmWake(app);
        return true;
    case CM_LOGON:
        CmLogon(app);
        return true;
    case CM_SOUND:
        CmSound(app);
        return true;
    }
    return false;
}

void OnCommand(Wakely& app, UINT id) {
    switch (id) {
    case IDOK: // Enter
        if (SelectedRow(app) >= 0)
            CmEdit(app);
        break;
    case CM_EXIT:
    case CM_TRAYCLOSE:
        CmExit(app);
        break;
    case CM_ABOUT:
        CmAbout(app);
        break;
    case CM_HIDE:
        ShowWindow(app.main, SW_HIDE);
        break;
    case CM_ADD:
        CmAdd(app);
        break;
    case CM_EDIT:
        CmEdit(app);
        break;
    case CM_DELETE:
        CmDelete(app);
        break;
    case CM_OPEN:
        ShowMainWindow(app);
        break;
    }
}

LRESULT OnListNotify(Wakely& app, NMHDR& header) {
    switch (header.code) {
    case LVN_GETDISPINFOA:
        SupplyRow(app, reinterpret_cast<NMLVDISPINFOA&>(header));
        break;
    case LVN_ODFINDITEMA:
    case LVN_ODFINDITEMW:
        return FindRow(app, header);
    case LVN_ITEMCHANGED:
        EnableRowCommands(app);
        break;
    case NM_DBLCLK:
        if (SelectedRow(app) >= 0)
            CmEdit(app);
        break;
    case LVN_KEYDOWN:
        switch (reinterpret_cast<NMLVKEYDOWN&>(header).wVKey) {
        case VK_INSERT:
            CmAdd(app);
            break;
        case VK_DELETE:
            CmDelete(app);
            break;
        }
        break;
    }
    return 0;
}

void ReleaseMainIcons(Wakely& app) {
    app.trayIcon.Reset();
    app.windowIcon.Reset();
}

// The program's icon drawn for the main window's DPI: small in the
// notification area and the title bar, large for the task switcher.
void LoadMainIcons(Wakely& app) {
    suite::Icon small(static_cast<HICON>(LoadImageA(app.instance, MAKEINTRESOURCEA(IDI_WAKELY),
                                                    IMAGE_ICON, dpi::SmallIconSize(app.mainDpi),
                                                    dpi::SmallIconSize(app.mainDpi), 0)));
    suite::Icon large(
        static_cast<HICON>(LoadImageA(app.instance, MAKEINTRESOURCEA(IDI_WAKELY), IMAGE_ICON,
                                      dpi::IconSize(app.mainDpi), dpi::IconSize(app.mainDpi), 0)));
    SendMessageA(app.main, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.Get()));
    SendMessageA(app.main, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large.Get()));
    // The window shows the new ones now: the old ones go.
    app.trayIcon = std::move(small);
    app.windowIcon = std::move(large);
}

// Moved to a monitor of another scale (or its scale changed): the window
// takes the place the system suggests, and what Wakely drew for the old DPI
// is drawn again. The dialog manager scales the font and the controls.
void OnDpiChanged(Wakely& app, WPARAM wParam, LPARAM lParam) {
    const int oldDpi = app.mainDpi;
    app.mainDpi = dpi::OnChanged(app.main, wParam, lParam);
    LoadMainIcons(app);
    ModifyTrayIcon(app);
    RescaleList(app, oldDpi);
}

void OnInit(HWND hwnd, Wakely& app) {
    app.main = hwnd;
    SetWindowLongPtrA(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(&app));
    app.mainDpi = dpi::ForWindow(hwnd);
    LoadMainIcons(app);
    FillList(app);

    AddSystemMenuItems(app);

    app.taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
    suite::AnswerClaimsIn(hwnd);
    AddTrayIcon(app);
    ArmAll(app);
    EnableRowCommands(app);
}

void OnDestroy(Wakely& app) {
    suite::StopAnsweringClaimsIn(app.main);
    DeleteTrayIcon(app);
    for (const AlarmRecord& r : app.alarms)
        DisarmAlarm(app, r);
    ReleaseMainIcons(app);
    app.effects->SetWakeTimer(0);
    app.main = nullptr;
    app.images = nullptr; // the list view destroys it
    app.rows.clear();
    app.rowImages.clear();
}

// The list here, the up-down arrows and tooltips of the other dialogs: their
// classes must exist before a dialog that holds one is made.
void InitControls() {
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
}

INT_PTR CALLBACK MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        OnInit(hwnd, *reinterpret_cast<Wakely*>(lParam));
        return TRUE;
    }
    Wakely* app = reinterpret_cast<Wakely*>(GetWindowLongPtrA(hwnd, DWLP_USER));
    if (!app)
        return FALSE;
    if (app->taskbarCreated && message == app->taskbarCreated) {
        AddTrayIcon(*app); // the shell started again
        return TRUE;
    }
    switch (message) {
    case WM_COMMAND:
        OnCommand(*app, LOWORD(wParam));
        return TRUE;
    case WM_SYSCOMMAND:
        return OnSystemCommand(*app, wParam);
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // The list passes on its header's: a divider dragged or double-clicked.
        switch (header->code) {
        case HDN_ENDTRACKA:
        case HDN_ENDTRACKW:
        case HDN_DIVIDERDBLCLICKA:
        case HDN_DIVIDERDBLCLICKW:
            PostMessageA(hwnd, kColumnsDragged, 0, 0);
            break;
        }
        if (header->idFrom == IDC_LIST)
            SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, OnListNotify(*app, *header));
        return TRUE;
    }
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wParam) == List(*app)) {
            ContextMenu(*app, lParam);
            return TRUE;
        }
        return FALSE;
    case WM_TIMER:
        OnAlarmTimer(*app, wParam);
        return TRUE;
    case kTrayMessage:
        OnTray(*app, wParam, lParam);
        return TRUE;
    case kColumnsDragged:
        KeepUserColumns(*app);
        return TRUE;
    case WM_TIMECHANGE:
        OnClockChanged(*app);
        return TRUE;
    case WM_INITMENUPOPUP:
        if (HIWORD(lParam)) // the system menu: the Run value may have changed meanwhile
            ShowLogonItem(*app);
        return FALSE;
    case WM_WINDOWPOSCHANGING:
        // Started at log-on: the dialog's own showing is held back.
        if (app->startHidden)
            reinterpret_cast<WINDOWPOS*>(lParam)->flags &= ~SWP_SHOWWINDOW;
        return FALSE;
    case WM_COPYDATA:
        // Another copy was started on our alarm.ini: we come forward.
        if (!suite::AsksFor(message, lParam, app->claimKey))
            return FALSE;
        ShowMainWindow(*app);
        SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, TRUE);
        return TRUE;
    case WM_POWERBROADCAST:
        if (wParam == kPbtResumeSuspend || wParam == kPbtResumeAutomatic)
            OnClockChanged(*app);
        SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, TRUE);
        return TRUE;
    case WM_ENDSESSION:
        // The session ends, or an installer asks the program to close (as the
        // Restart Manager does): every change is already in alarm.ini, so the
        // program ends without the exit question and takes its icon away.
        if (wParam)
            EndMainWindow(*app);
        return TRUE;
    case dpi::kChangedMessage:
        OnDpiChanged(*app, wParam, lParam);
        return FALSE; // the dialog manager scales the rest
    case WM_DESTROY:
        OnDestroy(*app);
        return TRUE;
    }
    return FALSE;
}

} // namespace

INT_PTR RunMainWindow(Wakely& app) {
    app.modal = true;
    InitControls();
    return DialogBoxParamA(app.instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr, MainProc,
                           reinterpret_cast<LPARAM>(&app));
}

HWND CreateMainWindow(Wakely& app) {
    app.modal = false;
    InitControls();
    return CreateDialogParamA(app.instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr, MainProc,
                              reinterpret_cast<LPARAM>(&app));
}

void EndMainWindow(Wakely& app) {
    if (!app.main)
        return;
    if (app.modal)
        EndDialog(app.main, IDOK);
    else
        DestroyWindow(app.main);
}

} // namespace wakely
