// The notification window (107): an alarm's name, icon, the time it rang and
// its note, with Snooze and its lengths beside the note. It sounds until it
// is answered. It opens on top of every window but does not take the
// keyboard: keys typed for another program stay there and can neither snooze
// nor dismiss it. Once clicked, its close box and Escape dismiss it; it has no
// default button, so Enter answers nothing.
#include "resource.h"
#include "wakely.h"

namespace wakely {

namespace {

constexpr UINT_PTR kSoundTick = 1;
constexpr UINT kSoundTickMs = 250;

struct Notification {
    Wakely* app;
    const AlarmRecord* record;
    HICON icon; // the caller's
    int64_t shownAt;
    HICON redrawn = nullptr; // ours: the icon drawn again for a new DPI
    bool soundFailed = false;
    bool answered = false;
    int64_t snoozeUntil = 0;
};

Notification& Args(HWND hwnd) {
    return *reinterpret_cast<Notification*>(GetWindowLongPtrA(hwnd, DWLP_USER));
}

void OnInit(HWND hwnd, Notification& n) {
    SetWindowLongPtrA(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(&n));
    const Wakely& app = *n.app;
    SetWindowTextA(hwnd, n.record->name.c_str());
    SetControlIcon(hwnd, IDC_ALARMICON, n.icon);
    SetDlgItemTextA(hwnd, IDC_DATE, DateText(n.shownAt, app.rules).c_str());
    SetDlgItemTextA(hwnd, IDC_TIME, TimeText(n.shownAt, app.rules).c_str());
    SetDlgItemTextA(hwnd, IDC_SUBJECT, SubjectText(n.record->subject).c_str());
    HWND lengths = GetDlgItem(hwnd, IDC_SNOOZE_LENGTH);
    for (const int minutes : kSnoozeMinutes) {
        const std::string text = std::to_string(minutes) + " minutes";
        const LRESULT at =
            SendMessageA(lengths, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (minutes == app.snoozeMinutes)
            SendMessageA(lengths, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
    ShowWindow(GetDlgItem(hwnd, IDC_SOUND_NOTE), n.soundFailed ? SW_SHOWNA : SW_HIDE);
    SetTimer(hwnd, kSoundTick, kSoundTickMs, nullptr);
}

void Snooze(HWND hwnd, Notification& n) {
    Wakely& app = *n.app;
    const LRESULT at = SendDlgItemMessageA(hwnd, IDC_SNOOZE_LENGTH, CB_GETCURSEL, 0, 0);
    const int minutes = at >= 0 && static_cast<std::size_t>(at) < kSnoozeMinutes.size()
                            ? kSnoozeMinutes[static_cast<std::size_t>(at)]
                            : app.snoozeMinutes;
    n.snoozeUntil = app.Now() + minutes * 60;
    n.answered = true;
    if (minutes != app.snoozeMinutes) {
        app.snoozeMinutes = minutes;
        CheckWritten(app, app.main, WriteSnoozeMinutes(*app.file, minutes));
    }
}

INT_PTR CALLBACK NotificationProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OnInit(hwnd, *reinterpret_cast<Notification*>(lParam));
        // No focus now: it would take the keyboard from the user's program.
        // Once clicked, the window gives it to the note.
        return FALSE;
    case WM_TIMER:
        if (wParam == kSoundTick) {
            Wakely& app = *Args(hwnd).app;
            app.ringer.Tick(*app.effects, app.clock->NowMs());
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDCANCEL: // the close box, Escape
            Args(hwnd).answered = true;
            return TRUE;
        case IDC_SNOOZE:
            if (HIWORD(wParam) == BN_CLICKED)
                Snooze(hwnd, Args(hwnd));
            return TRUE;
        case IDOK: // Enter: nothing
            return TRUE;
        }
        return FALSE;
    case dpi::kChangedMessage: {
        // On a monitor of another scale: the icon drawn for it.
        Notification& n = Args(hwnd);
        const int size = dpi::IconSize(dpi::OnChanged(hwnd, wParam, lParam));
        HICON icon = LoadAlarmIcon(*n.app, *n.record, size);
        SetControlIcon(hwnd, IDC_ALARMICON, icon);
        if (n.redrawn)
            DestroyIcon(n.redrawn);
        n.redrawn = icon;
        return FALSE; // the dialog manager scales the rest
    }
    case WM_DESTROY:
        KillTimer(hwnd, kSoundTick);
        return FALSE;
    }
    return FALSE;
}

bool IsDialogWindow(HWND hwnd) {
    char name[16] = "";
    GetClassNameA(hwnd, name, sizeof name);
    return lstrcmpA(name, "#32770") == 0;
}

// The notification's own modal loop: as a dialog box runs it, but the window
// shown without being activated. Every dialog of the program keeps its keys
// (a notification under this one, an editing dialog under both).
void RunUntilAnswered(HWND box, const Notification& n) {
    MSG msg;
    while (!n.answered && IsWindow(box)) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0)
                PostQuitMessage(static_cast<int>(msg.wParam)); // for the loop below ours
            return;
        }
        const HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
        if (root && IsDialogWindow(root) && IsDialogMessageA(root, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

} // namespace

int64_t RunNotification(Wakely& app, HWND owner, const AlarmRecord& record, HICON icon,
                        int64_t shownAt) {
    Notification n{&app, &record, icon, shownAt};
    if (app.notificationsOpen++ == 0 && app.wakeComputer)
        app.effects->KeepAwake(true);
    n.soundFailed = app.ringer.Open(*app.effects, app.sound, app.clock->NowMs());
    HWND box = CreateDialogParamA(app.instance, MAKEINTRESOURCEA(IDD_NOTIFY), owner,
                                  NotificationProc, reinterpret_cast<LPARAM>(&n));
    if (box) {
        // Modal for the program, as a dialog box is.
        const bool disable = owner && IsWindowEnabled(owner);
        if (disable)
            EnableWindow(owner, FALSE);
        SetWindowPos(box, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        // Shown without the keyboard: a screen reader is told, so that it says
        // the alarm; the tray icon's Enter hands the window the keys.
        NotifyWinEvent(EVENT_SYSTEM_ALERT, box, OBJID_CLIENT, CHILDID_SELF);
        RunUntilAnswered(box, n);
        if (disable)
            EnableWindow(owner, TRUE);
        if (IsWindow(box))
            DestroyWindow(box);
    }
    if (n.redrawn)
        DestroyIcon(n.redrawn);
    app.ringer.Close(*app.effects);
    if (--app.notificationsOpen == 0)
        app.effects->KeepAwake(false);
    return n.snoozeUntil;
}

} // namespace wakely
