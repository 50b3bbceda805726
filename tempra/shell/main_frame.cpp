#include "main_frame.h"

#include "resource.h"
#include "tempra.h"

namespace tempra {

// clang-format off
WL_BEGIN_TABLE(SchedulerFrame)
    WL_EV(WM_SYSCOMMAND, EvSysCommand),
    WL_EV(WM_DROPFILES, EvDropFiles),
    WL_EV(WM_COPYDATA, EvCopyData),
    WL_EV(WM_TIMER, EvTimer),
    WL_EV(WM_TIMECHANGE, EvTimeChange),
    WL_EV(WM_SETTINGCHANGE, EvSettingChange),
    WL_EV(WM_POWERBROADCAST, EvPowerBroadcast),
WL_END_TABLE
// clang-format on

LRESULT SchedulerFrame::EvTimer(WPARAM wParam, LPARAM lParam) {
    if (wParam == ID_SCHEDULER_TIMER)
        return app_.EvTimer(wParam, lParam);
    return DefaultProc(WM_TIMER, wParam, lParam);
}

LRESULT SchedulerFrame::EvTimeChange(WPARAM, LPARAM) {
    app_.ClockChanged(false);
    return 0;
}

// Also the zone's daylight rules and the regional two-digit-year setting.
LRESULT SchedulerFrame::EvSettingChange(WPARAM wParam, LPARAM lParam) {
    app_.ClockChanged(false);
    return DefaultProc(WM_SETTINGCHANGE, wParam, lParam);
}

LRESULT SchedulerFrame::EvPowerBroadcast(WPARAM wParam, LPARAM lParam) {
    if (wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND)
        app_.ClockChanged(true);
    return DefaultProc(WM_POWERBROADCAST, wParam, lParam);
}

void SchedulerFrame::SetupWindow() {
    HMENU sys = ::GetSystemMenu(hwnd_, FALSE);
    // Before the close item, in this order; the compact switch leads them.
    ::InsertMenuA(sys, SC_CLOSE, MF_BYCOMMAND | MF_STRING | MF_CHECKED, SC_TOGGLECOMPACT,
                  "Show &Menus");
    ::InsertMenuA(sys, SC_CLOSE, MF_BYCOMMAND | MF_STRING | MF_CHECKED, SC_ENABLESCHEDULING,
                  "&Enable Scheduling");
    ::InsertMenuA(sys, SC_CLOSE, MF_BYCOMMAND | MF_STRING, SC_ALWAYSONTOP, "&Always On Top");
    ::InsertMenuA(sys, SC_CLOSE, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr);
}

void SchedulerFrame::DpiChanged(int dpi) {
    app_.DpiChanged(dpi);
}

void SchedulerFrame::CleanupWindow() {
    suite::StopAnsweringClaimsIn(hwnd_);
    // A menu bar put away by the compact state is not destroyed with the window.
    if (menuBar_ && ::GetMenu(hwnd_) != menuBar_)
        ::DestroyMenu(menuBar_);
    menuBar_ = nullptr;
}

bool SchedulerFrame::CanClose() {
    return app_.CanClose();
}

void SchedulerFrame::CheckSystemItem(UINT id, bool on) {
    ::CheckMenuItem(::GetSystemMenu(hwnd_, FALSE), id,
                    MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

LRESULT SchedulerFrame::EvSysCommand(WPARAM wParam, LPARAM lParam) {
    // The low bits of these ids are significant: compare them whole.
    switch (wParam) {
    case SC_TOGGLECOMPACT:
        CmToggleSize();
        return 0;
    case SC_ALWAYSONTOP:
        CmToggleAlwaysOnTop();
        return 0;
    case SC_ENABLESCHEDULING:
        CmToggleScheduling();
        return 0;
    default:
        return DefaultProc(WM_SYSCOMMAND, wParam, lParam);
    }
}

// Another tempra asks whether this one runs a schedule.
LRESULT SchedulerFrame::EvCopyData(WPARAM, LPARAM lParam) {
    return app_.AnswerClaimQuery(WM_COPYDATA, lParam) ? TRUE : FALSE;
}

LRESULT SchedulerFrame::EvDropFiles(WPARAM wParam, LPARAM) {
    app_.EvDropFiles(reinterpret_cast<HDROP>(wParam));
    return 0;
}

void SchedulerFrame::SetAlwaysOnTop(bool on) {
    ::SetWindowPos(hwnd_, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void SchedulerFrame::ToggleControl() {
    if (::GetDlgItem(hwnd_, IDW_CONTROLBAR))
        Send(WM_COMMAND, IDW_CONTROLBAR, 0);
}

void SchedulerFrame::ToggleStatus() {
    if (::GetDlgItem(hwnd_, IDW_STATUSBAR))
        Send(WM_COMMAND, IDW_STATUSBAR, 0);
}

void SchedulerFrame::CmToggleAlwaysOnTop() {
    alwaysOnTop_ = !alwaysOnTop_;
    CheckSystemItem(SC_ALWAYSONTOP, alwaysOnTop_);
    SetAlwaysOnTop(alwaysOnTop_);
}

void SchedulerFrame::CmToggleScheduling() {
    schedulingEnabled_ = !schedulingEnabled_;
    CheckSystemItem(SC_ENABLESCHEDULING, schedulingEnabled_);
    app_.SetSchedulingDisabled(!schedulingEnabled_);
    if (schedulingEnabled_)
        app_.ClearStatusBar();
    else
        app_.SetStatusText("Scheduling disabled");
}

// Compact: the menu bar is put away (the recent files still go into it) and
// the caption shows "Tempra" alone; the system menu still carries every
// switch. The window stays an ordinary one, with its task-bar button and its
// place in Alt+Tab.
void SchedulerFrame::CmToggleSize() {
    compact_ = !compact_;
    if (compact_) {
        SetText("Tempra");
        menuBar_ = ::GetMenu(hwnd_);
        ::SetMenu(hwnd_, nullptr);
    } else if (menuBar_) {
        ::SetMenu(hwnd_, menuBar_);
        menuBar_ = nullptr;
    }
    CheckSystemItem(SC_TOGGLECOMPACT, !compact_);
    if (!compact_)
        app_.SetMainWindowCaption();
    if (!app_.Restoring() && app_.ControlBarShown()) {
        ToggleControl();
        ToggleControl();
    }
    // The frame is laid out anew in place: moving it would lose the restored
    // position of a minimized or maximized window.
    ::SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    Layout();
}

} // namespace tempra
